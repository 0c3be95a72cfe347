// Serves the label NewDelete, and so the program's operator new and delete, straight from the C library, which gives
// large blocks (a quarter of a megabyte and more) a mapping of their own that goes back to the system at the delete.
// Each block carries a small prefix with its size and a mark, so that the allocator knows its own blocks from those of
// the other allocators without asking them, and a delete of any block finds its owner cheaply. It counts its blocks for
// the memory overview. Any thread, at any time: it keeps no state but its counters.
//
// A free, or a reallocation, first claims its block by taking the mark away in one locked instruction, so that one
// thread alone frees a block: a free that overlaps another thread's free or reallocation of the same block aborts
// with a message and its own stack before the C library sees it. A second free that comes after the first has ended
// no longer finds the mark and goes to the C library, whose own checks end the process.
#pragma once

#include "Core/Memory/Allocators/BaseAllocator.h"

#include <atomic>

class IphoneNewLabelAllocator final : public BaseAllocator
{
public:
    // Sets the C library's threshold for mapped blocks, for the whole process.
    explicit IphoneNewLabelAllocator(const char* name);

    void* Allocate(std::size_t size, std::size_t alignment) override;
    void* Reallocate(void* block, std::size_t size, std::size_t alignment) override;
    void Deallocate(void* block) override;
    // Reads the bytes just before `block`, which every allocator of the engine and the C library keep there.
    bool Contains(const void* block) const override;
    std::size_t GetPtrSize(const void* block) const override;

    std::size_t GetAllocatedMemorySize() const override { return m_Used.load(std::memory_order_relaxed); }
    std::size_t GetAllocatedWithOverheadSize() const override;
    std::size_t GetReservedSize() const override { return GetAllocatedWithOverheadSize(); }
    std::size_t GetPeakAllocatedMemorySize() const override { return m_Peak.load(std::memory_order_relaxed); }
    std::size_t GetAllocationCount() const override { return m_Blocks.load(std::memory_order_relaxed); }

    // At least the size that was asked for. `block` must come from the C library, not from this allocator.
    static std::size_t GetMallocSize(const void* block);

private:
    struct Prefix;

    static Prefix& PrefixOf(const void* block);
    // Writes the prefix in front of the user's bytes, `offset` bytes into `raw`, and answers them.
    static void* Lay(void* raw, std::size_t size, std::size_t offset);

    void Record(std::size_t size, std::size_t overhead);
    void Release(std::size_t size, std::size_t overhead);

    // Several threads update them at once, so each update is one locked instruction.
    std::atomic<std::size_t> m_Used = 0;
    std::atomic<std::size_t> m_Overhead = 0;
    std::atomic<std::size_t> m_Peak = 0;
    std::atomic<std::size_t> m_Blocks = 0;
};
