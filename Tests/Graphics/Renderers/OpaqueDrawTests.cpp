// A camera draws without blending only what is opaque, so that the pixels are those blending would give, and leaves
// out draws that add nothing: those wholly transparent and those that a later opaque quad covers.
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

// Shows what was drawn behind it, through a grab of the target.
constexpr const char* kGrabShader = R"(
Shader "Test/Grab" {
    SubShader {
        Tags { "Queue" = "Transparent" }
        GrabPass { }
        Pass {
            Cull Off
            ZWrite Off
            SetTexture [_GrabTexture] { combine texture }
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
                             std::optional<std::array<float, 4>> later = std::nullopt, bool depthTested = true,
                             const char* stencil = nullptr)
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
        std::string shader = kWidgetShader;
        if (!depthTested)
            shader.replace(shader.find("ZWrite Off"), 10, "ZWrite Off ZTest Always");
        if (stencil != nullptr)
            shader.replace(shader.find("ZWrite Off"), 10, std::string("ZWrite Off ") + stencil);
        Material& material = MakeMaterial(MakeShader(shader.c_str()));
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

    // The camera's plan for what it sees, in its drawing order.
    std::vector<Camera::PlannedDraw> Plan(Camera& camera)
    {
        Renderer::UpdatePendingRenderers();
        std::vector<RenderEntry> entries;
        std::vector<int> visible;
        camera.Cull(entries, visible);
        SortRenderEntries(entries);
        return camera.PlanDraws(entries, {0, 0, kWidth, kHeight});
    }
};

// Over a black background, red texels of alpha 1 or one half, under white vertex colours of alpha 1, one half or 0.
TEST_F(OpaqueDrawScene, OnlyAnOpaqueDrawGoesWithoutBlendingAndAWhollyTransparentOneIsLeftOut)
{
    struct Case
    {
        float texelAlpha;
        std::uint8_t vertexAlpha;
        bool opaque;
        bool leftOut;
        std::array<int, 3> pixel;
        // Opaque pixels set after the upload: the device still shows the uploaded ones.
        bool opaqueLater = false;
    };
    const std::vector<Case> cases = {
        {1.0f, 255, true, false, {255, 0, 0}},        {0.5f, 255, false, false, {128, 0, 0}},
        {1.0f, 128, false, false, {128, 0, 0}},       {1.0f, 0, false, true, {0, 0, 0}},
        {0.5f, 255, false, false, {128, 0, 0}, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "texel alpha " << test.texelAlpha << ", vertex alpha "
                                        << int(test.vertexAlpha) << (test.opaqueLater ? ", opaque later" : ""));
        Camera& camera = MakeCamera("Camera", {0, 0, 0, 1});
        MeshRenderer& widget =
            MakeWidget("Widget", {1, 0, 0, test.texelAlpha}, {255, 255, 255, test.vertexAlpha}, 5, 1,
                       test.opaqueLater ? std::optional(std::array<float, 4>{1, 0, 0, 1}) : std::nullopt);
        const std::vector<Camera::PlannedDraw> plan = Plan(camera);
        ASSERT_EQ(1u, plan.size());
        EXPECT_EQ(test.opaque, plan[0].opaque);
        EXPECT_EQ(test.leftOut, plan[0].leftOut);
        EXPECT_EQ(test.leftOut ? 0 : 1, RenderFrame());
        // The state the one draw left: blending on unless it was opaque.
        if (!test.leftOut)
        {
            EXPECT_EQ(!test.opaque, glIsEnabled(GL_BLEND) == GL_TRUE);
        }
        const std::array<int, 4> pixel = CentrePixel();
        for (std::size_t channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(test.pixel[channel], pixel[channel], 1) << channel;
        DestroyGameObjectHierarchy(*widget.GetGameObject());
        DestroyGameObjectHierarchy(*camera.GetGameObject());
    }
    EXPECT_TRUE(m_Log.Errors().empty());
}

// A half-transparent green quad behind a red opaque one: left out where the red one covers it wholly, drawn where it
// reaches past it on any side; the picture is the same as with every draw made.
TEST_F(OpaqueDrawScene, ADrawWhollyCoveredByALaterOpaqueQuadIsLeftOut)
{
    struct Case
    {
        float scale;
        Vector3f offset;
        bool covered;
        // A pixel outside the red quad where the green one shows when drawn, in viewport units.
        Vector2f outside;
        // A small quad between the two that grabs the target: it shows the green one, which is then drawn.
        bool grabBetween = false;
    };
    const std::vector<Case> cases = {
        {0.5f, {0, 0, 0}, true, {0.5f, 0.7f}},        {2.0f, {0, 0, 0}, false, {0.5f, 0.25f}},
        {1.0f, {1, 1, 0}, false, {0.75f, 0.75f}},     {1.0f, {-1, -1, 0}, false, {0.25f, 0.25f}},
        {0.5f, {0, 0, 0}, false, {0.5f, 0.7f}, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "behind at scale " << test.scale << ", moved by " << test.offset.x);
        Camera& camera = MakeCamera("Camera", {0, 0, 0, 1});
        MeshRenderer& behind = MakeWidget("Behind", {0, 1, 0, 1}, {255, 255, 255, 128}, 6, test.scale);
        behind.GetGameObject()->GetTransform()->SetPosition(Vector3f{0, 0, 6} + test.offset);
        // Untested depth lets the red quad cover whatever was drawn before it.
        MeshRenderer& front =
            MakeWidget("Front", {1, 0, 0, 1}, {255, 255, 255, 255}, 5, 1, std::nullopt, !test.grabBetween);
        MeshRenderer* grab = test.grabBetween
                                 ? &MakeMeshObject("Grab", MakeQuadMesh(), MakeMaterial(MakeShader(kGrabShader)),
                                                   {0, 0, 5.5f}, {0.2f, 0.2f, 1})
                                 : nullptr;
        std::vector<Camera::PlannedDraw> plan = Plan(camera);
        if (grab != nullptr)
        {
            ASSERT_EQ(3u, plan.size());
            EXPECT_FALSE(plan[1].leftOut);
            plan.erase(plan.begin() + 1);
        }
        ASSERT_EQ(2u, plan.size());
        EXPECT_EQ(test.covered, plan[0].leftOut);
        EXPECT_FALSE(plan[1].leftOut);
        EXPECT_TRUE(plan[1].opaque);
        EXPECT_EQ((test.covered ? 1 : 2) + (grab != nullptr ? 1 : 0), RenderFrame());
        const std::array<int, 4> centre = CentrePixel();
        EXPECT_EQ(255, centre[0]);
        EXPECT_EQ(0, centre[1]);
        std::array<std::uint8_t, 4> outside{};
        EXPECT_TRUE(Device().ReadPixels(static_cast<int>(test.outside.x * kWidth),
                                        static_cast<int>(test.outside.y * kHeight), 1, 1, outside.data()));
        EXPECT_EQ(0, outside[0]);
        // The small green quad behind the grab reaches no pixel outside the red one.
        EXPECT_NEAR(test.covered || test.grabBetween ? 0 : 128, outside[1], 1);
        if (grab != nullptr)
            DestroyGameObjectHierarchy(*grab->GetGameObject());
        DestroyGameObjectHierarchy(*behind.GetGameObject());
        DestroyGameObjectHierarchy(*front.GetGameObject());
        DestroyGameObjectHierarchy(*camera.GetGameObject());
    }
    EXPECT_TRUE(m_Log.Errors().empty());
}

// An opaque quad with a stencil test may draw nowhere (here it passes nowhere on a cleared stencil): it covers nothing,
// and the quad behind it is drawn.
TEST_F(OpaqueDrawScene, AStencilTestedOpaqueQuadCoversNothing)
{
    Camera& camera = MakeCamera("Camera", {0, 0, 0, 1});
    MakeWidget("Behind", {0, 1, 0, 1}, {255, 255, 255, 128}, 6, 0.5f);
    MakeWidget("Front", {1, 0, 0, 1}, {255, 255, 255, 255}, 5, 1, std::nullopt, false, "Stencil { Ref 1 Comp Equal }");
    const std::vector<Camera::PlannedDraw> plan = Plan(camera);
    ASSERT_EQ(2u, plan.size());
    EXPECT_FALSE(plan[0].leftOut);
    EXPECT_TRUE(plan[1].opaque);
    EXPECT_EQ(2, RenderFrame());
    EXPECT_TRUE(m_Log.Errors().empty());
}

// A quad's four corners drawn as other primitives than triangles (here lines over the same indices) fill almost none
// of the rectangle: they cover nothing, and the quad behind shows between the lines.
TEST_F(OpaqueDrawScene, AQuadDrawnAsLinesCoversNothing)
{
    Camera& camera = MakeCamera("Camera", {0, 0, 0, 1});
    MakeWidget("Behind", {0, 1, 0, 1}, {255, 255, 255, 128}, 6, 0.5f);
    MeshRenderer& front = MakeWidget("Front", {1, 0, 0, 1}, {255, 255, 255, 255}, 5, 1, std::nullopt, false);
    Mesh& mesh = *front.GetMeshForRendering();
    std::vector<std::int32_t> indices;
    mesh.GetTriangles(indices, 0);
    ASSERT_TRUE(mesh.SetIndices(indices.data(), indices.size(), 0, kPrimitiveLines));
    const std::vector<Camera::PlannedDraw> plan = Plan(camera);
    ASSERT_EQ(2u, plan.size());
    EXPECT_FALSE(plan[0].leftOut);
    EXPECT_EQ(2, RenderFrame());
    std::array<std::uint8_t, 4> between{};
    EXPECT_TRUE(Device().ReadPixels(kWidth * 11 / 20, kHeight * 9 / 20, 1, 1, between.data()));
    EXPECT_EQ(0, between[0]);
    EXPECT_NEAR(128, between[1], 1);
    EXPECT_TRUE(m_Log.Errors().empty());
}

// A cover that leaves the scene after the cull (turned off by a script before the draws) is not drawn, so it covers
// nothing: the quad behind it is drawn.
TEST_F(OpaqueDrawScene, ACoverThatLeftTheSceneAfterTheCullCoversNothing)
{
    Camera& camera = MakeCamera("Camera", {0, 0, 0, 1});
    MakeWidget("Behind", {0, 1, 0, 1}, {255, 255, 255, 128}, 6, 0.5f);
    MeshRenderer& front = MakeWidget("Front", {1, 0, 0, 1}, {255, 255, 255, 255}, 5, 1, std::nullopt, false);
    Renderer::UpdatePendingRenderers();
    std::vector<RenderEntry> entries;
    std::vector<int> visible;
    camera.Cull(entries, visible);
    SortRenderEntries(entries);
    ASSERT_EQ(2u, entries.size());
    EXPECT_TRUE(camera.PlanDraws(entries, {0, 0, kWidth, kHeight})[0].leftOut);
    // While a camera renders, the scene keeps the node of a renderer that leaves it, emptied.
    GetRendererScene().BeginCameraRender();
    front.SetRendererEnabled(false);
    const std::vector<Camera::PlannedDraw> plan = camera.PlanDraws(entries, {0, 0, kWidth, kHeight});
    GetRendererScene().EndCameraRender();
    ASSERT_FALSE(front.IsInScene());
    EXPECT_FALSE(plan[0].leftOut);
    EXPECT_TRUE(plan[1].leftOut);
    EXPECT_TRUE(m_Log.Errors().empty());
}
