using VeltoEngine;

namespace Glimmer
{
// The render object of a cone node: a lower ring of points at the radius around the node and an upper ring raised by
// the height and tilted towards (or away from) the lower ring's directions, joined by one band of quads. Ring point
// `sides` repeats point 0's direction so that the UVs can wrap. It rewrites its block at most `1 / frameInterval`
// times a second. Main thread only.
public class ConeFan
{
    const float kDegreesToRadians = 0.017453292f;
    const int kSmallestSides = 1;

    public AnimationCurve tiltCurve;
    public ParticleNode node;
    public MeshBufferBlock block;
    public Vector3[] shape;
    public Vector3[] placed;
    public Vector2 size;
    public Vector3 axis;
    public int sides = 4;
    public float tilt;
    public float baseTilt;
    public float spin = 45f;
    public bool animated;
    public int vertexCount;
    public float segmentAngle;
    public float frameInterval;
    public float elapsed;
    public bool uvDirty = true;
    public bool colorDirty = true;
    public Vector3 position = Vector3.zero;
    public Color color = Color.white;
    public Vector2 scale = new Vector2(0f, 0f);
    public Vector2 uvOrigin = new Vector2(0f, 0f);
    public Vector2 uvSize = new Vector2(1f, 1f);

    // A cone needs one side at least; fewer would divide the circle by zero.
    public static int UsableSides(int sides)
    {
        return sides >= kSmallestSides ? sides : kSmallestSides;
    }

    public ConeFan(MeshBufferBlock block, Vector2 size, int sides, float tilt, Vector3 axis, float refreshRate)
    {
        this.block = block;
        this.size = size;
        this.sides = UsableSides(sides);
        this.tilt = tilt;
        baseTilt = tilt;
        this.axis = axis;
        frameInterval = 1f / refreshRate;
        vertexCount = (this.sides + 1) * 2;
        segmentAngle = (float)(360.0 / this.sides);
        shape = new Vector3[vertexCount];
        placed = new Vector3[vertexCount];
        BuildRings();
        SetUpIndices();
    }

    void SetUpIndices()
    {
        int[] indices = block.buffer.indices;
        Vector3[] vertices = block.buffer.vertices;
        for (int i = 0; i < sides; ++i)
        {
            int v = block.firstVertex + i;
            int k = block.firstIndex + 6 * i;
            indices[k] = v + sides + 1;
            indices[k + 1] = v + sides + 2;
            indices[k + 2] = v;
            indices[k + 3] = v + sides + 2;
            indices[k + 4] = v + 1;
            indices[k + 5] = v;
            vertices[v] = Vector3.zero;
            vertices[v + 1] = Vector3.zero;
            vertices[v + sides + 1] = Vector3.zero;
            vertices[v + sides + 2] = Vector3.zero;
        }
    }

    void BuildRings()
    {
        Vector3 radial = new Vector3(0f, 0f, 1f) * size.x;
        for (int i = 0; i <= sides; ++i)
            shape[i] = Quaternion.Euler(0f, spin + segmentAngle * i, 0f) * radial;
        BuildUpperRing();
    }

    void BuildUpperRing()
    {
        for (int i = sides + 1; i < vertexCount; ++i)
        {
            int j = i - (sides + 1);
            Vector3 raised = shape[j] + new Vector3(0f, 1f, 0f) * size.y;
            shape[i] = Vector3.RotateTowards(raised, shape[j], tilt * kDegreesToRadians, 0f);
        }
    }

    public void SetUVRect(float originX, float originY, float sizeX, float sizeY)
    {
        uvOrigin = new Vector2(originX, 1f - originY);
        uvSize = new Vector2(sizeX, sizeY);
        uvDirty = true;
    }

    public void SetColor(float r, float g, float b, float a)
    {
        color = new Color(r, g, b, a);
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

    public void SetSpin(float degrees)
    {
        spin = degrees;
    }

    public void ResetTilt()
    {
        tilt = baseTilt;
    }

    // Rewrites the block when the interval has passed or when forced; a forced update keeps `elapsed`.
    public void Update(bool force, float deltaTime)
    {
        elapsed += deltaTime;
        if (!(frameInterval < elapsed) && !force)
            return;
        if (animated && EffectMath.HasCurve(tiltCurve) && node != null)
        {
            tilt = tiltCurve.Evaluate(node.age);
            BuildUpperRing();
        }
        WriteVertices();
        if (uvDirty)
            WriteUVs();
        if (colorDirty)
            WriteColors();
        uvDirty = false;
        colorDirty = false;
        if (!force)
            elapsed -= frameInterval;
    }

    // The turn of up onto the axis, worked out again only when the axis changes.
    Vector3 turnedAxis;
    bool hasTurn;
    float r00, r01, r02, r10, r11, r12, r20, r21, r22;

    void UpdateTurn()
    {
        if (hasTurn && axis.x == turnedAxis.x && axis.y == turnedAxis.y && axis.z == turnedAxis.z)
            return;
        // The rotation's matrix, as the engine turns a vector by a quaternion.
        Quaternion q = Quaternion.FromToRotation(new Vector3(0f, 1f, 0f), axis);
        float x2 = q.x * 2.0f;
        float y2 = q.y * 2.0f;
        float z2 = q.z * 2.0f;
        float xx = q.x * x2;
        float yy = q.y * y2;
        float zz = q.z * z2;
        float xy = q.x * y2;
        float xz = q.x * z2;
        float yz = q.y * z2;
        float wx = q.w * x2;
        float wy = q.w * y2;
        float wz = q.w * z2;
        r00 = 1.0f - (yy + zz);
        r01 = xy - wz;
        r02 = xz + wy;
        r10 = xy + wz;
        r11 = 1.0f - (xx + zz);
        r12 = yz - wx;
        r20 = xz - wy;
        r21 = yz + wx;
        r22 = 1.0f - (xx + yy);
        turnedAxis = axis;
        hasTurn = true;
    }

    // Both rings scaled, turned onto the axis and moved to the position, straight into the block.
    void WriteVertices()
    {
        if ((node != null && node.layer != null && node.layer.spinEnabled) || spin != 0f)
            BuildRings();
        UpdateTurn();
        Vector3[] vertices = block.buffer.vertices;
        int b = block.firstVertex;
        float sx = scale.x;
        float sy = scale.y;
        float px = position.x;
        float py = position.y;
        float pz = position.z;
        for (int i = 0; i < vertexCount; ++i)
        {
            Vector3 p = shape[i];
            float x = p.x * sx;
            float y = i <= sides ? p.y * sx : p.y * sy;
            float z = p.z * sx;
            Vector3 v;
            v.x = r00 * x + r01 * y + r02 * z + px;
            v.y = r10 * x + r11 * y + r12 * z + py;
            v.z = r20 * x + r21 * y + r22 * z + pz;
            placed[i] = v;
            vertices[b + i] = v;
        }
    }

    void WriteUVs()
    {
        Vector2[] uvs = block.buffer.uvs;
        float cell = uvSize.x / sides;
        int b = block.firstVertex;
        for (int i = 0; i <= sides; ++i)
            uvs[b + i] = new Vector2(uvOrigin.x + i * cell, uvOrigin.y);
        for (int i = sides + 1; i < vertexCount; ++i)
            uvs[b + i] = new Vector2(uvOrigin.x + (i - sides - 1) * cell, uvOrigin.y + uvSize.y);
        block.buffer.uvsDirty = true;
    }

    void WriteColors()
    {
        Color[] colors = block.buffer.colors;
        for (int i = 0; i < vertexCount; ++i)
            colors[block.firstVertex + i] = color;
        block.buffer.colorsDirty = true;
    }
}
}
