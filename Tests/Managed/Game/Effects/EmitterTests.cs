using System.Collections.Generic;
using Glimmer;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Effects
{
// How many nodes the emitter asks for, where it puts them and which way it sends them.
public class EmitterTests
{
    static void AssertNear(Vector3 expected, Vector3 actual, string what)
    {
        Assert.Less((expected - actual).magnitude, 1e-4f, what + ": expected " + expected + " but was " + actual);
    }

    static List<int> Counts(NodeEmitter emitter, int ticks, float deltaTime)
    {
        var counts = new List<int>();
        for (int i = 0; i < ticks; ++i)
            counts.Add(emitter.EmitCount(deltaTime));
        return counts;
    }

    [Test]
    public void ARateLoopEmitsEvenlyDropsItsLastNodeAndWaitsItsDelayBeforeTheNext()
    {
        ParticleLayer layer = TestLayers.Build(30, l => {
            l.nodesPerSecond = 10f;
            l.loopSeconds = 1f;
            l.loopCount = 2;
            l.loopDelay = 0.5f;
        });
        List<int> counts = Counts(layer.emitter, 30, 0.1f);
        var expected = new List<int>();
        for (int tick = 1; tick <= 30; ++tick)
            expected.Add((tick <= 9 || (tick >= 15 && tick <= 23)) ? 1 : 0);
        CollectionAssert.AreEqual(expected, counts);
        Assert.AreEqual(0f, layer.emitter.loopsLeft);

        ParticleLayer never = TestLayers.Build(5, l => l.loopCount = 0);
        Assert.AreEqual(0, Counts(never.emitter, 5, 0.5f).FindAll(n => n > 0).Count, "no loops, no nodes");
        ParticleLayer forever = TestLayers.Build(1000, l => {
            l.nodesPerSecond = 10f;
            l.loopSeconds = 1f;
            l.loopCount = -1;
        });
        int total = 0;
        foreach (int n in Counts(forever.emitter, 100, 0.1f))
            total += n;
        Assert.AreEqual(90, total, "ten loops of nine");

        // A frame lost to chance does not move the loop's clock: the nodes are as many as the frames that won.
        ParticleLayer sometimes = TestLayers.Build(2000, l => {
            l.nodesPerSecond = 10f;
            l.loopSeconds = 1000f;
            l.emissionChance = 30f;
        });
        total = 0;
        foreach (int n in Counts(sometimes.emitter, 1000, 0.1f))
            total += n;
        Assert.That(total, Is.InRange(200, 420), "about three frames in ten");

        // The draw is 0 to 99 and loses only above the chance: at 99 every frame emits.
        ParticleLayer nearlyAlways = TestLayers.Build(2000, l => {
            l.nodesPerSecond = 100f;
            l.loopSeconds = 1000f;
            l.emissionChance = 99f;
        });
        Assert.AreEqual(0, Counts(nearlyAlways.emitter, 500, 0.1f).FindAll(n => n == 0).Count, "no frame lost at 99");

        // A loop ends on the tick that reaches its length exactly, and that tick's node is dropped.
        ParticleLayer exact = TestLayers.Build(30, l => {
            l.nodesPerSecond = 4f;
            l.loopSeconds = 1f;
            l.loopCount = 1;
        });
        CollectionAssert.AreEqual(new[] { 1, 1, 1, 0, 0, 0 }, Counts(exact.emitter, 6, 0.25f), "quarter-second ticks");
    }

    [Test]
    public void ARateAskingForMoreThanIsIdleGetsTheRestLaterInTheSameLoop()
    {
        ParticleLayer layer = TestLayers.Build(3, l => {
            l.nodesPerSecond = 50f;
            l.loopSeconds = 10f;
        });
        Assert.AreEqual(3, layer.emitter.EmitCount(0.1f), "five due, three idle");
        layer.idleCount = 0;
        Assert.AreEqual(0, layer.emitter.EmitCount(0.01f), "none idle");
        layer.idleCount = 3;
        Assert.AreEqual(3, layer.emitter.EmitCount(0.01f), "the owed two and the new one");
    }

    [Test]
    public void ACurveEmitsItsCumulativeCountAndEndsAfterASecondFlat()
    {
        ParticleLayer layer = TestLayers.Build(20, l => {
            l.emissionMode = NodeEmitter.kByCurve;
            l.emissionCurve = AnimationCurve.Linear(0f, 0f, 1f, 10f);
        });
        int total = 0;
        for (int i = 0; i < 40 && !layer.emitter.curveDone; ++i)
            total += layer.emitter.EmitCount(0.1f);
        Assert.AreEqual(10, total);
        Assert.IsTrue(layer.emitter.curveDone);
        layer.emitter.Rearm();
        Assert.IsFalse(layer.emitter.curveDone);
        Assert.AreEqual(3, Counts(layer.emitter, 3, 0.1f).FindAll(n => n == 1).Count);
        layer.emitter.Halt();
        Assert.AreEqual(7, layer.emitter.EmitCount(0.1f), "halted: the rest of the curve at once");
        Assert.AreEqual(0, Counts(layer.emitter, 12, 0.1f).FindAll(n => n > 0).Count);
        Assert.IsTrue(layer.emitter.curveDone);

        // A curve that starts flat runs again in full after a rearm: the idle time of its last run is forgotten.
        ParticleLayer late = TestLayers.Build(20, l => {
            l.emissionMode = NodeEmitter.kByCurve;
            l.emissionCurve = AnimationCurve.Linear(0.5f, 0f, 1.5f, 10f);
        });
        for (int run = 0; run < 2; ++run)
        {
            total = 0;
            for (int i = 0; i < 60 && !late.emitter.curveDone; ++i)
                total += late.emitter.EmitCount(0.1f);
            Assert.AreEqual(10, total, "run " + run);
            late.emitter.Rearm();
        }

        // Each rise starts the idle clock again: two pauses of 0.6 s do not add up to the second that ends a curve.
        ParticleLayer steps = TestLayers.Build(20, l => {
            l.emissionMode = NodeEmitter.kByCurve;
            l.emissionCurve = new AnimationCurve(new Keyframe(0f, 0f), new Keyframe(0.1f, 3f), new Keyframe(0.7f, 3f),
                                                 new Keyframe(0.8f, 6f), new Keyframe(1.4f, 6f),
                                                 new Keyframe(1.5f, 10f));
        });
        total = 0;
        for (int i = 0; i < 60 && !steps.emitter.curveDone; ++i)
            total += steps.emitter.EmitCount(0.1f);
        Assert.AreEqual(10, total, "in steps");

        // The count never goes back: a falling curve gives its first count only. What is not idle comes later.
        var curves = new[] {
            new { curve = AnimationCurve.Linear(0f, 10f, 1f, 0f), idle = 20, counts = new[] { 9, 0, 0, 0, 0 } },
            new { curve = AnimationCurve.Linear(0f, 10f, 1f, 10f), idle = 3, counts = new[] { 3, 3, 3, 1, 0 } },
        };
        foreach (var row in curves)
        {
            ParticleLayer shaped = TestLayers.Build(row.idle, l => {
                l.emissionMode = NodeEmitter.kByCurve;
                l.emissionCurve = row.curve;
            });
            CollectionAssert.AreEqual(row.counts, Counts(shaped.emitter, 5, 0.1f), "idle " + row.idle);
        }

        ParticleLayer missing = TestLayers.Build(2, l => l.emissionMode = NodeEmitter.kByCurve);
        VeltoEngine.Testing.Play.CaptureLog();
        Assert.AreEqual(0, missing.emitter.EmitCount(0.1f));
        Assert.AreEqual(0, missing.emitter.EmitCount(0.1f));
        Assert.AreEqual(1, TestLayers.Complaints().Length, "said once");
        StringAssert.Contains("has none", TestLayers.Complaints()[0]);
    }

    [Test]
    public void DistanceModeEmitsOneNodeEachTimeTheAnchorHasMovedAStep()
    {
        var anchor = new GameObject("Mover").transform;
        ParticleLayer layer = TestLayers.Build(10, l => {
            l.emissionMode = NodeEmitter.kByDistance;
            l.distanceStep = 1f;
            l.anchor = anchor;
        });
        anchor.position = new Vector3(5f, 0f, 0f);
        Assert.AreEqual(1, layer.emitter.EmitCount(0.1f), "five units, one node");
        var counts = new List<int>();
        for (int i = 1; i <= 6; ++i)
        {
            anchor.position = new Vector3(5f + 0.4f * i, 0f, 0f);
            counts.Add(layer.emitter.EmitCount(0.1f));
        }
        CollectionAssert.AreEqual(new[] { 0, 0, 1, 0, 0, 1 }, counts);
        layer.emitter.Halt();
        anchor.position += new Vector3(2f, 0f, 0f);
        Assert.AreEqual(1, layer.emitter.EmitCount(0.1f), "halting does not stop a distance emitter");

        ParticleLayer placed = TestLayers.Build(10, l => {
            l.emissionMode = NodeEmitter.kByDistance;
            l.anchor = anchor;
        });
        Assert.AreEqual(0, placed.emitter.EmitCount(0.1f), "the anchor's place when built counts as the last");
        var stepper = new GameObject("Stepper").transform;
        ParticleLayer exact = TestLayers.Build(10, l => {
            l.emissionMode = NodeEmitter.kByDistance;
            l.distanceStep = 1f;
            l.anchor = stepper;
        });
        stepper.position = new Vector3(1f, 0f, 0f);
        Assert.AreEqual(1, exact.emitter.EmitCount(0.1f), "exactly one step");
    }

    [Test]
    public void OrderedCirclesAndLinesPlaceNodesByTheirIndexAndNeverAtTheStart()
    {
        ParticleLayer circle = TestLayers.Build(4, l => {
            l.emitterShape = NodeEmitter.kCircle;
            l.orderedPlacement = true;
            l.shapeRadius = 2f;
        });
        for (int i = 0; i < 4; ++i)
        {
            ParticleNode node = TestLayers.Node(circle, i);
            circle.emitter.PlaceNode(node);
            AssertNear(Quaternion.Euler(0f, 90f * (i + 1), 0f) * new Vector3(2f, 0f, 0f), node.localPosition,
                       "circle node " + i);
        }
        ParticleLayer line = TestLayers.Build(4, l => {
            l.emitterShape = NodeEmitter.kLine;
            l.orderedPlacement = true;
            l.lineFrom = 0f;
            l.lineTo = 8f;
            l.emitterOffset = new Vector3(1f, 0f, 0f);
        });
        for (int i = 0; i < 4; ++i)
        {
            ParticleNode node = TestLayers.Node(line, i);
            line.emitter.PlaceNode(node);
            AssertNear(new Vector3(1f, 0f, 2f * (i + 1)), node.localPosition, "line node " + i);
        }
        var tilted = new GameObject("Tilted").transform;
        tilted.rotation = Quaternion.Euler(90f, 0f, 0f);
        ParticleLayer upright = TestLayers.Build(4, l => {
            l.emitterShape = NodeEmitter.kCircle;
            l.orderedPlacement = true;
            l.shapeRadius = 2f;
            l.anchor = tilted;
        });
        for (int i = 0; i < 4; ++i)
        {
            ParticleNode node = TestLayers.Node(upright, i);
            upright.emitter.PlaceNode(node);
            Assert.AreEqual(0f, node.localPosition.z, 1e-4f, "the circle's axis turns with the anchor: node " + i);
            Assert.AreEqual(2f, node.localPosition.magnitude, 1e-4f);
        }
    }

    [Test]
    public void RandomShapesStayOnTheirSurfaceOrInTheirBox()
    {
        var anchor = new GameObject("Anchor").transform;
        anchor.position = new Vector3(10f, 0f, 0f);
        ParticleLayer sphere = TestLayers.Build(1, l => {
            l.emitterShape = NodeEmitter.kSphere;
            l.shapeRadius = 3f;
            l.anchor = anchor;
        });
        ParticleLayer box = TestLayers.Build(1, l => {
            l.emitterShape = NodeEmitter.kBox;
            l.boxExtent = new Vector3(2f, 4f, 6f);
            l.emitterOffset = new Vector3(0f, 10f, 0f);
            l.followAnchor = true;
            l.anchor = anchor;
        });
        var turned = new GameObject("Turned").transform;
        turned.rotation = Quaternion.Euler(0f, 0f, 90f);
        ParticleLayer bar = TestLayers.Build(1, l => {
            l.emitterShape = NodeEmitter.kBox;
            l.boxExtent = new Vector3(0f, 4f, 0f);
            l.rotateBox = true;
            l.anchor = turned;
        });
        float widest = 0f;
        for (int i = 0; i < 50; ++i)
        {
            ParticleNode onBar = TestLayers.Node(bar, 0);
            bar.emitter.PlaceNode(onBar);
            Assert.AreEqual(0f, onBar.localPosition.y, 1e-4f, "a box that turns with its anchor");
            widest = Mathf.Max(widest, Mathf.Abs(onBar.localPosition.x));
        }
        Assert.Greater(widest, 1f, "lies along x");
        for (int i = 0; i < 50; ++i)
        {
            ParticleNode onSphere = TestLayers.Node(sphere, 0);
            sphere.emitter.PlaceNode(onSphere);
            Assert.AreEqual(3f, (onSphere.localPosition - anchor.position).magnitude, 1e-4f, "on the sphere");
            ParticleNode inBox = TestLayers.Node(box, 0);
            box.emitter.PlaceNode(inBox);
            Vector3 p = inBox.localPosition;
            Assert.IsTrue(Mathf.Abs(p.x) <= 1f && Mathf.Abs(p.y - 10f) <= 2f && Mathf.Abs(p.z) <= 3f,
                          "in the box, relative to the anchor it follows: " + p);
        }
        // And it fills the box to each side: 400 draws from 6 units of depth reach past 2 on both.
        float front = 0f;
        float back = 0f;
        for (int i = 0; i < 400; ++i)
        {
            ParticleNode inBox = TestLayers.Node(box, 0);
            box.emitter.PlaceNode(inBox);
            front = Mathf.Max(front, inBox.localPosition.z);
            back = Mathf.Min(back, inBox.localPosition.z);
        }
        Assert.IsTrue(front > 2f && back < -2f, "fills its depth: " + back + " to " + front);
    }

    [Test]
    public void AMeshShapeNeverUsesItsLastElementAndAMeshOfOneVertexGivesThatVertex()
    {
        var points = new Mesh();
        points.vertices = new[] { new Vector3(1f, 0f, 0f), new Vector3(2f, 0f, 0f), new Vector3(3f, 0f, 0f) };
        points.triangles = new[] { 0, 1, 2, 2, 1, 0 };
        ParticleLayer layer = TestLayers.Build(4, l => {
            l.emitterShape = NodeEmitter.kMesh;
            l.shapeMesh = points;
            l.orderedPlacement = true;
        });
        var xs = new List<float>();
        for (int i = 0; i < 4; ++i)
        {
            ParticleNode node = TestLayers.Node(layer, i);
            layer.emitter.PlaceNode(node);
            xs.Add(node.localPosition.x);
        }
        CollectionAssert.AreEqual(new[] { 1f, 2f, 1f, 2f }, xs, "index mod (3 - 1)");
        layer.emitterOffset = new Vector3(0f, 0f, 5f);
        ParticleNode shifted = TestLayers.Node(layer, 1);
        layer.emitter.PlaceNode(shifted);
        AssertNear(new Vector3(2f, 0f, 5f), shifted.localPosition, "moved by the emitter's offset");
        layer.emitterOffset = Vector3.zero;
        // Drawn by chance, a vertex is never the last either; and a layer that does not follow its anchor starts its
        // nodes where the anchor is.
        layer.orderedPlacement = false;
        for (int i = 0; i < 60; ++i)
        {
            ParticleNode drawn = TestLayers.Node(layer, 0);
            layer.emitter.PlaceNode(drawn);
            Assert.Less(drawn.localPosition.x, 2.5f, "never the last vertex");
        }
        layer.transform.position = new Vector3(0f, 10f, 0f);
        ParticleNode carried = TestLayers.Node(layer, 0);
        layer.emitter.PlaceNode(carried);
        Assert.AreEqual(10f, carried.localPosition.y, 1e-4f, "at the anchor");
        layer.transform.position = Vector3.zero;
        layer.orderedPlacement = true;
        layer.meshPlacement = 1;
        ParticleNode centre = TestLayers.Node(layer, 0);
        layer.emitter.PlaceNode(centre);
        AssertNear(new Vector3(2f, 0f, 0f), centre.localPosition, "the first triangle's centre");

        var single = new Mesh();
        single.vertices = new[] { new Vector3(0f, 7f, 0f) };
        foreach (bool ordered in new[] { true, false })
        {
            layer.shapeMesh = single;
            layer.meshPlacement = 0;
            layer.orderedPlacement = ordered;
            ParticleNode node = TestLayers.Node(layer, 3);
            layer.emitter.PlaceNode(node);
            AssertNear(new Vector3(0f, 7f, 0f), node.localPosition, "one vertex, ordered " + ordered);
        }
        VeltoEngine.Testing.Play.CaptureLog();
        layer.shapeMesh = null;
        ParticleNode stays = TestLayers.Node(layer, 3);
        layer.emitter.PlaceNode(stays);
        layer.emitter.PlaceNode(stays);
        AssertNear(new Vector3(0f, 7f, 0f), stays.localPosition, "no mesh: the node stays");
        Assert.AreEqual(1, TestLayers.Complaints().Length);
    }

    [Test]
    public void DirectionsFollowTheirMode()
    {
        var centre = new GameObject("Centre").transform;
        centre.position = new Vector3(0f, 0f, 0f);
        ParticleLayer layer = TestLayers.Build(1, l => {
            l.direction = new Vector3(0f, 1f, 0f);
            l.directionCentre = centre;
        });
        ParticleNode node = TestLayers.Node(layer, 0);
        node.PlaceAt(new Vector3(3f, 4f, 0f));
        layer.directionType = NodeEmitter.kFixedDirection;
        Assert.AreEqual(new Vector3(0f, 1f, 0f), layer.emitter.PickDirection(node));
        layer.directionType = NodeEmitter.kAwayFromCentre;
        AssertNear(new Vector3(3f, 4f, 0f), layer.emitter.PickDirection(node), "away from the centre");
        layer.directionType = NodeEmitter.kAwayFromAxis;
        AssertNear(new Vector3(3f, 0f, 0f), layer.emitter.PickDirection(node), "away from the axis along y");
        layer.directionType = NodeEmitter.kConeSpread;
        layer.spreadAngle = 30;
        for (int i = 0; i < 20; ++i)
        {
            Vector3 spread = layer.emitter.PickDirection(node);
            Assert.AreEqual(30f, Vector3.Angle(layer.direction, spread), 0.01f, "on the cone's surface");
        }
        layer.direction = new Vector3(1f, 0f, 0f);
        for (int i = 0; i < 20; ++i)
            Assert.AreEqual(30f, Vector3.Angle(layer.direction, layer.emitter.PickDirection(node)), 0.01f, "about +x");
        layer.direction = new Vector3(0f, 1f, 0f);
        layer.directionType = 9;
        Assert.AreEqual(Vector3.zero, layer.emitter.PickDirection(node));
        layer.directionCentre = null;
        layer.directionType = NodeEmitter.kAwayFromCentre;
        Assert.AreEqual(Vector3.zero, layer.emitter.PickDirection(node), "no centre: nowhere");

        ParticleLayer ring = TestLayers.Build(4, l => {
            l.emitterShape = NodeEmitter.kCircle;
            l.orderedPlacement = true;
            l.shapeRadius = 1f;
            l.directionType = NodeEmitter.kConeSpread;
            l.spreadAngle = 30;
        });
        // The ring's anchor away from the origin: the radius is measured from the ring's centre.
        ring.transform.position = new Vector3(5f, 0f, 0f);
        ParticleNode onRing = TestLayers.Node(ring, 0);
        ring.emitter.PlaceNode(onRing);
        Vector3 lean = ring.emitter.PickDirection(onRing);
        // Turned by 90 - 30 degrees from the outward radius towards the axis: 30 degrees from the axis.
        Assert.AreEqual(30f, Vector3.Angle(lean, Vector3.up), 0.01f, "leaned towards the axis");
        Assert.AreEqual(60f, Vector3.Angle(lean, onRing.localPosition - ring.transform.position), 0.01f,
                        "and away from the radius");
    }
}
}
