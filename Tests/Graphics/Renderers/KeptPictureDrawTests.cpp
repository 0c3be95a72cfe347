// A camera that clears its whole rectangle and draws the same picture as in the frames before puts its kept copy
// back in place of the draws; whatever changes what it would draw brings the draws back.
#include "Graphics/Cameras/RenderSettings.h"
#include "Graphics/Device/GfxDeviceGLES20.h"
#include "Graphics/Shaders/ShaderGlobals.h"
#include "Graphics/Shaders/ShaderKeywords.h"
#include "Graphics/Textures/Texture2D.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Transfer/SerializedState.h"
#include "Tests/Graphics/Renderers/RendererDrawTest.h"

#include <GLES3/gl3.h>
#include <cstring>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace
{

struct Scene
{
    Camera* camera = nullptr;
    MeshRenderer* opaque = nullptr;
    MeshRenderer* transparent = nullptr;
    MeshRenderer* textured = nullptr;
    Material* transparentMaterial = nullptr;
    Mesh* mesh = nullptr;
    Shader* transparentShader = nullptr;
    Texture2D* texture = nullptr;
};

constexpr const char* kTexturedShader = R"(
Shader "Test/Textured" {
    Properties { _MainTex ("Base", 2D) = "white" {} }
    SubShader {
        Pass {
            Cull Off
            SetTexture [_MainTex] { combine texture }
        }
    }
})";
// Shows what lies behind it, as drawn so far.
constexpr const char* kGrabShader = R"(
Shader "Test/Grab" {
    SubShader {
        Tags { "Queue" = "Transparent" }
        GrabPass { }
        Pass {
            Cull Off
            SetTexture [_GrabTexture] { combine texture }
        }
    }
})";
} // namespace

class KeptPictureScene : public RendererDrawTest
{
protected:
    // A red quad on the left and, half over it, a transparent blue one, on grey; below them a small yellow textured
    // one.
    Scene MakeScene()
    {
        Scene scene;
        scene.camera = &MakeCamera("Camera", {0.5f, 0.5f, 0.5f, 1});
        scene.mesh = &MakeQuadMesh();
        scene.opaque =
            &MakeMeshObject("Opaque", *scene.mesh, MakeMaterial(MakeShader(kFlatShader), {1, 0, 0, 1}), {-0.5f, 0, 6});
        scene.transparentShader = &MakeShader(kTransparentShader);
        scene.transparentMaterial = &MakeMaterial(*scene.transparentShader, {0, 0, 1, 0.5f});
        scene.transparent = &MakeMeshObject("Transparent", MakeQuadMesh(), *scene.transparentMaterial, {0.5f, 0, 5});
        scene.texture = &MakeTexture({1, 1, 0, 1});
        Material& textured = MakeMaterial(MakeShader(kTexturedShader));
        textured.SetTexture(Fenwright::FastPropertyName::Init("_MainTex"), scene.texture->GetInstanceID());
        scene.textured = &MakeMeshObject("Textured", MakeQuadMesh(), textured, {0, -2, 5}, {0.5f, 0.5f, 1});
        return scene;
    }

    static Texture2D& MakeTexture(const std::array<float, 4>& rgba)
    {
        auto* texture = CreateObject<Texture2D>();
        texture->ResetDefaults();
        EXPECT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0));
        for (int y = 0; y < 2; ++y)
        {
            for (int x = 0; x < 2; ++x)
                texture->SetPixel(0, x, y, rgba);
        }
        texture->UploadTexture(true);
        return *texture;
    }

    static void DestroyScene(Scene& scene)
    {
        for (Renderer* renderer : {static_cast<Renderer*>(scene.opaque), static_cast<Renderer*>(scene.transparent),
                                   static_cast<Renderer*>(scene.textured)})
            DestroyGameObjectHierarchy(*renderer->GetGameObject());
        DestroyGameObjectHierarchy(*scene.camera->GetGameObject());
    }

    // Renders until a frame puts its picture back; how many frames drew, at most 5.
    int Settle()
    {
        for (int frame = 0; frame < 5; ++frame)
        {
            if (RenderFrame() == 0)
                return frame;
        }
        ADD_FAILURE() << "the picture did not come to rest";
        return 5;
    }

    std::vector<std::uint8_t> ReadPicture()
    {
        std::vector<std::uint8_t> rgba(kWidth * kHeight * 4);
        EXPECT_TRUE(Device().ReadPixels(0, 0, kWidth, kHeight, rgba.data()));
        return rgba;
    }

    // The colour drawn where `world` lies on the screen of `camera`.
    std::array<int, 3> PixelAt(Camera& camera, const Vector3f& world)
    {
        const Vector3f at = camera.WorldToScreenPoint(world);
        const std::vector<std::uint8_t> rgba = ReadPicture();
        const std::size_t offset = (static_cast<std::size_t>(at.y) * kWidth + static_cast<std::size_t>(at.x)) * 4;
        return std::array<int, 3>{rgba[offset], rgba[offset + 1], rgba[offset + 2]};
    }

    // A back buffer of the test's own, behind the device, whose colour buffer can be given another format.
    void UseBackBufferOfOwn()
    {
        constexpr GLenum kDepth24Stencil8 = 0x88F0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_Window);
        glGenFramebuffers(1, &m_Framebuffer);
        glGenRenderbuffers(1, &m_Depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Depth);
        glRenderbufferStorage(GL_RENDERBUFFER, kDepth24Stencil8, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_Depth);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_Depth);
        GiveBackBufferColour(0x8058);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_Window));
        Device().SetBackBufferFramebuffer(m_Framebuffer);
    }

    void LeaveBackBufferOfOwn()
    {
        Device().SetBackBufferFramebuffer(static_cast<unsigned>(m_Window));
        glDeleteFramebuffers(1, &m_Framebuffer);
        glDeleteRenderbuffers(1, &m_Colour);
        glDeleteRenderbuffers(1, &m_Depth);
    }

    // A new colour buffer of that format, filled with magenta as by another user of the context.
    void GiveBackBufferColour(GLenum format)
    {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        const bool scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        glDeleteRenderbuffers(1, &m_Colour);
        glGenRenderbuffers(1, &m_Colour);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Colour);
        glRenderbufferStorage(GL_RENDERBUFFER, format, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Colour);
        ASSERT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
        glDisable(GL_SCISSOR_TEST);
        glClearColor(1, 0, 1, 1);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT);
        if (scissor)
            glEnable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    }

    GLint m_Window = 0;
    GLuint m_Framebuffer = 0;
    GLuint m_Colour = 0;
    GLuint m_Depth = 0;

    // Makes the 2x2 texture black in GL directly, which the device does not see, so that a draw that reads it
    // again shows it and a picture put back does not.
    void BlackenBehindTheDevice(Texture2D& texture)
    {
        const unsigned name = static_cast<GfxDeviceGLES20&>(Device()).GetGLTextureName(texture.GetDeviceTextureID());
        ASSERT_NE(0u, name);
        const std::vector<std::uint8_t> black(2 * 2 * 4, 0);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, black.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
};

TEST_F(KeptPictureScene, TheSamePictureAgainIsPutBackWithNoDrawAndTheSamePixels)
{
    MakeScene();
    EXPECT_EQ(3, RenderFrame());
    const std::vector<std::uint8_t> drawn = ReadPicture();
    EXPECT_LE(Settle(), 3);
    EXPECT_EQ(drawn, ReadPicture());
    EXPECT_EQ(0, RenderFrame());
    EXPECT_EQ(drawn, ReadPicture());
    EXPECT_TRUE(m_Log.Errors().empty());
}

// A picture that changes all over frame after frame is soon no longer copied: when it comes to rest the first frame
// at rest is drawn and copied, and the next puts it back as it was. One change of a picture that had held is copied
// at once, as a counter that steps now and then needs.
TEST_F(KeptPictureScene, APictureThatChangesEveryFrameIsNotCopiedButOneChangeAfterAStillOneIs)
{
    Scene scene = MakeScene();
    Settle();
    scene.camera->SetBackgroundColor({0, 1, 0, 1});
    EXPECT_EQ(3, RenderFrame());
    EXPECT_EQ(0, RenderFrame());
    for (int frame = 0; frame < 20; ++frame)
    {
        scene.camera->SetBackgroundColor({0, 0, 0.05f * static_cast<float>(frame), 1});
        EXPECT_EQ(3, RenderFrame());
    }
    const std::vector<std::uint8_t> drawn = ReadPicture();
    int frames = 0;
    while (frames < 12 && RenderFrame() != 0)
        ++frames;
    EXPECT_EQ(1, frames);
    EXPECT_EQ(drawn, ReadPicture());
    EXPECT_EQ(0, RenderFrame());
    EXPECT_TRUE(m_Log.Errors().empty());
}

// A quad whose four vertices move (the same count, so its bounds stay where they were) while its colour changes is
// drawn where it now lies, in that frame and in those after it, and not where it was.
TEST_F(KeptPictureScene, AQuadMovedWithinStaleBoundsAndRecolouredIsDrawnWhereItNowLies)
{
    Scene scene = MakeScene();
    Settle();
    const auto pixel = [&](const Vector3f& world) { return PixelAt(*scene.camera, world); };
    const Vector3f was{-1.2f, 0, 6};
    const Vector3f now{-0.5f, 2, 6};
    ASSERT_EQ((std::array<int, 3>{255, 0, 0}), pixel(was));
    const std::vector<Vector3f> positions = {{-0.5f, 1.5f, 0}, {-0.5f, 2.5f, 0}, {0.5f, 1.5f, 0}, {0.5f, 2.5f, 0}};
    scene.mesh->SetVertices(positions.data(), positions.size());
    PPtr<Material>(scene.opaque->GetMaterialID(0))->SetColor(Fenwright::FastPropertyName::Init("_Color"), {0, 1, 0, 1});
    for (int frame = 0; frame < 4; ++frame)
    {
        SCOPED_TRACE(frame);
        RenderFrame();
        EXPECT_EQ((std::array<int, 3>{0, 255, 0}), pixel(now));
        EXPECT_EQ((std::array<int, 3>{128, 128, 128}), pixel(was));
    }
    EXPECT_TRUE(m_Log.Errors().empty());
    DestroyScene(scene);
}

// Vertices whose bytes differ from the last ones in a pattern that a weak mix of the words cancels (the top bit of
// one word, the top bit and bit 34 of the next): the buffer's stamp must still change, so that the quad, now half of
// what it was, is not put back whole.
TEST_F(KeptPictureScene, VerticesChangedInTwoNeighbouringWordsAreNotPutBackAsBefore)
{
    Camera& camera = MakeCamera("Camera", {0.5f, 0.5f, 0.5f, 1});
    // Positions only, so that the stream is three floats a vertex: y0 is the high half of the first word and x1 that
    // of the second.
    Mesh* mesh = CreateObject<Mesh>();
    mesh->ResetDefaults();
    std::vector<Vector3f> positions = {{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}};
    const std::vector<std::int32_t> indices = {0, 1, 3, 0, 3, 2};
    mesh->SetVertices(positions.data(), positions.size());
    mesh->SetIndices(indices.data(), indices.size(), 0, kPrimitiveTriangles);
    mesh->OnLoaded(LoadMode::CreatedFromCode);
    MeshRenderer& quad = MakeMeshObject("Quad", *mesh, MakeMaterial(MakeShader(kFlatShader), {1, 0, 0, 1}), {0, 0, 6});
    Settle();
    const Vector3f lowerLeft{-0.5f, -0.5f, 6};
    ASSERT_EQ((std::array<int, 3>{255, 0, 0}), PixelAt(camera, lowerLeft));
    const auto flip = [](float& value, std::uint32_t bits) {
        std::uint32_t word = 0;
        std::memcpy(&word, &value, 4);
        word ^= bits;
        std::memcpy(&value, &word, 4);
    };
    // v0 to the top left, onto v1's place; v1 to just past the top right: the lower left half is gone.
    flip(positions[0].y, 0x80000000u);
    flip(positions[1].x, 0x80000004u);
    mesh->SetVertices(positions.data(), positions.size());
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        RenderFrame();
        EXPECT_EQ((std::array<int, 3>{128, 128, 128}), PixelAt(camera, lowerLeft));
    }
    EXPECT_TRUE(m_Log.Errors().empty());
    DestroyGameObjectHierarchy(*quad.GetGameObject());
    DestroyGameObjectHierarchy(*camera.GetGameObject());
}

// A camera that cleared, then drew over the camera below it, then clears again as at first: its copy shows the
// picture drawn over the one below, which is never put back as if it were the first.
TEST_F(KeptPictureScene, ACopyDrawnOverTheCameraBelowIsNotPutBackAsAClearedOne)
{
    Scene scene = MakeScene();
    Settle();
    const std::vector<std::uint8_t> cleared = ReadPicture();
    Camera& below = MakeCamera("Below", {0, 1, 0, 1});
    below.SetDepth(-1);
    below.SetCullingMask(0);
    scene.camera->SetClearFlags(kClearDepthOnly);
    Settle();
    ASSERT_NE(cleared, ReadPicture());
    scene.camera->SetClearFlags(kClearSolidColor);
    scene.transparentMaterial->SetColor(Fenwright::FastPropertyName::Init("_Color"), {0, 1, 0, 0.5f});
    RenderFrame();
    const std::vector<std::uint8_t> changed = ReadPicture();
    setenv("VELTO_VERIFY_KEPT_PICTURES", "1", 1);
    RenderFrame();
    unsetenv("VELTO_VERIFY_KEPT_PICTURES");
    EXPECT_TRUE(changed == ReadPicture()) << "the picture differs from a fresh draw";
    const Vector3f corner = scene.camera->ViewportToScreenPoint({0.05f, 0.95f, 1});
    const auto at = (static_cast<std::size_t>(corner.y) * kWidth + static_cast<std::size_t>(corner.x)) * 4;
    EXPECT_EQ((std::array<int, 3>{128, 128, 128}), (std::array<int, 3>{changed[at], changed[at + 1], changed[at + 2]}));
    m_Log.Clear();
    DestroyGameObjectHierarchy(*below.GetGameObject());
    DestroyScene(scene);
}

// Whatever a draw reads that changes brings the draws back; what no draw reads leaves the picture kept.
TEST_F(KeptPictureScene, WhatChangesThePictureBringsTheDrawsBack)
{
    enum Reads
    {
        kChangesPixels,
        kReadsIt,
        kReadsNothingOfIt,
    };
    const ColorRGBAf green{0, 1, 0, 1};
    auto* settings = CreateObject<RenderSettings>();
    SetManagerInContext(ManagerSlot::RenderSettings, settings);
    struct Case
    {
        const char* change;
        std::function<void(Scene&)> apply;
        // Whether the draws read what changed; some inputs they read change no pixel of this scene.
        Reads reads = kChangesPixels;
    };
    const std::vector<Case> cases = {
        {"a renderer moved",
         [](Scene& s) {
             s.transparent->GetGameObject()->GetTransform()->SetPosition({0, 0, 5});
         }},
        {"a material's colour",
         [](Scene& s) {
             s.transparentMaterial->SetColor(Fenwright::FastPropertyName::Init("_Color"), {0, 1, 0, 0.5f});
         }},
        {"a mesh's vertices",
         [](Scene& s) {
             std::vector<Vector3f> positions = {{-1, -1, 0}, {-1, 0, 0}, {1, -1, 0}, {1, 0, 0}};
             s.mesh->SetVertices(positions.data(), positions.size());
         }},
        {"a mesh read again",
         [](Scene& s) {
             Mesh& wide = MakeQuadMesh();
             std::vector<Vector3f> positions = {{-1, -1, 0}, {-1, 0.5f, 0}, {1, -1, 0}, {1, 0.5f, 0}};
             wide.SetVertices(positions.data(), positions.size());
             CopySerializedState(wide, *s.mesh);
         }},
        {"the shader's text replaced",
         [](Scene& s) {
             s.transparentShader->SetScriptText(R"(
Shader "Test/Transparent" {
    SubShader {
        Tags { "Queue" = "Transparent" }
        Pass { Cull Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha
               SetTexture [_Dummy] { constantColor (0, 1, 0, 0.5) combine constant } }
    }
})",
                                                true);
         }},
        {"the background", [&](Scene& s) { s.camera->SetBackgroundColor(green); }},
        {"a renderer hidden", [](Scene& s) { s.opaque->SetRendererEnabled(false); }},
        {"a shown texture's pixels",
         [](Scene& s) {
             s.texture->SetPixel(0, 0, 0, {0, 1, 1, 1});
             s.texture->UploadTexture(true);
         }},
        {"a shown texture's sampling", [](Scene& s) { s.texture->SetWrapMode(kTexWrapClamp); }, kReadsIt},
        {"a platform texture in place of a shown one",
         [&](Scene& s) { Device().RegisterNativeTexture(s.texture->GetDeviceTextureID(), 0); }},
        {"a global shader value",
         [](Scene&) {
             Fenwright::GetGlobalProperties().SetFloat(Fenwright::FastPropertyName::Init("_Anything"), 2.0f);
         },
         kReadsNothingOfIt},
        {"a global keyword", [](Scene&) { GetGlobalShaderKeywords().Enable(GetShaderKeywordIndex("SOME_KEYWORD")); },
         kReadsNothingOfIt},
        {"the fog",
         [&](Scene&) {
             settings->SetUseFog(true);
             settings->SetFogColor(green);
         },
         kReadsIt},
        // No pass of the scene is lit.
        {"the ambient light", [&](Scene&) { settings->SetAmbientLight(green); }, kReadsNothingOfIt},
    };
    // Then again with the switch that draws every frame, which finds any picture put back
    // that differs from a whole fresh draw.
    for (const bool verifies : {false, true})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.change) + (verifies ? ", compared with fresh draws" : ""));
            Scene scene = MakeScene();
            Settle();
            if (verifies)
                setenv("VELTO_VERIFY_KEPT_PICTURES", "1", 1);
            const std::vector<std::uint8_t> before = ReadPicture();
            c.apply(scene);
            if (c.reads == kReadsNothingOfIt && !verifies)
                EXPECT_EQ(0, RenderFrame());
            else
                EXPECT_GT(RenderFrame(), 0);
            const std::vector<std::uint8_t> changed = ReadPicture();
            if (c.reads == kChangesPixels)
            {
                EXPECT_NE(before, changed);
            }
            if (verifies)
            {
                RenderFrame();
                RenderFrame();
                unsetenv("VELTO_VERIFY_KEPT_PICTURES");
                EXPECT_EQ(std::vector<std::string>{}, m_Log.Errors());
                m_Log.Clear();
            }
            else
            {
                EXPECT_LE(Settle(), 2);
                EXPECT_EQ(changed, ReadPicture());
            }
            DestroyScene(scene);
        }
    }
    SetManagerInContext(ManagerSlot::RenderSettings, nullptr);
}

TEST_F(KeptPictureScene, ATextureThatNothingShownShowsLeavesThePictureKept)
{
    Scene scene = MakeScene();
    RenderFrame();
    RenderFrame();
    RenderFrame();
    ASSERT_EQ(0, RenderFrame());
    Texture2D& elsewhere = MakeTexture({0, 0, 1, 1});
    elsewhere.SetPixel(0, 1, 1, {1, 1, 1, 1});
    elsewhere.UploadTexture(true);
    EXPECT_EQ(0, RenderFrame());
    // Drawing into a render texture changes only that texture.
    RenderTexture* target = CreateObject<RenderTexture>();
    target->ResetDefaults();
    target->SetWidth(8);
    target->SetHeight(8);
    ASSERT_TRUE(target->Create());
    Camera& offscreen = MakeCamera("Off-screen", {0, 1, 0, 1});
    offscreen.SetTargetTextureID(target->GetInstanceID());
    // The off-screen camera draws its three every frame, the one on screen none.
    EXPECT_EQ(3, RenderFrame());
    EXPECT_EQ(3, RenderFrame());
    DestroyGameObjectHierarchy(*offscreen.GetGameObject());
    DestroyScene(scene);
}

// A buffer is in the key by what it holds: a mesh filled again with the vertices it had, or a renderer given another
// mesh filled alike (as a panel that builds its batch into one of two meshes in turn does), leaves the picture kept;
// a mesh filled with other vertices brings the draws back.
TEST_F(KeptPictureScene, AMeshFilledAgainAsItWasLeavesThePictureKept)
{
    Scene scene = MakeScene();
    Settle();
    const std::vector<std::uint8_t> drawn = ReadPicture();
    std::vector<Vector3f> positions;
    scene.mesh->GetVertices(positions);
    scene.mesh->SetVertices(positions.data(), positions.size());
    EXPECT_EQ(0, RenderFrame());
    auto& filter = *static_cast<MeshFilter*>(scene.opaque->GetGameObject()->QueryComponent(ClassID::MeshFilter));
    filter.SetSharedMeshObject(&MakeQuadMesh());
    EXPECT_EQ(0, RenderFrame());
    EXPECT_EQ(drawn, ReadPicture());
    positions[0].x -= 0.5f;
    scene.mesh->SetVertices(positions.data(), positions.size());
    filter.SetSharedMeshObject(scene.mesh);
    // The red quad is drawn after the textured one, whose copy goes back.
    EXPECT_EQ(2, RenderFrame());
    EXPECT_NE(drawn, ReadPicture());
    EXPECT_TRUE(m_Log.Errors().empty());
    DestroyScene(scene);
}

TEST_F(KeptPictureScene, ACameraThatKeepsWhatWasDrawnBeforeItOrALitSceneDrawsEveryFrame)
{
    Scene scene = MakeScene();
    scene.camera->SetClearFlags(kClearDepthOnly);
    for (int frame = 0; frame < 3; ++frame)
        RenderFrame();
    EXPECT_EQ(3, RenderFrame());
    scene.camera->SetClearFlags(kClearSolidColor);
    MakeDirectionalLight({1, 1, 1, 1}, 1);
    for (int frame = 0; frame < 3; ++frame)
        RenderFrame();
    EXPECT_EQ(3, RenderFrame());
}

// A grab reads what was drawn so far, which no record holds: the camera draws every frame. A renderer of any kind,
// or one with a lightmap, keeps its picture, what it reads being in the record.
TEST_F(KeptPictureScene, ADrawThatGrabsTheTargetDrawsEveryFrameAndAnyRendererKeepsItsPicture)
{
    Scene scene = MakeScene();
    scene.opaque->SetLightmapIndexInt(0);
    EXPECT_LE(Settle(), 3);
    Material& grabbing = MakeMaterial(MakeShader(kGrabShader));
    scene.textured->SetMaterialAt(grabbing.GetInstanceID(), 0);
    for (int frame = 0; frame < 3; ++frame)
        RenderFrame();
    EXPECT_EQ(3, RenderFrame());
    EXPECT_EQ(3, RenderFrame());
    setenv("VELTO_VERIFY_KEPT_PICTURES", "1", 1);
    RenderFrame();
    unsetenv("VELTO_VERIFY_KEPT_PICTURES");
    EXPECT_EQ(std::vector<std::string>{}, m_Log.Errors());
    DestroyScene(scene);
}

// A camera that clears only depth draws over the one below: while neither changes both put their pictures back, and
// a change above draws only what is above.
TEST_F(KeptPictureScene, AnOverlayKeepsItsPictureOverTheKeptOneBelowAndAChangeAboveDrawsOnlyItself)
{
    constexpr std::uint32_t kOverlayLayer = 5;
    Scene scene = MakeScene();
    scene.camera->SetCullingMask(~(1u << kOverlayLayer));
    Camera& overlay = MakeCamera("Overlay", {0, 0, 0, 0});
    overlay.SetClearFlags(kClearDepthOnly);
    overlay.SetDepth(1);
    overlay.SetCullingMask(1u << kOverlayLayer);
    Material& dim = MakeMaterial(MakeShader(kTransparentShader), {0, 0, 0, 0.5f});
    MeshRenderer& layer = MakeMeshObject("Dim", MakeQuadMesh(), dim, {0, 0, 4}, {3, 3, 1});
    layer.GetGameObject()->SetLayer(kOverlayLayer);
    EXPECT_EQ(4, RenderFrame());
    const std::vector<std::uint8_t> drawn = ReadPicture();
    Settle();
    EXPECT_EQ(drawn, ReadPicture());
    EXPECT_EQ(0, RenderFrame());

    dim.SetColor(Fenwright::FastPropertyName::Init("_Color"), {0, 0, 0, 0.25f});
    EXPECT_EQ(1, RenderFrame());
    const std::vector<std::uint8_t> lighter = ReadPicture();
    EXPECT_NE(drawn, lighter);
    EXPECT_EQ(0, RenderFrame());
    EXPECT_EQ(lighter, ReadPicture());

    // A change below draws the overlay again too, since it covers what changed.
    scene.camera->SetBackgroundColor({0, 1, 0, 1});
    EXPECT_EQ(4, RenderFrame());
    EXPECT_NE(lighter, ReadPicture());
    EXPECT_TRUE(m_Log.Errors().empty());
}

// With the switch set every picture is drawn, and one that would have been put back is compared with its copy: a
// texture changed behind the device's back shows as a difference.
// A camera that comes as another goes takes its copies (the picture's and its first batches') into the buffers the
// other let go, and puts its picture back.
TEST_F(KeptPictureScene, ACameraThatComesAsAnotherGoesCopiesIntoTheBuffersLetGo)
{
    Scene scene = MakeScene();
    Settle();
    const auto framebuffersOf = [&](const Camera& camera) {
        const auto& device = static_cast<GfxDeviceGLES20&>(Device());
        std::vector<unsigned> framebuffers = {
            device.GetGLPictureFramebuffer(camera.GetKeptPicture().GetCopy()),
            device.GetGLPictureFramebuffer(camera.GetKeptPicture().GetFirstBatchesCopy())};
        std::sort(framebuffers.begin(), framebuffers.end());
        return framebuffers;
    };
    const std::vector<unsigned> gone = framebuffersOf(*scene.camera);
    ASSERT_NE(0u, gone[0]);
    const std::vector<std::uint8_t> drawn = ReadPicture();
    DestroyGameObjectHierarchy(*scene.camera->GetGameObject());
    scene.camera = &MakeCamera("Camera", {0.5f, 0.5f, 0.5f, 1});
    EXPECT_LE(Settle(), 3);
    EXPECT_EQ(gone, framebuffersOf(*scene.camera));
    EXPECT_EQ(drawn, ReadPicture());
    EXPECT_TRUE(m_Log.Errors().empty());
    DestroyScene(scene);
}

TEST_F(KeptPictureScene, TheCheckSwitchDrawsEveryFrameAndReportsAStaleCopy)
{
    setenv("VELTO_VERIFY_KEPT_PICTURES", "1", 1);
    Scene scene = MakeScene();
    RenderFrame();
    RenderFrame();
    EXPECT_EQ(3, RenderFrame());
    EXPECT_TRUE(m_Log.Errors().empty());
    BlackenBehindTheDevice(*scene.texture);
    EXPECT_EQ(3, RenderFrame());
    unsetenv("VELTO_VERIFY_KEPT_PICTURES");
    // The textured quad is the nearest, drawn first: the copy of the first batch is stale too.
    ASSERT_EQ(2u, m_Log.Errors().size());
    EXPECT_NE(std::string::npos, m_Log.Errors()[0].find("first batches of camera 'Camera' differ"))
        << m_Log.Errors()[0];
    EXPECT_NE(std::string::npos, m_Log.Errors()[1].find("differs from what it draws")) << m_Log.Errors()[1];
    m_Log.Clear();
}

// The device cannot always take a copy or put one back: a context made anew loses the copy's buffers, and the target
// can change its formats behind the device's back. A copy that cannot be put back is never shown: the frame is drawn
// whole, the copy is taken again once it can be and put back in the frame after. A copy that could not be taken
// leaves no key behind to put an older copy back for.
TEST_F(KeptPictureScene, ACopyThatCannotBeTakenOrPutBackIsNeverShown)
{
    constexpr GLenum kRGBA8 = 0x8058;
    enum State
    {
        kRed,
        kGreen,
    };
    enum Shows
    {
        kDrawn,
        kPutBack,
    };
    // The back buffer's colour given a new buffer of this format (0: left as it is), and the copy's buffers deleted,
    // before a frame of the quad in this colour.
    struct Frame
    {
        GLenum colour;
        bool losesCopy;
        State state;
        Shows shows;
    };
    struct Case
    {
        const char* failure;
        std::vector<Frame> frames;
    };
    const std::vector<Case> cases = {
        {"the copy's buffers lost with the back buffer's",
         {{kRGBA8, true, kRed, kDrawn},
          {0, false, kRed, kDrawn},
          {0, false, kRed, kPutBack},
          {0, false, kGreen, kDrawn},
          {0, false, kGreen, kPutBack}}},
        {"a back buffer of a format no copy takes",
         {{GL_RGBA4, false, kRed, kDrawn},
          {0, false, kGreen, kDrawn},
          {0, false, kGreen, kDrawn},
          {kRGBA8, false, kGreen, kDrawn},
          {0, false, kGreen, kPutBack}}},
        {"a back buffer of another format",
         {{GL_RGB565, false, kRed, kDrawn},
          {0, false, kRed, kPutBack},
          {0, false, kGreen, kDrawn},
          {0, false, kGreen, kPutBack},
          {kRGBA8, false, kGreen, kDrawn},
          {0, false, kGreen, kPutBack}}},
    };

    // Colours of 0 and 1 only, which every format holds, on a back buffer of the test's own.
    Camera& camera = MakeCamera("Camera", {0, 0, 1, 1});
    Material& material = MakeMaterial(MakeShader(kFlatShader));
    MeshRenderer& quad = MakeMeshObject("Quad", MakeQuadMesh(), material, {0, 0, 5});
    const auto show = [&](State state) {
        material.SetColor(Fenwright::FastPropertyName::Init("_Color"),
                          state == kRed ? ColorRGBAf{1, 0, 0, 1} : ColorRGBAf{0, 1, 0, 1});
    };
    const auto giveColour = [&](GLenum format) { GiveBackBufferColour(format); };
    // Behind the device too: the copy's framebuffer and its buffers deleted.
    const auto loseCopy = [&] {
        const GLuint copy =
            static_cast<GfxDeviceGLES20&>(Device()).GetGLPictureFramebuffer(camera.GetKeptPicture().GetCopy());
        ASSERT_NE(0u, copy);
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        glBindFramebuffer(GL_FRAMEBUFFER, copy);
        for (const GLenum attachment : {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT})
        {
            GLint name = 0;
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                                  &name);
            const auto renderbuffer = static_cast<GLuint>(name);
            glDeleteRenderbuffers(1, &renderbuffer);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
        glDeleteFramebuffers(1, &copy);
    };
    UseBackBufferOfOwn();

    // What a fresh draw gives of each state.
    std::vector<std::vector<std::uint8_t>> fresh;
    setenv("VELTO_VERIFY_KEPT_PICTURES", "1", 1);
    for (const State state : {kRed, kGreen})
    {
        show(state);
        RenderFrame();
        fresh.push_back(ReadPicture());
    }
    unsetenv("VELTO_VERIFY_KEPT_PICTURES");
    ASSERT_NE(fresh[kRed], fresh[kGreen]);
    ASSERT_EQ(std::vector<std::string>{}, m_Log.Errors());
    m_Log.Clear();

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.failure);
        show(kRed);
        Settle();
        ASSERT_EQ(fresh[kRed], ReadPicture());
        for (std::size_t at = 0; at < c.frames.size(); ++at)
        {
            const Frame& frame = c.frames[at];
            SCOPED_TRACE("frame " + std::to_string(at));
            if (frame.colour != 0)
                giveColour(frame.colour);
            if (frame.losesCopy)
                loseCopy();
            show(frame.state);
            const int draws = RenderFrame();
            EXPECT_TRUE(ReadPicture() == fresh[frame.state]) << "the picture differs from a fresh draw";
            EXPECT_EQ(frame.shows == kPutBack, draws == 0) << draws << " draws";
        }
        giveColour(kRGBA8);
    }
    EXPECT_EQ(std::vector<std::string>{}, m_Log.Errors());
    m_Log.Clear();
    LeaveBackBufferOfOwn();
    DestroyGameObjectHierarchy(*quad.GetGameObject());
    DestroyGameObjectHierarchy(*camera.GetGameObject());
}

// The copy of the first batches likewise: one that could not be taken after the first batch changed is never put
// back for it.
TEST_F(KeptPictureScene, FirstBatchesWhoseCopyCouldNotBeTakenAreDrawn)
{
    Camera& camera = MakeCamera("Camera", {0, 0, 1, 1});
    Material& first = MakeMaterial(MakeShader(kFlatShader), {1, 0, 0, 1});
    Material& second = MakeMaterial(MakeShader(kFlatShader), {0, 1, 0, 1});
    MeshRenderer& near = MakeMeshObject("Near", MakeQuadMesh(), first, {-0.5f, 0, 5});
    MeshRenderer& far = MakeMeshObject("Far", MakeQuadMesh(), second, {0.5f, 0, 6});
    const auto colour = Fenwright::FastPropertyName::Init("_Color");
    UseBackBufferOfOwn();
    Settle();
    second.SetColor(colour, {1, 1, 0, 1});
    RenderFrame();
    ASSERT_EQ(1, camera.GetKeptPicture().GetFirstBatchesCount());
    // No copy takes this format: the near quad turns green, holds while the far one changes, and its copy, taken
    // then, stays red.
    GiveBackBufferColour(GL_RGBA4);
    first.SetColor(colour, {0, 1, 0, 1});
    RenderFrame();
    second.SetColor(colour, {0, 0, 0, 1});
    RenderFrame();
    GiveBackBufferColour(0x8058);
    second.SetColor(colour, {0, 1, 0, 1});
    RenderFrame();
    const std::vector<std::uint8_t> kept = ReadPicture();
    setenv("VELTO_VERIFY_KEPT_PICTURES", "1", 1);
    RenderFrame();
    unsetenv("VELTO_VERIFY_KEPT_PICTURES");
    EXPECT_TRUE(kept == ReadPicture()) << "the picture differs from a fresh draw";
    EXPECT_EQ((std::array<int, 3>{0, 255, 0}), PixelAt(camera, {-1.2f, 0, 5}));
    m_Log.Clear();
    LeaveBackBufferOfOwn();
    DestroyGameObjectHierarchy(*near.GetGameObject());
    DestroyGameObjectHierarchy(*far.GetGameObject());
    DestroyGameObjectHierarchy(*camera.GetGameObject());
}

// The first batches' copy put back, the batches after it test their depth as after a fresh clear and those batches:
// a far quad moved further back, where it stood nearer in the frame before, is still drawn.
TEST_F(KeptPictureScene, BatchesDrawnOverTheFirstBatchesCopyTestTheirDepthAsAfterAClear)
{
    Camera& camera = MakeCamera("Camera", {0.5f, 0.5f, 0.5f, 1});
    Material& first = MakeMaterial(MakeShader(kFlatShader), {1, 0, 0, 1});
    Material& second = MakeMaterial(MakeShader(kFlatShader), {0, 1, 0, 1});
    MeshRenderer& near = MakeMeshObject("Near", MakeQuadMesh(), first, {-0.5f, 0, 5});
    MeshRenderer& far = MakeMeshObject("Far", MakeQuadMesh(), second, {0.5f, 0, 6});
    const auto colour = Fenwright::FastPropertyName::Init("_Color");
    Settle();
    for (int frame = 0; frame < 4; ++frame)
    {
        SCOPED_TRACE(frame);
        second.SetColor(colour, {0, 1, frame * 0.25f, 1});
        far.GetGameObject()->GetTransform()->SetPosition({0.5f, 0, 6.0f + frame * 0.5f});
        RenderFrame();
        const std::array<int, 3> shown = PixelAt(camera, {1.2f, 0, 6.0f + frame * 0.5f});
        EXPECT_EQ(0, shown[0]);
        EXPECT_EQ(255, shown[1]) << "the far quad is drawn";
    }
    EXPECT_TRUE(m_Log.Errors().empty());
    DestroyGameObjectHierarchy(*near.GetGameObject());
    DestroyGameObjectHierarchy(*far.GetGameObject());
    DestroyGameObjectHierarchy(*camera.GetGameObject());
}

// The first batches' copy holds the stencil they left: a later batch that draws only where the first one marked, and
// unmarks as it draws, shows in every frame that puts the copy back.
TEST_F(KeptPictureScene, BatchesDrawnOverTheFirstBatchesCopyTestTheStencilItLeft)
{
    UseBackBufferOfOwn();
    Camera& camera = MakeCamera("Camera", {0.5f, 0.5f, 0.5f, 1});
    Material& marks = MakeMaterial(MakeShader(R"(Shader "Test/Marks" { SubShader { Pass { Cull Off ZWrite Off
        ColorMask 0 Stencil { Ref 1 CompFront Always PassFront Replace CompBack Always PassBack Replace }
        SetTexture [_Dummy] { constantColor (1,0,0,1) combine constant } } } })"));
    Material& marked =
        MakeMaterial(MakeShader(R"(Shader "Test/Marked" { Properties { _Color ("Color", Color) = (1, 1, 1, 1) }
        SubShader { Pass { Cull Off Stencil { Ref 1 CompFront Equal PassFront Zero CompBack Equal PassBack Zero }
        SetTexture [_Dummy] { constantColor [_Color] combine constant } } } })"),
                     {0, 1, 0, 1});
    // The mark covers the far quad's left half.
    MeshRenderer& near = MakeMeshObject("Near", MakeQuadMesh(), marks, {-0.5f, 0, 5});
    MeshRenderer& far = MakeMeshObject("Far", MakeQuadMesh(), marked, {0.5f, 0, 6});
    const auto colour = Fenwright::FastPropertyName::Init("_Color");
    for (int frame = 0; frame < 4; ++frame)
    {
        SCOPED_TRACE(frame);
        marked.SetColor(colour, {0, 1, frame * 0.25f, 1});
        RenderFrame();
        EXPECT_EQ((std::array<int, 3>{0, 255, static_cast<int>(frame * 0.25f * 255 + 0.5f)}),
                  PixelAt(camera, {0.3f, 0, 6}));
        EXPECT_EQ((std::array<int, 3>{128, 128, 128}), PixelAt(camera, {1.2f, 0, 6}));
    }
    EXPECT_EQ(1, camera.GetKeptPicture().GetFirstBatchesCount());
    EXPECT_TRUE(m_Log.Errors().empty());
    LeaveBackBufferOfOwn();
    DestroyGameObjectHierarchy(*near.GetGameObject());
    DestroyGameObjectHierarchy(*far.GetGameObject());
    DestroyGameObjectHierarchy(*camera.GetGameObject());
}

// Spares of another format: a camera that comes after another went, on a back buffer of another format, takes its
// copies into the spares made anew and puts back what it draws.
TEST_F(KeptPictureScene, ACameraThatComesOnAnotherFormatPutsBackWhatItDraws)
{
    UseBackBufferOfOwn();
    Scene scene = MakeScene();
    Settle();
    DestroyGameObjectHierarchy(*scene.camera->GetGameObject());
    GiveBackBufferColour(GL_RGB565);
    scene.camera = &MakeCamera("Camera", {0, 0, 1, 1});
    setenv("VELTO_VERIFY_KEPT_PICTURES", "1", 1);
    RenderFrame();
    const std::vector<std::uint8_t> fresh = ReadPicture();
    RenderFrame();
    unsetenv("VELTO_VERIFY_KEPT_PICTURES");
    EXPECT_TRUE(m_Log.Errors().empty());
    EXPECT_LE(Settle(), 3);
    EXPECT_TRUE(fresh == ReadPicture()) << "the picture differs from a fresh draw";
    scene.opaque->GetGameObject()->GetTransform()->SetPosition({-0.5f, 0.5f, 6});
    RenderFrame();
    const std::vector<std::uint8_t> moved = ReadPicture();
    EXPECT_EQ(0, RenderFrame());
    EXPECT_TRUE(moved == ReadPicture()) << "the picture differs from a fresh draw";
    EXPECT_TRUE(m_Log.Errors().empty());
    m_Log.Clear();
    GiveBackBufferColour(0x8058);
    LeaveBackBufferOfOwn();
    DestroyScene(scene);
}
