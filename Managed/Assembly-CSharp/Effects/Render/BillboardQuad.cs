using VeltoEngine;

namespace Glimmer
{
// One textured, coloured quad of a particle node in the effect's shared mesh buffer: four vertices and two triangles
// of a fixed block. The node sets its placement, spin, scale, UV rectangle and colour and calls Refresh, which writes
// the block at most refreshRate times a second. The quad lies in its local XZ plane, its face normal local +Y; it
// faces the viewer (type 0), lies along a direction while facing the viewer (type 1), or is oriented by the node
// alone (any other type). Main thread only; nothing is allocated after construction.
public class BillboardQuad
{
    public const int kVertexCount = 4;
    public const int kIndexCount = 6;
    public const int kFacing = 0;
    public const int kStretched = 1;

    public MeshBufferBlock block;
    public ParticleNode owner;
    public Component viewer;
    public Vector2 uvMin;
    public Vector2 uvSize;
    public STransform placement;
    public Vector3[] corners = new Vector3[kVertexCount];
    public Color color;
    public Vector3 scale;
    public Quaternion spin;
    public Matrix4x4 localMatrix;
    public Matrix4x4 worldMatrix;
    public float elapsed;
    public float frameInterval;
    public bool uvDirty;
    public bool colorDirty;
    public Vector3 spinAxis;
    public int type;
    public int anchor;
    public int stretchAxis;
    public bool fixedGeometry;
    public bool heightsFixed;
    public float[] fixedHeights = new float[kVertexCount];

    public BillboardQuad(MeshBufferBlock block, float width, float height, int type, int anchor, Component viewer,
                         int stretchAxis, float refreshRate, bool fixedGeometry)
    {
        placement.Reset();
        localMatrix = Matrix4x4.identity;
        worldMatrix = Matrix4x4.identity;
        elapsed = 0f;
        frameInterval = 1f / refreshRate;
        this.block = block;
        this.type = type;
        this.anchor = anchor;
        this.viewer = viewer;
        this.stretchAxis = stretchAxis;
        this.fixedGeometry = fixedGeometry;
        spinAxis = new Vector3(0f, 1f, 0f);
        SetSize(width, height);
        InitializeBlock();
    }

    void InitializeBlock()
    {
        SharedMeshBuffer buffer = block.buffer;
        int v = block.firstVertex;
        int i = block.firstIndex;
        buffer.indices[i] = v;
        buffer.indices[i + 1] = v + 3;
        buffer.indices[i + 2] = v + 1;
        buffer.indices[i + 3] = v + 3;
        buffer.indices[i + 4] = v + 2;
        buffer.indices[i + 5] = v + 1;
        for (int k = 0; k < kVertexCount; ++k)
        {
            buffer.vertices[v + k] = Vector3.zero;
            buffer.colors[v + k] = new Color(1f, 1f, 1f, 1f);
            buffer.uvs[v + k] = Vector2.zero;
        }
        buffer.indicesDirty = true;
        buffer.verticesDirty = true;
        buffer.colorsDirty = true;
        buffer.uvsDirty = true;
    }

    public void SetSize(float width, float height)
    {
        float w = width * 0.5f;
        float h = height * 0.5f;
        corners[0] = new Vector3(-w, 0f, h);
        corners[1] = new Vector3(-w, 0f, -h);
        corners[2] = new Vector3(w, 0f, -h);
        corners[3] = new Vector3(w, 0f, h);
        Vector3 offset = AnchorOffset(w, h);
        for (int k = 0; k < kVertexCount; ++k)
            corners[k] += offset;
    }

    Vector3 AnchorOffset(float w, float h)
    {
        switch (anchor)
        {
        case 1:
            return new Vector3(w, 0f, -h);
        case 2:
            return new Vector3(w, 0f, h);
        case 3:
            return new Vector3(-w, 0f, h);
        case 4:
            return new Vector3(-w, 0f, -h);
        case 5:
            return new Vector3(0f, 0f, h);
        case 6:
            return new Vector3(0f, 0f, -h);
        case 7:
            return new Vector3(w, 0f, 0f);
        case 8:
            return new Vector3(-w, 0f, 0f);
        default:
            return Vector3.zero;
        }
    }

    // `topLeft` has y measured from the top edge; the quad stores it flipped and its height negated.
    public void SetUVRect(Vector2 topLeft, Vector2 size)
    {
        uvMin = new Vector2(topLeft.x, 1f - topLeft.y);
        uvSize = new Vector2(size.x, -size.y);
        uvDirty = true;
    }

    public void SetColor(Color value)
    {
        color = value;
        colorDirty = true;
    }

    public void SetPosition(Vector3 position)
    {
        placement.position = position;
    }

    public void SetRotation(Quaternion rotation)
    {
        placement.rotation = rotation;
    }

    // The same angle about the same axis as last time keeps the rotation it gave.
    float spinAngle;
    Vector3 spunAxis;
    bool hasSpinAngle;

    public void SetSpin(float angle)
    {
        if (hasSpinAngle && angle == spinAngle && spinAxis.x == spunAxis.x && spinAxis.y == spunAxis.y &&
            spinAxis.z == spunAxis.z)
            return;
        spin = Quaternion.AngleAxis(angle, spinAxis);
        spinAngle = angle;
        spunAxis = spinAxis;
        hasSpinAngle = true;
    }

    public void SetScale(float x, float z)
    {
        scale.x = x;
        scale.z = z;
    }

    public void FaceDirection(Vector3 direction)
    {
        placement.rotation = Quaternion.FromToRotation(new Vector3(0f, 1f, 0f), direction);
    }

    // Turns the quad so that its anchor side points along `direction`, keeping it upright over the ground plane.
    public void AlignTo(Vector3 direction)
    {
        if (direction == Vector3.zero)
            return;
        Vector3 flat = new Vector3(direction.x, 0f, direction.z);
        if (flat == Vector3.zero)
            flat = new Vector3(0f, 1f, 0f);
        Vector3 reference;
        switch (anchor)
        {
        case 0:
        case 5:
            reference = new Vector3(0f, 0f, 1f);
            break;
        case 1:
            reference = localMatrix.MultiplyPoint3x4(corners[2]);
            break;
        case 2:
            reference = localMatrix.MultiplyPoint3x4(corners[3]);
            break;
        case 3:
            reference = localMatrix.MultiplyPoint3x4(corners[0]);
            break;
        case 4:
            reference = localMatrix.MultiplyPoint3x4(corners[1]);
            break;
        case 6:
            reference = new Vector3(0f, 0f, -1f);
            break;
        case 7:
            reference = new Vector3(1f, 0f, 0f);
            break;
        case 8:
            reference = new Vector3(-1f, 0f, 0f);
            break;
        default:
            placement.rotation = Quaternion.identity;
            return;
        }
        placement.rotation = Quaternion.FromToRotation(flat, direction) * Quaternion.FromToRotation(reference, flat);
    }

    public void SetFixedHeights(float[] heights)
    {
        heightsFixed = true;
        for (int k = 0; k < kVertexCount; ++k)
            fixedHeights[k] = heights[k];
        RebuildVertices();
    }

    public void Refresh(bool force, float deltaTime)
    {
        elapsed += deltaTime;
        if (!(frameInterval < elapsed) && !force)
            return;
        if (!fixedGeometry || force)
            RebuildVertices();
        if (uvDirty)
            WriteUVs();
        if (colorDirty)
            WriteColors();
        uvDirty = false;
        colorDirty = false;
        if (!force)
            elapsed -= frameInterval;
    }

    // The effect's scale factor: written positions are drawn multiplied by it.
    float EffectScale()
    {
        if (owner == null || owner.layer == null || owner.layer.owner == null)
            return 1f;
        return owner.layer.owner.meshScale;
    }

    // While a layer draws its nodes the viewer's pose is read once and shared by every quad of that viewer: the
    // engine calls behind it cost more than the rest of a quad's rebuild, and nothing moves the viewer mid-loop.
    static bool s_Sharing;
    static int s_SharedTick;
    static int s_PoseTick = -1;
    static Component s_PoseOf;
    static bool s_PoseFound;
    static Vector3 s_PosePosition;
    static Vector3 s_PoseUp;
    static Vector3 s_PoseBack;

    public static void BeginSharedViewerPose()
    {
        s_Sharing = true;
        ++s_SharedTick;
    }

    // For calls out to other scripts in the middle of a layer's loop.
    public static void ForgetSharedViewerPose()
    {
        ++s_SharedTick;
    }

    public static void EndSharedViewerPose()
    {
        s_Sharing = false;
        s_PoseOf = null;
    }

    // The viewer's position and its up and back directions (from its rotation); false when it is missing or destroyed.
    bool ViewerPose(out Vector3 up, out Vector3 back, out Vector3 position)
    {
        if (s_Sharing && s_PoseTick == s_SharedTick && ReferenceEquals(s_PoseOf, viewer))
        {
            up = s_PoseUp;
            back = s_PoseBack;
            position = s_PosePosition;
            return s_PoseFound;
        }
        Transform eye = viewer != null ? viewer.transform : null;
        bool found = eye != null;
        Quaternion rotation = found ? eye.rotation : Quaternion.identity;
        position = found ? eye.position : Vector3.zero;
        up = rotation * new Vector3(0f, 1f, 0f);
        back = rotation * new Vector3(0f, 0f, -1f);
        if (s_Sharing)
        {
            s_PoseTick = s_SharedTick;
            s_PoseOf = viewer;
            s_PoseFound = found;
            s_PosePosition = position;
            s_PoseUp = up;
            s_PoseBack = back;
        }
        return found;
    }

    // The spin and scale that localMatrix was last built from.
    Quaternion builtSpin;
    Vector3 builtScale;
    bool hasBuiltLocal;

    public void RebuildVertices()
    {
        if (!hasBuiltLocal || spin.x != builtSpin.x || spin.y != builtSpin.y || spin.z != builtSpin.z ||
            spin.w != builtSpin.w || scale.x != builtScale.x || scale.y != builtScale.y || scale.z != builtScale.z)
        {
            localMatrix = Matrix4x4.TRS(Vector3.zero, spin, scale);
            builtSpin = spin;
            builtScale = scale;
            hasBuiltLocal = true;
        }
        Vector3 viewUp = Vector3.zero;
        Vector3 viewBack = Vector3.zero;
        Vector3 eyePosition = Vector3.zero;
        bool hasEye = (type == kFacing || type == kStretched) && ViewerPose(out viewUp, out viewBack, out eyePosition);
        if (type == kFacing && hasEye)
            FaceViewer(viewUp, viewBack);
        Quaternion r = placement.rotation;
        Vector3 t = placement.position;
        if (!hasBuiltWorld || t.x != builtPosition.x || t.y != builtPosition.y || t.z != builtPosition.z ||
            r.x != builtRotation.x || r.y != builtRotation.y || r.z != builtRotation.z || r.w != builtRotation.w)
        {
            worldMatrix = Matrix4x4.TRS(t, r, Vector3.one);
            builtPosition = t;
            builtRotation = r;
            hasBuiltWorld = true;
        }
        // The product and the corners are worked out in place: matrices passed by value cost a copy each.
        Multiply(ref worldMatrix, ref localMatrix, ref combined);
        Vector3 p0 = PlacePoint(ref combined, ref corners[0]);
        Vector3 p1 = PlacePoint(ref combined, ref corners[1]);
        Vector3 p2 = PlacePoint(ref combined, ref corners[2]);
        Vector3 p3 = PlacePoint(ref combined, ref corners[3]);
        if (type == kStretched && hasEye)
            Stretch(eyePosition, ref p0, ref p1, ref p2, ref p3);
        Vector3[] vertices = block.buffer.vertices;
        int v = block.firstVertex;
        vertices[v] = p0;
        vertices[v + 1] = p1;
        vertices[v + 2] = p2;
        vertices[v + 3] = p3;
        if (heightsFixed)
        {
            for (int k = 0; k < kVertexCount; ++k)
                vertices[v + k].y = fixedHeights[k];
        }
    }

    // The placement that worldMatrix was last built from.
    Vector3 builtPosition;
    Quaternion builtRotation;
    bool hasBuiltWorld;

    // The look direction and up that the facing rotation was last asked for, and the rotation they gave.
    Vector3 lookForward;
    Vector3 lookUp;
    Quaternion lookRotation;
    bool hasLook;

    // Turns the quad's face to the viewer; the engine is asked again only when the look changed. A zero look is
    // always handed on, so that it is reported every time.
    void FaceViewer(Vector3 viewUp, Vector3 viewBack)
    {
        Vector3 target = placement.position + viewUp;
        Vector3 forward = target - placement.position;
        if (hasLook && forward.x == lookForward.x && forward.y == lookForward.y && forward.z == lookForward.z &&
            viewBack.x == lookUp.x && viewBack.y == lookUp.y && viewBack.z == lookUp.z &&
            !(forward.x == 0f && forward.y == 0f && forward.z == 0f))
        {
            placement.rotation = lookRotation;
            return;
        }
        placement.rotation = Quaternion.LookRotation(forward, viewBack);
        lookForward = forward;
        lookUp = viewBack;
        lookRotation = placement.rotation;
        hasLook = true;
    }

    // worldMatrix * localMatrix, the last, which is always 0 0 0 1, left out.
    Matrix4x4 combined = Matrix4x4.identity;

    // The same sums, in the same order, as the matrix product.
    static void Multiply(ref Matrix4x4 lhs, ref Matrix4x4 rhs, ref Matrix4x4 m)
    {
        m.m00 = lhs.m00 * rhs.m00 + lhs.m01 * rhs.m10 + lhs.m02 * rhs.m20 + lhs.m03 * rhs.m30;
        m.m01 = lhs.m00 * rhs.m01 + lhs.m01 * rhs.m11 + lhs.m02 * rhs.m21 + lhs.m03 * rhs.m31;
        m.m02 = lhs.m00 * rhs.m02 + lhs.m01 * rhs.m12 + lhs.m02 * rhs.m22 + lhs.m03 * rhs.m32;
        m.m03 = lhs.m00 * rhs.m03 + lhs.m01 * rhs.m13 + lhs.m02 * rhs.m23 + lhs.m03 * rhs.m33;
        m.m10 = lhs.m10 * rhs.m00 + lhs.m11 * rhs.m10 + lhs.m12 * rhs.m20 + lhs.m13 * rhs.m30;
        m.m11 = lhs.m10 * rhs.m01 + lhs.m11 * rhs.m11 + lhs.m12 * rhs.m21 + lhs.m13 * rhs.m31;
        m.m12 = lhs.m10 * rhs.m02 + lhs.m11 * rhs.m12 + lhs.m12 * rhs.m22 + lhs.m13 * rhs.m32;
        m.m13 = lhs.m10 * rhs.m03 + lhs.m11 * rhs.m13 + lhs.m12 * rhs.m23 + lhs.m13 * rhs.m33;
        m.m20 = lhs.m20 * rhs.m00 + lhs.m21 * rhs.m10 + lhs.m22 * rhs.m20 + lhs.m23 * rhs.m30;
        m.m21 = lhs.m20 * rhs.m01 + lhs.m21 * rhs.m11 + lhs.m22 * rhs.m21 + lhs.m23 * rhs.m31;
        m.m22 = lhs.m20 * rhs.m02 + lhs.m21 * rhs.m12 + lhs.m22 * rhs.m22 + lhs.m23 * rhs.m32;
        m.m23 = lhs.m20 * rhs.m03 + lhs.m21 * rhs.m13 + lhs.m22 * rhs.m23 + lhs.m23 * rhs.m33;
    }

    // The same sums as MultiplyPoint3x4.
    static Vector3 PlacePoint(ref Matrix4x4 m, ref Vector3 v)
    {
        Vector3 result;
        result.x = m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03;
        result.y = m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13;
        result.z = m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23;
        return result;
    }

    // Keeps the quad's long axis and turns each end's width towards the eye.
    void Stretch(Vector3 eye, ref Vector3 p0, ref Vector3 p1, ref Vector3 p2, ref Vector3 p3)
    {
        float s = EffectScale();
        Vector3 scaled = new Vector3(s, s, s);
        Vector3 m1;
        Vector3 m2;
        float length;
        if (stretchAxis == 0)
        {
            m1 = (p0 + p3) / 2f;
            m2 = (p1 + p2) / 2f;
            length = (p3 - p0).magnitude;
        }
        else
        {
            m1 = (p0 + p1) / 2f;
            m2 = (p3 + p2) / 2f;
            length = (p1 - p0).magnitude;
        }
        Vector3 axis = m1 - m2;
        Vector3 n1 = Vector3.Cross(axis, eye - Vector3.Scale(scaled, m1)).normalized * length * 0.5f;
        Vector3 n2 = Vector3.Cross(axis, eye - Vector3.Scale(scaled, m2)).normalized * length * 0.5f;
        if (stretchAxis == 0)
        {
            p0 = m1 - n1;
            p3 = m1 + n1;
            p1 = m2 - n2;
            p2 = m2 + n2;
        }
        else
        {
            p0 = m1 - n1;
            p1 = m1 + n1;
            p3 = m2 - n2;
            p2 = m2 + n2;
        }
    }

    void WriteUVs()
    {
        Vector2[] uvs = block.buffer.uvs;
        int v = block.firstVertex;
        Vector2 u = uvMin;
        Vector2 s = uvSize;
        if (s.y <= 0f)
        {
            uvs[v] = u;
            uvs[v + 1] = u + new Vector2(0f, s.y);
            uvs[v + 2] = u + s;
            uvs[v + 3] = u + new Vector2(s.x, 0f);
        }
        else
        {
            uvs[v] = u + new Vector2(0f, s.y);
            uvs[v + 1] = u;
            uvs[v + 2] = u + new Vector2(s.x, 0f);
            uvs[v + 3] = u + s;
        }
        block.buffer.uvsDirty = true;
    }

    void WriteColors()
    {
        Color[] colors = block.buffer.colors;
        int v = block.firstVertex;
        for (int k = 0; k < kVertexCount; ++k)
            colors[v + k] = color;
        block.buffer.colorsDirty = true;
    }
}
}
