using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The quality levels of the project's settings.
public sealed class QualitySettings
{
    // The index of the level in use.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern int GetQualityLevel();
}
}
