// Blits on Mesa: the engine's plain copy from its own shader file, one that samples once for each offset, and a pass
// the material does not have. Each test also leaves a PNG beside the test program.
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
#include "Tests/Support/SourceFolder.h"

#include <gmock/gmock.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{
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

TEST_F(ImmediateDrawTest, ThePlainCopyIsMadeFromTheEnginesCopyShader)
{
    std::ifstream file(GetSourceFolder() / "Content/Builtin/Internal-BlitCopy.shader");
    std::stringstream text;
    text << file.rdbuf();
    MakeMaterial(text.str());
    // Red, then green: the left half of the screen red, the right half green.
    Texture2D& row = MakeRow({255, 0, 0, 255, 0, 255, 0, 255});

    Material* copy = GetBlitCopyMaterial();
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetShader()->GetName(), "Hidden/BlitCopy");
    EXPECT_EQ(GetBlitCopyMaterial(), copy) << "made once";
    BlitMaterial(&row, nullptr, *copy, -1, true);
    SavePng("ImmediateDrawCopy");
    EXPECT_TRUE(IsNearColor(ReadPixel(8, 32), {255, 0, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(56, 32), {0, 255, 0, 255}));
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
