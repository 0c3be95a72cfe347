// A block sink that grows one byte buffer, which must outlive it. Once writing is finished the
// buffer holds exactly the bytes written.
#pragma once

#include "Core/Containers/dynamic_array.h"
#include "Objects/Transfer/CacheWriterBase.h"

class MemoryCacheWriter final : public CacheWriterBase
{
public:
    static constexpr std::size_t kBlockSize = 256;

    explicit MemoryCacheWriter(dynamic_array<std::uint8_t>& buffer) : m_Buffer(buffer) {}

    bool FinishWriting(std::size_t size) override;
    std::span<std::uint8_t> LockBlock(std::size_t index) override;
    void UnlockBlock(std::size_t) override { --m_LockCount; }

    std::size_t GetBlockSize() const override { return kBlockSize; }
    std::string_view GetSourceName() const override { return "MemoryStream"; }
    std::size_t GetLength() const override { return m_Buffer.size(); }

    int GetLockCount() const { return m_LockCount; }

private:
    dynamic_array<std::uint8_t>& m_Buffer;
    int m_LockCount = 0;
};
