/*
 * Gives block sources their shared defaults and a copy loop over locked blocks. CopyBlocks holds
 * one lock at a time and gives it back before it moves on, while GetLengthOfBlock tells a source
 * how much of a block its data fills.
 */
#include "Objects/Transfer/CacheReaderBase.h"

#include "Core/Log/Log.h"

#include <algorithm>

const std::uint8_t* CacheReaderBase::GetAddressOfMemory() const
{
    LogError("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

// With 256-byte blocks and a length of 300, block 1 answers 44 and block 2 answers 0. Testing the
// start first keeps the subtraction from wrapping.
std::size_t CacheReaderBase::GetLengthOfBlock(std::size_t index) const
{
    const std::size_t start = index * GetBlockSize();
    return start < GetLength() ? std::min(GetBlockSize(), GetLength() - start) : 0;
}

void CopyBlocks(CacheReaderBase& source, void* destination, std::size_t position, std::size_t size)
{
    const std::size_t blockSize = source.GetBlockSize();
    std::span<std::uint8_t> left(static_cast<std::uint8_t*>(destination), size);
    while (!left.empty() && position < source.GetLength())
    {
        const std::size_t index = position / blockSize;
        const auto bytes = source.LockBlock(index).subspan(position % blockSize);
        const std::size_t count = std::min(bytes.size(), left.size());
        std::copy_n(bytes.data(), count, left.data());
        source.UnlockBlock(index);

        left = left.subspan(count);
        position += count;
    }
    std::ranges::fill(left, 0);
}
