#include "Core/Memory/Allocators/Tlsf.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
class TlsfTest : public testing::Test
{
protected:
    ~TlsfTest() override
    {
        EXPECT_EQ(tlsf_verify(m_Heap), 0);
        tlsf_dispose(m_Heap);
    }

    // One letter for each block, in address order: U for used, F for free.
    std::string Layout()
    {
        const TlsfWalker addLetter = [](void*, std::size_t, bool used, void* text) {
            *static_cast<std::string*>(text) += used ? 'U' : 'F';
        };
        std::string layout;
        tlsf_walk_pool(m_Heap, addLetter, &layout);
        return layout;
    }

    std::vector<std::byte> m_Memory = std::vector<std::byte>(65536);
    TlsfHeap* m_Heap = tlsf_create(m_Memory.data(), m_Memory.size());
};

TEST_F(TlsfTest, TheSmallestPoolHoldsOneSmallestBlock)
{
    tlsf_dispose(m_Heap);
    const std::string limits = "tlsf_create: Pool size must be between " + std::to_string(kTlsfMinPoolSize) + " and " +
                               std::to_string(kTlsfMaxPoolSize) + " bytes.\n";
    testing::internal::CaptureStdout();
    EXPECT_EQ(tlsf_create(m_Memory.data(), kTlsfMinPoolSize - 1), nullptr);
    EXPECT_EQ(tlsf_create(m_Memory.data(), kTlsfMaxPoolSize + sizeof(std::size_t)), nullptr);
    // The bytes past the last whole word are left out.
    m_Heap = tlsf_create(m_Memory.data(), kTlsfMinPoolSize + sizeof(std::size_t) - 1);
    tlsf_walk_pool(m_Heap, nullptr, nullptr);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(printed.starts_with(limits + limits)) << printed;
    EXPECT_THAT(printed.substr(2 * limits.size()),
                testing::MatchesRegex("\t0x[0-9a-f]+ free size: 18 \\(0x[0-9a-f]+\\)\n"));

    for (const std::size_t size : {std::size_t{0}, std::size_t{25}, (std::size_t{1} << 30) - 1, SIZE_MAX})
        EXPECT_EQ(tlsf_allocate(m_Heap, size), nullptr) << size;
    EXPECT_NE(tlsf_allocate(m_Heap, 24), nullptr);
}

TEST_F(TlsfTest, FreeNeighboursMerge)
{
    void* blocks[4];
    std::ranges::generate(blocks, [&] { return tlsf_allocate(m_Heap, 100); });
    tlsf_release(m_Heap, blocks[0]);
    tlsf_release(m_Heap, blocks[2]);
    EXPECT_EQ(Layout(), "FUFUF");

    tlsf_release(m_Heap, blocks[1]);
    EXPECT_EQ(Layout(), "FUF");
    EXPECT_EQ(tlsf_allocate(m_Heap, 300), blocks[0]);
}

// A freed block of 104 bytes between used ones gives up a free tail only when the tail can hold its header and the
// smallest block.
TEST_F(TlsfTest, ABlockIsSplitOnlyWhenTheRestMakesABlock)
{
    constexpr std::size_t kHole = 104;
    constexpr std::size_t kSmallestTail = sizeof(std::size_t) + 3 * sizeof(std::size_t);
    const struct
    {
        std::size_t request;
        const char* layout;
    } cases[] = {
        {kHole - kSmallestTail, "UFUF"},
        {kHole - kSmallestTail + sizeof(std::size_t), "UUF"},
    };
    for (const auto& each : cases)
    {
        void* hole = tlsf_allocate(m_Heap, kHole);
        void* after = tlsf_allocate(m_Heap, kHole);
        tlsf_release(m_Heap, hole);
        EXPECT_EQ(tlsf_allocate(m_Heap, each.request), hole) << each.request;
        EXPECT_EQ(Layout(), each.layout) << each.request;
        tlsf_release(m_Heap, hole);
        tlsf_release(m_Heap, after);
    }

    // However little is asked, a block has room for the smallest tail's links.
    auto* tiny = static_cast<std::byte*>(tlsf_allocate(m_Heap, 1));
    auto* next = static_cast<std::byte*>(tlsf_allocate(m_Heap, 1));
    EXPECT_EQ(static_cast<std::size_t>(next - tiny), kSmallestTail);
    tlsf_release(m_Heap, tiny);
    tlsf_release(m_Heap, next);
}

// A free block that shares a list with larger sizes is not handed out for one of them: a hole of 512 bytes between
// used blocks serves 512 but not 520, though both sizes fall in its list.
TEST_F(TlsfTest, ARequestNeverGetsABlockSmallerThanItAsked)
{
    constexpr std::size_t kHole = 512;
    for (const auto& [request, fitsTheHole] : {std::pair{kHole, true}, std::pair{kHole + 8, false}})
    {
        void* hole = tlsf_allocate(m_Heap, kHole);
        void* after = tlsf_allocate(m_Heap, kHole);
        tlsf_release(m_Heap, hole);
        void* block = tlsf_allocate(m_Heap, request);
        EXPECT_EQ(block == hole, fitsTheHole) << request;
        tlsf_release(m_Heap, block);
        tlsf_release(m_Heap, after);
    }
}

// The heap poisons the memory it does not hand out, a freed block's size word among it, so a test that changes a
// header by hand touches it as the heap itself does.
[[gnu::no_sanitize_address]] void FlipBits(unsigned char* byte, unsigned char bits)
{
    *byte ^= bits;
}

// Each flag or bit that contradicts the lists or the neighbours is found and counted once for every check that it
// fails; put back, the heap is sound again.
TEST_F(TlsfTest, VerifyCountsEachContradiction)
{
    constexpr unsigned char kFree = 1;
    constexpr unsigned char kPreviousFree = 2;
    auto* first = static_cast<unsigned char*>(tlsf_allocate(m_Heap, 100));
    auto* freed = static_cast<unsigned char*>(tlsf_allocate(m_Heap, 100));
    auto* third = static_cast<unsigned char*>(tlsf_allocate(m_Heap, 100));
    tlsf_release(m_Heap, freed);
    ASSERT_EQ(tlsf_verify(m_Heap), 0);
    // The size word, with the flags in its low bits, lies just before the block's memory. The control structure
    // opens with the null block, then the row bitmap and each row's bitmap of lists. The freed block is the one free
    // block of row 0, in list 13; the free rest of the pool lies in row 8.
    const auto flagsOf = [](unsigned char* block) { return block - sizeof(std::size_t); };
    auto* rowBitmap = reinterpret_cast<unsigned char*>(m_Heap) + 4 * sizeof(std::size_t);
    unsigned char* firstRowsLists = rowBitmap + sizeof(std::uint32_t);
    const struct
    {
        unsigned char* byte;
        unsigned char bits;
        int faults;
        const char* what;
    } cases[] = {
        {flagsOf(freed), kFree, 2, "a listed block marked used, which the next block contradicts"},
        {flagsOf(freed), kPreviousFree, 2, "a listed block marked as after a free one, which that one contradicts"},
        {flagsOf(third), kFree, 2, "a listed block's neighbour marked free, which its next block contradicts"},
        {flagsOf(first), kFree, 1, "a used block marked free"},
        {flagsOf(first), kPreviousFree, 1, "the first block marked as after a free one"},
        {rowBitmap, 1, 1, "row 0 unmarked, with a list"},
        {rowBitmap + 2, 1 << 4, 1, "row 20 marked, with no list"},
        {firstRowsLists + 1, 1 << 6, 1, "list 14 of row 0 marked, with no block"},
    };
    for (const auto& each : cases)
    {
        FlipBits(each.byte, each.bits);
        EXPECT_EQ(tlsf_verify(m_Heap), -each.faults) << each.what;
        FlipBits(each.byte, each.bits);
        EXPECT_EQ(tlsf_verify(m_Heap), 0) << each.what;
    }
}

TEST_F(TlsfTest, ResizingStaysInPlaceWhileItCan)
{
    tlsf_release(m_Heap, nullptr);
    auto* text = static_cast<char*>(tlsf_resize(m_Heap, nullptr, 100));
    std::strcpy(text, "contents");
    EXPECT_EQ(tlsf_resize(m_Heap, text, 1000), text);
    tlsf_allocate(m_Heap, 100);
    EXPECT_EQ(tlsf_resize(m_Heap, text, 500), text);
    EXPECT_EQ(Layout(), "UFUF");

    EXPECT_EQ(tlsf_resize(m_Heap, text, m_Memory.size()), nullptr);
    text = static_cast<char*>(tlsf_resize(m_Heap, text, 2000));
    EXPECT_STREQ(text, "contents");
    EXPECT_EQ(Layout(), "FUUF");

    EXPECT_EQ(tlsf_resize(m_Heap, text, 0), nullptr);
    EXPECT_EQ(Layout(), "FUF");
}
} // namespace
