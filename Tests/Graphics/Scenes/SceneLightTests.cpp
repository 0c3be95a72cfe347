// Vertex lights of a scene the player loads: a spot light lights what lies inside its cone and nothing outside it,
// where a point light in its place lights everything within its range.
#include "Tests/Graphics/Scenes/SceneRenderTest.h"

#include "Graphics/Cameras/Light.h"

using testing::IsEmpty;

namespace
{
using SceneLights = SceneRenderTest;

struct LampCase
{
    const char* lamp;
    int type;
    bool lightsRight;
};

TEST_F(SceneLights, ASpotLightLightsOnlyWhatItsConeReaches)
{
    const LampCase cases[] = {{"spot", kLightSpot, false}, {"point", kLightPoint, true}};
    for (const LampCase& lamp : cases)
    {
        LoadScene("Lights");
        ComponentOf<Light>("Lamp").SetType(lamp.type);
        RenderFrame();
        Save(std::string("Lights-") + lamp.lamp);
        const Rgba left = ColorAt(16, 32);
        const Rgba right = ColorAt(48, 32);
        // Grey: the lamp is white and the squares too.
        EXPECT_GT(left[0], 150) << lamp.lamp;
        EXPECT_EQ(left[0], left[2]) << lamp.lamp;
        if (lamp.lightsRight)
            EXPECT_GT(right[0], 60) << lamp.lamp;
        else
            EXPECT_THAT(right, IsNear(Rgba{0, 0, 0}, 2)) << lamp.lamp;
        // Beside the squares the background.
        EXPECT_THAT(ColorAt(32, 32), IsNear(Rgba{0, 0, 255}, 2)) << lamp.lamp;
    }
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}
} // namespace
