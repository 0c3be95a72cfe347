#include "Core/Hashing/GUID.h"
#include "Core/Hashing/MurmurHash.h"
#include "Core/Hashing/ValueHash.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The check value published with each hash: the hash of the hashes of {}, {0}, {0, 1} ... with falling seeds.
template <class Hash>
std::uint32_t ComputeCheckValue(Hash (*hash)(std::span<const std::byte>, Hash))
{
    std::vector<std::byte> key;
    std::vector<Hash> hashes;
    for (int i = 0; i < 256; ++i)
    {
        hashes.push_back(hash(key, 256 - i));
        key.push_back(static_cast<std::byte>(i));
    }
    return static_cast<std::uint32_t>(hash(std::as_bytes(std::span(hashes)), 0));
}
} // namespace

TEST(MurmurHashTest, MatchesThePublishedCheckValues)
{
    EXPECT_EQ(ComputeCheckValue(MurmurHash2), 0x7FBD4396u);
    EXPECT_EQ(ComputeCheckValue(MurmurHash64A), 0x1F0D3804u);
}

TEST(GUIDTest, PrintsLowNibblesFirst)
{
    EXPECT_EQ(GUIDToString({{0x78563412, 0, 0, 0xAB000000}}), "214365870000000000000000000000ba");
}

TEST(GUIDTest, NewOnesDiffer)
{
    EXPECT_NE(NewGUID(), NewGUID());
}

// A block hashed whole differs from the same block with any one byte changed, in the words or in the tail, and from
// a block one byte shorter.
TEST(ValueHashTest, ABlockDiffersFromTheSameWithAnyByteChangedOrOneLess)
{
    std::vector<unsigned char> block(29);
    for (std::size_t at = 0; at < block.size(); ++at)
        block[at] = static_cast<unsigned char>(at * 7);
    const auto hashOf = [](const std::vector<unsigned char>& bytes, std::size_t size) {
        ValueHash hash;
        hash.AddBytes(bytes.data(), size);
        return hash.Get();
    };
    const std::uint64_t whole = hashOf(block, block.size());
    EXPECT_EQ(whole, hashOf(block, block.size()));
    EXPECT_NE(whole, hashOf(block, block.size() - 1));
    for (std::size_t at = 0; at < block.size(); ++at)
    {
        SCOPED_TRACE(at);
        std::vector<unsigned char> changed = block;
        changed[at] ^= 0x80;
        EXPECT_NE(whole, hashOf(changed, changed.size()));
    }
}
