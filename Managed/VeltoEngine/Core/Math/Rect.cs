using System.Runtime.InteropServices;

namespace VeltoEngine
{
// A rectangle on the screen or in a GUI, laid out like the engine's Rectf: the corner with the smaller x and y,
// then the extents, which may be negative. The left and top edges are inside it, the right and bottom ones not.
[StructLayout(LayoutKind.Sequential)]
public struct Rect
{
    public float x;
    public float y;
    public float width;
    public float height;

    public Rect(float left, float top, float width, float height)
    {
        x = left;
        y = top;
        this.width = width;
        this.height = height;
    }

    public Rect(Rect source)
    {
        x = source.x;
        y = source.y;
        width = source.width;
        height = source.height;
    }

    public static Rect MinMaxRect(float left, float top, float right, float bottom)
    {
        return new Rect(left, top, right - left, bottom - top);
    }

    // Setting it keeps the right edge where it was.
    public float xMin
    {
        get { return x; }
        set
        {
            float right = x + width;
            width = right - value;
            x = value;
        }
    }

    // Setting it keeps the bottom edge where it was.
    public float yMin
    {
        get { return y; }
        set
        {
            float bottom = y + height;
            height = bottom - value;
            y = value;
        }
    }

    public float xMax
    {
        get { return x + width; }
        set { width = value - x; }
    }

    public float yMax
    {
        get { return y + height; }
        set { height = value - y; }
    }

    // False for a NaN coordinate and for every point of a rectangle with a negative extent.
    public bool Contains(Vector2 point)
    {
        return ContainsPoint(point.x, point.y);
    }

    // z is ignored.
    public bool Contains(Vector3 point)
    {
        return ContainsPoint(point.x, point.y);
    }

    // Plain float comparison: a NaN field makes == false and != true.
    public static bool operator ==(Rect lhs, Rect rhs)
    {
        return lhs.x == rhs.x && lhs.y == rhs.y && lhs.width == rhs.width && lhs.height == rhs.height;
    }

    public static bool operator !=(Rect lhs, Rect rhs)
    {
        return !(lhs == rhs);
    }

    // Exact, except that two NaNs are equal.
    public override bool Equals(object other)
    {
        if (!(other is Rect))
            return false;
        Rect r = (Rect)other;
        return x.Equals(r.x) && y.Equals(r.y) && width.Equals(r.width) && height.Equals(r.height);
    }

    // Mixes x, width, y, height in that order.
    public override int GetHashCode()
    {
        return FloatConversion.Bits(x) ^ (FloatConversion.Bits(width) << 2) ^ (FloatConversion.Bits(y) >> 2) ^
               (FloatConversion.Bits(height) >> 1);
    }

    public override string ToString()
    {
        return StringFormatter.Format("Rect(x {0}, y {1}, width {2}, height {3})", new object[] {x, y, width, height});
    }

    private bool ContainsPoint(float px, float py)
    {
        float right = x + width;
        float bottom = y + height;
        if (!(px >= x) || !(px < right))
            return false;
        return py >= y && py < bottom;
    }
}
}
