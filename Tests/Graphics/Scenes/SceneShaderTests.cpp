// Shaders written as files of the content, parsed from their text, drawn in scenes the player loads.
#include "Tests/Graphics/Scenes/SceneRenderTest.h"

#include <gmock/gmock.h>

using testing::IsEmpty;

namespace
{
using SceneShaders = SceneRenderTest;

TEST_F(SceneShaders, ThreeCombinerStagesTintTheBaseAndAddTheDetail)
{
    RenderFrame();
    Save("Combiner");
    // The checker's quadrants, tinted by (1, 0.5, 0.5), with the stripe's blue right half added.
    EXPECT_THAT(ColorAt(16, 16), IsNear(Rgba{0, 128, 0}, 2));
    EXPECT_THAT(ColorAt(48, 16), IsNear(Rgba{0, 0, 255}, 2));
    EXPECT_THAT(ColorAt(16, 48), IsNear(Rgba{255, 128, 128}, 2));
    EXPECT_THAT(ColorAt(48, 48), IsNear(Rgba{255, 0, 128}, 2));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}
} // namespace
