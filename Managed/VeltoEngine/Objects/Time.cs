using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The engine's clocks as scripts read them: game time, which the time scale speeds up or slows down, the length of
// this frame, and real time, which nothing scales.
public sealed class Time
{
    // Seconds of game time at this frame; inside a fixed step, at that step.
    public static extern float time
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern float deltaTime
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // From 0 to 100; a value outside is refused with an error and the scale stays.
    public static extern float timeScale
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public static extern float realtimeSinceStartup
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
