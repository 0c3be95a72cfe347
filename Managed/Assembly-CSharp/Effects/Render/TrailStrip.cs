using System.Collections.Generic;
using VeltoEngine;

namespace Glimmer
{
// A ribbon that follows a moving head and keeps one total length: points laid down at a fixed spacing behind the
// head, two vertices each, in a fixed block of the effect's shared mesh buffer. The ring of points runs backwards
// (a new point goes before the head), so walking up from `head` to `tail` goes from the newest point to the oldest.
// The strip owns maxPoints + 2 points for its whole life and recycles them through `freePoints`; it rewrites its
// block at most refreshRate times a second. Main thread only.
public partial class TrailStrip
{
    public const int kEmpty = 99999;
    public const int kMinPoints = 3;

    public List<TrailPoint> freePoints;
    public MeshBufferBlock block;
    public TrailPoint[] points;
    public Component viewer;
    public Transform originTransform;
    public ParticleNode owner;
    public int maxPoints;
    public int head;
    public int tail;
    public Vector3 leadPosition;
    public float length;
    public float segmentLength;
    public float segmentLengthSq;
    public float width;
    public bool indicesDirty;
    public Vector2 uvMin;
    public Vector2 uvSize;
    public Color color;
    public int count;
    public int uvAxis;
    public float elapsed;
    public float frameInterval;
    public int pointsAdded;
    public Vector3 originPosition;
    public bool useOriginNormal;

    // The ring length a strip asked for `maxPoints` really has: a strip needs three points at least.
    public static int UsablePoints(int maxPoints)
    {
        return maxPoints < kMinPoints ? kMinPoints : maxPoints;
    }

    public static int VertexCountFor(int maxPoints)
    {
        return 2 * UsablePoints(maxPoints);
    }

    public static int IndexCountFor(int maxPoints)
    {
        return 6 * UsablePoints(maxPoints) - 6;
    }

    public TrailStrip(MeshBufferBlock block, Component viewer, bool useOriginNormal, Transform originTransform,
                      float width, int maxPoints, float length, Vector3 headPosition, int uvAxis, float refreshRate)
    {
        freePoints = new List<TrailPoint>();
        color = Color.white;
        if (maxPoints < kMinPoints)
        {
            DebugLog.LogError("Trail strip: " + maxPoints + " points are too few, " + kMinPoints + " are used");
            maxPoints = kMinPoints;
        }
        this.block = block;
        this.maxPoints = maxPoints;
        this.viewer = viewer;
        this.useOriginNormal = useOriginNormal;
        this.originTransform = originTransform;
        points = new TrailPoint[maxPoints];
        head = kEmpty;
        tail = kEmpty;
        if (!IsFinite(headPosition))
            headPosition = Vector3.zero;
        originPosition = headPosition;
        leadPosition = headPosition;
        SetLength(length);
        this.width = width;
        this.uvAxis = uvAxis;
        frameInterval = 1f / refreshRate;

        Vector3 startNormal = Vector3.zero;
        if (useOriginNormal && originTransform != null)
            startNormal = (originTransform.position - headPosition).normalized;
        AddPoint(NewPoint(headPosition, startNormal));
        AddPoint(NewPoint(headPosition, startNormal));
        for (int k = 0; k < maxPoints; ++k)
            freePoints.Add(NewPoint(headPosition, Vector3.zero));
    }

    TrailPoint NewPoint(Vector3 position, Vector3 normal)
    {
        TrailPoint point = new TrailPoint();
        point.position = position;
        point.normal = normal;
        point.width = width;
        return point;
    }

    static bool IsFinite(Vector3 v)
    {
        return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z);
    }

    static bool IsFinite(float f)
    {
        return !float.IsNaN(f) && !float.IsInfinity(f);
    }

    int Older(int index)
    {
        return index + 1 >= maxPoints ? 0 : index + 1;
    }

    int Newer(int index)
    {
        return index == 0 ? maxPoints - 1 : index - 1;
    }

    bool HoldsSegments
    {
        get { return head != kEmpty && head != tail; }
    }

    bool IsFull
    {
        get { return (tail + 1) % maxPoints == head; }
    }

    public void AddPoint(TrailPoint point)
    {
        if (head == kEmpty)
        {
            head = maxPoints - 1;
            tail = maxPoints - 1;
            ++count;
        }
        else
        {
            head = Newer(head);
            if (head == tail)
                tail = Newer(tail);
            else
                ++count;
        }
        if (points[head] != null)
            freePoints.Add(points[head]);
        points[head] = point;
        indicesDirty = true;
    }

    // A non-finite head is ignored: it would lay down points without end.
    public void MoveLead(Vector3 position)
    {
        if (IsFinite(position))
            leadPosition = position;
    }

    public void SetUVRect(Vector2 topLeft, Vector2 size)
    {
        uvMin = new Vector2(topLeft.x, 1f - topLeft.y);
        uvSize = size;
    }

    public void SetColor(Color value)
    {
        color = value;
    }

    // A length that is not positive and finite leaves the strip following its head without laying down points.
    public void SetLength(float value)
    {
        length = value;
        segmentLength = value / (maxPoints - 1);
        segmentLengthSq = segmentLength * segmentLength;
    }

    bool CanLayPoints
    {
        get { return segmentLength > 0f && IsFinite(segmentLength) && IsFinite(segmentLengthSq); }
    }

    public void ResetPoints()
    {
        if (head == kEmpty)
            return;
        for (int i = head;; i = Older(i))
        {
            points[i].position = originPosition;
            if (i == tail)
                break;
        }
    }

    public void Reset()
    {
        ResetPoints();
        pointsAdded = 0;
    }

    public int GetPointsAdded()
    {
        return pointsAdded;
    }

    float EffectScale()
    {
        if (owner == null || owner.layer == null || owner.layer.owner == null)
            return 1f;
        return owner.layer.owner.meshScale;
    }
}
}
