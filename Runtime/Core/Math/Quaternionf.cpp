/*
 * Much of the work goes through Matrix3x3f: vectors are rotated, Euler angles read and look and
 * from-to rotations found by way of a matrix, and MatrixToQuaternion leads back with one of two
 * formulas chosen by the trace. The blends negate `to` when the dot product is negative, because q
 * and -q are the same rotation and the nearer one gives the shorter arc.
 */
#include "Core/Math/Quaternionf.h"

#include "Core/Math/Matrix3x3f.h"
#include "Core/Math/Matrix4x4f.h"

namespace
{
// From this cosine on the arc is short enough for a straight line, and its sine too small to divide by.
constexpr float kLinearSlerpCosine = 0.95f;
constexpr float kShortestAxis = 1e-6f;

Quaternionf AboutAxis(int axis, float angle)
{
    Quaternionf rotation;
    rotation[axis] = std::sin(angle * 0.5f);
    rotation.w = std::cos(angle * 0.5f);
    return rotation;
}

// For a rotation matrix the trace is 4w² - 1, so `root` is 2w, and a difference such as m21 - m12
// is 4wx, which `factor` reduces to x. A positive trace keeps `root` above 1. The identity has
// trace 3, root 2 and w 1.
Quaternionf FromPositiveTrace(const Matrix3x3f& m, float trace)
{
    const float root = std::sqrt(trace + 1.0f);
    const float factor = 0.5f / root;
    return {(m.Get(2, 1) - m.Get(1, 2)) * factor, (m.Get(0, 2) - m.Get(2, 0)) * factor,
            (m.Get(1, 0) - m.Get(0, 1)) * factor, root * 0.5f};
}

// Near a half turn w is too small to divide by, so the largest of x, y and z takes its place.
Quaternionf FromLargestDiagonal(const Matrix3x3f& m)
{
    // A half turn about Y has the diagonal -1, 1, -1: i becomes 1, `root` 2 and y 1, while x, z
    // and w come out as 0.
    int i = m.Get(1, 1) > m.Get(0, 0) ? 1 : 0;
    if (m.Get(2, 2) > m.Get(i, i))
        i = 2;
    // j and k must follow i in cyclic order, or the difference that gives w would change sign.
    const int j = (i + 1) % Matrix3x3f::kSize;
    const int k = (j + 1) % Matrix3x3f::kSize;

    const float root = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
    const float factor = 0.5f / root;
    Quaternionf rotation;
    rotation[i] = root * 0.5f;
    rotation[j] = (m.Get(j, i) + m.Get(i, j)) * factor;
    rotation[k] = (m.Get(k, i) + m.Get(i, k)) * factor;
    rotation.w = (m.Get(k, j) - m.Get(j, k)) * factor;
    return rotation;
}
} // namespace

Vector3f RotateVector(const Quaternionf& rotation, const Vector3f& v)
{
    Matrix3x3f matrix;
    QuaternionToMatrix3x3(rotation, matrix);
    return matrix.MultiplyVector3(v);
}

Quaternionf Slerp(const Quaternionf& from, const Quaternionf& to, float t)
{
    const float dot = Dot(from, to);
    const Quaternionf nearer = dot < 0.0f ? -to : to;
    const float cosine = std::abs(dot);
    if (cosine >= kLinearSlerpCosine)
        return Normalize(Lerp(from, nearer, t));

    const float angle = std::acos(cosine);
    // The cosine is below 0.95 here, so the divisor is at least about 0.31. With 60 degrees
    // between the ends and t = 0.5, both weights are sin 30 / sin 60, about 0.577. At t = 1 the
    // result is `nearer`, which may be -to.
    return (from * std::sin((1.0f - t) * angle) + nearer * std::sin(t * angle)) / std::sin(angle);
}

Quaternionf NormalizedLerp(const Quaternionf& from, const Quaternionf& to, float t)
{
    const Quaternionf nearer = Dot(from, to) < 0.0f ? -to : to;
    return Normalize(Lerp(from, nearer, t));
}

Quaternionf NormalizeOrIdentity(const Quaternionf& rotation)
{
    const float length = Magnitude(rotation);
    return length < Vector3f::kEpsilon ? Quaternionf::kIdentity : rotation / length;
}

Quaternionf AxisAngleToQuaternion(const Vector3f& axis, float radians)
{
    const float length = Magnitude(axis);
    // Written as a negation so that a NaN length also gives the identity.
    if (!(length > kShortestAxis))
        return Quaternionf::kIdentity;
    // One factor both normalises the axis and applies the half-angle sine. For the axis (0, 2, 0)
    // and a half turn it is 1 / 2, which gives y = 1.
    const Vector3f vector = axis * (std::sin(radians * 0.5f) / length);
    return {vector.x, vector.y, vector.z, std::cos(radians * 0.5f)};
}

Quaternionf EulerToQuaternion(const Vector3f& angles)
{
    // The rightmost factor turns first, so the order of the product matters.
    return AboutAxis(1, angles.y) * AboutAxis(0, angles.x) * AboutAxis(2, angles.z);
}

Vector3f QuaternionToEuler(const Quaternionf& rotation)
{
    Matrix3x3f matrix;
    QuaternionToMatrix3x3(rotation, matrix);
    Vector3f angles;
    MatrixToEuler(matrix, angles);
    return angles;
}

// The formula holds for unit quaternions; another length gives a matrix that is no pure rotation.
// All zeros give the identity matrix.
void QuaternionToMatrix3x3(const Quaternionf& rotation, Matrix3x3f& out)
{
    const auto [x, y, z, w] = rotation;
    out.SetColumns({1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y)},
                   {2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x)},
                   {2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y)});
}

void QuaternionToMatrix4x4(const Quaternionf& rotation, Matrix4x4f& out)
{
    Matrix3x3f matrix;
    QuaternionToMatrix3x3(rotation, matrix);
    out.FromMatrix3x3(matrix);
}

void MatrixToQuaternion(const Matrix3x3f& matrix, Quaternionf& out)
{
    const float trace = matrix.Get(0, 0) + matrix.Get(1, 1) + matrix.Get(2, 2);
    out = Normalize(trace > 0.0f ? FromPositiveTrace(matrix, trace) : FromLargestDiagonal(matrix));
}

bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf& out)
{
    Matrix3x3f basis;
    if (!LookRotationToMatrix(forward, up, basis))
        return false;
    MatrixToQuaternion(basis, out);
    return true;
}

bool LookRotationOrTurnToForward(const Vector3f& forward, const Vector3f& up, Quaternionf& out)
{
    // Set beforehand because a failed look rotation leaves `out` alone, so this is the value that
    // goes with the answer false.
    out = Quaternionf::kIdentity;
    if (LookRotationToQuaternion(forward, up, out))
        return true;
    const float length = Magnitude(forward);
    if (!(length > Vector3f::kEpsilon))
        return false;
    // `up` has no say in this turn, so the roll about `forward` is whatever the direct turn gives.
    out = FromToQuaternion(Vector3f::kZAxis, forward / length);
    return true;
}

Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to)
{
    const float fromLength = Magnitude(from);
    const float toLength = Magnitude(to);
    if (fromLength < Vector3f::kEpsilon || toLength < Vector3f::kEpsilon)
        return Quaternionf::kIdentity;

    Matrix3x3f matrix;
    FromToRotation(from / fromLength, to / toLength, matrix);
    Quaternionf rotation;
    MatrixToQuaternion(matrix, rotation);
    return rotation;
}
