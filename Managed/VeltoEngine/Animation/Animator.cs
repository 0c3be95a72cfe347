using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The animator's face for scripts; here only the hash that names its states, tags and transitions.
public sealed class Animator : Behaviour
{
    // The CRC-32 of the name's UTF-8 bytes; 0 for null.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern int StringToHash(string name);
}
}
