using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Text;
using VeltoEngine;

// The game's readers of outside bytes, each as one fuzz input drives it. A reader may refuse an input in the way it
// documents and its caller handles; anything else that it throws, and any promise of the reader that the result
// breaks, leaves this class as an exception, which the native fuzz target turns into a kept finding. Main thread only.
public static class FuzzedReaders
{
    const string ReaderFolderName = "fuzzed-reader";
    const string SavedValueKey = "fuzzed";
    // The seeds of the saved values are enciphered under this key.
    const string SeedSaveKey = "FuzzedSavedValueKey0123456789abc";
    const string SavedValueFolderName = "saved-values";
    const int ChartLanes = 4;

    static Type[] replyTypes;
    static SaveDatabaseStore savedValues;

    // Before the first input: what the readers make once and keep, the saved-value store with its key and the script
    // of the play screen.
    public static void Prepare()
    {
        string folder = Path.Combine(Application.persistentDataPath, SavedValueFolderName);
        Directory.CreateDirectory(folder);
        File.WriteAllText(Path.Combine(folder, GameSettings.FileName),
                          GameSettings.SaveKeyName + "=" + SeedSaveKey + "\n");
        GameSettings.Folder = folder;
        savedValues = SaveDatabaseStore.Instance;
        Chart(new byte[0]);
    }

    // The settings file: its values, the server's address and the key of the saved values, which must come out usable
    // and stay the same once it is stored; a setting written next must not cost the file its other settings.
    public static void SettingsFile(byte[] data)
    {
        GameSettings.Folder = FreshFolder();
        File.WriteAllBytes(GameSettings.FilePath, data);
        GameSettings.Get(GameSettings.ServerUrlName);
        string url = GameSettings.ServerUrl;
        if (url.Length != 0 && !url.EndsWith("/", StringComparison.Ordinal))
            throw new InvalidOperationException("The server's address does not end in a slash: " + url);
        string key = GameSettings.SaveKey;
        new SaveDatabaseCipher(key);
        if (GameSettings.IsSaveKeyStored() && GameSettings.SaveKey != key)
            throw new InvalidOperationException("The stored key of the saved values changed between two reads.");
        string address = GameSettings.Get(GameSettings.ServerUrlName);
        GameSettings.Set("fuzzedName", "fuzzed value");
        if (GameSettings.Get("fuzzedName") != "fuzzed value" ||
            GameSettings.Get(GameSettings.ServerUrlName) != address ||
            GameSettings.Get(GameSettings.SaveKeyName) != key)
            throw new InvalidOperationException("Writing a setting changed what the file held.");
    }

    // The saved-value store over a stored entry that came from outside: every typed read of it counts a value that
    // does not decipher or parse as missing. A text that the store enciphers must decipher as it was.
    public static void SavedValue(byte[] data)
    {
        SaveDatabaseStore store = savedValues;
        string stored = Encoding.UTF8.GetString(data);
        PlayerPrefs.SetString(SavedValueKey, stored);
        store.GetString(SavedValueKey);
        store.GetInt(SavedValueKey, 0);
        store.GetFloat(SavedValueKey, 0.0f);
        store.GetBool(SavedValueKey, false);
        store.GetBytes(SavedValueKey);
        store.GetGuid(SavedValueKey);
        store.GetPlainBytes(SavedValueKey);
        store.GetPlainGuid(SavedValueKey);
        var cipher = new SaveDatabaseCipher(SeedSaveKey);
        string text = Encoding.Unicode.GetString(data);
        if (text.Length != 0 && IsWellFormed(text) && cipher.DecryptString(cipher.EncryptString(text)) != text)
            throw new InvalidOperationException("A saved text did not decipher as it was.");
    }

    // A reply of the game's server: the first byte picks the class that the rest is mapped onto, as its status line
    // and JSON text. Mapping fails only with the mapper's own exception, and the log gets only a long reply's head.
    public static void ServerReply(byte[] data)
    {
        if (data.Length == 0)
            return;
        Type[] types = ReplyTypes();
        Type type = types[data[0] % types.Length];
        string text = Encoding.UTF8.GetString(data, 1, data.Length - 1);
        int split = text.IndexOf("\n\n", StringComparison.Ordinal);
        string headers = split < 0 ? text : text.Substring(0, split);
        string body = split < 0 ? text : text.Substring(split + 2);
        int status;
        string line;
        if (WWW.ParseHeaderText(headers).TryGetValue(MorikAPIResponse.StatusHeader, out line) &&
            MorikAPIResponse.TryReadStatusLine(line, out status) && (status < 0 || status > 999))
            throw new InvalidOperationException("The status line " + line + " gave " + status);
        // Only the head of a long reply reaches the log.
        if (MorikAPIResponse.LoggedText(body).Length > MorikAPIResponse.LoggedHeadLength + 64)
            throw new InvalidOperationException("A reply of " + body.Length + " characters was logged whole.");
        MethodInfo fromJson = typeof(JsonHelper).GetMethod("FromJson").MakeGenericMethod(type);
        try
        {
            object reply = fromJson.Invoke(null, new object[] { body });
            if (reply != null)
                JsonHelper.ToJson(reply);
        }
        catch (TargetInvocationException error)
        {
            if (!(error.InnerException is JsonMappingException))
                throw new InvalidOperationException("Mapping a reply onto " + type.Name + " failed outside the " +
                                                    "mapper's own exception: " + error.InnerException,
                                                    error.InnerException);
        }
    }

    // A song's chart, read as the play screen reads it: the notes and tempo changes read stay, every note lies on a
    // lane of the screen, and a chain's links run forward and back (chains may merge), so that its walks end.
    public static void Chart(byte[] data)
    {
        var holder = new GameObject("fuzzed chart");
        try
        {
            var play = holder.AddComponent<SimpleMainUpdate>();
            play.laneCount = ChartLanes;
            play.laneX = new float[ChartLanes];
            Call(play, "ResetChart");
            Call(play, "ReadChart", Encoding.UTF8.GetString(data));
            play.LinkNotes();
            CheckChart(play);
        }
        finally
        {
            VeltoEngine.Object.DestroyImmediate(holder);
        }
    }

    // The player's key table: either two lines of byte values or a table that the game reports as broken.
    public static void KeyTable(byte[] data)
    {
        List<byte> first;
        List<byte> second;
        if (TextTableLoader.ReadTable(Encoding.UTF8.GetString(data), out first, out second) == null &&
            (first == null || second == null))
            throw new InvalidOperationException("A table that read holds no lines.");
    }

    static void CheckChart(SimpleMainUpdate play)
    {
        if (play.notes.Length != play.noteCount || play.tempoList.Length != play.tempoCount)
            throw new InvalidOperationException("The chart's counts differ from its tables.");
        for (int i = 0; i < play.notes.Length; ++i)
        {
            ChartNote note = play.notes[i];
            if (note.lane < 0 || note.lane >= ChartLanes)
                throw new InvalidOperationException("A note lies on lane " + note.lane);
            if ((note.next >= 0 && note.next <= i) || note.next >= play.notes.Length || note.prev >= i)
                throw new InvalidOperationException("A chain runs backwards at note " + i);
        }
        foreach (BPMData tempo in play.tempoList)
            if (!(tempo.bpm > 0.0f))
                throw new InvalidOperationException("A tempo of " + tempo.bpm);
    }

    static void Call(object target, string name, params object[] arguments)
    {
        MethodInfo method = target.GetType().GetMethod(name, BindingFlags.Instance | BindingFlags.NonPublic |
                                                                 BindingFlags.Public);
        try
        {
            method.Invoke(target, arguments);
        }
        catch (TargetInvocationException error)
        {
            throw new InvalidOperationException(name + " threw: " + error.InnerException, error.InnerException);
        }
    }

    static Type[] ReplyTypes()
    {
        if (replyTypes != null)
            return replyTypes;
        var found = new List<Type>();
        foreach (Type type in typeof(MorikAPIResponse).Assembly.GetTypes())
            if (type.IsSubclassOf(typeof(MorikAPIResponse)) && !type.IsAbstract &&
                type.GetConstructor(Type.EmptyTypes) != null)
                found.Add(type);
        found.Sort((a, b) => string.CompareOrdinal(a.Name, b.Name));
        replyTypes = found.ToArray();
        return replyTypes;
    }

    static bool IsWellFormed(string text)
    {
        for (int index = 0; index < text.Length; ++index)
        {
            if (char.IsHighSurrogate(text[index]) && index + 1 < text.Length && char.IsLowSurrogate(text[index + 1]))
                ++index;
            else if (char.IsSurrogate(text[index]))
                return false;
        }
        return true;
    }

    static string FreshFolder()
    {
        string folder = Path.Combine(Application.persistentDataPath, ReaderFolderName);
        if (Directory.Exists(folder))
            Directory.Delete(folder, true);
        Directory.CreateDirectory(folder);
        return folder;
    }
}
