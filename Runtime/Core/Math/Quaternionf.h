// A rotation as a unit quaternion, and its conversions to and from matrices and Euler angles (radians, applied
// about Z, then X, then Y). A plain value. Nothing here normalises its input. A default-made quaternion is all
// zeros, like the vectors; `kIdentity` is the one that does not turn.
#pragma once

#include "Core/Math/Vector3f.h"

class Matrix3x3f;
class Matrix4x4f;

struct Quaternionf
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr int kComponentCount = 4;
    static const Quaternionf kIdentity;

    constexpr Quaternionf() = default;
    constexpr Quaternionf(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    constexpr float& operator[](int index) { return this->*kComponents[index]; }
    constexpr float operator[](int index) const { return this->*kComponents[index]; }
    constexpr bool operator==(const Quaternionf&) const = default;

    static constexpr const char* GetTypeString() { return "Quaternionf"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kMetaCompactValue);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }

private:
    static constexpr float Quaternionf::*kComponents[] = {&Quaternionf::x, &Quaternionf::y, &Quaternionf::z,
                                                          &Quaternionf::w};
};

inline constexpr Quaternionf Quaternionf::kIdentity{0.0f, 0.0f, 0.0f, 1.0f};

// The rotation `b` followed by `a`.
constexpr Quaternionf operator*(const Quaternionf& a, const Quaternionf& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// The opposite rotation.
constexpr Quaternionf Conjugate(const Quaternionf& q)
{
    return {-q.x, -q.y, -q.z, q.w};
}

Vector3f RotateVector(const Quaternionf& rotation, const Vector3f& v);

// Follows the shorter arc. `t` is not clamped.
Quaternionf Slerp(const Quaternionf& from, const Quaternionf& to, float t);
// The straight blend along the shorter arc, normalised. `t` is not clamped.
Quaternionf NormalizedLerp(const Quaternionf& from, const Quaternionf& to, float t);

// The identity for a value shorter than 1e-5.
Quaternionf NormalizeOrIdentity(const Quaternionf& rotation);

// The turn by `radians` about `axis`, which need not be a unit vector; the identity for an axis no longer than 1e-6.
Quaternionf AxisAngleToQuaternion(const Vector3f& axis, float radians);

Quaternionf EulerToQuaternion(const Vector3f& angles);
Vector3f QuaternionToEuler(const Quaternionf& rotation);

void QuaternionToMatrix3x3(const Quaternionf& rotation, Matrix3x3f& out);
void QuaternionToMatrix4x4(const Quaternionf& rotation, Matrix4x4f& out);
// The result is normalised.
void MatrixToQuaternion(const Matrix3x3f& matrix, Quaternionf& out);

// Answers false and leaves `out` alone when the two directions span no plane.
bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf& out);
// The look rotation, or where `up` gives no plane, the turn of +Z onto `forward`. Answers false with the identity
// when `forward` is no longer than 1e-5.
bool LookRotationOrTurnToForward(const Vector3f& forward, const Vector3f& up, Quaternionf& out);

// The directions need not be unit vectors. The identity when either is zero.
Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to);
