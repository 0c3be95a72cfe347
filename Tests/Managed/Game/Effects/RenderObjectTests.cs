using Glimmer;
using NUnit.Framework;
using VeltoEngine;

namespace Game.Tests.Effects
{
// Cone fans and pooled meshes writing into their blocks.
public class RenderObjectTests
{
    static void AssertNear(Vector3 expected, Vector3 actual, string what)
    {
        Assert.Less((expected - actual).magnitude, 1e-4f, what + ": expected " + expected + " but was " + actual);
    }

    static ConeFan Cone(SharedMeshBuffer buffer, int sides, float tilt, float refreshRate)
    {
        return buffer.AddConeFan(new Vector2(2f, 3f), sides, tilt, new Vector3(0f, 1f, 0f), refreshRate, false, null,
                                 null);
    }

    [Test]
    public void AConeOfFourSidesHasTenVerticesAndTwentyFourIndicesWithTheBandsQuads()
    {
        var buffer = new SharedMeshBuffer(new Mesh(), null);
        ConeFan cone = Cone(buffer, 4, 0f, 60f);
        Assert.AreEqual(10, cone.block.vertexSpan);
        Assert.AreEqual(24, cone.block.indexSpan);
        Assert.AreEqual(90f, cone.segmentAngle);
        CollectionAssert.AreEqual(new[] { 5, 6, 0, 6, 1, 0 },
                                  new[] { buffer.indices[0], buffer.indices[1], buffer.indices[2], buffer.indices[3],
                                          buffer.indices[4], buffer.indices[5] });
        // Tilt 0: a straight tube, every upper point its lower point raised by the height.
        for (int i = 0; i <= 4; ++i)
            AssertNear(cone.shape[i] + new Vector3(0f, 3f, 0f), cone.shape[i + 5], "upper point " + i);
        AssertNear(Quaternion.Euler(0f, 45f, 0f) * new Vector3(0f, 0f, 2f), cone.shape[0], "the first point at 45");
        AssertNear(cone.shape[0], cone.shape[4], "the last lower point repeats the first");
        AssertNear(Quaternion.Euler(0f, 135f, 0f) * new Vector3(0f, 0f, 2f), cone.shape[1], "the next a quarter on");

        // Tilt 90 lays the upper ring flat, out along the lower ring's directions, at the same length.
        ConeFan flat = Cone(new SharedMeshBuffer(new Mesh(), null), 4, 90f, 60f);
        AssertNear(flat.shape[0].normalized * Mathf.Sqrt(13f), flat.shape[5], "a flat ring");
        // A tilt short of flat turns each upper point by that many degrees towards its lower point's direction.
        ConeFan leaning = Cone(new SharedMeshBuffer(new Mesh(), null), 4, 30f, 60f);
        Vector3 raised = leaning.shape[0] + new Vector3(0f, 3f, 0f);
        Assert.AreEqual(30f, Vector3.Angle(raised, leaning.shape[5]), 0.01f, "tilted by 30 degrees");
        Assert.AreEqual(raised.magnitude, leaning.shape[5].magnitude, 1e-4f, "at the same length");
        // Raised 3 over a radius of 2, the point stands atan(3 / 2) above the ground, then 30 degrees less.
        double elevation = System.Math.Atan2(3.0, 2.0) - 30.0 * System.Math.PI / 180.0;
        Assert.AreEqual(System.Math.Sqrt(13.0) * System.Math.Sin(elevation), leaning.shape[5].y, 1e-5,
                        "the height after the tilt");

        cone.SetUVRect(0f, 0f, 1f, 1f);
        cone.SetScale(1f, 1f);
        cone.Update(true, 0f);
        Assert.AreEqual(new Vector2(0f, 1f), cone.uvOrigin);
        Assert.AreEqual(new Vector2(0.25f, 1f), buffer.uvs[1], "the lower ring at v = 1");
        Assert.AreEqual(new Vector2(0.25f, 2f), buffer.uvs[6], "the upper ring at v = 2");
        Assert.AreEqual(Color.white, buffer.colors[9]);
    }

    [Test]
    public void AConeRewritesOnlyOnceItsIntervalIsPassedAndAForcedRewriteKeepsTheClock()
    {
        var buffer = new SharedMeshBuffer(new Mesh(), null);
        ConeFan cone = Cone(buffer, 4, 0f, 60f);
        cone.SetScale(1f, 1f);
        cone.Update(true, 0f);
        Assert.AreEqual(0f, cone.elapsed, "forced with no time");
        cone.position = new Vector3(5f, 0f, 0f);
        cone.Update(false, 1f / 120f);
        AssertNear(cone.shape[0], buffer.vertices[0], "half an interval writes nothing");
        cone.elapsed = 0f;
        cone.Update(false, cone.frameInterval);
        AssertNear(cone.shape[0], buffer.vertices[0], "exactly one interval writes nothing: it must be passed");
        float before = cone.elapsed;
        cone.Update(false, 1f / 30f);
        AssertNear(new Vector3(5f, 0f, 0f) + cone.shape[0], buffer.vertices[0], "written once the interval passed");
        Assert.AreEqual(before + 1f / 30f - 1f / 60f, cone.elapsed, 1e-6f, "the surplus carries over");

        var stillBuffer = new SharedMeshBuffer(new Mesh(), null);
        ConeFan still = Cone(stillBuffer, 4, 0f, 0f);
        still.SetScale(1f, 1f);
        still.Update(true, 0f);
        still.position = new Vector3(5f, 0f, 0f);
        still.Update(false, 1000f);
        AssertNear(still.shape[0], stillBuffer.vertices[0], "a rate of 0 never rewrites by itself");
        Assert.AreEqual(1000f, still.elapsed);
    }

    // The scale's x widens both rings and its y lifts only the upper one; a spin turns the rings at the next
    // rewrite; a reset tilt is the tilt the cone was made with.
    [Test]
    public void AConesScaleSpinAndResetTiltReachItsVertices()
    {
        var buffer = new SharedMeshBuffer(new Mesh(), null);
        ConeFan cone = Cone(buffer, 4, 0f, 60f);
        cone.SetScale(2f, 0.5f);
        cone.SetSpin(90f);
        cone.Update(true, 0f);
        AssertNear(new Vector3(4f, 0f, 0f), buffer.vertices[0], "the lower ring turned by the spin, widened by x");
        AssertNear(new Vector3(4f, 1.5f, 0f), buffer.vertices[5], "the upper ring widened by x, lifted by y");

        cone.tilt = 60f;
        cone.ResetTilt();
        Assert.AreEqual(0f, cone.tilt, "back to the tilt it was made with");

        // Animated, unspun: the tilt follows the node's age and the upper ring leans with it at the rewrite.
        ConeFan opening = Cone(new SharedMeshBuffer(new Mesh(), null), 4, 0f, 60f);
        opening.SetSpin(0f);
        opening.animated = true;
        opening.tiltCurve = AnimationCurve.Linear(0f, 0f, 1f, 90f);
        opening.node = new ParticleNode(0, null, false, null);
        opening.node.age = 0.5f;
        opening.SetScale(1f, 1f);
        opening.Update(true, 0f);
        Assert.AreEqual(45f, opening.tilt, 1e-3f);
        Vector3 raised = opening.shape[0] + new Vector3(0f, 3f, 0f);
        Assert.AreEqual(45f, Vector3.Angle(raised, opening.shape[5]), 0.01f, "the upper ring leans by the tilt");

        // A node of a spinning layer has its rings built again at every rewrite, even at a spin of 0.
        var spinning = new GameObject("Spinning").AddComponent<ParticleLayer>();
        spinning.spinEnabled = true;
        var spunBuffer = new SharedMeshBuffer(new Mesh(), null);
        ConeFan spun = Cone(spunBuffer, 4, 0f, 60f);
        spun.node = new ParticleNode(0, null, false, spinning);
        spun.SetSpin(0f);
        spun.SetScale(1f, 1f);
        spun.Update(true, 0f);
        AssertNear(new Vector3(0f, 0f, 2f), spunBuffer.vertices[0], "the first point at no spin");
    }

    // A cone behind another block stands on its axis, writes only its own vertices, UVs and colours, and marks what it
    // wrote for the mesh; a new UV rectangle, colour or axis reaches the block at the next rewrite.
    [Test]
    public void AConeWritesItsOwnBlockAlongItsAxisAndMarksWhatChanged()
    {
        var buffer = new SharedMeshBuffer(new Mesh(), null);
        buffer.Reserve(3, 0);
        ConeFan cone = buffer.AddConeFan(new Vector2(2f, 3f), 4, 0f, new Vector3(1f, 0f, 0f), 60f, false, null, null);
        Assert.AreEqual(3, cone.block.firstVertex);
        cone.SetScale(1f, 1f);
        cone.SetSpin(90f);
        cone.SetUVRect(0f, 0f, 1f, 1f);
        buffer.uvsDirty = false;
        buffer.colorsDirty = false;
        cone.Update(true, 0f);
        // Up laid along x: the first lower point (2, 0, 0) goes to (0, -2, 0), its upper point (2, 3, 0) to (3, -2, 0).
        AssertNear(new Vector3(0f, -2f, 0f), buffer.vertices[3], "the first lower point");
        AssertNear(new Vector3(3f, -2f, 0f), buffer.vertices[8], "the first upper point");
        Assert.AreEqual(Vector3.zero, buffer.vertices[0], "the block before is left alone");
        Assert.AreEqual(new Vector2(0f, 1f), buffer.uvs[3]);
        Assert.AreEqual(Vector2.zero, buffer.uvs[0]);
        Assert.AreEqual(Color.white, buffer.colors[12], "the last vertex of the block");
        Assert.AreEqual(new Color(0f, 0f, 0f, 0f), buffer.colors[0]);
        Assert.IsTrue(buffer.uvsDirty && buffer.colorsDirty, "the UVs and colours are marked for the mesh");

        cone.SetUVRect(0f, 0f, 1f, 0.5f);
        cone.SetColor(1f, 0f, 0f, 1f);
        cone.axis = new Vector3(0f, 1f, 0f);
        cone.Update(true, 0f);
        AssertNear(new Vector3(2f, 0f, 0f), buffer.vertices[3], "back upright");
        Assert.AreEqual(new Vector2(0f, 1.5f), buffer.uvs[8], "the upper ring half a unit above the lower");
        Assert.AreEqual(Color.red, buffer.colors[12]);
    }

    [Test]
    public void APooledMeshTurnsAndStretchesItsCopyAndWritesAtItsRate()
    {
        var source = EffectStage.FlatSquare(1f);
        // Coloured, so that a copy of its colours would show a node that was never launched.
        source.colors = new[] { Color.white, Color.white, Color.white, Color.white };
        var buffer = new SharedMeshBuffer(new Mesh(), null);
        buffer.Reserve(2, 0);
        PooledMesh copy = buffer.AddPooledMesh(source, new Vector3(0f, 1f, 0f), 30f, null);
        Assert.AreEqual(2, copy.block.firstVertex);
        Assert.AreEqual(new[] { 4, 6 }, new[] { copy.block.vertexSpan, copy.block.indexSpan },
                        "the source's vertices and triangle indices");
        CollectionAssert.AreEqual(new[] { 2, 3, 4, 2, 4, 5 },
                                  new[] { buffer.indices[0], buffer.indices[1], buffer.indices[2], buffer.indices[3],
                                          buffer.indices[4], buffer.indices[5] },
                                  "indices shifted to the block");
        Assert.AreEqual(Color.clear, buffer.colors[2], "a copy starts clear whatever its source's colours");
        Assert.AreEqual(Color.clear, buffer.colors[5]);
        Assert.AreEqual(new Vector2(1f, 1f), buffer.uvs[4]);

        copy.SetScale(2f, 3f);
        copy.position = new Vector3(0f, 10f, 0f);
        copy.Update(false, 0.02f);
        Assert.AreEqual(new Vector3(-1f, 0f, -1f), buffer.vertices[2], "not yet: one frame of 0.02 s");
        copy.Update(false, 0.02f);
        AssertNear(new Vector3(-2f, 10f, -2f), buffer.vertices[2], "x and z stretched by 2");
        Assert.AreEqual(Color.white, buffer.colors[2]);
        copy.Update(false, 0.1f);
        Assert.AreEqual(0.14f - 2f * (1f / 30f), copy.elapsed, 1e-5f, "one write a frame, the rest carried over");

        copy.direction = new Vector3(1f, 0f, 0f);
        copy.SetScale(1f, 1f);
        copy.position = Vector3.zero;
        float carried = copy.elapsed;
        copy.Update(true, 0f);
        AssertNear(new Vector3(0f, 1f, -1f), buffer.vertices[2], "up laid along x");
        Assert.AreEqual(carried, copy.elapsed, "a forced write leaves the clock alone");
        copy.direction = new Vector3(0f, 1f, 0f);
        copy.SetRotation(90f);
        copy.Update(true, 0f);
        AssertNear(new Vector3(-1f, 0f, 1f), buffer.vertices[2], "a spin turns the copy about its up axis");
        // The spin is about the mesh's own up, before up is laid along the direction: (-1, 0, 1), then (0, 1, 1).
        copy.direction = new Vector3(1f, 0f, 0f);
        copy.Update(true, 0f);
        AssertNear(new Vector3(0f, 1f, 1f), buffer.vertices[2], "spun, then laid along x");

        // A rate of 0 never writes by itself, however long the frame; a forced write still does.
        PooledMesh still = buffer.AddPooledMesh(source, new Vector3(0f, 1f, 0f), 0f, null);
        still.position = new Vector3(0f, 10f, 0f);
        still.Update(false, 1000f);
        Assert.AreEqual(new Vector3(-1f, 0f, -1f), buffer.vertices[still.block.firstVertex], "a rate of 0");
        still.Update(true, 0f);
        AssertNear(new Vector3(-1f, 10f, -1f), buffer.vertices[still.block.firstVertex], "forced");

        var tall = new Mesh();
        tall.vertices = new[] { new Vector3(0f, 1f, 0f) };
        tall.triangles = new int[0];
        PooledMesh upright = buffer.AddPooledMesh(tall, new Vector3(0f, 1f, 0f), 60f, null);
        upright.SetScale(2f, 3f);
        upright.Update(true, 0f);
        AssertNear(new Vector3(0f, 3f, 0f), buffer.vertices[upright.block.firstVertex], "y stretched by 3");
    }
}
}
