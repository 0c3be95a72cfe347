using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A component that can be switched on and off. Switching a script behaviour runs its OnEnable or OnDisable.
public class Behaviour : Component
{
    public extern bool enabled
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }
}
}
