using System.Runtime.InteropServices;

namespace VeltoEngine
{
// A rotation, laid out like the engine's Quaternionf: the vector part x, y, z, then the scalar w. Nothing
// normalises a value when it is made or stored; only the internal calls in Quaternion.Rotations.cs do. The two
// products are computed here, as written, without normalising.
[StructLayout(LayoutKind.Sequential)]
public partial struct Quaternion
{
    public float x;
    public float y;
    public float z;
    public float w;

    public Quaternion(float x, float y, float z, float w)
    {
        this.x = x;
        this.y = y;
        this.z = z;
        this.w = w;
    }

    public static Quaternion identity
    {
        get { return new Quaternion(0.0f, 0.0f, 0.0f, 1.0f); }
    }

    // Applies rhs first, then lhs.
    public static Quaternion operator *(Quaternion lhs, Quaternion rhs)
    {
        return new Quaternion(lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
                              lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
                              lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
                              lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z);
    }

    public static Vector3 operator *(Quaternion rotation, Vector3 point)
    {
        float x2 = rotation.x * 2.0f;
        float y2 = rotation.y * 2.0f;
        float z2 = rotation.z * 2.0f;
        float xx = rotation.x * x2;
        float yy = rotation.y * y2;
        float zz = rotation.z * z2;
        float xy = rotation.x * y2;
        float xz = rotation.x * z2;
        float yz = rotation.y * z2;
        float wx = rotation.w * x2;
        float wy = rotation.w * y2;
        float wz = rotation.w * z2;
        Vector3 result;
        result.x = (1.0f - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z;
        result.y = (xy + wz) * point.x + (1.0f - (xx + zz)) * point.y + (yz - wx) * point.z;
        result.z = (xz - wy) * point.x + (yz + wx) * point.y + (1.0f - (xx + yy)) * point.z;
        return result;
    }

    // Exact, except that two NaNs are equal.
    public override bool Equals(object other)
    {
        if (!(other is Quaternion))
            return false;
        Quaternion q = (Quaternion)other;
        return x.Equals(q.x) && y.Equals(q.y) && z.Equals(q.z) && w.Equals(q.w);
    }

    public override int GetHashCode()
    {
        return FloatConversion.Bits(x) ^ (FloatConversion.Bits(y) << 2) ^ (FloatConversion.Bits(z) >> 2) ^
               (FloatConversion.Bits(w) >> 1);
    }

    public override string ToString()
    {
        return StringFormatter.Format(Vector4.kFormat, new object[] {x, y, z, w});
    }
}
}
