using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The engine's one shared generator, seeded from the clock at start-up; scripts cannot seed it.
public static class Random
{
    // Both ends can come out.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern float Range(float min, float max);

    // At least min and below max; when min > max, above max and at most min; min itself when they are equal.
    public static int Range(int min, int max)
    {
        return RandomRangeInt(min, max);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern int RandomRangeInt(int min, int max);

    // 0 to 1, both included.
    public static extern float value
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
