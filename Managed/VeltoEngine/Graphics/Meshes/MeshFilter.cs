using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// Names the mesh that the mesh renderer of the game object draws.
public sealed class MeshFilter : Component
{
    // The filter's own mesh: a copy of the shared one made at the first read, or an empty one without a shared one.
    public extern Mesh mesh
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern Mesh sharedMesh
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }
}
}
