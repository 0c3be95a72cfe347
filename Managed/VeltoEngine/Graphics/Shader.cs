using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A shader of the build: the text of how something is drawn, parsed by the engine.
public sealed class Shader : Object
{
    Shader()
    {
    }

    // The shader of that name, or one of an older name for it; null when the build has none.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern Shader Find(string name);

    // False when the shader draws with the engine's stand-in, because its text did not parse or nothing in it
    // runs on this device.
    public extern bool isSupported
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern int renderQueue
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // Subshaders of a higher level of detail are left out of every shader.
    public static extern int globalMaximumLOD
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }
}
}
