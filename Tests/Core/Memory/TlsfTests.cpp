#include "Core/Memory/Allocators/Tlsf.h"

#include <gmock/gmock.h>

#include <algorithm>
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
    testing::internal::CaptureStdout();
    EXPECT_EQ(tlsf_create(m_Memory.data(), kTlsfMinPoolSize - 1), nullptr);
    m_Heap = tlsf_create(m_Memory.data(), kTlsfMinPoolSize);
    tlsf_walk_pool(m_Heap, nullptr, nullptr);
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::MatchesRegex("tlsf_create: Pool size must be between [0-9]+ and [0-9]+ bytes.\n"
                                      "\t0x[0-9a-f]+ free size: 18 \\(0x[0-9a-f]+\\)\n"));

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
[[gnu::no_sanitize_address]] std::size_t FlipFlag(std::size_t* word, std::size_t flag)
{
    const std::size_t saved = *word;
    *word ^= flag;
    return saved;
}

[[gnu::no_sanitize_address]] void PutBack(std::size_t* word, std::size_t saved)
{
    *word = saved;
}

// Each flag that contradicts the lists or the neighbours is found; put back, the heap is sound again.
TEST_F(TlsfTest, VerifyFindsAFlagThatContradictsTheHeap)
{
    constexpr std::size_t kFree = 1;
    constexpr std::size_t kPreviousFree = 2;
    void* first = tlsf_allocate(m_Heap, 100);
    void* freed = tlsf_allocate(m_Heap, 100);
    tlsf_allocate(m_Heap, 100);
    tlsf_release(m_Heap, freed);
    ASSERT_EQ(tlsf_verify(m_Heap), 0);
    const struct
    {
        void* block;
        std::size_t flag;
        const char* what;
    } cases[] = {
        {freed, kFree, "a listed block marked used"},
        {first, kFree, "a used block marked free"},
        {first, kPreviousFree, "the first block marked as after a free one"},
    };
    for (const auto& each : cases)
    {
        // The size word, with the flags in its low bits, lies just before the block's memory.
        std::size_t* word = static_cast<std::size_t*>(each.block) - 1;
        const std::size_t saved = FlipFlag(word, each.flag);
        EXPECT_LT(tlsf_verify(m_Heap), 0) << each.what;
        PutBack(word, saved);
        EXPECT_EQ(tlsf_verify(m_Heap), 0) << each.what;
    }
}

TEST_F(TlsfTest, ResizingStaysInPlaceWhileItCan)
{
    auto* text = static_cast<char*>(tlsf_allocate(m_Heap, 100));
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
