using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The game object's first particle system, or null. Scripts have no particle system type of their own, so it
// comes as a component.
public sealed partial class GameObject
{
    public extern Component particleSystem
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
