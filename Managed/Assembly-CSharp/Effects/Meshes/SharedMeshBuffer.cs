using System;
using VeltoEngine;

namespace Glimmer
{
// The vertex, UV, colour and index arrays of the one mesh through which an effect draws every particle of one material.
// Render objects reserve fixed blocks of it while the effect initialises and write only into their own block, raising
// the dirty flags; once a frame the effect calls Apply, which hands the changed arrays to the mesh (the engine copies
// them during the call). The arrays only grow, in steps of kGrowthStep elements. Main thread only.
public partial class SharedMeshBuffer
{
    public const int kGrowthStep = 108;
    // The mesh indexes its vertices in 16 bits.
    public const int kMaxVertices = 65535;
    const int kInitialVertices = 4;
    const int kInitialIndices = 6;

    public Vector3[] vertices;
    public int[] indices;
    public Vector2[] uvs;
    public Color[] colors;
    public Mesh mesh;
    public Material material;
    public bool indicesDirty;
    public bool colorsDirty;
    public bool uvsDirty;
    public bool verticesDirty;
    public int vertexCapacity;
    public int verticesTaken;
    public int indexCapacity;
    public int indicesTaken;
    public bool sizeChanged;
    bool reportedOverflow;

    public SharedMeshBuffer(Mesh mesh, Material material)
    {
        this.mesh = mesh;
        this.material = material;
        indicesDirty = true;
        colorsDirty = true;
        uvsDirty = true;
        verticesDirty = true;
        sizeChanged = false;
        verticesTaken = 0;
        indicesTaken = 0;
        vertexCapacity = kInitialVertices;
        indexCapacity = kInitialIndices;
        vertices = new Vector3[kInitialVertices];
        uvs = new Vector2[kInitialVertices];
        colors = new Color[kInitialVertices];
        indices = new int[kInitialIndices];
    }

    // Hands out the next `vertexCount` vertices and `indexCount` indices. An exact fit still grows the arrays.
    public MeshBufferBlock Reserve(int vertexCount, int indexCount)
    {
        int vertexGrowth = verticesTaken + vertexCount >= vertexCapacity ? (vertexCount / kGrowthStep + 1) * kGrowthStep : 0;
        int indexGrowth = indicesTaken + indexCount >= indexCapacity ? (indexCount / kGrowthStep + 1) * kGrowthStep : 0;
        verticesTaken += vertexCount;
        indicesTaken += indexCount;
        if (vertexGrowth != 0 || indexGrowth != 0)
        {
            Array.Resize(ref vertices, vertexCapacity + vertexGrowth);
            Array.Resize(ref uvs, vertexCapacity + vertexGrowth);
            Array.Resize(ref colors, vertexCapacity + vertexGrowth);
            Array.Resize(ref indices, indexCapacity + indexGrowth);
            sizeChanged = true;
            indicesDirty = true;
            colorsDirty = true;
            uvsDirty = true;
            verticesDirty = true;
            vertexCapacity += vertexGrowth;
            indexCapacity += indexGrowth;
        }
        if (vertexCapacity > kMaxVertices && !reportedOverflow)
        {
            reportedOverflow = true;
            DebugLog.LogError("Effect mesh of " + (material != null ? material.name : "no material") + " holds " +
                              vertexCapacity + " vertices, more than a mesh takes (" + kMaxVertices +
                              "); it will not be drawn");
        }
        return new MeshBufferBlock(this, verticesTaken - vertexCount, vertexCount, indicesTaken - indexCount, indexCount);
    }

    public ConeFan AddConeFan(Vector2 size, int sides, float tilt, Vector3 axis, float refreshRate, bool animated,
                              AnimationCurve tiltCurve, ParticleNode node)
    {
        sides = ConeFan.UsableSides(sides);
        MeshBufferBlock block = Reserve(2 * (sides + 1), 6 * sides);
        var cone = new ConeFan(block, size, sides, tilt, axis, refreshRate);
        cone.animated = animated;
        cone.tiltCurve = tiltCurve;
        cone.node = node;
        return cone;
    }

    public PooledMesh AddPooledMesh(Mesh sourceMesh, Vector3 direction, float refreshRate, ParticleNode node)
    {
        int vertexCount = sourceMesh != null ? sourceMesh.vertices.Length : 0;
        int indexCount = sourceMesh != null ? sourceMesh.triangles.Length : 0;
        MeshBufferBlock block = Reserve(vertexCount, indexCount);
        return new PooledMesh(block, sourceMesh, direction, refreshRate, node);
    }

    public Material GetDrawMaterial()
    {
        return material;
    }

    // Vertices always, the other arrays when changed; vertices before triangles, so that no index passes the end. A
    // buffer past the mesh's limit was reported when it grew and is not sent: the mesh would refuse it every frame.
    public void Apply()
    {
        if (mesh == null || vertexCapacity > kMaxVertices)
            return;
        if (sizeChanged)
            mesh.Clear();
        mesh.vertices = vertices;
        if (uvsDirty)
            mesh.uv = uvs;
        if (colorsDirty)
            mesh.colors = colors;
        if (indicesDirty)
            mesh.triangles = indices;
        mesh.RecalculateBounds();
        sizeChanged = false;
        indicesDirty = false;
        colorsDirty = false;
        uvsDirty = false;
        verticesDirty = false;
    }
}
}
