/*
 * Serves a file's bytes in blocks through a small cache ordered by last use. LockBlock finds or
 * loads a block, stamps it from a running counter and counts the lock. UnlockBlock lowers that
 * count, and only a block whose count is zero can be evicted. ReadDirect goes straight to the file
 * and also fills newly loaded blocks.
 */
#include "Objects/Transfer/FileCacherRead.h"

#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Core/Log/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

FileCacherRead::FileCacherRead(std::string_view path, std::size_t blockSize, std::size_t maxBlocks)
    : m_Path(MakeAbsolutePath(path)), m_BlockSize(blockSize), m_MaxBlocks(maxBlocks)
{
    if (m_File.Open(m_Path, FileMode::Read, {.quiet = true}))
    {
        m_FileSize = GetFileLength(m_Path);
    }
    else
    {
        // The error text is copied before logging, which may change errno.
        m_OpenError = std::strerror(errno);
        LogError("Could not open file " + m_Path + " for read (" + m_OpenError + ")");
    }

    // The download cache does not evict a file that is in use.
    m_File.LockShared();
}

void FileCacherRead::ReadDirect(void* destination, std::size_t position, std::size_t size)
{
    if (position > m_FileSize || m_FileSize - position < size)
        LogError("m_FileSize - position < size");

    auto* bytes = static_cast<std::uint8_t*>(destination);
    std::fill(bytes + m_File.ReadAt(position, bytes, size), bytes + size, 0);
}

std::span<const std::uint8_t> FileCacherRead::LockBlock(std::size_t index)
{
    const auto cached = m_Blocks.find(index);
    CacheBlock& block = cached != m_Blocks.end() ? cached->second : LoadBlock(index);
    block.lastUse = ++m_UseCounter;
    ++block.lockCount;
    return block.bytes;
}

void FileCacherRead::UnlockBlock(std::size_t index)
{
    const auto cached = m_Blocks.find(index);
    // With a maximum of 2 and three locked blocks, the first whose count reaches zero is evicted
    // here.
    if (cached != m_Blocks.end() && --cached->second.lockCount == 0 && m_Blocks.size() > m_MaxBlocks)
        EvictOldestUnlockedBlock();
}

FileCacherRead::CacheBlock& FileCacherRead::LoadBlock(std::size_t index)
{
    // Eviction comes before the insertion: the new block, still unlocked and with a last use of 0,
    // would otherwise be the one chosen.
    if (m_Blocks.size() >= m_MaxBlocks)
        EvictOldestUnlockedBlock();

    CacheBlock& block = m_Blocks[index];
    block.bytes.resize(GetLengthOfBlock(index));
    if (!block.bytes.empty())
        ReadDirect(block.bytes.data(), index * m_BlockSize, block.bytes.size());
    return block;
}

void FileCacherRead::EvictOldestUnlockedBlock()
{
    // The pair sorts unlocked blocks first, so a locked minimum means that all are locked and
    // nothing can go.
    const auto oldest = std::ranges::min_element(
        m_Blocks, {}, [](const auto& entry) { return std::pair(entry.second.lockCount != 0, entry.second.lastUse); });
    if (oldest != m_Blocks.end() && oldest->second.lockCount == 0)
        m_Blocks.erase(oldest);
}
