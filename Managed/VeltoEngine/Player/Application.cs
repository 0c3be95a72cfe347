using System;
using System.Runtime.CompilerServices;
using System.Text;

namespace VeltoEngine
{
// The application: its levels, its folders and version, quitting, addresses, the frame rate, and a callback that
// hears every log message. Main thread only.
public static class Application
{
    public delegate void LogCallback(string condition, string stackTrace, LogType type);

    static LogCallback s_LogCallback;

    const string ArgumentSeparator = ",";

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void Quit();

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void CancelQuit();

    public static extern int loadedLevel
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern string loadedLevelName
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static void LoadLevel(int index)
    {
        LoadLevelAsync(null, index, false, true);
    }

    public static void LoadLevel(string name)
    {
        LoadLevelAsync(name, -1, false, true);
    }

    public static AsyncOperation LoadLevelAsync(int index)
    {
        return LoadLevelAsync(null, index, false, false);
    }

    public static AsyncOperation LoadLevelAsync(string levelName)
    {
        return LoadLevelAsync(levelName, -1, false, false);
    }

    public static AsyncOperation LoadLevelAdditiveAsync(int index)
    {
        return LoadLevelAsync(null, index, true, false);
    }

    public static AsyncOperation LoadLevelAdditiveAsync(string levelName)
    {
        return LoadLevelAsync(levelName, -1, true, false);
    }

    // Null, with the reason logged, for a level that the build does not hold.
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern AsyncOperation LoadLevelAsync(string monoLevelName, int index, bool additive, bool mustCompleteNextFrame);

    public static void LoadLevelAdditive(int index)
    {
        LoadLevelAsync(null, index, true, true);
    }

    public static void LoadLevelAdditive(string name)
    {
        LoadLevelAsync(name, -1, true, true);
    }

    public static extern bool isLoadingLevel
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern int levelCount
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern float GetStreamProgressForLevelByName(string levelName);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern float GetStreamProgressForLevel(int levelIndex);

    public static float GetStreamProgressForLevel(string levelName)
    {
        return GetStreamProgressForLevelByName(levelName);
    }

    public static extern int streamedBytes
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool CanStreamedLevelBeLoadedByName(string levelName);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern bool CanStreamedLevelBeLoaded(int levelIndex);

    public static bool CanStreamedLevelBeLoaded(string levelName)
    {
        return CanStreamedLevelBeLoadedByName(levelName);
    }

    public static extern bool isPlaying
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern bool isEditor
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern bool isWebPlayer
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern RuntimePlatform platform
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // Written when the player next renders, under the folder of the application's documents; the size factor
    // enlarges it, from 0 to 16.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void CaptureScreenshot(string filename, int superSize);

    public static void CaptureScreenshot(string filename)
    {
        CaptureScreenshot(filename, 0);
    }

    public static extern bool runInBackground
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public static bool isPlayer
    {
        get { return !isEditor; }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void DontDestroyOnLoad(Object mono);

    public static extern string dataPath
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern string streamingAssetsPath
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern string persistentDataPath
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern string temporaryCachePath
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern string srcValue
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern string absoluteURL
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static string absoluteUrl
    {
        get { return absoluteURL; }
    }

    // Only logged: the player has no page to call into.
    public static void ExternalCall(string functionName, params object[] args)
    {
        Internal_ExternalCall(BuildExternalCallText(functionName, args));
    }

    static string BuildExternalCallText(string functionName, object[] args)
    {
        var text = new StringBuilder(functionName).Append('(');
        for (int i = 0; args != null && i < args.Length; ++i)
        {
            if (i > 0)
                text.Append(ArgumentSeparator);
            AppendLiteral(text, args[i]);
        }
        return text.Append(')').Append(';').ToString();
    }

    static void AppendLiteral(StringBuilder text, object value)
    {
        if (value == null)
            text.Append("null");
        else if (value is string)
            text.Append('"').Append(((string)value).Replace("\\", "\\\\").Replace("\"", "\\\"")).Append('"');
        else if (value is bool)
            text.Append((bool)value ? "true" : "false");
        else if (value is IFormattable)
            text.Append(((IFormattable)value).ToString(null, System.Globalization.CultureInfo.InvariantCulture));
        else
            text.Append('"').Append(value.ToString().Replace("\\", "\\\\").Replace("\"", "\\\"")).Append('"');
    }

    public static void ExternalEval(string script)
    {
        if (script.Length > 0 && script[script.Length - 1] != ';')
            script += ';';
        Internal_ExternalCall(script);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_ExternalCall(string script);

    public static extern string veltoVersion
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int GetBuildVeltoVersion();

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int GetNumericVeltoVersion(string version);

    public static extern bool webSecurityEnabled
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern string webSecurityHostUrl
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void OpenURL(string url);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void CommitSuicide(int mode);

    public static extern int targetFrameRate
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public static extern SystemLanguage systemLanguage
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // Null removes the handler.
    public static void RegisterLogCallback(LogCallback handler)
    {
        s_LogCallback = handler;
        SetLogCallbackDefined(handler != null, false);
    }

    // The handler hears the messages of every thread.
    public static void RegisterLogCallbackThreaded(LogCallback handler)
    {
        s_LogCallback = handler;
        SetLogCallbackDefined(handler != null, true);
    }

    // Called by the engine for each message.
    static void CallLogCallback(string logString, string stackTrace, LogType type)
    {
        LogCallback handler = s_LogCallback;
        if (handler != null)
            handler(logString, stackTrace, type);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetLogCallbackDefined(bool defined, bool threaded);

    public static extern ThreadPriority backgroundLoadingPriority
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public static extern NetworkReachability internetReachability
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern AsyncOperation RequestUserAuthorization(UserAuthorization mode);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern bool HasUserAuthorization(UserAuthorization mode);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void ReplyToUserAuthorizationRequest(bool reply, bool remember);

    internal static void ReplyToUserAuthorizationRequest(bool reply)
    {
        ReplyToUserAuthorizationRequest(reply, false);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int GetUserAuthorizationRequestMode_Internal();

    internal static UserAuthorization userAuthorizationRequestMode
    {
        get { return (UserAuthorization)GetUserAuthorizationRequestMode_Internal(); }
    }
}
}
