// Modules read from scene files, seen in what is drawn.
#include "Particles/ParticleSystem.h"
#include "Tests/Particles/Scenes/ParticleSceneTest.h"

using testing::IsEmpty;

namespace
{
using ModuleScenes = ParticleSceneTest;

const ParticleSceneTest::Rgba kBlack{0, 0, 0};

TEST_F(ModuleScenes, ColourSizeAndSheetModulesChangeWhatIsDrawn)
{
    LoadScene("ModuleLooks");
    StepFrames(3, 0.02);
    for (const char* name : {"Tinted", "Sized", "SecondCell", "BottomRow"})
        EXPECT_EQ(ComponentOf<ParticleSystem>(name).GetParticleCount(), 1u) << name;
    RenderFrame();
    Save("ModuleLooks");

    // White times orange: 255 * 129 >> 8 = 128 in green.
    EXPECT_THAT(ColorAtPoint(-2.0f, 2.0f), IsNear(ParticleSceneTest::Rgba{255, 128, 0}, 1));
    // Three times half a unit: 1.5 across around (2, 2).
    EXPECT_THAT(ColorAtPoint(2.6f, 2.0f), IsNear(ParticleSceneTest::Rgba{255, 255, 255}, 2));
    EXPECT_THAT(ColorAtPoint(2.9f, 2.0f), IsNear(kBlack, 0));
    EXPECT_THAT(ColorAtPoint(-2.0f, -2.0f), IsNear(ParticleSceneTest::Rgba{255, 255, 255}, 2));
    EXPECT_THAT(ColorAtPoint(2.0f, -2.0f), IsNear(ParticleSceneTest::Rgba{255, 0, 0}, 2));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}
} // namespace
