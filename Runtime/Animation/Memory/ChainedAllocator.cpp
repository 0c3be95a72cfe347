/*
 * Serves requests by moving a cursor through the current block and linking a new block when the
 * room runs out. The first request makes the head block, and Release walks the chain to free it,
 * after which the pointers handed out are invalid. Destructors of objects placed in the blocks are
 * not run.
 */
#include "Animation/Memory/ChainedAllocator.h"

#include "Core/Memory/MemoryManager.h"

#include <algorithm>
#include <limits>

namespace strovan::memory
{
ChainedAllocator::Block* ChainedAllocator::NewBlock(std::uint32_t dataSize)
{
    void* memory = MemoryManager::AllocateAligned(dataSize + kBlockOverhead, kDataAlignment, MemoryLabel::Animation,
                                                  AllocateOptions::None, {__FILE__, __LINE__});
    if (memory == nullptr)
        return nullptr;
    auto* block = static_cast<Block*>(memory);
    block->next = nullptr;
    // With 8-byte pointers the header takes 24 bytes, so data starts 32 bytes into the aligned
    // block, within the 39 reserved as overhead.
    block->dataStart = static_cast<std::uint8_t*>(AlignPointer(block + 1, kDataAlignment));
    block->dataSize = dataSize;
    return block;
}

void* ChainedAllocator::Allocate(std::size_t size, std::size_t alignment)
{
    // This bound also keeps the cast of `size` to 32 bits below from losing bits.
    if (size > std::numeric_limits<std::uint32_t>::max() - kBlockOverhead || alignment > kDataAlignment)
        return nullptr;
    // The head block always has the block size; a request it cannot hold moves on to a block of its own.
    if (m_Head == nullptr)
    {
        Block* head = NewBlock(m_BlockSize);
        if (head == nullptr)
            return nullptr;
        m_Head = m_Current = head;
        m_Cursor = head->dataStart;
    }
    // The worst-case padding is reserved, so a request may move on although its aligned end would just have fit.
    const std::size_t room = static_cast<std::size_t>(m_Current->dataStart + m_Current->dataSize - m_Cursor);
    // For 8 bytes at alignment 16 the test asks for 23, so a room of 20 moves on even from an
    // aligned cursor.
    if (size + alignment - 1 > room)
    {
        Block* block = NewBlock(std::max(m_BlockSize, static_cast<std::uint32_t>(size)));
        if (block == nullptr)
            return nullptr;
        m_Current->next = block;
        m_Current = block;
        m_Cursor = block->dataStart;
    }
    auto* result = static_cast<std::uint8_t*>(AlignPointer(m_Cursor, alignment));
    m_Cursor = result + size;
    return result;
}

void ChainedAllocator::Release()
{
    for (Block* block = m_Head; block != nullptr;)
    {
        // The link lies inside the block, so it is read before the block is freed.
        Block* next = block->next;
        MemoryManager::DeallocateLabelled(block, MemoryLabel::Animation);
        block = next;
    }
    m_Head = m_Current = nullptr;
    m_Cursor = nullptr;
}

std::size_t ChainedAllocator::GetBlockCount() const
{
    std::size_t count = 0;
    for (const Block* block = m_Head; block != nullptr; block = block->next)
        ++count;
    return count;
}

std::uint32_t ChainedAllocator::GetCurrentDataSize() const
{
    return m_Current != nullptr ? m_Current->dataSize : 0;
}
} // namespace strovan::memory
