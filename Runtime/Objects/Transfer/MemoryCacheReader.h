// A block source over one byte buffer, which must outlive it and stay unchanged while it is read.
#pragma once

#include "Objects/Transfer/CacheReaderBase.h"

// A lock pins nothing here: its view points into the buffer itself, and the count only records how
// many locks are open.
class MemoryCacheReader final : public CacheReaderBase
{
public:
    // Keeps to the multiple of 4 that block sources need. A 600-byte buffer gives blocks of 256,
    // 256 and 88 bytes.
    static constexpr std::size_t kBlockSize = 256;

    explicit MemoryCacheReader(std::span<const std::uint8_t> buffer) : m_Buffer(buffer) {}

    void ReadDirect(void* destination, std::size_t position, std::size_t size) override;
    std::span<const std::uint8_t> LockBlock(std::size_t index) override;
    void UnlockBlock(std::size_t) override { --m_LockCount; }

    std::size_t GetBlockSize() const override { return kBlockSize; }
    std::string_view GetSourceName() const override { return "MemoryStream"; }
    std::size_t GetLength() const override { return m_Buffer.size(); }
    const std::uint8_t* GetAddressOfMemory() const override { return m_Buffer.data(); }

    // Back at 0 once each lock has been matched by an unlock.
    int GetLockCount() const { return m_LockCount; }

private:
    std::span<const std::uint8_t> m_Buffer;
    int m_LockCount = 0;
};
