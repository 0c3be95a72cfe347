// A camera that clears its whole rectangle and draws the same picture as in the frame before puts its kept copy back
// in place of the draws; whatever changes what it would draw brings the draws back.
#include "Graphics/Textures/Texture2D.h"
#include "Tests/Graphics/Renderers/RendererDrawTest.h"

#include <functional>
#include <vector>

namespace
{
using KeptPicture = RendererDrawTest;

struct Scene
{
    Camera* camera = nullptr;
    MeshRenderer* opaque = nullptr;
    MeshRenderer* transparent = nullptr;
    Material* transparentMaterial = nullptr;
    Mesh* mesh = nullptr;
};
} // namespace

class KeptPictureScene : public KeptPicture
{
protected:
    // A red quad on the left and, half over it, a transparent blue one, on grey.
    Scene MakeScene()
    {
        Scene scene;
        scene.camera = &MakeCamera("Camera", {0.5f, 0.5f, 0.5f, 1});
        scene.mesh = &MakeQuadMesh();
        scene.opaque =
            &MakeMeshObject("Opaque", *scene.mesh, MakeMaterial(MakeShader(kFlatShader), {1, 0, 0, 1}), {-0.5f, 0, 6});
        scene.transparentMaterial = &MakeMaterial(MakeShader(kTransparentShader), {0, 0, 1, 0.5f});
        scene.transparent = &MakeMeshObject("Transparent", MakeQuadMesh(), *scene.transparentMaterial, {0.5f, 0, 5});
        return scene;
    }

    std::vector<std::uint8_t> ReadPicture()
    {
        std::vector<std::uint8_t> rgba(kWidth * kHeight * 4);
        EXPECT_TRUE(Device().ReadPixels(0, 0, kWidth, kHeight, rgba.data()));
        return rgba;
    }
};

TEST_F(KeptPictureScene, TheSamePictureAgainIsPutBackWithNoDrawAndTheSamePixels)
{
    MakeScene();
    EXPECT_EQ(2, RenderFrame());
    const std::vector<std::uint8_t> drawn = ReadPicture();
    EXPECT_EQ(0, RenderFrame());
    EXPECT_EQ(drawn, ReadPicture());
    EXPECT_EQ(0, RenderFrame());
    EXPECT_EQ(drawn, ReadPicture());
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(KeptPictureScene, WhatChangesThePictureBringsTheDrawsBack)
{
    const ColorRGBAf green{0, 1, 0, 1};
    struct Case
    {
        const char* change;
        std::function<void(Scene&)> apply;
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
        {"the background", [&](Scene& s) { s.camera->SetBackgroundColor(green); }},
        {"a renderer hidden", [](Scene& s) { s.opaque->SetRendererEnabled(false); }},
        {"a texture's pixels",
         [](Scene&) {
             auto* texture = CreateObject<Texture2D>();
             texture->ResetDefaults();
             ASSERT_TRUE(texture->InitTexture(1, 1, kTexFormatRGBA32, 0));
             texture->UploadTexture(false);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.change);
        Scene scene = MakeScene();
        RenderFrame();
        ASSERT_EQ(0, RenderFrame());
        const std::vector<std::uint8_t> before = ReadPicture();
        c.apply(scene);
        EXPECT_GT(RenderFrame(), 0);
        const std::vector<std::uint8_t> changed = ReadPicture();
        // A texture that nothing shows changes no pixel, but the camera cannot know that.
        if (std::string(c.change) != "a texture's pixels")
        {
            EXPECT_NE(before, changed);
        }
        EXPECT_EQ(0, RenderFrame());
        EXPECT_EQ(changed, ReadPicture());
        for (Renderer* renderer : {static_cast<Renderer*>(scene.opaque), static_cast<Renderer*>(scene.transparent)})
            DestroyGameObjectHierarchy(*renderer->GetGameObject());
        DestroyGameObjectHierarchy(*scene.camera->GetGameObject());
    }
}

TEST_F(KeptPictureScene, ACameraThatKeepsWhatWasDrawnBeforeItOrALitSceneDrawsEveryFrame)
{
    Scene scene = MakeScene();
    scene.camera->SetClearFlags(kClearDepthOnly);
    RenderFrame();
    EXPECT_EQ(2, RenderFrame());
    scene.camera->SetClearFlags(kClearSolidColor);
    MakeDirectionalLight({1, 1, 1, 1}, 1);
    RenderFrame();
    EXPECT_EQ(2, RenderFrame());
}
