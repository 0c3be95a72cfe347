using System.Runtime.InteropServices;

namespace VeltoEngine
{
// A position, direction or scale in space: three floats laid out like the engine's Vector3f, so internal calls
// take it by reference and write it back. The geometry is in Vector3.Geometry.cs, the steps toward a target in
// Vector3.Motion.cs.
[StructLayout(LayoutKind.Sequential)]
public partial struct Vector3
{
    public float x;
    public float y;
    public float z;

    public Vector3(float x, float y, float z)
    {
        this.x = x;
        this.y = y;
        this.z = z;
    }

    public Vector3(float x, float y)
    {
        this.x = x;
        this.y = y;
        z = 0.0f;
    }

    public static Vector3 zero
    {
        get { return new Vector3(0.0f, 0.0f, 0.0f); }
    }

    public static Vector3 one
    {
        get { return new Vector3(1.0f, 1.0f, 1.0f); }
    }

    public static Vector3 forward
    {
        get { return new Vector3(0.0f, 0.0f, 1.0f); }
    }

    public static Vector3 back
    {
        get { return new Vector3(0.0f, 0.0f, -1.0f); }
    }

    public static Vector3 up
    {
        get { return new Vector3(0.0f, 1.0f, 0.0f); }
    }

    public static Vector3 left
    {
        get { return new Vector3(-1.0f, 0.0f, 0.0f); }
    }

    public static Vector3 right
    {
        get { return new Vector3(1.0f, 0.0f, 0.0f); }
    }

    public static Vector3 operator +(Vector3 a, Vector3 b)
    {
        return new Vector3(a.x + b.x, a.y + b.y, a.z + b.z);
    }

    public static Vector3 operator -(Vector3 a, Vector3 b)
    {
        return new Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
    }

    public static Vector3 operator -(Vector3 a)
    {
        return new Vector3(-a.x, -a.y, -a.z);
    }

    public static Vector3 operator *(Vector3 a, float d)
    {
        return new Vector3(a.x * d, a.y * d, a.z * d);
    }

    public static Vector3 operator *(float d, Vector3 a)
    {
        return new Vector3(a.x * d, a.y * d, a.z * d);
    }

    // A zero divisor gives infinities or NaNs.
    public static Vector3 operator /(Vector3 a, float d)
    {
        return new Vector3(a.x / d, a.y / d, a.z / d);
    }

    // Closer than about 1e-5. A NaN anywhere makes both == and != false.
    public static bool operator ==(Vector3 lhs, Vector3 rhs)
    {
        return SqrMagnitude(lhs - rhs) < VectorThresholds.kEqualSquaredDistance;
    }

    public static bool operator !=(Vector3 lhs, Vector3 rhs)
    {
        return SqrMagnitude(lhs - rhs) >= VectorThresholds.kEqualSquaredDistance;
    }

    // Exact, except that two NaNs are equal.
    public override bool Equals(object other)
    {
        if (!(other is Vector3))
            return false;
        Vector3 v = (Vector3)other;
        return x.Equals(v.x) && y.Equals(v.y) && z.Equals(v.z);
    }

    public override int GetHashCode()
    {
        return FloatConversion.Bits(x) ^ (FloatConversion.Bits(y) << 2) ^ (FloatConversion.Bits(z) >> 2);
    }

    public override string ToString()
    {
        return StringFormatter.Format("({0}, {1}, {2})", new object[] {x, y, z});
    }
}
}
