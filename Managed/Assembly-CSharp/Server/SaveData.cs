using System;
using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

// Every value the game keeps on the device, each under its own key; almost all enciphered. A value that cannot be
// saved (a full disk, a save key that is not stored) is logged and kept for this run, and the game goes on, except
// for the player identifier, whose failure reaches its caller: a player lost with it could not be found again.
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
    // Easy, normal and hard: a saved difficulty outside them is damaged.
    const int DifficultyCount = 3;
    const string OutOfRangeLine = "The saved value {0} is {1}, which no song has; it counts as missing";

    const string NotSavedLine = "The value {0} is not saved: {1}";

    static SaveDatabaseStore Store
    {
        get { return SaveDatabaseStore.Instance; }
    }

    static void Keep(string key, Action save)
    {
        try
        {
            save();
        }
        catch (PlayerPrefsException error)
        {
            DebugLog.LogWarning(string.Format(NotSavedLine, key, error.Message));
            SaveFailureNotice.Report();
        }
    }

    // Raises PlayerPrefsException when the identifier cannot be saved, and keeps the one of before, also for this
    // run: the server takes an identifier in use for one the device holds (a take-over's old password stays good
    // until its new identifier is used), so one that is not on the disk must not be used.
    public static void SetPlayerId(string id)
    {
        Store.SetStringOrKeepOld(PlayerIdKey, id);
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
        Keep(DailySceneKey, () => Store.SetString(DailySceneKey, GameUtil.DayStamp()));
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
        Keep(SecondStampKey, () => Store.SetString(SecondStampKey, GameUtil.DayStamp()));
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
        Keep(MusicVolumeKey, () => Store.SetFloat(MusicVolumeKey, volume));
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
        Keep(DeviceTokenRegisteredKey, () => Store.SetBool(DeviceTokenRegisteredKey, registered));
    }

    public static bool GetDeviceTokenRegistered()
    {
        return Store.GetBool(DeviceTokenRegisteredKey, false);
    }

    public static void SetDeviceToken(string token)
    {
        Keep(DeviceTokenKey, () => Store.SetString(DeviceTokenKey, token));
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
        string text = GameUtil.JoinStack(history, HistorySeparator);
        Keep(SceneHistoryKey, () => Store.SetString(SceneHistoryKey, text));
    }

    public static string PopSceneHistory()
    {
        Stack<string> history = ReadSceneHistory();
        if (history.Count == 0)
            return string.Empty;
        string top = history.Pop();
        if (history.Count == 0)
        {
            Store.DeleteKey(SceneHistoryKey);
            return top;
        }
        string text = GameUtil.JoinStack(history, HistorySeparator);
        Keep(SceneHistoryKey, () => Store.SetString(SceneHistoryKey, text));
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
        Keep(LastNoticeIdKey, () => Store.SetInt(LastNoticeIdKey, id));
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
        Keep(SelectedMusicIdKey, () => Store.SetInt(SelectedMusicIdKey, id));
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
        Keep(PlayDifficultyKey, () => Store.SetInt(PlayDifficultyKey, difficulty));
    }

    public static int GetPlayDifficulty()
    {
        int difficulty = Store.GetInt(PlayDifficultyKey, DefaultDifficulty);
        if (difficulty >= 0 && difficulty < DifficultyCount)
            return difficulty;
        DebugLog.LogWarning(string.Format(OutOfRangeLine, PlayDifficultyKey, difficulty));
        return DefaultDifficulty;
    }

    public static void SetNoteSpeed(int speed)
    {
        Keep(NoteSpeedKey, () => Store.SetInt(NoteSpeedKey, speed));
    }

    public static int GetNoteSpeed()
    {
        return Store.GetInt(NoteSpeedKey, ServerConfig.DefaultCount);
    }

    public static void SetProfileTimeStamp(uint stamp)
    {
        string text = stamp.ToString(CultureInfo.InvariantCulture);
        Keep(ProfileTimeStampKey, () => Store.SetPlainString(ProfileTimeStampKey, text));
    }

    public static uint GetProfileTimeStamp()
    {
        string text = Store.GetPlainString(ProfileTimeStampKey);
        uint stamp;
        return uint.TryParse(text, NumberStyles.None, CultureInfo.InvariantCulture, out stamp) ? stamp : 0;
    }

    public static void SetSelectedEntryId(int id)
    {
        Keep(SelectedEntryIdKey, () => Store.SetInt(SelectedEntryIdKey, id));
    }

    public static int GetSelectedEntryId()
    {
        return Store.GetInt(SelectedEntryIdKey, 0);
    }

    public static void SetMenuMusicId(int id)
    {
        Keep(MenuMusicIdKey, () => Store.SetPlainInt(MenuMusicIdKey, id));
    }

    public static int GetMenuMusicId()
    {
        return Store.GetPlainInt(MenuMusicIdKey, 0);
    }

    public static void SetSceneHintFlag(string sceneName, bool flag)
    {
        Keep(SceneHintKey + sceneName, () => Store.SetPlainBool(SceneHintKey + sceneName, flag));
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
