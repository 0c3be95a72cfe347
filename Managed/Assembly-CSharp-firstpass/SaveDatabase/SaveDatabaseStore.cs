using System;
using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

// Typed values in the preferences store, one entry a value (vectors and textures use several). The enciphered family
// keeps each value as the Base64 text of its AES cipher text (SaveDatabaseCipher); the plain family keeps it in its
// own preferences type. Numbers are written and read in the invariant culture. Every setter flushes the preferences
// to storage before it returns, and raises PlayerPrefsException when they cannot be written; the value then stays in
// the preferences for this run, and the next save that succeeds writes it. The key of the cipher is a setting of the
// installation (GameSettings), made on first start. While it is not stored, nothing is written under it, since no
// later run could read it: the enciphered setters keep their values in memory for this run and raise the same
// exception, and once the key is stored those values go to the preferences. A stored value that does not decipher
// or parse (damaged, or written under another key) counts as missing, and its key is logged; storage is not touched.
// Main thread only; nothing else is kept in memory but the cipher.
public partial class SaveDatabaseStore : SaveDatabaseSingleton<SaveDatabaseStore>
{
    const string DerivedKeyPattern = "{1}#{0}";
    const string XTag = "_vx";
    const string YTag = "_vy";
    const string ZTag = "_vz";
    const string WTag = "_vw";
    const string WidthTag = "_tw";
    const string HeightTag = "_th";
    public const string SavedLine = "Saved value ";
    const string UnreadableLine = "The saved value {0} cannot be read ({1}); it counts as missing";
    const string KeyNotStoredText = "The key of the saved values is not stored in {0}, so nothing is saved";

    SaveDatabaseCipher cipher;
    // A cipher from ChangeKey is the caller's to keep; one from the settings must be stored there.
    bool keyFromSettings;
    // Entries enciphered while the key was not stored, by preferences key.
    readonly Dictionary<string, string> unstored = new Dictionary<string, string>();

    protected override void Awake()
    {
        DontDestroyOnLoad(gameObject);
    }

    protected override void Init()
    {
        cipher = new SaveDatabaseCipher(GameSettings.SaveKey);
        keyFromSettings = true;
    }

    // Later reads and writes use the new key; entries written under the old one no longer decipher.
    public void ChangeKey(byte[] keyBytes)
    {
        cipher = new SaveDatabaseCipher(keyBytes);
        keyFromSettings = false;
    }

    static string DerivedKey(string tag, string key)
    {
        return string.Format(DerivedKeyPattern, tag, key);
    }

    // --- The enciphered family.

    public void SetString(string key, string value)
    {
        bool kept = IsKeyKept();
        PutEnciphered(key, value, kept);
        Flush(key, kept);
    }

    // SetString for a value that must be on the disk before anything uses it: one that cannot be saved is not kept
    // for the run either; the entry of before stays, in memory too, and the exception is raised.
    public void SetStringOrKeepOld(string key, string value)
    {
        bool kept = IsKeyKept();
        bool wasStored = PlayerPrefs.HasKey(key);
        string stored = wasStored ? PlayerPrefs.GetString(key) : null;
        string waiting;
        bool wasWaiting = unstored.TryGetValue(key, out waiting);
        try
        {
            PutEnciphered(key, value, kept);
            Flush(key, kept);
        }
        catch (PlayerPrefsException)
        {
            if (wasWaiting)
                unstored[key] = waiting;
            else
                unstored.Remove(key);
            if (wasStored)
                PlayerPrefs.SetString(key, stored);
            else if (PlayerPrefs.HasKey(key))
                PlayerPrefs.DeleteKey(key);
            throw;
        }
    }

    public void SetInt(string key, int value)
    {
        SetString(key, value.ToString(CultureInfo.InvariantCulture).Trim());
    }

    public void SetFloat(string key, float value)
    {
        SetString(key, value.ToString(CultureInfo.InvariantCulture).Trim());
    }

    public void SetBool(string key, bool value)
    {
        SetInt(key, value ? 1 : 0);
    }

    public void SetBytes(string key, byte[] value)
    {
        SetString(key, Convert.ToBase64String(value));
    }

    public void SetGuid(string key, Guid value)
    {
        SetString(key, value.ToString());
    }

    public void SetVector2(string key, Vector2 value)
    {
        bool kept = IsKeyKept();
        PutEnciphered(DerivedKey(XTag, key), FloatText(value.x), kept);
        PutEnciphered(DerivedKey(YTag, key), FloatText(value.y), kept);
        Flush(key, kept);
    }

    public void SetVector3(string key, Vector3 value)
    {
        bool kept = IsKeyKept();
        PutEnciphered(DerivedKey(XTag, key), FloatText(value.x), kept);
        PutEnciphered(DerivedKey(YTag, key), FloatText(value.y), kept);
        PutEnciphered(DerivedKey(ZTag, key), FloatText(value.z), kept);
        Flush(key, kept);
    }

    public void SetVector4(string key, Vector4 value)
    {
        bool kept = IsKeyKept();
        PutEnciphered(DerivedKey(XTag, key), FloatText(value.x), kept);
        PutEnciphered(DerivedKey(YTag, key), FloatText(value.y), kept);
        PutEnciphered(DerivedKey(ZTag, key), FloatText(value.z), kept);
        PutEnciphered(DerivedKey(WTag, key), FloatText(value.w), kept);
        Flush(key, kept);
    }

    public string GetString(string key)
    {
        string text;
        return TryDecipher(key, out text) ? text : string.Empty;
    }

    public int GetInt(string key, int defaultValue)
    {
        return Read(key, ParseInt, defaultValue);
    }

    public float GetFloat(string key, float defaultValue)
    {
        return Read(key, ParseFloat, defaultValue);
    }

    public bool GetBool(string key, bool defaultValue)
    {
        return Read(key, text => ParseInt(text) == 1, defaultValue);
    }

    public byte[] GetBytes(string key)
    {
        return Read(key, Convert.FromBase64String, null);
    }

    public Guid? GetGuid(string key)
    {
        return Read<Guid?>(key, text => new Guid(text.Trim()), null);
    }

    public Vector2 GetVector2(string key)
    {
        if (!HasAll(key, XTag, YTag))
            return Vector2.zero;
        return new Vector2(GetFloat(DerivedKey(XTag, key), 0.0f), GetFloat(DerivedKey(YTag, key), 0.0f));
    }

    public Vector3 GetVector3(string key)
    {
        if (!HasAll(key, XTag, YTag, ZTag))
            return Vector3.zero;
        return new Vector3(GetFloat(DerivedKey(XTag, key), 0.0f), GetFloat(DerivedKey(YTag, key), 0.0f),
                           GetFloat(DerivedKey(ZTag, key), 0.0f));
    }

    public Vector4 GetVector4(string key)
    {
        if (!HasAll(key, XTag, YTag, ZTag, WTag))
            return Vector4.zero;
        return new Vector4(GetFloat(DerivedKey(XTag, key), 0.0f), GetFloat(DerivedKey(YTag, key), 0.0f),
                           GetFloat(DerivedKey(ZTag, key), 0.0f), GetFloat(DerivedKey(WTag, key), 0.0f));
    }

    // --- Housekeeping.

    // Neither flushes; an error of the removal is swallowed.
    public void DeleteKey(string key)
    {
        unstored.Remove(key);
        try
        {
            if (PlayerPrefs.HasKey(key))
                PlayerPrefs.DeleteKey(key);
        }
        catch (Exception)
        {
        }
    }

    public void DeleteAll()
    {
        unstored.Clear();
        try
        {
            PlayerPrefs.DeleteAll();
        }
        catch (Exception)
        {
        }
    }

    // Writes the preferences to storage; a debug build then logs the key, so that a test knows what was saved.
    static void Flush(string key)
    {
        PlayerPrefs.Save();
        if (Debug.isDebugBuild)
            Debug.Log(SavedLine + key);
    }

    void Flush(string key, bool keyKept)
    {
        if (!keyKept)
            throw new PlayerPrefsException(string.Format(KeyNotStoredText, GameSettings.FilePath));
        Flush(key);
    }

    void PutEnciphered(string key, string text, bool keyKept)
    {
        string stored = cipher.EncryptString(text);
        if (keyKept)
            PlayerPrefs.SetString(key, stored);
        else
            unstored[key] = stored;
    }

    // Whether what the cipher enciphers can be read in a later run. A key that has just been stored takes the values
    // kept in memory until then to the preferences.
    bool IsKeyKept()
    {
        if (!keyFromSettings)
            return true;
        if (!GameSettings.IsSaveKeyStored())
            return false;
        foreach (KeyValuePair<string, string> entry in unstored)
            PlayerPrefs.SetString(entry.Key, entry.Value);
        unstored.Clear();
        return true;
    }

    bool HasEntry(string key)
    {
        return unstored.ContainsKey(key) || PlayerPrefs.HasKey(key);
    }

    // The deciphered text of an entry; false when there is none, or when it does not decipher (logged).
    bool TryDecipher(string key, out string text)
    {
        text = null;
        string stored;
        if (!unstored.TryGetValue(key, out stored))
        {
            if (!PlayerPrefs.HasKey(key))
                return false;
            stored = PlayerPrefs.GetString(key);
        }
        try
        {
            text = cipher.DecryptString(stored);
            return true;
        }
        catch (Exception error)
        {
            LogUnreadable(key, error);
            return false;
        }
    }

    // An entry deciphered and parsed, or the fallback when it is missing or does not read.
    T Read<T>(string key, Func<string, T> parse, T fallback)
    {
        string text;
        return TryDecipher(key, out text) ? Parse(key, text, parse, fallback) : fallback;
    }

    static T Parse<T>(string key, string text, Func<string, T> parse, T fallback)
    {
        try
        {
            return parse(text);
        }
        catch (Exception error)
        {
            LogUnreadable(key, error);
            return fallback;
        }
    }

    static void LogUnreadable(string key, Exception error)
    {
        Debug.LogWarning(string.Format(UnreadableLine, key, error.Message));
    }

    bool HasAll(string key, params string[] tags)
    {
        foreach (string tag in tags)
            if (!HasEntry(DerivedKey(tag, key)))
                return false;
        return true;
    }

    static string FloatText(float value)
    {
        return value.ToString(CultureInfo.InvariantCulture).Trim();
    }

    static int ParseInt(string text)
    {
        return text == null ? 0 : int.Parse(text, NumberStyles.Integer, CultureInfo.InvariantCulture);
    }

    static float ParseFloat(string text)
    {
        return float.Parse(text, NumberStyles.Float, CultureInfo.InvariantCulture);
    }
}
