// Procedural textures on the real device: the placeholder, generated uploads with their mip chains and the master
// texture limit, kept copies of generated pixels, and baked pixels read from bytes laid out by hand, which are
// believed only when their layout agrees with them.
#include "Tests/Graphics/Procedural/ProceduralTest.h"

#include "Core/Memory/MemoryManager.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Objects/Transfer/MemoryCacheReader.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transfer/TypeTreeTransfer.h"
#include "Tests/Objects/Transfer/StoredForm.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;

// Channels are red, green, blue and alpha from 0 to 255, in the byte order MakeOutput writes, so
// one array serves both as pixels to upload and as the colour expected back. kBlue is also the
// colour of the placeholder.
constexpr std::array<int, 4> kRed = {255, 0, 0, 255};
constexpr std::array<int, 4> kGreen = {0, 255, 0, 255};
constexpr std::array<int, 4> kBlue = {0, 0, 255, 255};

class ProceduralTextureTest : public ProceduralTest
{
protected:
    // The master texture limit is device state that outlives a test. It goes back to 0 here, while
    // the fixture still stands, or every later test would draw its chains from a smaller level.
    void TearDown() override
    {
        SetMasterTextureLimit(0, false);
        ProceduralTest::TearDown();
    }

    // An RGBA32 output whose levels are filled with the colours given, largest first.
    struct Output
    {
        // Owns the bytes that output.buffer points into, so an Output must stay alive until its
        // upload returns. Moving one keeps the pointer good, but a copy would still point into the
        // vector of the Output it was copied from.
        std::vector<std::uint8_t> pixels;
        SubstanceTextureOutput output;
    };
    // The number of colours decides how many levels are written, while mipCount is only recorded.
    // A 4 x 4 output with three colours holds 64 + 16 + 4 = 84 bytes. With a mipCount of 0 the
    // upload works out the full chain itself, so the colours must then reach down to 1 x 1.
    static Output MakeOutput(int width, int height, int mipCount, const std::vector<std::array<int, 4>>& colours)
    {
        Output made;
        int w = width;
        int h = height;
        for (std::size_t level = 0; level < colours.size(); ++level)
        {
            for (int i = 0; i < w * h; ++i)
            {
                for (int c = 0; c < 4; ++c)
                    made.pixels.push_back(static_cast<std::uint8_t>(colours[level][c]));
            }
            // Each side halves by itself and stops at 1, so a chain that is not square goes on
            // until its longer side is 1. 256 x 128 passes through 2 x 1 to 1 x 1, nine levels in
            // all.
            w = std::max(w / 2, 1);
            h = std::max(h / 2, 1);
        }
        // The address is taken only after the last push_back, because a growing vector moves its
        // storage.
        made.output.buffer = made.pixels.data();
        made.output.bufferSize = made.pixels.size();
        made.output.width = static_cast<std::uint16_t>(width);
        made.output.height = static_cast<std::uint16_t>(height);
        made.output.mipCount = static_cast<std::uint8_t>(mipCount);
        return made;
    }

    // Reads only the pixel at the centre, which speaks for the whole texture as long as each level
    // has a single colour.
    std::array<std::uint8_t, 4> DrawAndRead(const ProceduralTexture& texture)
    {
        DrawTextureID(texture.GetDeviceTextureID());
        return ReadPixel(kWidth / 2, kHeight / 2);
    }

    // The stored form, laid out by hand: name, material, identifiers, kind, format, settings, baked pixels and
    // their layout, usage mode and colour space.
    static Bytes StoredTexture(int format, const Bytes& baked, const TextureParameters& layout, int usageMode)
    {
        // The order must match the one TheTypeTreeNamesTheStoredFieldsInTheirOrder expects. The
        // material reference is two zeros, thus null, and both halves of the 64-bit identifier
        // hold 0x15, which is output 21. These fields take 56 bytes, the last four being the size
        // of the baked pixels that follow.
        Bytes bytes =
            Pack(std::int32_t{4}, 'W', 'o', 'o', 'd', std::int32_t{0}, std::int32_t{0},
                 std::uint64_t{0x0000001500000015}, std::int32_t{2}, std::int32_t{0}, std::int32_t{format},
                 std::int32_t{0}, std::int32_t{1}, 0.0f, std::int32_t{1}, static_cast<std::int32_t>(baked.size()));
        bytes.insert(bytes.end(), baked.begin(), baked.end());
        // The fields after the pixels start at a multiple of four bytes. The sizes used in these
        // tests, 0, 12, 16 and 20, need no padding, but a size such as 13 would get three bytes.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        const Bytes tail = Pack(layout.width, layout.height, layout.mipLevels, layout.textureFormat,
                                std::int32_t{usageMode}, std::int32_t{0});
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    }

    // Runs neither of the two load steps, so the texture is as the transfer left it and a test can
    // call OnLoadedThreaded or OnLoaded alone to see what each does.
    static ProceduralTexture& Read(const Bytes& bytes)
    {
        auto* texture = static_cast<ProceduralTexture*>(CreateObjectFromClassID(ClassID::ProceduralTexture));
        // Defaults are set before the transfer, since afterwards they would overwrite the values
        // just read.
        texture->ResetDefaults();
        MemoryCacheReader source({bytes.data(), bytes.size()});
        BinaryReadTransfer read(source, 0, bytes.size(), kNoTransferFlags);
        texture->TransferRead(read);
        read.End();
        return *texture;
    }

    // Read as the loading thread does, then integrated on the main thread.
    static ProceduralTexture& Load(const Bytes& bytes)
    {
        ProceduralTexture& texture = Read(bytes);
        texture.OnLoadedThreaded();
        texture.OnLoaded(LoadMode::LevelLoad);
        return texture;
    }
};

TEST_F(ProceduralTextureTest, UntilItsFirstResultATextureShowsOneOpaqueBluePixel)
{
    ProceduralTexture& texture = MakeTexture(21);
    EXPECT_EQ(texture.GetUploadState(), ProceduralTexture::kUploadPlaceholder);
    // The placeholder pixel does not count as data: both sizes read 0 although the texture can be
    // drawn.
    EXPECT_EQ(texture.GetDataWidth(), 0);
    EXPECT_EQ(texture.GetDataHeight(), 0);
    EXPECT_TRUE(IsNearColor(DrawAndRead(texture), kBlue, 0));
}

TEST_F(ProceduralTextureTest, GeneratedUploadsTakeTheirChainAndTheMasterTextureLimit)
{
    ProceduralTexture& texture = MakeTexture(21);
    // Nine colours fill the whole chain of 256 x 128, and the mipCount of 0 leaves the count to
    // the upload.
    Output full = MakeOutput(256, 128, 0, {kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed});
    texture.UploadGeneratedTexture(full.output);
    // The upload writes the count it worked out back into the caller's output. Later tests rely on
    // this when they use the same output again.
    EXPECT_EQ(full.output.mipCount, 9);
    EXPECT_EQ(texture.CountMipmaps(), 9);
    EXPECT_EQ(texture.GetDataWidth(), 256);
    EXPECT_EQ(texture.GetUploadState(), ProceduralTexture::kUploadGenerated);

    // Each level its own colour: with the limit 2 the device samples from the third level up.
    SetMasterTextureLimit(2, false);
    // The levels are 4 x 4, 2 x 2 and 1 x 1. Leaving out the first two leaves the blue one, even
    // though the texture is drawn larger than it is.
    Output three = MakeOutput(4, 4, 3, {kRed, kGreen, kBlue});
    texture.UploadGeneratedTexture(three.output);
    EXPECT_TRUE(IsNearColor(DrawAndRead(texture), kBlue));
    // With the limit still at 2, a texture of one level has no third level to start from, so its
    // only level must show.
    Output one = MakeOutput(4, 4, 1, {kGreen});
    texture.UploadGeneratedTexture(one.output);
    EXPECT_TRUE(IsNearColor(DrawAndRead(texture), kGreen));
    EXPECT_FALSE(texture.HasMipMap());
    // The same size again replaces the pixels in the same storage.
    Output again = MakeOutput(4, 4, 1, {kRed});
    texture.UploadGeneratedTexture(again.output);
    EXPECT_TRUE(IsNearColor(DrawAndRead(texture), kRed));
}

TEST_F(ProceduralTextureTest, AMaterialThatAsksKeepsTheFirstLevelOfGeneratedRGBAPixels)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& rgba = MakeTexture(21);
    ProceduralTexture& pvrtc = MakeTexture(22, 0);
    // The flag is on the material, so it covers both of its textures. With kLoadingNothing the
    // material does not queue itself, and the uploads made by hand here are the only ones.
    MakeMaterial(&archive, {&rgba, &pvrtc}, CheckerInputs(), ProceduralMaterial::kFlagKeepGeneratedPixels,
                 ProceduralMaterial::kLoadingNothing);
    Output output = MakeOutput(64, 64, 0, {kGreen, kGreen, kGreen, kGreen, kGreen, kGreen, kGreen});
    rgba.UploadGeneratedTexture(output.output);
    // 64 x 64 pixels of four bytes are 16384, the first level alone, while the layout kept beside
    // them records all seven levels of the upload.
    EXPECT_EQ(rgba.GetBakedData().size(), 16384u);
    EXPECT_EQ(rgba.GetBakedParameters().mipLevels, 7);
    EXPECT_EQ(rgba.GetBakedParameters().textureFormat, kTexFormatRGBA32);
    // A later upload replaces the kept copy and its layout, also when it is smaller: 8 x 4 x 4 is
    // 128 bytes.
    Output wide = MakeOutput(8, 4, 1, {kRed});
    rgba.UploadGeneratedTexture(wide.output);
    EXPECT_EQ(rgba.GetBakedData().size(), 128u);
    EXPECT_EQ(rgba.GetBakedParameters().width, 8);
    EXPECT_EQ(rgba.GetBakedParameters().height, 4);
    // Puts the 64 x 64 copy back for the end of the test. Its mipCount is no longer 0 but the 7
    // written by the first upload.
    rgba.UploadGeneratedTexture(output.output);

    EXPECT_EQ(pvrtc.GetDeviceFormat(), kTexFormatPVRTC_RGBA4);
    // This format takes four bits a pixel, so one level of 64 x 64 is 2048 bytes.
    std::vector<std::uint8_t> blocks(64 * 64 / 2, 0);
    SubstanceTextureOutput compressed{blocks.data(), blocks.size(), 64, 64, 0, 0, 1};
    pvrtc.UploadGeneratedTexture(compressed);
    // The same material asks for both textures, but compressed pixels are not kept.
    EXPECT_TRUE(pvrtc.GetBakedData().empty());

    // The kept copy has one level of the seven it records; showing it again reads no further than that level.
    rgba.UploadBakedData();
    EXPECT_EQ(rgba.GetUploadState(), ProceduralTexture::kUploadBaked);
    EXPECT_EQ(rgba.CountMipmaps(), 1);
    // Showing the kept copy uses it up: once the pixels are on the device the texture holds none
    // of its own.
    EXPECT_TRUE(rgba.GetBakedData().empty());
    EXPECT_TRUE(IsNearColor(DrawAndRead(rgba), kGreen));
}

TEST_F(ProceduralTextureTest, StoredBakedPixelsShowAtLoadWhenTheirLayoutAgrees)
{
    // On a little-endian machine each value is stored as the bytes FF 00 00 FF, an opaque red
    // pixel. Four of them fill the 4 x 1 layout below.
    const Bytes pixels = Pack(std::uint32_t{0xFF0000FF}, std::uint32_t{0xFF0000FF}, std::uint32_t{0xFF0000FF},
                              std::uint32_t{0xFF0000FF});
    ProceduralTexture& texture = Load(StoredTexture(7, pixels, {4, 1, 1, kTexFormatRGBA32}, 3));
    EXPECT_STREQ(texture.GetName(), "Wood");
    EXPECT_EQ(texture.GetPackageOutputID(), 0x15u);
    EXPECT_EQ(texture.GetType(), 2);
    // A stored format of 7 is not one of the two: it reads as 0, made as PVRTC.
    EXPECT_EQ(texture.GetFormat(), 0);
    EXPECT_EQ(texture.GetDeviceFormat(), kTexFormatPVRTC_RGBA4);
    EXPECT_EQ(texture.GetUsageMode(), 4);
    EXPECT_EQ(texture.GetUploadState(), ProceduralTexture::kUploadBaked);
    EXPECT_EQ(texture.GetDataWidth(), 4);
    EXPECT_EQ(texture.GetDataHeight(), 1);
    // Baked pixels go up in the format of their own layout, whatever GetDeviceFormat says for
    // generated ones.
    EXPECT_EQ(texture.GetUploadedFormat(), kTexFormatRGBA32);
    EXPECT_TRUE(IsNearColor(DrawAndRead(texture), kRed));

    // Each of the two steps of a load turns the usage mode 3 into 4 by itself.
    ProceduralTexture& threaded = Read(StoredTexture(1, {}, {}, 3));
    threaded.OnLoadedThreaded();
    EXPECT_EQ(threaded.GetUsageMode(), 4);
    ProceduralTexture& integrated = Read(StoredTexture(1, {}, {}, 3));
    integrated.OnLoaded(LoadMode::FromFile);
    EXPECT_EQ(integrated.GetUsageMode(), 4);
}

TEST_F(ProceduralTextureTest, ATextureThatShowsGeneratedPixelsKeepsThemWhenItIsLoadedAgain)
{
    ProceduralTexture& texture = MakeTexture(21);
    Output generated = MakeOutput(2, 2, 1, {kGreen});
    texture.UploadGeneratedTexture(generated.output);
    // The texture now holds red baked pixels while green generated ones are on the device, so the
    // colour drawn tells which of the two a step has chosen.
    texture.SetBakedData(MakeOutput(2, 2, 1, {kRed}).pixels, {2, 2, 1, kTexFormatRGBA32});
    texture.OnLoaded(LoadMode::FromFile);
    EXPECT_EQ(texture.GetUploadState(), ProceduralTexture::kUploadGenerated);
    EXPECT_TRUE(IsNearColor(DrawAndRead(texture), kGreen));
    // Textures reloaded on the device show the baked pixels the texture still holds.
    texture.UploadToDevice();
    EXPECT_EQ(texture.GetUploadState(), ProceduralTexture::kUploadBaked);
    EXPECT_TRUE(IsNearColor(DrawAndRead(texture), kRed));

    // Invalidated, the next generated upload of the same layout makes new storage.
    texture.InvalidateUploadedParameters();
    EXPECT_EQ(texture.GetDataWidth(), 0);
    EXPECT_EQ(texture.GetDataHeight(), 0);
    EXPECT_EQ(texture.CountMipmaps(), 0);
    EXPECT_EQ(texture.GetUploadedFormat(), TextureParameters::kNoFormat);
}

TEST_F(ProceduralTextureTest, TheMaterialReferenceIsResolvedWhenLoadedOffTheLoadingThread)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralMaterial& material = MakeMaterial(&archive, {}, CheckerInputs(), 0, ProceduralMaterial::kLoadingNothing);
    const Bytes stored = StoredTexture(1, {}, {}, 0);
    ProceduralTexture& threaded = Read(stored);
    // The stored reference is null, so the material is set by hand between reading and loading.
    threaded.SetSubstanceMaterialReference(material);
    // In this mode OnLoaded leaves the owner unset, and the threaded step has not run either. With
    // FromFile below, OnLoaded finds the material from the reference itself.
    threaded.OnLoaded(LoadMode::LevelLoad);
    EXPECT_EQ(threaded.GetOwningMaterial(), nullptr);
    ProceduralTexture& integrated = Read(stored);
    integrated.SetSubstanceMaterialReference(material);
    integrated.OnLoaded(LoadMode::FromFile);
    EXPECT_EQ(integrated.GetOwningMaterial(), &material);
}

// Minified by two, a texture with a chain shows its second level and one without shows its first.
TEST_F(ProceduralTextureTest, GeneratedAndBakedChainsAreSampledThroughTheirLevels)
{
    // The eight colours below make a full chain only for a side of 128: 128, 64, 32, 16, 8, 4, 2,
    // 1. If kWidth grows, colours must be added, or the buffer ends before the chain does.
    const int side = kWidth * 2;
    ProceduralTexture& generated = MakeTexture(21);
    // Only the first level is red, so green means that a smaller level was sampled.
    Output chain = MakeOutput(side, side, 0, {kRed, kGreen, kGreen, kGreen, kGreen, kGreen, kGreen, kGreen});
    generated.UploadGeneratedTexture(chain.output);
    EXPECT_TRUE(IsNearColor(DrawAndRead(generated), kGreen));
    // The size is the same but the chain is gone. Were the smaller levels of the upload before
    // still sampled, green would show again.
    Output single = MakeOutput(side, side, 1, {kRed});
    generated.UploadGeneratedTexture(single.output);
    EXPECT_TRUE(IsNearColor(DrawAndRead(generated), kRed));

    ProceduralTexture& baked = MakeTexture(22);
    // This must come after the upload of chain, which turned its mipCount from 0 into 8. A layout
    // with 0 levels does not describe any pixels.
    baked.SetBakedData(chain.pixels, {side, side, chain.output.mipCount, kTexFormatRGBA32});
    baked.UploadBakedData();
    EXPECT_EQ(baked.CountMipmaps(), chain.output.mipCount);
    EXPECT_TRUE(IsNearColor(DrawAndRead(baked), kGreen));
}

TEST_F(ProceduralTextureTest, BakedPixelsThatDisagreeWithTheirLayoutAreDropped)
{
    const Bytes sixteen(16, 0x80);
    struct Case
    {
        Bytes baked;
        TextureParameters layout;
    };
    // Each case breaks one rule. 4 x 4 pixels need 64 bytes, not 16, and 12 bytes are too few for
    // 2 x 2. The sides of -2 multiply to four pixels, so the byte count alone would let them pass.
    // A chain has at least one level, and that of 2 x 2 ends after two, so neither 0 nor 5 will
    // do. The remaining case names another format.
    const Case cases[] = {
        {sixteen, {4, 4, 1, kTexFormatRGBA32}},   {sixteen, {2, 2, 1, 14}},
        {sixteen, {-2, -2, 1, kTexFormatRGBA32}}, {sixteen, {2, 2, 0, kTexFormatRGBA32}},
        {sixteen, {2, 2, 5, kTexFormatRGBA32}},   {Bytes(12, 0x80), {2, 2, 1, kTexFormatRGBA32}},
    };
    for (const Case& test : cases)
    {
        // A fresh capture for each case, so the single error expected is that of this texture.
        // Load runs both steps, and together they must report the mismatch once.
        LogCapture log;
        ProceduralTexture& texture = Load(StoredTexture(1, test.baked, test.layout, 0));
        EXPECT_THAT(log.Errors(), ElementsAre(testing::HasSubstr("'Wood' has baked pixels that do not match")));
        EXPECT_TRUE(texture.GetBakedData().empty());
        // The layout is cleared together with the pixels, so no size is left that describes data
        // the texture no longer has.
        EXPECT_EQ(texture.GetBakedParameters().width, 0);
        EXPECT_EQ(texture.GetUploadState(), ProceduralTexture::kUploadPlaceholder);
        EXPECT_TRUE(IsNearColor(DrawAndRead(texture), kBlue));
        // With nothing baked there is nothing to upload again.
        texture.UploadToDevice();
        EXPECT_EQ(texture.GetUploadState(), ProceduralTexture::kUploadPlaceholder);
    }
    // Two levels of 2 x 2 and 1 x 1 are 20 bytes.
    LogCapture log;
    ProceduralTexture& chain = Load(StoredTexture(1, Bytes(20, 0x80), {2, 2, 2, kTexFormatRGBA32}, 0));
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_EQ(chain.CountMipmaps(), 2);
}

TEST_F(ProceduralTextureTest, TheTypeTreeNamesTheStoredFieldsInTheirOrder)
{
    ProceduralTexture& texture = MakeTexture(21);
    TypeTree tree;
    TypeTreeTransfer describe(tree, kNoTransferFlags, &texture, sizeof(texture));
    texture.TransferTypeTree(describe);
    // Only the end of the outline is compared, which leaves out the fields before the material
    // reference, such as the name. A change to the order or the sizes here must be made in
    // StoredTexture as well, since that lays out the same fields by hand. The usage mode is stored
    // under the name m_LightmapFormat.
    EXPECT_THAT(Outline(tree),
                testing::EndsWith(
                    "PPtr<ProceduralMaterial> m_SubstanceMaterial 8 {SInt32 m_FileID 4 #1, SInt32 m_PathID 4 #1}, "
                    "UInt64 m_SubstanceTextureUID 8, int Type 4, int AlphaSource 4, int Format 4, GLTextureSettings "
                    "m_TextureSettings 16 {int m_FilterMode 4, int m_Aniso 4, float m_MipBias 4, int m_WrapMode 4}, "
                    "vector m_BakedData -1 #4000 {Array Array -1 {SInt32 size 4, UInt8 data 1}}, TextureParameters "
                    "m_BakedParameters 16 {int width 4, int height 4, int mipLevels 4, int textureFormat 4}, int "
                    "m_LightmapFormat 4, int m_ColorSpace 4}"));
}

TEST_F(ProceduralTextureTest, AClonedTexturePointsItsMaterialsPropertiesAtItselfOnItsFirstUpload)
{
    SubstanceArchive& archive = MakeArchive();
    // The type, alpha source, usage mode and name get values that can be told apart in the copy
    // further down.
    ProceduralTexture& source = MakeTexture(21, 1, 2);
    source.SetName("Bark");
    source.SetType(ProceduralTexture::kTypeOwnAlpha);
    source.SetAlphaSource(3);
    ProceduralMaterial& material =
        MakeMaterial(&archive, {&source}, CheckerInputs(), 0, ProceduralMaterial::kLoadingNothing);
    // A property of the material that shows the source.
    const std::int32_t shown = Fenwright::FastPropertyName::Init("_MainTex");
    Fenwright::PropertySheet* sheet = material.GetProperties();
    ASSERT_NE(sheet, nullptr);
    Fenwright::TexEnv shownSource;
    // A property holds the device identifier of its texture, not the texture object. Properties
    // that show the source can therefore be recognised by this identifier.
    shownSource.assignedTextureID = source.GetDeviceTextureID();
    shownSource.currentDimension = Fenwright::kTexDim2D;
    shownSource.declaredDimension = Fenwright::kTexDim2D;
    sheet->AddTextureProperty(shown, shownSource);
    ProceduralTexture* copy = ProceduralTexture::CloneForMaterial(source, material);
    ASSERT_NE(copy, nullptr);
    // The copy keeps the identifier of the package output, so it stands for the same output as its
    // source, but its reference names the material it was made for.
    EXPECT_EQ(copy->GetSubstanceTextureUID(), source.GetSubstanceTextureUID());
    EXPECT_EQ(copy->GetMaterialReference().GetInstanceID(), material.GetInstanceID());
    EXPECT_EQ(copy->GetType(), ProceduralTexture::kTypeOwnAlpha);
    EXPECT_EQ(copy->GetAlphaSource(), 3);
    EXPECT_EQ(copy->GetFormat(), 1);
    EXPECT_STREQ(copy->GetName(), "Bark");
    EXPECT_EQ(copy->GetUsageMode(), 2);
    // Cloning only marks the work. The material's property still shows the source until the copy
    // has pixels of its own.
    EXPECT_EQ(copy->GetStateFlags() & ProceduralTexture::kStateRebindProperties,
              ProceduralTexture::kStateRebindProperties);
    Output output = MakeOutput(2, 2, 1, {kGreen});
    copy->UploadGeneratedTexture(output.output);
    // The first upload clears the mark after pointing the property at the copy, so the change is
    // made once.
    EXPECT_EQ(copy->GetStateFlags() & ProceduralTexture::kStateRebindProperties, 0u);
    EXPECT_EQ(sheet->FindTexEnv(shown)->assignedTextureID, copy->GetDeviceTextureID());
    EXPECT_TRUE(IsNearColor(DrawAndRead(*copy), kGreen));
}
} // namespace
