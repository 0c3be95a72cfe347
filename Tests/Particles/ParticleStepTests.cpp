// One system's steps on their own: sub-steps, emission within them, the start delay, the cap, and the draw orders.
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Shaders/WindZoneList.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Transform.h"
#include "Particles/Modules/ClampVelocityModule.h"
#include "Particles/Modules/ExternalForcesModule.h"
#include "Particles/Modules/RotationModule.h"
#include "Particles/Modules/VelocityModule.h"
#include "Particles/ParticleClasses.h"
#include "Particles/ParticleDraw.h"
#include "Particles/ParticleDrawSettings.h"
#include "Particles/ParticleQuads.h"
#include "Particles/ParticleRandom.h"
#include "Particles/ParticleRenderScratch.h"
#include "Particles/ParticleSystem.h"
#include "Physics/PhysicsManager.h"
#include "Tests/Support/ObjectTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
class ParticleStepTest : public ObjectTest
{
protected:
    void RegisterTestClasses() override
    {
        RegisterGraphicsClasses();
        RegisterPhysicsClasses();
        RegisterParticleClasses();
    }

    // A playing system without a game object, emitting `rate` a second, still particles living ten seconds.
    ParticleSystem& MakeSystem(float rate)
    {
        ParticleSystem& system = *CreateObject<ParticleSystem>();
        system.GetShapeModule().enabled = false;
        system.GetInitialModule().startLifetime.scalar = 10.0f;
        system.GetInitialModule().startSpeed.scalar = 0.0f;
        system.GetEmissionModule().rate.scalar = rate;
        system.GetEmissionModule().Validate();
        system.GetRunState().isRunning = true;
        system.GetRunState().isHalted = false;
        return system;
    }
};

TEST_F(ParticleStepTest, AFrameIsCutIntoEqualSubStepsAndTheRateCarriesBetweenThem)
{
    ParticleSystem& system = MakeSystem(10.0f);
    // Four sub-steps of 0.025 s: a quarter of a particle each, so one particle, born at the end of the last.
    system.Update(0.1f, false, false, 0);
    ASSERT_EQ(system.GetParticleCount(), 1u);
    EXPECT_EQ(system.GetParticles().remainingLife[0], system.GetParticles().totalLife[0]);
    EXPECT_FLOAT_EQ(system.GetRunState().cycleTime, 0.1f);
    EXPECT_NEAR(system.GetRunState().emitCarry.fraction, 0.0f, 1e-6f);
    system.Update(0.1f, false, false, 0);
    EXPECT_EQ(system.GetParticleCount(), 2u);
}

TEST_F(ParticleStepTest, BurstsAreBornAtTheEndOfTheirStepAndTheCapHoldsThem)
{
    ParticleSystem& system = MakeSystem(0.0f);
    EmissionModule& emission = system.GetEmissionModule();
    emission.burstCount = 1;
    emission.burstCounts[0] = 30;
    system.Update(0.02f, false, false, 0);
    ASSERT_EQ(system.GetParticleCount(), 30u);
    for (std::size_t i = 0; i < 30; ++i)
        EXPECT_EQ(system.GetParticles().remainingLife[i], 10.0f);

    ParticleSystem& capped = MakeSystem(1000.0f);
    capped.GetInitialModule().maxNumParticles = 5;
    capped.GetEmissionModule().burstCount = 1;
    capped.Update(0.1f, false, false, 0);
    EXPECT_EQ(capped.GetParticleCount(), 5u);
    capped.Update(0.1f, false, false, 0);
    EXPECT_EQ(capped.GetParticleCount(), 5u);

    // Unless told otherwise, a system keeps at most a thousand.
    ParticleSystem& crowded = MakeSystem(0.0f);
    crowded.GetEmissionModule().burstCount = 1;
    crowded.GetEmissionModule().burstCounts[0] = 1500;
    crowded.Update(0.02f, false, false, 0);
    EXPECT_EQ(crowded.GetParticleCount(), 1000u);
}

TEST_F(ParticleStepTest, GravityAddsItsShareOfEachSubStepToTheMotion)
{
    ParticleSystem& system = MakeSystem(10.0f);
    system.Update(0.1f, false, false, 0);
    ASSERT_EQ(system.GetParticleCount(), 1u);
    ASSERT_EQ(system.GetParticles().motion[0], Vector3f::kZero);
    // Half a gravity of 10, over four sub-steps that make a tenth of a second.
    system.GetInitialModule().gravityModifier = 0.5f;
    system.GetRunState().gravity = Vector3f(0.0f, -10.0f, 0.0f);
    system.Update(0.1f, false, false, 0);
    EXPECT_NEAR(system.GetParticles().motion[0].y, -0.5f, 1e-5f);
}

TEST_F(ParticleStepTest, AMovingWorldSpaceEmittersParticlesStartWhereItWasAtTheirBirthWithItsVelocityShare)
{
    // One particle in each of the frame's four sub-steps, from an emitter at the origin at the frame's end that
    // moved at 2 a second; each particle takes half that velocity.
    ParticleSystem& system = MakeSystem(40.0f);
    system.GetMainSettings().moveWithTransform = false;
    system.GetInitialModule().inheritVelocity = 0.5f;
    system.GetRunState().emitterVelocity = Vector3f(2.0f, 0.0f, 0.0f);
    system.Update(0.1f, false, false, 0);
    const ParticleBuffer& particles = system.GetParticles();
    ASSERT_EQ(particles.GetCount(), 4u);
    float oldest = 0.0f;
    for (std::size_t i = 0; i < 4; ++i)
    {
        const float age = particles.totalLife[i] - particles.remainingLife[i];
        oldest = std::max(oldest, age);
        // Born at -2 age, carried +1 age since.
        EXPECT_NEAR(particles.place[i].x, -age, 1e-5f) << i;
        EXPECT_NEAR(particles.motion[i].x, 1.0f, 1e-6f) << i;
    }
    EXPECT_NEAR(oldest, 0.075f, 1e-5f);
}

TEST_F(ParticleStepTest, ParticlesBornWithinAStepArePreSteppedByTheirShareOfIt)
{
    // Two particles in one sub-step of 0.025 s, from a world-space emitter moving at 1 a second along x, spread
    // through the step; two of a burst come at its end. Each is stepped by its share under gravity and the velocity
    // module's push of 2 along y, turning at 3 a second, and starts where the emitter was at its birth.
    ParticleSystem& system = MakeSystem(80.0f);
    system.GetMainSettings().moveWithTransform = false;
    system.GetEmissionModule().burstCount = 1;
    system.GetEmissionModule().burstCounts[0] = 2;
    system.GetInitialModule().startSpeed.scalar = 1.0f;
    system.GetInitialModule().gravityModifier = 1.0f;
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.enabled = true;
    velocity.x.scalar = 0.0f;
    velocity.y.scalar = 2.0f;
    velocity.z.scalar = 0.0f;
    system.GetRotationModule().enabled = true;
    system.GetRotationModule().curve.scalar = 3.0f;
    system.GetInitialModule().startRotation.scalar = 0.0f;
    system.BeginUpdate(0.025f, false);
    system.GetRunState().gravity = Vector3f(0.0f, -10.0f, 0.0f);
    system.GetRunState().emitterVelocity = Vector3f(1.0f, 0.0f, 0.0f);
    system.Update(0.025f, false, false, 0);
    const ParticleBuffer& particles = system.GetParticles();
    ASSERT_EQ(particles.GetCount(), 4u);
    for (std::size_t i = 0; i < particles.GetCount(); ++i)
    {
        const float age = particles.totalLife[i] - particles.remainingLife[i];
        // The second of the rate's two is half a step old; the burst's are new.
        EXPECT_NEAR(age, i == 1 ? 0.0125f : (i == 0 ? age : 0.0f), 1e-6f) << i;
        EXPECT_NEAR(particles.place[i].x, -age, 1e-6f) << i;
        EXPECT_NEAR(particles.motion[i].y, -10.0f * age, 1e-5f) << i;
        EXPECT_NEAR(particles.place[i].y, (2.0f - 10.0f * age) * age, 1e-6f) << i;
        EXPECT_NEAR(particles.place[i].z, age, 1e-6f) << i;
        EXPECT_NEAR(particles.angle[i], 3.0f * age, 1e-6f) << i;
    }
    system.EndUpdate();
}

TEST_F(ParticleStepTest, StartSpeedIsReadAtTheBirthsShareOfTheCycleWithTheParticlesOwnRandom)
{
    // A burst at the start of a cycle of 2 s, born at the end of the first step of 0.02 s: at 0.01 of the cycle the
    // curves run from 4 to 8 and from 2 to 4.
    ParticleSystem& system = MakeSystem(0.0f);
    system.GetMainSettings().lengthInSec = 2.0f;
    system.GetEmissionModule().burstCount = 1;
    system.GetEmissionModule().burstCounts[0] = 8;
    MinMaxCurve& speed = system.GetInitialModule().startSpeed;
    speed.minMaxState = kMinMaxRandomBetweenCurves;
    speed.scalar = 1.0f;
    const Keyframe high[] = {{0.0f, 4.0f, 4.0f, 4.0f}, {1.0f, 8.0f, 4.0f, 4.0f}};
    const Keyframe low[] = {{0.0f, 2.0f, 2.0f, 2.0f}, {1.0f, 4.0f, 2.0f, 2.0f}};
    speed.maxCurve.SetKeys(high);
    speed.minCurve.SetKeys(low);
    system.Update(0.02f, false, false, 0);
    ASSERT_FLOAT_EQ(system.GetRunState().cycleTime, 0.02f);
    const ParticleBuffer& particles = system.GetParticles();
    ASSERT_EQ(particles.GetCount(), 8u);
    for (std::size_t i = 0; i < particles.GetCount(); ++i)
    {
        const float r = ParticleRandom::ParticleValue(particles.seed[i], 0x96AA4DE3u);
        EXPECT_NEAR(std::sqrt(SqrMagnitude(particles.motion[i])), r * 4.04f + (1.0f - r) * 2.02f, 1e-5f) << i;
    }
}

TEST_F(ParticleStepTest, AWorldSpaceSystemBearsItsParticlesAtItsTransform)
{
    ParticleSystem& system = MakeSystem(0.0f);
    system.GetEmissionModule().burstCount = 1;
    system.GetRunState().localToWorld.SetTranslate(Vector3f(2.0f, 0.0f, 0.0f));
    system.GetMainSettings().moveWithTransform = false;
    system.Update(0.02f, false, false, 0);
    ASSERT_GT(system.GetParticleCount(), 0u);
    EXPECT_EQ(system.GetParticles().place[0], Vector3f(2.0f, 0.0f, 0.0f));
    // A local-space system bears them at its own origin.
    ParticleSystem& local = MakeSystem(0.0f);
    local.GetEmissionModule().burstCount = 1;
    local.GetRunState().localToWorld.SetTranslate(Vector3f(2.0f, 0.0f, 0.0f));
    local.Update(0.02f, false, false, 0);
    ASSERT_GT(local.GetParticleCount(), 0u);
    EXPECT_EQ(local.GetParticles().place[0], Vector3f::kZero);
}

TEST_F(ParticleStepTest, AParticleWhoseLifeEndsWithinItsFirstStepIsNeverSeen)
{
    // Ten particles in each sub-step of 0.025 s, spread through it, that live 0.011 s: of the last sub-step's, the
    // five born in its last 0.011 s are left.
    ParticleSystem& system = MakeSystem(400.0f);
    system.GetInitialModule().startLifetime.scalar = 0.011f;
    system.Update(0.1f, false, false, 0);
    const ParticleBuffer& particles = system.GetParticles();
    EXPECT_EQ(particles.GetCount(), 5u);
    for (std::size_t i = 0; i < particles.GetCount(); ++i)
        EXPECT_GE(particles.remainingLife[i], 0.0f) << i;
}

TEST_F(ParticleStepTest, TheStartDelayEatsFramesBeforeAnyStep)
{
    ParticleSystem& system = MakeSystem(100.0f);
    system.GetRunState().delayLeft = 0.5f;
    system.Update(0.2f, false, false, 0);
    system.Update(0.2f, false, false, 0);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_EQ(system.GetRunState().cycleTime, 0.0f);
    // 0.1 s is left to step, in sub-steps of 0.2 / 7 s; what does not fill one waits for the next frame.
    system.Update(0.2f, false, false, 0);
    const ParticleRunState& state = system.GetRunState();
    EXPECT_NEAR(state.cycleTime, 3.0f * 0.2f / 7.0f, 1e-5f);
    EXPECT_NEAR(state.cycleTime + state.pendingTime, 0.1f, 1e-5f);
    EXPECT_EQ(system.GetParticleCount(), 8u);
}

TEST_F(ParticleStepTest, ALoopingCycleWrapsAndCountsItselfAndAOneShotHaltsAtItsEnd)
{
    for (const bool looping : {true, false})
    {
        ParticleSystem& system = MakeSystem(0.0f);
        system.GetMainSettings().looping = looping;
        system.GetMainSettings().lengthInSec = 0.05f;
        system.Update(0.02f, false, false, 0);
        system.Update(0.02f, false, false, 0);
        EXPECT_EQ(system.GetRunState().cycleCount, 0) << looping;
        system.Update(0.02f, false, false, 0);
        const ParticleRunState& state = system.GetRunState();
        EXPECT_NEAR(state.cycleTime, looping ? 0.01f : 0.05f, 1e-5f) << looping;
        EXPECT_EQ(state.cycleCount, looping ? 1 : 0) << looping;
        EXPECT_EQ(state.isHalted, !looping) << looping;
        EXPECT_EQ(state.emissionOff, !looping) << looping;
    }
}

// The system's speed scales the frame; a fixed step takes the clock's fixed step in place of sub-steps of the frame.
TEST_F(ParticleStepTest, TheSpeedScalesTheFrameAndAFixedUpdateStepsByTheFixedStep)
{
    ParticleSystem& fast = MakeSystem(0.0f);
    fast.GetMainSettings().speed = 2.0f;
    fast.Update(0.05f, false, false, 0);
    EXPECT_NEAR(fast.GetRunState().cycleTime, 0.1f, 1e-6f);

    // 0.09 s is three sub-steps of 0.03 s, or four fixed steps of 0.02 s with 0.01 s left for the next frame.
    ASSERT_EQ(ParticleSystem::GetFixedStep(), 0.02f);
    ParticleSystem& fixed = MakeSystem(0.0f);
    fixed.Update(0.09f, true, false, 0);
    EXPECT_NEAR(fixed.GetRunState().cycleTime, 0.08f, 1e-6f);
    EXPECT_NEAR(fixed.GetRunState().pendingTime, 0.01f, 1e-6f);
    ParticleSystem& free = MakeSystem(0.0f);
    free.Update(0.09f, false, false, 0);
    EXPECT_NEAR(free.GetRunState().cycleTime, 0.09f, 1e-6f);
}

// Within a step the clamp comes after every push: a particle a strong wind drives leaves each step no faster than
// the clamp allows.
TEST_F(ParticleStepTest, TheVelocityClampComesAfterTheWindsPush)
{
    ParticleSystem& system = MakeSystem(10.0f);
    system.Update(0.1f, false, false, 0);
    ASSERT_EQ(system.GetParticleCount(), 1u);
    auto zone = std::make_unique<WindZone>();
    zone->transform = CreateGameObjectWithTransform("Zone").GetTransform();
    zone->mode = WindZone::kDirectional;
    zone->windMain = 50.0f;
    GetWindZoneList().push_back(zone->node);
    system.GetExternalForcesModule().enabled = true;
    ClampVelocityModule& clamp = system.GetClampVelocityModule();
    clamp.enabled = true;
    clamp.magnitude.scalar = 1.0f;
    system.BeginUpdate(0.1f, false);
    ASSERT_EQ(system.GetRunState().forceSources.size(), 1u);
    system.Update(0.1f, false, false, 0);
    system.EndUpdate();
    // The step's copy of the sources goes with the step.
    EXPECT_TRUE(system.GetRunState().forceSources.empty());
    const Vector3f motion = system.GetParticles().motion[0];
    EXPECT_GT(Magnitude(motion), 0.9f);
    EXPECT_LE(Magnitude(motion), 1.0f + 1e-5f);
}

TEST_F(ParticleStepTest, FramesThatAreTooShortOrNotANumberDoNothing)
{
    ParticleSystem& system = MakeSystem(100.0f);
    system.GetRunState().boundsMax = Vector3f(1.0f, 2.0f, 3.0f);
    for (const float dt : {0.0f, 1e-6f, std::numeric_limits<float>::quiet_NaN(), -1.0f})
    {
        system.Update(dt, false, false, 0);
        EXPECT_EQ(system.GetParticleCount(), 0u) << dt;
        EXPECT_EQ(system.GetRunState().boundsMax, Vector3f(1.0f, 2.0f, 3.0f)) << dt;
    }
    // A frame of a day steps at most the most sub-steps one update takes, in longer steps.
    system.Update(86400.0f, false, false, 0);
    EXPECT_LE(system.GetParticleCount(), static_cast<std::size_t>(system.GetInitialModule().maxNumParticles));
}

TEST_F(ParticleStepTest, EmissionStopsWhenEmissionIsOffOrTheModuleIsSwitchedOff)
{
    struct Case
    {
        std::int32_t type;
        bool off;
        bool enabled;
        std::size_t emitted;
    };
    // Over distance, ten a unit over one unit travelled; over time, ten a second for a tenth of a second.
    const Case cases[] = {
        {EmissionModule::kOverDistance, false, true, 10}, {EmissionModule::kOverDistance, true, true, 0},
        {EmissionModule::kOverDistance, false, false, 0}, {EmissionModule::kOverTime, false, true, 1},
        {EmissionModule::kOverTime, true, true, 0},       {EmissionModule::kOverTime, false, false, 0},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = MakeSystem(10.0f);
        system.GetEmissionModule().type = c.type;
        system.GetEmissionModule().enabled = c.enabled;
        system.GetRunState().emitterVelocity = Vector3f(10.0f, 0.0f, 0.0f);
        system.GetRunState().emissionOff = c.off;
        system.Update(0.1f, false, false, 0);
        EXPECT_EQ(system.GetParticleCount(), c.emitted) << c.type << c.off << c.enabled;
    }
}

TEST_F(ParticleStepTest, ALoopingDistanceEmitterBearsItsParticlesAtTheWrappedCycleTime)
{
    // Ten a unit over one unit travelled, in a frame that crosses the end of the 5 s cycle: born 0.05 s into the next
    // cycle, a hundredth of the way along a start size that grows from 0 to 1 over it.
    ParticleSystem& system = MakeSystem(10.0f);
    system.GetEmissionModule().type = EmissionModule::kOverDistance;
    InitialModule& initial = system.GetInitialModule();
    initial.startSize.minMaxState = kMinMaxCurve;
    const Keyframe keys[] = {{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    initial.startSize.maxCurve.SetKeys(keys);
    initial.Validate();
    system.GetRunState().cycleTime = 4.95f;
    system.GetRunState().emitterVelocity = Vector3f(10.0f, 0.0f, 0.0f);
    system.Update(0.1f, false, false, 0);
    ASSERT_EQ(system.GetParticleCount(), 10u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_NEAR(system.GetParticles().baseSize[i], 0.01f, 1e-3f) << i;
}

// Particles of the given ages, each with its index as its size, so that the order shows.
void FillAges(ParticleBuffer& particles, std::initializer_list<float> ages)
{
    particles.Resize(ages.size());
    std::size_t i = 0;
    for (const float age : ages)
    {
        particles.place[i] = Vector3f(0.0f, 0.0f, static_cast<float>(i));
        particles.totalLife[i] = 1.0f;
        particles.remainingLife[i] = 1.0f - age;
        particles.baseSize[i] = static_cast<float>(i);
        ++i;
    }
}

TEST_F(ParticleStepTest, DrawOrdersSortByAgeOrDepthAndCarryTheRenderDataAlong)
{
    ParticleBuffer particles;
    FillAges(particles, {0.5f, 0.1f, 0.3f});
    SortParticles(Matrix4x4f::kIdentity, particles, kParticleAgeAscending, nullptr);
    EXPECT_EQ(particles.baseSize[0], 1.0f);
    EXPECT_EQ(particles.baseSize[1], 2.0f);
    EXPECT_EQ(particles.baseSize[2], 0.0f);
    SortParticles(Matrix4x4f::kIdentity, particles, kParticleAgeDescending, nullptr);
    EXPECT_EQ(particles.baseSize[0], 0.0f);
    EXPECT_EQ(particles.baseSize[2], 1.0f);
    // An order the renderer does not know leaves the particles as they are.
    SortParticles(Matrix4x4f::kIdentity, particles, 7, nullptr);
    EXPECT_EQ(particles.baseSize[0], 0.0f);
    EXPECT_EQ(particles.baseSize[2], 1.0f);
    // Ages are told apart down to 1/40000 of a second.
    ParticleBuffer close;
    FillAges(close, {0.00006f, 0.00003f, 0.0f});
    SortParticles(Matrix4x4f::kIdentity, close, kParticleAgeAscending, nullptr);
    EXPECT_EQ(close.baseSize[0], 2.0f);
    EXPECT_EQ(close.baseSize[1], 1.0f);
    EXPECT_EQ(close.baseSize[2], 0.0f);

    // Back to front: with view z along world z, the largest z is nearest and comes last. 300 particles.
    ParticleBuffer many;
    many.Resize(300);
    ParticleRenderScratch scratch;
    scratch.Allocate(300);
    scratch.AllocateFrames(300);
    for (std::size_t i = 0; i < 300; ++i)
    {
        many.place[i] = Vector3f(0.0f, 0.0f, static_cast<float>((i * 37) % 300));
        many.totalLife[i] = 1.0f;
        many.remainingLife[i] = 1.0f;
        scratch.sizes[i] = many.place[i].z;
        scratch.frames[i] = many.place[i].z / 300.0f;
        // Only the low byte of a place above 255 fits the red channel.
        scratch.colors[i] = ColorRGBA{static_cast<std::uint8_t>(static_cast<unsigned>(many.place[i].z)), 0, 0, 255};
    }
    SortParticles(Matrix4x4f::kIdentity, many, kParticleBackToFront, &scratch);
    for (std::size_t i = 0; i < 300; ++i)
    {
        EXPECT_EQ(many.place[i].z, static_cast<float>(i));
        EXPECT_EQ(scratch.sizes[i], many.place[i].z);
        EXPECT_EQ(scratch.frames[i], many.place[i].z / 300.0f);
        EXPECT_EQ(scratch.colors[i].r, static_cast<std::uint8_t>(static_cast<unsigned>(many.place[i].z)));
    }

    // Looking down at 45 degrees, height counts as much as distance: a particle one unit up is farther from the
    // view's plane than one 0.9 units along z.
    Matrix4x4f tilted;
    tilted.SetTR(Vector3f::kZero, AxisAngleToQuaternion(Vector3f::kXAxis, kPi / 4.0f));
    ParticleBuffer upAndAlong;
    FillAges(upAndAlong, {0.1f, 0.2f});
    upAndAlong.place[0] = Vector3f(0.0f, 1.0f, 0.0f);
    upAndAlong.place[1] = Vector3f(0.0f, 0.0f, 0.9f);
    SortParticles(tilted, upAndAlong, kParticleBackToFront, nullptr);
    EXPECT_EQ(upAndAlong.place[0].z, 0.9f);
    EXPECT_EQ(upAndAlong.place[1].y, 1.0f);

    // Depth is the view's own z, whichever way the camera is turned: farthest (most negative view z) first.
    Matrix4x4f turned;
    turned.SetTR(Vector3f(-20.0f, 1.0f, -4.0f), AxisAngleToQuaternion(Vector3f::kYAxis, kPi / 2.0f) *
                                                    AxisAngleToQuaternion(Vector3f::kXAxis, kPi / 2.0f));
    Matrix4x4f view;
    Matrix4x4f::InvertGeneral3D(turned, view);
    // A camera looks down its negative z.
    for (int column = 0; column < 4; ++column)
        view.Get(2, column) = -view.Get(2, column);
    std::vector<Vector3f> places = {{1.0f, 2.0f, 0.5f}, {0.0f, 1.0f, -0.25f}, {2.0f, 3.0f, 1.5f}, {-1.0f, 0.0f, 2.0f}};
    ParticleBuffer across;
    FillAges(across, {0.1f, 0.2f, 0.3f, 0.4f});
    for (std::size_t i = 0; i < places.size(); ++i)
        across.place[i] = places[i];
    SortParticles(view, across, kParticleBackToFront, nullptr);
    std::sort(places.begin(), places.end(), [&view](const Vector3f& a, const Vector3f& b) {
        return view.MultiplyPoint3(a).z < view.MultiplyPoint3(b).z;
    });
    for (std::size_t i = 0; i < places.size(); ++i)
        EXPECT_EQ(across.place[i], places[i]) << i;
}
} // namespace

namespace
{
// One particle at the origin, unmoved and unturned, of size 1, and the quad drawn of it.
struct OneParticle
{
    OneParticle()
    {
        particles.Resize(1);
        particles.place[0] = Vector3f::kZero;
        particles.motion[0] = Vector3f::kZero;
        particles.extraMotion[0] = Vector3f::kZero;
        particles.angle[0] = 0.0f;
        scratch.Allocate(1);
        scratch.sizes[0] = 1.0f;
    }

    std::array<ParticleQuadVertex, 4> Quad(const ParticleDrawContext& context, const ParticleDrawSettings& settings)
    {
        std::array<ParticleQuadVertex, 4> quad{};
        WriteParticleQuads(quad, context, settings, particles, scratch, 0, 1);
        return quad;
    }

    ParticleBuffer particles;
    ParticleRenderScratch scratch;
};

TEST(ParticleQuadsTest, SheetFramesPickTheCellAndTheNextOneWithTheBlendBetween)
{
    OneParticle one;
    ParticleRenderScratch& scratch = one.scratch;
    scratch.colors[0] = {1, 2, 3, 4};
    scratch.AllocateFrames(1);
    scratch.frames[0] = 0.99f;
    const ParticleDrawSettings settings;
    ParticleDrawContext context =
        MakeParticleDrawContext(Matrix4x4f::kIdentity, Matrix4x4f::kIdentity, settings, nullptr);
    // Four columns, two rows: 0.99 of eight frames is 7.92, frame 7 (row 1, column 3), then frame 8 (row 2, column 0).
    SetSheet(context, 4, 2, true);
    std::array<ParticleQuadVertex, 4> quad = one.Quad(context, settings);
    // Corners top left, top right, bottom right, bottom left of the cell; the next cell lies below the sheet.
    const float cell[4][2] = {{0.75f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.0f}, {0.75f, 0.0f}};
    const float next[4][2] = {{0.0f, 0.0f}, {0.25f, 0.0f}, {0.25f, -0.5f}, {0.0f, -0.5f}};
    for (std::size_t corner = 0; corner < 4; ++corner)
    {
        SCOPED_TRACE(testing::Message() << "corner " << corner);
        EXPECT_FLOAT_EQ(quad[corner].uv[0], cell[corner][0]);
        EXPECT_FLOAT_EQ(quad[corner].uv[1], cell[corner][1]);
        EXPECT_FLOAT_EQ(quad[corner].nextUV[0], next[corner][0]);
        EXPECT_FLOAT_EQ(quad[corner].nextUV[1], next[corner][1]);
        EXPECT_NEAR(quad[corner].nextUV[2], 0.92f, 1e-5f);
        EXPECT_EQ(quad[corner].nextUV[3], 0.0f);
        EXPECT_EQ(quad[corner].color, (ColorRGBA{1, 2, 3, 4}));
    }

    // Without frames every quad shows the whole texture, in both coordinates.
    SetSheet(context, 4, 2, false);
    quad = one.Quad(context, settings);
    const float whole[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    for (std::size_t corner = 0; corner < 4; ++corner)
    {
        SCOPED_TRACE(testing::Message() << "corner " << corner);
        EXPECT_EQ(quad[corner].uv[0], whole[corner][0]);
        EXPECT_EQ(quad[corner].uv[1], whole[corner][1]);
        EXPECT_EQ(quad[corner].nextUV[0], whole[corner][0]);
        EXPECT_EQ(quad[corner].nextUV[1], whole[corner][1]);
        EXPECT_EQ(quad[corner].nextUV[2], 0.0f);
        EXPECT_EQ(quad[corner].nextUV[3], 0.0f);
    }
}

TEST(ParticleQuadsTest, AStretchedQuadRunsBackAlongItsVelocityLessTheCamerasShare)
{
    OneParticle one;
    one.particles.place[0] = Vector3f(0.0f, 0.0f, -10.0f);
    // The pushed share of the motion counts with the rest.
    one.particles.motion[0] = Vector3f(3.0f, 0.0f, 0.0f);
    one.particles.extraMotion[0] = Vector3f(1.0f, 0.0f, 0.0f);
    ParticleDrawSettings settings;
    settings.renderMode = kParticleVelocityStretched;
    settings.velocityScale = 0.5f;
    settings.lengthScale = 2.0f;
    settings.cameraVelocityScale = 0.5f;
    ParticleDrawContext context =
        MakeParticleDrawContext(Matrix4x4f::kIdentity, Matrix4x4f::kIdentity, settings, nullptr);
    SetSheet(context, 1, 1, false);
    context.cameraVelocity = Vector3f(2.0f, 0.0f, 0.0f);
    // The width is held to 0.5; the length comes from the size of 1 all the same.
    context.sizeSlope = 0.0f;
    context.sizeConstant = 0.5f;
    // Relative to the camera 3 a second, so the tail is 3 x (0.5 + 2 x 1 / 3) = 3.5 behind.
    const std::array<ParticleQuadVertex, 4> quad = one.Quad(context, settings);
    const Vector3f expected[] = {
        {0.0f, -0.25f, -10.0f}, {-3.5f, -0.25f, -10.0f}, {-3.5f, 0.25f, -10.0f}, {0.0f, 0.25f, -10.0f}};
    for (std::size_t corner = 0; corner < 4; ++corner)
    {
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(quad[corner].position[axis], expected[corner][axis], 1e-5f) << corner << " " << axis;
    }

    // At rest with the camera: no length, and the width laid along x. The normals turned fully out lie along the
    // width, the head's and tail's first corners on one side, their second on the other.
    one.particles.motion[0] = Vector3f::kZero;
    one.particles.extraMotion[0] = Vector3f::kZero;
    settings.normalDirection = 0.0f;
    context = MakeParticleDrawContext(Matrix4x4f::kIdentity, Matrix4x4f::kIdentity, settings, nullptr);
    SetSheet(context, 1, 1, false);
    context.sizeSlope = 0.0f;
    context.sizeConstant = 0.5f;
    const std::array<ParticleQuadVertex, 4> still = one.Quad(context, settings);
    const Vector3f flat[] = {
        {0.25f, 0.0f, -10.0f}, {0.25f, 0.0f, -10.0f}, {-0.25f, 0.0f, -10.0f}, {-0.25f, 0.0f, -10.0f}};
    const Vector3f normals[] = {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}};
    for (std::size_t corner = 0; corner < 4; ++corner)
    {
        EXPECT_EQ(still[corner].position, flat[corner]) << corner;
        EXPECT_EQ(still[corner].normal, normals[corner]) << corner;
    }
}

// The corner normals at rotation 0 in the view's own frame: turned fully to the viewer they are the facing normal;
// turned out, they run along the corners, of length 1 for a facing quad and along the axes for a flat one.
TEST(ParticleQuadsTest, CornerNormalsLeanFromTheFacingNormalToTheCorners)
{
    OneParticle one;
    constexpr float kHalfRoot = 0.70710677f;
    const struct
    {
        std::int32_t mode;
        float normalDirection;
        Vector3f first;
        Vector3f second;
    } cases[] = {
        {kParticleCameraFacing, 0.0f, {-kHalfRoot, kHalfRoot, 0.0f}, {kHalfRoot, kHalfRoot, 0.0f}},
        {kParticleCameraFacing, 1.0f, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}},
        {kParticleFlatHorizontal, 0.0f, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const auto& each : cases)
    {
        ParticleDrawSettings settings;
        settings.renderMode = each.mode;
        settings.normalDirection = each.normalDirection;
        ParticleDrawContext context =
            MakeParticleDrawContext(Matrix4x4f::kIdentity, Matrix4x4f::kIdentity, settings, nullptr);
        SetSheet(context, 1, 1, false);
        const std::array<ParticleQuadVertex, 4> quad = one.Quad(context, settings);
        for (int axis = 0; axis < 3; ++axis)
        {
            SCOPED_TRACE(testing::Message()
                         << "mode " << each.mode << ", direction " << each.normalDirection << ", axis " << axis);
            EXPECT_NEAR(quad[0].normal[axis], each.first[axis], 1e-6f);
            EXPECT_NEAR(quad[1].normal[axis], each.second[axis], 1e-6f);
            EXPECT_NEAR(quad[2].normal[axis], each.normalDirection == 1.0f ? each.first[axis] : -each.first[axis],
                        1e-6f);
        }
    }
}

// A camera turned 45 degrees about y, looking down its negative z: the view of it is its own inverse. Upright quads
// stand in the view's x and y; flat ones lie in the ground, seen slanted. Normals halfway between facing and the
// corners, two particles each, the second turned a quarter and of another colour.
TEST(ParticleQuadsTest, FlatAndUprightQuadsTakeTheirAxesAndNormalsFromTheView)
{
    constexpr float k = 0.70710677f;
    Matrix4x4f view = Matrix4x4f::kIdentity;
    view[0] = k;
    view[8] = -k;
    view[2] = -k;
    view[10] = -k;
    OneParticle two;
    two.particles.Resize(2);
    two.particles.place[1] = Vector3f::kZero;
    two.particles.motion[1] = Vector3f::kZero;
    two.particles.extraMotion[1] = Vector3f::kZero;
    two.particles.angle[1] = kPi / 2.0f;
    two.scratch.Allocate(2);
    two.scratch.sizes[0] = 2.0f;
    two.scratch.sizes[1] = 2.0f;
    two.scratch.colors[0] = {10, 20, 30, 40};
    two.scratch.colors[1] = {50, 60, 70, 80};
    const float a = 0.5f - k;
    const float b = -0.5f - k;
    const struct
    {
        std::int32_t mode;
        std::size_t particle;
        Vector3f positions[4];
        Vector3f normals[4];
    } cases[] = {
        {kParticleUprightFacing,
         0,
         {{-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
         {{-0.5f, 0.0f, a}, {0.0f, k, -k}, {0.5f, 0.0f, b}, {0.0f, -k, -k}}},
        {kParticleUprightFacing,
         1,
         {{0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
         {{0.0f, k, -k}, {0.5f, 0.0f, b}, {0.0f, -k, -k}, {-0.5f, 0.0f, a}}},
        {kParticleFlatHorizontal,
         0,
         {{-k, 0.0f, k}, {-k, 0.0f, -k}, {k, 0.0f, -k}, {k, 0.0f, k}},
         {{-k, -k, 0.0f}, {0.0f, -k, k}, {k, -k, 0.0f}, {0.0f, -k, -k}}},
    };
    for (const auto& each : cases)
    {
        ParticleDrawSettings settings;
        settings.renderMode = each.mode;
        settings.normalDirection = 0.5f;
        ParticleDrawContext context = MakeParticleDrawContext(view, Matrix4x4f::kIdentity, settings, nullptr);
        SetSheet(context, 1, 1, false);
        std::array<ParticleQuadVertex, 8> quads{};
        WriteParticleQuads(quads, context, settings, two.particles, two.scratch, 0, 2);
        for (std::size_t corner = 0; corner < 4; ++corner)
        {
            const ParticleQuadVertex& vertex = quads[4 * each.particle + corner];
            EXPECT_EQ(vertex.color, two.scratch.colors[each.particle]);
            for (int axis = 0; axis < 3; ++axis)
            {
                SCOPED_TRACE(testing::Message() << "mode " << each.mode << ", particle " << each.particle << ", corner "
                                                << corner << ", axis " << axis);
                EXPECT_NEAR(vertex.position[axis], each.positions[corner][axis], 1e-6f);
                EXPECT_NEAR(vertex.normal[axis], each.normals[corner][axis], 1e-6f);
            }
        }
    }
}
} // namespace
