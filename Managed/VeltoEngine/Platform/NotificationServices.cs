using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The device's notifications: presenting local ones, and the push service's device token. The token is null until
// the device delivers one after a registration; a new registration forgets the old one.
public sealed class NotificationServices
{
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void PresentLocalNotificationNow(LocalNotification notification);

    // Forgets the remote notifications received so far.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void ClearRemoteNotifications();

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void RegisterForRemoteNotificationTypes(RemoteNotificationType notificationTypes);

    public static extern byte[] deviceToken
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // Why the last registration failed, or null while it has not: a device without a push service fails at once.
    public static extern string registrationError
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
