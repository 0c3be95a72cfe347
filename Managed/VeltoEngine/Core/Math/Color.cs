using System.Runtime.InteropServices;

namespace VeltoEngine
{
// A colour of four floats laid out like the engine's ColorRGBAf; 0..1 is the usual range, but nothing clamps a
// stored value.
[StructLayout(LayoutKind.Sequential)]
public struct Color
{
    public float r;
    public float g;
    public float b;
    public float a;

    public Color(float r, float g, float b, float a)
    {
        this.r = r;
        this.g = g;
        this.b = b;
        this.a = a;
    }

    public Color(float r, float g, float b)
    {
        this.r = r;
        this.g = g;
        this.b = b;
        a = 1.0f;
    }

    public static Color red
    {
        get { return new Color(1.0f, 0.0f, 0.0f, 1.0f); }
    }

    public static Color green
    {
        get { return new Color(0.0f, 1.0f, 0.0f, 1.0f); }
    }

    public static Color blue
    {
        get { return new Color(0.0f, 0.0f, 1.0f, 1.0f); }
    }

    public static Color white
    {
        get { return new Color(1.0f, 1.0f, 1.0f, 1.0f); }
    }

    public static Color black
    {
        get { return new Color(0.0f, 0.0f, 0.0f, 1.0f); }
    }

    // 235/255 and 4/255, rounded to float.
    public static Color yellow
    {
        get { return new Color(1.0f, 0.92156863f, 0.015686275f, 1.0f); }
    }

    public static Color cyan
    {
        get { return new Color(0.0f, 1.0f, 1.0f, 1.0f); }
    }

    public static Color magenta
    {
        get { return new Color(1.0f, 0.0f, 1.0f, 1.0f); }
    }

    public static Color gray
    {
        get { return new Color(0.5f, 0.5f, 0.5f, 1.0f); }
    }

    public static Color clear
    {
        get { return new Color(0.0f, 0.0f, 0.0f, 0.0f); }
    }

    // `t` is clamped to 0..1.
    public static Color Lerp(Color a, Color b, float t)
    {
        t = Mathf.Clamp01(t);
        return new Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
    }

    // Alpha is scaled too.
    public static Color operator *(Color a, float b)
    {
        return new Color(a.r * b, a.g * b, a.b * b, a.a * b);
    }

    public static implicit operator Vector4(Color c)
    {
        return new Vector4(c.r, c.g, c.b, c.a);
    }

    // Exact, except that two NaNs are equal. A Vector4 of the same numbers is not a Color.
    public override bool Equals(object other)
    {
        if (!(other is Color))
            return false;
        Color c = (Color)other;
        return r.Equals(c.r) && g.Equals(c.g) && b.Equals(c.b) && a.Equals(c.a);
    }

    public override int GetHashCode()
    {
        return ((Vector4)this).GetHashCode();
    }

    public override string ToString()
    {
        return StringFormatter.Format("RGBA({0}, {1}, {2}, {3})", new object[] {r, g, b, a});
    }
}
}
