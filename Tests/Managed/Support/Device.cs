using System.Runtime.CompilerServices;

namespace VeltoEngine.Testing
{
// The device's side of a test: touches, typing and keys enter where the shell's events do, before the next frame.
public static class Device
{
    public const int Backspace = 8;
    public const int Return = 13;
    public const int Escape = 27;

    // Positions from the top left of the screen, as the device reports them.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void Touch(int finger, TouchPhase phase, float x, float y, float previousX, float previousY);

    public static void Touch(int finger, TouchPhase phase, float x, float y)
    {
        Touch(finger, phase, x, y, x, y);
    }

    // A touch that the device stamped with its clock's seconds and its own tap count.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void TouchAt(int finger, TouchPhase phase, float x, float y, double seconds, int tapCount);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void Type(string text);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void PressKey(int key);

    // The text of the on-screen keyboard; empty without one.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern string KeyboardText();

    // A key of the input manager goes down or up, as a key of the device or a finger as the mouse does.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void SetKey(int key, bool isDown);

    // As a GUI text field does when it takes or gives up the keyboard.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void SetTextFieldInput(bool hasFocus);

    // A screen of 540 x 960, the size the touches are given in, for the mouse the fingers make.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void UseScreen();

    // A screen of that size in that orientation (1 and 2 portrait, 3 and 4 landscape).
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void UseScreenOf(int width, int height, int orientation);

    // A key-down event for the GUI before the next frame, as no key of the device makes one.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void QueueKeyDown(char character, EventModifiers modifiers);

    // What the shown on-screen keyboard was opened with, as "type T autocorrection A multiline M secure S" with 0 or
    // 1 for the flags; empty while none is shown.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern string ShownKeyboard();

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void OpenPreferences(string path);

    // Writes and closes the store.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void ClosePreferences();
}
}
