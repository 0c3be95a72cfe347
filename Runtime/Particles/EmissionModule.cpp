/*
 * Turns a stretch of the cycle into a whole number of particles. The rate's share is added to the
 * carried fraction and its whole part is emitted, so slow rates still add up over many steps.
 * Bursts are added only for emission over time, and the sum saturates.
 */
#include "Particles/EmissionModule.h"

#include "Particles/SaturatingConvert.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kSmallestAmount = 1e-4f;
// Takes in a burst at the very end of a wrapped cycle.
constexpr float kCycleEndMargin = 0.0001f;
} // namespace

EmissionModule::EmissionModule() : ParticleSystemModule(true) {}

void EmissionModule::Validate()
{
    // With 0 as the first argument, std::max also turns NaN into 0. The clamp precedes the build
    // because the forms are built with the scalar.
    rate.scalar = std::max(0.0f, rate.scalar);
    rate.BuildTwoSegmentForms();
    burstCount = std::min<std::uint8_t>(burstCount, kMaxBursts);
    for (int i = 0; i < burstCount; ++i)
        burstTimes[i] = std::max(0.0f, burstTimes[i]);
}

std::uint32_t EmissionModule::CountBursts(float t0, float t1) const
{
    std::uint32_t count = 0;
    for (int i = 0; i < std::min<int>(burstCount, kMaxBursts); ++i)
    {
        // Half-open, so a burst at 1.0 falls in [1.0, 1.1) and not also in [0.9, 1.0).
        if (t0 <= burstTimes[i] && burstTimes[i] < t1)
            count += burstCounts[i];
    }
    return count;
}

EmissionCount EmissionModule::CountEmission(EmissionCarry& carry, const Vector3f& emitterVelocity, float t0, float t1,
                                            float dt, float cycleLength) const
{
    // The rate is taken at its maximum.
    const auto rateAt = [&](float t) { return std::max(0.0f, rate.Evaluate(t, 1.0f)); };
    const float a = std::max(t0, 0.0f);
    const float b = std::max(t1, 0.0f);
    // With a cycle of 5, a step from 4.8 to 0.1 covers 0.2 at the end rate and 0.1 at the rate for
    // its new time.
    const bool wrapped = b < a;
    float amount = 0.0f;
    if (type == kOverDistance)
        amount = rateAt(t1 / cycleLength) * dt * std::sqrt(SqrMagnitude(emitterVelocity));
    else if (wrapped)
        amount = rateAt(b / cycleLength) * b + rateAt(1.0f) * (cycleLength - a);
    else
        amount = rateAt(b / cycleLength) * (b - a);
    // A rate that overflowed, or a not-finite input, emits nothing rather than carrying for ever.
    if (!std::isfinite(amount))
        amount = 0.0f;

    // The share of the step between two particles: an amount of 4 gives 0.25. Tiny amounts give 1,
    // which avoids dividing by zero. A carry of 0.7 plus 1.6 emits 2 and keeps 0.3.
    carry.interval = amount < kSmallestAmount ? 1.0f : 1.0f / amount;
    carry.fraction += amount;
    const float whole = std::floor(carry.fraction);
    carry.fraction -= whole;

    EmissionCount count;
    count.fromRate = SaturatingConvert<std::uint32_t>(whole);
    count.total = count.fromRate;
    if (type == kOverTime)
    {
        const std::uint32_t bursts =
            wrapped ? CountBursts(0.0f, b) + CountBursts(a, cycleLength + kCycleEndMargin) : CountBursts(a, b);
        // Compared before adding, since the unsigned sum would wrap round to a small number.
        count.total = count.fromRate > UINT32_MAX - bursts ? UINT32_MAX : count.fromRate + bursts;
    }
    return count;
}
