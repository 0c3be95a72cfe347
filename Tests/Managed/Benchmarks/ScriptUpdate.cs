using System.Runtime.CompilerServices;

namespace VeltoEngine.Benchmarks
{
// The script of the script-update benchmark: each frame it moves its game object a little along x. It keeps its
// transform from Awake on, as scripts do.
public class Mover : MonoBehaviour
{
    Transform moved;

    void Awake()
    {
        moved = transform;
    }

    void Update()
    {
        Vector3 position = moved.position;
        position.x += 0.001f;
        moved.position = position;
    }
}

public static class BenchmarkCalls
{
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
