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
                              SharedMeshBuffer buffer = null, int stretchAxis = 0, bool fixedGeometry = false)
    {
        if (buffer == null)
            buffer = new SharedMeshBuffer(new Mesh(), null);
        return buffer.AddBillboardQuad(width, height, type, anchor, viewer, stretchAxis, rate, fixedGeometry);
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
        BillboardQuad first = Quad(1f, 1f, kFree, 0, null, 30f, buffer);
        buffer.uvs[first.block.firstVertex + 1] = Vector2.one;
        buffer.indicesDirty = buffer.verticesDirty = buffer.colorsDirty = buffer.uvsDirty = false;
        BillboardQuad centred = Quad(2f, 1f, kFree, 0, null, 30f, buffer);
        Assert.IsTrue(buffer.indicesDirty && buffer.verticesDirty && buffer.colorsDirty && buffer.uvsDirty,
                      "a new block is uploaded whole");
        CollectionAssert.AreEqual(new[] { new Vector3(-1f, 0f, 0.5f), new Vector3(-1f, 0f, -0.5f),
                                          new Vector3(1f, 0f, -0.5f), new Vector3(1f, 0f, 0.5f) },
                                  centred.corners);
        Assert.AreEqual(4, centred.block.firstVertex);
        CollectionAssert.AreEqual(new[] { 4, 7, 5, 7, 6, 5 }, new[] { buffer.indices[6], buffer.indices[7],
                                  buffer.indices[8], buffer.indices[9], buffer.indices[10], buffer.indices[11] });
        Assert.AreEqual(Color.white, buffer.colors[5]);
        Assert.AreEqual(Vector2.zero, buffer.uvs[5]);

        BillboardQuad corner = Quad(2f, 1f, kFree, 1, null, 30f);
        Assert.AreEqual(new Vector3(0f, 0f, -1f), corner.corners[1]);
        Assert.AreEqual(new Vector3(2f, 0f, 0f), corner.corners[3]);
        BillboardQuad side = Quad(2f, 1f, kFree, 8, null, 30f);
        Assert.AreEqual(new Vector3(-2f, 0f, 0.5f), side.corners[0]);

        // Each pivot moves the quad by its offset: the four corners, the middles of the sides, or nothing.
        Vector3[] offsets = {
            Vector3.zero, new Vector3(1f, 0f, -0.5f), new Vector3(1f, 0f, 0.5f), new Vector3(-1f, 0f, 0.5f),
            new Vector3(-1f, 0f, -0.5f), new Vector3(0f, 0f, 0.5f), new Vector3(0f, 0f, -0.5f), new Vector3(1f, 0f, 0f),
            new Vector3(-1f, 0f, 0f)
        };
        for (int anchor = 0; anchor < offsets.Length; ++anchor)
        {
            BillboardQuad pivoted = Quad(2f, 1f, kFree, anchor, null, 30f);
            Assert.AreEqual(new Vector3(-1f, 0f, 0.5f) + offsets[anchor], pivoted.corners[0], "anchor " + anchor);
        }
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

        // A rectangle given with a negative height is the same picture the right way up.
        quad.SetUVRect(new Vector2(0f, 1f), new Vector2(1f, -1f));
        quad.Refresh(true, 0f);
        CollectionAssert.AreEqual(new[] { new Vector2(0f, 1f), new Vector2(0f, 0f), new Vector2(1f, 0f),
                                          new Vector2(1f, 1f) },
                                  new[] { uvs[0], uvs[1], uvs[2], uvs[3] }, "a negative height");
    }

    // The buffer uploads UVs and colours only when told: each rewrite tells it, a refresh with nothing new does not.
    [Test]
    public void ARefreshTellsTheBufferOfTheUVsAndColoursItRewroteAndOnlyOfThose()
    {
        BillboardQuad quad = Quad(1f, 1f, kFree, 0, null, 30f);
        SharedMeshBuffer buffer = quad.block.buffer;
        quad.SetUVRect(new Vector2(0f, 0f), new Vector2(1f, 1f));
        quad.SetColor(Color.red);
        buffer.uvsDirty = buffer.colorsDirty = false;
        quad.Refresh(true, 0f);
        Assert.IsTrue(buffer.uvsDirty, "new UVs");
        Assert.IsTrue(buffer.colorsDirty, "a new colour");
        buffer.uvsDirty = buffer.colorsDirty = false;
        quad.Refresh(true, 0f);
        Assert.IsFalse(buffer.uvsDirty, "the same UVs");
        Assert.IsFalse(buffer.colorsDirty, "the same colour");
    }

    // A free 2 x 1 quad's first corner, (-1, 0, 0.5) at rest, after each change of spin, scale and placement; each row
    // changes one thing from the last, so a change the quad does not take shows as the previous row's corner.
    [Test]
    public void SpinScaleAndRotationEachMoveTheCorners()
    {
        var rows = new[] {
            new { spin = 0f, x = 1f, z = 1f, turn = Vector3.zero, corner = new Vector3(-1f, 0f, 0.5f) },
            new { spin = 90f, x = 1f, z = 1f, turn = Vector3.zero, corner = new Vector3(0.5f, 0f, 1f) },
            new { spin = 0f, x = 1f, z = 1f, turn = Vector3.zero, corner = new Vector3(-1f, 0f, 0.5f) },
            new { spin = 0f, x = 2f, z = 3f, turn = Vector3.zero, corner = new Vector3(-2f, 0f, 1.5f) },
            new { spin = 0f, x = 2f, z = 1f, turn = Vector3.zero, corner = new Vector3(-2f, 0f, 0.5f) },
            new { spin = 0f, x = 1f, z = 1f, turn = new Vector3(0f, 90f, 0f), corner = new Vector3(0.5f, 0f, 1f) },
            new { spin = 0f, x = 1f, z = 1f, turn = new Vector3(90f, 0f, 0f), corner = new Vector3(-1f, -0.5f, 0f) },
        };
        BillboardQuad quad = Quad(2f, 1f, kFree, 0, null, 30f);
        foreach (var row in rows)
        {
            quad.SetSpin(row.spin);
            quad.SetScale(row.x, row.z);
            quad.SetRotation(Quaternion.Euler(row.turn));
            quad.Refresh(true, 0f);
            AssertNear(row.corner, Written(quad)[0],
                       "spin " + row.spin + ", scale " + row.x + " x " + row.z + ", turned " + row.turn);
        }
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

        BillboardQuad still = Quad(1f, 1f, kFree, 0, null, 30f, null, 0, true);
        still.SetSpin(0f);
        still.SetScale(1f, 1f);
        still.SetPosition(new Vector3(5f, 0f, 0f));
        still.SetColor(Color.red);
        still.Refresh(false, 0.1f);
        Assert.AreEqual(Vector3.zero, Written(still)[0], "a fixed quad moves only when forced");
        Assert.AreEqual(Color.red, still.block.buffer.colors[still.block.firstVertex], "but takes its colour");
        still.Refresh(true, 0f);
        AssertNear(new Vector3(4.5f, 0f, 0.5f), Written(still)[0], "forced");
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

        // The other axis: a long quad along x seen from +z, its ends the c0-c1 and c3-c2 sides.
        eye.transform.position = new Vector3(0f, 0f, 10f);
        BillboardQuad across = Quad(4f, 1f, BillboardQuad.kStretched, 0, eye.transform, 30f, null, 1);
        across.SetSpin(0f);
        across.SetScale(1f, 1f);
        across.Refresh(true, 0f);
        p = Written(across);
        AssertNear(new Vector3(-2f, -0.5f, 0f), p[0], "across, corner 0");
        AssertNear(new Vector3(-2f, 0.5f, 0f), p[1], "across, corner 1");
        AssertNear(new Vector3(2f, 0.5f, 0f), p[2], "across, corner 2");
        AssertNear(new Vector3(2f, -0.5f, 0f), p[3], "across, corner 3");

        // Written positions are drawn times the effect's scale: the eye is compared with the drawn quad. Five units
        // up, drawn at ten, an eye at (10, 0, 0) sees the width turned 45 degrees.
        ParticleLayer layer = TestLayers.Build(1, null);
        layer.owner.meshScale = 2f;
        eye.transform.position = new Vector3(10f, 0f, 0f);
        BillboardQuad scaled = Quad(1f, 4f, BillboardQuad.kStretched, 0, eye.transform, 30f);
        scaled.owner = TestLayers.Node(layer, 0);
        scaled.SetSpin(0f);
        scaled.SetScale(1f, 1f);
        scaled.SetPosition(new Vector3(0f, 5f, 0f));
        scaled.Refresh(true, 0f);
        p = Written(scaled);
        AssertNear(new Vector3(1f, 1f, 0f).normalized, (p[3] - p[0]).normalized, "in the effect's scale");
        AssertNear(new Vector3(1f, 1f, 0f).normalized, (p[2] - p[1]).normalized, "the other end too");
    }

    // While a layer draws, one viewer's pose is shared by its quads; a quad of another viewer still faces its own.
    [Test]
    public void QuadsOfTwoViewersDrawnTogetherEachFaceTheirOwn()
    {
        var side = new GameObject("Side eye");
        side.transform.rotation = Quaternion.Euler(0f, 90f, 0f);
        var front = new GameObject("Front eye");
        BillboardQuad first = Quad(2f, 1f, 0, 0, side.transform, 30f);
        BillboardQuad second = Quad(2f, 1f, 0, 0, front.transform, 30f);
        BillboardQuad.BeginSharedViewerPose();
        try
        {
            foreach (BillboardQuad quad in new[] { first, second })
            {
                quad.SetSpin(0f);
                quad.SetScale(1f, 1f);
                quad.Refresh(true, 0f);
            }
        }
        finally
        {
            BillboardQuad.EndSharedViewerPose();
            Object.Destroy(side);
            Object.Destroy(front);
        }
        Vector3[] p = Written(second);
        AssertNear(new Vector3(0f, 0f, -1f), Vector3.Cross(p[3] - p[0], p[1] - p[0]).normalized, "the front eye's");
        p = Written(first);
        AssertNear(new Vector3(-1f, 0f, 0f), Vector3.Cross(p[3] - p[0], p[1] - p[0]).normalized, "the side eye's");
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
        // Straight up with a side pivot: the side turns up about the forward axis, which stays where it was.
        BillboardQuad upright = Quad(2f, 1f, kFree, 7, null, 30f);
        upright.AlignTo(new Vector3(0f, 1f, 0f));
        AssertNear(new Vector3(0f, 1f, 0f), upright.placement.rotation * new Vector3(1f, 0f, 0f), "the side, up");
        AssertNear(new Vector3(0f, 0f, 1f), upright.placement.rotation * new Vector3(0f, 0f, 1f), "forward kept");
        // A rising direction: the pivot's side is turned onto the flat direction first, then raised onto the direction.
        BillboardQuad rising = Quad(2f, 1f, kFree, 5, null, 30f);
        rising.AlignTo(new Vector3(1f, 1f, 0f));
        AssertNear(new Vector3(1f, 1f, 0f).normalized, rising.placement.rotation * new Vector3(0f, 0f, 1f), "rising");
        // Facing a direction turns the face normal onto it.
        quad.FaceDirection(new Vector3(1f, 0f, 0f));
        AssertNear(new Vector3(1f, 0f, 0f), quad.placement.rotation * new Vector3(0f, 1f, 0f), "facing +x");
        // The pivot's side is what points along the direction.
        Vector3 along = new Vector3(1f, 0f, 0f);
        Vector3[] sides = { new Vector3(0f, 0f, 1f), new Vector3(0f, 0f, -1f), new Vector3(1f, 0f, 0f),
                            new Vector3(-1f, 0f, 0f) };
        int[] pivots = { 5, 6, 7, 8 };
        for (int k = 0; k < pivots.Length; ++k)
        {
            BillboardQuad pivoted = Quad(2f, 1f, kFree, pivots[k], null, 30f);
            pivoted.AlignTo(along);
            AssertNear(along, pivoted.placement.rotation * sides[k], "anchor " + pivots[k]);
        }
        for (int pivot = 1; pivot <= 4; ++pivot)
        {
            BillboardQuad cornered = Quad(2f, 1f, kFree, pivot, null, 30f);
            cornered.SetSpin(0f);
            cornered.SetScale(1f, 1f);
            cornered.Refresh(true, 0f);
            Vector3 corner = cornered.corners[pivot == 1 ? 2 : pivot == 2 ? 3 : pivot == 3 ? 0 : 1];
            cornered.AlignTo(along);
            AssertNear(along, (cornered.placement.rotation * corner).normalized, "anchor " + pivot);
        }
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
