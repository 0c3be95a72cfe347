/*
 * Computes two Murmur hashes by taking blocks off the front of the span, scrambling them and
 * folding them into a running hash. TakeBlock shrinks the caller's span, so each function uses the
 * full length before its loop. The closing shifts and multiply spread the last block's bits.
 */
#include "Core/Hashing/MurmurHash.h"

#include <algorithm>
#include <bit>

namespace
{
// Blocks are copied into integers in memory order, so another byte order would give other hashes
// for the same bytes.
static_assert(std::endian::native == std::endian::little);

// Removes the next block from `bytes`; a short one is padded with zeros.
template <class Block>
Block TakeBlock(std::span<const std::byte>& bytes)
{
    const std::size_t size = std::min(bytes.size(), sizeof(Block));
    Block block = 0;
    // Copying bytes works at any alignment. Bytes not filled stay zero: 01 02 becomes 0x0201.
    std::copy_n(bytes.begin(), size, reinterpret_cast<std::byte*>(&block));
    bytes = bytes.subspan(size);
    return block;
}

template <class Block>
Block Scramble(Block block, Block multiplier, int shift)
{
    block *= multiplier;
    block ^= block >> shift;
    return block * multiplier;
}
} // namespace

std::uint64_t MurmurHash64A(std::span<const std::byte> bytes, std::uint64_t seed)
{
    constexpr std::uint64_t kMultiplier = 0xc6a4a7935bd1e995;
    constexpr int kShift = 47;

    std::uint64_t hash = seed ^ (bytes.size() * kMultiplier);
    while (bytes.size() >= sizeof(hash))
        hash = (hash ^ Scramble(TakeBlock<std::uint64_t>(bytes), kMultiplier, kShift)) * kMultiplier;
    // A tail of one to seven bytes goes in without Scramble; a length divisible by eight has no
    // such step.
    if (!bytes.empty())
        hash = (hash ^ TakeBlock<std::uint64_t>(bytes)) * kMultiplier;

    hash ^= hash >> kShift;
    hash *= kMultiplier;
    return hash ^ (hash >> kShift);
}

std::uint32_t MurmurHash2(std::span<const std::byte> bytes, std::uint32_t seed)
{
    constexpr std::uint32_t kMultiplier = 0x5bd1e995;
    constexpr int kShift = 24;

    const auto length = static_cast<std::uint32_t>(bytes.size());
    std::uint32_t hash = seed;
    const auto mix = [&](std::uint32_t block) { hash = (hash * kMultiplier) ^ Scramble(block, kMultiplier, kShift); };

    while (bytes.size() >= sizeof(hash))
        mix(TakeBlock<std::uint32_t>(bytes));
    mix(TakeBlock<std::uint32_t>(bytes)); // the tail, even when it is empty
    // Zero padding makes the tails 01 and 01 00 the same block, so only the length tells such
    // inputs apart.
    mix(length);

    hash ^= hash >> 13;
    hash *= kMultiplier;
    return hash ^ (hash >> 15);
}
