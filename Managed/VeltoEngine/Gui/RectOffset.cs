using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VeltoEngine
{
// Four edge distances (left, right, top, bottom) that grow or shrink a rectangle. One read from a style points into
// that style's native record and keeps the style alive; one made with `new` owns a record of its own.
[StructLayout(LayoutKind.Sequential)]
public sealed class RectOffset
{
    [NonSerialized]
    internal IntPtr nativeOffset;
    readonly GUIStyle sourceStyle;

    public RectOffset()
    {
        Init();
    }

    internal RectOffset(GUIStyle sourceStyle, IntPtr source)
    {
        this.sourceStyle = sourceStyle;
        nativeOffset = source;
    }

    public RectOffset(int left, int right, int top, int bottom)
    {
        Init();
        this.left = left;
        this.right = right;
        this.top = top;
        this.bottom = bottom;
    }

    ~RectOffset()
    {
        if (sourceStyle == null)
            Cleanup();
    }

    public extern int left
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern int right
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern int top
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern int bottom
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern int horizontal
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern int vertical
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public Rect Add(Rect rect)
    {
        Rect result = INTERNAL_CALL_Add(this, ref rect);
        GC.KeepAlive(this);
        return result;
    }

    public Rect Remove(Rect rect)
    {
        Rect result = INTERNAL_CALL_Remove(this, ref rect);
        GC.KeepAlive(this);
        return result;
    }

    public override string ToString()
    {
        return StringFormatter.Format("RectOffset (l:{0} r:{1} t:{2} b:{3})", new object[] { left, right, top, bottom });
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Init();

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Cleanup();

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Rect INTERNAL_CALL_Add(RectOffset self, ref Rect rect);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Rect INTERNAL_CALL_Remove(RectOffset self, ref Rect rect);
}
}
