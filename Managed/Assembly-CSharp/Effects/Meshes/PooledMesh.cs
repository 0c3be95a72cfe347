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
    float rotationAngle;
    bool hasRotationAngle;
    Vector3 turnedDirection;
    Quaternion turn;
    bool hasTurn;
    Quaternion placedRotation;
    Vector2 placedScale;
    bool hasLocalMatrix;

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

    // The spin about up; the same angle as last time keeps the rotation it gave.
    public void SetRotation(float angle)
    {
        if (hasRotationAngle && angle == rotationAngle)
            return;
        rotation = Quaternion.AngleAxis(angle, new Vector3(0f, 1f, 0f));
        rotationAngle = angle;
        hasRotationAngle = true;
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

    // The source under the spin, the turn of up onto the direction, the scale (z repeating x) and the position. The
    // placing matrix is a pure translation, so the product is the local matrix with the position as its translation.
    public void WriteVertices()
    {
        if (!hasTurn || direction.x != turnedDirection.x || direction.y != turnedDirection.y ||
            direction.z != turnedDirection.z)
        {
            turn = Quaternion.FromToRotation(new Vector3(0f, 1f, 0f), direction);
            turnedDirection = direction;
            hasTurn = true;
        }
        Quaternion q = turn * rotation;
        // The engine builds the matrix; only asked again when its rotation or scale changed.
        if (!hasLocalMatrix || q.x != placedRotation.x || q.y != placedRotation.y || q.z != placedRotation.z ||
            q.w != placedRotation.w || scale.x != placedScale.x || scale.y != placedScale.y)
        {
            localMatrix.SetTRS(Vector3.zero, q, new Vector3(scale.x, scale.y, scale.x));
            placedRotation = q;
            placedScale = scale;
            hasLocalMatrix = true;
        }
        placeMatrix = Matrix4x4.identity;
        placeMatrix.m03 = position.x;
        placeMatrix.m13 = position.y;
        placeMatrix.m23 = position.z;
        Matrix4x4 m = localMatrix;
        m.m03 = position.x;
        m.m13 = position.y;
        m.m23 = position.z;
        Vector3[] vertices = block.buffer.vertices;
        int first = block.firstVertex;
        int count = Mathf.Min(block.vertexSpan, sourceVertices.Length);
        for (int i = 0; i < count; ++i)
        {
            Vector3 p = sourceVertices[i];
            Vector3 v;
            v.x = m.m00 * p.x + m.m01 * p.y + m.m02 * p.z + m.m03;
            v.y = m.m10 * p.x + m.m11 * p.y + m.m12 * p.z + m.m13;
            v.z = m.m20 * p.x + m.m21 * p.y + m.m22 * p.z + m.m23;
            vertices[first + i] = v;
        }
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
