// A source of bytes that a CachedReader borrows in blocks of one size, a multiple of 4.
// A locked block stays valid until it is unlocked. One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

class CacheReaderBase
{
public:
    CacheReaderBase() = default;
    CacheReaderBase(const CacheReaderBase&) = delete;
    CacheReaderBase& operator=(const CacheReaderBase&) = delete;
    virtual ~CacheReaderBase() = default;

    // Copies bytes that lie inside the source without caching them.
    virtual void ReadDirect(void* destination, std::size_t position, std::size_t size) = 0;

    // The last block may be short; a block past the end is empty.
    virtual std::span<const std::uint8_t> LockBlock(std::size_t index) = 0;
    virtual void UnlockBlock(std::size_t index) = 0;

    virtual std::size_t GetBlockSize() const = 0;
    virtual std::string_view GetSourceName() const = 0;
    virtual std::size_t GetLength() const = 0;

    // Only sources in memory have an address; the others log an error and answer null.
    virtual const std::uint8_t* GetAddressOfMemory() const;

protected:
    // How many bytes of the source lie in block `index`.
    std::size_t GetLengthOfBlock(std::size_t index) const;
};

// Copies a range out of the source's blocks. Bytes past the end of the source come out as zeros.
void CopyBlocks(CacheReaderBase& source, void* destination, std::size_t position, std::size_t size);
