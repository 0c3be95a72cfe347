// Shaders parsed from their text and applied through a material, drawn by the device on Mesa.
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/Shader.h"
#include "Graphics/Textures/Texture2D.h"
#include "Tests/Graphics/Device/QuadGeometry.h"
#include "Tests/Support/GraphicsTest.h"

namespace
{
class ShaderDraw : public GraphicsTest
{
protected:
    void RegisterTestClasses() override { RegisterGraphicsClasses(); }

    Shader& MakeShader(const char* text)
    {
        Shader* shader = CreateObject<Shader>();
        shader->ResetDefaults();
        EXPECT_TRUE(shader->SetScriptText(text, true)) << text;
        return *shader;
    }

    Texture2D& MakeTexture(std::array<float, 4> color)
    {
        Texture2D* texture = CreateObject<Texture2D>();
        texture->ResetDefaults();
        EXPECT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0));
        for (int y = 0; y < 2; ++y)
        {
            for (int x = 0; x < 2; ++x)
                texture->SetPixel(0, x, y, color);
        }
        texture->Apply(false, false);
        return *texture;
    }

    void DrawWith(Material& material, float x0, float x1, float z = 0.0f)
    {
        QuadGeometry quad;
        quad.AddQuad(x0, -1, x1, 1, z, {128, 255, 255, 255});
        VBO* vbo = Device().CreateVBO();
        vbo->UpdateVertexData(quad.GetVertexData());
        vbo->UpdateIndexData(quad.GetIndexData());
        const Fenwright::ParserChannelBindings* bindings = material.SetPass(0);
        ASSERT_NE(bindings, nullptr);
        vbo->DrawVBO(VertexChannelBindings(*bindings), 0, 6, kPrimitiveTriangles, 0, 4);
        Device().DeleteVBO(vbo);
    }
};
} // namespace

TEST_F(ShaderDraw, AGlslShaderDrawsWithItsColourAndFog)
{
    Shader& shader = MakeShader(R"(
Shader "Test/Glsl" {
    Properties { _Tint ("Tint", Color) = (0, 1, 0, 1) }
    SubShader {
        Pass {
            Fog { Mode Linear Range 0, 1 Color (0, 0, 1, 1) }
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    "!!GLES
#ifdef VERTEX
attribute vec4 velto_Vertex;
uniform mat4 velto_MatrixMVP;
void main() { gl_Position = velto_MatrixMVP * velto_Vertex; }
#endif
#ifdef FRAGMENT
precision mediump float;
uniform vec4 _Tint;
void main() { gl_FragColor = _Tint; }
#endif
"
                }
            }
        }
    }
})");
    ASSERT_TRUE(shader.IsSupported());
    Material* material = CreateObject<Material>();
    material->ResetDefaults();
    material->SetShader(&shader);
    DrawWith(*material, 0, 1, 0.5f);
    SavePng("ShaderGlsl");
    EXPECT_TRUE(IsNearColor(ReadPixel(48, 32), {0, 128, 128, 255}));
}

TEST_F(ShaderDraw, ACombinerShaderOfTwoStagesDrawsThroughItsMaterial)
{
    Shader& shader = MakeShader(R"(
Shader "Test/TwoStages" {
    Properties {
        _Tint ("Tint", Color) = (1, 0.5, 0, 1)
        _MainTex ("Base", 2D) = "white" {}
    }
    SubShader {
        Pass {
            ZTest Always
            Cull Off
            BindChannels { Bind "vertex", vertex  Bind "color", color }
            SetTexture [_MainTex] { constantColor [_Tint] combine primary * constant }
            SetTexture [_MainTex] { constantColor (0, 0, 0.25, 0) combine previous + constant, previous }
        }
    }
})");
    ASSERT_TRUE(shader.IsSupported());
    Material* material = CreateObject<Material>();
    material->ResetDefaults();
    material->SetShader(&shader);
    DrawWith(*material, -1, 0);
    SavePng("ShaderTwoStages");
    EXPECT_TRUE(IsNearColor(ReadPixel(16, 32), {128, 128, 64, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(48, 32), {0, 0, 0, 255}));
}

TEST_F(ShaderDraw, ACombinerShaderSamplesTheTexturesOfItsMaterial)
{
    Shader& shader = MakeShader(R"(
Shader "Test/TwoTextures" {
    Properties {
        _MainTex ("Base", 2D) = "white" {}
        _Detail ("Detail", 2D) = "white" {}
        _Tint ("Tint", Color) = (0, 0, 0.25, 0)
    }
    SubShader {
        Pass {
            ZTest Always
            Cull Off
            BindChannels { Bind "vertex", vertex  Bind "color", color  Bind "texcoord", texcoord }
            SetTexture [_MainTex] { combine texture * primary }
            SetTexture [_Detail] { constantColor [_Tint] combine previous * texture + constant }
        }
    }
})");
    Material* material = CreateObject<Material>();
    material->ResetDefaults();
    material->SetShader(&shader);
    material->SetTexture(Fenwright::FastPropertyName::Init("_MainTex"), MakeTexture({1, 0.5f, 0, 1}).GetInstanceID());
    material->SetTexture(Fenwright::FastPropertyName::Init("_Detail"), MakeTexture({1, 1, 0.5f, 1}).GetInstanceID());
    DrawWith(*material, -1, 0);
    SavePng("ShaderTwoTextures");
    EXPECT_TRUE(IsNearColor(ReadPixel(16, 32), {128, 128, 64, 255}));
}
