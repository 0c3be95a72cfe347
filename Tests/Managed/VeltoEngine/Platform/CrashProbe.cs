using System;
using System.Reflection;
using System.Runtime.InteropServices;

namespace VeltoEngine.Tests
{
// Lives in the end-to-end tests' game and crashes it, on keys no other probe reads. K breaks the C library's heap as a
// stray write does: a block's size word is written over, and the heap's own check aborts the process as the block is
// freed, with the heap's lock held. L has the engine's native code raise a segmentation fault.
public class CrashProbe : MonoBehaviour
{
    // Larger than the heap's per-thread caches and quick lists take, so that freeing it takes the heap's lock.
    const int kBlockBytes = 4096;
    // The size the block is made to claim: still too large for those caches, and ending inside the block itself, so
    // that what the heap reads as the next block is memory this probe owns, whatever lies around the block.
    const int kClaimedBytes = 2048;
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
        int word = IntPtr.Size;
        // The size word sits just before the block; its three low bits are the heap's flags, kept as they are.
        long flags = Marshal.ReadIntPtr(block, -word).ToInt64() & 7;
        Marshal.WriteIntPtr(block, -word, new IntPtr(kClaimedBytes | flags));
        // The false next block starts the claimed size after this block's header, two words before the block; its
        // size word, one word into it, says that the block before it, this one, is already free.
        Marshal.WriteIntPtr(block, kClaimedBytes - word, new IntPtr(4 * word));
        Marshal.FreeHGlobal(block);
        Console.WriteLine("probe crash: the heap went on");
    }
}
}
