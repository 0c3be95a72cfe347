// The modules that move and turn particles in every step: rotation, velocity, force, external forces and the
// velocity limit.
#include "Core/Math/Quaternionf.h"
#include "Particles/Modules/ClampVelocityModule.h"
#include "Particles/Modules/ForceModule.h"
#include "Particles/Modules/RotationBySpeedModule.h"
#include "Particles/Modules/RotationModule.h"
#include "Particles/Modules/VelocityModule.h"
#include "Particles/ParticleMainSettings.h"
#include "Particles/ParticleRandom.h"
#include "Particles/ParticleRunState.h"
#include "Tests/Particles/Modules/ModuleTestParticles.h"
#include "Tests/Support/MathMatchers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
// A run state whose transform is turned a quarter about z: local x points along world y.
ParticleRunState QuarterTurnState()
{
    ParticleRunState state;
    const Quaternionf turn = AxisAngleToQuaternion(Vector3f::kZAxis, std::numbers::pi_v<float> / 2.0f);
    state.localToWorld.SetTR(Vector3f::kZero, turn);
    state.worldToLocal.SetTRInverse(Vector3f::kZero, turn);
    return state;
}

MinMaxCurve Straight(float from, float to)
{
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxCurve;
    curve.maxCurve = StraightCurve(from, to);
    return ReadBack(curve);
}

void ExpectNear(const Vector3f& actual, const Vector3f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// A velocity or force module whose three axes are the constants given, as read from a stored file.
template <class Module>
void SetStoredAxes(Module& module, float x, float y, float z)
{
    module.x.scalar = x;
    module.y.scalar = y;
    module.z.scalar = z;
    for (MinMaxCurve* curve : {&module.x, &module.y, &module.z})
        *curve = ReadBack(*curve);
}

// The bounds of a module of -2 along x over 3 s: `reach` along -x in its own space; given in world space, the reach is
// brought into the system's space, where world x is local -y under a quarter turn.
template <class Module>
void ExpectTheReachInEitherSpace(float reach)
{
    Module module;
    SetStoredAxes(module, -2.0f, 0.0f, 0.0f);
    Vector3f low;
    Vector3f high;
    module.ExtendBounds(low, high, Matrix4x4f::kIdentity, 3.0f);
    ExpectNear(low, {-reach, 0, 0});
    ExpectNear(high, {0, 0, 0});
    module.inWorldSpace = true;
    module.ExtendBounds(low, high, QuarterTurnState().localToWorld, 3.0f);
    ExpectNear(low, {0, 0, 0});
    ExpectNear(high, {0, reach, 0});
}

TEST(RotationModuleTest, SpinIsASpeedAndTheReplayIntegratesIt)
{
    ParticleBuffer particles;
    AddTestParticle(particles, {.motion = {0, 2, 0}, .age = 0.25f, .life = 2.0f});
    RotationModule rotation;
    rotation.curve.scalar = 2.0f;
    RotationBySpeedModule bySpeed;
    // Without a spin array neither module has anything to add to.
    rotation.AddSpin(particles, 0, 1);
    bySpeed.AddSpinBySpeed(particles, 0, 1);
    bySpeed.curve = Straight(0.0f, 10.0f);
    bySpeed.AddSpinBySpeed(particles, 0, 1);
    EXPECT_FALSE(particles.HasSpin());
    particles.EnableSpin();
    rotation.AddSpin(particles, 0, 1);
    EXPECT_EQ(particles.spin[0], 2.0f);
    // Along a curve over the particle's age, a quarter through its life.
    rotation.curve = Straight(0.0f, 10.0f);
    particles.spin[0] = 0.0f;
    rotation.AddSpin(particles, 0, 1);
    EXPECT_FLOAT_EQ(particles.spin[0], 2.5f);

    // By default the speeds from 0 to 1 map onto the curve.
    particles.motion[0] = {0, 0.5f, 0};
    particles.spin[0] = 0.0f;
    bySpeed.AddSpinBySpeed(particles, 0, 1);
    EXPECT_FLOAT_EQ(particles.spin[0], 5.0f);
    particles.motion[0] = {0, 2, 0};

    // Speed 2 in a range of 0 to 4 reads the curve halfway; faster than the range, at its end.
    bySpeed.range = {0.0f, 4.0f};
    particles.spin[0] = 0.0f;
    bySpeed.AddSpinBySpeed(particles, 0, 1);
    EXPECT_FLOAT_EQ(particles.spin[0], 5.0f);
    particles.motion[0] = {0, 9, 0};
    particles.spin[0] = 0.0f;
    bySpeed.AddSpinBySpeed(particles, 0, 1);
    EXPECT_FLOAT_EQ(particles.spin[0], 10.0f);
    // A constant is the spin whatever the speed.
    bySpeed.curve = MinMaxCurve();
    bySpeed.curve.scalar = 3.0f;
    particles.spin[0] = 0.0f;
    bySpeed.AddSpinBySpeed(particles, 0, 1);
    EXPECT_EQ(particles.spin[0], 3.0f);
    for (const auto& [stored, read] : {std::pair{Vector2f(3, 3), Vector2f(3, 3.001f)}, {{3, 1}, {3, 3.001f}}})
    {
        bySpeed.range = stored;
        bySpeed.Validate();
        EXPECT_EQ(bySpeed.range, read);
    }

    // Half a second lived at the default curve of 1: the angle gains 2 * 0.25.
    RotationModule replayed;
    particles.angle[0] = 0.0f;
    replayed.AddIntegratedRotation(particles);
    EXPECT_FLOAT_EQ(particles.angle[0], 0.5f);
}

TEST(RotationModuleTest, EachModuleAddsItsShareToTheStepsSpin)
{
    // The spin already holds 1 from an earlier module of the step. The speed is that of both motions together, read
    // from a range of 2 to 6 along a straight curve from 0 to 10.
    struct Case
    {
        Vector3f motion;
        Vector3f extraMotion;
        float bySpeed;
    };
    const Case cases[] = {
        {{0, 3, 0}, {0, 1, 0}, 5.0f},
        {{0, 1, 0}, {0, 0, 0}, 0.0f},
        {{0, 5, 0}, {0, 2, 0}, 10.0f},
    };
    for (const Case& c : cases)
    {
        ParticleBuffer particles;
        particles.EnableSpin();
        AddTestParticle(particles, {.motion = c.motion, .extraMotion = c.extraMotion});
        particles.spin[0] = 1.0f;
        RotationModule rotation;
        rotation.curve.scalar = 2.0f;
        rotation.AddSpin(particles, 0, 1);
        EXPECT_EQ(particles.spin[0], 3.0f);
        RotationBySpeedModule constant;
        constant.curve.scalar = 0.5f;
        constant.AddSpinBySpeed(particles, 0, 1);
        EXPECT_EQ(particles.spin[0], 3.5f);
        RotationBySpeedModule bySpeed;
        bySpeed.curve = Straight(0.0f, 10.0f);
        bySpeed.range = {2.0f, 6.0f};
        bySpeed.AddSpinBySpeed(particles, 0, 1);
        EXPECT_FLOAT_EQ(particles.spin[0], 3.5f + c.bySpeed) << c.motion.y;
    }
}

TEST(RotationModuleTest, TheReplayTurnsEachParticleByItsOwnSpinOverTheTimeLived)
{
    // Random between 2 and 4: the replay adds to each particle's angle its own spin times the half second lived.
    ParticleBuffer particles;
    particles.EnableSpin();
    AddTestParticle(particles, {.age = 0.25f, .life = 2.0f, .seed = 5});
    AddTestParticle(particles, {.age = 0.25f, .life = 2.0f, .seed = 9});
    RotationModule rotation;
    rotation.curve = Between(2.0f, 4.0f);
    ASSERT_TRUE(rotation.curve.IsOptimized());
    rotation.AddSpin(particles, 0, 2);
    EXPECT_NE(particles.spin[0], particles.spin[1]);
    particles.angle[0] = 1.0f;
    rotation.AddIntegratedRotation(particles);
    EXPECT_FLOAT_EQ(particles.angle[0], 1.0f + 0.5f * particles.spin[0]);
    EXPECT_FLOAT_EQ(particles.angle[1], 0.5f * particles.spin[1]);
    // A spin rising from 0 to 4 over the life has turned a particle of 2 s by 2 * 4 * 0.5² / 2 halfway through.
    RotationModule rising;
    rising.curve.minMaxState = kMinMaxRandomBetweenCurves;
    rising.curve.minCurve = StraightCurve(0.0f, 4.0f);
    rising.curve.maxCurve = StraightCurve(0.0f, 4.0f);
    rising.curve = ReadBack(rising.curve);
    ASSERT_TRUE(rising.curve.IsOptimized());
    particles.remainingLife[0] = 1.0f;
    particles.angle[0] = 0.0f;
    rising.AddIntegratedRotation(particles);
    EXPECT_FLOAT_EQ(particles.angle[0], 1.0f);

    // A curve with keys inside the range goes through the segmented form: 2 from 0.2 to 0.8 and flat on either side.
    RotationModule keyed;
    keyed.curve.minMaxState = kMinMaxCurve;
    const Keyframe keys[] = {{0.2f, 2.0f}, {0.8f, 2.0f}};
    keyed.curve.maxCurve.SetKeys(keys);
    keyed.curve = ReadBack(keyed.curve);
    ASSERT_FALSE(keyed.curve.IsOptimized());
    for (const float age : {0.25f, 0.9f})
    {
        particles.remainingLife[0] = 2.0f - 2.0f * age;
        particles.angle[0] = 0.0f;
        keyed.AddIntegratedRotation(particles);
        EXPECT_NEAR(particles.angle[0], 2.0f * 2.0f * age, 1e-5f) << age;
    }
}

// Each module draws a particle's share of a random range with a salt of its own, so that the two spins of one
// particle are not tied together; curves of more keys than the fast form holds blend the same way.
TEST(RotationModuleTest, EachModuleTakesTheParticlesShareOfARandomRangeWithItsOwnSalt)
{
    constexpr std::uint32_t kRotationSalt = 0x6AED452Eu;
    constexpr std::uint32_t kBySpeedSalt = 0xDEC4AEA1u;
    AnimationCurve flatFour;
    AnimationCurve flatZero;
    for (const float time : {0.0f, 0.3f, 0.6f, 1.0f})
    {
        flatFour.AddKey({time, 4.0f});
        flatZero.AddKey({time, 0.0f});
    }
    MinMaxCurve betweenCurves;
    betweenCurves.minMaxState = kMinMaxRandomBetweenCurves;
    betweenCurves.maxCurve = flatFour;
    betweenCurves.minCurve = flatZero;
    betweenCurves = ReadBack(betweenCurves);
    ASSERT_FALSE(betweenCurves.IsOptimized());
    for (const MinMaxCurve& curve : {Between(0.0f, 4.0f), betweenCurves})
    {
        ParticleBuffer particles;
        particles.EnableSpin();
        for (const std::uint32_t seed : {5u, 9u, 40u})
            AddTestParticle(particles, {.age = 0.5f, .seed = seed});
        RotationModule rotation;
        rotation.curve = curve;
        rotation.AddSpin(particles, 0, 3);
        std::vector<float> byAge(particles.spin.begin(), particles.spin.end());
        std::fill(particles.spin.begin(), particles.spin.end(), 0.0f);
        RotationBySpeedModule bySpeed;
        bySpeed.curve = curve;
        bySpeed.AddSpinBySpeed(particles, 0, 3);
        for (std::size_t i = 0; i < 3; ++i)
        {
            const std::uint32_t seed = particles.seed[i];
            EXPECT_NEAR(byAge[i], 4.0f * ParticleRandom::ParticleValue(seed, kRotationSalt), 1e-5f) << seed;
            EXPECT_NEAR(particles.spin[i], 4.0f * ParticleRandom::ParticleValue(seed, kBySpeedSalt), 1e-5f) << seed;
        }
    }
}

TEST(ForceModuleTest, ForcesAccelerateInTheirSpace)
{
    ParticleMainSettings settings;
    ParticleRunState state = QuarterTurnState();
    ParticleBuffer particles;
    AddTestParticle(particles, {.seed = 7});

    ForceModule force;
    force.x.scalar = 0.0f;
    force.y.scalar = -9.8f;
    force.z.scalar = 0.0f;
    force.AddForces(settings, state, particles, 0, 1, 0.1f);
    EXPECT_EQ(particles.motion[0], Vector3f(0.0f, -9.8f * 0.1f, 0.0f));

    // A world force on a system that moves with its transform: world +y is local +x here.
    force.inWorldSpace = true;
    force.y.scalar = 1.0f;
    particles.motion[0] = Vector3f::kZero;
    force.AddForces(settings, state, particles, 0, 1, 1.0f);
    ExpectNear(particles.motion[0], {1, 0, 0});
    // A local force on a system in world space goes along the transform's up axis, world -x here.
    settings.moveWithTransform = false;
    force.inWorldSpace = false;
    particles.motion[0] = Vector3f::kZero;
    force.AddForces(settings, state, particles, 0, 1, 1.0f);
    ExpectNear(particles.motion[0], {-1, 0, 0});
}

TEST(ForceModuleTest, RandomsAreTheParticlesOwnUnlessDrawnEveryStep)
{
    ParticleMainSettings settings;
    ParticleRunState state;
    ParticleBuffer particles;
    AddTestParticle(particles, {.seed = 1234});
    ForceModule force;
    force.x = Between(0.0f, 1.0f);
    force.y = Between(0.0f, 1.0f);
    force.z = Between(0.0f, 1.0f);
    const auto step = [&] {
        particles.motion[0] = Vector3f::kZero;
        force.AddForces(settings, state, particles, 0, 1, 1.0f);
        return particles.motion[0];
    };
    const Vector3f fixed = step();
    EXPECT_EQ(step(), fixed);
    // The particle's three values of its force salt.
    ParticleRandom own(1234u + 0x12460F3Bu);
    EXPECT_FLOAT_EQ(fixed.x, own.NextFloat());
    EXPECT_FLOAT_EQ(fixed.y, own.NextFloat());
    EXPECT_FLOAT_EQ(fixed.z, own.NextFloat());

    force.randomizePerFrame = true;
    const Vector3f first = step();
    EXPECT_NE(step(), first);

    // Mixed states, all in closed form: every axis takes its largest form, without randomness.
    force.randomizePerFrame = false;
    force.x = Between(2.0f, 2.0f);
    force.x.minMaxState = kMinMaxConstant;
    force.x.scalar = 5.0f;
    force.x.BuildTwoSegmentForms();
    force.y = Straight(0.0f, 4.0f);
    particles.remainingLife[0] = 0.5f;
    const Vector3f mixed = step();
    EXPECT_FLOAT_EQ(mixed.x, 10.0f);
    EXPECT_FLOAT_EQ(mixed.y, 2.0f);
    // A quarter through its life, drawn every step or not, a curve gives its value at that age.
    particles.remainingLife[0] = 0.75f;
    EXPECT_FLOAT_EQ(step().y, 1.0f);
    force.randomizePerFrame = true;
    EXPECT_FLOAT_EQ(step().y, 1.0f);
    force.randomizePerFrame = false;
    // Two random axes beside a curve, all in closed form: no common random path, so each takes its largest form.
    force.x = Between(0.0f, 4.0f);
    force.y = Between(0.0f, 4.0f);
    force.z = Straight(0.0f, 4.0f);
    const Vector3f largest = step();
    EXPECT_FLOAT_EQ(largest.x, 4.0f);
    EXPECT_FLOAT_EQ(largest.y, 4.0f);
    EXPECT_FLOAT_EQ(largest.z, 1.0f);
}

TEST(ForceModuleTest, TheReplayAddsTheExactIntegrals)
{
    ParticleMainSettings settings;
    ParticleRunState state;
    ParticleBuffer particles;
    AddTestParticle(particles, {.age = 0.25f, .life = 2.0f});
    ForceModule force;
    SetStoredAxes(force, 2.0f, -4.0f, 0.0f);
    force.AddIntegratedForces(settings, state, particles);
    // Half a second lived: velocity 0.5 a, travel 0.125 a.
    ExpectNear(particles.motion[0], {1.0f, -2.0f, 0.0f});
    ExpectNear(particles.place[0], {0.25f, -0.5f, 0.0f});
}

// Three axis curves that hold still over the age, and the spaces of the module and of the simulation: per axis random
// constants from 0 to 4 give each axis its own random; one axis with keys inside the range (flat 2) has no closed form,
// and every axis then takes its own curve.
struct AxisCase
{
    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool moveWithTransform;
    bool inWorldSpace;
};

std::vector<AxisCase> SteadyAxisCases()
{
    MinMaxCurve keyed;
    keyed.minMaxState = kMinMaxCurve;
    const Keyframe keys[] = {{0.2f, 2.0f}, {0.8f, 2.0f}};
    keyed.maxCurve.SetKeys(keys);
    keyed = ReadBack(keyed);
    return {
        {Between(0, 4), Between(0, 4), Between(0, 4), true, false},
        {Straight(2, 2), Straight(-1, -1), keyed, true, false},
        {Straight(2, 2), Straight(-1, -1), keyed, false, false},
        {Between(0, 4), Between(0, 4), Between(0, 4), true, true},
    };
}

TEST(ForceModuleTest, TheReplayGivesWhatTheStepsWouldInTheirSpace)
{
    // Half a second lived of a life of 2: the velocity gains 0.5 a and the travel 0.125 a, where a is the force the
    // particle feels in a step, turned as a step turns it.
    for (const AxisCase& c : SteadyAxisCases())
    {
        ParticleMainSettings settings;
        settings.moveWithTransform = c.moveWithTransform;
        const ParticleRunState state = QuarterTurnState();
        ForceModule force;
        force.x = c.x;
        force.y = c.y;
        force.z = c.z;
        force.inWorldSpace = c.inWorldSpace;
        ParticleBuffer particles;
        AddTestParticle(particles, {.age = 0.1f, .life = 2.0f, .seed = 77});
        force.AddForces(settings, state, particles, 0, 1, 1.0f);
        const Vector3f a = particles.motion[0];
        particles.motion[0] = Vector3f::kZero;
        particles.remainingLife[0] = 1.5f;
        force.AddIntegratedForces(settings, state, particles);
        ExpectNear(particles.motion[0], a * 0.5f);
        ExpectNear(particles.place[0], a * 0.125f);
    }
}

TEST(ForceModuleTest, TheBoundsReachWhatTheForceCanCarryInEitherDirection)
{
    // Over 3 s, an acceleration of -2 along x reaches a * t^2 / 2 = -9.
    ExpectTheReachInEitherSpace<ForceModule>(9.0f);
    // Each axis reaches by its own acceleration, the others staying at 0 on their far side.
    ForceModule force;
    SetStoredAxes(force, -2.0f, 1.0f, 4.0f);
    Vector3f low;
    Vector3f high;
    force.ExtendBounds(low, high, Matrix4x4f::kIdentity, 3.0f);
    ExpectNear(low, {-9.0f, 0.0f, 0.0f});
    ExpectNear(high, {0.0f, 4.5f, 18.0f});
}

TEST(VelocityModuleTest, VelocityIsAddedForOneStepInItsSpace)
{
    ParticleMainSettings settings;
    settings.moveWithTransform = false;
    const ParticleRunState state = QuarterTurnState();
    ParticleBuffer particles;
    AddTestParticle(particles, {.motion = {0, 0, 1}, .seed = 3});
    VelocityModule velocity;
    velocity.x.scalar = 0.0f;
    velocity.z.scalar = 0.0f;
    // A constant is its scalar alone, whatever curve it keeps.
    velocity.y.maxCurve = StraightCurve(3.0f, 3.0f);
    velocity.AddVelocity(settings, state, particles, 0, 1);
    // The transform's up axis, in the world.
    ExpectNear(particles.extraMotion[0], {-1, 0, 0});
    EXPECT_EQ(particles.motion[0], Vector3f(0, 0, 1));
    velocity.inWorldSpace = true;
    particles.extraMotion[0] = Vector3f::kZero;
    velocity.AddVelocity(settings, state, particles, 0, 1);
    EXPECT_EQ(particles.extraMotion[0], Vector3f(0, 1, 0));

    // A random axis next to a curve, all in closed form: the random one takes its largest form only.
    velocity.x = Between(1.0f, 3.0f);
    velocity.x.minMaxState = kMinMaxRandomBetweenCurves;
    velocity.x.BuildTwoSegmentForms();
    velocity.y = Straight(0.0f, 2.0f);
    velocity.z = ReadBack(velocity.z);
    particles.extraMotion[0] = Vector3f::kZero;
    particles.remainingLife[0] = 0.5f;
    velocity.AddVelocity(settings, state, particles, 0, 1);
    EXPECT_FLOAT_EQ(particles.extraMotion[0].x, 3.0f);
    EXPECT_FLOAT_EQ(particles.extraMotion[0].y, 1.0f);
}

TEST(VelocityModuleTest, EachAxisTakesItsShareFromOneRandomSeededByTheParticleAndTheModulesSalt)
{
    constexpr std::uint32_t kVelocitySalt = 0xE0FBD834u;
    VelocityModule module;
    module.x = Between(0.0f, 4.0f);
    module.y = Between(0.0f, 4.0f);
    module.z = Between(0.0f, 4.0f);
    ParticleMainSettings settings;
    settings.moveWithTransform = true;
    ParticleBuffer particles;
    for (const std::uint32_t seed : {5u, 9u, 40u})
        AddTestParticle(particles, {.age = 0.5f, .seed = seed});
    module.AddVelocity(settings, ParticleRunState{}, particles, 0, particles.GetCount());
    for (std::size_t i = 0; i < particles.GetCount(); ++i)
    {
        ParticleRandom random(particles.seed[i] + kVelocitySalt);
        const float rx = random.NextFloat();
        const float ry = random.NextFloat();
        const float rz = random.NextFloat();
        ExpectNear(particles.extraMotion[i], {4.0f * rx, 4.0f * ry, 4.0f * rz});
    }
}

TEST(VelocityModuleTest, TheReplayAddsTheTravelAndTheBoundsTheReach)
{
    ParticleMainSettings settings;
    ParticleRunState state;
    ParticleBuffer particles;
    AddTestParticle(particles, {.age = 0.25f, .life = 2.0f});
    VelocityModule velocity;
    SetStoredAxes(velocity, 0.0f, 2.0f, 0.0f);
    velocity.AddIntegratedVelocity(settings, state, particles);
    // Half a second at 2 units a second, and the velocity itself for the step.
    ExpectNear(particles.place[0], {0, 1, 0});
    ExpectNear(particles.extraMotion[0], {0, 2, 0});

    // Over a life of 3 s the velocity reaches 6 units up; an acceleration of 2 along x reaches a * t^2 / 2 = 9.
    Vector3f low;
    Vector3f high;
    velocity.ExtendBounds(low, high, Matrix4x4f::kIdentity, 3.0f);
    ExpectNear(low, {0, 0, 0});
    ExpectNear(high, {0, 6, 0});
    // Each axis its own way.
    VelocityModule spread;
    SetStoredAxes(spread, 1.0f, 2.0f, -3.0f);
    spread.ExtendBounds(low, high, Matrix4x4f::kIdentity, 3.0f);
    ExpectNear(low, {0, 0, -9});
    ExpectNear(high, {3, 6, 0});
    ForceModule force;
    SetStoredAxes(force, 2.0f, 0.0f, 0.0f);
    force.ExtendBounds(low, high, Matrix4x4f::kIdentity, 3.0f);
    ExpectNear(low, {0, 0, 0});
    ExpectNear(high, {9, 0, 0});
}

TEST(VelocityModuleTest, TheReplayGivesWhatTheStepsWouldInTheirSpace)
{
    // Half a second lived: the particle has travelled half of the velocity a step adds, and has that velocity for the
    // step, turned as a step turns it.
    for (const AxisCase& c : SteadyAxisCases())
    {
        ParticleMainSettings settings;
        settings.moveWithTransform = c.moveWithTransform;
        const ParticleRunState state = QuarterTurnState();
        VelocityModule velocity;
        velocity.x = c.x;
        velocity.y = c.y;
        velocity.z = c.z;
        velocity.inWorldSpace = c.inWorldSpace;
        ParticleBuffer particles;
        AddTestParticle(particles, {.age = 0.1f, .life = 2.0f, .seed = 77});
        velocity.AddVelocity(settings, state, particles, 0, 1);
        const Vector3f v = particles.extraMotion[0];
        EXPECT_EQ(particles.motion[0], Vector3f::kZero);
        particles.extraMotion[0] = Vector3f::kZero;
        particles.remainingLife[0] = 1.5f;
        velocity.AddIntegratedVelocity(settings, state, particles);
        ExpectNear(particles.place[0], v * 0.5f);
        ExpectNear(particles.extraMotion[0], v);
    }

    // Over 3 s a velocity of -2 along x reaches -6.
    ExpectTheReachInEitherSpace<VelocityModule>(6.0f);
}

TEST(ClampVelocityModuleTest, SpeedsAndAxesAreHeldUnderTheirLimits)
{
    const ParticleMainSettings settings;
    const ParticleRunState state;
    struct Case
    {
        bool separateAxis;
        float dampen;
        Vector3f motion;
        Vector3f extraMotion;
        Vector3f expected;
    };
    // Limits of 2 for the speed and 1 for each axis.
    const Case cases[] = {
        {false, 1.0f, {5, 0, 0}, {0, 0, 0}, {2, 0, 0}},
        {false, 1.0f, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}},
        {false, 0.5f, {0, 0, 6}, {0, 0, 0}, {0, 0, 4}},
        {false, 0.0f, {0, 0, 6}, {0, 0, 0}, {0, 0, 6}},
        {false, 1.0f, {3, 0, 0}, {1, 0, 0}, {1, 0, 0}},
        {false, 1.0f, {1e-6f, 0, 0}, {-2e-6f, 0, 0}, {2e-6f, 0, 0}},
        // Either side of the smallest speed with a direction, 1e-5.
        {false, 1.0f, {0.9e-5f, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {false, 1.0f, {0, 1.1e-5f, 0}, {0, 0, 0}, {0, 1.1e-5f, 0}},
        {true, 1.0f, {3, -2, 0.5f}, {0, 0, 0}, {1, -1, 0.5f}},
        {true, 1.0f, {3, 0, 0}, {1, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        ClampVelocityModule clamp;
        clamp.magnitude.scalar = 2.0f;
        clamp.separateAxis = c.separateAxis;
        clamp.dampen = c.dampen;
        ParticleBuffer particles;
        AddTestParticle(particles, {.motion = c.motion, .extraMotion = c.extraMotion});
        clamp.ClampVelocities(settings, state, particles, 0, 1);
        // Close to each expected component's own size, so that the tiny speeds count too.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(particles.motion[0][axis], c.expected[axis], 1e-5f * std::fabs(c.expected[axis]));

        // Only the particles of the range given are limited.
        AddTestParticle(particles, {.motion = c.motion * 1e6f, .extraMotion = c.extraMotion});
        particles.motion[0] = c.motion * 1e6f;
        clamp.ClampVelocities(settings, state, particles, 1, 2);
        EXPECT_EQ(particles.motion[0], c.motion * 1e6f);
    }

    ClampVelocityModule stored;
    stored.dampen = 1.5f;
    stored.magnitude.scalar = -3.0f;
    stored.x.scalar = -1.0f;
    stored.y.scalar = -2.0f;
    stored.z.scalar = std::nanf("");
    stored.Validate();
    EXPECT_EQ(stored.dampen, 1.0f);
    EXPECT_EQ(stored.magnitude.scalar, 0.0f);
    EXPECT_EQ(stored.x.scalar, 0.0f);
    EXPECT_EQ(stored.y.scalar, 0.0f);
    EXPECT_EQ(stored.z.scalar, 0.0f);
    for (const float dampen : {-0.2f, std::nanf("")})
    {
        stored.dampen = dampen;
        stored.Validate();
        EXPECT_EQ(stored.dampen, 0.0f);
    }

    // A negative limit read from a file, in the curve's closed form too, becomes 0 and stops every particle.
    ClampVelocityModule stopping;
    MinMaxCurve negative;
    negative.minMaxState = kMinMaxCurve;
    negative.scalar = -3.0f;
    negative.maxCurve = StraightCurve(1.0f, 1.0f);
    stopping.magnitude = ReadBack(negative);
    ASSERT_TRUE(stopping.magnitude.IsOptimized());
    stopping.Validate();
    ParticleBuffer stopped;
    AddTestParticle(stopped, {.motion = {5, 0, 0}, .age = 0.5f});
    stopping.ClampVelocities(settings, state, stopped, 0, 1);
    EXPECT_EQ(stopped.motion[0], Vector3f::kZero);

    // A curve beyond the closed forms (its last key is not at the end of the life) is read with its scalar.
    ClampVelocityModule longCurve;
    MinMaxCurve beyond;
    beyond.minMaxState = kMinMaxCurve;
    beyond.scalar = 2.0f;
    const Keyframe flat[] = {{0.0f, 1.0f}, {2.0f, 1.0f}};
    beyond.maxCurve.SetKeys(flat);
    longCurve.magnitude = ReadBack(beyond);
    ASSERT_FALSE(longCurve.magnitude.IsOptimized());
    ParticleBuffer held;
    AddTestParticle(held, {.motion = {0, 0, 5}, .age = 0.5f});
    longCurve.ClampVelocities(settings, state, held, 0, 1);
    ExpectNear(held.motion[0], {0, 0, 2});
}

TEST(ClampVelocityModuleTest, LimitsFollowTheAgeAndEachParticlesOwnDraws)
{
    const ParticleMainSettings settings;
    const ParticleRunState state;
    // A limit falling from 4 at birth to 0 at death: 3 at a quarter of the life, 2 at half.
    ClampVelocityModule falling;
    MinMaxCurve limit;
    limit.minMaxState = kMinMaxCurve;
    limit.maxCurve = StraightCurve(4.0f, 0.0f);
    falling.magnitude = ReadBack(limit);
    ParticleBuffer aged;
    AddTestParticle(aged, {.motion = {5, 0, 0}, .age = 0.25f});
    AddTestParticle(aged, {.motion = {0, 5, 0}, .age = 0.5f});
    falling.ClampVelocities(settings, state, aged, 0, 2);
    ExpectNear(aged.motion[0], {3, 0, 0});
    ExpectNear(aged.motion[1], {0, 2, 0});

    // Limits between 1 and 3 at random: the particle's draws salted by the module, the first for the speed and for x,
    // the second for y, the third for z.
    constexpr std::uint32_t kSalt = 0x13371337u;
    for (const std::uint32_t seed : {7u, 4920u, 123456u})
    {
        ParticleRandom draws(seed + kSalt);
        const float first = draws.NextFloat();
        const float second = draws.NextFloat();
        const float third = draws.NextFloat();
        const auto between = [](float r) { return 1.0f + 2.0f * r; };
        ClampVelocityModule clamp;
        clamp.magnitude = Between(1.0f, 3.0f);
        clamp.x = Between(1.0f, 3.0f);
        clamp.y = Between(1.0f, 3.0f);
        clamp.z = Between(1.0f, 3.0f);
        ParticleBuffer particles;
        AddTestParticle(particles, {.motion = {5, 0, 0}, .seed = seed});
        clamp.ClampVelocities(settings, state, particles, 0, 1);
        ExpectNear(particles.motion[0], {between(first), 0, 0});
        clamp.separateAxis = true;
        particles.motion[0] = Vector3f(5, -5, 5);
        clamp.ClampVelocities(settings, state, particles, 0, 1);
        ExpectNear(particles.motion[0], {between(first), -between(second), between(third)});
    }
}

TEST(ClampVelocityModuleTest, AxisLimitsInAnotherSpaceApplyAlongThatSpacesAxes)
{
    ParticleMainSettings settings;
    settings.moveWithTransform = false;
    const ParticleRunState state = QuarterTurnState();
    ClampVelocityModule clamp;
    clamp.separateAxis = true;
    clamp.x.scalar = 10.0f;
    clamp.y.scalar = 1.0f;
    // World velocity (3, 0, 0) is (0, -3, 0) in the transform's axes: its local y is limited to -1.
    ParticleBuffer particles;
    AddTestParticle(particles, {.motion = {3, 0, 0}});
    clamp.ClampVelocities(settings, state, particles, 0, 1);
    ExpectNear(particles.motion[0], {1, 0, 0});

    // Simulating in the transform's space with limits along world axes: local (3, 0, 0) is world (0, 3, 0).
    settings.moveWithTransform = true;
    clamp.inWorldSpace = true;
    particles.motion[0] = Vector3f(3, 0, 0);
    clamp.ClampVelocities(settings, state, particles, 0, 1);
    ExpectNear(particles.motion[0], {1, 0, 0});

    // When both spaces agree the velocity is limited along its own axes, whatever the transform.
    for (const bool world : {false, true})
    {
        settings.moveWithTransform = !world;
        clamp.inWorldSpace = world;
        particles.motion[0] = Vector3f(3, 0, 0);
        clamp.ClampVelocities(settings, state, particles, 0, 1);
        ExpectNear(particles.motion[0], {3, 0, 0});
    }
}
} // namespace
