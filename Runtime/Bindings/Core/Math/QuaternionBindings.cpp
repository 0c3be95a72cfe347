// The internal calls of VeltoEngine.Quaternion. Angles arrive in degrees only for AngleAxis.
#include "Bindings/InternalCallTable.h"
#include "Core/Log/Log.h"
#include "Core/Math/Quaternionf.h"
#include "Core/Math/Scalar.h"

#include <algorithm>

namespace
{
// Passes quaternion operations from script to the native math functions, taking structs by pointer
// and returning results by value. What this layer adds is small: degrees become radians, blend
// factors are clamped, and a rotation is normalized before its Euler angles are read. No state is
// kept between calls.
constexpr float kRadiansPerDegree = kPi / 180.0f;

Quaternionf Quaternion_AngleAxis(float degrees, const Vector3f* axis)
{
    // For example, 90 degrees become 90 * pi / 180, about 1.5708 radians.
    return AxisAngleToQuaternion(*axis, degrees * kRadiansPerDegree);
}

Quaternionf Quaternion_FromToRotation(const Vector3f* from, const Vector3f* to)
{
    return FromToQuaternion(*from, *to);
}

Quaternionf Quaternion_LookRotation(const Vector3f* forward, const Vector3f* upwards)
{
    Quaternionf rotation;
    // A false result is only logged, not raised; script still gets the rotation.
    if (!LookRotationOrTurnToForward(*forward, *upwards, rotation))
        LogInfo("Look rotation viewing vector is zero");
    return rotation;
}

Quaternionf Quaternion_Slerp(const Quaternionf* from, const Quaternionf* to, float t)
{
    // The factor never extrapolates: 1.5 acts as 1 and -0.2 as 0.
    return Slerp(*from, *to, std::clamp(t, 0.0f, 1.0f));
}

Quaternionf Quaternion_Lerp(const Quaternionf* from, const Quaternionf* to, float t)
{
    return NormalizedLerp(*from, *to, std::clamp(t, 0.0f, 1.0f));
}

Quaternionf Quaternion_Inverse(const Quaternionf* rotation)
{
    // The conjugate equals the inverse only for a unit quaternion; the input is not normalized
    // here.
    return Conjugate(*rotation);
}

Vector3f Quaternion_Internal_ToEulerRad(const Quaternionf* rotation)
{
    // Script can build quaternions of any length, so the input is normalized before the angles are
    // taken.
    return QuaternionToEuler(NormalizeOrIdentity(*rotation));
}

Quaternionf Quaternion_Internal_FromEulerRad(const Vector3f* euler)
{
    return EulerToQuaternion(*euler);
}

const InternalCallTable kQuaternionCalls(
    "VeltoEngine.Quaternion",
    {
        INTERNAL_CALL("INTERNAL_CALL_AngleAxis", Quaternion_AngleAxis),
        INTERNAL_CALL("INTERNAL_CALL_FromToRotation", Quaternion_FromToRotation),
        INTERNAL_CALL("INTERNAL_CALL_LookRotation", Quaternion_LookRotation),
        INTERNAL_CALL("INTERNAL_CALL_Slerp", Quaternion_Slerp),
        INTERNAL_CALL("INTERNAL_CALL_Lerp", Quaternion_Lerp),
        INTERNAL_CALL("INTERNAL_CALL_Inverse", Quaternion_Inverse),
        INTERNAL_CALL("INTERNAL_CALL_Internal_ToEulerRad", Quaternion_Internal_ToEulerRad),
        INTERNAL_CALL("INTERNAL_CALL_Internal_FromEulerRad", Quaternion_Internal_FromEulerRad),
    });
} // namespace
