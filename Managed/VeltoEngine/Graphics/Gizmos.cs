using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// Debug drawing for the editor's views. The player draws none: the calls are accepted and show nothing.
public static class Gizmos
{
    public static void DrawLine(Vector3 from, Vector3 to)
    {
        INTERNAL_CALL_DrawLine(ref from, ref to);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_DrawLine(ref Vector3 from, ref Vector3 to);

    public static void DrawWireSphere(Vector3 center, float radius)
    {
        INTERNAL_CALL_DrawWireSphere(ref center, radius);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_DrawWireSphere(ref Vector3 center, float radius);

    public static void DrawWireCube(Vector3 center, Vector3 size)
    {
        INTERNAL_CALL_DrawWireCube(ref center, ref size);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_DrawWireCube(ref Vector3 center, ref Vector3 size);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_set_color(ref Color value);

    public static Color color
    {
        set { INTERNAL_set_color(ref value); }
    }
}
}
