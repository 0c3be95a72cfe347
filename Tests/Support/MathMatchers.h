// Matchers that compare vectors, quaternions and matrices to within rounding, and print them when they differ.
#pragma once

#include "Core/Math/Matrix4x4f.h"

#include <gmock/gmock.h>

#include <ostream>

inline constexpr float kMathTolerance = 1e-4f;

template <FloatTuple T>
std::ostream& operator<<(std::ostream& out, const T& tuple)
{
    for (int i = 0; i < T::kComponentCount; ++i)
        out << (i == 0 ? "(" : ", ") << tuple[i];
    return out << ")";
}

inline std::ostream& operator<<(std::ostream& out, const Matrix4x4f& matrix)
{
    for (int i = 0; i < Matrix4x4f::kElementCount; ++i)
        out << (i == 0 ? "(" : ", ") << matrix[i];
    return out << ")";
}

MATCHER_P(IsCloseTo, expected, "")
{
    if constexpr (FloatTuple<std::remove_cvref_t<decltype(arg)>>)
        return Magnitude(arg - expected) < kMathTolerance;
    else
        return CompareApproximately(arg, expected, kMathTolerance);
}

// A quaternion and its negation are one rotation.
MATCHER_P(IsSameRotationAs, expected, "")
{
    return std::min(Magnitude(arg - expected), Magnitude(arg + expected)) < kMathTolerance;
}
