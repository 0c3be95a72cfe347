/*
 * Checks the 2D, cube and volume textures: how they are sized, stored, read back, edited, encoded
 * as PNG, extracted and queued for upload. Stored forms are built as plain bytes by StoredTexture,
 * read into an object through the fixture's Read, and in the round-trip tests written again with
 * Write, so that a difference in layout shows as a difference in bytes. Objects come from Make or
 * from Texture3D::Create, and a LogCapture opened before the calls under test collects their
 * messages, which are then compared in order. The anisotropy limits and the upload queue belong to
 * no single texture, so the tests that touch them depend on the state they start from.
 */
#include "Graphics/Textures/Cubemap.h"
#include "Graphics/Textures/ImageCodecs.h"
#include "Graphics/Textures/Texture2D.h"
#include "Graphics/Textures/Texture3D.h"
#include "Objects/Transfer/MemoryCacheReader.h"
#include "Objects/Transfer/MemoryCacheWriter.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/Transfers.h"
#include "Tests/Objects/Transfer/StoredForm.h"
#include "Tests/Support/AssetTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace
{
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

// The stored form of a texture, field by field as it lies in a file.
struct StoredTexture
{
    // The defaults describe a valid texture: 2 x 2 texels of 4 bytes make 16, which
    // completeImageSize, byteCount and the length of pixels repeat. A test that changes one of
    // these must change the others too, unless the disagreement is what it is testing.
    std::int32_t width = 2;
    std::int32_t height = 2;
    // Bytes of one image with its mip chain, whereas byteCount covers the images together: a cube
    // of six such faces keeps 16 here and has 96 there.
    std::int32_t completeImageSize = 16;
    std::int32_t format = kTexFormatRGBA32;
    std::uint8_t mipMap = 0;
    std::uint8_t readable = 1;
    std::uint8_t readAllowed = 1;
    std::int32_t imageCount = 1;
    std::int32_t dimension = 2;
    std::int32_t filter = 2;
    std::int32_t aniso = 3;
    float mipBias = 0.5f;
    std::int32_t wrap = 1;
    std::int32_t usage = 0;
    std::int32_t colorSpace = 1;
    std::int32_t byteCount = 16;
    Bytes pixels = Bytes(16, 0x40);
    // How many bytes of pixels really go into the stored form; a negative value means the whole
    // vector. It lets a test cut the data short while byteCount still claims the full length, and
    // it must not exceed pixels.size().
    int pixelBytesStored = -1;

    // Appends the fields in the order a texture reads them, without gaps except for the padding
    // bytes put in by hand. With the defaults the part before the pixels takes 64 bytes and the
    // whole form 80.
    Bytes Serialize() const
    {
        Bytes bytes;
        // Copies the value's own bytes, so the width of the argument's type decides how much is
        // written: a field of another type would shift whatever follows it. The byte order is that
        // of the machine running the test.
        const auto put = [&bytes](const auto& value) {
            const auto* first = reinterpret_cast<const std::uint8_t*>(&value);
            bytes.insert(bytes.end(), first, first + sizeof(value));
        };
        // The name is a 32-bit length followed by its characters; the zero after the three letters
        // brings the next field back to a multiple of four.
        put(std::int32_t{3});
        bytes.insert(bytes.end(), {'S', 'k', 'y', 0});
        put(width);
        put(height);
        put(completeImageSize);
        put(format);
        // Three one-byte flags and one byte of padding, so that imageCount starts on a four-byte
        // boundary.
        bytes.insert(bytes.end(), {mipMap, readable, readAllowed, 0});
        put(imageCount);
        put(dimension);
        put(filter);
        put(aniso);
        put(mipBias);
        put(wrap);
        put(usage);
        put(colorSpace);
        put(byteCount);
        const std::size_t stored = pixelBytesStored < 0 ? pixels.size() : static_cast<std::size_t>(pixelBytesStored);
        bytes.insert(bytes.end(), pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(stored));
        // The end is padded to a multiple of four, also after data that was cut off: 64 bytes and
        // 6 pixel bytes make 70, which becomes 72.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return bytes;
    }
};

// Fixture that makes textures in a known state and moves them to and from bytes in memory, without
// transfer flags in either direction.
class Texture2DTest : public AssetTest
{
protected:
    template <class T = Texture2D>
    T& Make()
    {
        // ResetDefaults follows creation at once, so a test starts from the default settings, for
        // example repeat as the wrap mode, which the pixel-write test relies on.
        T* texture = CreateObject<T>();
        texture->ResetDefaults();
        return *texture;
    }

    // Takes an object through the whole of loading: the fields are transferred, the transfer is
    // ended, and then CheckConsistency runs. Tests that expect damaged data to be refused or modes
    // to be brought into range look at the state after that last step.
    void Read(Object& object, const Bytes& bytes)
    {
        MemoryCacheReader source({bytes.data(), bytes.size()});
        BinaryReadTransfer read(source, 0, bytes.size(), kNoTransferFlags);
        object.TransferRead(read);
        read.End();
        object.CheckConsistency();
    }

    static Bytes Write(Object& object)
    {
        dynamic_array<std::uint8_t> buffer;
        MemoryCacheWriter sink(buffer);
        BinaryWriteTransfer write(sink, kNoTransferFlags);
        object.TransferWrite(write);
        // The buffer is copied after FinishWriting, when the transfer has been completed; copying
        // it earlier could miss the end of the data.
        write.FinishWriting();
        return Bytes(buffer.begin(), buffer.end());
    }
};

TEST_F(Texture2DTest, InitTextureChecksSidesAndFormat)
{
    Texture2D& texture = Make();
    LogCapture log;
    // 10000 is the longest side accepted, and 10001 the first one refused. The height of 1 keeps
    // the size small, so the side itself is what fails.
    EXPECT_TRUE(texture.InitTexture(10000, 1, kTexFormatAlpha8, 0));
    EXPECT_FALSE(texture.InitTexture(10001, 1, kTexFormatAlpha8, 0));
    EXPECT_FALSE(texture.InitTexture(-1, 1, kTexFormatAlpha8, 0));
    for (TextureFormat format : {0, 14, 29, 48})
        EXPECT_FALSE(texture.InitTexture(4, 4, format, 0)) << format;
    EXPECT_THAT(log.Errors(),
                ElementsAre("Texture has out of range widht / height", "Texture has out of range widht / height",
                            "TextureFormat is invalid!", "TextureFormat is invalid!", "TextureFormat is invalid!",
                            "TextureFormat is invalid!"));
    // The refusals left the accepted texture as it was.
    EXPECT_EQ(texture.GetDataWidth(), 10000);

    // This format is accepted although no size can be computed for it: the call succeeds and the
    // image size is 0.
    EXPECT_TRUE(texture.InitTexture(64, 64, kTexFormatForeign39, 0));
    EXPECT_EQ(texture.GetCompleteImageSize(), 0);

    // Sizes past 32 bits fail without a message.
    log.Clear();
    // At 16 bytes a texel the first level alone takes 1.6 billion bytes, and six images of it 9.6
    // billion, well past the 4.29 billion that 32 bits can count. Both sides are still within
    // range, so the refusal comes from the total.
    EXPECT_FALSE(texture.InitTexture(10000, 10000, kTexFormatARGBFloat, Texture2D::kMipmapMask, 6));
    EXPECT_TRUE(log.IsEmpty());
}

TEST_F(Texture2DTest, InitTextureSizesTheChainAndTheDeviceSize)
{
    Texture2D& texture = Make();
    ASSERT_TRUE(texture.InitTexture(4, 2, kTexFormatRGBA32, Texture2D::kMipmapMask));
    // The levels are 4 x 2, 2 x 1 and 1 x 1, which at 4 bytes a texel is 32 + 8 + 4 = 44. A side
    // that has reached 1 stays there while the other goes on halving.
    EXPECT_EQ(texture.GetCompleteImageSize(), 44);
    EXPECT_EQ(texture.CountMipmaps(), 3);
    EXPECT_TRUE(texture.IsPowerOfTwo());
    EXPECT_EQ(texture.GetTexelSize(), (std::array<float, 2>{0.25f, 0.5f}));
    ASSERT_TRUE(texture.InitTexture(4, 6, kTexFormatAlpha8, 0));
    EXPECT_FALSE(texture.IsPowerOfTwo());

    ASSERT_TRUE(texture.InitTexture(30, 30, kTexFormatETC2_RGB8, 0));
    // 900 texels at half a byte each. The size follows the true sides and not whole blocks, since
    // 8 x 8 blocks of 8 bytes would take 512.
    EXPECT_EQ(texture.GetCompleteImageSize(), 450);
    EXPECT_FALSE(texture.IsPowerOfTwo());
}

TEST_F(Texture2DTest, ReadsItsStoredFormAndWritesTheSameBytes)
{
    const StoredTexture stored;
    Texture2D& texture = Make();
    Read(texture, stored.Serialize());
    EXPECT_STREQ(texture.GetName(), "Sky");
    EXPECT_EQ(texture.GetDataWidth(), 2);
    EXPECT_EQ(texture.GetTextureFormat(), kTexFormatRGBA32);
    EXPECT_EQ(texture.GetSettings().m_FilterMode, 2);
    EXPECT_EQ(texture.GetSettings().m_WrapMode, 1);
    EXPECT_EQ(texture.GetStoredColorSpace(), 1);
    ASSERT_NE(texture.GetRawImageData(), nullptr);
    EXPECT_EQ(texture.GetRawImageData()[15], 0x40);
    // Comparing the whole form also covers what has no check of its own above, such as the
    // padding, the mip bias and the flags.
    EXPECT_EQ(Write(texture), stored.Serialize());
}

// A stored texture of blocks takes its device size from whole blocks, and is no power of two with a side of 6.
TEST_F(Texture2DTest, AStoredTextureTakesItsDeviceSizeOnceRead)
{
    StoredTexture stored;
    stored.width = 6;
    stored.height = 2;
    stored.format = kTexFormatETC2_RGB8;
    // The size is asked of the library instead of written out, so the stored form agrees with the
    // reader's own arithmetic and is not refused before the device size can be checked. There is
    // one image, so the byte count is the same number.
    stored.completeImageSize = static_cast<std::int32_t>(CalculateImageSize(6, 2, kTexFormatETC2_RGB8));
    stored.byteCount = stored.completeImageSize;
    stored.pixels = Bytes(static_cast<std::size_t>(stored.byteCount), 0x11);
    Texture2D& texture = Make();
    Read(texture, stored.Serialize());
    ASSERT_NE(texture.GetRawImageData(), nullptr);
    // Both sides are rounded up to blocks of four, 6 to 8 and 2 to 4, and the texel size is taken
    // from these: 1/8 and 1/4.
    EXPECT_EQ(texture.GetDeviceWidth(), 8);
    EXPECT_EQ(texture.GetDeviceHeight(), 4);
    EXPECT_EQ(texture.GetTexelSize(), (std::array<float, 2>{0.125f, 0.25f}));
    EXPECT_FALSE(texture.IsPowerOfTwo());
}

// Filter and wrap modes out of their ranges are brought into them once read.
TEST_F(Texture2DTest, StoredSamplingModesAreKeptInRange)
{
    // The first two values are stored, the last two expected. A value outside goes to the nearer
    // end of its range, 0 to 2 for the filter and 0 to 1 for the wrap mode: 5 becomes 2 and -3
    // becomes 0. The last case lies inside both ranges and must stay as it is.
    const struct
    {
        int filter;
        int wrap;
        int keptFilter;
        int keptWrap;
    } cases[] = {{5, 7, 2, 1}, {-3, -1, 0, 0}, {1, 0, 1, 0}};
    for (const auto& [filter, wrap, keptFilter, keptWrap] : cases)
    {
        StoredTexture stored;
        stored.filter = filter;
        stored.wrap = wrap;
        Texture2D& texture = Make();
        Read(texture, stored.Serialize());
        EXPECT_EQ(texture.GetSettings().m_FilterMode, keptFilter) << filter;
        EXPECT_EQ(texture.GetSettings().m_WrapMode, keptWrap) << wrap;
    }
}

TEST_F(Texture2DTest, DescribesItsFieldsAsStored)
{
    TypeTree tree;
    BuildTypeTree(Make(), tree, kNoTransferFlags);
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(Outline(child));
    // The order is that of the bytes StoredTexture writes, so a field moved in one place has to be
    // moved in the other. The number after a name is its size: 16 for the four settings of 4 bytes
    // each, -1 for the pixel data, whose length varies.
    EXPECT_THAT(fields, ElementsAre(HasSubstr("string m_Name"), "int m_Width 4 #10", "int m_Height 4 #10",
                                    "int m_CompleteImageSize 4 #10", "int m_TextureFormat 4 #1", "bool m_MipMap 1 #10",
                                    "bool m_IsReadable 1", "bool m_ReadAllowed 1 #4010", "int m_ImageCount 4 #10",
                                    "int m_TextureDimension 4 #1",
                                    "GLTextureSettings m_TextureSettings 16 {int m_FilterMode 4, int m_Aniso 4, float "
                                    "m_MipBias 4, int m_WrapMode 4}",
                                    "int m_LightmapFormat 4", "int m_ColorSpace 4",
                                    "TypelessData image data -1 #4000 {SInt32 size 4, UInt8 data 1}"));
}

TEST_F(Texture2DTest, RefusesStoredFormsThatDisagreeWithTheirBytes)
{
    std::vector<std::pair<std::string, StoredTexture>> damaged;
    // Each case starts from a fresh valid form and applies its change to that, so a refusal can be
    // put down to this one change. The text travels along to name the case when a check fails.
    const auto add = [&damaged](std::string what, auto change) {
        StoredTexture stored;
        change(stored);
        damaged.emplace_back(std::move(what), stored);
    };
    add("size too small for the sides", [](StoredTexture& s) { s.width = 64; });
    add("negative side", [](StoredTexture& s) { s.height = -2; });
    add("unknown format", [](StoredTexture& s) { s.format = 20; });
    // 2 x 2 texels of 3 bytes need 12, while the stored size says 16.
    add("format of another size", [](StoredTexture& s) { s.format = kTexFormatRGB24; });
    // With a 1 x 1 level the chain would take 16 + 4 = 20 bytes, but the sizes still say 16.
    add("mip chain missing", [](StoredTexture& s) { s.mipMap = 1; });
    // Two images of 16 bytes need 32, and the byte count is 16.
    add("more images than bytes", [](StoredTexture& s) { s.imageCount = 2; });
    add("no images", [](StoredTexture& s) { s.imageCount = 0; });
    // Any number of images of zero bytes adds up to zero, so the sizes agree with one another
    // here; the number of images has to be refused for its own sake.
    add("countless images of no pixels", [](StoredTexture& s) {
        s.width = 0;
        s.completeImageSize = 0;
        s.byteCount = 0;
        s.pixels.clear();
        s.imageCount = 1 << 30;
    });
    add("byte count short", [](StoredTexture& s) {
        s.byteCount = 12;
        s.pixels.resize(12);
    });
    add("bytes cut off", [](StoredTexture& s) { s.pixelBytesStored = 6; });
    // The two sizes agree with each other, so comparing them finds nothing. They disagree with the
    // 2 x 2 sides and with the 16 bytes that are really there.
    add("image size lies with the bytes", [](StoredTexture& s) {
        s.completeImageSize = 1 << 20;
        s.byteCount = 1 << 20;
    });
    add("unknown dimension", [](StoredTexture& s) { s.dimension = 7; });
    for (const auto& [what, stored] : damaged)
    {
        Texture2D& texture = Make();
        LogCapture log;
        Read(texture, stored.Serialize());
        EXPECT_FALSE(log.IsEmpty()) << what;
        EXPECT_EQ(texture.GetRawImageData(), nullptr) << what;
        // The product is 0 as soon as one side is 0, so the check holds whichever side the refusal
        // clears.
        EXPECT_EQ(texture.GetDataWidth() * texture.GetDataHeight(), 0) << what;
        DestroySingleObject(&texture);
    }
}

TEST_F(Texture2DTest, AStoredTextureWithASideOfZeroHasNoPixelsToReach)
{
    StoredTexture stored;
    stored.width = 3588;
    stored.height = 0;
    stored.completeImageSize = 0;
    // Ten images of no bytes match a byte count of 0, so the arithmetic holds. What the test asks
    // is that reaching a level, extracting and encoding each answer false instead of touching
    // pixels.
    stored.imageCount = 10;
    stored.byteCount = 0;
    stored.pixels.clear();
    Texture2D& texture = Make();
    Read(texture, stored.Serialize());
    ImageReference level;
    EXPECT_FALSE(texture.GetImageReference(&level, 0, 0));
    Image small = CreateOwnedImage(3, 5, kTexFormatRGBA32);
    EXPECT_FALSE(texture.ExtractImage(small));
    Bytes png;
    LogCapture log;
    EXPECT_FALSE(texture.EncodeToPNG(png));
}

TEST_F(Texture2DTest, ResetDefaultsBringsBackTheDefaultSettings)
{
    Texture2D& texture = Make();
    // Each value set here differs from its default, as do the usage mode and colour space below,
    // so a setting that ResetDefaults leaves out would show.
    texture.GetSettings() = {GLTextureSettings::kFilterTrilinear, 7, 1.5f, GLTextureSettings::kWrapClamp};
    texture.SetUsageMode(2);
    texture.SetStoredColorSpace(1);
    texture.ResetDefaults();
    const GLTextureSettings& settings = texture.GetSettings();
    EXPECT_EQ(settings.m_FilterMode, GLTextureSettings::kFilterBilinear);
    EXPECT_EQ(settings.m_Aniso, 1);
    EXPECT_EQ(settings.m_MipBias, 0.0f);
    EXPECT_EQ(settings.m_WrapMode, GLTextureSettings::kWrapRepeat);
    EXPECT_EQ(texture.GetUsageMode(), 0);
    EXPECT_EQ(texture.GetStoredColorSpace(), 0);
}

// A texture made by code without pixels is not uploaded when it is loaded; asked to upload, it says it has nothing.
TEST_F(Texture2DTest, ATextureWithoutPixelsHasNothingToUpload)
{
    Texture2D& texture = Make();
    LogCapture log;
    texture.OnLoaded(LoadMode::CreatedFromCode);
    texture.OnLoaded(LoadMode::Default);
    // Checked before the upload, so that a message from either kind of loading is not mistaken for
    // the one the upload gives.
    EXPECT_TRUE(log.IsEmpty());
    texture.UploadTexture(false);
    EXPECT_THAT(log.Errors(), ElementsAre("No Texture memory available to upload"));
}

TEST_F(Texture2DTest, EffectiveAnisotropyFollowsTheLimits)
{
    Texture2D& texture = Make();
    struct Case
    {
        int aniso;
        int filter;
        int mode;
        int expected;
    };
    // Each case gives aniso, filter, mode and the expected result. Mode 2 raises 3 to its lower
    // limit of 9, but an aniso of 0 stays at 1 even there; filter 0 gives 1 whatever the aniso;
    // mode 1 cuts 20 down to 16, and mode 0 gives 1.
    for (const Case& c : {Case{0, 1, 1, 1}, Case{0, 1, 2, 1}, Case{5, 0, 1, 1}, Case{3, 1, 2, 9}, Case{20, 1, 1, 16},
                          Case{20, 1, 0, 1}})
    {
        texture.GetSettings().m_Aniso = c.aniso;
        texture.GetSettings().m_FilterMode = c.filter;
        // Forced, so that the limits of the mode are set again even when the previous case used
        // the same mode.
        SetAnisotropicFilteringMode(c.mode, true);
        EXPECT_EQ(texture.GetEffectiveAnisotropy(), c.expected) << c.aniso << " " << c.mode;
    }
    SetAnisotropicFilteringMode(1, true);

    // The mode is kept, and asking for the mode in force again leaves limits set since as they are unless forced.
    const auto limits = [] {
        std::array<int, 2> both{};
        GetAnisoLimits(both[0], both[1]);
        return both;
    };
    // The mode was 1 until here, so this is a real change and sets the limits to 9 and 16 without
    // force. The limits of 3 and 5 set by hand afterwards are what tells a repeated request, which
    // keeps them, from a forced one, which replaces them.
    SetAnisotropicFilteringMode(2);
    EXPECT_EQ(GetAnisotropicFilteringMode(), 2);
    SetAnisoLimits(3, 5);
    SetAnisotropicFilteringMode(2);
    EXPECT_EQ(limits(), (std::array<int, 2>{3, 5}));
    SetAnisotropicFilteringMode(2, true);
    EXPECT_EQ(limits(), (std::array<int, 2>{9, 16}));
    SetAnisotropicFilteringMode(1);
    EXPECT_EQ(limits(), (std::array<int, 2>{1, 16}));

    LogCapture log;
    SetAnisoLimits(0, 17);
    EXPECT_THAT(log.Errors(), ElementsAre("gUserMinAniso < 1", "gUserMaxAniso > 16"));
    // The limits outlive this test, so they are put back to those of mode 1, which is the mode in
    // force at this point.
    SetAnisoLimits(1, 16);
}

TEST_F(Texture2DTest, PixelWritesNameTheirFaults)
{
    Texture2D& texture = Make();
    texture.SetName("Lane");
    LogCapture log;
    EXPECT_FALSE(texture.SetPixel(0, 0, 0, {1, 1, 1, 1}));
    texture.SetIsReadable(false);
    // The texture has neither data nor permission to be read, and the message is about the
    // permission: that is checked before the data.
    EXPECT_FALSE(texture.SetPixel(0, 0, 0, {1, 1, 1, 1}));
    texture.SetIsReadable(true);
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatARGB32, 0));
    EXPECT_FALSE(texture.SetPixel(1, 0, 0, {1, 1, 1, 1}));
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatDXT1, 0));
    EXPECT_FALSE(texture.SetPixel(0, 0, 0, {1, 1, 1, 1}));
    // The messages are compared whole and in the order of the calls. The third names the valid
    // range of images, 0 to 0, as the texture has a single image and the call asked for image 1.
    EXPECT_THAT(log.Errors(), ElementsAre("Texture 'Lane' has no data",
                                          "Texture 'Lane' is not readable, the texture memory can not be accessed "
                                          "from scripts. You can make the texture readable in the Texture Import "
                                          "Settings.",
                                          "SetPixel called on an undefined image (valid values are 0 - 0",
                                          "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"));
}

TEST_F(Texture2DTest, CompressedTexturesRefuseWhatNeedsPixelsAndGiveTheirBlocks)
{
    Texture2D& texture = Make();
    ASSERT_TRUE(texture.InitTexture(8, 8, kTexFormatDXT1, Texture2D::kMipmapMask));
    // The 8 x 8 level is four red blocks, the 4 x 4 level one green block.
    const Bytes red{0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    const Bytes green{0xE0, 0x07, 0xE0, 0x07, 0, 0, 0, 0};
    for (int block = 0; block < 4; ++block)
        std::memcpy(texture.GetRawImageData() + block * 8, red.data(), 8);
    // A block takes 8 bytes, so the four blocks of level 0 fill bytes 0 to 31 and level 1 begins
    // at byte 32.
    std::memcpy(texture.GetRawImageData() + 32, green.data(), 8);

    LogCapture log;
    Bytes png;
    EXPECT_FALSE(texture.EncodeToPNG(png));
    texture.RebuildMipMap();
    Bytes blocks(8, 0xAB);
    // The last argument selects the image. The texture has just one, so 1 is refused here and the
    // same request with 0 succeeds below.
    EXPECT_FALSE(texture.GetCompressedImage(blocks.data(), blocks.size(), 4, 4, 1));
    EXPECT_THAT(log.Errors(), ElementsAre("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8",
                                          "Rebuilding mipmaps of compressed textures is not supported",
                                          "Texture data can not be accessed"));
    // The refused rebuild left the chain as it was; the level that best matches 4 x 4 is the green one.
    ASSERT_TRUE(texture.GetCompressedImage(blocks.data(), blocks.size(), 4, 4, 0));
    EXPECT_EQ(blocks, green);
    Bytes large(32, 0);
    ASSERT_TRUE(texture.GetCompressedImage(large.data(), large.size(), 8, 8, 0));
    EXPECT_EQ(Bytes(large.begin(), large.begin() + 8), red);
}

TEST_F(Texture2DTest, EncodesLevelZeroAsPNG)
{
    Texture2D& texture = Make();
    ASSERT_TRUE(texture.InitTexture(2, 2, kTexFormatRGB24, 0));
    texture.GetSettings().m_WrapMode = GLTextureSettings::kWrapClamp;
    // The arguments are image, x, y and colour. The first three writes give the texels of the 2 x
    // 2 level different colours, so swapped rows or columns would show after decoding.
    ASSERT_TRUE(texture.SetPixel(0, 0, 0, {1, 0, 0, 1}));
    ASSERT_TRUE(texture.SetPixel(0, 1, 0, {0, 1, 0, 1}));
    ASSERT_TRUE(texture.SetPixel(0, 0, 1, {0, 0, 1, 1}));
    ASSERT_TRUE(texture.SetPixel(0, 3, 3, {1, 1, 1, 1}));
    ASSERT_TRUE(texture.SetPixel(0, 2, 3, {1, 1, 1, 1}));
    Bytes png;
    ASSERT_TRUE(texture.EncodeToPNG(png));
    Image decoded;
    ASSERT_TRUE(DecodePNG(png.data(), png.size(), 16, decoded));
    // Alpha, red, green, blue; the clamped writes at (3, 3) and (2, 3) landed on (1, 1).
    EXPECT_THAT(Bytes(decoded.data, decoded.data + 16),
                ElementsAre(255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255));
    // The same bytes come as a string.
    ImageReference level;
    ASSERT_TRUE(texture.GetImageReference(&level, 0, 0));
    std::string text;
    ASSERT_TRUE(EncodeImageToPNGString(level, text));
    EXPECT_EQ(Bytes(text.begin(), text.end()), png);

    // The header's colour type: RGB for a texture without alpha, RGB with alpha otherwise.
    constexpr std::size_t kColourType = 25;
    // A PNG file opens with an 8-byte signature, then the 4-byte length and 4-byte type of the
    // header chunk, 4 bytes each of width and height, and 1 byte of bit depth: the colour type
    // follows at 8 + 4 + 4 + 4 + 4 + 1 = 25.
    ASSERT_GT(png.size(), kColourType);
    EXPECT_EQ(png[kColourType], 2);
    ASSERT_TRUE(texture.InitTexture(2, 2, kTexFormatRGBA32, 0));
    ASSERT_TRUE(texture.EncodeToPNG(png));
    ASSERT_GT(png.size(), kColourType);
    EXPECT_EQ(png[kColourType], 6);
}

// With repeat, a write past the right edge lands at the left one; an extract takes the level that fits best.
TEST_F(Texture2DTest, PixelWritesWrapAndExtractsTakeTheBestLevel)
{
    Texture2D& texture = Make();
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask));
    ASSERT_EQ(texture.GetSettings().m_WrapMode, GLTextureSettings::kWrapRepeat);
    // Cleared first, so that the second texel is known to be zero and a write that landed there
    // would be seen.
    std::memset(texture.GetRawImageData(), 0, texture.GetRawImageDataSize());
    ASSERT_TRUE(texture.SetPixel(0, 4, 0, {1, 0, 0, 1}));
    EXPECT_THAT(Bytes(texture.GetRawImageData(), texture.GetRawImageData() + 8),
                ElementsAre(255, 0, 0, 255, 0, 0, 0, 0));

    // Level 0 red, level 1 green: a 2 x 2 extract is the green level.
    for (int texel = 0; texel < 16; ++texel)
        std::memcpy(texture.GetRawImageData() + texel * 4, Bytes{255, 0, 0, 255}.data(), 4);
    // Level 0 takes 4 x 4 x 4 = 64 bytes, so the four texels of level 1 start at byte 64.
    // Averaging the red level would give red, so a green result can come from this level alone.
    for (int texel = 0; texel < 4; ++texel)
        std::memcpy(texture.GetRawImageData() + 64 + texel * 4, Bytes{0, 255, 0, 255}.data(), 4);
    Image small = CreateOwnedImage(2, 2, kTexFormatRGBA32);
    ASSERT_TRUE(texture.ExtractImage(small));
    EXPECT_THAT(Bytes(small.data, small.data + 4), ElementsAre(0, 255, 0, 255));

    Texture2D& empty = Make();
    LogCapture log;
    EXPECT_FALSE(empty.ExtractImage(small));
    EXPECT_THAT(log.Errors(), ElementsAre("Texture is not accessible."));
}

TEST_F(Texture2DTest, ExtractsCompressedLevelsDecodedAndScaled)
{
    Texture2D& texture = Make();
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatDXT1, 0));
    // One red DXT1 block.
    const Bytes block{0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    std::memcpy(texture.GetRawImageData(), block.data(), block.size());
    Image small = CreateOwnedImage(2, 2, kTexFormatRGBA32);
    // There is no 2 x 2 level to take, so the single 4 x 4 level is decoded and scaled down. The
    // block has one colour, which makes the result exact however the scaling weighs its texels.
    ASSERT_TRUE(texture.ExtractImage(small));
    EXPECT_THAT(Bytes(small.data, small.data + 4), ElementsAre(255, 0, 0, 255));
}

TEST_F(Texture2DTest, ApplyRebuildsTheChainOnlyWhenAsked)
{
    Texture2D& texture = Make();
    ASSERT_TRUE(texture.InitTexture(2, 2, kTexFormatAlpha8, Texture2D::kMipmapMask));
    std::uint8_t* data = texture.GetRawImageData();
    const Bytes level0{0, 100, 100, 200};
    std::memcpy(data, level0.data(), level0.size());
    // Level 1 is the single byte after the four of level 0. The 7 cannot be the mean of level 0,
    // (0 + 100 + 100 + 200) / 4 = 100, so it tells an untouched chain from a rebuilt one.
    data[4] = 7;
    // The pointer taken before is used after both calls, so the check also depends on Apply
    // leaving the pixels where they are when its second argument is false.
    texture.Apply(false, false);
    EXPECT_EQ(data[4], 7);
    texture.Apply(true, false);
    EXPECT_EQ(data[4], 100);
}

TEST_F(Texture2DTest, ApplyMakesUnreadableAndUnreloadable)
{
    Texture2D& texture = Make();
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask));
    texture.Apply(true, true);
    EXPECT_FALSE(texture.IsReadable());
    EXPECT_TRUE(texture.IsUnreloadable());

    // A compressed chain is uploaded as it is, not rebuilt.
    Texture2D& compressed = Make();
    ASSERT_TRUE(compressed.InitTexture(4, 4, kTexFormatDXT1, Texture2D::kMipmapMask));
    LogCapture log;
    // Asking for mipmaps is no error here, although calling RebuildMipMap on a compressed texture
    // does log one.
    compressed.Apply(true, false);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(Texture2DTest, DestroyedTexturesLeaveTheUploadQueue)
{
    Texture2D& kept = Make();
    Texture2D& dropped = Make();
    ASSERT_TRUE(kept.InitTexture(4, 4, kTexFormatRGBA32, 0));
    kept.OnLoadedThreaded();
    // This texture has no pixels and is queued all the same. The count of 2 assumes that the
    // queue, which the textures share, was empty when the test began.
    dropped.OnLoadedThreaded();
    EXPECT_EQ(Texture2D::GetUploadQueueLength(), 2u);
    // Destroying a queued texture must take it out of the queue, or processing the queue later
    // would reach an object that no longer exists.
    DestroySingleObject(&dropped);
    EXPECT_EQ(Texture2D::GetUploadQueueLength(), 1u);
    Texture2D::ProcessUploadQueue();
    EXPECT_EQ(Texture2D::GetUploadQueueLength(), 0u);
}

TEST_F(Texture2DTest, CubemapsNeedSquarePowerOfTwoFaces)
{
    Cubemap& cube = Make<Cubemap>();
    LogCapture log;
    // Both sides are powers of two, so the shape is what is refused. The 64 x 48 face below fails
    // on both counts and gets the power of two message, which shows that this check comes first.
    EXPECT_FALSE(cube.InitCubemap(64, 32, kTexFormatRGBA32, 1));
    EXPECT_FALSE(cube.InitCubemap(48, 48, kTexFormatRGBA32, 1));
    EXPECT_FALSE(cube.InitCubemap(64, 48, kTexFormatRGBA32, 1));
    EXPECT_THAT(log.Errors(), ElementsAre("Cubemap faces must be square", "Texture has non-power of two size",
                                          "Texture has non-power of two size"));
    ASSERT_TRUE(cube.InitCubemap(64, 64, kTexFormatRGBA32, 1));
    EXPECT_EQ(cube.GetImageCount(), 6);
    EXPECT_EQ(cube.CountMipmaps(), 7);
    // The size is that of one face with its chain, not of the six together.
    EXPECT_EQ(cube.GetCompleteImageSize(), CalculateImageMipMapSize(64, 64, kTexFormatRGBA32));
    EXPECT_EQ(cube.GetDimension(), 4);
    EXPECT_EQ(cube.GetSourceTextures().size(), 6u);
}

TEST_F(Texture2DTest, CubemapRebuildsEveryFaceChain)
{
    Cubemap& cube = Make<Cubemap>();
    ASSERT_TRUE(cube.InitCubemap(2, 2, kTexFormatAlpha8, 1));
    for (int face = 0; face < 6; ++face)
        std::memset(cube.GetRawImageData(face), face * 10, 4);
    cube.RebuildMipMap();
    // Each face has one value throughout, so its mean is that value and byte 4, the 1 x 1 level,
    // must equal it. The values differ from face to face, so a chain built from the wrong face
    // would show.
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ(cube.GetRawImageData(face)[4], face * 10) << face;

    // A cube of another number of faces is refused and left as it was.
    Cubemap& five = Make<Cubemap>();
    // Made through InitTexture, which takes the number of images, because InitCubemap gives six. A
    // rebuild would turn the 99 written below into 10, the mean of the face.
    ASSERT_TRUE(five.InitTexture(2, 2, kTexFormatAlpha8, 1, 5));
    std::memset(five.GetRawImageData(0), 10, 4);
    five.GetRawImageData(0)[4] = 99;
    LogCapture log;
    five.RebuildMipMap();
    // Nor is a compressed cube rebuilt.
    Cubemap& compressed = Make<Cubemap>();
    ASSERT_TRUE(compressed.InitCubemap(8, 8, kTexFormatDXT1, 1));
    compressed.RebuildMipMap();
    EXPECT_THAT(log.Errors(),
                ElementsAre("Cubemap must have 6 faces", "Rebuilding mipmaps of compressed textures is not supported"));
    EXPECT_EQ(five.GetRawImageData(0)[4], 99);
}

TEST_F(Texture2DTest, StoredCubemapsNeedSixFaces)
{
    StoredTexture stored;
    stored.width = 1;
    stored.height = 1;
    stored.completeImageSize = 4;
    stored.imageCount = 4;
    stored.byteCount = 16;
    Bytes bytes = stored.Serialize();
    // The count of source textures follows the pixels in a stored cube, and here it is 0. The 16
    // bytes also match four images of 4 bytes, so the number of faces is the one thing wrong.
    bytes.insert(bytes.end(), 4, 0);
    Cubemap& cube = Make<Cubemap>();
    LogCapture log;
    Read(cube, bytes);
    EXPECT_EQ(cube.GetRawImageData(), nullptr);
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("image count")));
}

// After the faces: the six source textures, each as file ID and path ID; the cube keeps them as they were stored.
TEST_F(Texture2DTest, StoredCubemapsCarryTheirSourceTextures)
{
    Texture2D& source = Make();
    StoredTexture stored;
    stored.imageCount = 6;
    stored.byteCount = 96;
    stored.pixels = Bytes(96, 0x40);
    Bytes bytes = stored.Serialize();
    // A count of six and then six pairs, thirteen values in all. The source's instance ID stands
    // in the first half of the third pair, which is why entry 2 is expected to point at it and
    // entry 5 to be empty.
    const Bytes sources =
        Pack(std::int32_t{6}, 0, 0, 0, 0, source.GetInstanceID(), 0, std::int32_t{0}, 0, 0, 0, 0, std::int32_t{0});
    bytes.insert(bytes.end(), sources.begin(), sources.end());

    Cubemap& cube = Make<Cubemap>();
    Read(cube, bytes);
    ASSERT_EQ(cube.GetSourceTextures().size(), 6u);
    EXPECT_EQ(cube.GetSourceTextures()[2], PPtr<Texture2D>(&source));
    EXPECT_EQ(cube.GetSourceTextures()[5], PPtr<Texture2D>());
    EXPECT_EQ(Write(cube), bytes);
}

// Sides, format and mip flag, then the data size, the sampling settings and the voxels; a volume read back is whole.
TEST_F(Texture2DTest, AStoredVolumeComesBackWithItsSidesAndVoxels)
{
    Texture3D* volume = Texture3D::Create();
    ASSERT_TRUE(volume->InitTexture(4, 2, 2, kTexFormatAlpha8, true));
    EXPECT_EQ(volume->GetTexelSize(), (std::array<float, 2>{0.25f, 0.5f}));
    // The three levels hold 16 + 2 + 1 = 19 voxels, so each gets a value of its own and data read
    // back from a shifted position would not compare equal.
    for (std::uint32_t index = 0; index < volume->GetDataSize(); ++index)
        volume->GetImageData()[index] = static_cast<std::uint8_t>(index);
    const Bytes bytes = Write(*volume);
    // The first 0 stands where the 2D form has the length of the name, and the three sides follow
    // it. Only this beginning is spelled out; the settings and voxels after it are covered by
    // reading the volume back.
    const Bytes header = Pack(std::int32_t{0}, 4, 2, 2, std::uint32_t{kTexFormatAlpha8}, std::uint32_t{1},
                              static_cast<std::uint32_t>(volume->GetDataSize()));
    ASSERT_GE(bytes.size(), header.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(header.size())), header);

    Texture3D* read = Texture3D::Create();
    Read(*read, bytes);
    EXPECT_EQ(read->GetDataWidth(), 4);
    EXPECT_EQ(read->GetDataHeight(), 2);
    EXPECT_EQ(read->GetDepth(), 2);
    EXPECT_EQ(read->CountMipmaps(), 3);
    EXPECT_EQ(read->GetTexelSize(), (std::array<float, 2>{0.25f, 0.5f}));
    ASSERT_EQ(read->GetDataSize(), volume->GetDataSize());
    EXPECT_EQ(std::memcmp(read->GetImageData(), volume->GetImageData(), volume->GetDataSize()), 0);
    DestroySingleObject(read);
    DestroySingleObject(volume);
}

TEST_F(Texture2DTest, VolumesCheckSidesFormatAndRange)
{
    Texture3D* volume = Texture3D::Create();
    ASSERT_NE(volume, nullptr);
    LogCapture log;
    // Each side is checked, the width, the height and the depth.
    for (const std::array<int, 3> sides : {std::array{3, 4, 4}, std::array{4, 6, 4}, std::array{4, 4, 5}})
        EXPECT_FALSE(volume->InitTexture(sides[0], sides[1], sides[2], kTexFormatRGBA32, false));
    EXPECT_FALSE(volume->InitTexture(4, 4, 4, kTexFormatDXT1, false));
    // 2048 is a power of two, so these sides pass the earlier check and fail on the range.
    for (const std::array<int, 3> sides : {std::array{2048, 1, 1}, std::array{1, 2048, 1}, std::array{1, 1, 2048}})
        EXPECT_FALSE(volume->InitTexture(sides[0], sides[1], sides[2], kTexFormatRGBA32, false));
    const char* const kNotPowerOfTwo = "Texture3D has non-power of two size";
    const char* const kOutOfRange = "Texture3D has out of range widht / height / depth";
    EXPECT_THAT(log.Errors(),
                ElementsAre(kNotPowerOfTwo, kNotPowerOfTwo, kNotPowerOfTwo, "Invalid texture foramt for Texture3D",
                            kOutOfRange, kOutOfRange, kOutOfRange));
    ASSERT_TRUE(volume->InitTexture(16, 16, 16, kTexFormatRGBA32, true));
    // The levels have sides of 16, 8, 4, 2 and 1, and at 4 bytes a voxel they take 16384 + 2048 +
    // 256 + 32 + 4 = 18724 bytes.
    EXPECT_EQ(volume->GetDataSize(), 18724u);
    EXPECT_EQ(volume->CountMipmaps(), 5);
    // The deepest side counts the levels.
    ASSERT_TRUE(volume->InitTexture(2, 2, 8, kTexFormatAlpha8, true));
    EXPECT_EQ(volume->CountMipmaps(), 4);
    // The levels are 2 x 2 x 8, 1 x 1 x 4, 1 x 1 x 2 and 1 x 1 x 1: width and height stay at 1
    // while the depth goes on halving.
    EXPECT_EQ(volume->GetDataSize(), 32u + 4u + 2u + 1u);

    // Its chain averages through the depth too: the one voxel of 2 x 2 x 2 is the mean of both slices.
    ASSERT_TRUE(volume->InitTexture(2, 2, 2, kTexFormatAlpha8, true));
    std::memset(volume->GetImageData(), 0, 4);
    std::memset(volume->GetImageData() + 4, 200, 4);
    // Byte 8 is the 1 x 1 x 1 level, right after the eight voxels of level 0. Averaging one slice
    // alone would give 0 or 200, both slices give 100, and the 7 shows whether anything was
    // rebuilt.
    volume->GetImageData()[8] = 7;
    volume->UpdateImageData(false);
    EXPECT_EQ(volume->GetImageData()[8], 7);
    volume->UpdateImageData(true);
    EXPECT_EQ(volume->GetImageData()[8], 100);
    std::array<std::uint8_t, 4> pixels = {7, 7, 7, 7};
    ImageReference image(2, 2, 2, kTexFormatAlpha8, pixels.data());
    EXPECT_TRUE(volume->ExtractImage(image));
    // The picture is the first slice of level 0, which is zero; the second slice would give 200
    // and the smaller level 100. The pixels start at 7, so zeros must have been written.
    EXPECT_THAT(pixels, Each(0));
    // A volume without data has no picture to give.
    Texture3D* empty = Texture3D::Create();
    EXPECT_FALSE(empty->ExtractImage(image));
    DestroySingleObject(empty);
}
} // namespace
