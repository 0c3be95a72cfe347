using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The touches, keys and mouse of the current frame. Each finger on the screen is in it once per frame, from Began to
// Ended; the mouse follows the fingers. Key codes run from 1 to 569; 0 is no key.
public sealed class Input
{
    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern bool GetKeyInt(int key);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern bool GetKeyUpInt(int key);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern bool GetKeyDownInt(int key);

    // Held, or went down this frame; False for KeyCode.None; a code outside the key space is refused.
    public static bool GetKey(KeyCode key)
    {
        return GetKeyInt((int)key);
    }

    public static bool GetKeyDown(KeyCode key)
    {
        return GetKeyDownInt((int)key);
    }

    public static bool GetKeyUp(KeyCode key)
    {
        return GetKeyUpInt((int)key);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern float GetAxis(string axisName);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern bool GetMouseButton(int button);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern bool GetMouseButtonDown(int button);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern bool GetMouseButtonUp(int button);

    // Pixels from the bottom left; z is 0.
    public static extern Vector3 mousePosition
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern string inputString
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern IMECompositionMode imeCompositionMode
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public static extern string compositionString
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static Vector2 compositionCursorPos
    {
        set { INTERNAL_set_compositionCursorPos(ref value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern void INTERNAL_set_compositionCursorPos(ref Vector2 value);

    public static extern int touchCount
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // The index-th touch of the frame, from 0 to touchCount - 1; any other index is refused with a VeltoException.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern Touch GetTouch(int index);
}
}
