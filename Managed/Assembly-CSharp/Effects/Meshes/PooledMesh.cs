using VeltoEngine;

namespace Glimmer
{
// The render object of a mesh node: a copy of a source mesh in a block of the shared buffer, rewritten under the node's
// position, spin, scale and launch direction at most `1 / interval` times a second. The block starts transparent, so a
// node that was never launched shows nothing. Main thread only.
public class PooledMesh
{
    public MeshBufferBlock block;
    public Mesh sourceMesh;
    public Vector3[] sourceVertices;
    public Color color = Color.white;
    public Vector3 position = Vector3.zero;
    public Vector2 scale = new Vector2(1f, 1f);
    public Quaternion rotation = Quaternion.identity;
    public Vector3 direction;
    public Matrix4x4 localMatrix;
    public Matrix4x4 placeMatrix;
    public float interval;
    public float elapsed;
    public bool colorDirty = true;

    // The owner node is accepted and not kept.
    public PooledMesh(MeshBufferBlock block, Mesh sourceMesh, Vector3 direction, float refreshRate, ParticleNode owner)
    {
        this.block = block;
        this.sourceMesh = sourceMesh;
        this.direction = direction;
        sourceVertices = sourceMesh != null ? sourceMesh.vertices : new Vector3[0];
        interval = 1f / refreshRate;
        SetScale(1f, 1f);
        FillBlock();
    }

    public void SetColor(Color color)
    {
        this.color = color;
        colorDirty = true;
    }

    public void SetPosition(Vector3 position)
    {
        this.position = position;
    }

    public void SetScale(float x, float y)
    {
        scale = new Vector2(x, y);
    }

    public void SetRotation(float angle)
    {
        rotation = Quaternion.AngleAxis(angle, new Vector3(0f, 1f, 0f));
    }

    // The one-time copy of the source into the block. Its colours start clear whatever the source holds: a node that
    // has not been launched must not show at the origin.
    public void FillBlock()
    {
        SharedMeshBuffer buffer = block.buffer;
        int f = block.firstVertex;
        int g = block.firstIndex;
        for (int i = 0; i < sourceVertices.Length; ++i)
            buffer.vertices[f + i] = sourceVertices[i];
        if (sourceMesh == null)
            return;
        int[] triangles = sourceMesh.triangles;
        for (int i = 0; i < block.indexSpan && i < triangles.Length; ++i)
            buffer.indices[g + i] = triangles[i] + f;
        Vector2[] uv = sourceMesh.uv;
        for (int i = 0; i < uv.Length && i < block.vertexSpan; ++i)
            buffer.uvs[f + i] = uv[i];
        for (int i = 0; i < block.vertexSpan; ++i)
            buffer.colors[f + i] = Color.clear;
    }

    public void WriteVertices()
    {
        Quaternion turn = Quaternion.FromToRotation(new Vector3(0f, 1f, 0f), direction);
        var stretch = new Vector3(scale.x, scale.y, scale.x);
        localMatrix = Matrix4x4.identity;
        localMatrix.SetTRS(Vector3.zero, turn * rotation, stretch);
        placeMatrix = Matrix4x4.identity;
        placeMatrix.SetTRS(position, Quaternion.identity, new Vector3(1f, 1f, 1f));
        Matrix4x4 m = placeMatrix * localMatrix;
        Vector3[] vertices = block.buffer.vertices;
        int first = block.firstVertex;
        for (int v = first; v < first + block.vertexSpan && v - first < sourceVertices.Length; ++v)
            vertices[v] = m.MultiplyPoint3x4(sourceVertices[v - first]);
    }

    public void WriteColors()
    {
        Color[] colors = block.buffer.colors;
        for (int i = 0; i < block.vertexSpan; ++i)
            colors[block.firstVertex + i] = color;
        block.buffer.colorsDirty = true;
    }

    public void Update(bool force, float deltaTime)
    {
        elapsed += deltaTime;
        if (!(elapsed > interval) && !force)
            return;
        WriteVertices();
        if (colorDirty)
            WriteColors();
        colorDirty = false;
        if (!force)
            elapsed -= interval;
    }
}
}
