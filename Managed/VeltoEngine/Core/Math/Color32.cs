using System.Runtime.InteropServices;

namespace VeltoEngine
{
// A colour of four bytes laid out like the engine's ColorRGBA: read as one little-endian word, r is the lowest
// byte and a the highest.
[StructLayout(LayoutKind.Sequential)]
public struct Color32
{
    public byte r;
    public byte g;
    public byte b;
    public byte a;

    public Color32(byte r, byte g, byte b, byte a)
    {
        this.r = r;
        this.g = g;
        this.b = b;
        this.a = a;
    }

    // Each channel clamped to 0..1, scaled to 255 and truncated, so 0.5 gives 127 and NaN gives 0.
    public static implicit operator Color32(Color c)
    {
        return new Color32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    }

    public static implicit operator Color(Color32 c)
    {
        return new Color((float)(c.r / 255.0), (float)(c.g / 255.0), (float)(c.b / 255.0), (float)(c.a / 255.0));
    }

    public override string ToString()
    {
        return StringFormatter.Format("RGBA32({0}, {1}, {2}, {3})", new object[] {r, g, b, a});
    }

    private static byte ToByte(float channel)
    {
        return (byte)FloatConversion.ToIntSaturated(Mathf.Clamp01(channel) * 255.0);
    }
}
}
