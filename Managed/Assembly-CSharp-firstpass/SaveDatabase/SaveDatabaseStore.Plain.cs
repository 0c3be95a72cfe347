using System;
using VeltoEngine;

// The plain family: values in their own preferences type, not enciphered. Every setter flushes. A value that does not
// parse counts as missing, as in the enciphered family.
public partial class SaveDatabaseStore
{
    public void SetPlainString(string key, string value)
    {
        PlayerPrefs.SetString(key, value);
        Flush(key);
    }

    public void SetPlainInt(string key, int value)
    {
        PlayerPrefs.SetInt(key, value);
        Flush(key);
    }

    public void SetPlainFloat(string key, float value)
    {
        PlayerPrefs.SetFloat(key, value);
        Flush(key);
    }

    public void SetPlainBool(string key, bool value)
    {
        SetPlainInt(key, value ? 1 : 0);
    }

    public void SetPlainBytes(string key, byte[] value)
    {
        SetPlainString(key, Convert.ToBase64String(value));
    }

    public void SetPlainGuid(string key, Guid value)
    {
        SetPlainString(key, value.ToString());
    }

    public void SetPlainVector2(string key, Vector2 value)
    {
        PlayerPrefs.SetFloat(DerivedKey(XTag, key), value.x);
        PlayerPrefs.SetFloat(DerivedKey(YTag, key), value.y);
        Flush(key);
    }

    public void SetPlainVector3(string key, Vector3 value)
    {
        PlayerPrefs.SetFloat(DerivedKey(XTag, key), value.x);
        PlayerPrefs.SetFloat(DerivedKey(YTag, key), value.y);
        PlayerPrefs.SetFloat(DerivedKey(ZTag, key), value.z);
        Flush(key);
    }

    public void SetPlainVector4(string key, Vector4 value)
    {
        PlayerPrefs.SetFloat(DerivedKey(XTag, key), value.x);
        PlayerPrefs.SetFloat(DerivedKey(YTag, key), value.y);
        PlayerPrefs.SetFloat(DerivedKey(ZTag, key), value.z);
        PlayerPrefs.SetFloat(DerivedKey(WTag, key), value.w);
        Flush(key);
    }

    // Width and height under their own keys, the PNG's Base64 text under the key itself.
    public void SetTexture(string key, Texture2D texture)
    {
        PlayerPrefs.SetInt(DerivedKey(WidthTag, key), texture.width);
        PlayerPrefs.SetInt(DerivedKey(HeightTag, key), texture.height);
        PlayerPrefs.SetString(key, Convert.ToBase64String(texture.EncodeToPNG()));
        Flush(key);
    }

    public string GetPlainString(string key)
    {
        return PlayerPrefs.HasKey(key) ? PlayerPrefs.GetString(key) : string.Empty;
    }

    public int GetPlainInt(string key, int defaultValue)
    {
        return PlayerPrefs.GetInt(key, defaultValue);
    }

    public float GetPlainFloat(string key, float defaultValue)
    {
        return PlayerPrefs.GetFloat(key, defaultValue);
    }

    public bool GetPlainBool(string key, bool defaultValue)
    {
        return PlayerPrefs.HasKey(key) ? PlayerPrefs.GetInt(key, 0) == 1 : defaultValue;
    }

    public byte[] GetPlainBytes(string key)
    {
        return PlayerPrefs.HasKey(key) ? Parse(key, PlayerPrefs.GetString(key), Convert.FromBase64String, null) : null;
    }

    public Guid? GetPlainGuid(string key)
    {
        if (!PlayerPrefs.HasKey(key))
            return null;
        return Parse<Guid?>(key, PlayerPrefs.GetString(key), text => new Guid(text.Trim()), null);
    }

    public Vector2 GetPlainVector2(string key)
    {
        if (!HasAll(key, XTag, YTag))
            return Vector2.zero;
        return new Vector2(PlayerPrefs.GetFloat(DerivedKey(XTag, key)), PlayerPrefs.GetFloat(DerivedKey(YTag, key)));
    }

    public Vector3 GetPlainVector3(string key)
    {
        if (!HasAll(key, XTag, YTag, ZTag))
            return Vector3.zero;
        return new Vector3(PlayerPrefs.GetFloat(DerivedKey(XTag, key)), PlayerPrefs.GetFloat(DerivedKey(YTag, key)),
                           PlayerPrefs.GetFloat(DerivedKey(ZTag, key)));
    }

    public Vector4 GetPlainVector4(string key)
    {
        if (!HasAll(key, XTag, YTag, ZTag, WTag))
            return Vector4.zero;
        return new Vector4(PlayerPrefs.GetFloat(DerivedKey(XTag, key)), PlayerPrefs.GetFloat(DerivedKey(YTag, key)),
                           PlayerPrefs.GetFloat(DerivedKey(ZTag, key)), PlayerPrefs.GetFloat(DerivedKey(WTag, key)));
    }

    public Texture2D GetTexture(string key)
    {
        byte[] png = GetPlainBytes(key);
        if (png == null)
            return null;
        var texture = new Texture2D(PlayerPrefs.GetInt(DerivedKey(WidthTag, key), 0),
                                    PlayerPrefs.GetInt(DerivedKey(HeightTag, key), 0));
        texture.LoadImage(png);
        return texture;
    }
}
