using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The drawing surface as the engine last laid it out: its size in pixels, which swaps when the screen turns between
// portrait and landscape, and its orientation.
public sealed class Screen
{
    public static extern int width
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern int height
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern ScreenOrientation orientation
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
