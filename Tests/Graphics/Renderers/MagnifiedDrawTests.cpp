// A camera finds the draws that show their texture magnified in every triangle, whose texture the device may then read
// at its base level alone.
#include "Graphics/Cameras/MagnifiedDraws.h"
#include "Graphics/Textures/Texture2D.h"
#include "Tests/Graphics/Renderers/RendererDrawTest.h"

#include <string>
#include <vector>

namespace
{
// The widgets' plain shader, which samples its texture at the first texture coordinates as they are.
constexpr const char* kWidgetShader = R"(
Shader "Test/Widget" {
    Properties { _MainTex ("Base", 2D) = "white" {} }
    SubShader {
        Tags { "Queue" = "Transparent" }
        Cull Off
        ZWrite Off
        Pass {
            Tags { "Placement" = "ModelViewProjection" "MainTexCoords" = "TexCoord0" }
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
                    "!!GLES
varying mediump vec2 uv;
#ifdef VERTEX
attribute vec4 velto_Vertex;
attribute vec4 velto_MultiTexCoord0;
uniform highp mat4 velto_MatrixMVP;
void main()
{
    gl_Position = velto_MatrixMVP * velto_Vertex;
    uv = velto_MultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
void main()
{
    gl_FragColor = texture2D(_MainTex, uv);
}
#endif
"
                }
            }
        }
    }
})";

class MagnifiedDraws : public RendererDrawTest
{
protected:
    // A quad of `side` pixels of the 64 x 64 target under an orthographic camera, showing the whole of an 8 x 8
    // texture.
    MeshRenderer& MakeWidget(float side, bool mipMaps, const std::string& shaderText)
    {
        auto* texture = CreateObject<Texture2D>();
        texture->ResetDefaults();
        EXPECT_TRUE(texture->InitTexture(8, 8, kTexFormatRGBA32, mipMaps ? Texture2D::kMipmapMask : 0));
        texture->UploadTexture(true);
        Material& material = MakeMaterial(MakeShader(shaderText.c_str()));
        material.SetTexture(Fenwright::FastPropertyName::Init("_MainTex"), texture->GetInstanceID());
        m_Texture = texture->GetDeviceTextureID();
        Mesh& mesh = MakeQuadMesh();
        const std::vector<Vector2f> uv = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        mesh.SetUV(0, uv.data(), uv.size());
        return MakeMeshObject("Widget", mesh, material, {0, 0, 5}, {side / kHeight, side / kHeight, 1});
    }

    // The texture the camera finds magnified in its one draw.
    std::uint32_t MagnifiedTexture(Camera& camera)
    {
        Renderer::UpdatePendingRenderers();
        std::vector<RenderEntry> entries;
        std::vector<int> visible;
        camera.Cull(entries, visible);
        EXPECT_EQ(1u, entries.size());
        const GfxViewport viewport{0, 0, kWidth, kHeight};
        return entries.empty() ? 0 : MagnifiedTextureOf(entries[0], camera.GetWorldToClipMatrix(), viewport);
    }

    std::uint32_t m_Texture = 0;
};
} // namespace

TEST_F(MagnifiedDraws, OnlyADrawThatMagnifiesItsMipMappedTextureEverywhereIsFound)
{
    const std::string untagged = [] {
        std::string text = kWidgetShader;
        text.replace(text.find("\"MainTexCoords\""), std::string("\"MainTexCoords\" = \"TexCoord0\"").size(), "");
        return text;
    }();
    struct Case
    {
        const char* name;
        float side;
        bool mipMaps;
        const std::string& shader;
        bool found;
    };
    const std::string tagged = kWidgetShader;
    const std::vector<Case> cases = {
        {"8 texels over 64 pixels", 64, true, tagged, true},
        {"8 texels over 12 pixels", 12, true, tagged, true},
        {"8 texels over 10 pixels, too near one to one", 10, true, tagged, false},
        {"8 texels over 4 pixels", 4, true, tagged, false},
        {"no mip chain", 64, false, tagged, false},
        {"a pass that does not say where it samples", 64, true, untagged, false},
    };
    // The second time round the shader system was started again, and the names the check looks up have other ids.
    for (const bool again : {false, true})
    {
        if (again)
            StartAgainWithOtherIDs();
        for (const Case& test : cases)
        {
            SCOPED_TRACE(std::string(test.name) + (again ? ", started again" : ""));
            Camera& camera = MakeCamera("Camera", {0, 0, 0, 1});
            camera.SetOrthographic(true);
            camera.SetOrthographicSize(1);
            MeshRenderer& widget = MakeWidget(test.side, test.mipMaps, test.shader);
            EXPECT_EQ(test.found ? m_Texture : 0u, MagnifiedTexture(camera));
            DestroyGameObjectHierarchy(*widget.GetGameObject());
            DestroyGameObjectHierarchy(*camera.GetGameObject());
        }
    }
    EXPECT_TRUE(m_Log.Errors().empty());
}
