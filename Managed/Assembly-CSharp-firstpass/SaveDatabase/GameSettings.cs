using System;
using System.Collections.Generic;
using System.IO;
using System.Security.Cryptography;
using VeltoEngine;

// The settings of this installation, one "name=value" line each in settings.txt of the user's data folder. The
// key of the saved values is made on first start, at random, and kept there; the server's address and the deadline
// of a reply may be given there or, taking precedence, in an environment variable. A settings file that cannot be
// read counts as holding no settings, and is never written over; one past its bound is kept aside unread, and then
// counts as missing. Main thread only.
public static class GameSettings
{
    public const string FileName = "settings.txt";
    public const string SaveKeyName = "saveKey";
    public const string ServerUrlName = "serverUrl";
    public const string ServerUrlVariable = "MORIK_SERVER_URL";
    public const string ReplyDeadlineName = "replyDeadline";
    public const string ReplyDeadlineVariable = "MORIK_REPLY_DEADLINE";
    public const string DamagedSuffix = UserFiles.DamagedSuffix;
    // It holds a few short lines.
    public const long FileBound = UserFiles.Megabyte;
    const int SaveKeyLength = 32;
    const int UsableKeyLength = 16;
    const string SaveKeyAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

    const string UnsavedKeyPattern =
        "The settings cannot be written to {0} ({1}): nothing the game saves in this run will be readable later";
    const string UnreadablePattern = "The settings cannot be read from {0} ({1}); they count as missing";
    const string NewKeyPattern =
        "The settings in {0} hold no usable key of the saved values; a new key is made, the values saved under the " +
        "old one count as missing, and the file as it was is kept as {1}";

    static string folder;
    static string unsavedKey;
    static bool unsavedKeyLogged;

    // The folder of the settings file: the user's data folder unless set.
    public static string Folder
    {
        get { return folder ?? Application.persistentDataPath; }
        set
        {
            folder = value;
            unsavedKey = null;
            unsavedKeyLogged = false;
        }
    }

    public static string FilePath
    {
        get { return Path.Combine(Folder, FileName); }
    }

    // The value of a setting, or null; also when the file cannot be read, which is logged.
    public static string Get(string name)
    {
        Dictionary<string, string> settings;
        try
        {
            settings = Read();
        }
        catch (Exception error)
        {
            if (!(error is IOException || error is UnauthorizedAccessException))
                throw;
            Debug.LogError(string.Format(UnreadablePattern, FilePath, error.Message));
            return null;
        }
        string value;
        return settings.TryGetValue(name, out value) ? value : null;
    }

    // Writes the whole file anew, through a temporary file renamed over the old one; a file that cannot be read raises
    // and stays as it is.
    public static void Set(string name, string value)
    {
        if (name.IndexOfAny(new[] { '=', '\n', '\r' }) >= 0 || value.IndexOfAny(new[] { '\n', '\r' }) >= 0)
            throw new ArgumentException("A setting's name or value holds a line break or '='.");
        Dictionary<string, string> settings = Read();
        settings[name] = value;
        var text = new System.Text.StringBuilder();
        foreach (KeyValuePair<string, string> pair in settings)
            text.Append(pair.Key).Append('=').Append(pair.Value).Append('\n');
        if (string.IsNullOrEmpty(Folder))
            throw new IOException("no user folder can be made");
        Directory.CreateDirectory(Folder);
        string temporary = FilePath + ".new";
        UserFiles.WriteTemporary(temporary, new System.Text.UTF8Encoding(false).GetBytes(text.ToString()));
        if (File.Exists(FilePath))
            File.Replace(temporary, FilePath, null);
        else
            File.Move(temporary, FilePath);
    }

    // The key of the saved values; made and stored when there is none, or when the stored one is too short to serve
    // (a damaged file: the file as it was is then kept beside it). A key that cannot be stored (a full or read-only
    // user folder) is logged as an error, once, and serves this run alone; IsSaveKeyStored then tells so.
    public static string SaveKey
    {
        get
        {
            string key = Get(SaveKeyName);
            if (key != null && key.Length >= UsableKeyLength)
                return key;
            if (unsavedKey != null)
                return unsavedKey;
            if (key != null || File.Exists(FilePath))
                KeepDamagedCopy();
            key = MakeSaveKey();
            unsavedKey = key;
            StoreSaveKey();
            return key;
        }
    }

    // Whether the key of the saved values is kept in the settings file, so that what it enciphers can be read in a
    // later run. An unstored key is tried again: a folder that was full may have room now.
    public static bool IsSaveKeyStored()
    {
        return unsavedKey == null || StoreSaveKey();
    }

    static bool StoreSaveKey()
    {
        try
        {
            Set(SaveKeyName, unsavedKey);
        }
        catch (Exception error)
        {
            if (!(error is IOException || error is UnauthorizedAccessException))
                throw;
            if (!unsavedKeyLogged)
                Debug.LogError(string.Format(UnsavedKeyPattern, FilePath, error.Message));
            unsavedKeyLogged = true;
            return false;
        }
        unsavedKey = null;
        return true;
    }

    static void KeepDamagedCopy()
    {
        string copy = UserFiles.FindFreeDamagedPath(FilePath);
        try
        {
            File.WriteAllBytes(copy, UserFiles.ReadAllBytes(FilePath, FileBound) ?? new byte[0]);
            Debug.LogWarning(string.Format(NewKeyPattern, FilePath, copy));
        }
        catch (Exception error)
        {
            if (!(error is IOException || error is UnauthorizedAccessException))
                throw;
            Debug.LogError(string.Format(NewKeyPattern, FilePath, copy) + ": the copy failed (" + error.Message + ")");
        }
    }

    // The server's base address, ending in a slash; empty when none is set.
    public static string ServerUrl
    {
        get
        {
            string url = Environment.GetEnvironmentVariable(ServerUrlVariable);
            if (string.IsNullOrEmpty(url))
                url = Get(ServerUrlName);
            if (string.IsNullOrEmpty(url))
                return string.Empty;
            return url.EndsWith("/", StringComparison.Ordinal) ? url : url + "/";
        }
    }

    // The seconds by which a whole reply must have come (see ServerConfig.ReplyDeadline), or `fallback` when none is
    // set or the value is not a number above 0; the environment variable MORIK_REPLY_DEADLINE takes precedence.
    public static float ReplyDeadline(float fallback)
    {
        string text = Environment.GetEnvironmentVariable(ReplyDeadlineVariable);
        if (string.IsNullOrEmpty(text))
            text = Get(ReplyDeadlineName);
        float seconds;
        if (string.IsNullOrEmpty(text) ||
            !float.TryParse(text, System.Globalization.NumberStyles.Float,
                            System.Globalization.CultureInfo.InvariantCulture, out seconds) ||
            !(seconds > 0f) || float.IsInfinity(seconds))
            return fallback;
        return seconds;
    }

    static string MakeSaveKey()
    {
        var random = new byte[SaveKeyLength];
        using (var generator = new RNGCryptoServiceProvider())
            generator.GetBytes(random);
        var key = new char[SaveKeyLength];
        for (int index = 0; index < SaveKeyLength; ++index)
            key[index] = SaveKeyAlphabet[random[index] % SaveKeyAlphabet.Length];
        return new string(key);
    }

    static Dictionary<string, string> Read()
    {
        var settings = new Dictionary<string, string>();
        if (string.IsNullOrEmpty(Folder) || !File.Exists(FilePath))
            return settings;
        byte[] bytes;
        try
        {
            bytes = UserFiles.ReadAllBytes(FilePath, FileBound);
        }
        catch (FileTooLargeException tooLarge)
        {
            UserFiles.SetAside(FilePath, "settings file", tooLarge.Message);
            return settings;
        }
        if (bytes == null)
            throw new IOException("it is no plain file");
        var reader = new StreamReader(new MemoryStream(bytes), System.Text.Encoding.UTF8, true);
        for (string line = reader.ReadLine(); line != null; line = reader.ReadLine())
        {
            int equals = line.IndexOf('=');
            if (equals > 0)
                settings[line.Substring(0, equals).Trim()] = line.Substring(equals + 1).Trim();
        }
        return settings;
    }
}
