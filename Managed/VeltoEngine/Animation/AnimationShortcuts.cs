using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The game object's Animation component, or null.
public partial class Component
{
    public extern Animation animation
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}

public sealed partial class GameObject
{
    public extern Animation animation
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
