using System;
using System.Globalization;
using VeltoEngine;

// Typed values in the preferences store, one entry a value (vectors and textures use several). The enciphered family
// keeps each value as the Base64 text of its AES cipher text (SaveDatabaseCipher); the plain family keeps it in its
// own preferences type. Numbers are written and read in the invariant culture. Every setter flushes the preferences
// to storage before it returns. The key of the cipher is a setting of the installation (GameSettings), made on first
// start. Main thread only; nothing is kept in memory but the cipher.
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

    SaveDatabaseCipher cipher;

    protected override void Awake()
    {
        DontDestroyOnLoad(gameObject);
    }

    protected override void Init()
    {
        cipher = new SaveDatabaseCipher(GameSettings.SaveKey);
    }

    // Later reads and writes use the new key; entries written under the old one no longer decipher.
    public void ChangeKey(byte[] keyBytes)
    {
        cipher = new SaveDatabaseCipher(keyBytes);
    }

    static string DerivedKey(string tag, string key)
    {
        return string.Format(DerivedKeyPattern, tag, key);
    }

    // --- The enciphered family.

    public void SetString(string key, string value)
    {
        PutEnciphered(key, value);
        Flush(key);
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
        PutEnciphered(DerivedKey(XTag, key), FloatText(value.x));
        PutEnciphered(DerivedKey(YTag, key), FloatText(value.y));
        Flush(key);
    }

    public void SetVector3(string key, Vector3 value)
    {
        PutEnciphered(DerivedKey(XTag, key), FloatText(value.x));
        PutEnciphered(DerivedKey(YTag, key), FloatText(value.y));
        PutEnciphered(DerivedKey(ZTag, key), FloatText(value.z));
        Flush(key);
    }

    public void SetVector4(string key, Vector4 value)
    {
        PutEnciphered(DerivedKey(XTag, key), FloatText(value.x));
        PutEnciphered(DerivedKey(YTag, key), FloatText(value.y));
        PutEnciphered(DerivedKey(ZTag, key), FloatText(value.z));
        PutEnciphered(DerivedKey(WTag, key), FloatText(value.w));
        Flush(key);
    }

    public string GetString(string key)
    {
        return PlayerPrefs.HasKey(key) ? cipher.DecryptString(PlayerPrefs.GetString(key)) : string.Empty;
    }

    public int GetInt(string key, int defaultValue)
    {
        return PlayerPrefs.HasKey(key) ? ParseInt(GetString(key)) : defaultValue;
    }

    public float GetFloat(string key, float defaultValue)
    {
        return PlayerPrefs.HasKey(key) ? ParseFloat(GetString(key)) : defaultValue;
    }

    public bool GetBool(string key, bool defaultValue)
    {
        return PlayerPrefs.HasKey(key) ? GetInt(key, 0) == 1 : defaultValue;
    }

    public byte[] GetBytes(string key)
    {
        return PlayerPrefs.HasKey(key) ? Convert.FromBase64String(GetString(key)) : null;
    }

    public Guid? GetGuid(string key)
    {
        if (!PlayerPrefs.HasKey(key))
            return null;
        return new Guid(GetString(key).Trim());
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

    void PutEnciphered(string key, string text)
    {
        PlayerPrefs.SetString(key, cipher.EncryptString(text));
    }

    static bool HasAll(string key, params string[] tags)
    {
        foreach (string tag in tags)
            if (!PlayerPrefs.HasKey(DerivedKey(tag, key)))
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
