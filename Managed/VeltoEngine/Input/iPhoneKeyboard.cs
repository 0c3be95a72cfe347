using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// An older handle of the on-screen keyboard: it owns a native keyboard until Destroy, which the finaliser calls too.
public sealed class iPhoneKeyboard
{
#pragma warning disable 414, 649
    // Written by the engine only.
    [NonSerialized]
    internal IntPtr keyboardWrapper;
#pragma warning restore 414, 649

    ~iPhoneKeyboard()
    {
        Destroy();
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    private extern void Destroy();
}
}
