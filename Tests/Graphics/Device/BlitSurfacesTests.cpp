/*
 * Checks the blitter on small byte arrays whose results can be worked out by hand: layout
 * conversion, cropping, scaling and refusal. A helper wraps a vector as a tightly packed surface,
 * the blit writes through it, and the test then compares the destination vector itself. The tests
 * share only the constant layouts, so their order does not matter.
 */
#include "Graphics/Device/BlitSurfaces.h"

#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
using testing::ElementsAre;
using testing::ElementsAreArray;

// Make takes the bits per pixel, then the red, green, blue and alpha masks of the little-endian
// pixel value, so mask 0xFF names the first byte in memory. A mask of 0 marks an absent channel.
const BlitPixelLayout kRGBA32 = BlitPixelLayout::Make(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u);
const BlitPixelLayout kARGB32 = BlitPixelLayout::Make(32, 0xFF00, 0xFF0000, 0xFF000000u, 0xFF);
const BlitPixelLayout kRGB565 = BlitPixelLayout::Make(16, 0xF800, 0x07E0, 0x001F, 0);
const BlitPixelLayout kAlpha8 = BlitPixelLayout::Make(8, 0, 0, 0, 0xFF);
const BlitPixelLayout kRGB24 = BlitPixelLayout::Make(24, 0xFF, 0xFF00, 0xFF0000, 0);

// The surface points into bytes without owning them, so the vector must outlive it and keep its
// storage. Rows have no padding: two 24-bit pixels make a pitch of 6.
BlitSurface Surface(std::vector<std::uint8_t>& bytes, int width, int height, const BlitPixelLayout& layout)
{
    BlitSurface surface;
    InitBlitSurface(surface, width, height, width * layout.bitsPerPixel / 8, layout, bytes.data());
    return surface;
}

TEST(BlitSurfaces, LayoutsRecordTheirMaskBits)
{
    EXPECT_EQ(kRGB565.lowBits[1], 5);
    EXPECT_EQ(kRGB565.highBits[1], 10);
    EXPECT_EQ(kARGB32.lowBits[3], 0);
    EXPECT_EQ(kARGB32.highBits[2], 31);
}

TEST(BlitSurfaces, ConvertsBetweenLayouts)
{
    std::vector<std::uint8_t> rgba{10, 20, 30, 40, 255, 128, 0, 255};
    std::vector<std::uint8_t> argb(8);
    ASSERT_TRUE(BlitSurfaces(Surface(argb, 2, 1, kARGB32), Surface(rgba, 2, 1, kRGBA32), kBlitCopy));
    EXPECT_THAT(argb, ElementsAre(40, 10, 20, 30, 255, 255, 128, 0));

    // 565 widens by repeating its top bits; a missing alpha reads as opaque.
    std::vector<std::uint8_t> packed{0x1F, 0xF8, 0xE0, 0x07};
    std::vector<std::uint8_t> wide(8);
    BlitSurfaces(Surface(wide, 2, 1, kRGBA32), Surface(packed, 2, 1, kRGB565), kBlitCopy);
    EXPECT_THAT(wide, ElementsAre(255, 0, 255, 255, 0, 255, 0, 255));

    // An alpha-only destination takes the grey of a source without alpha.
    std::vector<std::uint8_t> rgb{255, 255, 255, 255, 0, 0};
    std::vector<std::uint8_t> alpha(2);
    BlitSurfaces(Surface(alpha, 2, 1, kAlpha8), Surface(rgb, 2, 1, kRGB24), kBlitCopy);
    // Pure red counts for about 0.299 of the grey: 255 * 0.299 gives 76.
    EXPECT_THAT(alpha, ElementsAre(255, 76));
}

TEST(BlitSurfaces, CopiesOnlyTheOverlapWithoutScaling)
{
    std::vector<std::uint8_t> source{1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<std::uint8_t> destination(4, 0xEE);
    BlitSurfaces(Surface(destination, 2, 2, kAlpha8), Surface(source, 3, 3, kAlpha8), kBlitCopy);
    EXPECT_THAT(destination, ElementsAre(1, 2, 4, 5));
}

TEST(BlitSurfaces, ResamplesByAreaAndBlendsWhenGrowing)
{
    std::vector<std::uint8_t> source{0, 100, 200, 40, 20, 60, 10, 50, 0, 0, 0, 0, 80, 80, 80, 80};
    std::vector<std::uint8_t> half(4);
    BlitSurfaces(Surface(half, 2, 2, kAlpha8), Surface(source, 4, 4, kAlpha8), kBlitScale);
    // Each result is the mean of a 2 x 2 block: (0 + 100 + 20 + 60) / 4 = 45.
    EXPECT_THAT(half, ElementsAre(45, 75, 40, 40));

    std::vector<std::uint8_t> pair{0, 200};
    std::vector<std::uint8_t> grown(4);
    BlitSurfaces(Surface(grown, 4, 1, kAlpha8), Surface(pair, 2, 1, kAlpha8), kBlitScale);
    // Pixel centres fall at source positions -0.25, 0.25, 0.75 and 1.25; the outer two clamp to
    // the ends.
    EXPECT_THAT(grown, ElementsAre(0, 50, 150, 200));

    // Equal sizes copy.
    std::vector<std::uint8_t> same(16);
    BlitSurfaces(Surface(same, 4, 4, kAlpha8), Surface(source, 4, 4, kAlpha8), kBlitScale);
    EXPECT_THAT(same, ElementsAreArray(source));
}

TEST(BlitSurfaces, RefusesFloatsAndMissingSurfaces)
{
    LogCapture log;
    std::vector<std::uint8_t> floats(16);
    std::vector<std::uint8_t> bytes(4, 7);
    EXPECT_FALSE(
        BlitSurfaces(Surface(bytes, 1, 1, kRGBA32), Surface(floats, 1, 1, BlitPixelLayout::MakeFloat()), kBlitCopy));
    EXPECT_THAT(log.Errors(), ElementsAre("Float blitting is not supported in the standalone player"));

    BlitSurface empty;
    EXPECT_FALSE(BlitSurfaces(Surface(bytes, 1, 1, kRGBA32), empty, kBlitCopy));
    EXPECT_FALSE(BlitSurfaces(Surface(bytes, 0, 1, kRGBA32), Surface(bytes, 1, 1, kRGBA32), kBlitCopy));
    // The destination still holds its 7s, so a refusal comes before the first write.
    EXPECT_THAT(bytes, ElementsAre(7, 7, 7, 7));
}
} // namespace
