// The file stream of an LZMA payload. Its header either gives the unpacked size or leaves it to an end marker.
// Whatever follows the payload is ignored.
#pragma once

#include "Assets/Bundles/FileStream.h"

#include <lzma.h>

class CompressedFileStream final : public FileStream
{
public:
    using FileStream::FileStream;
    ~CompressedFileStream() override { lzma_end(&m_Decoder); }

    // The first write must bring the whole LZMA header.
    StreamError Write(std::span<const std::uint8_t> data) override;
    std::size_t GetTotalSize() const override { return m_TotalSize; }
    StreamError Finish() override;

private:
    StreamError StartDecoder(std::span<const std::uint8_t> data);
    lzma_ret Decode();
    std::span<const std::uint8_t> GetOutput() const { return {m_Output.data(), m_Decoder.next_out}; }

    lzma_stream m_Decoder = LZMA_STREAM_INIT;
    // Empty until the decoder is started.
    std::vector<std::uint8_t> m_Output;
    // The maximum while it is not known.
    std::size_t m_TotalSize = PayloadStore::kMaximumSize;
};
