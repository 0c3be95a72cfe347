using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The handheld device the game runs on.
public sealed class iPhone
{
    // Unknown on a machine that is none of the known models.
    public static extern iPhoneGeneration generation
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
