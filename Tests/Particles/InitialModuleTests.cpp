#include "Particles/InitialModule.h"
#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleSystem.h"
#include "Tests/Objects/Transfer/StoredForm.h"

#include <gtest/gtest.h>

TEST(InitialModuleTest, StoredValuesAreClampedAndTheModuleStaysOn)
{
    InitialModule stored;
    stored.enabled = false;
    stored.startLifetime.scalar = 0.01f;
    stored.startSize.scalar = -1.0f;
    stored.maxNumParticles = -5;
    InitialModule read = Load(Store(stored), InitialModule());
    read.Validate();
    EXPECT_TRUE(read.enabled);
    EXPECT_EQ(read.startLifetime.scalar, InitialModule::kMinLifetime);
    EXPECT_EQ(read.startSize.scalar, 0.0f);
    EXPECT_EQ(read.maxNumParticles, 0);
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
    ParticleBuffer particles;
    particles.EnableSpin();
    particles.Resize(1);
    particles.motion[0] = Vector3f::kZero;
    particles.extraMotion[0] = Vector3f(1.0f, 1.0f, 1.0f);
    particles.spin[0] = 3.0f;
    InitialModule::BeginModulePass(particles, 0, 1, Vector3f::kZero);
    EXPECT_EQ(particles.motion[0], Vector3f::kZero);
    EXPECT_EQ(particles.extraMotion[0], Vector3f::kZero);
    EXPECT_EQ(particles.spin[0], 0.0f);
    InitialModule::BeginModulePass(particles, 0, 1, Vector3f(0.0f, -0.5f, 0.0f));
    EXPECT_EQ(particles.motion[0], Vector3f(0.0f, -0.5f, 0.0f));
}

TEST(MinMaxGradientTest, ARandomBlendTakesTheByteOverTwoHundredFiftySix)
{
    const ColorRGBA low{0, 100, 200, 255};
    const ColorRGBA high{255, 0, 200, 255};
    EXPECT_EQ(MinMaxGradient::Blend(low, high, 0), low);
    // 255 * 255 / 256 = 254.00, 100 - 255 * 100 / 256 = 0.39, so floor gives 0 and the rest stays.
    EXPECT_EQ(MinMaxGradient::Blend(low, high, 255), (ColorRGBA{254, 0, 200, 255}));
}
