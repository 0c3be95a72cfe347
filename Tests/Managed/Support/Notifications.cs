using System.Runtime.CompilerServices;
using System.Text;

namespace VeltoEngine.Testing
{
// The device's notifications in a test: events enter where the shell's do, and what the engine keeps can be read.
public static class Notifications
{
    public const int Local = 0;
    public const int Remote = 1;
    public const int DeviceToken = 2;
    public const int RegistrationError = 3;

    // A device of the test's own, with or without a push service to register with.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void UseDevice(bool hasPushService);

    // What the device answered since, as the shell receives it.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void DeliverDeviceEvents();

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void Arrive(int kind, byte[] body);

    public static void Arrive(int kind, string body)
    {
        Arrive(kind, Encoding.UTF8.GetBytes(body));
    }

    public static extern int remoteCount
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern string lastRemoteAlert
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern int localCount
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern int badgeNumber
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
