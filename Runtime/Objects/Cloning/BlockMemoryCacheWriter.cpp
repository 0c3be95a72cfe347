/*
 * Allocates 256-byte blocks as they are locked, then fits their number to the final size when
 * writing finishes.
 */
#include "Objects/Cloning/BlockMemoryCacheWriter.h"

namespace
{
constexpr std::size_t kReservedBlockCount = 256;
} // namespace

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel blockLabel) : m_BlockLabel(blockLabel)
{
    m_Blocks.reserve(kReservedBlockCount);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    ShrinkTo(0);
}

bool BlockMemoryCacheWriter::FinishWriting(std::size_t size)
{
    // Sizes 0 and 255 give one block and 256 gives two, so at least one block is kept even for an
    // empty stream.
    const std::size_t blockCount = size / kBlockSize + 1;
    ShrinkTo(blockCount);
    const bool isComplete = GrowTo(blockCount);
    m_Size = isComplete ? size : 0;
    return isComplete;
}

std::span<std::uint8_t> BlockMemoryCacheWriter::LockBlock(std::size_t index)
{
    // Counted even when no block can be had, so an empty span needs its UnlockBlock too.
    ++m_LockCount;
    if (!GrowTo(index + 1))
        return {};
    return {m_Blocks[index], kBlockSize};
}

bool BlockMemoryCacheWriter::GrowTo(std::size_t blockCount)
{
    while (m_Blocks.size() < blockCount)
    {
        void* block = MemoryManager::AllocateDefaultAligned(kBlockSize, m_BlockLabel);
        if (!block || !m_Blocks.push_back(static_cast<std::uint8_t*>(block)))
        {
            // A block that could not be entered in the list has no other owner and would leak.
            MemoryManager::DeallocateLabelled(block, m_BlockLabel);
            return false;
        }
    }
    return true;
}

void BlockMemoryCacheWriter::ShrinkTo(std::size_t blockCount)
{
    while (m_Blocks.size() > blockCount)
    {
        MemoryManager::DeallocateLabelled(m_Blocks.back(), m_BlockLabel);
        m_Blocks.pop_back();
    }
}
