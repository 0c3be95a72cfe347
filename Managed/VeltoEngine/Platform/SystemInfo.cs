using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// What the device says about itself.
public sealed class SystemInfo
{
    public static extern string operatingSystem
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern string deviceModel
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // 30 on an OpenGL ES 2.0 device, 6 on an OpenGL ES 1.x one.
    public static extern int graphicsShaderLevel
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // Render textures work, at sizes that need not be powers of two.
    public static extern bool supportsImageEffects
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
