using System.Reflection;

namespace VeltoEngine.Tests
{
// Logs at each level through the Debug class, for the native test of where script messages are printed.
public static class DebugLogger
{
    public static void LogEachLevel()
    {
        var context = new GameObject("Context");
        Debug.Log("tap", context);
        Debug.LogWarning("late", context);
        Debug.LogError("miss", context);
        // A level the overloads never pass is logged as an error.
        typeof(Debug)
            .GetMethod("Internal_Log", BindingFlags.NonPublic | BindingFlags.Static)
            .Invoke(null, new object[] {7, "odd", null});
        Object.DestroyImmediate(context);
    }
}
}
