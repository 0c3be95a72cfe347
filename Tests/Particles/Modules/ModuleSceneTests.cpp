// Modules read from scene files, seen in what is drawn.
#include "Graphics/Shaders/WindZoneList.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/Transform.h"
#include "Particles/Modules/ExternalForcesModule.h"
#include "Particles/ParticleMainSettings.h"
#include "Particles/ParticleRunState.h"
#include "Particles/ParticleSystem.h"

#include "Tests/Particles/Scenes/ParticleSceneTest.h"
#include <cmath>
#include <vector>

using testing::IsEmpty;

namespace
{
using ModuleScenes = ParticleSceneTest;

// What a point shows when no particle covers it. Probes just outside a particle compare with it at
// tolerance 0, so even a faint edge reaching them fails.
const ParticleSceneTest::Rgba kBlack{0, 0, 0};

TEST_F(ModuleScenes, ColourSizeAndSheetModulesChangeWhatIsDrawn)
{
    LoadScene("ModuleLooks");
    StepFrames(3, 0.02);
    // One particle in each system means every probe below reads a single particle. A wrong count
    // does not end the test, so the picture is still drawn and saved.
    for (const char* name : {"Tinted", "Sized", "SecondCell", "BottomRow", "Swelled"})
        EXPECT_EQ(ComponentOf<ParticleSystem>(name).GetParticleCount(), 1u) << name;
    RenderFrame();
    Save("ModuleLooks");

    // White times orange: 255 * 129 >> 8 = 128 in green.
    EXPECT_THAT(ColorAtPoint(-2.0f, 2.0f), IsNear(ParticleSceneTest::Rgba{255, 128, 0}, 1));
    // Three times half a unit: 1.5 across around (2, 2).
    EXPECT_THAT(ColorAtPoint(2.6f, 2.0f), IsNear(ParticleSceneTest::Rgba{255, 255, 255}, 2));
    // The edge is 0.75 from the centre at x = 2: the probe at 2.6 lies 0.6 out and is covered,
    // this one lies 0.9 out and is not. Unscaled, the edge would be at 2.25 and both would be
    // black.
    EXPECT_THAT(ColorAtPoint(2.9f, 2.0f), IsNear(kBlack, 0));
    EXPECT_THAT(ColorAtPoint(0.6f, 0.0f), IsNear(ParticleSceneTest::Rgba{255, 255, 255}, 2));
    EXPECT_THAT(ColorAtPoint(0.9f, 0.0f), IsNear(kBlack, 0));
    EXPECT_THAT(ColorAtPoint(-2.0f, -2.0f), IsNear(ParticleSceneTest::Rgba{255, 255, 255}, 2));
    EXPECT_THAT(ColorAtPoint(2.0f, -2.0f), IsNear(ParticleSceneTest::Rgba{255, 0, 0}, 2));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}
} // namespace

namespace
{
TEST_F(ModuleScenes, PlacingAndMovingModulesActOnTheParticlesOfEveryStep)
{
    LoadScene("ModuleMotion");
    StepFrames(1, 0.02);
    // A reference to the live buffer, so after more steps it shows the new places; the earlier
    // distances have to be copied out. The later loop indexes those copies by the live count,
    // which must not grow in between.
    const ParticleBuffer& shell = ComponentOf<ParticleSystem>("Shell").GetParticles();
    ASSERT_EQ(shell.GetCount(), 20u);
    // Reads the first particle afresh at each call and returns a copy, so a value taken before the
    // steps stays as it was. The named system must hold a particle.
    const auto place = [](const char* name) { return ComponentOf<ParticleSystem>(name).GetParticles().place[0]; };
    const auto motion = [](const char* name) { return ComponentOf<ParticleSystem>(name).GetParticles().motion[0]; };
    const Vector3f carriedBefore = place("Carried");
    const Vector3f pulledBefore = motion("Pulled");
    const auto angle = [](const char* name) { return ComponentOf<ParticleSystem>(name).GetParticles().angle[0]; };
    const float angleBefore = angle("Spinning");
    const float bySpeedBefore = angle("SpinningBySpeed");
    const float limitedTurnBefore = angle("LimitedAfterThePull");
    std::vector<float> shellBefore;
    for (std::size_t i = 0; i < shell.GetCount(); ++i)
        shellBefore.push_back(Magnitude(shell.place[i]));

    // Five steps make 0.1 seconds, so each expected difference is a tenth of a rate: 0.3 for 3 a
    // second, -1 for a pull of -10. Taking differences leaves out whatever the first step did.
    StepFrames(5, 0.02);
    for (std::size_t i = 0; i < shell.GetCount(); ++i)
    {
        EXPECT_GE(shellBefore[i], 2.0f - 1e-4f);
        // Growth by the full 0.1 means the move is straight outward at speed 1. A sideways move of
        // 0.1 from distance 2 would add only about 0.0025.
        EXPECT_NEAR(Magnitude(shell.place[i]), shellBefore[i] + 0.1f, 1e-4f);
    }
    EXPECT_NEAR(place("Carried").y - carriedBefore.y, 0.3f, 1e-4f);
    EXPECT_NEAR(motion("Pulled").y - pulledBefore.y, -1.0f, 1e-4f);
    EXPECT_NEAR(Magnitude(motion("Limited")), 1.0f, 1e-5f);
    const ParticleBuffer& limitedAfterThePull = ComponentOf<ParticleSystem>("LimitedAfterThePull").GetParticles();
    // The limit holds for the sum of both motions, so neither one alone tells whether it was kept.
    EXPECT_NEAR(Magnitude(limitedAfterThePull.motion[0] + limitedAfterThePull.extraMotion[0]), 1.0f, 1e-5f);
    EXPECT_NEAR(angle("LimitedAfterThePull") - limitedTurnBefore, 0.1f, 1e-5f);
    EXPECT_NEAR(angle("Spinning") - angleBefore, 0.2f, 1e-4f);
    EXPECT_NEAR(angle("SpinningBySpeed") - bySpeedBefore, 0.3f, 1e-4f);
    // Mesh vertices from the stored mesh reference: every particle on a corner of the square, gone along -z.
    const ParticleBuffer& corners = ComponentOf<ParticleSystem>("Corners").GetParticles();
    ASSERT_EQ(corners.GetCount(), 10u);
    for (std::size_t i = 0; i < corners.GetCount(); ++i)
    {
        // Dropping the sign lets one check serve all four corners, whichever one a particle
        // started on.
        EXPECT_NEAR(std::fabs(corners.place[i].x), 1.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(corners.place[i].y), 1.0f, 1e-5f);
        EXPECT_LT(corners.place[i].z, 0.0f);
        EXPECT_NEAR(corners.motion[i].z, -1.0f, 1e-5f);
    }
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}
} // namespace

namespace
{
TEST_F(ModuleScenes, TheWorldsForceSourcesBlowOnTheSystemsThatFeelThemWithThePulseOfTheClock)
{
    LoadScene("ModuleMotion");
    StepFrames(1, 0.02);
    // A directional source along the blown system's forward axis, world +z.
    WindZone zone;
    zone.transform = &ComponentOf<Transform>("Blown");
    zone.mode = WindZone::kDirectional;
    zone.windMain = 1.5f;
    // The list refers to this local zone, so the zone must outlive every gathering below. Later
    // changes to its fields show at the next gathering without adding it again.
    GetWindZoneList().push_back(zone.node);
    const auto motion = [](const char* name) { return ComponentOf<ParticleSystem>(name).GetParticles().motion[0]; };
    const Vector3f blownBefore = motion("Blown");
    const Vector3f restingBefore = motion("Spinning");
    StepFrames(5, 0.02);
    // 1.5 doubled for a tenth of a second.
    EXPECT_NEAR(motion("Blown").z - blownBefore.z, 0.3f, 1e-4f);
    // Compared exactly, so the slightest push on a system that should not feel the zone would
    // show.
    EXPECT_EQ(motion("Spinning"), restingBefore);

    // The pulse: three waves over the clock's time in half turns.
    zone.windPulseMagnitude = 0.5f;
    zone.windPulseFrequency = 1.0f;
    const float time = static_cast<float>(GetTimeManager()->GetCurrentTime());
    // At time 0 every cosine is 1 whatever its frequency, and the check of the waves would prove
    // nothing about them. No frame is stepped after the clock is read, so the gathering sees this
    // same time.
    ASSERT_GT(time, 0.0f);
    ParticleRunState state;
    ExternalForcesModule().GatherSources(ParticleMainSettings(), state);
    ASSERT_EQ(state.forceSources.size(), 1u);
    const float a = time * 3.1415927f;
    const float waves = std::cos(a) + std::cos(0.05f * a) + std::cos(0.375f * a);
    // The waves sum to between -3 and 3, which keeps the strength between about 0.75 and 2.25.
    EXPECT_NEAR(state.forceSources[0].strength, 1.5f * (1.0f + 0.5f * 0.333f * waves), 1e-5f);

    // Every zone of the list gives its source, in list order, with its kind and radius as they are and its own
    // pulse.
    WindZone second;
    second.transform = &ComponentOf<Transform>("Spinning");
    second.mode = WindZone::kSpherical;
    second.radius = 4.0f;
    second.windMain = 2.0f;
    second.windPulseMagnitude = 0.25f;
    second.windPulseFrequency = 2.0f;
    GetWindZoneList().push_back(second.node);
    ExternalForcesModule().GatherSources(ParticleMainSettings(), state);
    // Two sources, not three: gathering again into the same state replaces what it held.
    ASSERT_EQ(state.forceSources.size(), 2u);
    EXPECT_EQ(state.forceSources[0].kind, WindZone::kDirectional);
    EXPECT_EQ(state.forceSources[1].kind, WindZone::kSpherical);
    EXPECT_EQ(state.forceSources[1].radius, 4.0f);
    const float b = 2.0f * a;
    const float secondWaves = std::cos(b) + std::cos(0.05f * b) + std::cos(0.375f * b);
    EXPECT_NEAR(state.forceSources[1].strength, 2.0f * (1.0f + 0.25f * 0.333f * secondWaves), 1e-5f);

    // The pulse keeps the clock's time when a level loads; a fast pulse shows the half turns to the last digit.
    GetTimeManager()->OnLevelLoaded();
    zone.windPulseFrequency = 1000.0f;
    ExternalForcesModule().GatherSources(ParticleMainSettings(), state);
    // Built from the time read before the level load, so a clock set back by the load would fail
    // here. An error of 0.0001 in the half turns becomes 0.1 in this phase.
    const float fast = a * 1000.0f;
    const float fastWaves = std::cos(fast) + std::cos(0.05f * fast) + std::cos(0.375f * fast);
    EXPECT_NEAR(state.forceSources[0].strength, 1.5f * (1.0f + 0.5f * 0.333f * fastWaves), 1e-5f);
    ExternalForcesModule::ReleaseSources(state);
}
} // namespace
