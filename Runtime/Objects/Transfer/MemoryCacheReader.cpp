/*
 * Serves blocks as views straight into the buffer, without copying. ReadDirect checks no bounds,
 * so its caller must keep the range inside.
 */
#include "Objects/Transfer/MemoryCacheReader.h"

#include <cstring>

void MemoryCacheReader::ReadDirect(void* destination, std::size_t position, std::size_t size)
{
    std::memcpy(destination, m_Buffer.data() + position, size);
}

std::span<const std::uint8_t> MemoryCacheReader::LockBlock(std::size_t index)
{
    // Empty blocks count too, so that the matching UnlockBlock brings the count back.
    ++m_LockCount;
    const std::size_t length = GetLengthOfBlock(index);
    return length == 0 ? std::span<const std::uint8_t>() : m_Buffer.subspan(index * kBlockSize, length);
}
