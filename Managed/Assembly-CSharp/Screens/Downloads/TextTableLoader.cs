using System;
using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

// Downloads the player's table bundle once the player is known and keeps its two lines of byte values: the first
// is the payload decoder's IV, the second its key. Screens wait for it before their first downloads.
public class TextTableLoader : MonoBehaviour
{
    public const string ObjectName = "TextTableLoader";
    public const string DefaultNotifyMessage = "OnTextTableLoaded";
    static readonly char[] LineBreaks = { '\r', '\n' };

    static TextTableLoader instance;

    public List<byte> firstBytes = new List<byte>();
    public List<byte> secondBytes = new List<byte>();
    public GameObject notifyTarget;
    public string notifyMessage = DefaultNotifyMessage;
    public bool loadOnStart;
    bool loaded;

    public static TextTableLoader Instance
    {
        get
        {
            if (instance != null)
                return instance;
            instance = (TextTableLoader)FindObjectOfType(typeof(TextTableLoader));
            if (instance == null)
                instance = new GameObject(ObjectName).AddComponent<TextTableLoader>();
            return instance;
        }
    }

    // The payload key of the player before a take-over goes with that player.
    public static void Forget()
    {
        if (instance == null)
            return;
        instance.firstBytes.Clear();
        instance.secondBytes.Clear();
        instance.loaded = false;
    }

    public List<byte> FirstBytes
    {
        get { return firstBytes; }
    }

    public List<byte> SecondBytes
    {
        get { return secondBytes; }
    }

    public bool IsLoaded
    {
        get { return loaded; }
        set { loaded = value; }
    }

    void Start()
    {
        DontDestroyOnLoad(gameObject);
        if (loadOnStart)
            Load();
    }

    public void LoadAndNotify(GameObject target, string message)
    {
        notifyTarget = target;
        notifyMessage = message;
        Load();
    }

    public void Load()
    {
        loaded = false;
        if (!SaveData.HasPlayerId())
        {
            DebugLog.LogWarning("TextTableLoader: there is no player yet");
            return;
        }
        AssetDownloader.Instance.LoadPlayerBundle(OnLoaded);
    }

    // A table that did not arrive, that has fewer than two lines or whose values are not bytes, is a download error
    // shown in the dialog.
    void OnLoaded(GameAssetBundleLoader.Result result)
    {
        firstBytes.Clear();
        secondBytes.Clear();
        if (result.asset == null)
        {
            DebugLog.LogError("TextTableLoader: the player's table did not arrive: " + result.message);
            GameFlowManager.ShowDownloadError(result);
            return;
        }
        var table = result.asset as TextAsset;
        List<byte> first;
        List<byte> second;
        string error = ReadTable(table == null ? null : table.text, out first, out second);
        if (error != null)
        {
            // The screens wait for the table, so a broken one must end in the dialog rather than in silence.
            result.errorCode = GameAssetBundleLoader.BrokenCode;
            result.handleType = (int)MorikErrorHandleType.ReturnToTitle;
            result.message = ServerTexts.Get(ServerTexts.DownloadBrokenKey);
            DebugLog.LogError("TextTableLoader: " + error);
            GameFlowManager.ShowDownloadError(result);
            return;
        }
        firstBytes.AddRange(first);
        secondBytes.AddRange(second);
        loaded = true;
        if (notifyTarget != null)
            notifyTarget.SendMessage(notifyMessage, SendMessageOptions.RequireReceiver);
    }

    // The two byte lines of a table's text, or why it holds none: null on success.
    public static string ReadTable(string text, out List<byte> first, out List<byte> second)
    {
        first = null;
        second = null;
        string[] lines = text == null ? new string[0] : text.Split(LineBreaks, StringSplitOptions.RemoveEmptyEntries);
        if (lines.Length < 2)
            return "the player's table has fewer than two lines: " + (text ?? "");
        if (!TryParseBytes(lines[0], out first) || !TryParseBytes(lines[1], out second))
        {
            first = null;
            second = null;
            return "the player's table holds a value that is no byte";
        }
        return null;
    }

    static bool TryParseBytes(string line, out List<byte> values)
    {
        values = new List<byte>();
        foreach (string part in line.Split(','))
        {
            byte value;
            if (!byte.TryParse(part.Trim(), NumberStyles.None, CultureInfo.InvariantCulture, out value))
                return false;
            values.Add(value);
        }
        return true;
    }
}
