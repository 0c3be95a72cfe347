// The vector maths of the animation runtime: `float4`, four floats on a 16-byte boundary, and `xform`, a transform
// of translation, rotation quaternion (x, y, z imaginary, w real) and per-axis scale. Composition puts the parent
// first. Square roots and divisions are exact; a quaternion of zero length normalises to the identity, so no
// operation here turns finite input into a NaN.
#pragma once

#include <cmath>

namespace strovan
{
struct alignas(16) float4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr float4() = default;
    constexpr float4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
    static constexpr float4 Splat(float v) { return {v, v, v, v}; }

    float& operator[](int lane) { return (&x)[lane]; }
    float operator[](int lane) const { return (&x)[lane]; }
};

static_assert(sizeof(float4) == 16);

inline constexpr float4 kQuatIdentity{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr float4 kUnitScale{1.0f, 1.0f, 1.0f, 1.0f};

struct xform
{
    float4 t{};
    float4 q = kQuatIdentity;
    float4 s = kUnitScale;
};

static_assert(sizeof(xform) == 48);

inline float4 operator+(const float4& a, const float4& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline float4 operator-(const float4& a, const float4& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline float4 operator*(const float4& a, const float4& b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}
inline float4 operator*(const float4& a, float v)
{
    return {a.x * v, a.y * v, a.z * v, a.w * v};
}
inline float4 operator-(const float4& a)
{
    return {-a.x, -a.y, -a.z, -a.w};
}

// Per-lane division; a zero divisor gives 0 for that lane instead of an infinity.
inline float4 SafeDivide(const float4& a, const float4& b)
{
    auto lane = [](float n, float d) { return d != 0.0f ? n / d : 0.0f; };
    return {lane(a.x, b.x), lane(a.y, b.y), lane(a.z, b.z), lane(a.w, b.w)};
}

inline float Dot4(const float4& a, const float4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline float Dot3(const float4& a, const float4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float Length3(const float4& a)
{
    return std::sqrt(Dot3(a, a));
}
inline float4 Cross3(const float4& a, const float4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

inline float4 QuatConj(const float4& q)
{
    return {-q.x, -q.y, -q.z, q.w};
}

// The Hamilton product: rotating by b, then by a.
inline float4 QuatMul(const float4& a, const float4& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

inline float4 Normalize4(const float4& q)
{
    const float lengthSquared = Dot4(q, q);
    if (!(lengthSquared > 0.0f) || !std::isfinite(lengthSquared))
        return kQuatIdentity;
    return q * (1.0f / std::sqrt(lengthSquared));
}

// `v` rotated by the unit quaternion `q`; the w lane of the result is 0.
inline float4 Rotate(const float4& q, const float4& v)
{
    const float4 u{q.x, q.y, q.z, 0.0f};
    const float4 t = Cross3(u, v) * 2.0f;
    const float4 r = float4{v.x, v.y, v.z, 0.0f} + t * q.w + Cross3(u, t);
    return {r.x, r.y, r.z, 0.0f};
}

// a ∘ b: b expressed under a.
inline xform XformMul(const xform& a, const xform& b)
{
    xform r;
    r.t = a.t + Rotate(a.q, a.s * b.t);
    r.t.w = 0.0f;
    r.q = Normalize4(QuatMul(a.q, b.q));
    r.s = a.s * b.s;
    return r;
}

// a⁻¹ ∘ b: b expressed relative to a. A zero scale lane of a gives 0 in that lane.
inline xform XformInvMul(const xform& a, const xform& b)
{
    xform r;
    r.t = SafeDivide(Rotate(QuatConj(a.q), b.t - a.t), a.s);
    r.t.w = 0.0f;
    r.q = Normalize4(QuatMul(QuatConj(a.q), b.q));
    r.s = SafeDivide(b.s, a.s);
    r.s.w = b.s.w;
    return r;
}

inline float SignOf(float v)
{
    return std::signbit(v) ? -1.0f : 1.0f;
}

// sign(a) · |a|^(1-w) · |b|^w per lane: the scale blend; the result keeps a's signs.
inline float4 ScaleBlend(const float4& a, const float4& b, float w)
{
    float4 r;
    for (int lane = 0; lane < 4; ++lane)
        r[lane] = SignOf(a[lane]) * std::pow(std::fabs(a[lane]), 1.0f - w) * std::pow(std::fabs(b[lane]), w);
    return r;
}

// The weighted transform W(x, w): a fraction `w` of x's motion.
inline xform XformWeight(const xform& x, float w)
{
    xform r;
    r.t = x.t * w;
    r.q = Normalize4({x.q.x * w, x.q.y * w, x.q.z * w, x.q.w});
    for (int lane = 0; lane < 4; ++lane)
        r.s[lane] = SignOf(x.s[lane]) * std::pow(std::fabs(x.s[lane]), w);
    return r;
}

// Interpolation from a towards b by w, rotations on the shorter side: the override layer rule.
inline xform XformBlend(const xform& a, const xform& b, float w)
{
    xform r;
    r.t = a.t + (b.t - a.t) * w;
    const float sigma = std::signbit(Dot4(a.q, b.q)) ? -1.0f : 1.0f;
    r.q = Normalize4(a.q + (b.q * sigma - a.q) * w);
    r.s = ScaleBlend(a.s, b.s, w);
    return r;
}

// The length of (2 atan(x/w), 2 atan(y/w), 2 atan(z/w)); the angle of a turn about a coordinate axis.
inline float RotationMeasure(const float4& d)
{
    constexpr float kPi = 3.14159265358979f;
    auto lane = [&](float v) {
        if (d.w == 0.0f)
            return v == 0.0f ? 0.0f : (v > 0.0f ? kPi : -kPi);
        return 2.0f * std::atan(v / d.w);
    };
    const float4 angles{lane(d.x), lane(d.y), lane(d.z), 0.0f};
    return Length3(angles);
}
} // namespace strovan
