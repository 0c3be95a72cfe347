using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace VeltoEngine.SocialPlatforms.GameCenter
{
// The device's game service: signing the local player in, friends and other players, achievements and their
// descriptions, scores and leaderboards, and its own screens. Each request keeps the caller's callback, the latest
// of each kind, until the engine answers by calling the matching entry point (GameCenterPlatformAnswers.cs) by
// name. A request that needs a player answers at once, with nothing, while none is signed in.
public partial class GameCenterPlatform
{
    static Action<bool> s_AuthenticateCallback;
    static Action<bool> s_FriendsCallback;
    static Action<AchievementDescription[]> s_AchievementDescriptionLoaderCallback;
    static Action<Achievement[]> s_AchievementLoaderCallback;
    static Action<bool> s_ProgressCallback;
    static Action<bool> s_ScoreCallback;
    static Action<Score[]> s_ScoreLoaderCallback;
    static Action<bool> s_LeaderboardCallback;
    static Action<UserProfile[]> s_UsersCallback;
    static Action<bool> s_ResetAchievements;
    static AchievementDescription[] s_adCache;
    static UserProfile[] s_friends;
    static UserProfile[] s_users;
    static LocalUser m_LocalUser;
    static List<GcLeaderboard> m_GcBoards;

    static GameCenterPlatform()
    {
        s_adCache = new AchievementDescription[0];
        s_friends = new UserProfile[0];
        s_users = new UserProfile[0];
        m_GcBoards = new List<GcLeaderboard>();
    }

    public static LocalUser localUser
    {
        get
        {
            if (m_LocalUser == null)
                m_LocalUser = new LocalUser();
            if (Internal_Authenticated() && m_LocalUser.id == SocialText.DefaultUserID)
                PopulateLocalUser();
            return m_LocalUser;
        }
    }

    // Whether a player is signed in, as the device says now.
    public static bool authenticated
    {
        get { return Internal_Authenticated(); }
    }

    // The user argument is the local user; it is not needed.
    public static void Authenticate(LocalUser user, Action<bool> callback)
    {
        s_AuthenticateCallback = callback;
        Internal_Authenticate();
    }

    public static void LoadFriends(LocalUser user, Action<bool> callback)
    {
        s_FriendsCallback = callback;
        Internal_LoadFriends();
    }

    public static void LoadAchievementDescriptions(Action<AchievementDescription[]> callback)
    {
        if (!VerifyAuthentication())
        {
            if (callback != null)
                callback(new AchievementDescription[0]);
            return;
        }
        s_AchievementDescriptionLoaderCallback = callback;
        Internal_LoadAchievementDescriptions();
    }

    public static void ReportProgress(string id, double progress, Action<bool> callback)
    {
        if (!VerifyAuthentication(callback))
            return;
        s_ProgressCallback = callback;
        Internal_ReportProgress(id, progress);
    }

    public static void LoadAchievements(Action<Achievement[]> callback)
    {
        if (!VerifyAuthentication())
        {
            if (callback != null)
                callback(new Achievement[0]);
            return;
        }
        s_AchievementLoaderCallback = callback;
        Internal_LoadAchievements();
    }

    public static void ReportScore(long score, string board, Action<bool> callback)
    {
        if (!VerifyAuthentication(callback))
            return;
        s_ScoreCallback = callback;
        Internal_ReportScore(score, board);
    }

    public static void LoadScores(string category, Action<Score[]> callback)
    {
        if (!VerifyAuthentication())
        {
            if (callback != null)
                callback(new Score[0]);
            return;
        }
        s_ScoreLoaderCallback = callback;
        Internal_LoadScores(category);
    }

    public static void LoadScores(Leaderboard board, Action<bool> callback)
    {
        if (!VerifyAuthentication(callback))
            return;
        s_LeaderboardCallback = callback;
        GcLeaderboard gcBoard = new GcLeaderboard(board);
        m_GcBoards.Add(gcBoard);
        string[] filter = board.GetUserFilter();
        if (filter.Length > 0)
            gcBoard.Internal_LoadScoresWithUsers(board.id, (int)board.timeScope, filter);
        else
            gcBoard.Internal_LoadScores(board.id, board.range.from, board.range.count, (int)board.userScope,
                                        (int)board.timeScope);
    }

    public static bool IsLoading(Leaderboard board)
    {
        if (!VerifyAuthentication())
            return false;
        foreach (GcLeaderboard gcBoard in m_GcBoards)
        {
            if (gcBoard.Contains(board))
                return gcBoard.Loading();
        }
        return false;
    }

    public static void LoadUsers(string[] userIds, Action<UserProfile[]> callback)
    {
        if (!VerifyAuthentication())
        {
            if (callback != null)
                callback(new UserProfile[0]);
            return;
        }
        s_UsersCallback = callback;
        Internal_LoadUsers(userIds);
    }

    public static void ResetAllAchievements(Action<bool> callback)
    {
        s_ResetAchievements = callback;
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

    public static void ShowDefaultAchievementBanner(bool value)
    {
        Internal_ShowDefaultAchievementBanner(value);
    }

    public static Leaderboard CreateLeaderboard()
    {
        return new Leaderboard();
    }

    public static Achievement CreateAchievement()
    {
        return new Achievement();
    }

    static void PopulateLocalUser()
    {
        if (m_LocalUser == null)
            m_LocalUser = new LocalUser();
        m_LocalUser.SetAuthenticated(Internal_Authenticated());
        m_LocalUser.SetUserName(Internal_UserName());
        m_LocalUser.SetUserID(Internal_UserID());
        m_LocalUser.SetUnderage(Internal_Underage());
        m_LocalUser.SetImage(Internal_UserImage());
    }

    static bool VerifyAuthentication()
    {
        if (localUser.authenticated)
            return true;
        Debug.Log("Not authenticated to the game service");
        return false;
    }

    static bool VerifyAuthentication(Action<bool> callback)
    {
        if (VerifyAuthentication())
            return true;
        if (callback != null)
            callback(false);
        return false;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_Authenticate();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern bool Internal_Authenticated();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern string Internal_UserName();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern string Internal_UserID();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern bool Internal_Underage();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern Texture2D Internal_UserImage();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_LoadFriends();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_LoadAchievementDescriptions();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_LoadAchievements();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_ReportProgress(string id, double progress);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_ReportScore(long score, string category);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_LoadScores(string category);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_ShowAchievementsUI();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_ShowLeaderboardUI();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_LoadUsers(string[] userIds);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_ResetAllAchievements();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_ShowDefaultAchievementBanner(bool value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_ShowSpecificLeaderboardUI(string leaderboardID, int timeScope);
}
}
