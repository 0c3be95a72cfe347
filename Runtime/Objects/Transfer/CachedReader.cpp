/*
 * Moves a read cursor over a range of a block source while holding at most one block locked. Seeks
 * and reads that leave the locked block pass through CheckBounds before another block is locked,
 * so LockBlockAtPosition may assume a position inside the range. A failure lasts until the next
 * Init: it drops the lock, and the empty block then sends later reads through ReadSlow, which
 * zeroes their destination.
 */
#include "Objects/Transfer/CachedReader.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Objects/Transfer/StreamAlignment.h"

#include <algorithm>
#include <limits>

namespace
{
// Positions and sizes come from files, so a sum must not wrap back into the range.
std::size_t AddSaturating(std::size_t a, std::size_t b)
{
    return a + std::min(b, std::numeric_limits<std::size_t>::max() - a);
}
} // namespace

void CachedReader::Init(CacheReaderBase& source, std::size_t start, std::size_t size)
{
    // The old lock has to go back to the old source before m_Source changes. A leftover index
    // could also pass for a lock on the new source.
    UnlockBlock();
    m_Source = &source;
    m_BlockSize = source.GetBlockSize();
    m_RangeStart = start;
    m_RangeEnd = AddSaturating(start, size);
    m_Failed = false;
    Seek(start);
}

std::size_t CachedReader::End()
{
    // Align moves the position without a check, so padding that overruns the range is caught here
    // at the latest.
    CheckBounds(m_Position, 0);
    UnlockBlock();
    return m_Position;
}

void CachedReader::Skip(std::size_t size)
{
    if (size <= GetBytesLeftInBlock())
        m_Position += size;
    else
        Seek(AddSaturating(m_Position, size));
}

void CachedReader::Seek(std::size_t position)
{
    m_Position = position;
    if (CheckBounds(position, 0))
        LockBlockAtPosition();
}

void CachedReader::Align()
{
    m_Position = AddSaturating(m_Position, GetPadding(m_Position));
}

void CachedReader::ReadSlow(std::uint8_t* destination, std::size_t size)
{
    if (!CheckBounds(m_Position, size))
    {
        std::fill_n(destination, size, 0);
        m_Position = AddSaturating(m_Position, size);
        return;
    }

    // With 256-byte blocks, 600 bytes from position 200 split into a head of 56, two whole blocks
    // (512) and a tail of 32. The outer modulo makes the head 0 when the position is on a block
    // boundary.
    const std::size_t head = std::min(size, (m_BlockSize - m_Position % m_BlockSize) % m_BlockSize);
    const std::size_t tail = (size - head) % m_BlockSize;
    const std::size_t wholeBlocks = size - head - tail;

    ReadWithinBlock(destination, head);
    if (wholeBlocks != 0)
    {
        m_Source->ReadDirect(destination + head, m_Position, wholeBlocks);
        m_Position += wholeBlocks;
    }
    ReadWithinBlock(destination + head + wholeBlocks, tail);
}

void CachedReader::ReadWithinBlock(std::uint8_t* destination, std::size_t size)
{
    if (size == 0)
        return;
    LockBlockAtPosition();
    std::memcpy(destination, m_Block.data() + (m_Position - m_BlockStart), size);
    m_Position += size;
}

bool CachedReader::CheckBounds(std::size_t position, std::size_t size)
{
    if (m_Failed)
        return false;

    const std::size_t end = AddSaturating(position, size);
    if (end > m_Source->GetLength())
        Fail(end, ">", m_Source->GetLength());
    if (end > m_RangeEnd)
        Fail(end, ">", m_RangeEnd);
    if (position < m_RangeStart)
        Fail(end, "<", m_RangeStart);
    return !m_Failed;
}

void CachedReader::Fail(std::size_t end, const char* comparison, std::size_t limit)
{
    LogError(
        Format("The file '%s' is corrupted! Remove it and launch velto again!\n[Position out of bounds! %zu %s %zu]",
               std::string(GetSourceName()).c_str(), end, comparison, limit));
    m_Failed = true;
    UnlockBlock();
}

void CachedReader::LockBlockAtPosition()
{
    const std::size_t index = m_Position / m_BlockSize;
    if (m_LockedIndex == index)
        return;

    UnlockBlock();
    const auto block = m_Source->LockBlock(index);
    m_LockedIndex = index;
    m_BlockStart = index * m_BlockSize;
    // The inline Read checks only the size of this span, so clipping it here is what stops small
    // reads at the end of the range.
    m_Block = block.first(std::min(block.size(), m_RangeEnd - m_BlockStart));
}

void CachedReader::UnlockBlock()
{
    if (m_LockedIndex)
        m_Source->UnlockBlock(*m_LockedIndex);
    m_LockedIndex.reset();
    m_Block = {};
}
