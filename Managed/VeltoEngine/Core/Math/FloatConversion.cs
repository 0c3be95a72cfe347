using System.Runtime.InteropServices;

namespace VeltoEngine
{
// The bit-level views of floats that the value types share: the pattern behind their hashes, and the
// conversion to int that saturates instead of giving the smallest int for NaN and out-of-range values.
internal static class FloatConversion
{
    [StructLayout(LayoutKind.Explicit)]
    private struct FloatPattern
    {
        [FieldOffset(0)] public float value;
        [FieldOffset(0)] public int bits;
    }

    // The IEEE pattern of `value` read as a signed int.
    public static int Bits(float value)
    {
        FloatPattern pattern = default(FloatPattern);
        pattern.value = value;
        return pattern.bits;
    }

    // Truncates toward zero; beyond the int range gives the nearer limit, NaN gives 0.
    public static int ToIntSaturated(double value)
    {
        if (double.IsNaN(value))
            return 0;
        if (value >= int.MaxValue)
            return int.MaxValue;
        if (value <= int.MinValue)
            return int.MinValue;
        return (int)value;
    }
}
}
