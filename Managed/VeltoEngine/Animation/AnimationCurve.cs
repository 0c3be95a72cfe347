using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A curve of keys over time, whose keys live in a native curve that this object owns: made by the constructor, freed
// by the finalizer. Main thread only, except the finalizer.
public sealed class AnimationCurve
{
    // Read by the engine, which finds it by name.
#pragma warning disable 169, 414
    IntPtr curvePointer;
#pragma warning restore 169, 414

    public AnimationCurve(params Keyframe[] keys)
    {
        Init(keys);
    }

    public AnimationCurve()
    {
        Init(null);
    }

    ~AnimationCurve()
    {
        Cleanup();
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Cleanup();

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern float Evaluate(float time);

    public Keyframe[] keys
    {
        get { return GetKeys(); }
        set { SetKeys(value); }
    }

    public extern int length
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void SetKeys(Keyframe[] keys);

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern Keyframe[] GetKeys();

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Init(Keyframe[] keys);
}
}
