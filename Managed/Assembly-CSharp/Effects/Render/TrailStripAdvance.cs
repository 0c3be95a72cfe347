using System;
using VeltoEngine;

namespace Glimmer
{
// How a trail strip lays points down behind its head and writes its block.
public partial class TrailStrip
{
    public void Advance(float deltaTime)
    {
        elapsed += deltaTime;
        if (elapsed < frameInterval)
            return;
        elapsed -= frameInterval;
        if (head == kEmpty)
            return;
        float s = EffectScale();
        Vector3 scale = new Vector3(s, s, s);
        LayPoints(scale);
        Transform eye = viewer != null ? viewer.transform : null;
        if (eye != null || useOriginNormal)
            WriteVertices(eye != null ? eye.position : Vector3.zero, scale);
        WriteIndices();
    }

    // Pins the head one segment from its neighbour and starts a new head for every whole segment between that
    // neighbour and the lead, recycling the oldest point of a full ring and shortening the oldest segment by what the
    // newest grew, so that the strip keeps its length.
    void LayPoints(Vector3 scale)
    {
        if (!CanLayPoints)
        {
            points[head].position = leadPosition;
            return;
        }
        SkipSegmentsBeyondTheRing();
        // More passes than the ring has points can only happen when rounding keeps the lead out of reach.
        int passesLeft = 2 * maxPoints + 4;
        bool done = false;
        while (!done && passesLeft-- > 0)
        {
            TrailPoint current = points[head];
            TrailPoint neighbour = points[Older(head)];
            Vector3 d = leadPosition - neighbour.position;
            if (d.sqrMagnitude < segmentLengthSq)
            {
                current.position = leadPosition;
                done = true;
            }
            else
            {
                if (freePoints.Count == 0)
                    break;
                ++pointsAdded;
                current.position = neighbour.position + d * (segmentLength / d.magnitude);
                TrailPoint fresh = freePoints[0];
                freePoints.RemoveAt(0);
                fresh.position = leadPosition;
                fresh.width = width;
                fresh.normal = Vector3.zero;
                if (useOriginNormal && originTransform != null)
                    fresh.normal = originTransform.position - Vector3.Scale(scale, leadPosition);
                AddPoint(fresh);
                d = leadPosition - current.position;
                done = d.sqrMagnitude <= segmentLengthSq;
            }
            if (IsFull)
                ShortenTail(d.magnitude);
        }
        if (!done)
            points[head].position = leadPosition;
    }

    // A lead farther away than the whole ring can reach would lay down points that are dropped again at once: the
    // neighbour is moved up to where the last ring's worth of segments begins, and those skipped still count.
    void SkipSegmentsBeyondTheRing()
    {
        TrailPoint neighbour = points[Older(head)];
        Vector3 d = leadPosition - neighbour.position;
        // In double precision: the square of a distance between two finite floats may pass the float range.
        double distance = Math.Sqrt((double)d.x * d.x + (double)d.y * d.y + (double)d.z * d.z);
        double reach = (double)segmentLength * (maxPoints + 1);
        if (!(distance > reach))
            return;
        double segments = Math.Floor(distance / segmentLength);
        double remainder = distance - segments * segmentLength;
        if (!(remainder >= 0.0 && remainder < segmentLength))
            remainder = 0.0;
        double keep = (reach + remainder) / distance;
        neighbour.position = new Vector3((float)(leadPosition.x - d.x * keep), (float)(leadPosition.y - d.y * keep),
                                         (float)(leadPosition.z - d.z * keep));
        double skipped = segments - (maxPoints + 1);
        pointsAdded += skipped < int.MaxValue / 2 ? (int)skipped : int.MaxValue / 2;
    }

    void ShortenTail(float grown)
    {
        TrailPoint last = points[tail];
        TrailPoint beforeLast = points[Newer(tail)];
        Vector3 e = last.position - beforeLast.position;
        float span = e.magnitude;
        if (span > 0.000001f)
            last.position = beforeLast.position + e * ((segmentLength - grown) / span);
    }

    // Two vertices a point, spread across the strip's direction as seen from `eye` (or along each point's own
    // normal), coloured alike, with the texture running along the trail.
    public void WriteVertices(Vector3 eye)
    {
        float s = EffectScale();
        WriteVertices(eye, new Vector3(s, s, s));
    }

    void WriteVertices(Vector3 eye, Vector3 scale)
    {
        if (!HoldsSegments)
            return;
        SharedMeshBuffer buffer = block.buffer;
        float total = segmentLength * (maxPoints - 2);
        float travelled = 0f;
        int previous = head;
        for (int i = head;;)
        {
            TrailPoint point = points[i];
            int next = Older(i);
            Vector3 along;
            if (i == head)
                along = Vector3.Scale(scale, points[next].position) - Vector3.Scale(scale, point.position);
            else if (i == tail)
                along = Vector3.Scale(scale, point.position) - Vector3.Scale(scale, points[previous].position);
            else
                along = Vector3.Scale(scale, points[next].position) - Vector3.Scale(scale, points[previous].position);
            Vector3 facing = useOriginNormal ? point.normal : eye - Vector3.Scale(scale, point.position);
            Vector3 side = Vector3.Cross(along, facing).normalized * (point.width * 0.5f);
            int v = block.firstVertex + 2 * i;
            buffer.vertices[v] = point.position - side;
            buffer.vertices[v + 1] = point.position + side;
            buffer.colors[v] = color;
            buffer.colors[v + 1] = color;
            WriteUVs(buffer, v, total > 0f ? travelled / total : 0f);
            if (i == tail)
                break;
            travelled += (points[next].position - point.position).magnitude;
            previous = i;
            i = next;
        }
        buffer.uvsDirty = true;
        buffer.verticesDirty = true;
        buffer.colorsDirty = true;
    }

    void WriteUVs(SharedMeshBuffer buffer, int v, float along)
    {
        if (uvAxis == 0)
        {
            float t = along * Mathf.Abs(uvSize.y);
            buffer.uvs[v] = new Vector2(uvMin.x + uvSize.x, uvMin.y - t);
            buffer.uvs[v + 1] = new Vector2(uvMin.x, uvMin.y - t);
        }
        else
        {
            float t = along * Mathf.Abs(uvSize.x);
            buffer.uvs[v] = new Vector2(uvMin.x + t, uvMin.y);
            buffer.uvs[v + 1] = new Vector2(uvMin.x + t, uvMin.y - Mathf.Abs(uvSize.y));
        }
    }

    // Six indices for each live segment, newest first; slots of segments beyond the live ones keep what they held.
    public void WriteIndices()
    {
        if (!indicesDirty || !HoldsSegments)
            return;
        SharedMeshBuffer buffer = block.buffer;
        int k = block.firstIndex;
        int first = block.firstVertex;
        for (int i = head;;)
        {
            int j = Older(i);
            buffer.indices[k] = first + 2 * i;
            buffer.indices[k + 1] = first + 2 * i + 1;
            buffer.indices[k + 2] = first + 2 * j;
            buffer.indices[k + 3] = first + 2 * i + 1;
            buffer.indices[k + 4] = first + 2 * j + 1;
            buffer.indices[k + 5] = first + 2 * j;
            k += 6;
            if (j == tail)
                break;
            i = j;
        }
        buffer.indicesDirty = true;
        indicesDirty = false;
    }

    // Rounds a sharp bend at the second newest point a little towards the middle of its neighbours.
    public void SoftenCorner()
    {
        if (count <= 3)
            return;
        TrailPoint a = points[head];
        TrailPoint b = points[Older(head)];
        TrailPoint c = points[Older(Older(head))];
        float angle = Vector3.Angle(a.position - b.position, b.position - c.position);
        if (!(angle > 60f))
            return;
        Vector3 middle = (a.position + c.position) / 2f;
        Vector3 velocity = Vector3.zero;
        Vector3 goal = b.position + (middle - b.position).normalized * b.width;
        b.position = Vector3.SmoothApproach(b.position, goal, ref velocity, 0.1f / (angle / 60f),
                                            float.PositiveInfinity, Time.deltaTime);
    }
}
}
