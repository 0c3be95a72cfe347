using NUnit.Framework;
using VeltoEngine;
using Glimmer;

namespace Game.Tests.Effects
{
// The quad's corners, UVs and refresh rhythm as written into its block of a shared mesh buffer.
public class BillboardQuadTests
{
    const int kFree = 2;

    static BillboardQuad Quad(float width, float height, int type, int anchor, Component viewer, float rate,
                              SharedMeshBuffer buffer = null)
    {
        if (buffer == null)
            buffer = new SharedMeshBuffer(new Mesh(), null);
        return buffer.AddBillboardQuad(width, height, type, anchor, viewer, 0, rate, false);
    }

    static Vector3[] Written(BillboardQuad quad)
    {
        var corners = new Vector3[4];
        for (int k = 0; k < 4; ++k)
            corners[k] = quad.block.buffer.vertices[quad.block.firstVertex + k];
        return corners;
    }

    static void AssertNear(Vector3 expected, Vector3 actual, string what)
    {
        Assert.Less((expected - actual).magnitude, 1e-5f, what + ": " + actual);
    }

    [Test]
    public void AnchorsShiftTheCornersAndANewBlockIsWhiteAndIndexed()
    {
        var buffer = new SharedMeshBuffer(new Mesh(), null);
        Quad(1f, 1f, kFree, 0, null, 30f, buffer);
        BillboardQuad centred = Quad(2f, 1f, kFree, 0, null, 30f, buffer);
        CollectionAssert.AreEqual(new[] { new Vector3(-1f, 0f, 0.5f), new Vector3(-1f, 0f, -0.5f),
                                          new Vector3(1f, 0f, -0.5f), new Vector3(1f, 0f, 0.5f) },
                                  centred.corners);
        Assert.AreEqual(4, centred.block.firstVertex);
        CollectionAssert.AreEqual(new[] { 4, 7, 5, 7, 6, 5 }, new[] { buffer.indices[6], buffer.indices[7],
                                  buffer.indices[8], buffer.indices[9], buffer.indices[10], buffer.indices[11] });
        Assert.AreEqual(Color.white, buffer.colors[5]);

        BillboardQuad corner = Quad(2f, 1f, kFree, 1, null, 30f);
        Assert.AreEqual(new Vector3(0f, 0f, -1f), corner.corners[1]);
        Assert.AreEqual(new Vector3(2f, 0f, 0f), corner.corners[3]);
        BillboardQuad side = Quad(2f, 1f, kFree, 8, null, 30f);
        Assert.AreEqual(new Vector3(-2f, 0f, 0.5f), side.corners[0]);
    }

    [Test]
    public void TheUVRectIsFlippedAndWrittenAtTheNextRefresh()
    {
        BillboardQuad quad = Quad(1f, 1f, kFree, 0, null, 30f);
        quad.SetUVRect(new Vector2(0f, 0f), new Vector2(1f, 1f));
        Assert.AreEqual(new Vector2(0f, 1f), quad.uvMin);
        Assert.AreEqual(new Vector2(1f, -1f), quad.uvSize);
        quad.Refresh(true, 0f);
        Vector2[] uvs = quad.block.buffer.uvs;
        CollectionAssert.AreEqual(new[] { new Vector2(0f, 1f), new Vector2(0f, 0f), new Vector2(1f, 0f),
                                          new Vector2(1f, 1f) },
                                  new[] { uvs[0], uvs[1], uvs[2], uvs[3] });
    }

    // At 30 refreshes a second and frames of 0.02 s, every second frame refreshes; a forced one refreshes at once and
    // leaves the accumulated time alone.
    [Test]
    public void RefreshesFollowTheRateUnlessForced()
    {
        BillboardQuad quad = Quad(1f, 1f, kFree, 0, null, 30f);
        quad.SetSpin(0f);
        quad.SetScale(1f, 1f);
        quad.SetPosition(new Vector3(5f, 0f, 0f));
        quad.Refresh(false, 0.02f);
        Assert.AreEqual(Vector3.zero, Written(quad)[0], "not yet");
        quad.Refresh(false, 0.02f);
        AssertNear(new Vector3(4.5f, 0f, 0.5f), Written(quad)[0], "at 0.04 s");
        Assert.AreEqual(0.04f - 1f / 30f, quad.elapsed, 1e-6f);
        quad.SetPosition(new Vector3(9f, 0f, 0f));
        float before = quad.elapsed;
        quad.Refresh(true, 0f);
        AssertNear(new Vector3(8.5f, 0f, 0.5f), Written(quad)[0], "forced");
        Assert.AreEqual(before, quad.elapsed);
    }

    [Test]
    public void ACameraFacingQuadTurnsItsFaceToTheViewerAndItsTopToTheViewersUp()
    {
        var eye = new GameObject("Eye");
        eye.transform.rotation = Quaternion.Euler(0f, 90f, 0f);
        BillboardQuad quad = Quad(2f, 1f, 0, 0, eye.transform, 30f);
        quad.SetSpin(0f);
        quad.SetScale(1f, 1f);
        quad.Refresh(true, 0f);
        Vector3[] p = Written(quad);
        Vector3 normal = Vector3.Cross(p[3] - p[0], p[1] - p[0]).normalized;
        AssertNear(new Vector3(-1f, 0f, 0f), normal, "the face looks back along the view");
        AssertNear(new Vector3(0f, 1f, 0f), (p[0] - p[1]).normalized, "the quad's +Z is the viewer's up");
    }

    // A long quad along z, seen from the side: its ends keep their places on the axis and its width turns to face
    // the eye, from x into y.
    [Test]
    public void AStretchedQuadKeepsItsAxisAndTurnsItsWidthToTheEye()
    {
        var eye = new GameObject("Eye");
        eye.transform.position = new Vector3(10f, 0f, 0f);
        BillboardQuad quad = Quad(1f, 4f, BillboardQuad.kStretched, 0, eye.transform, 30f);
        quad.SetSpin(0f);
        quad.SetScale(1f, 1f);
        quad.Refresh(true, 0f);
        Vector3[] p = Written(quad);
        AssertNear(new Vector3(0f, -0.5f, 2f), p[0], "corner 0");
        AssertNear(new Vector3(0f, 0.5f, 2f), p[3], "corner 3");
        AssertNear(new Vector3(0f, -0.5f, -2f), p[1], "corner 1");
        AssertNear(new Vector3(0f, 0.5f, -2f), p[2], "corner 2");
    }

    [Test]
    public void AligningTurnsTheQuadOntoTheDirectionAndIgnoresZero()
    {
        BillboardQuad quad = Quad(1f, 1f, kFree, 0, null, 30f);
        quad.AlignTo(new Vector3(0f, 0f, 1f));
        Assert.AreEqual(Quaternion.identity.ToString(), quad.placement.rotation.ToString());
        quad.AlignTo(new Vector3(0f, 1f, 0f));
        AssertNear(new Vector3(0f, 1f, 0f), quad.placement.rotation * new Vector3(0f, 0f, 1f),
                   "straight up uses (0, 1, 0) as the flat direction");
        Quaternion kept = quad.placement.rotation;
        quad.AlignTo(Vector3.zero);
        Assert.AreEqual(kept, quad.placement.rotation);
        quad.anchor = 12;
        quad.AlignTo(new Vector3(1f, 0f, 0f));
        Assert.AreEqual(Quaternion.identity, quad.placement.rotation, "an unknown anchor");
    }

    [Test]
    public void FixedHeightsReplaceTheWrittenYs()
    {
        BillboardQuad quad = Quad(1f, 1f, kFree, 0, null, 30f);
        quad.SetSpin(0f);
        quad.SetScale(1f, 1f);
        quad.SetFixedHeights(new[] { 1f, 2f, 3f, 4f, 5f });
        Vector3[] p = Written(quad);
        CollectionAssert.AreEqual(new[] { 1f, 2f, 3f, 4f }, new[] { p[0].y, p[1].y, p[2].y, p[3].y });
    }
}
}
