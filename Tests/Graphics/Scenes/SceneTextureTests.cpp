// Textures of every kind the content can hold, read from the built files and drawn in a scene that the player loads:
// PNG and JPEG through the image importer, and each block format from blocks written by hand in its asset.
#include "Graphics/Device/GraphicsCaps.h"
#include "Graphics/Renderers/MeshRenderer.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Textures/Texture2D.h"
#include "Objects/ObjectRegistry.h"
#include "Tests/Graphics/Scenes/SceneRenderTest.h"

#include <vector>

using testing::IsEmpty;

namespace
{
struct TexelColor
{
    int x;
    int y;
    SceneRenderTest::Rgba color; // as drawn: blended by the texel's alpha over black
};

struct TextureCase
{
    const char* name;
    int width;
    int height;
    std::vector<TexelColor> texels;
};

// Each texel's colour as the format's definition gives it for those blocks, then times its alpha.
const TextureCase kCases[] = {
    {"Bars", 3, 1, {{0, 0, {255, 0, 0}}, {1, 0, {0, 255, 0}}, {2, 0, {0, 0, 255}}}},
    {"Checker", 2, 2, {{0, 0, {0, 255, 0}}, {1, 0, {0, 0, 255}}, {0, 1, {255, 255, 255}}, {1, 1, {255, 0, 0}}}},
    {"Photo",
     16,
     16,
     {{2, 2, {255, 255, 255}}, {13, 2, {128, 128, 128}}, {2, 13, {255, 255, 0}}, {13, 13, {0, 255, 255}}}},
    {"DXT1", 4, 4, {{0, 0, {255, 0, 0}}, {1, 2, {0, 0, 255}}, {2, 1, {170, 0, 85}}, {3, 3, {85, 0, 170}}}},
    {"DXT3", 4, 4, {{0, 0, {0, 0, 0}}, {3, 0, {51, 0, 0}}, {1, 2, {153, 0, 0}}, {3, 3, {255, 0, 0}}}},
    {"DXT5",
     4,
     4,
     {{0, 0, {255, 0, 0}}, {1, 0, {0, 0, 0}}, {2, 0, {219, 0, 0}}, {3, 0, {36, 0, 0}}, {2, 2, {255, 0, 0}}}},
    {"ATC_RGB", 4, 4, {{0, 1, {255, 0, 0}}, {1, 1, {159, 0, 96}}, {2, 1, {96, 0, 159}}, {3, 1, {0, 0, 255}}}},
    {"ATC_RGBA", 4, 4, {{0, 0, {255, 0, 0}}, {1, 0, {0, 0, 0}}, {2, 0, {219, 0, 0}}, {3, 3, {255, 0, 0}}}},
    {"ETC1", 4, 4, {{0, 0, {247, 0, 0}}, {1, 3, {255, 2, 2}}, {2, 0, {2, 255, 2}}, {3, 3, {2, 255, 2}}}},
    {"ETC2_RGB", 4, 4, {{0, 0, {255, 0, 0}}, {1, 0, {6, 255, 6}}, {2, 0, {0, 255, 0}}, {3, 0, {0, 249, 0}}}},
    {"ETC2_RGB_A1", 4, 4, {{0, 0, {132, 0, 0}}, {2, 0, {0, 0, 0}}, {3, 0, {124, 0, 0}}}},
    {"ETC2_RGBA", 4, 4, {{0, 0, {133, 0, 0}}, {1, 0, {128, 1, 1}}, {2, 0, {1, 128, 1}}}},
    {"EAC_R", 4, 4, {{0, 0, {94, 0, 0}}, {0, 1, {128, 0, 0}}, {3, 3, {128, 0, 0}}}},
    {"EAC_R_SIGNED", 4, 4, {{0, 0, {30, 0, 0}}, {3, 3, {30, 0, 0}}}},
    {"EAC_RG", 4, 4, {{0, 0, {94, 94, 0}}, {2, 1, {128, 128, 0}}}},
    {"EAC_RG_SIGNED", 4, 4, {{0, 0, {30, 30, 0}}, {3, 2, {30, 30, 0}}}},
    {"PVRTC_RGB4",
     8,
     8,
     {{0, 0, {0, 0, 0}},
      {1, 0, {95, 95, 95}},
      {2, 0, {159, 159, 159}},
      {3, 0, {255, 255, 255}},
      {7, 7, {255, 255, 255}}}},
    {"PVRTC_RGBA4", 8, 8, {{0, 0, {0, 0, 0}}, {1, 0, {95, 95, 95}}, {3, 0, {255, 255, 255}}}},
    {"PVRTC_RGB2", 4, 4, {{0, 3, {255, 255, 255}}, {1, 3, {0, 0, 0}}}},
    {"PVRTC_RGBA2", 4, 4, {{0, 3, {255, 255, 255}}, {1, 3, {0, 0, 0}}}},
};

// Without sides of any length, the device samples a copy padded to 4 x 1 with the image in its corner and the last
// column repeated.
const TextureCase kPaddedBars = {
    "Bars", 4, 1, {{0, 0, {255, 0, 0}}, {1, 0, {0, 255, 0}}, {2, 0, {0, 0, 255}}, {3, 0, {0, 0, 255}}}};

class SceneTextures : public SceneRenderTest
{
protected:
    void SetUp() override
    {
        SceneRenderTest::SetUp();
        LoadScene("Textured");
    }

    // Shows the texture on the square that fills the view, one texel over a block of pixels, and checks the texels.
    void ExpectDrawn(const TextureCase& texture)
    {
        SCOPED_TRACE(texture.name);
        Object* asset = LoadResource(std::string("Textures/") + texture.name);
        ASSERT_NE(ObjectCast<Texture2D>(asset), nullptr);
        auto& renderer = ComponentOf<MeshRenderer>("Square");
        Material& material = *ObjectCast<Material>(FindObjectInMemory(renderer.GetMaterialID(0)));
        material.SetTexture(Fenwright::FastPropertyName::Init("_MainTex"), asset->GetInstanceID());
        RenderFrame();
        Save(texture.name);
        for (const TexelColor& texel : texture.texels)
        {
            EXPECT_THAT(ColorAt((2 * texel.x + 1) * kWidth / (2 * texture.width),
                                (2 * texel.y + 1) * kHeight / (2 * texture.height)),
                        IsNear(texel.color, 3))
                << "texel " << texel.x << ", " << texel.y;
        }
    }
};

TEST_F(SceneTextures, EachImageAndBlockFormatDrawsItsTexels)
{
    for (const TextureCase& texture : kCases)
        ExpectDrawn(texture);
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}

// The driver samples DXT and ETC1 blocks and sides of any length itself. Told that it cannot, the device decodes
// those blocks at upload too, and samples a padded copy of a texture whose sides are no powers of two.
TEST_F(SceneTextures, WhatTheDriverCannotSampleIsDecodedOrPaddedAtUpload)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    for (const TextureFormat format : {kTexFormatDXT1, kTexFormatDXT3, kTexFormatDXT5, kTexFormatETC1_RGB})
        caps.supportsTextureFormat[format] = false;
    caps.npot = kNPOTNone;
    for (const TextureCase& texture : kCases)
        ExpectDrawn(std::string_view(texture.name) == kPaddedBars.name ? kPaddedBars : texture);
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}

// A texture that scripts cannot read keeps its pixels on the device alone: when every texture reloads, it reads them
// from its file again and keeps the settings it was given since.
TEST_F(SceneTextures, AnUnreadableTextureReadsItsFileAgainWhenTexturesReload)
{
    auto* texture = ObjectCast<Texture2D>(LoadResource("Textures/Sealed"));
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->IsUploaded());
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    texture->SetWrapMode(GLTextureSettings::kWrapRepeat);
    ReloadAllTextures(true, true, false);
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(texture->GetSettings().m_WrapMode, GLTextureSettings::kWrapRepeat);
    ExpectDrawn({"Sealed", 1, 1, {{0, 0, {0, 255, 0}}}});
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}
} // namespace

namespace
{
using SceneCubemaps = SceneRenderTest;

TEST_F(SceneCubemaps, ACubemapShowsEachFaceAlongItsAxis)
{
    LoadScene("Cube");
    RenderFrame();
    Save("Cube");
    EXPECT_THAT(ColorAt(60, 32), IsNear(Rgba{255, 0, 0}, 2));
    EXPECT_THAT(ColorAt(4, 32), IsNear(Rgba{0, 255, 0}, 2));
    EXPECT_THAT(ColorAt(32, 60), IsNear(Rgba{0, 0, 255}, 2));
    EXPECT_THAT(ColorAt(32, 4), IsNear(Rgba{255, 255, 0}, 2));
    EXPECT_THAT(ColorAt(32, 32), IsNear(Rgba{255, 255, 255}, 2));

    auto& renderer = ComponentOf<MeshRenderer>("Square");
    Material& material = *ObjectCast<Material>(FindObjectInMemory(renderer.GetMaterialID(0)));
    material.SetFloat(Fenwright::FastPropertyName::Init("_Facing"), -1.0f);
    RenderFrame();
    EXPECT_THAT(ColorAt(32, 32), IsNear(Rgba{255, 0, 255}, 2));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}
} // namespace
