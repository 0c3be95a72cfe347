// A gradient sampled at every time that has a colour or an alpha key, for loops that look up many colours:
// one search finds all four channels and no division is left. A plain value that does not refer to its gradient.
#pragma once

#include "Core/Math/Gradient.h"

#include <array>
#include <cstdint>

struct OptimizedGradient
{
    static constexpr std::size_t kMaxEntries = 2 * Gradient::kMaxKeys;
    // One, in the fixed point of `inverseLengths`.
    static constexpr std::uint32_t kInverseLengthOne = 1 << 24;

    std::array<ColorRGBA, kMaxEntries> colors{};
    // Strictly increasing, 0..65535 for 0..1.
    std::array<std::uint32_t, kMaxEntries> times{};
    // Of the span that ends at the entry, so the first entry has none.
    std::array<std::uint32_t, kMaxEntries> inverseLengths{};
    std::uint32_t count = 0;

    void Init(const Gradient& gradient);
};
