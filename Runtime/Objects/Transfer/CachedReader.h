// A cursor over one range of a block source. Small values are copied out of the locked block and
// whole blocks bypass the cache. The first access outside the range is logged, and every read from
// then on delivers zeros. The source must live until End(). One thread at a time.
#pragma once

#include "Objects/Transfer/CacheReaderBase.h"

#include <cstring>
#include <optional>

class CachedReader
{
public:
    CachedReader() = default;
    CachedReader(const CachedReader&) = delete;
    CachedReader& operator=(const CachedReader&) = delete;
    ~CachedReader() { UnlockBlock(); }

    // Starts reading the `size` bytes at `start`.
    void Init(CacheReaderBase& source, std::size_t start, std::size_t size);

    // Checks the final position, releases the source and answers the position. Failed reads count.
    std::size_t End();

    void Read(void* destination, std::size_t size)
    {
        if (size != 0 && size <= GetBytesLeftInBlock())
        {
            std::memcpy(destination, m_Block.data() + (m_Position - m_BlockStart), size);
            m_Position += size;
        }
        else
        {
            ReadSlow(static_cast<std::uint8_t*>(destination), size);
        }
    }

    void Skip(std::size_t size);
    void Seek(std::size_t position);

    // Moves on to a multiple of 4, counted from the start of the source.
    void Align();

    // Whether `size` more bytes can be read. If not, the reader fails as if it had tried.
    bool Require(std::size_t size) { return CheckBounds(m_Position, size); }

    std::size_t GetPosition() const { return m_Position; }
    bool HasFailed() const { return m_Failed; }
    std::string_view GetSourceName() const { return m_Source->GetSourceName(); }

private:
    std::size_t GetBytesLeftInBlock() const
    {
        const std::size_t offset = m_Position - m_BlockStart;
        return offset < m_Block.size() ? m_Block.size() - offset : 0;
    }

    void ReadSlow(std::uint8_t* destination, std::size_t size);
    void ReadWithinBlock(std::uint8_t* destination, std::size_t size);
    bool CheckBounds(std::size_t position, std::size_t size);
    void Fail(std::size_t end, const char* comparison, std::size_t limit);
    void LockBlockAtPosition();
    void UnlockBlock();

    // The locked block, clipped to the end of the range. Empty once the reader has failed.
    std::span<const std::uint8_t> m_Block;
    std::size_t m_BlockStart = 0;
    std::size_t m_Position = 0;
    std::optional<std::size_t> m_LockedIndex;
    CacheReaderBase* m_Source = nullptr;
    std::size_t m_BlockSize = 0;
    std::size_t m_RangeStart = 0;
    std::size_t m_RangeEnd = 0;
    bool m_Failed = false;
};
