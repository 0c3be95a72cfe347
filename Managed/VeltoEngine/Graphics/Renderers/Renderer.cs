using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// What draws a game object: its materials, one for each part of its mesh.
public class Renderer : Component
{
    public extern bool castShadows
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern bool receiveShadows
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    // The first material as a copy of its own for this renderer, made at the first read; writing it makes the
    // renderer have one material at least.
    public extern Material material
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    // The first material itself, shared with whatever else uses it; null for a renderer without materials.
    public extern Material sharedMaterial
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    // A new array at each read.
    public extern Material[] sharedMaterials
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }
}
}
