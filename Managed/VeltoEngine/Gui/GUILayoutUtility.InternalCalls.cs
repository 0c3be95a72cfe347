using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The window rectangles the layout reads and moves.
public partial class GUILayoutUtility
{
    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern Rect Internal_GetWindowRect(int windowID);

    internal static void Internal_MoveWindow(int windowID, Rect r)
    {
        INTERNAL_CALL_Internal_MoveWindow(windowID, ref r);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Internal_MoveWindow(int windowID, ref Rect r);
}
}
