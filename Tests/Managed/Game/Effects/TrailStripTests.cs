using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using Glimmer;

namespace Game.Tests.Effects
{
// A trail following its head: points laid down one segment apart, a constant length once the ring is full, the
// texture along it, and heads that would never let it finish.
public class TrailStripTests
{
    GameObject eye;

    [SetUp]
    public void PlaceEye()
    {
        eye = new GameObject("Eye");
        eye.transform.position = new Vector3(0f, 0f, -10f);
    }

    // At 1000 refreshes a second, unless told otherwise, every Advance below refreshes.
    TrailStrip Strip(int maxPoints, float length, int uvAxis = 0, float rate = 1000f, Transform origin = null)
    {
        var buffer = new SharedMeshBuffer(new Mesh(), null);
        return buffer.AddTrailStrip(eye.transform, origin != null, origin, 0.5f, maxPoints, length, Vector3.zero,
                                    uvAxis, rate);
    }

    // The direction from the first to the second vertex of the head point: across the strip.
    static Vector3 Across(TrailStrip strip)
    {
        Vector3[] vertices = strip.block.buffer.vertices;
        int head = strip.block.firstVertex + 2 * strip.head;
        return (vertices[head + 1] - vertices[head]).normalized;
    }

    static void AssertNear(Vector3 expected, Vector3 actual, string what)
    {
        Assert.Less((expected - actual).magnitude, 1e-4f, what + ": expected " + expected + " but was " + actual);
    }

    // The live points from the newest to the oldest.
    static Vector3[] Points(TrailStrip strip)
    {
        var live = new Vector3[strip.count];
        int i = strip.head;
        for (int k = 0; k < strip.count; ++k)
        {
            live[k] = strip.points[i].position;
            i = (i + 1) % strip.maxPoints;
        }
        return live;
    }

    static float Length(Vector3[] points)
    {
        float sum = 0f;
        for (int k = 1; k < points.Length; ++k)
            sum += (points[k] - points[k - 1]).magnitude;
        return sum;
    }

    [Test]
    public void AHeadThatMovesLaysPointsOneSegmentApart()
    {
        TrailStrip strip = Strip(10, 9f);
        Assert.AreEqual(1f, strip.segmentLength);
        Assert.AreEqual(2, strip.count, "a new strip has two coincident points");
        strip.Advance(0.01f);
        Assert.AreEqual(0, strip.GetPointsAdded(), "a still head adds nothing");

        strip.MoveLead(new Vector3(2.5f, 0f, 0f));
        strip.Advance(0.01f);
        Assert.AreEqual(2, strip.GetPointsAdded());
        CollectionAssert.AreEqual(new[] { new Vector3(2.5f, 0f, 0f), new Vector3(2f, 0f, 0f), new Vector3(1f, 0f, 0f),
                                          Vector3.zero },
                                  Points(strip));
        strip.MoveLead(new Vector3(2.75f, 0f, 0f));
        strip.Advance(0.01f);
        Assert.AreEqual(new Vector3(2.75f, 0f, 0f), Points(strip)[0], "the head point follows the head");
        Assert.AreEqual(2, strip.GetPointsAdded());

        // At 30 refreshes a second and frames of 0.02 s the strip moves on every second frame.
        TrailStrip slow = Strip(10, 9f, 0, 30f);
        slow.MoveLead(new Vector3(2.5f, 0f, 0f));
        slow.Advance(0.02f);
        Assert.AreEqual(0, slow.GetPointsAdded(), "not yet");
        slow.Advance(0.02f);
        Assert.AreEqual(2, slow.GetPointsAdded(), "at 0.04 s");
        Assert.AreEqual(0.04f - 1f / 30f, slow.elapsed, 1e-6f);
    }

    // Which way a strip spreads its width: across its direction as the eye sees it (in the effect's scale, so
    // compared with the drawn strip), or along each point's own normal, towards the origin transform.
    [Test]
    public void TheWidthTurnsToTheEyeInTheEffectsScaleOrToTheOrigin()
    {
        ParticleLayer layer = TestLayers.Build(1, null);
        layer.owner.meshScale = 2f;
        var buffer = new SharedMeshBuffer(new Mesh(), null);
        var start = new Vector3(0f, 5f, 0f);
        TrailStrip seen = buffer.AddTrailStrip(eye.transform, false, null, 0.5f, 10, 9f, start, 0, 1000f);
        seen.owner = TestLayers.Node(layer, 0);
        seen.MoveLead(new Vector3(3f, 5f, 0f));
        seen.Advance(0.01f);
        AssertNear(new Vector3(0f, -1f, 1f).normalized, Across(seen), "drawn five units up at ten");

        var origin = new GameObject("Origin").transform;
        origin.position = new Vector3(0f, 10f, 0f);
        TrailStrip pointed = Strip(10, 9f, 0, 1000f, origin);
        pointed.MoveLead(new Vector3(3f, 0f, 0f));
        pointed.Advance(0.01f);
        AssertNear(new Vector3(0f, 0f, -1f), Across(pointed), "across the way to the origin, not the eye");
    }

    [Test]
    public void ASharpCornerIsSoftenedAndAStraightRunLeftAlone()
    {
        TrailStrip strip = Strip(10, 9f);
        strip.MoveLead(new Vector3(3f, 0f, 0f));
        strip.Advance(0.01f);
        Vector3[] straight = Points(strip);
        strip.SoftenCorner();
        CollectionAssert.AreEqual(straight, Points(strip), "no corner");
        strip.points[strip.head].position = new Vector3(2f, 1f, 0f);
        Vector3 goal = new Vector3(2f, 0f, 0f) + new Vector3(-1f, 1f, 0f).normalized * 0.5f;
        float before = (Points(strip)[1] - goal).magnitude;
        strip.SoftenCorner();
        Assert.Less((Points(strip)[1] - goal).magnitude, before - 1e-3f, "the corner point moves inwards");
    }

    [Test]
    public void AFullRingKeepsItsLengthAndTheTextureRunsAlongIt()
    {
        TrailStrip strip = Strip(10, 9f);
        strip.SetUVRect(new Vector2(0f, 0f), new Vector2(1f, 1f));
        for (int step = 1; step <= 30; ++step)
        {
            strip.MoveLead(new Vector3(0.7f * step, 0.2f * step, 0f));
            strip.Advance(0.01f);
        }
        Assert.AreEqual(10, strip.count);
        // The oldest segment shrinks by what the newest grew: the strip keeps segment length x (points - 2).
        Assert.AreEqual(8f, Length(Points(strip)), 1e-3f);
        Assert.AreEqual(2, strip.freePoints.Count, "every point the ring drops goes back to the free list");

        SharedMeshBuffer buffer = strip.block.buffer;
        int head = strip.block.firstVertex + 2 * strip.head;
        Assert.AreEqual(new Vector2(1f, 1f), buffer.uvs[head], "V starts at the top at the head");
        Assert.AreEqual(new Vector2(0f, 1f), buffer.uvs[head + 1]);
        int tail = strip.block.firstVertex + 2 * strip.tail;
        Assert.AreEqual(0f, buffer.uvs[tail].y, 1e-3f, "travelled over segment length x (points - 2)");
        Assert.AreEqual(0.5f, (buffer.vertices[head + 1] - buffer.vertices[head]).magnitude, 1e-4f, "the width");

        TrailStrip sideways = Strip(10, 9f, 1);
        sideways.SetUVRect(new Vector2(0f, 0f), new Vector2(1f, 1f));
        for (int step = 1; step <= 30; ++step)
        {
            sideways.MoveLead(new Vector3(0.7f * step, 0.2f * step, 0f));
            sideways.Advance(0.01f);
        }
        buffer = sideways.block.buffer;
        head = sideways.block.firstVertex + 2 * sideways.head;
        tail = sideways.block.firstVertex + 2 * sideways.tail;
        Assert.AreEqual(new Vector2(0f, 1f), buffer.uvs[head], "along U: the head at the left, the top");
        Assert.AreEqual(new Vector2(0f, 0f), buffer.uvs[head + 1], "and the bottom");
        Assert.AreEqual(1f, buffer.uvs[tail].x, 1e-3f, "the tail at the right");
    }

    [Test]
    public void HeadsAndLengthsThatCouldNeverSettleStillEndEachAdvance()
    {
        TrailStrip far = Strip(8, 7f);
        far.MoveLead(new Vector3(1e30f, 0f, 0f));
        far.Advance(0.01f);
        Assert.AreEqual(new Vector3(1e30f, 0f, 0f), Points(far)[0]);
        far.MoveLead(new Vector3(1e6f, 3f, 0f));
        far.Advance(0.01f);
        Assert.AreEqual(6f, Length(Points(far)), 1e-2f, "a long jump leaves a whole trail behind the head");

        TrailStrip lost = Strip(8, 7f);
        lost.MoveLead(new Vector3(float.NaN, 0f, 0f));
        lost.MoveLead(new Vector3(float.PositiveInfinity, 0f, 0f));
        lost.Advance(0.01f);
        Assert.AreEqual(Vector3.zero, lost.leadPosition, "non-finite heads are ignored");

        foreach (float length in new[] { 0f, -3f, float.NaN, float.PositiveInfinity })
        {
            TrailStrip still = Strip(8, length);
            still.MoveLead(new Vector3(4f, 0f, 0f));
            still.Advance(0.01f);
            Assert.AreEqual(new Vector3(4f, 0f, 0f), Points(still)[0], "length " + length);
            Assert.AreEqual(0, still.GetPointsAdded(), "length " + length);
        }
    }

    [Test]
    public void TooFewPointsAreRaisedToThreeWithOneError()
    {
        VeltoEngine.Testing.Play.CaptureLog();
        var heard = new List<LogType>();
        Application.RegisterLogCallback((message, stack, type) => heard.Add(type));
        var buffer = new SharedMeshBuffer(new Mesh(), null);
        TrailStrip strip = buffer.AddTrailStrip(eye.transform, false, null, 1f, 1, 5f, Vector3.zero, 0, 30f);
        Application.RegisterLogCallback(null);
        CollectionAssert.AreEqual(new[] { LogType.Error }, heard, "one message, an error");
        Assert.AreEqual(3, strip.maxPoints);
        Assert.AreEqual(6, strip.block.vertexSpan);
        Assert.AreEqual(12, strip.block.indexSpan);
        Assert.AreEqual(2.5f, strip.segmentLength);
    }

    [Test]
    public void ResettingCollapsesTheLivePointsOntoTheOrigin()
    {
        TrailStrip strip = Strip(6, 5f);
        strip.originPosition = new Vector3(1f, 1f, 1f);
        strip.MoveLead(new Vector3(3f, 0f, 0f));
        strip.Advance(0.01f);
        strip.Reset();
        foreach (Vector3 point in Points(strip))
            Assert.AreEqual(new Vector3(1f, 1f, 1f), point);
        Assert.AreEqual(0, strip.GetPointsAdded());
    }

    static int[] Slice(int[] values, int start, int length)
    {
        var slice = new int[length];
        System.Array.Copy(values, start, slice, 0, length);
        return slice;
    }

    static void AssertNear(Vector2 expected, Vector2 actual, string what)
    {
        Assert.Less((expected - actual).magnitude, 1e-5f, what + ": expected " + expected + " but was " + actual);
    }

    static float WidthAt(TrailStrip strip, int slot)
    {
        Vector3[] vertices = strip.block.buffer.vertices;
        int v = strip.block.firstVertex + 2 * slot;
        return (vertices[v + 1] - vertices[v]).magnitude;
    }

    // A new strip holds two white points of its width at its head position, in the last two slots of its ring, and
    // writes its one segment into the first indices of its own block, which need not start the buffer.
    [Test]
    public void AFreshStripWritesTwoWhitePointsOfItsWidthIntoItsOwnBlock()
    {
        var buffer = new SharedMeshBuffer(new Mesh(), null);
        buffer.Reserve(4, 6);
        var start = new Vector3(1f, 2f, 3f);
        TrailStrip strip = buffer.AddTrailStrip(eye.transform, false, null, 0.5f, 4, 3f, start, 0, 1000f);
        Assert.AreEqual(new object[] { 2, 3, 2, 4, start, start, Color.white },
                        new object[] { strip.head, strip.tail, strip.count, strip.freePoints.Count, strip.leadPosition,
                                       strip.originPosition, strip.color });

        strip.MoveLead(new Vector3(1.5f, 2f, 3f));
        buffer.indicesDirty = buffer.verticesDirty = buffer.uvsDirty = buffer.colorsDirty = false;
        strip.Advance(0.01f);
        Assert.AreEqual(0, strip.GetPointsAdded());
        Assert.AreEqual(new Vector3(1.5f, 2f, 3f), strip.points[2].position, "the head follows");
        Assert.AreEqual(new[] { true, true, true, true },
                        new[] { buffer.verticesDirty, buffer.uvsDirty, buffer.colorsDirty, buffer.indicesDirty });
        Assert.AreEqual(0.5f, WidthAt(strip, 2), 1e-5f, "the head's width");
        Assert.AreEqual(0.5f, WidthAt(strip, 3), 1e-5f, "the tail's width");
        for (int v = 8; v < 12; ++v)
            Assert.AreEqual(Color.white, buffer.colors[v], "vertex " + v);
        // Slot 2 owns vertices 4 + 4 and 4 + 5, slot 3 the next two; the segments not yet live stay degenerate.
        CollectionAssert.AreEqual(new[] { 8, 9, 10, 9, 11, 10, 0, 0, 0, 0, 0, 0 }, Slice(buffer.indices, 6, 12));

        strip.SetColor(Color.red);
        strip.Advance(0.01f);
        for (int v = 8; v < 12; ++v)
            Assert.AreEqual(Color.red, buffer.colors[v], "vertex " + v);
    }

    // The ring runs backwards and, once full, drops its oldest point back into the free list; the segments are
    // indexed from the newest point to the oldest, and only again once the ring has changed.
    [Test]
    public void AFullRingDropsItsOldestPointAndIndexesItsSegmentsNewestFirst()
    {
        TrailStrip strip = Strip(4, 3f);
        TrailPoint[] added = { new TrailPoint(), new TrailPoint(), new TrailPoint() };
        strip.AddPoint(added[0]);
        strip.AddPoint(added[1]);
        Assert.AreEqual(new[] { 0, 3, 4, 4 }, new[] { strip.head, strip.tail, strip.count, strip.freePoints.Count });
        TrailPoint oldest = strip.points[3];
        strip.indicesDirty = false;
        strip.AddPoint(added[2]);
        Assert.AreEqual(new[] { 3, 2, 4, 5 }, new[] { strip.head, strip.tail, strip.count, strip.freePoints.Count });
        Assert.AreSame(added[2], strip.points[3]);
        Assert.AreSame(oldest, strip.freePoints[4], "the dropped point is free again");
        Assert.IsTrue(strip.indicesDirty);

        strip.WriteIndices();
        int first = strip.block.firstIndex;
        int[] indices = strip.block.buffer.indices;
        CollectionAssert.AreEqual(new[] { 6, 7, 0, 7, 1, 0, 0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4 }, Slice(indices, first, 18));
        Assert.IsFalse(strip.indicesDirty);
        indices[first] = 99;
        strip.WriteIndices();
        Assert.AreEqual(99, indices[first], "an unchanged ring is not indexed again");
    }

    // The texture rectangle, given by its top-left corner and a size whose signs do not count, spans the width and
    // runs down the trail (axis 0), or runs along the trail and spans the width down (any other axis), by the
    // distance travelled over segment length x (points - 2).
    [Test]
    public void TheTextureRectangleRunsAlongTheTrailByTheDistanceTravelled()
    {
        foreach (int axis in new[] { 0, 1, 2 })
        {
            TrailStrip strip = Strip(4, 3f, axis);
            strip.SetUVRect(new Vector2(0.25f, 0.125f), new Vector2(-0.5f, -0.25f));
            strip.MoveLead(new Vector3(2.5f, 0f, 0f));
            strip.Advance(0.01f);
            CollectionAssert.AreEqual(new[] { new Vector3(2.5f, 0f, 0f), new Vector3(2f, 0f, 0f),
                                              new Vector3(1f, 0f, 0f), new Vector3(0.5f, 0f, 0f) },
                                      Points(strip));
            // Travelled 0, 0.5, 1.5 and 2 of 2.
            float[] along = { 0f, 0.25f, 0.75f, 1f };
            Vector2[] uvs = strip.block.buffer.uvs;
            for (int k = 0, i = strip.head; k < 4; ++k, i = (i + 1) % 4)
            {
                int v = strip.block.firstVertex + 2 * i;
                string what = "axis " + axis + ", point " + k;
                if (axis == 0)
                {
                    AssertNear(new Vector2(-0.25f, 0.875f - 0.25f * along[k]), uvs[v], what);
                    AssertNear(new Vector2(0.25f, 0.875f - 0.25f * along[k]), uvs[v + 1], what);
                }
                else
                {
                    AssertNear(new Vector2(0.25f + 0.5f * along[k], 0.875f), uvs[v], what);
                    AssertNear(new Vector2(0.25f + 0.5f * along[k], 0.625f), uvs[v + 1], what);
                }
            }
        }
    }

    // Each point's two vertices lie half its width to either side, across the way the trail runs there as the eye
    // sees it: towards the next point at the head, from the one before at the tail, from the one before to the next
    // in between.
    [Test]
    public void EachPointSpreadsAcrossTheWayTheTrailRunsThere()
    {
        TrailStrip strip = Strip(4, 3f);
        strip.MoveLead(new Vector3(2.5f, 0f, 0f));
        strip.Advance(0.01f);
        Vector3[] bent = { Vector3.zero, new Vector3(2f, 0f, 0f), new Vector3(2f, 2f, 0f), new Vector3(2f, 4f, 0f) };
        // The direction along the trail crossed with the way to the eye at (0, 0, -10), worked out by hand.
        Vector3[] across = { new Vector3(0f, 20f, 0f), new Vector3(-20f, 20f, 4f), new Vector3(-40f, 0f, 8f),
                             new Vector3(-20f, 0f, 4f) };
        for (int k = 0, i = strip.head; k < 4; ++k, i = (i + 1) % 4)
            strip.points[i].position = bent[k];
        strip.WriteVertices(eye.transform.position);
        Vector3[] vertices = strip.block.buffer.vertices;
        for (int k = 0, i = strip.head; k < 4; ++k, i = (i + 1) % 4)
        {
            int v = strip.block.firstVertex + 2 * i;
            Vector3 side = across[k].normalized * 0.25f;
            AssertNear(bent[k] - side, vertices[v], "point " + k);
            AssertNear(bent[k] + side, vertices[v + 1], "point " + k);
        }
    }

    // New points take the strip's width as it is now; a lead short of a segment only moves the head, and a lead at
    // exactly a segment from the new point lays no second one.
    [Test]
    public void NewPointsTakeTheWidthOfTheMomentAndAWholeSegmentIsEnough()
    {
        TrailStrip strip = Strip(6, 10f);
        Assert.AreEqual(2f, strip.segmentLength);
        strip.MoveLead(new Vector3(1.5f, 0f, 0f));
        strip.Advance(0.01f);
        Assert.AreEqual(0, strip.GetPointsAdded(), "short of a segment of two");
        strip.width = 0.75f;
        strip.MoveLead(new Vector3(4f, 0f, 0f));
        strip.Advance(0.01f);
        Assert.AreEqual(1, strip.GetPointsAdded());
        CollectionAssert.AreEqual(new[] { new Vector3(4f, 0f, 0f), new Vector3(2f, 0f, 0f), Vector3.zero },
                                  Points(strip));
        Assert.AreEqual(0.75f, WidthAt(strip, strip.head), 1e-5f, "the new head");
        Assert.AreEqual(0.5f, WidthAt(strip, strip.tail), 1e-5f, "the first point");
    }

    // Facing the origin: the first points face it from the start, each new one from where the head is drawn in the
    // effect's scale.
    [Test]
    public void PointsFacingTheOriginFaceItFromWhereTheyAreDrawn()
    {
        ParticleLayer layer = TestLayers.Build(1, null);
        layer.owner.meshScale = 2f;
        var origin = new GameObject("Origin").transform;
        origin.position = new Vector3(0f, 10f, 4f);
        var buffer = new SharedMeshBuffer(new Mesh(), null);
        TrailStrip strip =
            buffer.AddTrailStrip(eye.transform, true, origin, 0.5f, 10, 9f, new Vector3(0f, 5f, 0f), 0, 1000f);
        strip.owner = TestLayers.Node(layer, 0);
        strip.MoveLead(new Vector3(3f, 5f, 0f));
        strip.Advance(0.01f);
        // The head at (3, 5, 0) is drawn at (6, 10, 0): it faces (-6, 0, 4), so its width runs along y.
        AssertNear(new Vector3(0f, 1f, 0f), Across(strip), "the head");
        Assert.AreEqual(0.5f, WidthAt(strip, strip.tail), 1e-5f, "the first point faces the origin too");
    }

    // A full ring's oldest segment gives up what the newest grows, however short it has become.
    [Test]
    public void AFullRingShortensItsOldestSegmentEvenWhenItIsTiny()
    {
        TrailStrip strip = Strip(4, 3f);
        strip.MoveLead(new Vector3(2.5f, 0f, 0f));
        strip.Advance(0.01f);
        strip.points[strip.tail].position = new Vector3(1f - 5e-6f, 0f, 0f);
        strip.MoveLead(new Vector3(2.75f, 0f, 0f));
        strip.Advance(0.01f);
        AssertNear(new Vector3(0.75f, 0f, 0f), strip.points[strip.tail].position, "a quarter left of one segment");
    }

    // A bend of more than sixty degrees at the second newest point is eased by one smoothing step towards the middle
    // of its neighbours, as far as the point's width and the sooner the sharper; a gentler bend, or a strip of three
    // points, is left alone.
    [Test]
    public void OnlyABendOfMoreThanSixtyDegreesIsEasedAndBySoMuch()
    {
        foreach (float degrees in new[] { 59f, 61f, 120f })
        {
            TrailStrip strip = Strip(10, 9f);
            strip.MoveLead(new Vector3(3f, 0f, 0f));
            strip.Advance(0.01f);
            TrailPoint a = strip.points[strip.head];
            TrailPoint b = strip.points[strip.head + 1];
            TrailPoint c = strip.points[strip.head + 2];
            float turn = degrees * (float)System.Math.PI / 180f;
            a.position = b.position + new Vector3(Mathf.Cos(turn), Mathf.Sin(turn), 0f);
            Vector3 before = b.position;
            strip.SoftenCorner();
            if (degrees < 60f)
            {
                Assert.AreEqual(before, b.position, "a gentle bend");
                continue;
            }
            Vector3 velocity = Vector3.zero;
            Vector3 towards = ((a.position + c.position) / 2f - before).normalized * 0.5f;
            Vector3 expected = Vector3.SmoothApproach(before, before + towards, ref velocity, 0.1f / (degrees / 60f),
                                                      float.PositiveInfinity, Time.deltaTime);
            Assert.Greater((expected - before).magnitude, 1e-3f, "the step moves");
            AssertNear(expected, b.position, degrees + " degrees");
        }

        TrailStrip three = Strip(10, 9f);
        three.MoveLead(new Vector3(2f, 0f, 0f));
        three.Advance(0.01f);
        Assert.AreEqual(3, three.count);
        three.points[three.head].position = new Vector3(1f, 1f, 0f);
        Vector3 middle = three.points[three.head + 1].position;
        three.SoftenCorner();
        Assert.AreEqual(middle, three.points[three.head + 1].position, "three points");
    }
}
}
