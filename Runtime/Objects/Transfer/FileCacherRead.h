// A block source over a file, which stays open for its lifetime. It keeps the most recently used
// blocks, and more than its maximum only while they are all locked. Bytes that the file fails to
// deliver read as zeros. One thread at a time.
#pragma once

#include "Core/Files/File.h"
#include "Core/Memory/LabelledAllocator.h"
#include "Objects/Transfer/CacheReaderBase.h"

#include <map>
#include <string>
#include <vector>

class FileCacherRead final : public CacheReaderBase
{
public:
    // A file that cannot be opened is logged and has no bytes.
    FileCacherRead(std::string_view path, std::size_t blockSize, std::size_t maxBlocks);

    void ReadDirect(void* destination, std::size_t position, std::size_t size) override;
    std::span<const std::uint8_t> LockBlock(std::size_t index) override;
    void UnlockBlock(std::size_t index) override;

    std::size_t GetBlockSize() const override { return m_BlockSize; }
    std::string_view GetSourceName() const override { return m_Path; }
    std::size_t GetLength() const override { return m_FileSize; }

    std::size_t GetCachedBlockCount() const { return m_Blocks.size(); }
    // Why the file did not open, as the system says it; empty when it did.
    const std::string& GetOpenError() const { return m_OpenError; }

private:
    struct CacheBlock
    {
        std::vector<std::uint8_t, LabelledAllocator<std::uint8_t, MemoryLabel::File>> bytes;
        int lockCount = 0;
        std::uint64_t lastUse = 0;
    };

    CacheBlock& LoadBlock(std::size_t index);
    void EvictOldestUnlockedBlock();

    std::string m_Path;
    File m_File;
    std::size_t m_FileSize = 0;
    std::string m_OpenError;
    std::size_t m_BlockSize;
    std::size_t m_MaxBlocks;
    std::map<std::size_t, CacheBlock> m_Blocks;
    std::uint64_t m_UseCounter = 0;
};
