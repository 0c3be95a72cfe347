// The colour modules' fast reading of a gradient: its table of key colours and fixed-point segment scales, built once
// per pass, then read per particle with integer arithmetic only. Plain data; any thread.
#pragma once

#include "Core/Math/OptimizedGradient.h"
#include "Particles/MinMaxGradient.h"

#include <cstdint>

// The colour of `table` at `t`: t beyond 0..1 and the keys' span takes the nearest end; a table of fewer than two
// entries is opaque white.
ColorRGBA EvaluateGradientTable(const OptimizedGradient& table, float t);

// A MinMaxGradient ready for its inner loop: the tables of the gradients its state reads.
class PreparedGradient
{
public:
    explicit PreparedGradient(const MinMaxGradient& gradient);

    // The colour at `t` for a particle whose random byte is `b`.
    ColorRGBA Evaluate(float t, std::uint8_t b) const;

private:
    const MinMaxGradient& m_Gradient;
    OptimizedGradient m_Max;
    OptimizedGradient m_Min;
};

// A particle's random byte for the property with `salt`: the top 8 of its 23 random bits.
std::uint8_t ParticleRandomByte(std::uint32_t seed, std::uint32_t salt);

// A render colour `x` tinted by `g` per channel: g = 255 keeps it, g = 0 gives 0.
inline ColorRGBA MultiplyColor(ColorRGBA x, ColorRGBA g)
{
    const auto channel = [](std::uint8_t value, std::uint8_t tint) {
        return static_cast<std::uint8_t>((value * (tint + 1)) >> 8);
    };
    return {channel(x.r, g.r), channel(x.g, g.g), channel(x.b, g.b), channel(x.a, g.a)};
}
