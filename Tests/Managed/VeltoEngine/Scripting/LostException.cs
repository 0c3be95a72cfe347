using System;
using System.Reflection;

namespace VeltoEngine.Tests
{
// Hands an exception to the engine's handler of exceptions that no script caught, on the calling thread: for the
// native test of what the engine does when that is its main thread.
public static class LostException
{
    public static void ReachTheHandler()
    {
        MethodInfo handler = typeof(UnhandledExceptionHandler)
                                 .GetMethod("HandleUnhandledException", BindingFlags.NonPublic | BindingFlags.Static);
        var arguments = new UnhandledExceptionEventArgs(new InvalidOperationException("lost on the main thread"), true);
        handler.Invoke(null, new object[] {null, arguments});
    }
}
}
