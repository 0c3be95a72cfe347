// Float to integer conversion that never overflows: values beyond the integer's range give its limits and NaN gives
// 0. Sort keys, frame numbers and particle counts all go through it.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>

template <std::integral Integer>
Integer SaturatingConvert(float value)
{
    if (std::isnan(value))
        return 0;
    constexpr float kLowest = static_cast<float>(std::numeric_limits<Integer>::lowest());
    // The float just past the largest integer: the largest itself is often not representable.
    constexpr float kPastHighest = static_cast<float>(std::numeric_limits<Integer>::max() / 2 + 1) * 2.0f;
    if (value <= kLowest)
        return std::numeric_limits<Integer>::lowest();
    if (value >= kPastHighest)
        return std::numeric_limits<Integer>::max();
    return static_cast<Integer>(value);
}
