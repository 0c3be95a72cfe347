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
}
}
