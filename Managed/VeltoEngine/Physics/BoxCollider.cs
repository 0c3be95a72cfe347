using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A box in its transform's local space, given by a centre and a size; it may be flat.
public class BoxCollider : Collider
{
    public Vector3 center
    {
        get
        {
            Vector3 value = new Vector3();
            INTERNAL_get_center(out value);
            return value;
        }
        set { INTERNAL_set_center(ref value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_center(out Vector3 value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_set_center(ref Vector3 value);

    public Vector3 size
    {
        get
        {
            Vector3 value = new Vector3();
            INTERNAL_get_size(out value);
            return value;
        }
        set { INTERNAL_set_size(ref value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_size(out Vector3 value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_set_size(ref Vector3 value);
}
}
