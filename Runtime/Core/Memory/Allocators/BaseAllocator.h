// What the memory manager asks of an allocator, and the usage counters that all of them keep. Alignments are multiples
// of 16. A failed request answers null without a report. Each allocator states its own threading rule; the counters
// may be read from any thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <span>

class BaseAllocator
{
public:
    // `name` must outlive the allocator.
    explicit BaseAllocator(const char* name);
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;
    virtual ~BaseAllocator() = default;

    virtual void* Allocate(std::size_t size, std::size_t alignment) = 0;
    // A null block is allocated. On failure the old block stays as it was.
    virtual void* Reallocate(void* /*block*/, std::size_t /*size*/, std::size_t /*alignment*/) { return nullptr; }
    virtual void Deallocate(void* block) = 0;
    virtual bool Contains(const void* block) const = 0;
    virtual bool IsAvailableOnThisThread() const { return true; }
    virtual bool CheckIntegrity() const { return true; }

    virtual std::size_t GetAllocatedMemorySize() const { return m_Used; }
    virtual std::size_t GetAllocatedWithOverheadSize() const { return m_Used + m_Overhead; }
    virtual std::size_t GetReservedSize() const { return m_Reserved; }
    virtual std::size_t GetPeakAllocatedMemorySize() const { return m_Peak; }
    virtual std::size_t GetAllocationCount() const { return m_AllocationCount; }

    // Entry n counts the blocks of 2^n bytes up to twice that; the last entry also counts all larger ones.
    // The free histogram starts from zero, the used one adds to what `counts` holds.
    virtual void FillFreeBlockHistogram(std::span<int> /*counts*/) const {}
    virtual void FillUsedBlockHistogram(std::span<int> /*counts*/) const {}

    // The size that was asked for.
    virtual std::size_t GetPtrSize(const void* /*block*/) const { return 0; }
    virtual void* GetUserPointer(void* /*block*/) const { return nullptr; }
    virtual bool IsValid() const { return true; }
    virtual const char* GetName() const { return m_Name; }
    // Names the allocator that serves the calling thread, for those that keep one for each thread.
    virtual void ThreadInitialize(BaseAllocator* /*allocator*/) {}

protected:
    // Has one writer at a time, under the allocator's own threading rule, so an update needs no locked instruction.
    class Counter
    {
    public:
        operator std::size_t() const { return m_Value.load(std::memory_order_relaxed); }
        void Set(std::size_t value) { m_Value.store(value, std::memory_order_relaxed); }
        void operator+=(std::size_t amount) { Set(*this + amount); }
        void operator-=(std::size_t amount) { Set(*this - amount); }

    private:
        std::atomic<std::size_t> m_Value = 0;
    };

    int GetIdentifier() const { return m_Identifier; }
    void RecordAllocation(std::size_t size, std::size_t overhead);
    void RecordRelease(std::size_t size, std::size_t overhead);
    // Reallocates by allocating, copying and freeing.
    void* MoveToNewBlock(void* block, std::size_t size, std::size_t alignment);

    Counter m_Reserved;

private:
    const char* m_Name;
    int m_Identifier;
    Counter m_Used;
    Counter m_Overhead;
    Counter m_Peak;
    Counter m_AllocationCount;
};
