using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The mixer's settings that scripts may read.
public sealed class AudioSettings
{
    public static extern int outputSampleRate
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
