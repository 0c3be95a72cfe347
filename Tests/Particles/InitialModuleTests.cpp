#include "Core/Math/Quaternionf.h"
#include "Particles/InitialModule.h"
#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleSystem.h"
#include "Tests/Objects/Transfer/StoredForm.h"
#include "Tests/Particles/Modules/ModuleTestParticles.h"

#include <gtest/gtest.h>

TEST(InitialModuleTest, StoredValuesAreClampedAndTheModuleStaysOn)
{
    InitialModule stored;
    stored.startLifetime.scalar = 0.01f;
    stored.startSize.scalar = -1.0f;
    stored.maxNumParticles = -5;
    stored.gravityModifier = 0.25f;
    stored.inheritVelocity = 0.75f;
    Bytes bytes = Store(stored);
    // The stored "enabled" flag, first of all, says off.
    bytes[0] = 0;
    InitialModule read = Load(bytes, InitialModule());
    read.Validate();
    EXPECT_TRUE(read.enabled);
    EXPECT_EQ(read.startLifetime.scalar, 0.05f);
    EXPECT_EQ(read.startSize.scalar, 0.0f);
    EXPECT_EQ(read.maxNumParticles, 0);
    EXPECT_EQ(read.gravityModifier, 0.25f);
    EXPECT_EQ(read.inheritVelocity, 0.75f);
    EXPECT_EQ(InitialModule().maxNumParticles, 1000);
    stored.startLifetime.scalar = 2e8f;
    read = Load(Store(stored), InitialModule());
    read.Validate();
    EXPECT_EQ(read.startLifetime.scalar, 1e8f);

    // Curves are scaled by the clamped multipliers: a lifetime of 0.01 times 1 lives 0.05 s, and a size of -1
    // times -2 is no size rather than 2.
    InitialModule curves;
    curves.startLifetime.minMaxState = kMinMaxCurve;
    curves.startLifetime.maxCurve = StraightCurve(1.0f, 1.0f);
    curves.startLifetime.scalar = 0.01f;
    curves.startSize.minMaxState = kMinMaxCurve;
    curves.startSize.maxCurve = StraightCurve(-2.0f, -2.0f);
    curves.startSize.scalar = -1.0f;
    curves = Load(Store(curves), InitialModule());
    curves.Validate();
    ParticleMainSettings settings;
    curves.Reseed(settings);
    ParticleBuffer particles;
    particles.Resize(1);
    curves.InitializeParticles(settings, particles, Matrix4x4f::kIdentity, 0, 0.0f);
    EXPECT_FLOAT_EQ(particles.totalLife[0], 0.05f);
    EXPECT_EQ(particles.baseSize[0], 0.0f);
}

TEST(InitialModuleTest, NewParticlesTakeTheEmittersPlaceAndDirectionAndTwoDraws)
{
    ParticleMainSettings settings;
    settings.randomSeed = 4920;
    InitialModule module;
    module.startLifetime.scalar = 2.0f;
    module.startSize.scalar = 0.5f;
    module.startColor.maxColor = {10, 20, 30, 255};
    module.Reseed(settings);

    ParticleBuffer particles;
    particles.SetBirthTimerCount(1);
    particles.EnableSpinAxis();
    particles.Resize(2);
    Matrix4x4f emitter = Matrix4x4f::kIdentity;
    emitter.Get(0, 3) = 5.0f;
    module.InitializeParticles(settings, particles, emitter, 0, 0.0f);

    EXPECT_EQ(particles.place[1], Vector3f(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(particles.motion[1], Vector3f(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(particles.remainingLife[0], 2.0f);
    EXPECT_EQ(particles.baseSize[0], 0.5f);
    EXPECT_EQ(particles.baseColor[0], (ColorRGBA{10, 20, 30, 255}));
    EXPECT_EQ(particles.spinAxis[0], Vector3f(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(particles.birthTimers[0][1], 0.0f);
    // Each particle takes two values of the generator; the second is its seed.
    ParticleRandom random(4920);
    random.Next();
    EXPECT_EQ(particles.seed[0], random.Next());
    random.Next();
    EXPECT_EQ(particles.seed[1], random.Next());
}

TEST(InitialModuleTest, TheModulePassAddsGravityAndClearsWhatModulesRebuild)
{
    // The pass covers the second particle only; the first keeps what it had.
    ParticleBuffer particles;
    particles.EnableSpin();
    particles.Resize(2);
    for (std::size_t i = 0; i < 2; ++i)
    {
        particles.motion[i] = Vector3f::kZero;
        particles.extraMotion[i] = Vector3f(1.0f, 1.0f, 1.0f);
        particles.spin[i] = 3.0f;
    }
    InitialModule::BeginModulePass(particles, 1, 2, Vector3f::kZero);
    EXPECT_EQ(particles.motion[1], Vector3f::kZero);
    EXPECT_EQ(particles.extraMotion[1], Vector3f::kZero);
    EXPECT_EQ(particles.spin[1], 0.0f);
    InitialModule::BeginModulePass(particles, 1, 2, Vector3f(0.0f, -0.5f, 0.0f));
    EXPECT_EQ(particles.motion[1], Vector3f(0.0f, -0.5f, 0.0f));
    EXPECT_EQ(particles.motion[0], Vector3f::kZero);
    EXPECT_EQ(particles.extraMotion[0], Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(particles.spin[0], 3.0f);

    // A step of gravity whose square is below 1e-8 leaves the motion as it is; one just above it is added.
    for (const float step : {0.99e-4f, 1.01e-4f})
    {
        particles.motion[1] = Vector3f::kZero;
        InitialModule::BeginModulePass(particles, 1, 2, Vector3f(0.0f, -step, 0.0f));
        EXPECT_EQ(particles.motion[1].y, step < 1e-4f ? 0.0f : -step) << step;
    }
}

TEST(InitialModuleTest, ARandomStartColourBlendsByBitsFifteenToTwentyTwoOfTheFirstDraw)
{
    ParticleMainSettings settings;
    settings.randomSeed = 77;
    InitialModule module;
    module.startColor.minMaxState = kGradientRandomBetweenColors;
    module.startColor.minColor = {0, 0, 0, 255};
    module.startColor.maxColor = {255, 255, 255, 255};
    module.Reseed(settings);
    ParticleBuffer particles;
    particles.Resize(3);
    module.InitializeParticles(settings, particles, Matrix4x4f::kIdentity, 0, 0.0f);
    ParticleRandom random(77);
    for (std::size_t i = 0; i < 3; ++i)
    {
        const auto b = static_cast<std::uint8_t>((random.Next() & 0x7FFFFFu) >> 15);
        random.Next();
        EXPECT_EQ(particles.baseColor[i],
                  MinMaxGradient::Blend(module.startColor.minColor, module.startColor.maxColor, b))
            << i;
    }
}

TEST(InitialModuleTest, ABatchSpacesItsRateParticlesBackInTimeAndSkipsThoseAlreadyDead)
{
    ParticleMainSettings settings;
    settings.randomSeed = 9;
    InitialModule module;
    module.startLifetime.scalar = 2.0f;
    // Growing over the 4 s cycle: a batch recorded 1 s into it starts its particles at a quarter.
    settings.lengthInSec = 4.0f;
    module.startSize.minMaxState = kMinMaxCurve;
    module.startSize.maxCurve = StraightCurve(0.0f, 1.0f);
    module.startSize = ReadBack(module.startSize);
    module.Reseed(settings);
    ParticleBuffer particles;
    // Three rate particles 1 s apart from half a spacing back, then a burst particle, all aged 0.5 s since.
    ProceduralEmitBatch batch;
    batch.time = 1.0f;
    batch.age = 0.5f;
    batch.phase = 0.5f;
    batch.spacing = 1.0f;
    batch.count = 4;
    batch.spread = 3;
    module.EmitBatch(settings, ParticleRunState{}, particles, batch);
    ASSERT_EQ(particles.GetCount(), 3u);
    EXPECT_EQ(particles.remainingLife[0], 1.0f);
    EXPECT_EQ(particles.remainingLife[1], 0.0f);
    EXPECT_EQ(particles.remainingLife[2], 1.5f);
    EXPECT_EQ(particles.totalLife[2], 2.0f);
    EXPECT_FLOAT_EQ(particles.baseSize[2], 0.25f);
    // The skipped third particle took one draw and no seed.
    ParticleRandom random(9);
    std::uint32_t draws[7];
    for (std::uint32_t& draw : draws)
        draw = random.Next();
    EXPECT_EQ(particles.seed[0], draws[1]);
    EXPECT_EQ(particles.seed[1], draws[3]);
    EXPECT_EQ(particles.seed[2], draws[6]);
}

TEST(InitialModuleTest, GravityIsScaledAndTurnedIntoTheSpaceTheParticlesLiveIn)
{
    InitialModule module;
    module.gravityModifier = 0.5f;
    ParticleRunState state;
    state.gravity = Vector3f(0.0f, -10.0f, 0.0f);
    // The emitter is turned a quarter about z, so world down is its own -x.
    const Quaternionf quarter = AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), 1.5707964f);
    state.localToWorld.SetTRS(Vector3f::kZero, quarter, Vector3f(1.0f, 1.0f, 1.0f));
    Matrix4x4f::InvertGeneral3D(state.localToWorld, state.worldToLocal);
    ParticleMainSettings settings;
    settings.moveWithTransform = false;
    const Vector3f world = module.GetGravity(settings, state);
    EXPECT_NEAR(world.x, 0.0f, 1e-5f);
    EXPECT_NEAR(world.y, -5.0f, 1e-5f);
    settings.moveWithTransform = true;
    const Vector3f local = module.GetGravity(settings, state);
    EXPECT_NEAR(local.x, -5.0f, 1e-5f);
    EXPECT_NEAR(local.y, 0.0f, 1e-5f);
}

TEST(InitialModuleTest, OneDrawPicksEveryRandomStartValueAtTheBirthsShareOfTheCycle)
{
    ParticleMainSettings settings;
    settings.randomSeed = 31;
    settings.lengthInSec = 4.0f;
    InitialModule module;
    module.startSize = Between(1.0f, 3.0f);
    module.startLifetime = Between(2.0f, 6.0f);
    module.startRotation = Between(-1.0f, 1.0f);
    // Fading out over the cycle: a birth a quarter into it is three quarters opaque.
    module.startColor.minMaxState = kGradientGradient;
    const GradientAlphaKey fade[] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    module.startColor.maxGradient.SetAlphaKeys(fade);
    module.Reseed(settings);

    // What the slots held before the birth does not show through.
    ParticleBuffer particles;
    particles.EnableSpin();
    particles.Resize(3);
    for (std::size_t i = 0; i < 3; ++i)
    {
        particles.extraMotion[i] = Vector3f(1.0f, 1.0f, 1.0f);
        particles.spin[i] = 5.0f;
    }
    module.InitializeParticles(settings, particles, Matrix4x4f::kIdentity, 0, 1.0f);
    const ColorRGBA quarter = module.startColor.Evaluate(0.25f, 0);
    ASSERT_NE(quarter.a, 255);
    ParticleRandom random(31);
    for (std::size_t i = 0; i < 3; ++i)
    {
        const float u = ParticleRandom::ToUnitFloat(random.Next());
        random.Next();
        EXPECT_NEAR(particles.baseSize[i], 1.0f + 2.0f * u, 1e-5f) << i;
        EXPECT_NEAR(particles.totalLife[i], 2.0f + 4.0f * u, 1e-5f) << i;
        EXPECT_EQ(particles.remainingLife[i], particles.totalLife[i]) << i;
        EXPECT_NEAR(particles.angle[i], -1.0f + 2.0f * u, 1e-5f) << i;
        EXPECT_EQ(particles.baseColor[i], quarter) << i;
        EXPECT_EQ(particles.extraMotion[i], Vector3f::kZero) << i;
        EXPECT_EQ(particles.spin[i], 0.0f) << i;
    }

    // Curves below zero give no size and no life.
    InitialModule negative;
    negative.startSize.minMaxState = kMinMaxCurve;
    negative.startSize.maxCurve = StraightCurve(-2.0f, -2.0f);
    negative.startLifetime.minMaxState = kMinMaxCurve;
    negative.startLifetime.maxCurve = StraightCurve(-1.0f, -1.0f);
    negative = Load(Store(negative), InitialModule());
    negative.Validate();
    negative.Reseed(settings);
    negative.InitializeParticles(settings, particles, Matrix4x4f::kIdentity, 2, 0.0f);
    EXPECT_EQ(particles.baseSize[2], 0.0f);
    EXPECT_EQ(particles.totalLife[2], 0.0f);
    EXPECT_EQ(particles.remainingLife[2], 0.0f);
}

TEST(MinMaxGradientTest, ARandomBlendTakesTheByteOverTwoHundredFiftySix)
{
    const ColorRGBA low{0, 100, 200, 255};
    const ColorRGBA high{255, 0, 200, 255};
    EXPECT_EQ(MinMaxGradient::Blend(low, high, 0), low);
    // 255 * 255 / 256 = 254.00, 100 - 255 * 100 / 256 = 0.39, so floor gives 0 and the rest stays.
    EXPECT_EQ(MinMaxGradient::Blend(low, high, 255), (ColorRGBA{254, 0, 200, 255}));
}

TEST(MinMaxGradientTest, EachStateTakesItsColoursOrGradientsFromTheTablesAsWell)
{
    MinMaxGradient gradient;
    constexpr ColorRGBA kOpaqueWhite{255, 255, 255, 255};
    EXPECT_EQ(gradient.minMaxState, kGradientColor);
    EXPECT_EQ(gradient.minColor, kOpaqueWhite);
    EXPECT_EQ(gradient.maxColor, kOpaqueWhite);
    EXPECT_EQ(gradient.maxGradient.Evaluate(0.5f), kOpaqueWhite);
    EXPECT_EQ(gradient.minGradient.Evaluate(0.5f), kOpaqueWhite);
    EXPECT_EQ(gradient.EvaluatePrepared(0.5f, 0), kOpaqueWhite);

    gradient.minColor = {0, 100, 200, 0};
    gradient.maxColor = {200, 0, 100, 255};
    // The min gradient opaque black, the max one white fading out.
    const GradientColorKey black[] = {{{0.0f, 0.0f, 0.0f, 1.0f}, 0.0f}, {{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f}};
    gradient.minGradient.SetColorKeys(black);
    const GradientAlphaKey fade[] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    gradient.maxGradient.SetAlphaKeys(fade);
    gradient.Prepare();
    struct Case
    {
        std::int16_t state;
        std::uint8_t b;
        ColorRGBA expected;
    };
    // At an age of 0.25 the fade is at 191 of 255 (191.25 in the table's steps, 191 either way).
    for (const Case& test : {
             Case{kGradientColor, 64, {200, 0, 100, 255}},
             Case{kGradientGradient, 64, {255, 255, 255, 191}},
             Case{kGradientRandomBetweenColors, 64, {50, 75, 175, 63}},
             Case{kGradientRandomBetweenColors, 255, {199, 0, 100, 254}},
             Case{kGradientRandomBetweenGradients, 64, {63, 63, 63, 239}},
             Case{7, 64, {200, 0, 100, 255}},
         })
    {
        gradient.minMaxState = test.state;
        EXPECT_EQ(gradient.Evaluate(0.25f, test.b), test.expected) << test.state << " " << int(test.b);
        EXPECT_EQ(gradient.EvaluatePrepared(0.25f, test.b), test.expected) << test.state << " " << int(test.b);
    }
    // A read prepares the tables of both gradients.
    gradient.minMaxState = kGradientRandomBetweenGradients;
    const MinMaxGradient read = Load(Store(gradient), MinMaxGradient());
    EXPECT_EQ(read.EvaluatePrepared(0.25f, 64), (ColorRGBA{63, 63, 63, 239}));
    EXPECT_EQ(read.EvaluatePrepared(0.0f, 0), (ColorRGBA{0, 0, 0, 255}));
    // From opaque to clear the floor of -254.004 takes all of 255 away.
    EXPECT_EQ(read.EvaluatePrepared(1.0f, 255), (ColorRGBA{254, 254, 254, 0}));

    // Keys inside the life, opaque red to clear blue, hold their colours before the first and after the last, and so
    // do ages out of 0..1.
    MinMaxGradient inside;
    inside.minMaxState = kGradientGradient;
    const GradientColorKey colors[] = {{{1.0f, 0.0f, 0.0f, 1.0f}, 0.25f}, {{0.0f, 0.0f, 1.0f, 1.0f}, 0.75f}};
    const GradientAlphaKey alphas[] = {{1.0f, 0.25f}, {0.0f, 0.75f}};
    inside.maxGradient.SetKeys(colors, alphas);
    inside.Prepare();
    for (const float t : {-0.5f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.5f})
    {
        const ColorRGBA table = inside.EvaluatePrepared(t, 0);
        const ColorRGBA exact = inside.Evaluate(t, 0);
        EXPECT_NEAR(table.r, exact.r, 1) << t;
        EXPECT_NEAR(table.b, exact.b, 1) << t;
        EXPECT_NEAR(table.a, exact.a, 1) << t;
    }
    EXPECT_EQ(inside.EvaluatePrepared(-0.5f, 0), (ColorRGBA{255, 0, 0, 255}));
    EXPECT_EQ(inside.EvaluatePrepared(0.9f, 0), (ColorRGBA{0, 0, 255, 0}));
    EXPECT_EQ(inside.EvaluatePrepared(1.5f, 0), (ColorRGBA{0, 0, 255, 0}));
}
