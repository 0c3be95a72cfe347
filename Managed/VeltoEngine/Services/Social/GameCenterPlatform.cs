using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine.SocialPlatforms.GameCenter
{
// The device's game service: signing the local player in, reporting achievements and scores, and its own screens.
// Each request keeps the caller's callback, the latest of each kind, until the engine answers by calling the
// matching entry point below by name. A request that needs a player answers false at once while none is signed in.
public partial class GameCenterPlatform
{
    static Action<bool> s_AuthenticateCallback;
    static Action<bool> s_ProgressCallback;
    static Action<bool> s_ScoreCallback;
    static Action<bool> s_ResetCallback;

    public static void Authenticate(Action<bool> callback)
    {
        s_AuthenticateCallback = callback;
        Internal_Authenticate();
    }

    public static bool authenticated
    {
        get { return Internal_Authenticated(); }
    }

    public static void ReportProgress(string id, double progress, Action<bool> callback)
    {
        if (!VerifyAuthentication(callback))
            return;
        s_ProgressCallback = callback;
        Internal_ReportProgress(id, progress);
    }

    public static void ReportScore(long score, string board, Action<bool> callback)
    {
        if (!VerifyAuthentication(callback))
            return;
        s_ScoreCallback = callback;
        Internal_ReportScore(score, board);
    }

    public static void ResetAllAchievements(Action<bool> callback)
    {
        s_ResetCallback = callback;
        Internal_ResetAllAchievements();
    }

    public static void ShowAchievementsUI()
    {
        Internal_ShowAchievementsUI();
    }

    public static void ShowLeaderboardUI()
    {
        Internal_ShowLeaderboardUI();
    }

    public static void ShowLeaderboardUI(string leaderboardID, TimeScope timeScope)
    {
        Internal_ShowSpecificLeaderboardUI(leaderboardID, (int)timeScope);
    }

    public static void ShowDefaultAchievementCompletionBanner(bool value)
    {
        Internal_ShowDefaultAchievementBanner(value);
    }

    static bool VerifyAuthentication(Action<bool> callback)
    {
        if (Internal_Authenticated())
            return true;
        Debug.Log("Not authenticated to Game Center");
        if (callback != null)
            callback(false);
        return false;
    }

    static void Answer(Action<bool> callback, int result)
    {
        if (callback != null)
            callback(result == 1);
    }

    static void AuthenticateCallbackWrapper(int result)
    {
        Answer(s_AuthenticateCallback, result);
    }

    static void ProgressCallbackWrapper(int success)
    {
        Answer(s_ProgressCallback, success);
    }

    static void ScoreCallbackWrapper(int success)
    {
        Answer(s_ScoreCallback, success);
    }

    static void TriggerResetAchievementCallback(int result)
    {
        Answer(s_ResetCallback, result);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_Authenticate();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern bool Internal_Authenticated();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern bool Internal_Underage();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern string Internal_UserName();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern string Internal_UserID();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_ReportProgress(string id, double progress);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_ReportScore(long score, string category);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_ResetAllAchievements();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_ShowAchievementsUI();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_ShowLeaderboardUI();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_ShowSpecificLeaderboardUI(string leaderboardID, int timeScope);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_ShowDefaultAchievementBanner(bool value);
}
}
