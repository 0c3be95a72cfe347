// The device's reload of its resources, as after a lost context, in scenes the player loads: textures upload again,
// shaders are parsed again from their texts and render textures make their surfaces again, so the next frame draws
// what the scene holds.
#include "Tests/Graphics/Scenes/SceneRenderTest.h"

#include "Assets/Resources/TextAsset.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Renderers/MeshRenderer.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/Shader.h"
#include "Objects/PPtr.h"

using testing::IsEmpty;

namespace
{
class SceneReload : public SceneRenderTest
{
protected:
    void SetUp() override
    {
        SceneRenderTest::SetUp();
        SetReloadDeviceResourcesHook(ReloadGraphicsResources);
    }
    void TearDown() override
    {
        SetReloadDeviceResourcesHook(nullptr);
        SceneRenderTest::TearDown();
    }
};

struct Probe
{
    int x;
    int y;
    SceneRenderTest::Rgba expected;
};

struct ReloadCase
{
    const char* scene;
    std::vector<Probe> probes;
};

TEST_F(SceneReload, ScenesOfTexturesRenderTexturesAndGrabsDrawTheSameAfterTheReload)
{
    const ReloadCase cases[] = {
        {"Combiner", {{16, 16, {0, 128, 0}}, {48, 48, {255, 0, 128}}}},
        {"Mirror", {{32, 32, {255, 0, 0}}, {14, 32, {0, 0, 255}}}},
        {"Grab", {{28, 48, {64, 0, 0}}, {28, 16, {128, 0, 0}}}},
    };
    for (const ReloadCase& reload : cases)
    {
        LoadScene(reload.scene);
        RenderFrame();
        Device().ReloadResources();
        RenderFrame();
        Save(std::string("Reload") + reload.scene);
        for (const Probe& probe : reload.probes)
            EXPECT_THAT(ColorAt(probe.x, probe.y), IsNear(probe.expected, 3)) << reload.scene;
    }
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}

TEST_F(SceneReload, EveryShaderIsParsedAgainFromItsText)
{
    LoadScene("Grab");
    RenderFrame();
    Material* red = PPtr<Material>(ComponentOf<MeshRenderer>("Left").GetMaterialID(0)).Get();
    ASSERT_NE(red, nullptr);
    Shader* flat = red->GetShader();
    // A new text that nothing parses until the reload.
    flat->TextAsset::SetScriptText(R"(Shader "Test/Flat" { SubShader { Pass { Cull Off Color (1, 1, 0, 1) } } })",
                                   false);
    RenderFrame();
    EXPECT_THAT(ColorAt(4, 32), IsNear(Rgba{255, 0, 0}, 2));

    Device().ReloadResources();
    RenderFrame();
    EXPECT_THAT(ColorAt(4, 32), IsNear(Rgba{255, 255, 0}, 2));
    EXPECT_TRUE(flat->IsSupported());
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}
} // namespace
