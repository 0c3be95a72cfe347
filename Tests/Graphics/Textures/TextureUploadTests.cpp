// Textures uploaded through the real device on Mesa and drawn over the back buffer, whose pixels are read back. Each
// compressed format is drawn from blocks written by hand: where the driver samples the format itself its decoding is
// checked against the engine's own decoder, and elsewhere the engine's decoder feeds the upload. The paths that Mesa
// never takes run with a changed capability record. Every test leaves a PNG beside the test program.
#include "Graphics/Device/GfxDeviceGLES20.h"
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Meshes/DrawMeshSubMesh.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Shaders/BuiltinShaderParamNames.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/TextureBinding.h"
#include "Graphics/Shaders/TextureStage.h"
#include "Graphics/Textures/BuiltinTextures.h"
#include "Graphics/Textures/Cubemap.h"
#include "Graphics/Textures/ImageLoading.h"
#include "Graphics/Textures/Texture2D.h"
#include "Graphics/Textures/Texture3D.h"
#include "Graphics/Textures/TextureDecompression.h"
#include "Objects/Settings/LightmapSettings.h"
#include "Objects/Transfer/MemoryCacheReader.h"
#include "Objects/Transfer/MemoryCacheWriter.h"
#include "Objects/Transfer/Transfers.h"
#include "Platform/Displays/VideoTextures.h"
#include "Tests/Graphics/Device/QuadGeometry.h"
#include "Tests/Support/GraphicsTest.h"
#include "Tests/Support/HandMadeImages.h"
#include "Tests/Support/LogCapture.h"

#include <GLES3/gl3.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <tuple>
#include <utility>

namespace
{
// Makes the device's capabilities claim volume textures until the scope ends.
class ScopedVolumeSupport
{
public:
    ScopedVolumeSupport() : m_Saved(GetGraphicsCaps().has3DTexture) { GetGraphicsCaps().has3DTexture = true; }
    ~ScopedVolumeSupport() { GetGraphicsCaps().has3DTexture = m_Saved; }

private:
    bool m_Saved;
};

using Fenwright::FastPropertyName;
using testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;

constexpr std::array<std::uint8_t, 4> kWhite = {255, 255, 255, 255};

class TextureUploadTest : public GraphicsTest
{
protected:
    // Meshes too, for the sub-mesh draw.
    void RegisterTestClasses() override { RegisterGraphicsClasses(); }

    void TearDown() override
    {
        for (TextureCombinersHandle* combiners : m_Combiners)
            Device().DeleteTextureCombiners(combiners);
        SetMasterTextureLimit(0, false);
        ResetBuiltinTextures();
        GraphicsTest::TearDown();
    }

    template <class T = Texture2D>
    T& Make()
    {
        auto* texture = CreateObject<T>();
        texture->ResetDefaults();
        texture->GetSettings().m_FilterMode = GLTextureSettings::kFilterNearest;
        texture->GetSettings().m_WrapMode = GLTextureSettings::kWrapClamp;
        return *texture;
    }

    Texture2D& Make(int width, int height, TextureFormat format, int flags = 0)
    {
        Texture2D& texture = Make();
        EXPECT_TRUE(texture.InitTexture(width, height, format, flags));
        texture.GetSettings().m_FilterMode = GLTextureSettings::kFilterNearest;
        texture.GetSettings().m_WrapMode = GLTextureSettings::kWrapClamp;
        return texture;
    }

    // Draws a device texture over a rectangle of the back buffer given in pixels.
    void DrawTextureID(TextureID texture, int x0, int y0, int x1, int y1)
    {
        UseTextureID(texture);
        const auto clip = [](int pixel, int size) { return 2.0f * static_cast<float>(pixel) / size - 1.0f; };
        QuadGeometry quad;
        quad.AddQuad(clip(x0, kWidth), clip(y0, kHeight), clip(x1, kWidth), clip(y1, kHeight), 0, kWhite);
        VBO* vbo = Device().CreateVBO();
        vbo->UpdateVertexData(quad.GetVertexData());
        vbo->UpdateIndexData(quad.GetIndexData());
        vbo->DrawVBO(VertexChannelBindings::MakeDefault(), 0, static_cast<std::uint32_t>(quad.indices.size()),
                     kPrimitiveTriangles, 0, static_cast<std::uint32_t>(quad.vertices.size()));
        Device().DeleteVBO(vbo);
    }

    // Sets the device up to draw with a device texture.
    void UseTextureID(TextureID texture)
    {
        const std::int32_t name = FastPropertyName::Init("_ShownTex");
        Fenwright::TexEnv texEnv;
        texEnv.assignedTextureID = texture;
        texEnv.effectiveTextureID = texture;
        texEnv.currentDimension = Fenwright::kTexDim2D;
        texEnv.declaredDimension = Fenwright::kTexDim2D;
        m_Sheet.AddTextureProperty(name, texEnv);
        Fenwright::TextureStage stage;
        stage.texture = name;
        TextureCombinersHandle* combiners = Device().CreateTextureCombiners(1, &stage, &m_Sheet, true, false);
        ASSERT_NE(combiners, nullptr);
        m_Combiners.push_back(combiners);
        Device().SetShaders({}, &m_Sheet);
        Device().SetTextureCombiners(combiners, &m_Sheet);
    }

    void DrawTexture(const Texture& texture, int x0 = 0, int y0 = 0, int x1 = kWidth, int y1 = kHeight)
    {
        DrawTextureID(texture.GetDeviceTextureID(), x0, y0, x1, y1);
    }

    // The sampling state that the driver holds for a device texture.
    struct DriverSampling
    {
        GLint minFilter = 0;
        GLint wrap = 0;
        GLfloat aniso = 0;
    };

    DriverSampling GetDriverSampling(TextureID texture, GLenum target = GL_TEXTURE_2D)
    {
        GLint bound = 0;
        glGetIntegerv(target == GL_TEXTURE_2D ? GL_TEXTURE_BINDING_2D : GL_TEXTURE_BINDING_CUBE_MAP, &bound);
        glBindTexture(target, static_cast<GfxDeviceGLES20&>(Device()).GetGLTextureName(texture));
        DriverSampling sampling;
        glGetTexParameteriv(target, GL_TEXTURE_MIN_FILTER, &sampling.minFilter);
        glGetTexParameteriv(target, GL_TEXTURE_WRAP_S, &sampling.wrap);
        if (GetGraphicsCaps().hasAnisoFilter)
            glGetTexParameterfv(target, 0x84FE, &sampling.aniso); // TEXTURE_MAX_ANISOTROPY_EXT
        glBindTexture(target, static_cast<GLuint>(bound));
        return sampling;
    }

    Fenwright::PropertySheet m_Sheet;
    std::vector<TextureCombinersHandle*> m_Combiners;
};

void Fill(Texture2D& texture, const Bytes& bytes, std::size_t offset = 0)
{
    ASSERT_LE(offset + bytes.size(), texture.GetRawImageDataSize());
    std::memcpy(texture.GetRawImageData() + offset, bytes.data(), bytes.size());
}

TEST_F(TextureUploadTest, AnUncompressedTextureIsDrawnWithRowZeroAtTheBottom)
{
    // Bottom row red, green; top row blue, white; alpha first.
    Texture2D& texture = Make(2, 2, kTexFormatARGB32);
    Fill(texture, {255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255});
    texture.UploadTexture(false);
    ASSERT_TRUE(texture.IsUploaded());
    DrawTexture(texture);
    SavePng("TextureUploadUncompressed");
    EXPECT_TRUE(IsNearColor(ReadPixel(10, 10), {255, 0, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(50, 10), {0, 255, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(10, 50), {0, 0, 255, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(50, 50), {255, 255, 255, 255}));
}

TEST_F(TextureUploadTest, EveryUncompressedFormatDrawsItsOwnChannels)
{
    // Two pixels of each format, left then right, 16-bit pixels low byte first.
    struct Case
    {
        TextureFormat format;
        Bytes pixels;
        std::array<int, 4> left, right;
    };
    const Case cases[] = {
        {kTexFormatRGB24, {255, 0, 0, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}},
        {kTexFormatRGBA32, {255, 0, 0, 255, 0, 255, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}},
        {kTexFormatBGRA32, {0, 0, 255, 255, 255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}},
        {kTexFormatRGB565, {0x00, 0xF8, 0xE0, 0x07}, {255, 0, 0, 255}, {0, 255, 0, 255}},
        {kTexFormatARGB4444, {0x00, 0xFF, 0x0F, 0xF0}, {255, 0, 0, 255}, {0, 0, 255, 255}},
        {kTexFormatRGBA4444, {0x0F, 0xF0, 0x0F, 0x0F}, {255, 0, 0, 255}, {0, 255, 0, 255}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.format));
        Texture2D& texture = Make(2, 1, c.format);
        Fill(texture, c.pixels);
        texture.UploadTexture(false);
        ASSERT_TRUE(texture.IsUploaded());
        DrawTexture(texture);
        EXPECT_TRUE(IsNearColor(ReadPixel(10, 32), c.left)) << testing::PrintToString(ReadPixel(10, 32));
        EXPECT_TRUE(IsNearColor(ReadPixel(50, 32), c.right)) << testing::PrintToString(ReadPixel(50, 32));
    }
    SavePng("TextureUploadUncompressedFormats");
}

// One block of each format, repeated over an 8 x 8 level.
struct CompressedCase
{
    TextureFormat format;
    Bytes block;
};

Bytes Repeat(const Bytes& block, std::size_t bytes)
{
    Bytes data;
    while (data.size() < bytes)
        data.insert(data.end(), block.begin(), block.end());
    data.resize(bytes);
    return data;
}

TEST_F(TextureUploadTest, EveryCompressedFormatDrawsAsItsBlocksDecode)
{
    const Bytes dxtColour{0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
    const Bytes dxtAlpha{0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    const Bytes etc1{0xF0, 0x0F, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01};
    const Bytes etc2T{0xFB, 0x00, 0x0F, 0x03, 0x11, 0x00, 0x10, 0x10};
    const Bytes eac{0x64, 0x20, 0x00, 0x49, 0x24, 0x92, 0x49, 0x24};
    const Bytes pvrtc{0xE4, 0xE4, 0xE4, 0xE4, 0x00, 0x80, 0x1F, 0xFC};
    const auto join = [](const Bytes& first, const Bytes& second) {
        Bytes both = first;
        both.insert(both.end(), second.begin(), second.end());
        return both;
    };
    const std::vector<CompressedCase> cases = {
        {kTexFormatDXT1, dxtColour},
        {kTexFormatDXT3, join(dxtAlpha, dxtColour)},
        {kTexFormatDXT5, join(Bytes{255, 0, 0x88, 0x0E, 0, 0, 0, 0}, dxtColour)},
        {kTexFormatETC1_RGB, etc1},
        {kTexFormatATC_RGB, {0x00, 0x7C, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4}},
        {kTexFormatATC_RGBA,
         join(Bytes{255, 0, 0x88, 0x0E, 0, 0, 0, 0}, Bytes{0x00, 0x7C, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4})},
        {kTexFormatEAC_R11, eac},
        {kTexFormatEAC_RG11, join(eac, eac)},
        {kTexFormatETC2_RGB8, etc2T},
        {kTexFormatETC2_RGB8_A1, {0x80, 0x00, 0x00, 0x00, 0x11, 0x00, 0x10, 0x10}},
        {kTexFormatETC2_RGBA8, join(Bytes{0x80, 0x1D, 0xE4, 0x92, 0x49, 0x24, 0x92, 0x49}, etc2T)},
        {kTexFormatPVRTC_RGB4, pvrtc},
        {kTexFormatPVRTC_RGBA4, pvrtc},
        {kTexFormatPVRTC_RGB2, pvrtc},
        {kTexFormatPVRTC_RGBA2, pvrtc},
        {kTexFormatEAC_R11_SIGNED, eac},
    };
    constexpr int kSide = 8;
    constexpr int kCell = 16;
    std::vector<std::pair<TextureFormat, Bytes>> expected;
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const CompressedCase& c = cases[i];
        Texture2D& texture = Make(kSide, kSide, c.format);
        const Bytes data = Repeat(c.block, static_cast<std::size_t>(CalculateImageSize(kSide, kSide, c.format)));
        Fill(texture, data);
        texture.UploadTexture(false);
        EXPECT_TRUE(texture.IsUploaded()) << c.format;
        const int x = static_cast<int>(i % 4) * kCell;
        const int y = static_cast<int>(i / 4) * kCell;
        DrawTexture(texture, x, y, x + kCell, y + kCell);
        Bytes decoded(kSide * kSide * 4);
        ASSERT_TRUE(
            DecompressTextureImage(c.format, kSide, kSide, data.data(), data.size(), kSide, kSide, decoded.data()));
        expected.emplace_back(c.format, decoded);
    }
    SavePng("TextureUploadCompressed");
    std::string sampled;
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const auto& [format, decoded] = expected[i];
        sampled += std::to_string(format) +
                   (GetGraphicsCaps().supportsTextureFormat[format] ? " by the driver, " : " decoded, ");
        for (int texelY = 0; texelY < kSide; ++texelY)
        {
            for (int texelX = 0; texelX < kSide; ++texelX)
            {
                const int x = static_cast<int>(i % 4) * kCell + texelX * 2 + 1;
                const int y = static_cast<int>(i / 4) * kCell + texelY * 2 + 1;
                const std::uint8_t* texel = &decoded[static_cast<std::size_t>(texelY * kSide + texelX) * 4];
                const std::array<std::uint8_t, 4> pixel = ReadPixel(x, y);
                // The test's target keeps no alpha; the decoders' own tests check it from known blocks.
                EXPECT_TRUE(IsNearColor(pixel, {texel[0], texel[1], texel[2], pixel[3]}, 3))
                    << "format " << format << " texel " << texelX << "," << texelY << ": " << int(pixel[0]) << " "
                    << int(pixel[1]) << " " << int(pixel[2]) << " " << int(pixel[3]) << " against " << int(texel[0])
                    << " " << int(texel[1]) << " " << int(texel[2]) << " " << int(texel[3]);
            }
        }
    }
    RecordProperty("formats", sampled);
    RecordProperty("version", GetGraphicsCaps().versionString);
}

// Mesa's OpenGL ES 3 decodes ETC2 and EAC itself. Blocks of every mode, uploaded to a GL texture of the driver's and
// drawn through the device as a native texture, must come out as the engine's decoder makes them.
TEST_F(TextureUploadTest, TheDriverDecodesETC2AndEACAsTheEngineDoes)
{
    const auto word = [](std::uint64_t value) {
        Bytes bytes;
        for (int shift = 56; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        return bytes;
    };
    const auto join = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const Bytes individual{0xF0, 0x0F, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01};
    const Bytes tMode{0xFB, 0x00, 0x0F, 0x03, 0x11, 0x00, 0x10, 0x10};
    const Bytes hMode =
        word((std::uint64_t{7} << 53) | (std::uint64_t{1} << 52) | (std::uint64_t{1} << 51) | (std::uint64_t{1} << 48) |
             (std::uint64_t{0xF} << 43) | (std::uint64_t{1} << 33) | 0x11001010u);
    const Bytes planar = word((std::uint64_t{1} << 42) | (std::uint64_t{0x1F} << 34) | (std::uint64_t{3} << 32) |
                              (std::uint64_t{0x7F} << 6) | (std::uint64_t{0x2A} << 13));
    const Bytes differential =
        word((std::uint64_t{20} << 59) | (std::uint64_t{3} << 56) | (std::uint64_t{9} << 51) |
             (std::uint64_t{5} << 48) | (std::uint64_t{3} << 37) | (std::uint64_t{1} << 33) | 0x9C3A5E71u);
    const Bytes punch = word((std::uint64_t{16} << 59) | (std::uint64_t{2} << 56) | 0x01A5F00Fu);
    const Bytes alpha{0x80, 0x1D, 0xE4, 0x92, 0x49, 0x24, 0x92, 0x49};
    const Bytes alphaScaled{0x30, 0x73, 0x1B, 0x6D, 0xB6, 0xDB, 0x6D, 0xB6};
    struct Case
    {
        TextureFormat format;
        GLenum glFormat;
        Bytes blocks;
    };
    const std::vector<Case> cases = {
        {kTexFormatETC2_RGB8, GL_COMPRESSED_RGB8_ETC2, join({individual, tMode, hMode, planar})},
        {kTexFormatETC2_RGB8, GL_COMPRESSED_RGB8_ETC2, join({differential, differential, tMode, hMode})},
        {kTexFormatETC2_RGB8_A1, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, join({punch, tMode, hMode, planar})},
        {kTexFormatETC2_RGBA8, GL_COMPRESSED_RGBA8_ETC2_EAC,
         join({alpha, tMode, alphaScaled, hMode, alpha, planar, alphaScaled, differential})},
        {kTexFormatEAC_R11, GL_COMPRESSED_R11_EAC, join({alpha, alphaScaled, alphaScaled, alpha})},
        {kTexFormatEAC_R11_SIGNED, GL_COMPRESSED_SIGNED_R11_EAC, join({alpha, alphaScaled, alphaScaled, alpha})},
        {kTexFormatEAC_RG11, GL_COMPRESSED_RG11_EAC,
         join({alpha, alphaScaled, alphaScaled, alpha, alpha, alpha, alphaScaled, alphaScaled})},
    };
    constexpr int kSide = 8;
    constexpr int kCell = 16;
    std::vector<GLuint> names(cases.size());
    glGenTextures(static_cast<GLsizei>(names.size()), names.data());
    std::vector<Bytes> decoded;
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        glBindTexture(GL_TEXTURE_2D, names[i]);
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, c.glFormat, kSide, kSide, 0, static_cast<GLsizei>(c.blocks.size()),
                               c.blocks.data());
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.format;
        Texture2D& texture = Make();
        ASSERT_TRUE(texture.InitTexture(kSide, kSide, kTexFormatRGBA32, 0, 1, names[i]));
        texture.ApplySettings();
        const int x = static_cast<int>(i % 4) * kCell;
        const int y = static_cast<int>(i / 4) * kCell;
        DrawTexture(texture, x, y, x + kCell, y + kCell);
        Bytes rgba(kSide * kSide * 4);
        ASSERT_TRUE(DecompressTextureImage(c.format, kSide, kSide, c.blocks.data(), c.blocks.size(), kSide, kSide,
                                           rgba.data()));
        decoded.push_back(rgba);
    }
    SavePng("TextureUploadDriverETC2");
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        for (int texelY = 0; texelY < kSide; ++texelY)
        {
            for (int texelX = 0; texelX < kSide; ++texelX)
            {
                const std::array<std::uint8_t, 4> pixel = ReadPixel(static_cast<int>(i % 4) * kCell + texelX * 2 + 1,
                                                                    static_cast<int>(i / 4) * kCell + texelY * 2 + 1);
                const std::uint8_t* texel = &decoded[i][static_cast<std::size_t>(texelY * kSide + texelX) * 4];
                // The driver gives the channels that EAC lacks as 0 for colour and 1 for alpha; the engine's decoder
                // gives 0 and 255 too, but with green 0 for R11, so only the stored channels are compared.
                const bool eac = cases[i].format >= kTexFormatEAC_R11 && cases[i].format <= kTexFormatEAC_RG11_SIGNED;
                const int blue = eac ? pixel[2] : texel[2];
                // A signed channel reaches the back buffer clamped at 0; the engine's byte spreads -1..1 over 0..255.
                const auto clampSigned = [](int value) {
                    const double signedValue = value * 2046.0 / 255.0 - 1023.0;
                    return static_cast<int>(std::max(0.0, signedValue) * 255.0 / 1023.0 + 0.5);
                };
                const int red = cases[i].format == kTexFormatEAC_R11_SIGNED ? clampSigned(texel[0]) : texel[0];
                const int green = cases[i].format == kTexFormatEAC_R11 || cases[i].format == kTexFormatEAC_R11_SIGNED
                                      ? pixel[1]
                                      : texel[1];
                EXPECT_TRUE(IsNearColor(pixel, {red, green, blue, pixel[3]}, 2))
                    << "case " << i << " alpha " << int(pixel[3]) << "/" << int(texel[3]) << " texel " << texelX << ","
                    << texelY << ": " << int(pixel[0]) << " " << int(pixel[1]) << " " << int(pixel[2]) << " against "
                    << int(texel[0]) << " " << int(texel[1]) << " " << int(texel[2]);
            }
        }
    }
    glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
}

TEST_F(TextureUploadTest, WithoutNonPowerOfTwoSupportTheTextureIsScaledAndPadded)
{
    GetGraphicsCaps().npot = kNPOTNone;
    // 100 x 60: left half red, right half blue.
    Texture2D& texture = Make(100, 60, kTexFormatRGB24);
    for (int y = 0; y < 60; ++y)
    {
        for (int x = 0; x < 100; ++x)
        {
            std::uint8_t* pixel = texture.GetRawImageData() + (y * 100 + x) * 3;
            pixel[0] = x < 50 ? 255 : 0;
            pixel[1] = 0;
            pixel[2] = x < 50 ? 0 : 255;
        }
    }
    EXPECT_EQ(texture.GetDeviceWidth(), 128);
    EXPECT_EQ(texture.GetDeviceHeight(), 64);
    texture.UploadTexture(false);
    ASSERT_TRUE(texture.IsPaddedCopyUploaded());
    EXPECT_EQ(texture.GetDeviceTextureID(), texture.GetPaddedCopyID());

    // The padded copy holds the image in its corner and repeats its last column and row.
    DrawTexture(texture);
    // The scaled copy holds all of it.
    DrawTextureID(texture.Texture::GetDeviceTextureID(), 0, 0, kWidth, kHeight / 4);
    SavePng("TextureUploadPadded");
    EXPECT_TRUE(IsNearColor(ReadPixel(10, 30), {255, 0, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(45, 30), {0, 0, 255, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(60, 63), {0, 0, 255, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(20, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(40, 5), {0, 0, 255, 255}));

    // Both copies take the settings.
    texture.SetWrapMode(GLTextureSettings::kWrapRepeat);
    EXPECT_EQ(GetDriverSampling(texture.GetPaddedCopyID()).wrap, GL_REPEAT);
    EXPECT_EQ(GetDriverSampling(texture.Texture::GetDeviceTextureID()).wrap, GL_REPEAT);
}

// With full support a side goes to the device raised only to whole blocks: a 30 x 30 block texture is 32 x 32 there,
// decoded and scaled under its own ID and padded in its own format under the second.
TEST_F(TextureUploadTest, ABlockTextureIsRaisedToWholeBlocksOnTheDevice)
{
    ASSERT_EQ(GetGraphicsCaps().npot, kNPOTFull);
    Texture2D& texture = Make(30, 30, kTexFormatETC2_RGB8);
    EXPECT_EQ(texture.GetDeviceWidth(), 32);
    EXPECT_EQ(texture.GetDeviceHeight(), 32);
    Fill(texture, Bytes(texture.GetRawImageDataSize(), 0));
    texture.UploadTexture(false);
    EXPECT_TRUE(texture.IsUploaded());
    EXPECT_TRUE(texture.IsPaddedCopyUploaded());
    EXPECT_EQ(texture.GetDeviceTextureID(), texture.GetPaddedCopyID());
}

TEST_F(TextureUploadTest, RestrictedNonPowerOfTwoSupportClampsAndKeepsTheSize)
{
    GetGraphicsCaps().npot = kNPOTRestricted;
    Texture2D& texture = Make();
    texture.GetSettings().m_WrapMode = GLTextureSettings::kWrapRepeat;
    ASSERT_TRUE(texture.InitTexture(100, 60, kTexFormatAlpha8, 0));
    EXPECT_EQ(texture.GetSettings().m_WrapMode, GLTextureSettings::kWrapClamp);
    texture.UploadTexture(false);
    EXPECT_TRUE(texture.IsUploaded());
    EXPECT_FALSE(texture.IsPaddedCopyUploaded());
    EXPECT_EQ(texture.GetDeviceWidth(), 100);

    // One with a mip chain is scaled to a power of two instead and keeps its wrap mode.
    Texture2D& chained = Make();
    chained.GetSettings().m_WrapMode = GLTextureSettings::kWrapRepeat;
    ASSERT_TRUE(chained.InitTexture(100, 60, kTexFormatAlpha8, Texture2D::kMipmapMask));
    EXPECT_EQ(chained.GetSettings().m_WrapMode, GLTextureSettings::kWrapRepeat);
    EXPECT_EQ(chained.GetDeviceWidth(), 128);
    EXPECT_EQ(chained.GetDeviceHeight(), 64);

    // Full support leaves the wrap mode alone.
    GetGraphicsCaps().npot = kNPOTFull;
    Texture2D& full = Make();
    full.GetSettings().m_WrapMode = GLTextureSettings::kWrapRepeat;
    ASSERT_TRUE(full.InitTexture(100, 60, kTexFormatAlpha8, 0));
    EXPECT_EQ(full.GetSettings().m_WrapMode, GLTextureSettings::kWrapRepeat);
}

// Each setter hands the settings to the driver as soon as a value changes; the anisotropic filtering mode reaches
// every loaded texture.
TEST_F(TextureUploadTest, SamplingSettingsReachTheDriverAsTheyChange)
{
    Texture2D& texture = Make(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask);
    texture.UploadTexture(false);
    const TextureID id = texture.GetDeviceTextureID();
    EXPECT_EQ(GetDriverSampling(id).minFilter, GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_EQ(GetDriverSampling(id).wrap, GL_CLAMP_TO_EDGE);
    texture.SetFilterMode(GLTextureSettings::kFilterTrilinear);
    EXPECT_EQ(GetDriverSampling(id).minFilter, GL_LINEAR_MIPMAP_LINEAR);
    texture.SetWrapMode(GLTextureSettings::kWrapRepeat);
    EXPECT_EQ(GetDriverSampling(id).wrap, GL_REPEAT);

    ASSERT_TRUE(GetGraphicsCaps().hasAnisoFilter);
    ASSERT_GE(GetGraphicsCaps().maxAnisoLevel, 9);
    texture.SetAnisoLevel(4);
    EXPECT_EQ(GetDriverSampling(id).aniso, 4.0f);
    SetAnisotropicFilteringMode(2);
    EXPECT_EQ(GetDriverSampling(id).aniso, 9.0f);
    SetAnisotropicFilteringMode(0);
    EXPECT_EQ(GetDriverSampling(id).aniso, 1.0f);
    SetAnisotropicFilteringMode(1);
    EXPECT_EQ(GetDriverSampling(id).aniso, 4.0f);
}

// An unreloadable texture stays on the device through an unload unless it is forced, and is not uploaded again;
// the reload of all textures unloads and uploads as asked.
TEST_F(TextureUploadTest, UnloadsAndReloadsFollowTheirFlags)
{
    Texture2D& texture = Make(2, 2, kTexFormatRGBA32);
    texture.UploadTexture(false);
    texture.SetIsUnreloadable(true);
    texture.UnloadFromDevice(false);
    EXPECT_TRUE(texture.IsUploaded());
    ReloadAllTextures(true, false, false);
    EXPECT_TRUE(texture.IsUploaded());
    ReloadAllTextures(true, false, true);
    EXPECT_FALSE(texture.IsUploaded());
    texture.UploadToDevice();
    EXPECT_FALSE(texture.IsUploaded());
    texture.SetIsUnreloadable(false);
    texture.UploadToDevice();
    EXPECT_TRUE(texture.IsUploaded());
    texture.SetIsUnreloadable(true);
    texture.UnloadFromDevice(true);
    EXPECT_FALSE(texture.IsUploaded());

    Texture2D& plain = Make(2, 2, kTexFormatRGBA32);
    plain.UploadTexture(false);
    ReloadAllTextures(true, false, false);
    EXPECT_FALSE(plain.IsUploaded());
    ReloadAllTextures(false, true, false);
    EXPECT_TRUE(plain.IsUploaded());

    // New storage drops the device copies, unless the old ones are to be kept.
    ASSERT_TRUE(plain.InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kKeepOldData));
    EXPECT_TRUE(plain.IsUploaded());
    ASSERT_TRUE(plain.InitTexture(4, 4, kTexFormatRGBA32, 0));
    EXPECT_FALSE(plain.IsUploaded());
}

// Loaded once more after its upload from the loading thread, a texture is not uploaded again; loaded otherwise it is.
TEST_F(TextureUploadTest, ALoadAfterTheLoadingThreadsUploadSendsNothingAgain)
{
    Texture2D& texture = Make(1, 1, kTexFormatRGBA32);
    Fill(texture, {255, 0, 0, 255});
    texture.OnLoaded(LoadMode::LevelLoad);
    ASSERT_TRUE(texture.IsUploaded());
    Fill(texture, {0, 255, 0, 255});
    texture.OnLoaded(LoadMode::LevelLoad);
    DrawTexture(texture);
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {255, 0, 0, 255}));
    texture.OnLoaded(LoadMode::FromFile);
    DrawTexture(texture);
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {0, 255, 0, 255}));
}

// A texture stored as one-dimensional goes to the device, and stays, two-dimensional.
TEST_F(TextureUploadTest, AStoredOneDimensionalTextureIsUploadedAsTwoDimensional)
{
    Texture2D& source = Make(2, 2, kTexFormatRGBA32);
    dynamic_array<std::uint8_t> buffer;
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer write(sink, kNoTransferFlags);
    source.TransferWrite(write);
    write.FinishWriting();
    Bytes bytes(buffer.begin(), buffer.end());
    // After the empty name, the sides, the image size, the format, three flags and the image count.
    constexpr std::size_t kDimensionAt = 28;
    ASSERT_GT(bytes.size(), kDimensionAt + 4);
    std::int32_t dimension = 0;
    std::memcpy(&dimension, bytes.data() + kDimensionAt, 4);
    ASSERT_EQ(dimension, Fenwright::kTexDim2D);
    dimension = Fenwright::kTexDim1D;
    std::memcpy(bytes.data() + kDimensionAt, &dimension, 4);

    Texture2D& read = Make();
    MemoryCacheReader stored({bytes.data(), bytes.size()});
    BinaryReadTransfer transfer(stored, 0, bytes.size(), kNoTransferFlags);
    read.TransferRead(transfer);
    transfer.End();
    ASSERT_EQ(read.GetDimension(), Fenwright::kTexDim1D);
    read.UploadTexture(false);
    EXPECT_TRUE(read.IsUploaded());
    EXPECT_EQ(read.GetDimension(), Fenwright::kTexDim2D);
}

TEST_F(TextureUploadTest, TheMasterTextureLimitSkipsLevels)
{
    // Levels red, green, blue of a 4 x 4 chain.
    Texture2D& texture = Make(4, 4, kTexFormatRGB24, Texture2D::kMipmapMask);
    const std::array<Bytes, 3> colours{Bytes{255, 0, 0}, Bytes{0, 255, 0}, Bytes{0, 0, 255}};
    for (int level = 0; level < 3; ++level)
    {
        const int side = 4 >> level;
        for (int texel = 0; texel < side * side; ++texel)
            Fill(texture, colours[static_cast<std::size_t>(level)],
                 static_cast<std::size_t>(CalculateMipMapOffset(4, 4, kTexFormatRGB24, level) + texel * 3));
    }
    texture.UploadTexture(false);
    DrawTexture(texture);
    EXPECT_TRUE(IsNearColor(ReadPixel(30, 30), {255, 0, 0, 255}));
    // A new limit without the reload waits for the next upload; with it, every loaded texture goes up again.
    SetMasterTextureLimit(1, false);
    DrawTexture(texture);
    EXPECT_TRUE(IsNearColor(ReadPixel(30, 30), {255, 0, 0, 255}));
    texture.UploadTexture(false);
    DrawTexture(texture);
    EXPECT_TRUE(IsNearColor(ReadPixel(30, 30), {0, 255, 0, 255}));
    SetMasterTextureLimit(2, true);
    DrawTexture(texture);
    SavePng("TextureUploadMasterLimit");
    EXPECT_TRUE(IsNearColor(ReadPixel(30, 30), {0, 0, 255, 255}));
    // The limit in force again reloads nothing: the red written since stays off the device.
    Fill(texture, colours[0], static_cast<std::size_t>(CalculateMipMapOffset(4, 4, kTexFormatRGB24, 2)));
    SetMasterTextureLimit(2, true);
    DrawTexture(texture);
    EXPECT_TRUE(IsNearColor(ReadPixel(30, 30), {0, 0, 255, 255}));

    // A texture of one level is uploaded from it whatever the limit.
    Texture2D& single = Make(4, 4, kTexFormatRGB24);
    Fill(single, Repeat(colours[1], 48));
    single.UploadTexture(false);
    DrawTexture(single);
    EXPECT_TRUE(IsNearColor(ReadPixel(30, 30), {0, 255, 0, 255}));
}

TEST_F(TextureUploadTest, CubemapsUploadSixSquareFacesAndStopOtherwise)
{
    Cubemap& cube = Make<Cubemap>();
    ASSERT_TRUE(cube.InitCubemap(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask));
    cube.GetSettings().m_WrapMode = GLTextureSettings::kWrapRepeat;
    cube.UpdateImageData();
    EXPECT_TRUE(cube.IsUploaded());
    EXPECT_EQ(cube.GetSettings().m_WrapMode, GLTextureSettings::kWrapClamp);
    // Its own settings follow the upload: nearest, over all the levels of each face.
    EXPECT_EQ(GetDriverSampling(cube.GetDeviceTextureID(), GL_TEXTURE_CUBE_MAP).minFilter, GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_NE(cube.GetRawImageData(5), nullptr);

    // A cube the scripts cannot read keeps no copy of its faces once they are on the device.
    Cubemap& unreadable = Make<Cubemap>();
    ASSERT_TRUE(unreadable.InitCubemap(4, 4, kTexFormatRGBA32, 0));
    unreadable.SetIsReadable(false);
    unreadable.UploadTexture(true);
    EXPECT_TRUE(unreadable.IsUploaded());
    EXPECT_EQ(unreadable.GetRawImageData(), nullptr);
    EXPECT_EQ(unreadable.GetCompleteImageSize(), 0);

    Cubemap& five = Make<Cubemap>();
    ASSERT_TRUE(five.InitTexture(4, 4, kTexFormatRGBA32, 0, 5));
    LogCapture log;
    five.UploadTexture(true);
    EXPECT_FALSE(five.IsUploaded());
    EXPECT_THAT(log.Errors(), ElementsAre("GetGLWidth() != GetGLHeight() || m_ImageCount != 6"));

    GetGraphicsCaps().hasCubeMapTexture = false;
    Cubemap& skipped = Make<Cubemap>();
    ASSERT_TRUE(skipped.InitCubemap(4, 4, kTexFormatRGBA32, 0));
    skipped.UploadTexture(true);
    EXPECT_FALSE(skipped.IsUploaded());
}

// This device has no volume textures: a volume keeps its data and never counts as uploaded.
TEST_F(TextureUploadTest, AVolumeIsNotUploadedToADeviceWithoutVolumeTextures)
{
    ASSERT_FALSE(GetGraphicsCaps().has3DTexture);
    Texture3D* volume = Texture3D::Create();
    ASSERT_NE(volume, nullptr);
    ASSERT_TRUE(volume->InitTexture(4, 4, 4, kTexFormatRGBA32, false));
    volume->UploadTexture(true);
    volume->UpdateImageData(false);
    EXPECT_FALSE(volume->IsUploaded());
    EXPECT_NE(volume->GetImageData(), nullptr);
    DestroySingleObject(volume);
}

// On a device that says it has volume textures a volume is sent up when it is loaded with its voxels, and counts as on
// the device until it is unloaded or lets go of its resources. (This device then complains that it has none.)
TEST_F(TextureUploadTest, AVolumeCountsAsUploadedUntilItIsUnloaded)
{
    const ScopedVolumeSupport volumes;
    const LogCapture log;
    Texture3D* volume = Texture3D::Create();
    ASSERT_NE(volume, nullptr);
    volume->GetSettings().m_WrapMode = GLTextureSettings::kWrapClamp;
    volume->ResetDefaults();
    EXPECT_EQ(volume->GetSettings().m_WrapMode, GLTextureSettings::kWrapRepeat);
    ASSERT_TRUE(volume->InitTexture(4, 4, 4, kTexFormatRGBA32, false));
    volume->OnLoaded(LoadMode::CreatedFromCode);
    EXPECT_TRUE(volume->IsUploaded());
    volume->UnloadFromDevice(false);
    EXPECT_FALSE(volume->IsUploaded());
    volume->UpdateImageData(false);
    EXPECT_TRUE(volume->IsUploaded());
    volume->ReleaseDeviceResources();
    EXPECT_FALSE(volume->IsUploaded());
    DestroySingleObject(volume);
}

// A sub-mesh index past the last, or below the first, draws the last sub-mesh.
TEST_F(TextureUploadTest, ASubMeshDrawTakesTheLastSubMeshForAnIndexOutOfRange)
{
    // Sub-mesh 0 covers the left half of the screen, sub-mesh 1 the right half.
    const std::vector<Vector3f> corners = {{-1, -1, 0}, {0, -1, 0}, {-1, 1, 0}, {0, 1, 0},
                                           {0, -1, 0},  {1, -1, 0}, {0, 1, 0},  {1, 1, 0}};
    const std::vector<Vector2f> uv(corners.size(), Vector2f(0.5f, 0.5f));
    Mesh& mesh = *CreateObject<Mesh>();
    mesh.OnLoaded(LoadMode::CreatedFromCode);
    mesh.SetVertices(corners.data(), corners.size());
    mesh.SetUV(0, uv.data(), uv.size());
    mesh.SetSubMeshCount(2);
    for (const std::int32_t half : {0, 1})
    {
        const std::int32_t first = half * 4;
        const std::vector<std::int32_t> triangles = {first, first + 1, first + 2, first + 1, first + 3, first + 2};
        ASSERT_TRUE(mesh.SetIndices(triangles.data(), triangles.size(), half, kPrimitiveTriangles));
    }
    Texture2D& white = Make(1, 1, kTexFormatRGBA32);
    Fill(white, {255, 255, 255, 255});
    white.UploadTexture(false);

    struct Case
    {
        int index;
        bool isLeftDrawn;
    };
    for (const Case& test : {Case{0, true}, Case{1, false}, Case{5, false}, Case{-1, false}})
    {
        Device().Clear(kClearAll, {0, 0, 0, 1}, 1.0f, 0);
        UseTextureID(white.GetDeviceTextureID());
        DrawMeshSubMesh(VertexChannelBindings::MakeDefault(), mesh, test.index);
        const std::array<int, 4> black = {0, 0, 0, 255};
        const std::array<int, 4> full = {255, 255, 255, 255};
        EXPECT_TRUE(IsNearColor(ReadPixel(16, 32), test.isLeftDrawn ? full : black)) << test.index;
        EXPECT_TRUE(IsNearColor(ReadPixel(48, 32), test.isLeftDrawn ? black : full)) << test.index;
    }
    SavePng("TextureUploadSubMesh");
    DestroySingleObject(&mesh);
}

TEST_F(TextureUploadTest, BuiltinTexturesAreRegisteredWithTheDevice)
{
    InitializeBuiltinTextures();
    const Texture2D* white = GetBuiltinWhiteTexture();
    ASSERT_NE(white, nullptr);
    ASSERT_TRUE(white->IsUploaded());
    const std::optional<int> index = Fenwright::FindBuiltinTexture("white");
    ASSERT_TRUE(index);
    EXPECT_EQ(Device().GetBuiltinParamValues().GetTexEnv(*index).assignedTextureID, white->GetDeviceTextureID());
    EXPECT_EQ(Device().GetBuiltinParamValues().GetTexEnv(*Fenwright::FindBuiltinTexture("lightmap")).assignedTextureID,
              GetBuiltinBlackTextureID());
    // Both spellings of grey name one texture of its own.
    const auto assigned = [&](std::string_view name) {
        return Device().GetBuiltinParamValues().GetTexEnv(*Fenwright::FindBuiltinTexture(name)).assignedTextureID;
    };
    EXPECT_EQ(assigned("grey"), assigned("gray"));
    EXPECT_NE(assigned("grey"), white->GetDeviceTextureID());
    EXPECT_NE(GetBuiltinDefaultTextureID(Fenwright::kTexDimCube), 0u);
    EXPECT_EQ(GetBuiltinDefaultTextureID(Fenwright::kTexDim3D), 0u);
    DrawTexture(*GetBuiltinRandomRotationTexture(), 0, 0, kWidth / 2, kHeight);
    DrawTexture(*white, kWidth / 2, 0, kWidth, kHeight);
    SavePng("TextureUploadBuiltins");
    EXPECT_TRUE(IsNearColor(ReadPixel(48, 32), {255, 255, 255, 255}));
}

// What a shader finds under each built-in name: the texture's size, its pixels at two places and whether it wraps.
TEST_F(TextureUploadTest, EachBuiltinNameHoldsItsOwnPixels)
{
    InitializeBuiltinTextures();
    std::vector<Object*> textures;
    FindObjectsOfClass(ClassID::Texture2D, &textures);
    const auto registered = [&](std::string_view name) -> const Texture2D* {
        const TextureID id =
            Device().GetBuiltinParamValues().GetTexEnv(*Fenwright::FindBuiltinTexture(name)).assignedTextureID;
        for (Object* object : textures)
        {
            const auto* texture = static_cast<const Texture2D*>(object);
            if (texture->GetDeviceTextureID() == id)
                return texture;
        }
        return nullptr;
    };
    const struct
    {
        const char* name;
        int width;
        int height;
        std::array<int, 4> first;
        std::array<int, 4> last;
        bool mipMapped;
        bool clamped;
    } cases[] = {
        {"bump", 4, 4, {127, 127, 255, 127}, {127, 127, 255, 127}, false, false},
        {"white", 4, 4, {255, 255, 255, 255}, {255, 255, 255, 255}, false, false},
        {"black", 4, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, false, false},
        {"lightmap", 4, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, false, false},
        {"velto_Lightmap", 4, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, false, false},
        {"velto_LightmapInd", 4, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, false, false},
        {"velto_LightmapThird", 4, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, false, false},
        {"red", 4, 4, {255, 0, 0, 0}, {255, 0, 0, 0}, true, false},
        {"gray", 4, 4, {127, 127, 127, 127}, {127, 127, 127, 127}, false, false},
        // Column x of the ramp holds x in every channel, on both rows.
        {"greyscaleRamp", 256, 2, {0, 0, 0, 0}, {255, 255, 255, 255}, false, true},
        {"velto_RandomRotation16", 16, 16, {-1, -1, -1, -1}, {-1, -1, -1, -1}, false, false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        const Texture2D* texture = registered(test.name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetDataWidth(), test.width);
        EXPECT_EQ(texture->GetDataHeight(), test.height);
        EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGBA32);
        EXPECT_EQ(texture->HasMipMap(), test.mipMapped);
        EXPECT_EQ(texture->GetSettings().m_WrapMode == GLTextureSettings::kWrapClamp, test.clamped);
        if (test.first[0] < 0)
            continue;
        const std::uint8_t* pixels = texture->GetRawImageData();
        const std::size_t last = static_cast<std::size_t>(test.width * test.height - 1) * 4;
        EXPECT_THAT(Bytes(pixels, pixels + 4), ElementsAre(test.first[0], test.first[1], test.first[2], test.first[3]));
        EXPECT_THAT(Bytes(pixels + last, pixels + last + 4),
                    ElementsAre(test.last[0], test.last[1], test.last[2], test.last[3]));
    }
    const Texture2D* ramp = registered("grayscaleRamp");
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(ramp->GetRawImageData()[200 * 4 + 1], 200);
    EXPECT_EQ(ramp, registered("greyscaleRamp"));
}

// What a texture property finds when it has no texture: a grey 2D square for 2D and any dimension, a grey cube that
// clamps, nothing for the other dimensions.
TEST_F(TextureUploadTest, DefaultTexturesByDimensionAreGrey)
{
    InitializeBuiltinTextures();
    const TextureID flat = GetBuiltinDefaultTextureID(Fenwright::kTexDim2D);
    ASSERT_NE(flat, 0u);
    EXPECT_EQ(GetBuiltinDefaultTextureID(Fenwright::kTexDimAny), flat);
    EXPECT_EQ(GetBuiltinDefaultTextureID(Fenwright::kTexDim1D), 0u);
    EXPECT_EQ(GetBuiltinDefaultTextureID(Fenwright::kTexDimNone), 0u);
    const TextureID cube = GetBuiltinDefaultTextureID(Fenwright::kTexDimCube);
    ASSERT_NE(cube, 0u);
    // They are what a binding of such a property hands the device, "any" as 2D.
    const Fenwright::PropertySheet sheet;
    for (const auto& [declared, texture, bound] : {std::tuple{Fenwright::kTexDimAny, flat, Fenwright::kTexDim2D},
                                                   std::tuple{Fenwright::kTexDim2D, flat, Fenwright::kTexDim2D},
                                                   std::tuple{Fenwright::kTexDimCube, cube, Fenwright::kTexDimCube}})
    {
        Fenwright::TexEnv empty;
        empty.declaredDimension = declared;
        empty.currentDimension = declared;
        Fenwright::TextureBinding binding;
        Fenwright::PrepareTexEnvBinding(empty, FastPropertyName::Init("_Nothing"), sheet, binding);
        EXPECT_EQ(binding.textureID, texture) << declared;
        EXPECT_EQ(binding.GetDimension(), bound) << declared;
    }
    std::vector<Object*> textures;
    FindObjectsOfClass(ClassID::Texture2D, &textures);
    const auto find = [&](TextureID id) -> const Texture2D* {
        for (Object* object : textures)
        {
            const auto* texture = static_cast<const Texture2D*>(object);
            if (texture->GetDeviceTextureID() == id)
                return texture;
        }
        return nullptr;
    };
    const Texture2D* grey = find(flat);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->GetDataWidth(), 16);
    EXPECT_EQ(grey->GetDataHeight(), 16);
    EXPECT_EQ(grey->GetTextureFormat(), kTexFormatRGBA32);
    EXPECT_FALSE(grey->HasMipMap());
    EXPECT_EQ(grey->GetSettings().m_WrapMode, GLTextureSettings::kWrapRepeat);
    const std::uint8_t* pixels = grey->GetRawImageData();
    EXPECT_THAT(Bytes(pixels, pixels + 4), ElementsAre(128, 128, 128, 128));
    EXPECT_THAT(Bytes(pixels + 255 * 4, pixels + 256 * 4), ElementsAre(128, 128, 128, 128));
    const Texture2D* cubemap = find(cube);
    ASSERT_NE(cubemap, nullptr);
    EXPECT_EQ(cubemap->GetClassID(), ClassID::Cubemap);
    EXPECT_EQ(cubemap->GetSettings().m_WrapMode, GLTextureSettings::kWrapClamp);
    ASSERT_EQ(cubemap->GetImageCount(), 6);
    for (int face = 0; face < 6; ++face)
    {
        const std::uint8_t* texel = cubemap->GetRawImageData(face);
        EXPECT_THAT(Bytes(texel, texel + 4), ElementsAre(128, 128, 128, 128)) << face;
    }
}

// A device with volume textures gets a grey volume for the third dimension and the dither volume under its name:
// slice s of the first eight sets the texels whose threshold lies below s, slice 15 - s the others. This device
// cannot upload volumes and says so, but the volumes hold their texels.
TEST_F(TextureUploadTest, ADeviceWithVolumesGetsTheGreyAndTheDitherVolumes)
{
    const ScopedVolumeSupport volumes;
    const LogCapture log;
    InitializeBuiltinTextures();
    std::vector<Object*> found;
    FindObjectsOfClass(ClassID::Texture3D, &found);
    Texture3D* grey = nullptr;
    Texture3D* dither = nullptr;
    for (Object* object : found)
    {
        auto* volume = static_cast<Texture3D*>(object);
        (volume->GetDepth() == 1 ? grey : dither) = volume;
    }
    ASSERT_NE(grey, nullptr);
    ASSERT_NE(dither, nullptr);
    EXPECT_EQ(GetBuiltinDefaultTextureID(Fenwright::kTexDim3D), grey->GetDeviceTextureID());
    EXPECT_NE(grey->GetDeviceTextureID(), 0u);
    EXPECT_EQ(grey->GetTextureFormat(), kTexFormatRGBA32);
    EXPECT_THAT(Bytes(grey->GetImageData(), grey->GetImageData() + 4), ElementsAre(128, 128, 128, 128));

    EXPECT_EQ(
        Device().GetBuiltinParamValues().GetTexEnv(*Fenwright::FindBuiltinTexture("_DitherMaskLOD")).assignedTextureID,
        dither->GetDeviceTextureID());
    EXPECT_EQ(dither->GetHideFlags(), HideFlags::HideAndDontSave);
    EXPECT_EQ(dither->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_EQ(dither->GetDataWidth(), 4);
    EXPECT_EQ(dither->GetDataHeight(), 4);
    ASSERT_EQ(dither->GetDepth(), 16);
    EXPECT_EQ(dither->GetSettings().m_FilterMode, GLTextureSettings::kFilterNearest);
    EXPECT_EQ(dither->GetSettings().m_WrapMode, GLTextureSettings::kWrapRepeat);
    // Texels row by row; '#' is 255.
    const std::pair<int, const char*> slices[] = {
        {0, "................"},  {1, "#..............."},  {3, "#.......#.#....."},
        {5, "#.#..#..#.#....."},  {7, "#.#..#..#.#..#.#"},  {8, ".#.##.##.#.##.#."},
        {10, ".#.##.##.#.#####"}, {14, ".###############"}, {15, "################"},
    };
    for (const auto& [slice, texels] : slices)
    {
        std::string seen;
        for (int texel = 0; texel < 16; ++texel)
            seen += dither->GetImageData()[slice * 16 + texel] == 255 ? '#' : '.';
        EXPECT_EQ(seen, texels) << slice;
    }
}

TEST_F(TextureUploadTest, AnOpenGLES1DeviceHasNoCubemapsAndMakesNoneOfItsOwn)
{
    RecreateDevice(kGfxRendererGLES1);
    EXPECT_FALSE(GetGraphicsCaps().hasCubeMapTexture);
    EXPECT_FALSE(GetGraphicsCaps().hasRenderToCubemap);
    LogCapture log;
    InitializeBuiltinTextures();
    EXPECT_EQ(GetBuiltinDefaultTextureID(Fenwright::kTexDimCube), 0u);
    ASSERT_NE(GetBuiltinWhiteTexture(), nullptr);
    EXPECT_TRUE(GetBuiltinWhiteTexture()->IsUploaded());
    // A cubemap of the content is skipped without a word, as on any device without cubemaps.
    Cubemap& cube = Make<Cubemap>();
    ASSERT_TRUE(cube.InitCubemap(4, 4, kTexFormatRGBA32, 0));
    cube.UploadTexture(true);
    EXPECT_FALSE(cube.IsUploaded());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(TextureUploadTest, UnreadableTexturesDropTheirPixelsAndKeepTheirDeviceCopy)
{
    Texture2D& texture = Make(2, 2, kTexFormatRGBA32);
    Fill(texture, Bytes(16, 200));
    texture.Apply(false, true);
    EXPECT_EQ(texture.GetRawImageData(), nullptr);
    ASSERT_TRUE(texture.IsUploaded());
    ReloadAllTextures(true, true, false);
    EXPECT_TRUE(texture.IsUploaded());
    DrawTexture(texture);
    const std::array<std::uint8_t, 4> pixel = ReadPixel(32, 32);
    EXPECT_TRUE(IsNearColor({pixel[0], pixel[1], pixel[2], 200}, {200, 200, 200, 200}));
}

TEST_F(TextureUploadTest, ImageBytesLoadIntoATextureThatDroppedItsPixels)
{
    Texture2D& texture = Make(1, 1, kTexFormatARGB32);
    texture.Apply(false, true);
    ASSERT_EQ(texture.GetRawImageData(), nullptr);
    // One green pixel of the same size and format: the texture must take new memory for it.
    const Bytes png = HandMade::MakePNG(1, 1, 8, 2, {{0, 255, 0}});
    EXPECT_TRUE(LoadImageIntoTexture(texture, png.data(), png.size(), false, false));
    DrawTexture(texture);
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {0, 255, 0, 255}));
}
// The lightmap list keeps its textures' device IDs beside the references; an empty or vanished one is 0.
TEST_F(TextureUploadTest, LightmapSettingsKeepTheDeviceTexturesOfTheirLightmaps)
{
    using TextureIDs = std::array<std::uint32_t, 3>;
    Texture2D& lightmap = Make(1, 1, kTexFormatRGBA32);
    const std::uint32_t id = lightmap.GetDeviceTextureID();
    ASSERT_NE(id, 0u);
    auto& settings = *CreateObject<LightmapSettings>();
    LightmapData entries[2];
    entries[0].m_Lightmap = &lightmap;
    entries[1].m_IndirectLightmap = &lightmap;
    settings.AppendLightmaps(entries);
    EXPECT_THAT(settings.GetTextureIDs(), ElementsAre(TextureIDs{id, 0, 0}, TextureIDs{0, id, 0}));

    DestroySingleObject(&lightmap);
    // An empty append changes nothing; loading builds the table again.
    settings.AppendLightmaps({});
    EXPECT_THAT(settings.GetTextureIDs(), ElementsAre(TextureIDs{id, 0, 0}, TextureIDs{0, id, 0}));
    settings.OnLoaded(LoadMode::FromFile);
    EXPECT_THAT(settings.GetTextureIDs(), ElementsAre(TextureIDs{0, 0, 0}, TextureIDs{0, 0, 0}));
    DestroySingleObject(&settings);
}

// A video frame goes up through the same context as the device's textures, in the frame before them. A texture whose
// rows are not a multiple of 4 bytes then reads its rows as the device packed them: none skewed, nothing past its end.
TEST_F(TextureUploadTest, ATextureUploadedRightAfterAVideoFrameKeepsItsRows)
{
    VideoSampling video;
    InitVideoSampling(video);
    const PixelBuffer frame{2, 2, 8, Bytes(16, 128)};
    ASSERT_NE(UploadVideoSample(video, frame, 2, 2), 0u);

    // 3 x 3 RGB24, rows of 9 bytes; every pixel its own colour.
    Texture2D& texture = Make(3, 3, kTexFormatRGB24);
    const auto colorOf = [](int x, int y) {
        const int index = y * 3 + x;
        return std::array<int, 4>{index * 30, 250 - index * 25, (index % 3) * 120, 255};
    };
    Bytes pixels;
    for (int y = 0; y < 3; ++y)
    {
        for (int x = 0; x < 3; ++x)
        {
            const std::array<int, 4> color = colorOf(x, y);
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(color[0]), static_cast<std::uint8_t>(color[1]),
                                         static_cast<std::uint8_t>(color[2])});
        }
    }
    Fill(texture, pixels);
    texture.UploadTexture(false);
    DrawTexture(texture);
    SavePng("TextureUploadAfterVideoFrame");
    ReleaseVideoSampling(video);
    for (int y = 0; y < 3; ++y)
    {
        for (int x = 0; x < 3; ++x)
            EXPECT_TRUE(IsNearColor(ReadPixel(x * kWidth / 3 + 10, y * kHeight / 3 + 10), colorOf(x, y), 0))
                << x << ", " << y;
    }
}

// The texture that the log callback below destroys while the upload queue is walked.
Texture2D* g_TextureTheLogDestroys = nullptr;

// As a script's log callback may do: on the upload's complaint, destroy another texture that waits in the queue.
void DestroyAQueuedTextureOnTheComplaint(std::string_view message, std::string_view, LogType)
{
    if (g_TextureTheLogDestroys != nullptr && message.find("pixels could not be decoded") != std::string_view::npos)
        DestroySingleObject(std::exchange(g_TextureTheLogDestroys, nullptr));
}

TEST_F(TextureUploadTest, ATextureDestroyedByWhatAnUploadLogsLeavesTheQueueBeingUploaded)
{
    // Without non-power-of-two support a 3 x 3 texture goes up through a scaled copy, and a format that no decoder
    // takes leaves that copy undecoded, with a complaint in the log.
    GetGraphicsCaps().npot = kNPOTNone;
    Texture2D& undecodable = Make(3, 3, kTexFormatForeign38);
    Texture2D& destroyed = Make(4, 4, kTexFormatRGBA32);
    Texture2D& kept = Make(4, 4, kTexFormatRGBA32);
    Fill(kept, Bytes(64, 90));
    const TextureID destroyedID = destroyed.GetDeviceTextureID();
    for (Texture2D* texture : {&undecodable, &destroyed, &kept})
        texture->OnLoadedThreaded();
    ASSERT_EQ(Texture2D::GetUploadQueueLength(), 3u);

    g_TextureTheLogDestroys = &destroyed;
    SetScriptLogCallback(DestroyAQueuedTextureOnTheComplaint, false);
    Texture2D::ProcessUploadQueue();
    SetScriptLogCallback(nullptr, false);
    EXPECT_EQ(g_TextureTheLogDestroys, nullptr) << "the upload did not complain";
    g_TextureTheLogDestroys = nullptr;
    EXPECT_EQ(Texture2D::GetUploadQueueLength(), 0u);
    EXPECT_EQ(static_cast<GfxDeviceGLES20&>(Device()).GetGLTextureName(destroyedID), 0u);
    ASSERT_TRUE(kept.IsUploaded());
    DrawTexture(kept);
    const std::array<std::uint8_t, 4> pixel = ReadPixel(32, 32);
    EXPECT_TRUE(IsNearColor({pixel[0], pixel[1], pixel[2], 90}, {90, 90, 90, 90}));
}
} // namespace
