// Cameras of scenes the player loads: one that draws into a render texture that the screen then shows, two that share
// the screen, and one that asks for a depth texture.
#include "Tests/Graphics/Scenes/SceneRenderTest.h"

#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/ImmediateDraws.h"
#include "Graphics/Renderers/MeshRenderer.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Textures/RenderBufferManager.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Objects/PPtr.h"

using testing::IsEmpty;

namespace
{
using SceneCameras = SceneRenderTest;

const SceneRenderTest::Rgba kWhite{255, 255, 255};

TEST_F(SceneCameras, AnOffScreenCamerasTextureIsDrawnOnTheScreenInTheSameFrame)
{
    LoadScene("Mirror");
    RenderFrame();
    Save("Mirror");
    // The mirror's 32 x 32 texels, two pixels each: blue around, the red square of half its side in the middle.
    EXPECT_THAT(ColorAt(32, 32), IsNear(Rgba{255, 0, 0}, 2));
    EXPECT_THAT(ColorAt(18, 32), IsNear(Rgba{255, 0, 0}, 2));
    EXPECT_THAT(ColorAt(14, 32), IsNear(Rgba{0, 0, 255}, 2));
    EXPECT_THAT(ColorAt(2, 2), IsNear(Rgba{0, 0, 255}, 2));
    EXPECT_THAT(ColorAt(32, 50), IsNear(Rgba{0, 0, 255}, 2));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}

TEST_F(SceneCameras, TwoCamerasDrawTheSquareIntoTheirOwnHalvesWithTheirOwnProjections)
{
    LoadScene("TwoCameras");
    RenderFrame();
    Save("TwoCameras");
    // Orthographic, four units high: the square spans the half's width and the middle half of its height.
    EXPECT_THAT(ColorAt(2, 32), IsNear(kWhite, 2));
    EXPECT_THAT(ColorAt(16, 18), IsNear(kWhite, 2));
    EXPECT_THAT(ColorAt(16, 12), IsNear(Rgba{255, 0, 0}, 2));
    EXPECT_THAT(ColorAt(16, 54), IsNear(Rgba{255, 0, 0}, 2));
    // In perspective from ten units: about eleven pixels across, around the middle of the right half.
    EXPECT_THAT(ColorAt(48, 32), IsNear(kWhite, 2));
    EXPECT_THAT(ColorAt(44, 28), IsNear(kWhite, 2));
    EXPECT_THAT(ColorAt(40, 32), IsNear(Rgba{0, 255, 0}, 2));
    EXPECT_THAT(ColorAt(48, 40), IsNear(Rgba{0, 255, 0}, 2));
    EXPECT_THAT(ColorAt(62, 62), IsNear(Rgba{0, 255, 0}, 2));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}

TEST_F(SceneCameras, ABlitCopiesOneRenderTextureIntoAnotherThroughItsMaterial)
{
    LoadScene("Blit");
    RenderFrame();
    RenderTexture* source = ComponentOf<Camera>("Source camera").GetTargetTexture();
    ASSERT_NE(source, nullptr);
    auto* material = dynamic_cast<Material*>(LoadResource("Materials/HalfRed"));
    ASSERT_NE(material, nullptr);
    const InstanceID shownID = PPtr<Material>(ComponentOf<MeshRenderer>("Screen").GetMaterialID(0))
                                   ->GetTexture(Fenwright::FastPropertyName::Init("_MainTex"));
    auto* copy = dynamic_cast<RenderTexture*>(InstanceIDToObject(shownID));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, source);

    // Red halved, blue kept: the copy went through the material's pass, with the source as its main texture.
    BlitMaterial(source, copy, *material, -1, true);
    RenderTexture::SetActive(nullptr);
    RenderFrame();
    Save("Blit");
    EXPECT_THAT(ColorAt(32, 32), IsNear(Rgba{128, 0, 0}, 3));
    EXPECT_THAT(ColorAt(18, 32), IsNear(Rgba{128, 0, 0}, 3));
    EXPECT_THAT(ColorAt(14, 32), IsNear(Rgba{0, 0, 255}, 2));
    EXPECT_THAT(ColorAt(2, 2), IsNear(Rgba{0, 0, 255}, 2));

    // A pass the material does not have draws nothing: the copy keeps what the last blit left.
    BlitMaterial(source, copy, *material, 1, true);
    RenderTexture::SetActive(nullptr);
    RenderFrame();
    EXPECT_THAT(ColorAt(32, 32), IsNear(Rgba{128, 0, 0}, 3));
    EXPECT_THAT(m_Log.Errors(), testing::ElementsAre(testing::HasSubstr("Invalid pass number for Graphics.Blit")));
}
} // namespace

namespace
{
using SceneDepth = SceneRenderTest;

TEST_F(SceneDepth, ACameraThatAsksForADepthTextureShowsTheDepthOfItsOpaqueQueues)
{
    LoadScene("Depth");
    Camera& camera = ComponentOf<Camera>("Camera");
    // Without the request the screen shows no depth: one colour over both halves.
    camera.SetDepthTextureMode(kDepthTextureNone);
    RenderFrame();
    EXPECT_EQ(ColorAt(16, 32), ColorAt(48, 32));

    camera.SetDepthTextureMode(kDepthTextureDepth);
    RenderFrame();
    Save("Depth");
    // The square halfway between the near and the far plane; nothing, at the far plane, beside it. The screen
    // itself draws after the opaque queues and is not in the texture.
    EXPECT_THAT(ColorAt(16, 32), IsNear(Rgba{128, 128, 128}, 3));
    EXPECT_THAT(ColorAt(48, 32), IsNear(Rgba{255, 255, 255}, 2));
    EXPECT_EQ(GetRenderBufferManager()->GetTakenCount(), 0u);
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}
} // namespace
