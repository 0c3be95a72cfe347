// Draws outside the cameras on Mesa: a texture rectangle in screen pixels with unscaled borders, and a blit that
// samples once for each offset. Each test also leaves a PNG beside the test program.
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/ImmediateDraws.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/ScriptMapper.h"
#include "Graphics/Shaders/Shader.h"
#include "Graphics/Textures/Texture2D.h"
#include "Objects/Managers/ManagerContext.h"
#include "Scripting/ScriptingClasses.h"
#include "Tests/Support/GraphicsTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <cstring>
#include <vector>

namespace
{
// The texture as it is, with back faces culled as passes do unless they say otherwise.
constexpr const char* kPlainText = R"(Shader "Test/Plain" {
    Properties { _MainTex ("Base", 2D) = "white" {} }
    SubShader { Pass { ZTest Always SetTexture [_MainTex] { combine texture } } }
})";

// Adds what it samples to the target.
constexpr const char* kAddText = R"(Shader "Test/Add" {
    Properties { _MainTex ("Base", 2D) = "white" {} }
    SubShader { Pass { ZTest Always Cull Off Blend One One SetTexture [_MainTex] { combine texture } } }
})";

class ImmediateDrawTest : public GraphicsTest
{
protected:
    void RegisterTestClasses() override
    {
        RegisterScriptingClasses();
        RegisterGraphicsClasses();
    }

    void SetUp() override
    {
        GraphicsTest::SetUp();
        m_Mapper = CreateObject<ScriptMapper>();
        SetManagerInContext(ManagerSlot::ScriptMapper, m_Mapper);
        GetRenderManager().SetWindowRect({0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight)});
    }

    void TearDown() override
    {
        SetManagerInContext(ManagerSlot::ScriptMapper, nullptr);
        GraphicsTest::TearDown();
    }

    Material& MakeMaterial(std::string_view text)
    {
        Shader* shader = CreateObject<Shader>();
        shader->ResetDefaults();
        shader->SetScriptText(text, false);
        m_Mapper->AddShader(*shader, shader->GetParsedName());
        return *Material::CreateMaterial(*shader, HideFlags::None);
    }

    // One row of pixels, left to right, RGBA.
    Texture2D& MakeRow(const std::vector<std::uint8_t>& rgba)
    {
        auto* texture = CreateObject<Texture2D>();
        texture->ResetDefaults();
        const int width = static_cast<int>(rgba.size() / 4);
        EXPECT_TRUE(texture->InitTexture(width, 1, kTexFormatRGBA32, 0));
        texture->GetSettings().m_FilterMode = GLTextureSettings::kFilterNearest;
        texture->GetSettings().m_WrapMode = GLTextureSettings::kWrapClamp;
        texture->ApplySettings();
        std::memcpy(texture->GetRawImageData(), rgba.data(), rgba.size());
        texture->UploadTexture(false);
        return *texture;
    }

    ScriptMapper* m_Mapper = nullptr;
};

TEST_F(ImmediateDrawTest, ATextureRectangleKeepsItsBordersAndCountsRowsFromTheTop)
{
    // Red, green, blue: a border of one texel at each side.
    Texture2D& row = MakeRow({255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255});
    Material& plain = MakeMaterial(kPlainText);

    // 48 pixels wide at the top of the target.
    DrawTextureRect({8.0f, 4.0f, 48.0f, 16.0f}, &row, {0.0f, 0.0f, 1.0f, 1.0f}, {1, 1, 0, 0}, {255, 255, 255, 255},
                    &plain);
    SavePng("ImmediateDrawBorders");
    const int topRow = kHeight - 1 - 10;
    EXPECT_TRUE(IsNearColor(ReadPixel(8, topRow), {255, 0, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(10, topRow), {0, 255, 0, 255})) << "stretched middle, not a third of red";
    EXPECT_TRUE(IsNearColor(ReadPixel(53, topRow), {0, 255, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(55, topRow), {0, 0, 255, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 10), {0, 0, 0, 255})) << "nothing near the bottom";

    // Without borders the three texels share the width.
    DrawTextureRect({8.0f, 40.0f, 48.0f, 16.0f}, &row, {0.0f, 0.0f, 1.0f, 1.0f}, {}, {255, 255, 255, 255}, &plain);
    EXPECT_TRUE(IsNearColor(ReadPixel(12, kHeight - 1 - 48), {255, 0, 0, 255}));
}

TEST_F(ImmediateDrawTest, AMultiTapBlitSamplesOnceForEachOffset)
{
    // Black, then grey: an offset of one texel moves the grey under the left half.
    Texture2D& row = MakeRow({0, 0, 0, 255, 100, 100, 100, 255});
    Material& add = MakeMaterial(kAddText);

    const Vector2f offsets[] = {{0.0f, 0.0f}, {1.0f, 0.0f}};
    BlitMultiTap(&row, nullptr, add, offsets);
    SavePng("ImmediateDrawMultiTap");
    EXPECT_TRUE(IsNearColor(ReadPixel(8, 32), {100, 100, 100, 255}, 4)) << "the left half sampled grey once";
    EXPECT_TRUE(IsNearColor(ReadPixel(56, 32), {200, 200, 200, 255}, 4)) << "the right half twice";

    LogCapture log;
    BlitMaterial(&row, nullptr, add, 3, true);
    EXPECT_THAT(log.Messages(), testing::ElementsAre("Invalid pass number for Graphics.Blit"));
}
} // namespace
