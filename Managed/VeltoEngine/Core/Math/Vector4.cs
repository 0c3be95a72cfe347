using System.Runtime.InteropServices;

namespace VeltoEngine
{
// Four floats laid out like the engine's Vector4f: a matrix column, a colour as a vector, a plane.
[StructLayout(LayoutKind.Sequential)]
public struct Vector4
{
    public float x;
    public float y;
    public float z;
    public float w;

    public Vector4(float x, float y, float z, float w)
    {
        this.x = x;
        this.y = y;
        this.z = z;
        this.w = w;
    }

    public static Vector4 zero
    {
        get { return new Vector4(0.0f, 0.0f, 0.0f, 0.0f); }
    }

    public static float Dot(Vector4 a, Vector4 b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    public static float SqrMagnitude(Vector4 a)
    {
        return Dot(a, a);
    }

    public static Vector4 operator -(Vector4 a, Vector4 b)
    {
        return new Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
    }

    public static Vector4 operator *(Vector4 a, float d)
    {
        return new Vector4(a.x * d, a.y * d, a.z * d, a.w * d);
    }

    // Closer than about 1e-5. A NaN anywhere makes both == and != false. The language wants == beside !=.
    public static bool operator ==(Vector4 lhs, Vector4 rhs)
    {
        return SqrMagnitude(lhs - rhs) < VectorThresholds.kEqualSquaredDistance;
    }

    public static bool operator !=(Vector4 lhs, Vector4 rhs)
    {
        return SqrMagnitude(lhs - rhs) >= VectorThresholds.kEqualSquaredDistance;
    }

    public static implicit operator Vector4(Vector2 v)
    {
        return new Vector4(v.x, v.y, 0.0f, 0.0f);
    }

    // Exact, except that two NaNs are equal.
    public override bool Equals(object other)
    {
        if (!(other is Vector4))
            return false;
        Vector4 v = (Vector4)other;
        return x.Equals(v.x) && y.Equals(v.y) && z.Equals(v.z) && w.Equals(v.w);
    }

    public override int GetHashCode()
    {
        return FloatConversion.Bits(x) ^ (FloatConversion.Bits(y) << 2) ^ (FloatConversion.Bits(z) >> 2) ^
               (FloatConversion.Bits(w) >> 1);
    }

    public override string ToString()
    {
        return StringFormatter.Format(kFormat, new object[] {x, y, z, w});
    }

    // Quaternion writes itself the same way.
    internal const string kFormat = "({0}, {1}, {2}, {3})";
}
}
