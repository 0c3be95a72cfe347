// A cursor that appends to a block sink, copying small values straight into the locked block.
// The sink holds the result once FinishWriting() has run, and must live until then. One thread at a time.
#pragma once

#include "Objects/Transfer/CacheWriterBase.h"

#include <cstring>

class CachedWriter
{
public:
    CachedWriter() = default;
    CachedWriter(const CachedWriter&) = delete;
    CachedWriter& operator=(const CachedWriter&) = delete;

    void Init(CacheWriterBase& sink);

    // Releases the sink and answers whether it kept everything.
    bool FinishWriting();

    void Write(const void* source, std::size_t size)
    {
        if (size != 0 && size < m_Block.size() - m_Offset)
        {
            std::memcpy(m_Block.data() + m_Offset, source, size);
            m_Offset += size;
        }
        else
        {
            WriteSlow({static_cast<const std::uint8_t*>(source), size});
        }
    }

    // Pads with zeros to a multiple of 4.
    void Align();

    std::size_t GetPosition() const { return m_BlockIndex * m_Block.size() + m_Offset; }

private:
    void WriteSlow(std::span<const std::uint8_t> bytes);
    void LockBlock(std::size_t index);

    std::span<std::uint8_t> m_Block;
    std::size_t m_Offset = 0;
    std::size_t m_BlockIndex = 0;
    CacheWriterBase* m_Sink = nullptr;
};
