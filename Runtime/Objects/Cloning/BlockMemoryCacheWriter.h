// A block sink that keeps what is written in separate small blocks, so that growing never moves any of it. It can be
// written again from the start, which reuses the blocks. One thread at a time.
#pragma once

#include "Core/Containers/dynamic_array.h"
#include "Objects/Transfer/CacheWriterBase.h"

class BlockMemoryCacheWriter final : public CacheWriterBase
{
public:
    static constexpr std::size_t kBlockSize = 256;

    explicit BlockMemoryCacheWriter(MemoryLabel blockLabel);
    ~BlockMemoryCacheWriter() override;

    // Frees the blocks that lie past the end.
    bool FinishWriting(std::size_t size) override;
    std::span<std::uint8_t> LockBlock(std::size_t index) override;
    void UnlockBlock(std::size_t) override { --m_LockCount; }

    std::size_t GetBlockSize() const override { return kBlockSize; }
    std::string_view GetSourceName() const override { return "MemoryStream"; }
    std::size_t GetLength() const override { return m_Size; }

    // Good until the next write.
    const std::uint8_t* const* GetBlocks() const { return m_Blocks.data(); }
    int GetLockCount() const { return m_LockCount; }

private:
    bool GrowTo(std::size_t blockCount);
    void ShrinkTo(std::size_t blockCount);

    std::size_t m_Size = 0;
    int m_LockCount = 0;
    MemoryLabel m_BlockLabel;
    dynamic_array<std::uint8_t*> m_Blocks{MemoryLabel::File};
};
