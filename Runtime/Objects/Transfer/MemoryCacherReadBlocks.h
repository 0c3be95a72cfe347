// A block source over separate blocks of memory. The blocks and their table must outlive it.
#pragma once

#include "Objects/Transfer/CacheReaderBase.h"

#include <string>

// Locking costs nothing here: LockBlock returns a view straight into the caller's memory, so there
// is no lock count to keep and a view stays usable after UnlockBlock, for as long as the blocks
// live.
class MemoryCacherReadBlocks final : public CacheReaderBase
{
public:
    // `name` is what messages call the source.
    MemoryCacherReadBlocks(const std::uint8_t* const* blocks, std::size_t size, std::size_t blockSize,
                           std::string name = "none")
        : m_Blocks(blocks), m_Size(size), m_BlockSize(blockSize), m_Name(std::move(name))
    {
    }

    void ReadDirect(void* destination, std::size_t position, std::size_t size) override
    {
        CopyBlocks(*this, destination, position, size);
    }

    std::span<const std::uint8_t> LockBlock(std::size_t index) override
    {
        // An index whose length is zero gives an empty span without reading the table, so the
        // table needs no entry for it.
        const std::size_t length = GetLengthOfBlock(index);
        return {length == 0 ? nullptr : m_Blocks[index], length};
    }

    void UnlockBlock(std::size_t) override {}

    std::size_t GetBlockSize() const override { return m_BlockSize; }
    std::string_view GetSourceName() const override { return m_Name; }
    std::size_t GetLength() const override { return m_Size; }
    // The address reaches no further than the first block, since the table may point anywhere for
    // the next one. With no data the table is not read.
    const std::uint8_t* GetAddressOfMemory() const override { return m_Size == 0 ? nullptr : m_Blocks[0]; }

private:
    const std::uint8_t* const* m_Blocks;
    std::size_t m_Size;
    std::size_t m_BlockSize;
    std::string m_Name;
};
