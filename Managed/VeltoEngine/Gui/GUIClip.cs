using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The managed face of the engine's clip stack: groups, scroll views and windows push and pop areas here, and GUI
// coordinates turn into screen coordinates and back.
internal sealed class GUIClip
{
    internal static void Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset)
    {
        INTERNAL_CALL_Push(ref screenRect, ref scrollOffset, ref renderOffset, resetOffset);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Push(ref Rect screenRect, ref Vector2 scrollOffset, ref Vector2 renderOffset,
                                          bool resetOffset);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Pop();

    public static Vector2 Unclip(Vector2 pos)
    {
        Unclip_Vector2(ref pos);
        return pos;
    }

    static void Unclip_Vector2(ref Vector2 pos)
    {
        INTERNAL_CALL_Unclip_Vector2(ref pos);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Unclip_Vector2(ref Vector2 pos);

    public static Rect Unclip(Rect rect)
    {
        Unclip_Rect(ref rect);
        return rect;
    }

    static void Unclip_Rect(ref Rect rect)
    {
        INTERNAL_CALL_Unclip_Rect(ref rect);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Unclip_Rect(ref Rect rect);

    public static Vector2 Clip(Vector2 absolutePos)
    {
        Clip_Vector2(ref absolutePos);
        return absolutePos;
    }

    static void Clip_Vector2(ref Vector2 absolutePos)
    {
        INTERNAL_CALL_Clip_Vector2(ref absolutePos);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Clip_Vector2(ref Vector2 absolutePos);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern Matrix4x4 GetMatrix();

    internal static void SetMatrix(Matrix4x4 m)
    {
        INTERNAL_CALL_SetMatrix(ref m);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_SetMatrix(ref Matrix4x4 m);
}
}
