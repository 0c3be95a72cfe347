// Cameras of scenes the player loads: one that draws into a render texture that the screen then shows, and two that
// share the screen.
#include "Tests/Graphics/Scenes/SceneRenderTest.h"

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
