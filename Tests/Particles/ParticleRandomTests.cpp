/*
 * Pins the particle random generator to exact outputs and checks how floats saturate when
 * converted to integers. The generator tests cover the raw sequence, the mapping to unit floats
 * and the per-particle shortcut, which must agree with a generator built from seed plus salt.
 */
#include "Particles/ParticleRandom.h"
#include "Particles/SaturatingConvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

// Expected values come from an independent model of the generator in Python integers.
TEST(ParticleRandomTest, SequenceFromASeedIsFixed)
{
    ParticleRandom random(4920);
    // Each call advances the same generator, so these three checks depend on their order.
    EXPECT_EQ(random.Next(), 963391810u);
    EXPECT_EQ(random.Next(), 3442000691u);
    EXPECT_EQ(random.Next(), 1431297715u);
}

TEST(ParticleRandomTest, FloatsUseTheLowBitsAndOnlyTheTopValueReachesOne)
{
    ParticleRandom random(12345);
    EXPECT_EQ(random.NextFloat(), 0x1.2c77b2p-1f);
    // The scale rounds the largest value up to exactly 1; users that index with it clamp.
    EXPECT_EQ(ParticleRandom::ToUnitFloat(0xFFFFFFFFu), 1.0f);
    // One less than 0x7FFFFF, the low 23 bits of the value above.
    EXPECT_LT(ParticleRandom::ToUnitFloat(0x7FFFFEu), 1.0f);
    EXPECT_EQ(ParticleRandom::ToUnitFloat(0), 0.0f);
}

TEST(ParticleRandomTest, PerParticleValueIsTheFirstValueOfASaltedGenerator)
{
    for (const std::uint32_t seed : {0u, 1u, 4920u, 0xFFFFFFFFu})
    {
        for (const std::uint32_t salt : {0u, 0x9E3779B9u, 0xDEADBEEFu})
        {
            // The unsigned sum wraps: 0xFFFFFFFF + 0x9E3779B9 gives 0x9E3779B8.
            ParticleRandom random(seed + salt);
            EXPECT_EQ(ParticleRandom::FirstValue(seed, salt), random.Next()) << seed << " + " << salt;
        }
    }
}

TEST(SaturatingConvertTest, OutOfRangeAndNaNNeverOverflow)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(SaturatingConvert<int>(std::nanf("")), 0);
    EXPECT_EQ(SaturatingConvert<int>(kInfinity), std::numeric_limits<int>::max());
    EXPECT_EQ(SaturatingConvert<int>(-kInfinity), std::numeric_limits<int>::lowest());
    EXPECT_EQ(SaturatingConvert<int>(3e9f), std::numeric_limits<int>::max());
    // Truncates toward zero; rounding down would give -3.
    EXPECT_EQ(SaturatingConvert<int>(-2.7f), -2);
    EXPECT_EQ(SaturatingConvert<std::uint32_t>(-5.0f), 0u);
    EXPECT_EQ(SaturatingConvert<std::uint32_t>(5e9f), std::numeric_limits<std::uint32_t>::max());
    // Exactly representable as a float, and above the signed maximum of 2147483647.
    EXPECT_EQ(SaturatingConvert<std::uint32_t>(4000000000.0f), 4000000000u);
}
