using System.Runtime.CompilerServices;

namespace VeltoEngine.Testing
{
// The device's game service in a test: a player or none, other players, achievements and scores in its store,
// failures on request, and its answers handed over when the test says, as the device's events are between frames.
public static class Social
{
    // Null for a device on which no player is signed in.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void UseDevice(string alias, string playerID);

    // A device whose player, of that age and with that photo (PNG bytes or null), signs in when asked.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void UseAccount(string alias, string playerID, bool underage, byte[] photo);

    // A photo is PNG bytes, or null for a player without one.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void AddPlayer(string alias, string playerID, bool isFriend, byte[] photo);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void AddAchievement(string id, string title, int points, bool hidden, byte[] image);

    // A score of any player, dated now.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void AddScore(string playerID, string category, long value);

    // A score of any player, dated in whole seconds since 1970.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void AddScoreDated(string playerID, string category, long value, long date);

    // Progress of the signed-in player that the service holds, as if reported from another device.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void AddProgress(string id, double percent);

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

    // Whether the service still has requests to answer.
    public static extern bool hasPendingAnswers
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // Hands over the service's answers; true while answers still wait, in the service or for the engine's one a
    // frame. A test settles with: while (Social.Deliver()) yield return null;
    public static bool Deliver()
    {
        DeliverAnswers();
        return hasPendingAnswers || queuedAnswerCount > 0;
    }
}
}
