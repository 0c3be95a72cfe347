// A point or direction in space, and the operations on it. A plain value, zero unless given; angles are radians.
#pragma once

#include "Core/Math/FloatTuple.h"
#include "Core/Math/Scalar.h"
#include "Core/TransferMetaFlags.h"

struct Vector3f
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static constexpr int kComponentCount = 3;
    // Lengths below this count as zero.
    static constexpr float kEpsilon = 1e-5f;
    static const Vector3f kZero;
    static const Vector3f kOne;
    static const Vector3f kXAxis;
    static const Vector3f kYAxis;
    static const Vector3f kZAxis;
    static const Vector3f kInfinite;

    constexpr Vector3f() = default;
    constexpr Vector3f(float x, float y, float z) : x(x), y(y), z(z) {}

    constexpr float& operator[](int index) { return this->*kComponents[index]; }
    constexpr float operator[](int index) const { return this->*kComponents[index]; }
    constexpr bool operator==(const Vector3f&) const = default;

    static constexpr const char* GetTypeString() { return "Vector3f"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kMetaCompactValue);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }

private:
    static constexpr float Vector3f::*kComponents[] = {&Vector3f::x, &Vector3f::y, &Vector3f::z};
};

inline constexpr Vector3f Vector3f::kZero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3f Vector3f::kOne{1.0f, 1.0f, 1.0f};
inline constexpr Vector3f Vector3f::kXAxis{1.0f, 0.0f, 0.0f};
inline constexpr Vector3f Vector3f::kYAxis{0.0f, 1.0f, 0.0f};
inline constexpr Vector3f Vector3f::kZAxis{0.0f, 0.0f, 1.0f};
inline constexpr Vector3f Vector3f::kInfinite{kInfinity, kInfinity, kInfinity};

constexpr Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// These four work on each component by itself.
constexpr Vector3f Scale(const Vector3f& a, const Vector3f& b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

constexpr Vector3f Min(const Vector3f& a, const Vector3f& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

constexpr Vector3f Max(const Vector3f& a, const Vector3f& b)
{
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

inline Vector3f Abs(const Vector3f& v)
{
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

// Steps at most `maxDistance` along the straight line to `target`, and never past it.
Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistance);

// Turns by at most `maxAngle` and changes length by at most `maxMagnitudeChange`. Vectors that are zero or
// already point the same way move in a straight line instead.
Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxAngle, float maxMagnitudeChange);

// Some unit vector perpendicular to the unit vector `n`.
Vector3f OrthoNormalVector(const Vector3f& n);

// A normalisation that divides by the largest component first, so that no square overflows.
// The length of the input is `largest / ratio`. A zero vector gives the default values.
struct RobustNormalization
{
    Vector3f unit = Vector3f::kYAxis;
    float ratio = 0.0f;
    float largest = 1.0f;
};

RobustNormalization NormalizeRobust(const Vector3f& v);
Vector3f NormalizeRobust(const Vector3f& v, float& inverseMagnitude);
