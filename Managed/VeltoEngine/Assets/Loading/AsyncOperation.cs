using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// Work that the engine does over several frames, such as loading a level or a bundle. Poll isDone, or yield the
// operation from a coroutine, which then resumes when it is done. The object holds one reference to the native
// operation until it is finalized.
public class AsyncOperation
{
#pragma warning disable 649
    // Written by the engine only, which finds it by name.
    internal IntPtr nativeOperation;
#pragma warning restore 649

    public AsyncOperation()
    {
    }

    // Hands the native operation to the main thread for release, once; the finalizer may call it on any thread.
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void InternalDestroy();

    ~AsyncOperation()
    {
        if (nativeOperation != IntPtr.Zero)
            InternalDestroy();
    }

    public extern bool isDone
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
