#include "Graphics/Textures/TextureFormat.h"

#include <gtest/gtest.h>

namespace
{
struct SizeCase
{
    int width;
    int height;
    TextureFormat format;
    std::int64_t bytes;
};

TEST(TextureFormat, ImageSizesFollowEachFormatsRule)
{
    const SizeCase cases[] = {
        {1, 1, kTexFormatPVRTC_RGB4, 32}, {1, 1, kTexFormatPVRTC_RGB2, 32}, {1, 1, kTexFormatDXT1, 8},
        {5, 5, kTexFormatDXT5, 64},       {6, 6, kTexFormatETC2_RGB8, 18},  {6, 6, kTexFormatETC2_RGBA8, 36},
        {2, 2, kTexFormatEAC_RG11, 16},   {3, 2, kTexFormatRGB24, 18},      {2, 2, kTexFormatARGBFloat, 64},
        {4, 4, kTexFormatBGRA32, 64},     {64, 64, kTexFormatForeign39, 0}, {-1, 4, kTexFormatRGBA32, 0},
        {4, -1, kTexFormatRGBA32, 0},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(CalculateImageSize(c.width, c.height, c.format), c.bytes)
            << c.width << "x" << c.height << " " << c.format;
}

TEST(TextureFormat, MipChainsSumTheirLevels)
{
    EXPECT_EQ(CalculateImageMipMapSize(4, 2, kTexFormatRGBA32), 32 + 8 + 4);
    EXPECT_EQ(CalculateMipMapOffset(4, 2, kTexFormatRGBA32, 2), 40);
    EXPECT_EQ(CalculateMipMapOffset(4, 2, kTexFormatRGBA32, 0), 0);
    EXPECT_EQ(CalculateMipMapOffset(0, 2, kTexFormatRGBA32, 1), 0);
    EXPECT_EQ(CalculateMipMapOffset(4, 0, kTexFormatRGBA32, 1), 0);
    EXPECT_EQ(CalculateMipMapCount3D(64, 1, 1), 7);
    EXPECT_EQ(CalculateMipMapCount3D(16, 16, 16), 5);
    EXPECT_EQ(CalculateMipMapCount3D(1, 64, 1), 7);
    EXPECT_EQ(CalculateMipMapCount3D(2, 2, 16), 5);
    EXPECT_EQ(GetBestMatchingMipLevel(256, 64, 32, 32), 3);
    EXPECT_EQ(GetBestMatchingMipLevel(64, 256, 32, 32), 3);
    EXPECT_EQ(GetBestMatchingMipLevel(16, 16, 64, 64), 0);
}

TEST(TextureFormat, OnlyTheListedCodesAreValid)
{
    for (TextureFormat format : {0, 14, 29, 48, -5})
        EXPECT_FALSE(IsValidTextureFormat(format)) << format;
    for (TextureFormat format : {1, 13, 30, 38, 40, 47})
        EXPECT_TRUE(IsValidTextureFormat(format)) << format;
    EXPECT_EQ(GetBytesFromTextureFormat(kTexFormatDXT5), 0);
    EXPECT_EQ(GetBytesFromTextureFormat(kTexFormatBGRA32), 4);
    EXPECT_EQ(GetTextureFormatBlockAlign(kTexFormatETC1_RGB), 4);
    EXPECT_EQ(GetTextureFormatBlockAlign(kTexFormatPVRTC_RGB4), 1);
    EXPECT_TRUE(IsBlittableTextureFormat(kTexFormatBGRA32));
    EXPECT_FALSE(IsBlittableTextureFormat(kTexFormatAlpha16));
    EXPECT_TRUE(IsDepthRenderTextureFormat(3));
    EXPECT_FALSE(IsDepthRenderTextureFormat(2));
    EXPECT_TRUE(IsFilterRestrictedRenderTextureFormat(15));
    EXPECT_FALSE(IsFilterRestrictedRenderTextureFormat(4));
}

TEST(TextureFormat, BlockDataCoversWholeBlocks)
{
    // The stored size of a 6 x 6 ETC2 level counts pixels; its decoder reads four whole blocks.
    EXPECT_EQ(CalculateBlockDataSize(6, 6, kTexFormatETC2_RGB8), 32);
    EXPECT_EQ(CalculateBlockDataSize(8, 8, kTexFormatPVRTC_RGB4), 32);
    EXPECT_EQ(CalculateBlockDataSize(4, 4, kTexFormatPVRTC_RGB2), 32);
}
// Every code of the table: its bytes per pixel, whether it is compressed, its block align, whether an image can
// address it, and the bytes of a 17 x 9 level (above every minimum, with sides that fill no whole block and bits that
// fill no whole byte) and of a 1 x 2 level (below every minimum).
TEST(TextureFormat, EachCodeHasItsRowOfTheTable)
{
    struct Row
    {
        TextureFormat format;
        int bytesPerPixel;
        bool compressed;
        int blockAlign;
        bool blittable;
        std::int64_t bytes17x9;
        std::int64_t bytes1x2;
    };
    const Row rows[] = {
        {kTexFormatAlpha8, 1, false, 1, true, 153, 2},      {kTexFormatARGB4444, 2, false, 1, true, 306, 4},
        {kTexFormatRGB24, 3, false, 1, true, 459, 6},       {kTexFormatRGBA32, 4, false, 1, true, 612, 8},
        {kTexFormatARGB32, 4, false, 1, true, 612, 8},      {kTexFormatARGBFloat, 16, false, 1, true, 2448, 32},
        {kTexFormatRGB565, 2, false, 1, true, 306, 4},      {kTexFormatRGB24Alt, 3, false, 1, true, 459, 6},
        {kTexFormatAlpha16, 2, false, 1, false, 306, 4},    {kTexFormatDXT1, 0, true, 4, false, 120, 8},
        {kTexFormatDXT3, 0, true, 4, false, 240, 16},       {kTexFormatDXT5, 0, true, 4, false, 240, 16},
        {kTexFormatRGBA4444, 2, false, 1, true, 306, 4},    {kTexFormatPVRTC_RGB2, 0, true, 1, false, 39, 32},
        {kTexFormatPVRTC_RGBA2, 0, true, 1, false, 39, 32}, {kTexFormatPVRTC_RGB4, 0, true, 1, false, 77, 32},
        {kTexFormatPVRTC_RGBA4, 0, true, 1, false, 77, 32}, {kTexFormatETC1_RGB, 0, true, 4, false, 77, 8},
        {kTexFormatATC_RGB, 0, true, 4, false, 120, 8},     {kTexFormatATC_RGBA, 0, true, 4, false, 240, 16},
        {kTexFormatBGRA32, 4, false, 1, true, 612, 8},      {kTexFormatForeign38, 0, true, 1, false, 0, 0},
        {kTexFormatForeign39, 0, true, 1, false, 0, 0},     {kTexFormatForeign40, 0, true, 1, false, 0, 0},
        {kTexFormatEAC_R11, 0, true, 4, false, 77, 8},      {kTexFormatEAC_R11_SIGNED, 0, true, 4, false, 77, 8},
        {kTexFormatEAC_RG11, 0, true, 4, false, 153, 16},   {kTexFormatEAC_RG11_SIGNED, 0, true, 4, false, 153, 16},
        {kTexFormatETC2_RGB8, 0, true, 4, false, 77, 8},    {kTexFormatETC2_RGB8_A1, 0, true, 4, false, 77, 8},
        {kTexFormatETC2_RGBA8, 0, true, 4, false, 153, 16},
    };
    for (const Row& row : rows)
    {
        EXPECT_TRUE(IsValidTextureFormat(row.format)) << row.format;
        EXPECT_EQ(GetBytesFromTextureFormat(row.format), row.bytesPerPixel) << row.format;
        EXPECT_EQ(IsCompressedTextureFormat(row.format), row.compressed) << row.format;
        EXPECT_EQ(GetTextureFormatBlockAlign(row.format), row.blockAlign) << row.format;
        EXPECT_EQ(IsBlittableTextureFormat(row.format), row.blittable) << row.format;
        EXPECT_EQ(GetRowBytes(17, row.format), 17 * row.bytesPerPixel) << row.format;
        EXPECT_EQ(CalculateImageSize(17, 9, row.format), row.bytes17x9) << row.format;
        EXPECT_EQ(CalculateImageSize(1, 2, row.format), row.bytes1x2) << row.format;
    }
}

// Render-texture codes 0 to 16: the depth codes are 1 and 3; 1, 2, 3, 13 and 15 may lose their filtering.
TEST(TextureFormat, RenderTextureCodesThatAreDepthOrFilterRestricted)
{
    for (int code = 0; code <= 16; ++code)
    {
        EXPECT_EQ(IsDepthRenderTextureFormat(code), code == 1 || code == 3) << code;
        EXPECT_EQ(IsFilterRestrictedRenderTextureFormat(code),
                  code == 1 || code == 2 || code == 3 || code == 13 || code == 15)
            << code;
    }
}

} // namespace
