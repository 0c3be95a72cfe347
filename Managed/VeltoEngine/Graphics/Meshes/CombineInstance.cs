using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VeltoEngine
{
// One input of Mesh.CombineMeshes: a mesh, one of its sub-meshes and the transform applied to it.
[StructLayout(LayoutKind.Sequential)]
public struct CombineInstance
{
    private int m_MeshInstanceID;
    private int m_SubMeshIndex;
    private Matrix4x4 m_Transform;

    public Mesh mesh
    {
        get { return InternalGetMesh(m_MeshInstanceID); }
        set { m_MeshInstanceID = value != null ? value.GetInstanceID() : 0; }
    }

    public int subMeshIndex
    {
        get { return m_SubMeshIndex; }
        set { m_SubMeshIndex = value; }
    }

    public Matrix4x4 transform
    {
        get { return m_Transform; }
        set { m_Transform = value; }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern Mesh InternalGetMesh(int instanceID);
}
}
