using System;
using VeltoEngine;

// The toolkit's pure functions: indices and angles, colour packing and hexadecimal digits, pixel rectangles and
// texture coordinates, the half-pixel correction, and (in UIKitMathGeometry.cs) widget corners and bounds, springs,
// momentum and the distance from a pointer to a widget. No state. Rounding is to the nearest integer, halves to even.
public static partial class UIKitMath
{
    const float kByteToUnit = 0.003921569f;
    const string kHexTextFormat = "X6";
    const string kBitGroupSeparator = " ";
    const int kRgbBits = 0xFFFFFF;

    // The renderers of these platforms put pixel centres half a pixel off.
    static bool HasHalfPixelOffset(int platform)
    {
        return platform == 2 || platform == 5 || platform == 7 || platform == 10;
    }

    public static float Blend(float from, float to, float factor)
    {
        return from * (1f - factor) + to * factor;
    }

    public static int LimitIndex(int value, int count)
    {
        if (value < 0)
            return 0;
        return value >= count ? count - 1 : value;
    }

    public static int CycleIndex(int value, int count)
    {
        if (count < 1)
            return 0;
        while (value < 0)
            value += count;
        while (value >= count)
            value -= count;
        return value;
    }

    // Into -180 .. 180, both ends possible: 540 gives 180 and -540 gives -180. A remainder, so that a huge or infinite
    // angle ends (an infinite one gives NaN).
    public static float NormalizeAngle(float degrees)
    {
        float angle = degrees % 360f;
        if (angle > 180f)
            angle -= 360f;
        else if (angle < -180f)
            angle += 360f;
        return angle;
    }

    public static float FractionalPart(float value)
    {
        return value - Mathf.Floor(value);
    }

    // From `from` towards `to` the short way round, by at most `maxStep`; the result is not normalised.
    public static float StepAngle(float from, float to, float maxStep)
    {
        float difference = NormalizeAngle(to - from);
        if (Mathf.Abs(difference) > maxStep)
            difference = maxStep * Mathf.Sign(difference);
        return from + difference;
    }

    // Any character that is no hexadecimal digit counts as 15.
    public static int HexDigitValue(char digit)
    {
        if (digit >= '0' && digit <= '9')
            return digit - '0';
        if (digit >= 'A' && digit <= 'F')
            return digit - 'A' + 10;
        if (digit >= 'a' && digit <= 'f')
            return digit - 'a' + 10;
        return 15;
    }

    public static char HexDigitChar(int value)
    {
        if (value < 10)
            return (char)('0' + value);
        return value < 16 ? (char)('A' + value - 10) : 'F';
    }

    // Six upper-case digits of the low 24 bits.
    public static string ToHexText(int value)
    {
        return (value & kRgbBits).ToString(kHexTextFormat, System.Globalization.CultureInfo.InvariantCulture);
    }

    // R, G, B and A from the top byte down; channels outside 0..1 spill into their neighbours.
    public static int PackColor(Color color)
    {
        int packed = Mathf.RoundToInt(color.r * 255f) << 24;
        packed |= Mathf.RoundToInt(color.g * 255f) << 16;
        packed |= Mathf.RoundToInt(color.b * 255f) << 8;
        packed |= Mathf.RoundToInt(color.a * 255f);
        return packed;
    }

    public static Color UnpackColor(int packed)
    {
        return UnpackColor(unchecked((uint)packed));
    }

    public static Color UnpackColor(uint packed)
    {
        return new Color(((packed >> 24) & 0xFF) * kByteToUnit, ((packed >> 16) & 0xFF) * kByteToUnit,
                         ((packed >> 8) & 0xFF) * kByteToUnit, (packed & 0xFF) * kByteToUnit);
    }

    // The lowest `bits` bits, highest first, with a separator before bits 24, 16 and 8.
    public static string BitString(int value, int bits)
    {
        var text = new System.Text.StringBuilder();
        for (int n = bits; n >= 1; --n)
        {
            if (n == 8 || n == 16 || n == 24)
                text.Append(kBitGroupSeparator);
            text.Append((value & (1 << (n - 1))) != 0 ? '1' : '0');
        }
        return text.ToString();
    }

    // Pixel rectangles start at the texture's top left, texture coordinates at its bottom left.
    public static Rect PixelsToUV(Rect pixels, int width, int height)
    {
        if (width == 0 || height == 0)
            return pixels;
        return Rect.MinMaxRect(pixels.x / width, 1f - (pixels.y + pixels.height) / height,
                               (pixels.x + pixels.width) / width, 1f - pixels.y / height);
    }

    public static Rect UVToPixels(Rect uv, int width, int height, bool round)
    {
        float xMin = uv.x * width;
        float xMax = (uv.x + uv.width) * width;
        float yMin = (1f - (uv.y + uv.height)) * height;
        float yMax = (1f - uv.y) * height;
        if (round)
        {
            xMin = Mathf.Round(xMin);
            xMax = Mathf.Round(xMax);
            yMin = Mathf.Round(yMin);
            yMax = Mathf.Round(yMax);
        }
        return Rect.MinMaxRect(xMin, yMin, xMax, yMax);
    }

    public static Rect SnapRect(Rect pixels)
    {
        return Rect.MinMaxRect(Mathf.Round(pixels.xMin), Mathf.Round(pixels.yMin), Mathf.Round(pixels.xMax),
                               Mathf.Round(pixels.yMax));
    }

    public static Rect SnapUVRect(Rect uv, int width, int height)
    {
        return PixelsToUV(SnapRect(UVToPixels(uv, width, height, true)), width, height);
    }

    public static Vector3 HalfPixelShift(Vector3 position)
    {
        if (HasHalfPixelOffset((int)Application.platform))
        {
            position.x -= 0.5f;
            position.y += 0.5f;
        }
        return position;
    }

    // Only along the axes whose rounded scale is even: an odd size already puts its edges on whole pixels.
    public static Vector3 HalfPixelShift(Vector3 position, Vector3 scale)
    {
        if (HasHalfPixelOffset((int)Application.platform))
        {
            if (IsEven(scale.x))
                position.x -= 0.5f;
            if (IsEven(scale.y))
                position.y += 0.5f;
        }
        return position;
    }

    static bool IsEven(float value)
    {
        return Mathf.RoundToInt(value) == 2 * Mathf.RoundToInt(value * 0.5f);
    }

    // The offset that moves the content rectangle into the area. Content larger than the area may move only as far as
    // its edges reach the area's edges.
    public static Vector2 FitOffset(Vector2 contentMin, Vector2 contentMax, Vector2 areaMin, Vector2 areaMax)
    {
        return new Vector2(FitOffset(contentMin.x, contentMax.x, areaMin.x, areaMax.x),
                           FitOffset(contentMin.y, contentMax.y, areaMin.y, areaMax.y));
    }

    static float FitOffset(float contentMin, float contentMax, float areaMin, float areaMax)
    {
        float contentSize = contentMax - contentMin;
        float areaSize = areaMax - areaMin;
        if (areaSize < contentSize)
        {
            float widening = contentSize - areaSize;
            areaMin -= widening;
            areaMax += widening;
        }
        float offset = 0f;
        if (contentMin < areaMin)
            offset += areaMin - contentMin;
        if (contentMax > areaMax)
            offset -= contentMax - areaMax;
        return offset;
    }
}
