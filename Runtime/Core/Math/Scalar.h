// Constants and helpers on single floats that the math types share. Pure functions, for any thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>
#include <numbers>

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Truncates toward zero. A value outside the integer's range gives the nearest limit and NaN gives 0, where a
// plain cast is undefined: use this for every float that comes from a file, a script or a division.
template <std::integral Integer = int, std::floating_point Real>
constexpr Integer SaturateToInteger(Real value)
{
    using Limits = std::numeric_limits<Integer>;
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<Real>(Limits::min()))
        return Limits::min();
    if (value >= static_cast<Real>(Limits::max()))
        return Limits::max();
    return static_cast<Integer>(value);
}

// Maps 0..1 onto the whole range of a byte or a 16-bit word, rounding half up. Clamps; NaN gives 0.
template <std::unsigned_integral Integer>
constexpr Integer NormalizedToInteger(float value)
{
    return SaturateToInteger<Integer>(value * std::numeric_limits<Integer>::max() + 0.5f);
}

template <std::unsigned_integral Integer>
constexpr float IntegerToNormalized(Integer value)
{
    return static_cast<float>(value) / std::numeric_limits<Integer>::max();
}
