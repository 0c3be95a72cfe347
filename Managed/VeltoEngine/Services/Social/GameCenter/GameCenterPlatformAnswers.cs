using System;

namespace VeltoEngine.SocialPlatforms.GameCenter
{
// The entry points by which the engine answers the requests. Lists arrive element by element and the notification
// that a request is done comes after them, on the main thread.
public partial class GameCenterPlatform
{
    static void AuthenticateCallbackWrapper(int result)
    {
        if (s_AuthenticateCallback == null)
            return;
        PopulateLocalUser();
        s_AuthenticateCallback(result == 1);
    }

    static void FriendsCallbackWrapper(int result)
    {
        if (m_LocalUser != null)
            m_LocalUser.SetFriends(s_friends);
        if (s_FriendsCallback != null)
            s_FriendsCallback(result == 1);
    }

    static void TriggerFriendsCallbackWrapper(int result)
    {
        FriendsCallbackWrapper(result);
    }

    static void ClearFriends(int size)
    {
        if (s_friends.Length != size)
            s_friends = new UserProfile[size];
    }

    static void ClearUsers(int size)
    {
        if (s_users.Length != size)
            s_users = new UserProfile[size];
    }

    static void SetFriends(GcUserProfileData data, int number)
    {
        SetProfile(s_friends, data, number);
    }

    static void SetUser(GcUserProfileData data, int number)
    {
        SetProfile(s_users, data, number);
    }

    static void SetProfile(UserProfile[] array, GcUserProfileData data, int number)
    {
        if (number < 0 || number >= array.Length)
        {
            Debug.Log("Index out of range while storing a player's profile: " + number);
            return;
        }
        array[number] = data.ToUserProfile();
    }

    static void SetFriendImage(Texture2D texture, int number)
    {
        SetProfileImage(s_friends, texture, number);
    }

    static void SetUserImage(Texture2D texture, int number)
    {
        SetProfileImage(s_users, texture, number);
    }

    static void SetProfileImage(UserProfile[] array, Texture2D texture, int number)
    {
        if (number < 0 || number >= array.Length || array[number] == null)
        {
            Debug.Log("Index out of range while setting a player's image: " + number);
            Debug.Log("The player's image was not stored");
            return;
        }
        array[number].SetImage(texture);
    }

    static void TriggerUsersCallbackWrapper()
    {
        if (s_UsersCallback != null)
            s_UsersCallback(s_users);
    }

    static void ClearAchievementDescriptions(int size)
    {
        if (s_adCache.Length != size)
            s_adCache = new AchievementDescription[size];
    }

    static void SetAchievementDescription(GcAchievementDescriptionData data, int number)
    {
        if (number < 0 || number >= s_adCache.Length)
        {
            Debug.Log("Index out of range while storing an achievement description: " + number);
            return;
        }
        s_adCache[number] = data.ToAchievementDescription();
    }

    static void SetAchievementDescriptionImage(Texture2D texture, int number)
    {
        if (number < 0 || number >= s_adCache.Length || s_adCache[number] == null)
        {
            Debug.Log("Index out of range while setting an achievement image: " + number);
            return;
        }
        s_adCache[number].SetImage(texture);
    }

    static void TriggerAchievementDescriptionCallback()
    {
        if (s_AchievementDescriptionLoaderCallback == null || s_adCache == null)
            return;
        if (s_adCache.Length == 0)
            Debug.Log("No achievement descriptions returned");
        s_AchievementDescriptionLoaderCallback(s_adCache);
    }

    static void AchievementCallbackWrapper(GcAchievementData[] result)
    {
        if (s_AchievementLoaderCallback == null)
            return;
        if (result.Length == 0)
            Debug.Log("No achievements returned");
        Achievement[] achievements = new Achievement[result.Length];
        for (int i = 0; i < result.Length; ++i)
            achievements[i] = result[i].ToAchievement();
        s_AchievementLoaderCallback(achievements);
    }

    static void ScoreLoaderCallbackWrapper(GcScoreData[] result)
    {
        if (s_ScoreLoaderCallback == null)
            return;
        Score[] scores = new Score[result.Length];
        for (int i = 0; i < result.Length; ++i)
            scores[i] = result[i].ToScore();
        s_ScoreLoaderCallback(scores);
    }

    static void Answer(Action<bool> callback, bool success)
    {
        if (callback != null)
            callback(success);
    }

    static void ProgressCallbackWrapper(bool success)
    {
        Answer(s_ProgressCallback, success);
    }

    static void ScoreCallbackWrapper(bool success)
    {
        Answer(s_ScoreCallback, success);
    }

    static void LeaderboardCallbackWrapper(bool success)
    {
        Answer(s_LeaderboardCallback, success);
    }

    static void TriggerResetAchievementCallback(bool result)
    {
        Answer(s_ResetAchievements, result);
    }
}
}
