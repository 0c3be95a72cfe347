using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The game object's first audio source, or null.
public partial class Component
{
    public extern AudioSource audio
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}

public sealed partial class GameObject
{
    public extern AudioSource audio
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
