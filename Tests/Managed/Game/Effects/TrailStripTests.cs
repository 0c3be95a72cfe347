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

    TrailStrip Strip(int maxPoints, float length, int uvAxis = 0)
    {
        var buffer = new SharedMeshBuffer(new Mesh(), null);
        // 1000 refreshes a second: every Advance below refreshes.
        return buffer.AddTrailStrip(eye.transform, false, null, 0.5f, maxPoints, length, Vector3.zero, uvAxis, 1000f);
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
        Play.CaptureLog();
        var buffer = new SharedMeshBuffer(new Mesh(), null);
        TrailStrip strip = buffer.AddTrailStrip(eye.transform, false, null, 1f, 1, 5f, Vector3.zero, 0, 30f);
        Assert.AreEqual(1, Play.LoggedMessages().Length);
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
