using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A simulated body. Scripts read its orientation and turn it.
public class Rigidbody : Component
{
    public Quaternion rotation
    {
        get
        {
            Quaternion value = new Quaternion();
            INTERNAL_get_rotation(out value);
            return value;
        }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_rotation(out Quaternion value);

    public void MoveRotation(Quaternion rot)
    {
        INTERNAL_CALL_MoveRotation(this, ref rot);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_MoveRotation(Rigidbody self, ref Quaternion rot);
}
}
