// Cameras of scenes the player loads: one that draws into a render texture that the screen then shows, two that share
// the screen, and one that asks for a depth texture.
#include "Tests/Graphics/Scenes/SceneRenderTest.h"

#include "Graphics/Cameras/Camera.h"
#include "Graphics/Textures/RenderBufferManager.h"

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
} // namespace

namespace
{
using SceneDepth = SceneRenderTest;

// The second time round the engine was started again, and the depth texture's name has another id.
TEST_F(SceneDepth, ACameraThatAsksForADepthTextureShowsTheDepthOfItsOpaqueQueues)
{
    for (const bool again : {false, true})
    {
        SCOPED_TRACE(again ? "started again" : "first start");
        if (again)
            StartAgainWithOtherIDs();
        LoadScene("Depth");
        Camera& camera = ComponentOf<Camera>("Camera");
        // Without the request the screen shows no depth: one colour over both halves.
        camera.SetDepthTextureMode(kDepthTextureNone);
        RenderFrame();
        EXPECT_EQ(ColorAt(16, 32), ColorAt(48, 32));

        camera.SetDepthTextureMode(kDepthTextureDepth);
        RenderFrame();
        if (!again)
            Save("Depth");
        // The square halfway between the near and the far plane; nothing, at the far plane, beside it. The screen
        // itself draws after the opaque queues and is not in the texture.
        EXPECT_THAT(ColorAt(16, 32), IsNear(Rgba{128, 128, 128}, 3));
        EXPECT_THAT(ColorAt(48, 32), IsNear(Rgba{255, 255, 255}, 2));
        EXPECT_EQ(GetRenderBufferManager()->GetTakenCount(), 0u);
        EXPECT_THAT(m_Log.Errors(), IsEmpty());
    }
}
} // namespace
