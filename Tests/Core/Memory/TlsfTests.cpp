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
