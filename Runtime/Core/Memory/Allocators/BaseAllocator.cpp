/*
 * Numbers the allocators, keeps their usage counters and offers a reallocation by copying that is
 * built on the derived class's own methods.
 */
#include "Core/Memory/Allocators/BaseAllocator.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kFirstIdentifier = 16;
// Has its value before any static constructor can create an allocator.
constinit std::atomic<int> s_NextIdentifier = kFirstIdentifier;
} // namespace

BaseAllocator::BaseAllocator(const char* name) : m_Name(name), m_Identifier(s_NextIdentifier++) {}

void BaseAllocator::RecordAllocation(std::size_t size, std::size_t overhead)
{
    m_Used += size;
    m_Overhead += overhead;
    m_AllocationCount += 1;
    if (m_Used > m_Peak)
        m_Peak.Set(m_Used);
}

void BaseAllocator::RecordRelease(std::size_t size, std::size_t overhead)
{
    m_Used -= size;
    m_Overhead -= overhead;
    m_AllocationCount -= 1;
}

void* BaseAllocator::MoveToNewBlock(void* block, std::size_t size, std::size_t alignment)
{
    void* moved = Allocate(size, alignment);
    if (!moved)
        return nullptr;
    // The smaller size bounds the copy both when growing and when shrinking.
    std::memcpy(moved, block, std::min(size, GetPtrSize(block)));
    Deallocate(block);
    return moved;
}
