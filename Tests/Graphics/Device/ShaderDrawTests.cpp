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
// Fixture for tests that draw one quad with a shader given as text and read the pixels back. A
// quad from x -1 to 0 or from 0 to 1 fills one half of the target, so x 16 is read in the left
// half and x 48 in the right half.
class ShaderDraw : public GraphicsTest
{
protected:
    void RegisterTestClasses() override { RegisterGraphicsClasses(); }

    Shader& MakeShader(const char* text)
    {
        Shader* shader = CreateObject<Shader>();
        shader->ResetDefaults();
        // EXPECT rather than ASSERT, since a failed ASSERT returns without a value and this method
        // must return a reference. A failure prints the whole shader text.
        EXPECT_TRUE(shader->SetScriptText(text, true)) << text;
        return *shader;
    }

    // Makes a 2x2 texture with the same colour in all four texels, so what a stage samples does
    // not depend on texture coordinates or filtering.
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

    // Draws a quad from (x0, -1) to (x1, 1) at depth z through pass 0 of the material. It returns
    // void so that it can use ASSERT, which leaves this helper but not the test that called it.
    void DrawWith(Material& material, float x0, float x1, float z = 0.0f)
    {
        QuadGeometry quad;
        // Red is half and the other channels are full, so a shader that multiplies by the vertex
        // colour shows a halved red and one that ignores it does not.
        quad.AddQuad(x0, -1, x1, 1, z, {128, 255, 255, 255});
        VBO* vbo = Device().CreateVBO();
        vbo->UpdateVertexData(quad.GetVertexData());
        vbo->UpdateIndexData(quad.GetIndexData());
        // The pass must be set before the draw: it yields the bindings that say which vertex
        // channels feed the shader, and DrawVBO needs them.
        const Fenwright::ParserChannelBindings* bindings = material.SetPass(0);
        ASSERT_NE(bindings, nullptr);
        // Six indices over four vertices: the quad as two triangles.
        vbo->DrawVBO(VertexChannelBindings(*bindings), 0, 6, kPrimitiveTriangles, 0, 4);
        Device().DeleteVBO(vbo);
    }
};
} // namespace

// The program outputs _Tint alone and binds no colour, so the quad's vertex colour has no part in
// the result. The fog comes from the pass state, not from the program's text.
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
    // Linear fog from 0 to 1 at distance 0.5 keeps half of the green tint and adds half of the
    // blue fog colour: (0, 0.5, 0.5).
    EXPECT_TRUE(IsNearColor(ReadPixel(48, 32), {0, 128, 128, 255}));
}

// Covers a constant taken from a property, a literal constant, and a second stage with separate
// colour and alpha forms.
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
    // Stage one: (0.5, 1, 1, 1) * (1, 0.5, 0, 1) = (0.5, 0.5, 0, 1). Stage two adds 0.25 to blue
    // and takes alpha from the previous stage, which stays 1.
    EXPECT_TRUE(IsNearColor(ReadPixel(16, 32), {128, 128, 64, 255}));
    // The half that the quad does not cover keeps the black background.
    EXPECT_TRUE(IsNearColor(ReadPixel(48, 32), {0, 0, 0, 255}));
}

// Two stages read two different textures, and the second also reads a constant from a property.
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
    // Textures are set by property name and instance ID. They replace the "white" defaults, which
    // would leave green at full.
    material->SetTexture(Fenwright::FastPropertyName::Init("_MainTex"), MakeTexture({1, 0.5f, 0, 1}).GetInstanceID());
    material->SetTexture(Fenwright::FastPropertyName::Init("_Detail"), MakeTexture({1, 1, 0.5f, 1}).GetInstanceID());
    DrawWith(*material, -1, 0);
    SavePng("ShaderTwoTextures");
    // Vertex colour times _MainTex is (0.5, 0.5, 0, 1). Times _Detail it is unchanged, as blue is
    // already 0, and the constant then adds 0.25 to blue.
    EXPECT_TRUE(IsNearColor(ReadPixel(16, 32), {128, 128, 64, 255}));
}

TEST_F(ShaderDraw, EachCombinerFormMixesTheStagesAsWritten)
{
    // The first stage gives (0.8, 0.4, 0.2, 0.5); the second combines it with (0.5, 0.25, 0.75, 0.25).
    struct Case
    {
        const char* combine;
        std::array<int, 3> expected;
    };
    // Results are clamped to 0 to 1. The form +- adds and takes off 0.5: 0.4 + 0.25 - 0.5 = 0.15,
    // or 38. The lerp weighs by the constant's alpha: 0.8 * 0.25 + 0.5 * 0.75 = 0.575, or 147. The
    // dot3 form is 4 * (0 + 0.0625 + 0.0625) = 0.5 in all three channels, each component first
    // being lowered by 0.5.
    const Case cases[] = {
        {"previous +- constant", {204, 38, 115}},
        {"previous - constant", {77, 38, 0}},
        {"previous lerp(constant) constant", {147, 73, 156}},
        {"previous * constant + constant", {230, 89, 230}},
        {"previous * constant +- constant", {102, 0, 102}},
        {"previous * previous - constant", {36, 0, 0}},
        {"constant dot3 constant", {128, 128, 128}},
        {"One - previous", {51, 153, 204}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.combine);
        // The stages combine constants and the previous result only, so _Dummy needs no property
        // and no texture.
        const std::string text = std::string(R"(Shader "Test/Forms" { SubShader { Pass { ZTest Always Cull Off
            SetTexture [_Dummy] { constantColor (0.8, 0.4, 0.2, 0.5) combine constant }
            SetTexture [_Dummy] { constantColor (0.5, 0.25, 0.75, 0.25) combine )") +
                                 c.combine + " } } } }";
        Shader& shader = MakeShader(text.c_str());
        ASSERT_TRUE(shader.IsSupported());
        // Cleared for each case, so that a draw that fails cannot pass on the pixel of the case
        // before.
        Device().Clear(kClearColor, {0, 0, 0, 1}, 1.0f, 0);
        DrawWith(*Material::CreateMaterial(shader, HideFlags::None), -1, 1);
        const auto pixel = ReadPixel(32, 32);
        // Alpha is compared with itself, which leaves it out of the check.
        EXPECT_TRUE(IsNearColor(pixel, {c.expected[0], c.expected[1], c.expected[2], pixel[3]}))
            << testing::PrintToString(pixel);
    }
}

TEST_F(ShaderDraw, TheAlphaTestKeepsOnlyWhatItsComparisonPasses)
{
    // A red quad of alpha 0.5 over blue.
    struct Case
    {
        const char* test;
        bool drawn;
    };
    // The references for the ordering comparisons lie 0.25 to either side of the quad's alpha, so
    // rounding alpha to 8 bits cannot change an outcome.
    const Case cases[] = {
        {"AlphaTest Never 0.5", false},    {"AlphaTest Less 0.75", true},    {"AlphaTest Less 0.25", false},
        {"AlphaTest LEqual 0.75", true},   {"AlphaTest LEqual 0.25", false}, {"AlphaTest NotEqual 0.25", true},
        {"AlphaTest GEqual 0.25", true},   {"AlphaTest GEqual 0.75", false}, {"AlphaTest Always 0.5", true},
        {"AlphaTest Greater 0.75", false}, {"AlphaTest Greater 0.25", true}, {"AlphaTest Off", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.test);
        const std::string text = std::string(R"(Shader "Test/AlphaTest" { SubShader { Pass { ZTest Always Cull Off )") +
                                 c.test +
                                 R"( SetTexture [_Dummy] { constantColor (1, 0, 0, 0.5) combine constant } } } })";
        Shader& shader = MakeShader(text.c_str());
        ASSERT_TRUE(shader.IsSupported());
        Device().Clear(kClearColor, {0, 0, 1, 1}, 1.0f, 0);
        DrawWith(*Material::CreateMaterial(shader, HideFlags::None), -1, 1);
        const auto pixel = ReadPixel(32, 32);
        // Red and blue are both checked: a drawn quad must replace the blue, and a rejected one
        // must leave it whole.
        EXPECT_EQ(pixel[0] > 128, c.drawn) << testing::PrintToString(pixel);
        EXPECT_EQ(pixel[2] > 128, !c.drawn) << testing::PrintToString(pixel);
    }
}
