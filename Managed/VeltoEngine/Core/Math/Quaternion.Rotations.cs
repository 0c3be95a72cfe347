using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// Rotations built, converted and blended by the engine. Angles are degrees here and radians across the internal
// calls; Euler angles turn about Z, then X, then Y, and come back in 0..360.
public partial struct Quaternion
{
    private const float kDegreesPerRadian = 57.29578f;
    private const float kRadiansPerDegree = 0.0174532924f;

    // The identity for an axis no longer than 1e-6.
    public static Quaternion AngleAxis(float angle, Vector3 axis)
    {
        return INTERNAL_CALL_AngleAxis(angle, ref axis);
    }

    // The shortest arc; the identity when either vector is shorter than 1e-5.
    public static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection)
    {
        return INTERNAL_CALL_FromToRotation(ref fromDirection, ref toDirection);
    }

    // Turns +Z onto `forward` with +Y toward `upwards`. Without a usable up it turns +Z straight onto forward; a
    // zero forward logs and gives the identity.
    public static Quaternion LookRotation(Vector3 forward, Vector3 upwards)
    {
        return INTERNAL_CALL_LookRotation(ref forward, ref upwards);
    }

    public static Quaternion LookRotation(Vector3 forward)
    {
        Vector3 up = Vector3.up;
        return INTERNAL_CALL_LookRotation(ref forward, ref up);
    }

    // `t` is clamped to 0..1, and the shorter way round is taken.
    public static Quaternion Slerp(Quaternion from, Quaternion to, float t)
    {
        return INTERNAL_CALL_Slerp(ref from, ref to, t);
    }

    // `t` is clamped to 0..1, and the shorter way round is taken; the blend is normalised.
    public static Quaternion Lerp(Quaternion from, Quaternion to, float t)
    {
        return INTERNAL_CALL_Lerp(ref from, ref to, t);
    }

    // The conjugate: the opposite rotation only for a unit value.
    public static Quaternion Inverse(Quaternion rotation)
    {
        return INTERNAL_CALL_Inverse(ref rotation);
    }

    public Vector3 eulerAngles
    {
        get { return Internal_ToEulerRad(this) * kDegreesPerRadian; }
    }

    public static Quaternion Euler(float x, float y, float z)
    {
        return Internal_FromEulerRad(new Vector3(x, y, z) * kRadiansPerDegree);
    }

    public static Quaternion Euler(Vector3 euler)
    {
        return Internal_FromEulerRad(euler * kRadiansPerDegree);
    }

    private static Vector3 Internal_ToEulerRad(Quaternion rotation)
    {
        return INTERNAL_CALL_Internal_ToEulerRad(ref rotation);
    }

    private static Quaternion Internal_FromEulerRad(Vector3 euler)
    {
        return INTERNAL_CALL_Internal_FromEulerRad(ref euler);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern Quaternion INTERNAL_CALL_AngleAxis(float angle, ref Vector3 axis);

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern Quaternion INTERNAL_CALL_FromToRotation(ref Vector3 fromDirection, ref Vector3 toDirection);

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern Quaternion INTERNAL_CALL_LookRotation(ref Vector3 forward, ref Vector3 upwards);

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern Quaternion INTERNAL_CALL_Slerp(ref Quaternion from, ref Quaternion to, float t);

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern Quaternion INTERNAL_CALL_Lerp(ref Quaternion from, ref Quaternion to, float t);

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern Quaternion INTERNAL_CALL_Inverse(ref Quaternion rotation);

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern Vector3 INTERNAL_CALL_Internal_ToEulerRad(ref Quaternion rotation);

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern Quaternion INTERNAL_CALL_Internal_FromEulerRad(ref Vector3 euler);
}
}
