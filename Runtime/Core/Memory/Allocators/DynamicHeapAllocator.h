// A heap over TLSF pools, which it takes from the system layer as needed and gives back as soon as they are empty.
// A request that is too large for a pool gets system memory of its own. Any thread.
#pragma once

#include "Core/Containers/List.h"
#include "Core/Memory/Allocators/BaseAllocator.h"
#include "Core/Threads/Mutex.h"

#include <array>

// Instantiated for LowLevelAllocator.
template <class SystemLayer>
class DynamicHeapAllocator final : public BaseAllocator
{
public:
    // `poolSize` is at least kTlsfMinPoolSize. Blocks below `smallThreshold` get pools of their own, where they do not
    // split up the room for larger ones.
    DynamicHeapAllocator(std::size_t poolSize, std::size_t smallThreshold, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(std::size_t size, std::size_t alignment) override;
    void* Reallocate(void* block, std::size_t size, std::size_t alignment) override;
    void Deallocate(void* block) override;
    bool Contains(const void* block) const override;
    bool CheckIntegrity() const override;
    void FillFreeBlockHistogram(std::span<int> counts) const override;
    void FillUsedBlockHistogram(std::span<int> counts) const override;
    std::size_t GetPtrSize(const void* block) const override;
    void* GetUserPointer(void* block) const override { return block; }

private:
    struct Pool;
    struct LargeAllocation;

    void* AllocateFromPools(std::size_t size, std::size_t rawSize);
    void* AllocateLarge(std::size_t size, std::size_t rawSize, std::size_t alignment);
    Pool* CreatePool(std::size_t requestSize);
    void DestroyPool(Pool& pool);
    void DestroyLargeAllocation(LargeAllocation& allocation);
    Pool* FindPool(const void* block) const;
    LargeAllocation* FindLargeAllocation(const void* block) const;
    void AddToHistogram(std::span<int> counts, bool used) const;
    void RecordAllocationOf(const void* block);
    void RecordReleaseOf(const void* block);

    std::array<const List<Pool>*, 2> GetPoolLists() const { return {&m_SmallPools, &m_LargePools}; }

    const std::size_t m_PoolSize;
    const std::size_t m_SmallThreshold;
    mutable Mutex m_Mutex;
    // The pool that served last is at the front.
    List<Pool> m_SmallPools;
    List<Pool> m_LargePools;
    List<LargeAllocation> m_LargeAllocations;
};
