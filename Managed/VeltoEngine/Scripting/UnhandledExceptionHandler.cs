using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// Hands every exception that no handler caught to the engine. The engine hooks it once the assemblies are loaded.
public static class UnhandledExceptionHandler
{
    static void RegisterUECatcher()
    {
        AppDomain.CurrentDomain.UnhandledException += HandleUnhandledException;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void HandleUnhandledException(object sender, UnhandledExceptionEventArgs args);
}
}
