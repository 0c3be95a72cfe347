using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The game object's first rigidbody and first collider of any collider class, or null.
public partial class Component
{
    public extern Rigidbody rigidbody
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern Collider collider
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}

public sealed partial class GameObject
{
    public extern Rigidbody rigidbody
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern Collider collider
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
