// The file stream of a payload that travels as it is.
#pragma once

#include "Assets/Bundles/FileStream.h"

class UncompressedFileStream final : public FileStream
{
public:
    UncompressedFileStream(std::unique_ptr<PayloadStore> store, std::size_t expectedSize)
        : FileStream(std::move(store)), m_ExpectedSize(expectedSize)
    {
    }

    StreamError Write(std::span<const std::uint8_t> data) override;
    std::size_t GetTotalSize() const override { return m_ExpectedSize; }

private:
    const std::size_t m_ExpectedSize;
};
