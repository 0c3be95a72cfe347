/*
 * Serves blocks from TLSF heaps kept in two lists, one for small raw sizes and one for the rest,
 * and gives a request that the pools do not take system memory of its own. Allocate tries the
 * pools, then AllocateLarge, and either way a block header is written, from which size and
 * overhead are read back later. Deallocate and Reallocate start from a bare pointer and find its
 * pool by address range; Deallocate then looks for a large allocation by exact address. m_Mutex
 * guards the lists, and helpers such as FindPool and CreatePool take no lock themselves.
 */
#include "Core/Memory/Allocators/DynamicHeapAllocator.h"

#include "Core/Log/Console.h"
#include "Core/Log/Log.h"
#include "Core/Memory/Allocators/BlockHeader.h"
#include "Core/Memory/Allocators/LowLevelAllocator.h"
#include "Core/Memory/Allocators/Tlsf.h"
#include "Core/Memory/HeapFault.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>

namespace
{
// A request of this share of a pool is not worth a search or a new pool.
constexpr std::size_t kLargeRequestDivisor = 4;
constexpr int kUnknownBlockLine = 306;

// The lambda captures nothing and gets the visitor's address through `user`. The visitor is this
// call's own copy, but what it captured by reference still reaches the caller's locals.
template <class Visitor>
void ForEachBlock(TlsfHeap* heap, Visitor visit)
{
    const TlsfWalker walker = [](void* raw, std::size_t size, bool used, void* user) {
        (*static_cast<Visitor*>(user))(raw, size, used);
    };
    tlsf_walk_pool(heap, walker, &visit);
}

// A record and the system memory that it describes. Null, with neither taken, when either is refused.
template <class Record, class SystemLayer>
Record* CreateRecord(std::size_t memorySize)
{
    void* memory = SystemLayer::Malloc(memorySize);
    void* storage = memory ? SystemLayer::Malloc(sizeof(Record)) : nullptr;
    if (!storage)
    {
        SystemLayer::Free(memory);
        return nullptr;
    }
    auto* record = new (storage) Record;
    record->memory = memory;
    return record;
}

// The record must come from CreateRecord. Its memory pointer is read while the record still
// exists, and its destructor, which takes the node off its list, runs before the storage goes
// back.
template <class SystemLayer, class Record>
void DestroyRecord(Record& record)
{
    SystemLayer::Free(record.memory);
    std::destroy_at(&record);
    SystemLayer::Free(&record);
}
} // namespace

template <class SystemLayer>
struct DynamicHeapAllocator<SystemLayer>::Pool
{
    // One unsigned comparison covers both ends. With memory at 0x1000 and a size of 0x100, 0x10FF
    // gives 0xFF and is inside, 0x1100 gives 0x100 and is not, and 0x0FF0 wraps round to a huge
    // value and fails too.
    bool Holds(const void* block) const
    {
        return reinterpret_cast<std::uintptr_t>(block) - reinterpret_cast<std::uintptr_t>(memory) < size;
    }

    void* Allocate(std::size_t rawSize)
    {
        void* raw = tlsf_allocate(heap, rawSize);
        if (raw)
            ++liveBlocks;
        return raw;
    }

    ListNode<Pool> node{this};
    void* memory = nullptr;
    std::size_t size = 0;
    TlsfHeap* heap = nullptr;
    // Raised by Allocate and lowered by Deallocate, which destroys the pool at zero. A resize
    // stays within the heap and leaves the count alone.
    std::size_t liveBlocks = 0;
};

template <class SystemLayer>
struct DynamicHeapAllocator<SystemLayer>::LargeAllocation
{
    ListNode<LargeAllocation> node{this};
    void* memory = nullptr;
    // The user's address, which lies past `memory` by the header and any padding.
    // FindLargeAllocation matches this address alone, not one further inside the block.
    void* block = nullptr;
};

template <class SystemLayer>
DynamicHeapAllocator<SystemLayer>::DynamicHeapAllocator(std::size_t poolSize, std::size_t smallThreshold,
                                                        const char* name)
    : BaseAllocator(name), m_PoolSize(poolSize), m_SmallThreshold(smallThreshold)
{
}

template <class SystemLayer>
DynamicHeapAllocator<SystemLayer>::~DynamicHeapAllocator()
{
    // Destroying a record unlinks it, which is what brings up the next front and ends these loops.
    for (const List<Pool>* pools : GetPoolLists())
    {
        while (!pools->empty())
            DestroyPool(pools->front());
    }
    while (!m_LargeAllocations.empty())
        DestroyLargeAllocation(m_LargeAllocations.front());
}

template <class SystemLayer>
void* DynamicHeapAllocator<SystemLayer>::Allocate(std::size_t size, std::size_t alignment)
{
    // The raw size, with header and padding, picks the pool list and is what a heap is asked for.
    // The user's size goes along for the header and for the large-request test.
    const std::size_t rawSize = tlsf_round_to_class(BlockHeader::GetRawSize(size, alignment));
    void* block = nullptr;
    {
        const ScopedLock lock(m_Mutex);
        void* raw = AllocateFromPools(size, rawSize);
        block =
            raw ? BlockHeader::Create(raw, size, alignment, GetIdentifier()) : AllocateLarge(size, rawSize, alignment);
        if (block)
            RecordAllocationOf(block);
    }
    if (!block)
        PrintConsole("DynamicHeapAllocator out of memory - Could not get memory for large allocation");
    return block;
}

template <class SystemLayer>
void* DynamicHeapAllocator<SystemLayer>::Reallocate(void* block, std::size_t size, std::size_t alignment)
{
    if (!block)
        return Allocate(size, alignment);
    {
        const ScopedLock lock(m_Mutex);
        if (const Pool* pool = FindPool(block))
        {
            // A freed block's size and padding are not to be trusted.
            const BlockHeader& header = BlockHeader::Of(block);
            // Comes before the header's other fields are used, and under the lock, so that no
            // other thread can free the block between the check and the resize.
            if (!header.IsLive())
                AbortOnSecondFree(block);
            if (header.SurvivesResize(alignment))
            {
                // Copied out now, because the resize may move the bytes and Recreate writes a new
                // header. The old size and overhead are still needed for the counters, the old
                // offset to find the user's bytes.
                const std::size_t oldSize = header.GetSize();
                const std::size_t oldOverhead = header.GetOverhead();
                const std::size_t oldOffset = header.GetOffset();
                // Unmarked before the pool may take the raw memory back, as a move to a larger one does.
                void* const oldRaw = header.GetRawMemory();
                BlockHeader::SetLive(block, false);
                if (void* raw = tlsf_resize(pool->heap, oldRaw, BlockHeader::GetRawSize(size, alignment)))
                {
                    // Only the bytes that both sizes share are carried over: 100 resized to 40
                    // keeps 40, and 40 resized to 100 keeps 40.
                    block = BlockHeader::Recreate(raw, oldOffset, std::min(oldSize, size), size, alignment,
                                                  GetIdentifier());
                    RecordRelease(oldSize, oldOverhead);
                    RecordAllocationOf(block);
                    return block;
                }
                // The pool refused, so the block is still where it was and must count as live
                // again before it is moved or left with the caller.
                BlockHeader::SetLive(block, true);
            }
        }
    }
    // Reached with the lock given up, for a block outside the pools, a header that does not
    // survive the new alignment, or a resize that the pool refused.
    return MoveToNewBlock(block, size, alignment);
}

template <class SystemLayer>
void DynamicHeapAllocator<SystemLayer>::Deallocate(void* block)
{
    if (!block)
        return;

    const ScopedLock lock(m_Mutex);
    if (Pool* pool = FindPool(block))
    {
        // The pool's lists would take a block that is free already a second time, and hand it out twice.
        if (!BlockHeader::Of(block).IsLive())
            AbortOnSecondFree(block);
        // The counters need the size and overhead in the header, so they are updated before the
        // heap gets these bytes back.
        RecordReleaseOf(block);
        BlockHeader::SetLive(block, false);
        tlsf_release(pool->heap, BlockHeader::Of(block).GetRawMemory());
        if (--pool->liveBlocks == 0)
            DestroyPool(*pool);
    }
    else if (LargeAllocation* allocation = FindLargeAllocation(block))
    {
        // The header lies inside the memory that the next call frees, so it is read first.
        RecordReleaseOf(block);
        DestroyLargeAllocation(*allocation);
    }
    else
    {
        LogMessage("Could not find reallocpointer in LargeAllocationlist", 0, "", kUnknownBlockLine, LogMode::Error);
    }
}

template <class SystemLayer>
bool DynamicHeapAllocator<SystemLayer>::Contains(const void* block) const
{
    const ScopedLock lock(m_Mutex);
    return FindPool(block) || FindLargeAllocation(block);
}

template <class SystemLayer>
bool DynamicHeapAllocator<SystemLayer>::CheckIntegrity() const
{
    bool isIntact = true;
    // Free blocks carry no header to check. After the first damaged one the `&&` stops further
    // headers from being read, though the walk goes on.
    const auto checkBlock = [&](const void* raw, std::size_t, bool used) {
        isIntact = isIntact && (!used || BlockHeader::InRawMemory(raw).IsIntact());
    };

    const ScopedLock lock(m_Mutex);
    for (const List<Pool>* pools : GetPoolLists())
    {
        for (const Pool& pool : *pools)
        {
            if (tlsf_verify(pool.heap) != 0)
                return false;
            ForEachBlock(pool.heap, checkBlock);
        }
    }
    return isIntact;
}

template <class SystemLayer>
void DynamicHeapAllocator<SystemLayer>::FillFreeBlockHistogram(std::span<int> counts) const
{
    std::ranges::fill(counts, 0);
    AddToHistogram(counts, false);
}

template <class SystemLayer>
void DynamicHeapAllocator<SystemLayer>::FillUsedBlockHistogram(std::span<int> counts) const
{
    AddToHistogram(counts, true);
}

// Takes no lock, so methods that hold m_Mutex can call it. Pool blocks and large ones have the
// same header, so there is no need to find the owner.
template <class SystemLayer>
std::size_t DynamicHeapAllocator<SystemLayer>::GetPtrSize(const void* block) const
{
    return BlockHeader::Of(block).GetSize();
}

template <class SystemLayer>
void* DynamicHeapAllocator<SystemLayer>::AllocateFromPools(std::size_t size, std::size_t rawSize)
{
    List<Pool>& pools = rawSize < m_SmallThreshold ? m_SmallPools : m_LargePools;
    // The front pool is tried whatever the size, so even a large request is served here when it
    // fits.
    if (void* raw = pools.empty() ? nullptr : pools.front().Allocate(rawSize))
        return raw;
    // With a pool size of 1 MiB the limit is 262144 bytes: a request of 262143 goes on to search
    // the other pools, one of 262144 goes to AllocateLarge.
    if (size >= m_PoolSize / kLargeRequestDivisor)
        return nullptr;

    // Runs from the back, so the pools that served longest ago are tried first. The one that
    // succeeds moves to the front, where the next request starts.
    for (auto pool = pools.end(); pool != pools.begin();)
    {
        --pool;
        if (void* raw = pool->Allocate(rawSize))
        {
            pools.push_front(pool->node);
            return raw;
        }
    }

    Pool* pool = CreatePool(size);
    if (!pool)
        return nullptr;
    pools.push_front(pool->node);
    void* raw = pool->Allocate(rawSize);
    // A pool without a live block would never see the Deallocate that destroys it, so it goes at
    // once. The caller then falls back to AllocateLarge.
    if (!raw)
        DestroyPool(*pool);
    return raw;
}

template <class SystemLayer>
void* DynamicHeapAllocator<SystemLayer>::AllocateLarge(std::size_t size, std::size_t rawSize, std::size_t alignment)
{
    LargeAllocation* allocation = CreateRecord<LargeAllocation, SystemLayer>(rawSize);
    if (!allocation)
        return nullptr;
    allocation->block = BlockHeader::Create(allocation->memory, size, alignment, GetIdentifier());
    m_LargeAllocations.push_front(allocation->node);
    // Counts the user's size, not the raw one, to match what DestroyLargeAllocation takes off
    // again.
    m_Reserved += size;
    return allocation->block;
}

// Settles for a smaller pool when the system refuses a full one.
template <class SystemLayer>
auto DynamicHeapAllocator<SystemLayer>::CreatePool(std::size_t requestSize) -> Pool*
{
    // Halves until the system agrees, but keeps a pool larger than twice the request. With 1 MiB
    // pools and a request of 200 KiB it tries 1 MiB and 512 KiB, then gives up, since 256 KiB is
    // not above 400 KiB.
    for (std::size_t size = m_PoolSize; size > 2 * requestSize && size >= kTlsfMinPoolSize; size /= 2)
    {
        Pool* pool = size <= kTlsfMaxPoolSize ? CreateRecord<Pool, SystemLayer>(size) : nullptr;
        if (!pool)
            continue;
        pool->size = size;
        pool->heap = tlsf_create(pool->memory, size);
        m_Reserved += size;
        return pool;
    }
    return nullptr;
}

// The heap was created inside the pool's memory, so it is disposed of before that memory is freed.
template <class SystemLayer>
void DynamicHeapAllocator<SystemLayer>::DestroyPool(Pool& pool)
{
    m_Reserved -= pool.size;
    tlsf_dispose(pool.heap);
    DestroyRecord<SystemLayer>(pool);
}

template <class SystemLayer>
void DynamicHeapAllocator<SystemLayer>::DestroyLargeAllocation(LargeAllocation& allocation)
{
    // Reads the size from the header in the allocation's memory, so it must come before
    // DestroyRecord.
    m_Reserved -= GetPtrSize(allocation.block);
    DestroyRecord<SystemLayer>(allocation);
}

template <class SystemLayer>
auto DynamicHeapAllocator<SystemLayer>::FindPool(const void* block) const -> Pool*
{
    for (const List<Pool>* pools : GetPoolLists())
    {
        for (Pool& pool : *pools)
        {
            if (pool.Holds(block))
                return &pool;
        }
    }
    return nullptr;
}

template <class SystemLayer>
auto DynamicHeapAllocator<SystemLayer>::FindLargeAllocation(const void* block) const -> LargeAllocation*
{
    for (LargeAllocation& allocation : m_LargeAllocations)
    {
        if (allocation.block == block)
            return &allocation;
    }
    return nullptr;
}

template <class SystemLayer>
void DynamicHeapAllocator<SystemLayer>::AddToHistogram(std::span<int> counts, bool used) const
{
    // With no slots, the `counts.size() - 1` below would wrap round.
    if (counts.empty())
        return;
    const auto countBlock = [&](const void*, std::size_t size, bool isUsed) {
        // Slot n counts sizes from 2^n up to the next power of two, and the last slot takes
        // everything larger. With 8 slots, 100 has a bit width of 7 and lands in slot 6; 1000 has
        // 10, is held to 8 and lands in slot 7.
        if (isUsed == used)
            ++counts[std::min<std::size_t>(std::bit_width(size), counts.size()) - 1];
    };

    const ScopedLock lock(m_Mutex);
    for (const List<Pool>* pools : GetPoolLists())
    {
        for (const Pool& pool : *pools)
            ForEachBlock(pool.heap, countBlock);
    }
}

template <class SystemLayer>
void DynamicHeapAllocator<SystemLayer>::RecordAllocationOf(const void* block)
{
    RecordAllocation(GetPtrSize(block), BlockHeader::Of(block).GetOverhead());
}

template <class SystemLayer>
void DynamicHeapAllocator<SystemLayer>::RecordReleaseOf(const void* block)
{
    RecordRelease(GetPtrSize(block), BlockHeader::Of(block).GetOverhead());
}

// The member definitions are in this source file, so another system layer needs its own
// instantiation here.
template class DynamicHeapAllocator<LowLevelAllocator>;
