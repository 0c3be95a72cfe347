#include "Graphics/Textures/ImageReference.h"

#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
using testing::Each;
using testing::ElementsAre;

TEST(ImageReference, OnlyBlittableFormatsWithPixelsAreAddressable)
{
    std::vector<std::uint8_t> bytes(64);
    EXPECT_TRUE(ImageReference(4, 4, 16, kTexFormatRGBA32, bytes.data()).IsAddressable());
    EXPECT_FALSE(ImageReference(4, 4, 8, kTexFormatDXT1, bytes.data()).IsAddressable());
    EXPECT_FALSE(ImageReference(0, 4, 16, kTexFormatRGBA32, bytes.data()).IsAddressable());
    EXPECT_FALSE(ImageReference(4, 0, 16, kTexFormatRGBA32, bytes.data()).IsAddressable());
    EXPECT_FALSE(CreateOwnedImage(4, 4, kTexFormatAlpha16).IsAddressable());
    EXPECT_FALSE(CreateOwnedImage(4, 0, kTexFormatRGBA32).IsAddressable());
    // An owned image's rows lie back to back.
    const Image owned = CreateOwnedImage(5, 3, kTexFormatRGB24);
    EXPECT_EQ(owned.rowBytes, 15);
}

TEST(ImageReference, SubImagesClampToTheImage)
{
    std::vector<std::uint8_t> bytes(4 * 3 * 3);
    const ImageReference image(4, 3, 12, kTexFormatRGB24, bytes.data());
    const ImageReference part = image.GetSubImage(1, 2, 10, 10);
    EXPECT_EQ(part.width, 3);
    EXPECT_EQ(part.height, 1);
    EXPECT_EQ(part.data, bytes.data() + 3 + 2 * 12);
    EXPECT_EQ(part.rowBytes, 12);
    // An origin before the image starts at its corner.
    const ImageReference corner = image.GetSubImage(-2, -1, 3, 2);
    EXPECT_EQ(corner.data, bytes.data());
    EXPECT_EQ(corner.width, 3);
    EXPECT_EQ(corner.height, 2);
    EXPECT_FALSE(image.GetSubImage(4, 0, 2, 2).IsAddressable());
}

TEST(ImageReference, SetPixelWrapsOrClampsAndConvertsChannels)
{
    Image image = CreateOwnedImage(4, 1, kTexFormatARGB32);
    std::fill(image.data, image.data + 16, 0);
    ImageSetPixel(image, -1, 0, false, {1.0f, 0.5f, -2.0f, 2.0f});
    EXPECT_THAT(std::vector<std::uint8_t>(image.data + 12, image.data + 16), ElementsAre(255, 255, 128, 0));
    ImageSetPixel(image, -1, 0, true, {0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_THAT(std::vector<std::uint8_t>(image.data, image.data + 4), ElementsAre(255, 0, 255, 0));

    LogCapture log;
    Image packed = CreateOwnedImage(1, 1, kTexFormatRGB565);
    std::fill(packed.data, packed.data + 2, 0xAB);
    ImageSetPixel(packed, 0, 0, true, {1, 1, 1, 1});
    EXPECT_THAT(log.Errors(), ElementsAre("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"));
    EXPECT_THAT(std::vector<std::uint8_t>(packed.data, packed.data + 2), Each(0xAB));
}

TEST(ImageReference, PadsBorderWithLastColumnAndRow)
{
    std::vector<std::uint8_t> bytes{1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0};
    PadImageBorder(ImageReference(4, 3, 4, kTexFormatAlpha8, bytes.data()), 2, 2);
    EXPECT_THAT(bytes, ElementsAre(1, 2, 2, 2, 3, 4, 4, 4, 3, 4, 4, 4));
}

TEST(ImageReference, BlockCopyStaysInsideBothBuffers)
{
    // Two 8-byte blocks across, one down, into a level of three by two blocks with zero fill.
    std::vector<std::uint8_t> source(16);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<std::uint8_t>(i + 1);
    std::vector<std::uint8_t> destination(48, 0xEE);
    CopyCompressedBlocks(kTexFormatDXT1, source.data(), source.size(), 8, 4, destination.data(), destination.size(), 12,
                         8, true);
    EXPECT_EQ(std::vector<std::uint8_t>(destination.begin(), destination.begin() + 16), source);
    EXPECT_THAT(std::vector<std::uint8_t>(destination.begin() + 16, destination.end()), Each(0));

    // A 6 x 6 ETC2 level stores 18 bytes, less than its four blocks: only those bytes are read, and a short
    // destination is not overrun.
    std::vector<std::uint8_t> stored(18, 9);
    std::vector<std::uint8_t> shortDestination(20, 0xEE);
    CopyCompressedBlocks(kTexFormatETC2_RGB8, stored.data(), stored.size(), 6, 6, shortDestination.data(), 18, 8, 8,
                         true);
    EXPECT_THAT(std::vector<std::uint8_t>(shortDestination.begin(), shortDestination.begin() + 18), Each(9));
    EXPECT_THAT(std::vector<std::uint8_t>(shortDestination.begin() + 18, shortDestination.end()), Each(0xEE));
}

TEST(ImageReference, MipMapsAverageLevelsAndSlices)
{
    // 4 x 2 RGBA32: 32 + 8 + 4 bytes.
    std::vector<std::uint8_t> chain(44, 0);
    for (int x = 0; x < 4; ++x)
    {
        for (int y = 0; y < 2; ++y)
            std::fill_n(&chain[static_cast<std::size_t>(y * 4 + x) * 4], 4, static_cast<std::uint8_t>(x * 40));
    }
    CreateMipMap(chain.data(), chain.size(), 4, 2, 1, kTexFormatRGBA32);
    EXPECT_THAT(std::vector<std::uint8_t>(chain.begin() + 32, chain.begin() + 40),
                ElementsAre(20, 20, 20, 20, 100, 100, 100, 100));
    EXPECT_THAT(std::vector<std::uint8_t>(chain.begin() + 40, chain.end()), ElementsAre(60, 60, 60, 60));

    // A 1 x 1 x 2 volume's next level is the average of its two slices.
    std::vector<std::uint8_t> volume{10, 30, 0};
    CreateMipMap(volume.data(), volume.size(), 1, 1, 2, kTexFormatAlpha8);
    EXPECT_EQ(volume[2], 20);
    // Four slices make two pairs, and the two slices of the next level one.
    std::vector<std::uint8_t> deep{10, 30, 50, 90, 0, 0, 0};
    CreateMipMap(deep.data(), deep.size(), 1, 1, 4, kTexFormatAlpha8);
    EXPECT_THAT(std::vector<std::uint8_t>(deep.begin() + 4, deep.end()), ElementsAre(20, 70, 45));
    // Block formats have no pixels to average.
    std::vector<std::uint8_t> blocks(24, 0x5A);
    CreateMipMap(blocks.data(), blocks.size(), 4, 4, 2, kTexFormatDXT1);
    EXPECT_THAT(blocks, Each(0x5A));
}

TEST(ImageReference, ReformatConvertsAndScales)
{
    Image image = CreateOwnedImage(2, 2, kTexFormatRGBA32);
    std::fill(image.data, image.data + 16, 200);
    ReformatImage(image, 1, 1, kTexFormatARGB32, kBlitScale);
    EXPECT_EQ(image.format, kTexFormatARGB32);
    EXPECT_THAT(std::vector<std::uint8_t>(image.data, image.data + 4), ElementsAre(200, 200, 200, 200));

    // Only an image that differs in size or format is made again.
    const std::uint8_t* kept = image.data;
    ReformatImageIfNeeded(image, 1, 1, kTexFormatARGB32, kBlitScale);
    EXPECT_EQ(image.data, kept);
    for (const auto& [width, format] : {std::pair{2, kTexFormatARGB32}, std::pair{2, kTexFormatRGBA32}})
    {
        kept = image.data;
        ReformatImageIfNeeded(image, width, 1, format, kBlitScale);
        EXPECT_NE(image.data, kept);
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.format, format);
        EXPECT_EQ(image.data[0], 200);
    }
    kept = image.data;
    ReformatImageIfNeeded(image, 2, 2, kTexFormatRGBA32, kBlitScale);
    EXPECT_NE(image.data, kept);
    EXPECT_EQ(image.height, 2);

    // Copying takes the overlap as it is; scaling draws on the whole source.
    for (const BlitMode mode : {kBlitCopy, kBlitScale})
    {
        Image pair = CreateOwnedImage(2, 1, kTexFormatAlpha8);
        pair.data[0] = 0;
        pair.data[1] = 200;
        ReformatImage(pair, 1, 1, kTexFormatAlpha8, mode);
        if (mode == kBlitCopy)
            EXPECT_EQ(pair.data[0], 0);
        else
            EXPECT_GT(pair.data[0], 0);
    }
}

// Red 0x11, green 0x22, blue 0x33, alpha 0x44 land where each layout keeps its channels; the four-bit layouts
// take them exactly, the 16-bit words lie little-endian.
TEST(ImageReference, EachLayoutPlacesItsChannels)
{
    struct Case
    {
        TextureFormat format;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {kTexFormatAlpha8, {0x44}},
        {kTexFormatARGB4444, {0x23, 0x41}},
        {kTexFormatRGB24, {0x11, 0x22, 0x33}},
        {kTexFormatRGB24Alt, {0x11, 0x22, 0x33}},
        {kTexFormatARGB32, {0x44, 0x11, 0x22, 0x33}},
        {kTexFormatRGB565, {0x06, 0x11}},
        {kTexFormatRGBA4444, {0x34, 0x12}},
        {kTexFormatBGRA32, {0x33, 0x22, 0x11, 0x44}},
    };
    for (const Case& test : cases)
    {
        Image image = CreateOwnedImage(1, 1, kTexFormatRGBA32);
        const std::uint8_t pixel[] = {0x11, 0x22, 0x33, 0x44};
        std::copy(std::begin(pixel), std::end(pixel), image.data);
        ReformatImage(image, 1, 1, test.format, kBlitCopy);
        EXPECT_EQ(std::vector<std::uint8_t>(image.data, image.data + test.bytes.size()), test.bytes) << test.format;
    }
}

// Each supported layout takes its channels at the written pixel; y wraps and clamps by the height as x does by the
// width. A wrapped coordinate counts round the image; a clamped one stops at its edge.
TEST(ImageReference, SetPixelPlacesEachFormatsChannelsOnEitherAxis)
{
    struct Case
    {
        TextureFormat format;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {kTexFormatAlpha8, {64}},
        {kTexFormatRGB24, {255, 128, 0}},
        {kTexFormatRGBA32, {255, 128, 0, 64}},
        {kTexFormatARGB32, {64, 255, 128, 0}},
    };
    for (const Case& test : cases)
    {
        const auto pixelAt = [&](const Image& image, int x, int y) {
            const std::uint8_t* pixel = image.GetRow(y) + x * test.bytes.size();
            return std::vector<std::uint8_t>(pixel, pixel + test.bytes.size());
        };
        // Two across, three down: (4, -1) wraps to (0, 2) and clamps to (1, 0).
        for (const bool clamp : {false, true})
        {
            Image image = CreateOwnedImage(2, 3, test.format);
            std::fill(image.data, image.data + image.rowBytes * 3, 0);
            ImageSetPixel(image, 4, -1, clamp, {1.0f, 0.5f, 0.0f, 0.25f});
            const int x = clamp ? 1 : 0;
            const int y = clamp ? 0 : 2;
            for (int row = 0; row < 3; ++row)
            {
                for (int column = 0; column < 2; ++column)
                {
                    const bool written = column == x && row == y;
                    EXPECT_EQ(pixelAt(image, column, row),
                              written ? test.bytes : std::vector<std::uint8_t>(test.bytes.size(), 0))
                        << test.format << (clamp ? " clamped " : " wrapped ") << column << ", " << row;
                }
            }
        }
    }
}

// Each block format copies in blocks of its own size: two blocks across into a row of three, whose third is zeroed
// and nothing past it touched. Without zero fill what the source does not cover is left as it was.
TEST(ImageReference, BlockCopyCountsEachFormatsBlockBytes)
{
    const std::pair<TextureFormat, std::size_t> formats[] = {
        {kTexFormatDXT1, 8},        {kTexFormatDXT3, 16},
        {kTexFormatDXT5, 16},       {kTexFormatETC1_RGB, 8},
        {kTexFormatATC_RGB, 8},     {kTexFormatATC_RGBA, 16},
        {kTexFormatEAC_R11, 8},     {kTexFormatEAC_R11_SIGNED, 8},
        {kTexFormatEAC_RG11, 16},   {kTexFormatEAC_RG11_SIGNED, 16},
        {kTexFormatETC2_RGB8, 8},   {kTexFormatETC2_RGB8_A1, 8},
        {kTexFormatETC2_RGBA8, 16}, {kTexFormatPVRTC_RGB4, 16},
    };
    for (const auto& [format, blockBytes] : formats)
    {
        std::vector<std::uint8_t> source(2 * blockBytes);
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = static_cast<std::uint8_t>(i + 1);
        std::vector<std::uint8_t> destination(4 * blockBytes, 0xEE);
        CopyCompressedBlocks(format, source.data(), source.size(), 8, 4, destination.data(), destination.size(), 12, 4,
                             true);
        const auto part = [&](std::size_t from, std::size_t to) {
            return std::vector<std::uint8_t>(destination.begin() + from * blockBytes,
                                             destination.begin() + to * blockBytes);
        };
        EXPECT_EQ(part(0, 2), source) << format;
        EXPECT_THAT(part(2, 3), Each(0)) << format;
        EXPECT_THAT(part(3, 4), Each(0xEE)) << format;
    }

    std::vector<std::uint8_t> source(16, 7);
    std::vector<std::uint8_t> destination(48, 0xEE);
    CopyCompressedBlocks(kTexFormatDXT1, source.data(), source.size(), 8, 4, destination.data(), destination.size(), 12,
                         8, false);
    EXPECT_EQ(std::vector<std::uint8_t>(destination.begin(), destination.begin() + 16), source);
    EXPECT_THAT(std::vector<std::uint8_t>(destination.begin() + 16, destination.end()), Each(0xEE));
}

} // namespace
