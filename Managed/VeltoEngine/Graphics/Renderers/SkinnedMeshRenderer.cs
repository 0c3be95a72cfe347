using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A renderer that deforms its mesh by the transforms of its bones.
public class SkinnedMeshRenderer : Renderer
{
    // A new array at each read; null clears the list.
    public extern Transform[] bones
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern Transform rootBone
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern SkinQuality quality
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

    // Whether the mesh is skinned while no camera sees it.
    public extern bool updateWhenOffscreen
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public Bounds localBounds
    {
        get
        {
            Bounds value = new Bounds();
            INTERNAL_get_localBounds(out value);
            return value;
        }
        set { INTERNAL_set_localBounds(ref value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_localBounds(out Bounds value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_set_localBounds(ref Bounds value);

    // Writes the current pose into the mesh.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void BakeMesh(Mesh mesh);

    public bool alwaysTrue
    {
        get { return true; }
        set { }
    }
}
}
