#include "Particles/EmissionModule.h"
#include "Tests/Objects/Transfer/StoredForm.h"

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
