namespace VeltoEngine
{
// Lengths, products, angles and blends of vectors.
public partial struct Vector3
{
    public float magnitude
    {
        get { return Mathf.Sqrt(x * x + y * y + z * z); }
    }

    public float sqrMagnitude
    {
        get { return x * x + y * y + z * z; }
    }

    // This vector scaled to length 1, or zero when it is no longer than 1e-5.
    public Vector3 normalized
    {
        get { return Normalize(this); }
    }

    public static float Magnitude(Vector3 a)
    {
        return Mathf.Sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    }

    public static float SqrMagnitude(Vector3 a)
    {
        return a.x * a.x + a.y * a.y + a.z * a.z;
    }

    // Zero when the length is at most 1e-5, or NaN.
    public static Vector3 Normalize(Vector3 value)
    {
        float length = Magnitude(value);
        if (length > VectorThresholds.kNormalizeMagnitude)
            return value / length;
        return zero;
    }

    public void Normalize()
    {
        this = Normalize(this);
    }

    public static float Dot(Vector3 lhs, Vector3 rhs)
    {
        return lhs.x * rhs.x + lhs.y * rhs.y + lhs.z * rhs.z;
    }

    public static Vector3 Cross(Vector3 lhs, Vector3 rhs)
    {
        return new Vector3(lhs.y * rhs.z - lhs.z * rhs.y, lhs.z * rhs.x - lhs.x * rhs.z,
                           lhs.x * rhs.y - lhs.y * rhs.x);
    }

    // In degrees. A zero vector on either side gives 90.
    public static float Angle(Vector3 from, Vector3 to)
    {
        return Mathf.Acos(Mathf.Clamp(Dot(from.normalized, to.normalized), -1.0f, 1.0f)) * 57.29578f;
    }

    public static float Distance(Vector3 a, Vector3 b)
    {
        Vector3 d = a - b;
        return Mathf.Sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }

    // Shortened to `maxLength` when longer; left alone when the comparison meets a NaN.
    public static Vector3 ClampMagnitude(Vector3 vector, float maxLength)
    {
        if (vector.sqrMagnitude > maxLength * maxLength)
            return vector.normalized * maxLength;
        return vector;
    }

    public static Vector3 Min(Vector3 lhs, Vector3 rhs)
    {
        return new Vector3(Mathf.Min(lhs.x, rhs.x), Mathf.Min(lhs.y, rhs.y), Mathf.Min(lhs.z, rhs.z));
    }

    public static Vector3 Max(Vector3 lhs, Vector3 rhs)
    {
        return new Vector3(Mathf.Max(lhs.x, rhs.x), Mathf.Max(lhs.y, rhs.y), Mathf.Max(lhs.z, rhs.z));
    }

    public static Vector3 Scale(Vector3 a, Vector3 b)
    {
        return new Vector3(a.x * b.x, a.y * b.y, a.z * b.z);
    }

    public void Scale(Vector3 scale)
    {
        x *= scale.x;
        y *= scale.y;
        z *= scale.z;
    }

    // `t` is clamped to 0..1.
    public static Vector3 Lerp(Vector3 from, Vector3 to, float t)
    {
        t = Mathf.Clamp01(t);
        return new Vector3(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t);
    }
}
}
