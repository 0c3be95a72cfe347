using System.Runtime.CompilerServices;

namespace VeltoEngine
{
public sealed partial class GameObject
{
    // Poses this object and those below it at `time` of the clip, wrapped by the clip's own wrap mode.
    public void SampleAnimation(AnimationClip animation, float time)
    {
        SampleAnimation(animation, time, animation.wrapMode);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void SampleAnimation(AnimationClip animation, float time, WrapMode wrap);
}
}
