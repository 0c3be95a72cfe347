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
    public extern int AddKey(float time, float value);

    public int AddKey(Keyframe key)
    {
        return AddKey_Internal(key);
    }

    int AddKey_Internal(Keyframe key)
    {
        return INTERNAL_CALL_AddKey_Internal(this, ref key);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int INTERNAL_CALL_AddKey_Internal(AnimationCurve self, ref Keyframe key);

    public int MoveKey(int index, Keyframe key)
    {
        return INTERNAL_CALL_MoveKey(this, index, ref key);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int INTERNAL_CALL_MoveKey(AnimationCurve self, int index, ref Keyframe key);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void RemoveKey(int index);

    public Keyframe this[int index]
    {
        get { return GetKey_Internal(index); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern Keyframe GetKey_Internal(int index);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void SmoothTangents(int index, float weight);

    public static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
    {
        float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
        return new AnimationCurve(new Keyframe(timeStart, valueStart, 0, slope), new Keyframe(timeEnd, valueEnd, slope, 0));
    }

    public static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
    {
        return new AnimationCurve(new Keyframe(timeStart, valueStart, 0, 0), new Keyframe(timeEnd, valueEnd, 0, 0));
    }

    public extern WrapMode preWrapMode
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern WrapMode postWrapMode
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Init(Keyframe[] keys);
}
}
