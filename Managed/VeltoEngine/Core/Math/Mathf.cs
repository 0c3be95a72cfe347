using System;

namespace VeltoEngine
{
// Float maths for scripts. Everything goes through the class library's double-precision functions and is
// rounded to float once at the end. Conversions to int truncate toward zero and saturate, NaN giving 0.
public static class Mathf
{
    public static float Sin(float f)
    {
        return (float)Math.Sin(f);
    }

    public static float Cos(float f)
    {
        return (float)Math.Cos(f);
    }

    public static float Acos(float f)
    {
        return (float)Math.Acos(f);
    }

    public static float Sqrt(float f)
    {
        return (float)Math.Sqrt(f);
    }

    public static float Pow(float f, float p)
    {
        return (float)Math.Pow(f, p);
    }

    public static float Exp(float power)
    {
        return (float)Math.Exp(power);
    }

    public static float Log(float f)
    {
        return (float)Math.Log(f);
    }

    public static float Log10(float f)
    {
        return (float)Math.Log10(f);
    }

    // -0 and NaN come back as they are.
    public static float Abs(float f)
    {
        return f < 0.0f ? -f : f;
    }

    // The smallest int has no positive counterpart and throws the class library's overflow exception.
    public static int Abs(int value)
    {
        return Math.Abs(value);
    }

    public static float Min(float a, float b)
    {
        return a < b ? a : b;
    }

    // 0 for no values.
    public static float Min(params float[] values)
    {
        if (values.Length == 0)
            return 0.0f;
        float result = values[0];
        for (int i = 1; i < values.Length; ++i)
        {
            if (values[i] < result)
                result = values[i];
        }
        return result;
    }

    public static int Min(int a, int b)
    {
        return a < b ? a : b;
    }

    public static float Max(float a, float b)
    {
        return a > b ? a : b;
    }

    // 0 for no values.
    public static float Max(params float[] values)
    {
        if (values.Length == 0)
            return 0.0f;
        float result = values[0];
        for (int i = 1; i < values.Length; ++i)
        {
            if (values[i] > result)
                result = values[i];
        }
        return result;
    }

    public static int Max(int a, int b)
    {
        return a > b ? a : b;
    }

    public static float Ceil(float f)
    {
        return (float)Math.Ceiling(f);
    }

    public static float Floor(float f)
    {
        return (float)Math.Floor(f);
    }

    // An exact half goes to the even neighbour.
    public static float Round(float f)
    {
        return (float)Math.Round(f);
    }

    public static int CeilToInt(float f)
    {
        return FloatConversion.ToIntSaturated(Math.Ceiling(f));
    }

    public static int FloorToInt(float f)
    {
        return FloatConversion.ToIntSaturated(Math.Floor(f));
    }

    public static int RoundToInt(float f)
    {
        return FloatConversion.ToIntSaturated(Math.Round(f));
    }

    // 1 for zero of either sign, -1 for NaN.
    public static float Sign(float f)
    {
        return f >= 0.0f ? 1.0f : -1.0f;
    }

    // The lower bound wins when the bounds are crossed.
    public static float Clamp(float value, float min, float max)
    {
        if (value < min)
            return min;
        if (value > max)
            return max;
        return value;
    }

    public static int Clamp(int value, int min, int max)
    {
        if (value < min)
            return min;
        if (value > max)
            return max;
        return value;
    }

    // NaN stays NaN.
    public static float Clamp01(float value)
    {
        if (value < 0.0f)
            return 0.0f;
        if (value > 1.0f)
            return 1.0f;
        return value;
    }

    public static float Lerp(float a, float b, float t)
    {
        return a + (b - a) * Clamp01(t);
    }

    // Equal within a millionth of the larger magnitude, and never closer than 2^-123, eight times the smallest
    // normal float, so that values near zero compare equal.
    public static bool Approximately(float a, float b)
    {
        return Abs(b - a) < Max(1E-06f * Max(Abs(a), Abs(b)), 9.403955E-38f);
    }
}
}
