using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The handle of a running coroutine. Yielding it waits until that coroutine has finished; a handle kept after the end
// still answers that it has. Made by the engine only.
public sealed class Coroutine : YieldInstruction
{
#pragma warning disable 169, 649
    // Written by the engine only, which finds it by name.
    IntPtr nativeCoroutine;
#pragma warning restore 169, 649

    Coroutine()
    {
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void ReleaseCoroutine();

    ~Coroutine()
    {
        ReleaseCoroutine();
    }
}
}
