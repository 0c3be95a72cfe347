// What kind of scaling a matrix holds, as a set of bits, so that its users can take the cheaper paths.
// Uniform and non-uniform are never both set.
#pragma once

#include <cstdint>

using TransformType = std::uint8_t;

inline constexpr TransformType kNoScaleTransform = 0;
inline constexpr TransformType kUniformScaleTransform = 1;
inline constexpr TransformType kNonUniformScaleTransform = 2;
// An odd number of axes is negative, so the matrix mirrors.
inline constexpr TransformType kOddNegativeScaleTransform = 4;

// The type of the product of two matrices. Two mirrorings cancel.
constexpr TransformType CombineTransformTypes(TransformType a, TransformType b)
{
    const TransformType mirroring = (a ^ b) & kOddNegativeScaleTransform;
    if ((a | b) & kNonUniformScaleTransform)
        return mirroring | kNonUniformScaleTransform;
    return mirroring | ((a | b) & kUniformScaleTransform);
}
