#include "Graphics/Device/GraphicsCaps.h"
#include "Graphics/Textures/ImageCodecs.h"
#include "Graphics/Textures/ImageLoading.h"
#include "Graphics/Textures/Texture2D.h"
#include "Tests/Support/AssetTest.h"
#include "Tests/Support/HandMadeImages.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
using HandMade::Bytes;
using testing::ElementsAre;

constexpr int kPNGGrey = 0;
constexpr int kPNGRGB = 2;
constexpr int kPNGPalette = 3;
constexpr int kPNGRGBA = 6;

class ImageLoadingTest : public AssetTest
{
protected:
    Texture2D& Make()
    {
        Texture2D* texture = CreateObject<Texture2D>();
        texture->ResetDefaults();
        return *texture;
    }

    static Bytes Pixel(const Texture2D& texture, int x, int y)
    {
        const int bytes = GetBytesFromTextureFormat(texture.GetTextureFormat());
        const std::uint8_t* pixel = texture.GetRawImageData() + (y * texture.GetDataWidth() + x) * bytes;
        return Bytes(pixel, pixel + bytes);
    }
};

TEST_F(ImageLoadingTest, PNGArrivesAsARGBWithTheTopRowLast)
{
    // Two rows of RGBA, top row first in the file.
    const Bytes png =
        HandMade::MakePNG(2, 2, 8, kPNGRGBA, {{255, 0, 0, 255, 0, 255, 0, 128}, {0, 0, 255, 255, 9, 9, 9, 0}});
    Texture2D& texture = Make();
    ASSERT_TRUE(LoadImageIntoTexture(texture, png.data(), png.size(), false, false));
    EXPECT_EQ(texture.GetTextureFormat(), kTexFormatARGB32);
    EXPECT_EQ(Pixel(texture, 0, 1), (Bytes{255, 255, 0, 0}));
    EXPECT_EQ(Pixel(texture, 1, 1), (Bytes{128, 0, 255, 0}));
    EXPECT_EQ(Pixel(texture, 0, 0), (Bytes{255, 0, 0, 255}));
}

TEST_F(ImageLoadingTest, PNGTransformationsGiveEightBitARGB)
{
    struct Case
    {
        const char* what;
        Bytes file;
        Bytes pixel;
    };
    const Case cases[] = {
        {"palette with transparency",
         HandMade::MakePNG(1, 1, 8, kPNGPalette, {{0}}, {10, 20, 30}, {77}),
         {77, 10, 20, 30}},
        {"two-bit grey", HandMade::MakePNG(1, 1, 2, kPNGGrey, {{0x80}}), {255, 170, 170, 170}},
        {"colour with a transparent key",
         HandMade::MakePNG(1, 1, 8, kPNGRGB, {{1, 2, 3}}, {}, {0, 1, 0, 2, 0, 3}),
         {0, 1, 2, 3}},
        {"sixteen-bit colour",
         HandMade::MakePNG(1, 1, 16, kPNGRGB, {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}}),
         {255, 0x12, 0x56, 0x9A}},
        // A file gamma of 1 / 2.2 against the screen's 2.0 raises colour to the power 1.1, alpha stays:
        // 255 x (128 / 255)^1.1 = 119.48.
        {"colour with a gamma",
         HandMade::MakePNG(1, 1, 8, kPNGRGBA, {{128, 128, 128, 128}}, {}, {}, 45455),
         {128, 119, 119, 119}},
    };
    for (const Case& c : cases)
    {
        Texture2D& texture = Make();
        ASSERT_TRUE(LoadImageIntoTexture(texture, c.file.data(), c.file.size(), false, false)) << c.what;
        EXPECT_EQ(texture.GetTextureFormat(), kTexFormatARGB32) << c.what;
        EXPECT_EQ(Pixel(texture, 0, 0), c.pixel) << c.what;
    }
}

// The passes of an interlaced file come together: a 2 x 2 image has its first pixel in pass 1, the second in pass 6
// and the lower row in pass 7.
TEST_F(ImageLoadingTest, AnInterlacedPNGArrivesWhole)
{
    const Bytes png =
        HandMade::MakePNG(2, 2, 8, kPNGRGB, {{10, 20, 30}, {40, 50, 60}, {70, 80, 90, 100, 110, 120}}, {}, {}, 0, true);
    Texture2D& texture = Make();
    ASSERT_TRUE(LoadImageIntoTexture(texture, png.data(), png.size(), false, false));
    EXPECT_EQ(Pixel(texture, 0, 1), (Bytes{255, 10, 20, 30}));
    EXPECT_EQ(Pixel(texture, 1, 1), (Bytes{255, 40, 50, 60}));
    EXPECT_EQ(Pixel(texture, 0, 0), (Bytes{255, 70, 80, 90}));
    EXPECT_EQ(Pixel(texture, 1, 0), (Bytes{255, 100, 110, 120}));
}

// A texture made again for the image keeps whether it has a mip chain.
TEST_F(ImageLoadingTest, TheTextureKeepsItsMipChainSetting)
{
    const Bytes png = HandMade::MakePNG(2, 1, 8, kPNGRGB, {{1, 2, 3, 4, 5, 6}});
    for (const bool mipMapped : {true, false})
    {
        Texture2D& texture = Make();
        ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatRGBA32, mipMapped ? Texture2D::kMipmapMask : 0));
        ASSERT_TRUE(LoadImageIntoTexture(texture, png.data(), png.size(), false, false));
        EXPECT_EQ(texture.GetDataWidth(), 2);
        EXPECT_EQ(texture.HasMipMap(), mipMapped);
    }
}

TEST_F(ImageLoadingTest, JPEGFromTheToolArrivesAsRGB)
{
    // Flat colours survive the tool's compression at full quality within a small error.
    const int width = 16;
    const int height = 8;
    Bytes rgb;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const bool top = y < height / 2;
            rgb.insert(rgb.end(),
                       {static_cast<std::uint8_t>(top ? 250 : 10), 120, static_cast<std::uint8_t>(top ? 10 : 240)});
        }
    }
    const Bytes jpeg = HandMade::MakeJPEG(width, height, rgb, false, m_Folder.Path());
    ASSERT_FALSE(jpeg.empty()) << "cjpeg is missing";
    Texture2D& texture = Make();
    ASSERT_TRUE(LoadImageIntoTexture(texture, jpeg.data(), jpeg.size(), false, false));
    EXPECT_EQ(texture.GetTextureFormat(), kTexFormatRGB24);
    const auto near = [](const Bytes& pixel, int r, int g, int b) {
        return std::abs(pixel[0] - r) <= 4 && std::abs(pixel[1] - g) <= 4 && std::abs(pixel[2] - b) <= 4;
    };
    // The file's top row is the texture's last.
    EXPECT_TRUE(near(Pixel(texture, 3, height - 1), 250, 120, 10));
    EXPECT_TRUE(near(Pixel(texture, 3, 0), 10, 120, 240));

    // Grey columns of 0, 16 .. 240: each value fills all three channels of its own pixel.
    Bytes columns;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
            columns.insert(columns.end(), 3, static_cast<std::uint8_t>(x * 16));
    }
    const Bytes grey = HandMade::MakeJPEG(width, height, columns, true, m_Folder.Path());
    Texture2D& greyTexture = Make();
    ASSERT_TRUE(LoadImageIntoTexture(greyTexture, grey.data(), grey.size(), false, false));
    EXPECT_EQ(greyTexture.GetTextureFormat(), kTexFormatRGB24);
    for (const int x : {0, 5, 15})
    {
        const Bytes pixel = Pixel(greyTexture, x, 2);
        EXPECT_TRUE(near(pixel, x * 16, x * 16, x * 16)) << x;
        EXPECT_EQ(pixel[0], pixel[1]) << x;
        EXPECT_EQ(pixel[1], pixel[2]) << x;
    }
}

TEST_F(ImageLoadingTest, UndecodableBytesLeaveThePlaceholderAndFail)
{
    const Bytes junk{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    Bytes truncated = HandMade::MakePNG(2, 2, 8, kPNGRGB, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
    truncated.resize(truncated.size() - 30);
    // A header of 10001 x 1: refused before anything is allocated.
    const Bytes tooWide = HandMade::MakePNG(10001, 1, 8, kPNGGrey, {Bytes(10001, 0)});
    // Rows in memory order, row 0 first: red on white.
    constexpr const char* kPlaceholder[] = {"...XX...", "...XX...", "........", "...XX...",
                                            "....XX..", ".XX..XX.", ".XX..XX.", "..XXXX.."};
    for (const Bytes* bytes : std::initializer_list<const Bytes*>{&junk, &truncated, &tooWide})
    {
        Texture2D& texture = Make();
        ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask));
        LogCapture log;
        EXPECT_FALSE(LoadImageIntoTexture(texture, bytes->data(), bytes->size(), false, false));
        EXPECT_EQ(texture.GetDataWidth(), 8);
        EXPECT_EQ(texture.GetDataHeight(), 8);
        EXPECT_EQ(texture.GetTextureFormat(), kTexFormatRGB24);
        EXPECT_FALSE(texture.HasMipMap());
        for (int y = 0; y < 8; ++y)
        {
            std::string row;
            for (int x = 0; x < 8; ++x)
            {
                const Bytes pixel = Pixel(texture, x, y);
                row += pixel == Bytes{255, 0, 0} ? 'X' : pixel == Bytes{255, 255, 255} ? '.' : '?';
            }
            EXPECT_EQ(row, kPlaceholder[y]) << y;
        }
    }
}

TEST_F(ImageLoadingTest, ReusesAMatchingTextureAndCanDropItsPixels)
{
    const Bytes png = HandMade::MakePNG(1, 1, 8, kPNGRGBA, {{1, 2, 3, 4}});
    Texture2D& texture = Make();
    ASSERT_TRUE(texture.InitTexture(1, 1, kTexFormatARGB32, 0));
    ASSERT_TRUE(LoadImageIntoTexture(texture, png.data(), png.size(), false, true));
    EXPECT_FALSE(texture.IsReadable());
    EXPECT_TRUE(texture.IsUnreloadable());
}

TEST_F(ImageLoadingTest, CompressionIsAskedOnlyOfADeviceThatCompressesOnLoad)
{
    const Bytes png = HandMade::MakePNG(2, 1, 8, kPNGRGBA, {{1, 2, 3, 4, 5, 6, 7, 8}});
    const Bytes jpeg = HandMade::MakeJPEG(8, 8, Bytes(8 * 8 * 3, 200), false, m_Folder.Path());
    ASSERT_FALSE(jpeg.empty()) << "cjpeg is missing";

    // Neither device compresses: asking for it changes nothing.
    Texture2D& plain = Make();
    EXPECT_TRUE(LoadImageIntoTexture(plain, png.data(), png.size(), true, true));
    EXPECT_EQ(plain.GetTextureFormat(), kTexFormatARGB32);
    EXPECT_FALSE(plain.IsReadable());

    // A device that would compress gets the block format at the image's size, but there is no compressor, so the
    // load fails without uploading and leaves the texture as readable as it was.
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool saved = caps.compressesTexturesOnLoad;
    caps.compressesTexturesOnLoad = true;
    Texture2D& fromPNG = Make();
    EXPECT_FALSE(LoadImageIntoTexture(fromPNG, png.data(), png.size(), true, true));
    EXPECT_EQ(fromPNG.GetTextureFormat(), kTexFormatDXT5);
    EXPECT_EQ(fromPNG.GetDataWidth(), 2);
    EXPECT_TRUE(fromPNG.IsReadable());
    EXPECT_FALSE(fromPNG.IsUploaded());
    Texture2D& fromJPEG = Make();
    EXPECT_FALSE(LoadImageIntoTexture(fromJPEG, jpeg.data(), jpeg.size(), true, false));
    EXPECT_EQ(fromJPEG.GetTextureFormat(), kTexFormatDXT1);
    // Without the request the same device loads plain pixels.
    Texture2D& unasked = Make();
    EXPECT_TRUE(LoadImageIntoTexture(unasked, jpeg.data(), jpeg.size(), false, false));
    EXPECT_EQ(unasked.GetTextureFormat(), kTexFormatRGB24);
    caps.compressesTexturesOnLoad = saved;
}
// What the encoder writes: RGB for the colour formats without alpha, RGB24 and RGB565, RGBA for every other; eight
// bits, no interlace, and image data deflated at the fastest level. An image with no pixels gives nothing.
TEST_F(ImageLoadingTest, EncodedPNGHeadersFollowTheSourceFormat)
{
    constexpr std::size_t kBitDepth = 24;
    constexpr std::size_t kColourType = 25;
    constexpr std::size_t kInterlace = 28;
    const std::pair<TextureFormat, int> formats[] = {
        {kTexFormatRGB24, kPNGRGB},   {kTexFormatRGB565, kPNGRGB},  {kTexFormatRGBA32, kPNGRGBA},
        {kTexFormatARGB32, kPNGRGBA}, {kTexFormatAlpha8, kPNGRGBA},
    };
    for (const auto& [format, colourType] : formats)
    {
        Image image = CreateOwnedImage(2, 1, format);
        std::fill(image.data, image.data + image.rowBytes, 0x80);
        Bytes png;
        ASSERT_TRUE(EncodeImageToPNG(image, png)) << format;
        ASSERT_GT(png.size(), kInterlace) << format;
        EXPECT_EQ(png[kBitDepth], 8) << format;
        EXPECT_EQ(png[kColourType], colourType) << format;
        EXPECT_EQ(png[kInterlace], 0) << format;
        // The zlib header that opens the image data: deflate, at the fastest level.
        const std::string text(png.begin(), png.end());
        const std::size_t data = text.find("IDAT");
        ASSERT_NE(data, std::string::npos) << format;
        EXPECT_EQ(png[data + 4] & 0x0F, 8) << format;
        EXPECT_EQ(png[data + 5] >> 6, 0) << format;
    }
    Bytes none{1};
    EXPECT_FALSE(EncodeImageToPNG(Image(), none));
    EXPECT_TRUE(none.empty());
}

} // namespace
