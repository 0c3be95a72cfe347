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
        var buffer = new SharedMeshBuffer(new Mesh(), null);
        TrailStrip strip = buffer.AddTrailStrip(eye.transform, false, null, 1f, 1, 5f, Vector3.zero, 0, 30f);
        Assert.AreEqual(1, VeltoEngine.Testing.Play.LoggedMessages().Length);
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
}
}
