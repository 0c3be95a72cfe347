using System;
using System.Reflection;
using System.Runtime.InteropServices;

namespace VeltoEngine.Tests
{
// Lives in the end-to-end tests' game and crashes it, on keys no other probe reads. K breaks the C library's heap as a
// stray write does: a freed block's list links are written over, and a later allocation finds them, so that the
// heap's own check aborts the process in the middle of an allocation, with the heap's lock held. L has the engine's
// native code raise a segmentation fault.
public class CrashProbe : MonoBehaviour
{
    // Larger than the heap's per-thread caches take, so that the freed block goes to its shared lists.
    const int kBlockBytes = 4096;
    // The engine's own way to crash, in the mode that raises the fault.
    const int kDereferenceNull = 0;

    void Update()
    {
        if (Input.GetKeyDown(KeyCode.K))
            BreakTheHeap();
        if (Input.GetKeyDown(KeyCode.L))
        {
            Console.WriteLine("probe crash: a fault in native code");
            typeof(Application)
                .GetMethod("CommitSuicide", BindingFlags.NonPublic | BindingFlags.Static)
                .Invoke(null, new object[] {kDereferenceNull});
        }
    }

    static void BreakTheHeap()
    {
        Console.WriteLine("probe crash: breaking the heap");
        IntPtr block = Marshal.AllocHGlobal(kBlockBytes);
        // Keeps the freed block off the top of the heap, where it would merge.
        IntPtr guard = Marshal.AllocHGlobal(kBlockBytes);
        Marshal.FreeHGlobal(block);
        // The freed block's backward link, which points at its list, now points at the block itself.
        Marshal.WriteIntPtr(block, IntPtr.Size, block - 2 * IntPtr.Size);
        Marshal.AllocHGlobal(2 * kBlockBytes);
        Console.WriteLine("probe crash: the heap went on " + guard);
    }
}
}
