/*
 * Reads gradient colours from tables with integer key times, so that blending inside a segment
 * takes only multiplications and shifts. PreparedGradient fills just the tables its gradient's
 * state needs, and Evaluate picks by that same state, so the state must not change in between. It
 * holds the gradient by reference, which must therefore outlive it.
 */
#include "Particles/Modules/GradientTable.h"

#include "Particles/ParticleRandom.h"
#include "Particles/SaturatingConvert.h"

#include <algorithm>

namespace
{
constexpr std::uint32_t kLastTime = 65535;
constexpr int kBlendShift = 16;

// Per channel from + floor(f * (to - from) / 256), with f from 0 (all `from`) to 256 (all `to`).
ColorRGBA BlendByFraction(ColorRGBA from, ColorRGBA to, int f)
{
    const auto channel = [f](std::uint8_t a, std::uint8_t b) {
        // From 10 to 7 with f = 128, scaled is -384 and the shift gives -2, so the channel becomes
        // 8.
        const int scaled = f * (static_cast<int>(b) - static_cast<int>(a));
        // An arithmetic shift floors, also for a negative difference.
        return static_cast<std::uint8_t>(a + (scaled >> 8));
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
}
} // namespace

std::uint8_t ParticleRandomByte(std::uint32_t seed, std::uint32_t salt)
{
    return static_cast<std::uint8_t>((ParticleRandom::FirstValue(seed, salt) & 0x7FFFFFu) >> 15);
}

ColorRGBA EvaluateGradientTable(const OptimizedGradient& table, float t)
{
    if (table.count < 2)
        return {255, 255, 255, 255};
    std::uint32_t time =
        t > 1.0f ? kLastTime
                 : SaturatingConvert<std::uint32_t>(std::max(t, 0.0f) * static_cast<float>(kLastTime) + 0.5f);
    // Keeps the time at or after the first key, so the unsigned subtraction below cannot wrap.
    time = std::clamp(time, table.times[0], table.times[table.count - 1]);
    std::uint32_t segment = 0;
    // A time equal to a later key stays in the segment that ends there.
    while (segment + 1 < table.count - 1 && table.times[segment + 1] < time)
        ++segment;
    // The shift leaves a fraction in 256ths; the cap at 256 stops rounding in the scale from
    // overshooting the segment's end colour.
    const std::uint64_t fraction =
        (static_cast<std::uint64_t>(time - table.times[segment]) * table.inverseLengths[segment + 1]) >> kBlendShift;
    return BlendByFraction(table.colors[segment], table.colors[segment + 1],
                           static_cast<int>(std::min<std::uint64_t>(fraction, 256)));
}

PreparedGradient::PreparedGradient(const MinMaxGradient& gradient) : m_Gradient(gradient)
{
    if (gradient.minMaxState == kGradientGradient || gradient.minMaxState == kGradientRandomBetweenGradients)
        m_Max.Init(gradient.maxGradient);
    if (gradient.minMaxState == kGradientRandomBetweenGradients)
        m_Min.Init(gradient.minGradient);
}

ColorRGBA PreparedGradient::Evaluate(float t, std::uint8_t b) const
{
    switch (m_Gradient.minMaxState)
    {
    case kGradientRandomBetweenGradients:
        return MinMaxGradient::Blend(EvaluateGradientTable(m_Min, t), EvaluateGradientTable(m_Max, t), b);
    case kGradientGradient:
        return EvaluateGradientTable(m_Max, t);
    // The remaining states have no table built and read the gradient directly.
    default:
        return m_Gradient.Evaluate(t, b);
    }
}
