using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The log of scripts. A message is any object, logged as its ToString; the context names the object concerned.
// Lines and breaks have no effect in the player.
public static class Debug
{
    const int LevelLog = 0;
    const int LevelWarning = 1;
    const int LevelError = 2;
    const string NullMessage = "Null";

    public static void DrawLine(Vector3 start, Vector3 end, Color color)
    {
        INTERNAL_CALL_DrawLine(ref start, ref end, ref color, 0.0f, true);
    }

    public static void DrawLine(Vector3 start, Vector3 end)
    {
        DrawLine(start, end, Color.white);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_DrawLine(ref Vector3 start, ref Vector3 end, ref Color color, float duration,
                                              bool depthTest);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void Break();

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_Log(int level, string msg, Object obj);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_LogException(Exception exception, Object obj);

    public static void Log(object message)
    {
        Internal_Log(LevelLog, message != null ? message.ToString() : NullMessage, null);
    }

    public static void Log(object message, Object context)
    {
        Internal_Log(LevelLog, message != null ? message.ToString() : NullMessage, context);
    }

    public static void LogError(object message)
    {
        Internal_Log(LevelError, message != null ? message.ToString() : NullMessage, null);
    }

    public static void LogError(object message, Object context)
    {
        Internal_Log(LevelError, message.ToString(), context);
    }

    public static void LogException(Exception exception)
    {
        Internal_LogException(exception, null);
    }

    public static void LogException(Exception exception, Object context)
    {
        Internal_LogException(exception, context);
    }

    public static void LogWarning(object message)
    {
        Internal_Log(LevelWarning, message.ToString(), null);
    }

    public static void LogWarning(object message, Object context)
    {
        Internal_Log(LevelWarning, message.ToString(), context);
    }

    public static extern bool isDebugBuild
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
