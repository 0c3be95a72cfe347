// Vector helpers of the human steps beside the runtime's transform maths. Every helper that divides guards a zero, so
// degenerate input stays finite.
#pragma once

#include "Animation/Strovan/Xform.h"

#include <cmath>

namespace strovan
{
inline float4 Add(float4 a, float4 b)
{
    return a + b;
}
inline float4 Sub(float4 a, float4 b)
{
    return a - b;
}
inline float4 Mul(float4 a, float4 b)
{
    return a * b;
}
inline float4 Scale(float4 a, float k)
{
    return a * k;
}
inline float Clamp(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float PowLane(float s, float w)
{
    return SignOf(s) * std::pow(std::fabs(s), w);
}

// Zero for a zero vector.
inline float4 Normalize3(float4 a)
{
    const float length = Length3(a);
    return length > 0.0f ? float4(a.x / length, a.y / length, a.z / length, 0.0f) : float4(0, 0, 0, 0);
}
inline float4 QuatAxisAngle(float4 axis, float angle)
{
    const float4 n = Normalize3(axis);
    const float s = std::sin(0.5f * angle);
    return float4(n.x * s, n.y * s, n.z * s, std::cos(0.5f * angle));
}
// The shortest turn from direction `from` to direction `to`: imaginary part the cross product, real part the dot
// product plus the product of the lengths. The identity when either is zero; opposite directions give a half turn
// about an axis perpendicular to both.
inline float4 QuatFromTo(float4 from, float4 to)
{
    const float lengths = Length3(from) * Length3(to);
    if (!(lengths > 0.0f))
        return kQuatIdentity;
    const float4 c = Cross3(from, to);
    const float real = Dot3(from, to) + lengths;
    if (real <= lengths * 1e-6f)
    {
        float4 axis = Cross3(from, float4(1, 0, 0, 0));
        if (Length3(axis) < 1e-4f * Length3(from))
            axis = Cross3(from, float4(0, 1, 0, 0));
        axis = Normalize3(axis);
        return float4(axis.x, axis.y, axis.z, 0.0f);
    }
    return Normalize4(float4(c.x, c.y, c.z, real));
}
// Normalised linear interpolation from a towards b, on a's side.
inline float4 QuatNlerp(float4 a, float4 b, float weight)
{
    const float sigma = SignOf(Dot4(a, b));
    return Normalize4(a + (b * sigma - a) * weight);
}
} // namespace strovan
