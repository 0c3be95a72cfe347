/*
 * Grows one buffer as blocks are locked and cuts it to the written size at the end.
 */
#include "Objects/Transfer/MemoryCacheWriter.h"

bool MemoryCacheWriter::FinishWriting(std::size_t size)
{
    if (!m_Buffer.resize_uninitialized(size))
        return false;

    // If the exact copy cannot be allocated, the roomier buffer stays and the bytes still count as
    // kept.
    if (m_Buffer.owns_data() && m_Buffer.capacity() > size)
    {
        dynamic_array<std::uint8_t> exact(m_Buffer.label());
        if (exact.assign(m_Buffer.begin(), m_Buffer.end()))
            m_Buffer.swap(exact);
    }
    return true;
}

std::span<std::uint8_t> MemoryCacheWriter::LockBlock(std::size_t index)
{
    ++m_LockCount;
    const std::size_t start = index * kBlockSize;
    // Taking the maximum keeps a lock on an earlier block from shrinking the buffer.
    if (!m_Buffer.resize_uninitialized(std::max(m_Buffer.size(), start + kBlockSize), GrowthPolicy::Double))
        return {};
    return {m_Buffer.data() + start, kBlockSize};
}
