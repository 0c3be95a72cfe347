#include "Particles/EmissionModule.h"
#include "Tests/Objects/Transfer/StoredForm.h"
#include "Tests/Particles/Modules/ModuleTestParticles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace
{
EmissionModule WithRate(float perSecond)
{
    EmissionModule module;
    module.rate.scalar = perSecond;
    module.Validate();
    return module;
}
} // namespace

TEST(EmissionModuleTest, TheRateCarriesItsFractionFromStepToStep)
{
    const EmissionModule module = WithRate(10.0f);
    EmissionCarry carry;
    std::uint32_t emitted = 0;
    // 0.25 particles a step: one every fourth step.
    for (int step = 0; step < 8; ++step)
    {
        const float t0 = 0.025f * static_cast<float>(step);
        emitted += module.CountEmission(carry, Vector3f::kZero, t0, t0 + 0.025f, 0.025f, 5.0f).total;
    }
    EXPECT_EQ(emitted, 2u);
    EXPECT_NEAR(carry.interval, 4.0f, 1e-3f);
}

TEST(EmissionModuleTest, BurstsCountInTheirStretchAlsoAcrossTheCycleEnd)
{
    EmissionModule module = WithRate(0.0f);
    module.burstCount = 2;
    module.burstTimes[0] = 0.0f;
    module.burstTimes[1] = 4.99995f;
    module.burstCounts[1] = 7;
    EmissionCarry carry;
    EXPECT_EQ(module.CountEmission(carry, Vector3f::kZero, 0.0f, 0.1f, 0.1f, 5.0f).total, 30u);
    EXPECT_EQ(module.CountEmission(carry, Vector3f::kZero, 0.1f, 0.2f, 0.1f, 5.0f).total, 0u);
    // Wrapped from 4.95 to 0.05: the end burst and the start burst.
    EXPECT_EQ(module.CountEmission(carry, Vector3f::kZero, 4.95f, 0.05f, 0.1f, 5.0f).total, 37u);

    // A burst at the cycle's very length fires only in a step that wraps.
    module.burstCount = 3;
    module.burstTimes[2] = 5.0f;
    module.burstCounts[2] = 3;
    EXPECT_EQ(module.CountEmission(carry, Vector3f::kZero, 4.9f, 5.0f, 0.1f, 5.0f).total, 7u);
    EXPECT_EQ(module.CountEmission(carry, Vector3f::kZero, 4.95f, 0.05f, 0.1f, 5.0f).total, 40u);
    // One stored further past the end than the margin never fires.
    module.burstTimes[2] = 5.00015f;
    EXPECT_EQ(module.CountEmission(carry, Vector3f::kZero, 4.95f, 0.05f, 0.1f, 5.0f).total, 37u);
}

TEST(EmissionModuleTest, AWrappedStepCountsTheRateOnBothSidesOfTheCycleEnd)
{
    const EmissionModule module = WithRate(10.0f);
    EmissionCarry carry;
    // 0.05 s before the end and 0.05 s after the start, ten a second: one particle.
    const EmissionCount count = module.CountEmission(carry, Vector3f::kZero, 4.95f, 0.05f, 0.1f, 5.0f);
    EXPECT_EQ(count.fromRate, 1u);
    EXPECT_NEAR(carry.fraction, 0.0f, 1e-5f);
    EXPECT_NEAR(carry.interval, 1.0f, 1e-5f);
}

TEST(EmissionModuleTest, ATinyAmountStillCarriesWithAnIntervalOfOne)
{
    const EmissionModule module = WithRate(0.0005f);
    EmissionCarry carry;
    // 0.0005 a second for 0.1 s: 0.00005, below the smallest amount an interval is taken from.
    EXPECT_EQ(module.CountEmission(carry, Vector3f::kZero, 0.0f, 0.1f, 0.1f, 5.0f).total, 0u);
    EXPECT_EQ(carry.interval, 1.0f);
    EXPECT_NEAR(carry.fraction, 0.00005f, 1e-9f);
    // Just above it, the interval is the amount's inverse.
    const EmissionModule slow = WithRate(0.00105f);
    EXPECT_EQ(slow.CountEmission(carry, Vector3f::kZero, 0.0f, 0.1f, 0.1f, 5.0f).total, 0u);
    EXPECT_NEAR(carry.interval, 1.0f / 0.000105f, 1.0f);
}

TEST(EmissionModuleTest, OverDistanceFollowsTheEmittersTravel)
{
    EmissionModule module = WithRate(2.0f);
    module.type = EmissionModule::kOverDistance;
    EmissionCarry carry;
    const EmissionCount count = module.CountEmission(carry, {3.0f, 4.0f, 0.0f}, 0.0f, 0.5f, 0.5f, 5.0f);
    EXPECT_EQ(count.total, 5u);
    EXPECT_EQ(count.fromRate, 5u);

    // Bursts belong to emission over time: a distance emitter never fires them, at rest or moving.
    module.burstCount = 1;
    EXPECT_EQ(module.CountEmission(carry, Vector3f::kZero, 0.0f, 0.5f, 0.5f, 5.0f).total, 0u);
    EXPECT_EQ(module.CountEmission(carry, {3.0f, 4.0f, 0.0f}, 0.0f, 0.5f, 0.5f, 5.0f).total, 5u);
}

TEST(EmissionModuleTest, StoredValuesOutOfRangeNeverOverrunOrOverflow)
{
    EmissionModule stored;
    stored.burstCount = 200;
    stored.burstTimes[0] = -3.0f;
    stored.rate.scalar = -5.0f;
    EmissionModule read = Load(Store(stored), EmissionModule());
    read.Validate();
    EXPECT_EQ(read.burstCount, EmissionModule::kMaxBursts);
    EXPECT_EQ(read.burstTimes[0], 0.0f);
    EXPECT_EQ(read.rate.scalar, 0.0f);

    EmissionModule huge = WithRate(std::numeric_limits<float>::max());
    EmissionCarry carry;
    // Over two seconds the amount is no longer finite.
    EXPECT_EQ(huge.CountEmission(carry, Vector3f::kZero, 0.0f, 2.0f, 2.0f, 5.0f).total, 0u);
    EmissionModule large = WithRate(1e12f);
    EXPECT_EQ(large.CountEmission(carry, Vector3f::kZero, 0.0f, 1.0f, 1.0f, 5.0f).fromRate, UINT32_MAX);
    EXPECT_EQ(carry.fraction, 0.0f);
}

TEST(EmissionModuleTest, ANewModuleEmitsOneASecondOverTimeWithFourBurstsOfThirtyAtTheStartWhenInUse)
{
    EmissionModule module;
    EXPECT_TRUE(module.enabled);
    module.Validate();
    EmissionCarry carry;
    // A quarter second at one a second: a quarter of a particle, one every four seconds.
    EXPECT_EQ(module.CountEmission(carry, Vector3f::kZero, 0.0f, 0.25f, 0.25f, 5.0f).total, 0u);
    EXPECT_EQ(carry.interval, 4.0f);
    EXPECT_EQ(carry.fraction, 0.25f);
    // All four stored bursts sit at the cycle start.
    module.burstCount = EmissionModule::kMaxBursts;
    const EmissionCount count = module.CountEmission(carry, Vector3f::kZero, 0.0f, 0.25f, 0.25f, 5.0f);
    EXPECT_EQ(count.total, 120u);
    EXPECT_EQ(count.fromRate, 0u);
    EXPECT_EQ(carry.fraction, 0.5f);
}

TEST(EmissionModuleTest, TheRateIsReadAtItsMaximumAtTheEndOfTheStep)
{
    // Ten a second at the cycle end, rising straight from none at its start; the cycle lasts 5 s.
    EmissionModule rising;
    rising.rate.minMaxState = kMinMaxCurve;
    rising.rate.maxCurve = StraightCurve(0.0f, 10.0f);
    rising = Load(Store(rising), EmissionModule());
    rising.Validate();
    struct Case
    {
        const char* what;
        int type;
        float t0;
        float t1;
        float dt;
        Vector3f velocity;
        float amount;
    };
    const Case cases[] = {
        // 4 a second at 2 s.
        {"over time", EmissionModule::kOverTime, 1.0f, 2.0f, 1.0f, Vector3f::kZero, 4.0f},
        // 0.1 a second for 0.05 s after the start, 10 a second for 0.05 s before the end.
        {"wrapped", EmissionModule::kOverTime, 4.95f, 0.05f, 0.1f, Vector3f::kZero, 0.505f},
        // Nothing is counted before the cycle starts.
        {"before the start", EmissionModule::kOverTime, -0.5f, 0.5f, 1.0f, Vector3f::kZero, 0.5f},
        {"wholly before the start", EmissionModule::kOverTime, -0.3f, -0.1f, 0.2f, Vector3f::kZero, 0.0f},
        // 2 a unit at 1 s, for 0.5 s at 5 units a second.
        {"over distance", EmissionModule::kOverDistance, 0.5f, 1.0f, 0.5f, {0.0f, 3.0f, 4.0f}, 5.0f},
    };
    for (const Case& c : cases)
    {
        rising.type = c.type;
        EmissionCarry carry;
        const EmissionCount count = rising.CountEmission(carry, c.velocity, c.t0, c.t1, c.dt, 5.0f);
        EXPECT_NEAR(static_cast<float>(count.fromRate) + carry.fraction, c.amount, 1e-4f) << c.what;
    }

    // A random rate counts at its high end; a rate below zero counts as none.
    EmissionModule between;
    between.rate.minMaxState = kMinMaxRandomBetweenConstants;
    between.rate.minCurve = StraightCurve(2.0f, 2.0f);
    between.rate.maxCurve = StraightCurve(10.0f, 10.0f);
    between = Load(Store(between), EmissionModule());
    between.Validate();
    EmissionCarry carry;
    EXPECT_EQ(between.CountEmission(carry, Vector3f::kZero, 0.0f, 0.5f, 0.5f, 5.0f).fromRate, 5u);
    EmissionModule falling;
    falling.rate.minMaxState = kMinMaxCurve;
    falling.rate.maxCurve = StraightCurve(-10.0f, -10.0f);
    falling = Load(Store(falling), EmissionModule());
    falling.Validate();
    carry = EmissionCarry();
    EXPECT_EQ(falling.CountEmission(carry, Vector3f::kZero, 0.0f, 0.45f, 0.45f, 5.0f).total, 0u);
    EXPECT_EQ(carry.fraction, 0.0f);
    // A stored negative multiplier of a negative curve is no rate either, not a positive one.
    falling.rate.scalar = -2.0f;
    falling = Load(Store(falling), EmissionModule());
    falling.Validate();
    EXPECT_EQ(falling.CountEmission(carry, Vector3f::kZero, 0.0f, 0.5f, 0.5f, 5.0f).total, 0u);
}

TEST(EmissionModuleTest, AllFourBurstsKeepTheirCountAndTimeThroughAStoredFile)
{
    EmissionModule stored;
    stored.type = EmissionModule::kOverDistance;
    stored.burstCount = 4;
    for (int i = 0; i < EmissionModule::kMaxBursts; ++i)
    {
        stored.burstCounts[i] = static_cast<std::uint16_t>(11 + i);
        stored.burstTimes[i] = 0.5f + static_cast<float>(i);
    }
    const EmissionModule read = Load(Store(stored), EmissionModule());
    EXPECT_EQ(read.type, EmissionModule::kOverDistance);
    EXPECT_EQ(read.burstCount, 4);
    for (int i = 0; i < EmissionModule::kMaxBursts; ++i)
    {
        EXPECT_EQ(read.burstCounts[i], stored.burstCounts[i]) << i;
        EXPECT_EQ(read.burstTimes[i], stored.burstTimes[i]) << i;
    }
}
