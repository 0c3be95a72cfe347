using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// Geometry: vertex channels, sub-meshes of indices and skinning data, held by the engine. Every getter hands out a new
// array and every setter copies a whole one; the engine checks and reports everything. Main thread only.
public sealed class Mesh : Object
{
    public Mesh()
    {
        Internal_Create(this);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern void Internal_Create(Mesh mono);

    // With keepChannels the set of vertex channels is kept for the next vertex arrays.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void Clear(bool keepChannels);

    public void Clear()
    {
        Clear(true);
    }

    public extern bool isReadable
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    internal extern bool canAccess
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern Vector3[] vertices
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern Vector3[] normals
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern Vector4[] tangents
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern Vector2[] uv
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern Vector2[] uv2
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    // The second texture coordinates under another name.
    public Vector2[] uv1
    {
        get { return uv2; }
        set { uv2 = value; }
    }

    public Bounds bounds
    {
        get
        {
            Bounds value;
            INTERNAL_get_bounds(out value);
            return value;
        }
        set { INTERNAL_set_bounds(ref value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    private extern void INTERNAL_get_bounds(out Bounds value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    private extern void INTERNAL_set_bounds(ref Bounds value);

    public extern Color[] colors
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern Color32[] colors32
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void RecalculateBounds();

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void RecalculateNormals();

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void Optimize();

    // All sub-meshes' triangles; setting them makes the mesh one sub-mesh.
    public extern int[] triangles
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern int[] GetTriangles(int submesh);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void SetTriangles(int[] triangles, int submesh);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern int[] GetIndices(int submesh);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void SetIndices(int[] indices, MeshTopology topology, int submesh);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern MeshTopology GetTopology(int submesh);

    public extern int vertexCount
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern int subMeshCount
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void SetTriangleStrip(int[] triangles, int submesh);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern int[] GetTriangleStrip(int submesh);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void CombineMeshes(CombineInstance[] combine, bool mergeSubMeshes, bool useMatrices);

    public void CombineMeshes(CombineInstance[] combine, bool mergeSubMeshes)
    {
        CombineMeshes(combine, mergeSubMeshes, true);
    }

    public void CombineMeshes(CombineInstance[] combine)
    {
        CombineMeshes(combine, true, true);
    }

    public extern BoneWeight[] boneWeights
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern Matrix4x4[] bindposes
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void MarkDynamic();
}
}
