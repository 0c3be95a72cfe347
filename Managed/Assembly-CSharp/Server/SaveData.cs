using System;
using System.Collections.Generic;
using System.Globalization;

// Every value the game keeps on the device, each under its own key; almost all enciphered.
public static class SaveData
{
    const string PlayerIdKey = "playerId";
    const string DailySceneKey = "dailySceneStamp";
    const string SecondStampKey = "secondStamp";
    const string MusicVolumeKey = "musicVolume";
    const string DeviceTokenRegisteredKey = "deviceTokenRegistered";
    const string DeviceTokenKey = "deviceToken";
    const string SceneHistoryKey = "sceneHistory";
    const string LastNoticeIdKey = "lastNoticeId";
    const string SelectedMusicIdKey = "selectedMusicId";
    const string PlayDifficultyKey = "playDifficulty";
    const string NoteSpeedKey = "noteSpeed";
    const string ProfileTimeStampKey = "profileTimeStamp";
    const string SelectedEntryIdKey = "selectedEntryId";
    const string MenuMusicIdKey = "menuMusicId";
    const string SceneHintKey = "sceneHint.";
    const char HistorySeparator = ',';
    public const float UnsetVolume = -1.0f;
    public const int DefaultDifficulty = 1;

    static SaveDatabaseStore Store
    {
        get { return SaveDatabaseStore.Instance; }
    }

    public static void SetPlayerId(string id)
    {
        Store.SetString(PlayerIdKey, id);
    }

    public static string PlayerId
    {
        get { return Store.GetString(PlayerIdKey); }
    }

    public static bool HasPlayerId()
    {
        return !string.IsNullOrEmpty(PlayerId);
    }

    public static void MarkDailySceneToday()
    {
        Store.SetString(DailySceneKey, GameUtil.DayStamp());
    }

    public static string GetDailySceneStamp()
    {
        return Store.GetString(DailySceneKey);
    }

    public static bool IsDailySceneToday()
    {
        return GetDailySceneStamp() == GameUtil.DayStamp();
    }

    public static void MarkSecondStampToday()
    {
        Store.SetString(SecondStampKey, GameUtil.DayStamp());
    }

    public static void DeleteSecondStamp()
    {
        Store.DeleteKey(SecondStampKey);
    }

    public static string GetSecondStamp()
    {
        return Store.GetString(SecondStampKey);
    }

    public static bool IsSecondStampToday()
    {
        return GetSecondStamp() == GameUtil.DayStamp();
    }

    public static void SetMusicVolume(float volume)
    {
        Store.SetFloat(MusicVolumeKey, volume);
    }

    public static float GetMusicVolume()
    {
        return Store.GetFloat(MusicVolumeKey, UnsetVolume);
    }

    public static void DeleteMusicVolume()
    {
        Store.DeleteKey(MusicVolumeKey);
    }

    public static void SetDeviceTokenRegistered(bool registered)
    {
        Store.SetBool(DeviceTokenRegisteredKey, registered);
    }

    public static bool GetDeviceTokenRegistered()
    {
        return Store.GetBool(DeviceTokenRegisteredKey, false);
    }

    public static void SetDeviceToken(string token)
    {
        Store.SetString(DeviceTokenKey, token);
    }

    public static string GetDeviceToken()
    {
        return Store.GetString(DeviceTokenKey);
    }

    public static bool HasDeviceToken()
    {
        return !string.IsNullOrEmpty(GetDeviceToken());
    }

    public static void PushSceneHistory(string sceneName)
    {
        Stack<string> history = ReadSceneHistory();
        history.Push(sceneName);
        Store.SetString(SceneHistoryKey, GameUtil.JoinStack(history, HistorySeparator));
    }

    public static string PopSceneHistory()
    {
        Stack<string> history = ReadSceneHistory();
        if (history.Count == 0)
            return string.Empty;
        string top = history.Pop();
        if (history.Count == 0)
            Store.DeleteKey(SceneHistoryKey);
        else
            Store.SetString(SceneHistoryKey, GameUtil.JoinStack(history, HistorySeparator));
        return top;
    }

    public static void ClearSceneHistory()
    {
        Store.DeleteKey(SceneHistoryKey);
    }

    static Stack<string> ReadSceneHistory()
    {
        var history = new Stack<string>();
        string text = Store.GetString(SceneHistoryKey);
        if (text.Length == 0)
            return history;
        foreach (string name in text.Split(HistorySeparator))
            history.Push(name);
        return history;
    }

    public static void SetLastNoticeId(int id)
    {
        Store.SetInt(LastNoticeIdKey, id);
    }

    public static int GetLastNoticeId()
    {
        return Store.GetInt(LastNoticeIdKey, 0);
    }

    public static bool IsLastNoticeId(int id)
    {
        return GetLastNoticeId() == id;
    }

    public static void SetSelectedMusicId(int id)
    {
        Store.SetInt(SelectedMusicIdKey, id);
    }

    public static int GetSelectedMusicId()
    {
        return Store.GetInt(SelectedMusicIdKey, 0);
    }

    public static string GetSelectedMusicName()
    {
        MusicList songs = DatabaseAccessor.LoadMusicList();
        return songs == null ? string.Empty : songs.GetMusicName(GetSelectedMusicId());
    }

    public static void SetPlayDifficulty(int difficulty)
    {
        Store.SetInt(PlayDifficultyKey, difficulty);
    }

    public static int GetPlayDifficulty()
    {
        return Store.GetInt(PlayDifficultyKey, DefaultDifficulty);
    }

    public static void SetNoteSpeed(int speed)
    {
        Store.SetInt(NoteSpeedKey, speed);
    }

    public static int GetNoteSpeed()
    {
        return Store.GetInt(NoteSpeedKey, ServerConfig.DefaultCount);
    }

    public static void SetProfileTimeStamp(uint stamp)
    {
        Store.SetPlainString(ProfileTimeStampKey, stamp.ToString(CultureInfo.InvariantCulture));
    }

    public static uint GetProfileTimeStamp()
    {
        string text = Store.GetPlainString(ProfileTimeStampKey);
        uint stamp;
        return uint.TryParse(text, NumberStyles.None, CultureInfo.InvariantCulture, out stamp) ? stamp : 0;
    }

    public static void SetSelectedEntryId(int id)
    {
        Store.SetInt(SelectedEntryIdKey, id);
    }

    public static int GetSelectedEntryId()
    {
        return Store.GetInt(SelectedEntryIdKey, 0);
    }

    public static void SetMenuMusicId(int id)
    {
        Store.SetPlainInt(MenuMusicIdKey, id);
    }

    public static int GetMenuMusicId()
    {
        return Store.GetPlainInt(MenuMusicIdKey, 0);
    }

    public static void SetSceneHintFlag(string sceneName, bool flag)
    {
        Store.SetPlainBool(SceneHintKey + sceneName, flag);
    }

    public static bool GetSceneHintFlag(string sceneName)
    {
        return Store.GetPlainBool(SceneHintKey + sceneName, true);
    }

    public static void DeleteAll()
    {
        Store.DeleteAll();
    }
}
