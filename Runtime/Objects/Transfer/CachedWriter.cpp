/*
 * Appends bytes to a sink through one locked block at a time, starting with Init. WriteSlow hands
 * a filled block back and locks the next at once, so between calls a block that was granted has
 * room left. An empty block means that the sink could not provide one, and later writes are
 * dropped.
 */
#include "Objects/Transfer/CachedWriter.h"

#include "Objects/Transfer/StreamAlignment.h"

#include <algorithm>

void CachedWriter::Init(CacheWriterBase& sink)
{
    m_Sink = &sink;
    LockBlock(0);
}

bool CachedWriter::FinishWriting()
{
    m_Sink->UnlockBlock(m_BlockIndex);
    return m_Sink->FinishWriting(GetPosition()) && !m_Block.empty();
}

void CachedWriter::Align()
{
    constexpr std::uint8_t kZeros[kStreamAlignment] = {};
    // Blocks are a multiple of 4 long, so the offset in the block needs the same padding as the
    // whole position: 6 takes 2 zeros.
    Write(kZeros, GetPadding(m_Offset));
}

void CachedWriter::WriteSlow(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty() && !m_Block.empty())
    {
        const std::size_t count = std::min(bytes.size(), m_Block.size() - m_Offset);
        std::memcpy(m_Block.data() + m_Offset, bytes.data(), count);
        m_Offset += count;
        bytes = bytes.subspan(count);

        if (m_Offset == m_Block.size())
        {
            m_Sink->UnlockBlock(m_BlockIndex);
            LockBlock(m_BlockIndex + 1);
        }
    }
}

void CachedWriter::LockBlock(std::size_t index)
{
    m_Block = m_Sink->LockBlock(index);
    m_BlockIndex = index;
    m_Offset = 0;
}
