using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VeltoEngine
{
[StructLayout(LayoutKind.Sequential)]
internal struct TouchScreenKeyboard_InternalConstructorHelperArguments
{
    public uint keyboardType;
    public uint autocorrection;
    public uint multiline;
    public uint secure;
    public uint alert;
}

// The on-screen keyboard that a text field opens. What is typed while it is active goes into its text; done turns
// true when the entry is finished. The native keyboard lives until Destroy, which the finaliser calls too.
public sealed class TouchScreenKeyboard
{
#pragma warning disable 414
    // Written by the engine only.
    [NonSerialized]
    internal IntPtr keyboardWrapper;
#pragma warning restore 414

    public TouchScreenKeyboard(string text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
                               bool secure, bool alert, string textPlaceholder)
    {
        TouchScreenKeyboard_InternalConstructorHelperArguments arguments;
        arguments.keyboardType = (uint)keyboardType;
        arguments.autocorrection = autocorrection ? 1u : 0u;
        arguments.multiline = multiline ? 1u : 0u;
        arguments.secure = secure ? 1u : 0u;
        arguments.alert = alert ? 1u : 0u;
        TouchScreenKeyboard_InternalConstructorHelper(ref arguments, text, textPlaceholder);
    }

    ~TouchScreenKeyboard()
    {
        Destroy();
    }

    public static TouchScreenKeyboard Open(string text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                           bool multiline, bool secure, bool alert, string textPlaceholder)
    {
        return new TouchScreenKeyboard(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
    }

    public static TouchScreenKeyboard Open(string text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                           bool multiline, bool secure)
    {
        return Open(text, keyboardType, autocorrection, multiline, secure, false, "");
    }

    public static TouchScreenKeyboard Open(string text, TouchScreenKeyboardType keyboardType, bool autocorrection)
    {
        return Open(text, keyboardType, autocorrection, false, false, false, "");
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    private extern void TouchScreenKeyboard_InternalConstructorHelper(
        ref TouchScreenKeyboard_InternalConstructorHelperArguments arguments, string text, string textPlaceholder);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void Destroy();

    public extern string text
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern bool active
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern bool done
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
