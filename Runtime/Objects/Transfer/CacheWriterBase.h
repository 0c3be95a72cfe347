// A sink of bytes that a CachedWriter fills in blocks of one size, a multiple of 4.
// A locked block stays valid until it is unlocked. One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

class CacheWriterBase
{
public:
    CacheWriterBase() = default;
    CacheWriterBase(const CacheWriterBase&) = delete;
    CacheWriterBase& operator=(const CacheWriterBase&) = delete;
    virtual ~CacheWriterBase() = default;

    // The writer stopped after `size` bytes. Answers whether all of them are kept.
    virtual bool FinishWriting(std::size_t size) = 0;

    // Answers one whole writable block, growing the sink as needed; none when memory runs out.
    virtual std::span<std::uint8_t> LockBlock(std::size_t index) = 0;
    virtual void UnlockBlock(std::size_t index) = 0;

    virtual std::size_t GetBlockSize() const = 0;
    virtual std::string_view GetSourceName() const = 0;
    virtual std::size_t GetLength() const = 0;

    // Logs an error and answers null unless the sink offers its memory.
    virtual std::uint8_t* GetAddressOfMemory();
};
