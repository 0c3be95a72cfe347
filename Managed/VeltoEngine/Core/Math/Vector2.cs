using System.Runtime.InteropServices;

namespace VeltoEngine
{
// A point or direction in the plane: two floats laid out like the engine's Vector2f, so internal calls take it
// by reference. Screen positions and touch coordinates are Vector2 in pixels.
[StructLayout(LayoutKind.Sequential)]
public struct Vector2
{
    public float x;
    public float y;

    public Vector2(float x, float y)
    {
        this.x = x;
        this.y = y;
    }

    public static Vector2 zero
    {
        get { return new Vector2(0.0f, 0.0f); }
    }

    public static Vector2 one
    {
        get { return new Vector2(1.0f, 1.0f); }
    }

    public static Vector2 up
    {
        get { return new Vector2(0.0f, 1.0f); }
    }

    public static Vector2 right
    {
        get { return new Vector2(1.0f, 0.0f); }
    }

    public float magnitude
    {
        get { return Mathf.Sqrt(x * x + y * y); }
    }

    public float sqrMagnitude
    {
        get { return x * x + y * y; }
    }

    public static float SqrMagnitude(Vector2 a)
    {
        return a.x * a.x + a.y * a.y;
    }

    public static float Dot(Vector2 lhs, Vector2 rhs)
    {
        return lhs.x * rhs.x + lhs.y * rhs.y;
    }

    // `t` is clamped to 0..1.
    public static Vector2 Lerp(Vector2 a, Vector2 b, float t)
    {
        t = Mathf.Clamp01(t);
        return new Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }

    public static Vector2 Scale(Vector2 a, Vector2 b)
    {
        return new Vector2(a.x * b.x, a.y * b.y);
    }

    public static Vector2 operator +(Vector2 a, Vector2 b)
    {
        return new Vector2(a.x + b.x, a.y + b.y);
    }

    public static Vector2 operator -(Vector2 a, Vector2 b)
    {
        return new Vector2(a.x - b.x, a.y - b.y);
    }

    public static Vector2 operator -(Vector2 a)
    {
        return new Vector2(-a.x, -a.y);
    }

    public static Vector2 operator *(Vector2 a, float d)
    {
        return new Vector2(a.x * d, a.y * d);
    }

    public static Vector2 operator *(float d, Vector2 a)
    {
        return new Vector2(a.x * d, a.y * d);
    }

    // Closer than about 1e-5. A NaN anywhere makes both == and != false.
    public static bool operator ==(Vector2 lhs, Vector2 rhs)
    {
        return SqrMagnitude(lhs - rhs) < VectorThresholds.kEqualSquaredDistance;
    }

    public static bool operator !=(Vector2 lhs, Vector2 rhs)
    {
        return SqrMagnitude(lhs - rhs) >= VectorThresholds.kEqualSquaredDistance;
    }

    public static implicit operator Vector2(Vector3 v)
    {
        return new Vector2(v.x, v.y);
    }

    public static implicit operator Vector3(Vector2 v)
    {
        return new Vector3(v.x, v.y, 0.0f);
    }

    // Exact, except that two NaNs are equal.
    public override bool Equals(object other)
    {
        if (!(other is Vector2))
            return false;
        Vector2 v = (Vector2)other;
        return x.Equals(v.x) && y.Equals(v.y);
    }

    public override int GetHashCode()
    {
        return FloatConversion.Bits(x) ^ (FloatConversion.Bits(y) << 2);
    }

    public override string ToString()
    {
        return StringFormatter.Format("({0}, {1})", new object[] {x, y});
    }
}
}
