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
    EXPECT_EQ(CalculateMipMapCount3D(64, 1, 1), 7);
    EXPECT_EQ(CalculateMipMapCount3D(16, 16, 16), 5);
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
} // namespace
