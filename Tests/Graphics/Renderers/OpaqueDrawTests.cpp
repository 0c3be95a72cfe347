// A camera draws without blending only what is opaque, so that the pixels are those blending would give.
#include "Graphics/Cameras/OpaqueDraws.h"
#include "Graphics/Textures/Texture2D.h"
#include "Tests/Graphics/Renderers/RendererDrawTest.h"

#include <GLES2/gl2.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
// The widgets' plain shader: the texture times the vertex colour, blended by its alpha.
constexpr const char* kWidgetShader = R"(
Shader "Test/Widget" {
    Properties { _MainTex ("Base", 2D) = "white" {} }
    SubShader {
        Tags { "Queue" = "Transparent" }
        Cull Off
        ZWrite Off
        Blend SrcAlpha OneMinusSrcAlpha
        Pass {
            Tags { "SourceAlpha" = "TextureTimesVertex" }
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "color" Color
                    Bind "texcoord" TexCoord0
                    "!!GLES
varying lowp vec4 vertexColor;
#ifdef VERTEX
attribute vec4 velto_Vertex;
attribute vec4 velto_Color;
uniform highp mat4 velto_MatrixMVP;
void main()
{
    gl_Position = velto_MatrixMVP * velto_Vertex;
    vertexColor = velto_Color;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
void main()
{
    gl_FragColor = texture2D(_MainTex, vec2(0.5, 0.5)) * vertexColor;
}
#endif
"
                }
            }
        }
    }
})";

using OpaqueDraws = RendererDrawTest;
} // namespace

class OpaqueDrawScene : public OpaqueDraws
{
protected:
    // A quad of the widget shader at depth `z`, scaled by `scale`, of one texture colour and one vertex colour; the
    // texture's pixels become `later` after the upload, which the device does not see.
    MeshRenderer& MakeWidget(const char* name, std::array<float, 4> texel, ColorRGBA vertex, float z, float scale,
                             std::optional<std::array<float, 4>> later = std::nullopt)
    {
        auto* texture = CreateObject<Texture2D>();
        texture->ResetDefaults();
        EXPECT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0));
        for (int y = 0; y < 2; ++y)
        {
            for (int x = 0; x < 2; ++x)
                texture->SetPixel(0, x, y, texel);
        }
        texture->UploadTexture(true);
        for (int y = 0; y < 2 && later; ++y)
        {
            for (int x = 0; x < 2; ++x)
                texture->SetPixel(0, x, y, *later);
        }
        Material& material = MakeMaterial(MakeShader(kWidgetShader));
        material.SetTexture(Fenwright::FastPropertyName::Init("_MainTex"), texture->GetInstanceID());
        Mesh& mesh = MakeQuadMesh();
        const std::vector<ColorRGBA> colors(4, vertex);
        mesh.SetColors32(colors.data(), colors.size());
        return MakeMeshObject(name, mesh, material, {0, 0, z}, {scale, scale, 1});
    }

    std::array<int, 4> CentrePixel()
    {
        std::array<std::uint8_t, 4> rgba{};
        EXPECT_TRUE(Device().ReadPixels(kWidth / 2, kHeight / 2, 1, 1, rgba.data()));
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    // Whether each draw the camera sees, in its drawing order, goes without blending.
    std::vector<bool> OpaqueDraws(Camera& camera)
    {
        Renderer::UpdatePendingRenderers();
        std::vector<RenderEntry> entries;
        std::vector<int> visible;
        camera.Cull(entries, visible);
        SortRenderEntries(entries);
        std::vector<bool> opaque;
        for (const RenderEntry& entry : entries)
            opaque.push_back(DrawsOpaque(entry));
        return opaque;
    }
};

// Over a black background, red texels of alpha 1 or one half, under white vertex colours of alpha 1, one half or 0.
TEST_F(OpaqueDrawScene, OnlyAnOpaqueDrawGoesWithoutBlending)
{
    struct Case
    {
        float texelAlpha;
        std::uint8_t vertexAlpha;
        bool opaque;
        std::array<int, 3> pixel;
        // Opaque pixels set after the upload: the device still shows the uploaded ones.
        bool opaqueLater = false;
    };
    const std::vector<Case> cases = {
        {1.0f, 255, true, {255, 0, 0}}, {0.5f, 255, false, {128, 0, 0}},       {1.0f, 128, false, {128, 0, 0}},
        {1.0f, 0, false, {0, 0, 0}},    {0.5f, 255, false, {128, 0, 0}, true},
    };
    // The second time round the shader system was started again, and the names the check looks up have other ids.
    for (const bool again : {false, true})
    {
        if (again)
            StartAgainWithOtherIDs();
        for (const Case& test : cases)
        {
            SCOPED_TRACE(testing::Message()
                         << "texel alpha " << test.texelAlpha << ", vertex alpha " << int(test.vertexAlpha)
                         << (test.opaqueLater ? ", opaque later" : "") << (again ? ", started again" : ""));
            Camera& camera = MakeCamera("Camera", {0, 0, 0, 1});
            MeshRenderer& widget =
                MakeWidget("Widget", {1, 0, 0, test.texelAlpha}, {255, 255, 255, test.vertexAlpha}, 5, 1,
                           test.opaqueLater ? std::optional(std::array<float, 4>{1, 0, 0, 1}) : std::nullopt);
            const std::vector<bool> opaque = OpaqueDraws(camera);
            ASSERT_EQ(1u, opaque.size());
            EXPECT_EQ(test.opaque, opaque[0]);
            EXPECT_EQ(1, RenderFrame());
            // The state the one draw left: blending on unless it was opaque.
            EXPECT_EQ(!test.opaque, glIsEnabled(GL_BLEND) == GL_TRUE);
            const std::array<int, 4> pixel = CentrePixel();
            for (std::size_t channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(test.pixel[channel], pixel[channel], 1) << channel;
            DestroyGameObjectHierarchy(*widget.GetGameObject());
            DestroyGameObjectHierarchy(*camera.GetGameObject());
        }
    }
    EXPECT_TRUE(m_Log.Errors().empty());
}
