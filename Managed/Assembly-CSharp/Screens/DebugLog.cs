using System;
using VeltoEngine;
using Object = VeltoEngine.Object;

// The one doorway through which the game's own code logs and draws debug lines. Every call does its work only in a
// debug build, asking the build kind anew each time; a release build prints and draws nothing of the game's.
public static class DebugLog
{
    public static bool IsEnabled
    {
        get { return Debug.isDebugBuild; }
    }

    public static void Log(object message)
    {
        if (IsEnabled)
            Debug.Log(message);
    }

    public static void LogWithObject(object message, Object context)
    {
        if (IsEnabled)
            Debug.Log(message, context);
    }

    public static void LogError(object message)
    {
        if (IsEnabled)
            Debug.LogError(message);
    }

    public static void LogErrorWithObject(object message, Object context)
    {
        if (IsEnabled)
            Debug.LogError(message, context);
    }

    public static void LogWarning(object message)
    {
        if (IsEnabled)
            Debug.LogWarning(message);
    }

    public static void LogWarningWithObject(object message, Object context)
    {
        if (IsEnabled)
            Debug.LogWarning(message, context);
    }

    public static void LogException(Exception exception)
    {
        if (IsEnabled)
            Debug.LogException(exception);
    }

    public static void LogExceptionWithObject(Exception exception, Object context)
    {
        if (IsEnabled)
            Debug.LogException(exception, context);
    }

    public static void DrawLine(Vector3 start, Vector3 end)
    {
        if (IsEnabled)
            Debug.DrawLine(start, end);
    }

    public static void DrawLine(Vector3 start, Vector3 end, Color color)
    {
        if (IsEnabled)
            Debug.DrawLine(start, end, color);
    }

    public static void Break()
    {
        if (IsEnabled)
            Debug.Break();
    }
}
