/*
 * Stores payload bytes unchanged and refuses a write that would pass the expected size.
 */
#include "Assets/Bundles/UncompressedFileStream.h"

#include "Core/Log/Console.h"

StreamError UncompressedFileStream::Write(std::span<const std::uint8_t> data)
{
    const std::size_t received = GetProcessedSize() + data.size();
    // With 90 bytes processed of 100 expected, 10 more fit, while 20 are refused whole.
    if (received <= m_ExpectedSize)
        return GetStore().Append(data, m_ExpectedSize);

    PrintToChannel(PrintChannel::Error, "Processing more than expected, %zu < %zu\n", m_ExpectedSize, received);
    return kBadFileLengthError;
}
