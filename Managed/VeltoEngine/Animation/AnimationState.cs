using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// One clip's playback inside an Animation. The engine owns the state; once it is gone this handle equals null.
public sealed class AnimationState : PointerReference
{
    public extern float time
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern float speed
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern float length
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern int layer
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern AnimationClip clip
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern string name
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
