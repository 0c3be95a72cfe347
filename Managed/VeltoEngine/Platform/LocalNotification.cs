using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A notification that the application shows itself. Presented through NotificationServices, it sets the badge of
// the application's icon to its number (-1 clears it). The native notification lives until Destroy, which the
// finaliser calls too.
public sealed class LocalNotification
{
#pragma warning disable 414
    // Written by the engine only.
    [NonSerialized]
    internal IntPtr notificationWrapper;
#pragma warning restore 414

    public LocalNotification()
    {
        InitWrapper();
    }

    ~LocalNotification()
    {
        Destroy();
    }

    public extern int applicationIconBadgeNumber
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    private extern void InitWrapper();

    [MethodImpl(MethodImplOptions.InternalCall)]
    private extern void Destroy();
}
}
