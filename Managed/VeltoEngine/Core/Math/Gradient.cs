using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// Colours over the time 0..1, held in a native gradient that this object owns: made by the constructor, freed by the
// finalizer. Main thread only, except the finalizer.
public sealed class Gradient
{
    // Read by the engine, which finds it by name.
#pragma warning disable 169, 414
    IntPtr gradientPointer;
#pragma warning restore 169, 414

    public Gradient()
    {
        Init();
    }

    ~Gradient()
    {
        Cleanup();
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Init();

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Cleanup();

    // The colour at the time, clamped to 0..1; the channels are stored as bytes.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern Color Evaluate(float time);

    // At most eight keys of each kind; a null array or more keys are refused, with an error, and change nothing.
    public extern GradientColorKey[] colorKeys
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern GradientAlphaKey[] alphaKeys
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void SetKeys(GradientColorKey[] colorKeys, GradientAlphaKey[] alphaKeys);
}
}
