// Particle systems from scene files, drawn in every mode.
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"
#include "Tests/Particles/Scenes/ParticleSceneTest.h"

using testing::IsEmpty;

namespace
{
using ParticleModes = ParticleSceneTest;

const ParticleSceneTest::Rgba kBlack{0, 0, 0};
const ParticleSceneTest::Rgba kRed{255, 0, 0};
const ParticleSceneTest::Rgba kGreen{0, 255, 0};
const ParticleSceneTest::Rgba kBlue{0, 0, 255};
const ParticleSceneTest::Rgba kYellow{255, 255, 0};
const ParticleSceneTest::Rgba kMagenta{255, 0, 255};

TEST_F(ParticleModes, EachModeDrawsItsParticleFromTheFront)
{
    LoadScene("Modes");
    StepFrames(3, 0.02);
    for (const char* name : {"Facing", "Stretched", "Upright", "Flat", "Mesh"})
        EXPECT_EQ(ComponentOf<ParticleSystem>(name).GetParticleCount(), 1u) << name;
    RenderFrame();
    Save("Modes");

    // A square 1.5 across around (-2, 2).
    EXPECT_THAT(ColorAtPoint(-2.0f, 2.0f), IsNear(kRed, 2));
    EXPECT_THAT(ColorAtPoint(-1.4f, 2.6f), IsNear(kRed, 2));
    EXPECT_THAT(ColorAtPoint(-1.1f, 2.0f), IsNear(kBlack, 0));
    // From the head at (2, 2) back to (0, 2), one unit wide.
    EXPECT_THAT(ColorAtPoint(0.4f, 2.0f), IsNear(kGreen, 2));
    EXPECT_THAT(ColorAtPoint(1.8f, 2.3f), IsNear(kGreen, 2));
    EXPECT_THAT(ColorAtPoint(2.4f, 2.0f), IsNear(kBlack, 0));
    EXPECT_THAT(ColorAtPoint(1.0f, 2.7f), IsNear(kBlack, 0));
    // A diamond with its tips one unit from (-2, -2).
    EXPECT_THAT(ColorAtPoint(-2.0f, -2.0f), IsNear(kBlue, 2));
    EXPECT_THAT(ColorAtPoint(-1.3f, -2.0f), IsNear(kBlue, 2));
    EXPECT_THAT(ColorAtPoint(-1.4f, -1.4f), IsNear(kBlack, 0));
    // Flat on the ground, so edge on.
    EXPECT_THAT(ColorAtPoint(2.3f, -2.3f), IsNear(kBlack, 0));
    // The mesh, one unit across around the origin.
    EXPECT_THAT(ColorAtPoint(0.0f, 0.0f), IsNear(kMagenta, 2));
    EXPECT_THAT(ColorAtPoint(0.4f, -0.4f), IsNear(kMagenta, 2));
    EXPECT_THAT(ColorAtPoint(0.6f, 0.0f), IsNear(kBlack, 0));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}

TEST_F(ParticleModes, FlatParticlesLieInTheGroundAndUprightOnesStandOnIt)
{
    LoadScene("FromAbove");
    StepFrames(2, 0.02);
    RenderFrame();
    Save("FromAbove");
    EXPECT_THAT(ColorAtPoint(2.0f, 0.0f), IsNear(kYellow, 2));
    EXPECT_THAT(ColorAtPoint(2.7f, 0.0f), IsNear(kYellow, 2));
    EXPECT_THAT(ColorAtPoint(2.6f, 0.6f), IsNear(kBlack, 0));
    EXPECT_THAT(ColorAtPoint(-2.3f, 0.3f), IsNear(kBlack, 0));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}
} // namespace
