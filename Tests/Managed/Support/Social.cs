using System.Runtime.CompilerServices;

namespace VeltoEngine.Testing
{
// The device's game service in a test: a player or none, failures on request, and its answers handed over when the
// test says, as the device's events are between frames.
public static class Social
{
    // Null for a device on which no player is signed in.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void UseDevice(string alias, string playerID);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void FailNext(string reason);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void DeliverAnswers();

    public static extern string userName
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern int reportedScoreCount
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern int queuedAnswerCount
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
