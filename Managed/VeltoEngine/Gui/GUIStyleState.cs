using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VeltoEngine
{
// One interaction state of a style: its background and text colour. A state read from a style points into that
// style's native record and keeps the style alive; one made with `new` owns a record of its own.
[StructLayout(LayoutKind.Sequential)]
public sealed class GUIStyleState
{
    [NonSerialized]
    internal IntPtr nativeState;
    readonly GUIStyle sourceStyle;
    [NonSerialized]
    Texture2D cachedBackground;

    public GUIStyleState()
    {
        Init();
    }

    internal GUIStyleState(GUIStyle sourceStyle, IntPtr source)
    {
        this.sourceStyle = sourceStyle;
        nativeState = source;
        RefreshBackground();
    }

    ~GUIStyleState()
    {
        if (sourceStyle == null)
            Cleanup();
    }

    public Color textColor
    {
        set
        {
            INTERNAL_set_textColor(ref value);
            GC.KeepAlive(this);
        }
    }

    internal Texture2D background
    {
        get { return cachedBackground; }
    }

    internal void RefreshBackground()
    {
        cachedBackground = GetBackgroundInternal();
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Init();

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Cleanup();

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern Texture2D GetBackgroundInternal();

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_set_textColor(ref Color value);
}
}
