using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The base of the physics shape components. A collider takes part in the physics world while it is enabled and its
// game object is active.
public class Collider : Component
{
    public extern bool enabled
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    // Null for a static collider.
    public extern Rigidbody attachedRigidbody
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern bool isTrigger
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public Bounds bounds
    {
        get
        {
            Bounds value = new Bounds();
            INTERNAL_get_bounds(out value);
            return value;
        }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_bounds(out Bounds value);
}
}
