using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
public sealed class PlayerPrefsException : Exception
{
    public PlayerPrefsException(string error) : base(error)
    {
    }
}

// Small named values kept across runs. A value of another kind than asked for reads as the default. The engine
// writes them when the application loses focus, when it quits, and on Save.
public sealed class PlayerPrefs
{
    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern bool TrySetInt(string key, int value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern bool TrySetFloat(string key, float value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern bool TrySetSetString(string key, string value);

    public static void SetInt(string key, int value)
    {
        if (!TrySetInt(key, value))
            throw new PlayerPrefsException("Could not store preference value");
    }

    public static void SetFloat(string key, float value)
    {
        if (!TrySetFloat(key, value))
            throw new PlayerPrefsException("Could not store preference value");
    }

    public static void SetString(string key, string value)
    {
        if (!TrySetSetString(key, value))
            throw new PlayerPrefsException("Could not store preference value");
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern int GetInt(string key, int defaultValue);

    public static int GetInt(string key)
    {
        return GetInt(key, 0);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern float GetFloat(string key, float defaultValue);

    public static float GetFloat(string key)
    {
        return GetFloat(key, 0.0f);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern string GetString(string key, string defaultValue);

    public static string GetString(string key)
    {
        return GetString(key, "");
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern bool HasKey(string key);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void DeleteKey(string key);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void DeleteAll();

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern string TrySave();

    // Writes the values to storage. When they cannot be written (a full or read-only disk) the exception tells what
    // failed and why; the values stay in memory and the next save that succeeds writes them.
    public static void Save()
    {
        string failure = TrySave();
        if (failure != null)
            throw new PlayerPrefsException(failure);
    }
}
}
