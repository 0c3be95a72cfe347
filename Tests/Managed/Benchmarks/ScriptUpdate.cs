using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine.Benchmarks
{
// The script of the script-update benchmark: each frame it moves its game object a little along x. It keeps its
// transform from Awake on, as scripts keep the transform's wrapper. The benchmark's program binds the calls, which
// stand in for the transform's own.
public class Mover : MonoBehaviour
{
    IntPtr transform;

    void Awake()
    {
        transform = BenchmarkCalls.GetTransform(this);
    }

    void Update()
    {
        Vector3 position;
        BenchmarkCalls.GetPosition(transform, out position);
        position.x += 0.001f;
        BenchmarkCalls.SetPosition(transform, ref position);
    }
}

public static class BenchmarkCalls
{
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern IntPtr GetTransform(Component component);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void GetPosition(IntPtr transform, out Vector3 position);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void SetPosition(IntPtr transform, ref Vector3 position);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Empty0();

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Empty1();

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Empty2();

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Empty3();

    // The floor: what a call from the engine into a script that makes four calls back costs at the least.
    public static void FourEmptyCalls()
    {
        Empty0();
        Empty1();
        Empty2();
        Empty3();
    }
}
}
