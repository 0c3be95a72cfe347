using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A handle on one event of a clip, made by the engine for the length of one event call. Scripts cannot make one.
public sealed class AnimationEvent
{
#pragma warning disable 169, 649
    // Written by the engine only.
    IntPtr eventPointer;
    int ownsEvent;
#pragma warning restore 169, 649

    AnimationEvent()
    {
    }

    ~AnimationEvent()
    {
        if (ownsEvent != 0)
            Destroy();
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Destroy();
}
}
