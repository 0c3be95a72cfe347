// Unpacks a bundle's payload, as it travels, into the store that it owns. One thread at a time, and no further write
// after one that failed.
#pragma once

#include "Assets/Bundles/PayloadStore.h"

#include <memory>

class FileStream
{
public:
    explicit FileStream(std::unique_ptr<PayloadStore> store) : m_Store(std::move(store)) {}
    virtual ~FileStream() = default;

    virtual StreamError Write(std::span<const std::uint8_t> data) = 0;
    // The size that the unpacked payload must reach.
    virtual std::size_t GetTotalSize() const = 0;
    virtual StreamError Finish() { return m_Store->Finish(); }

    // These two serve any thread.
    std::size_t GetProcessedSize() const { return m_Store->GetSize(); }
    PayloadStore& GetStore() const { return *m_Store; }

private:
    const std::unique_ptr<PayloadStore> m_Store;
};
