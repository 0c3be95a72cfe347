using System.Collections.Generic;
using Glimmer;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Effects
{
// Hears the collision messages of nodes.
public class HitListener : MonoBehaviour
{
    public static readonly List<CollisionHit> hits = new List<CollisionHit>();

    void OnNodeCollision(CollisionHit hit)
    {
        hits.Add(hit);
    }
}

// One node's life: launch, ticks, collision and recycling.
public class NodeTests
{
    static void AssertNear(Vector3 expected, Vector3 actual, string what)
    {
        Assert.Less((expected - actual).magnitude, 1e-4f, what + ": expected " + expected + " but was " + actual);
    }

    static ParticleNode Launched(ParticleLayer layer, Vector3 direction, float speed, float life)
    {
        ParticleNode node = TestLayers.Node(layer, 0);
        layer.TakeNode(node);
        node.PlaceAt(Vector3.zero);
        node.Launch(direction, speed, life, 0, 1f, 1f, Color.white, Vector2.zero, Vector2.one);
        return node;
    }

    [Test]
    public void ANodeEndsInTheTickWhoseAgePassesItsLifeAndAnEndlessOneNever()
    {
        ParticleLayer layer = TestLayers.Build(2, null);
        ParticleNode node = Launched(layer, Vector3.zero, 0f, 0.5f);
        int ticks = 0;
        while (layer.activeNodes[0] != null && ticks < 100)
        {
            node.Tick(0.1f);
            ++ticks;
        }
        Assert.AreEqual(6, ticks, "age 0.6 > 0.5");
        Assert.AreEqual(2, layer.idleCount);

        foreach (float endless in new[] { 0f, -1f })
        {
            ParticleNode forever = Launched(layer, Vector3.zero, 0f, endless);
            for (int i = 0; i < 50; ++i)
                forever.Tick(0.1f);
            Assert.AreSame(forever, layer.activeNodes[0], "life " + endless);
            forever.Retire();
        }
    }

    [Test]
    public void AHitSendsOneMessageAndStopsTheNodeThatTick()
    {
        HitListener.hits.Clear();
        var target = new GameObject("Target").transform;
        target.position = new Vector3(3f, 0f, 0f);
        var receiver = new GameObject("Receiver").AddComponent<HitListener>();
        ParticleLayer layer = TestLayers.Build(1, l => {
            l.collisionEnabled = true;
            l.collisionTarget = target;
            l.targetRadius = 1f;
            l.nodeRadius = 1f;
            l.collisionReceiver = receiver;
        });
        ParticleNode node = Launched(layer, new Vector3(1f, 0f, 0f), 10f, 5f);
        // The test sees the previous tick's drawn position: 0 -> 1 after the first tick, a hit in the second.
        node.Tick(0.1f);
        Assert.AreEqual(0, HitListener.hits.Count);
        AssertNear(new Vector3(-3f, 0f, 0f), node.collisionOffset, "measured without a hit");
        node.Tick(0.1f);
        Assert.AreEqual(1, HitListener.hits.Count, "exactly the sum of the radii away");
        Assert.AreSame(target.gameObject, HitListener.hits[0].HitObject);
        AssertNear(new Vector3(2f, 0f, 0f), HitListener.hits[0].HitPoint, "where the node was");
        Assert.AreEqual(1, layer.idleCount, "stopped at the end of that tick");

        layer.stopOnHit = true;
        ParticleNode endless = Launched(layer, new Vector3(1f, 0f, 0f), 10f, -1f);
        for (int i = 0; i < 6; ++i)
            endless.Tick(0.1f);
        Assert.AreEqual(2, HitListener.hits.Count, "one hit a launch");
        Assert.AreEqual(0, layer.idleCount, "an endless node flies on");
        endless.Retire();

        layer.collisionTarget = null;
        ParticleNode untargeted = Launched(layer, new Vector3(1f, 0f, 0f), 10f, -1f);
        untargeted.Tick(0.1f);
        Assert.IsFalse(untargeted.collided, "no target, no test");
        untargeted.Retire();

        layer.collisionTarget = target;
        layer.collisionReceiver = null;
        ParticleNode unheard = Launched(layer, new Vector3(1f, 0f, 0f), 10f, -1f);
        unheard.Tick(0.1f);
        unheard.Tick(0.1f);
        Assert.AreEqual(2, HitListener.hits.Count, "nobody to tell");
        Assert.IsTrue(unheard.collided, "a hit nobody hears still counts");
        unheard.Retire();

        VeltoEngine.Testing.Play.CaptureLog();
        layer.collisionKind = 7;
        ParticleNode unknown = Launched(layer, Vector3.zero, 0f, -1f);
        unknown.Tick(0.1f);
        unknown.Tick(0.1f);
        Assert.AreEqual(1, VeltoEngine.Testing.Play.LoggedMessages().Length, "an unknown kind is an error, said once");
        Assert.IsFalse(unknown.collided);
    }

    [Test]
    public void APhysicsNodeHitsAColliderOnItsLayer()
    {
        HitListener.hits.Clear();
        var wall = GameObject.CreatePrimitive(PrimitiveType.Cube);
        wall.name = "Wall";
        wall.transform.position = new Vector3(1.2f, 0f, 0f);
        wall.layer = 9;
        var receiver = new GameObject("Receiver").AddComponent<HitListener>();
        ParticleLayer layer = TestLayers.Build(1, l => {
            l.collisionEnabled = true;
            l.collisionKind = ParticleNode.kCollideWithPhysics;
            l.collisionObjectLayer = 9;
            l.nodeRadius = 0.5f;
            l.collisionReceiver = receiver;
            l.stopOnHit = false;
        });
        ParticleNode node = Launched(layer, new Vector3(1f, 0f, 0f), 1f, -1f);
        node.Tick(0.01f);
        Assert.AreEqual(1, HitListener.hits.Count);
        Assert.AreSame(wall, HitListener.hits[0].HitObject);
        Assert.AreSame(node, layer.activeNodes[0], "no stop on hit");

        layer.collisionObjectLayer = 10;
        HitListener.hits.Clear();
        node.Retire();
        node = Launched(layer, new Vector3(1f, 0f, 0f), 1f, -1f);
        node.Tick(0.01f);
        Assert.AreEqual(0, HitListener.hits.Count, "another layer");
    }

    static ParticleNode LaunchedKind(int kind, System.Action<ParticleLayer> setup, int rotation)
    {
        ParticleLayer layer = TestLayers.Build(1, l => {
            l.renderKind = kind;
            l.billboardType = 2;
            l.coneExtent = new Vector2(1f, 1f);
            if (setup != null)
                setup(l);
        });
        ParticleNode node = TestLayers.Node(layer, 0);
        layer.TakeNode(node);
        node.PlaceAt(new Vector3(1f, 0f, 0f));
        node.Launch(new Vector3(0f, 0f, 1f), 0f, -1f, rotation, 1f, 1f, Color.white, Vector2.zero, Vector2.one);
        return node;
    }

    // The render object of each kind takes from the node what the node's settings say, when they say so.
    [Test]
    public void EachRenderObjectFollowsItsNodeAtLaunchEachTickAndAtRest()
    {
        var anchor = new GameObject("Turned anchor").transform;
        anchor.rotation = Quaternion.Euler(0f, 90f, 0f);
        ParticleNode quad = LaunchedKind(ParticleLayer.kBillboardQuad, l => {
            l.anchor = anchor;
            l.transform.rotation = Quaternion.Euler(0f, -90f, 0f);
        }, 0);
        Vector3 forward = new Vector3(0f, 0f, 1f);
        AssertNear(new Vector3(1f, 0f, 0f), quad.billboard.placement.rotation * forward, "launched along the anchor");
        quad.Tick(0.1f);
        AssertNear(new Vector3(1f, 0f, 0f), quad.billboard.placement.rotation * forward, "and kept there");
        quad.layer.followRotation = true;
        quad.Tick(0.1f);
        AssertNear(new Vector3(-1f, 0f, 0f), quad.billboard.placement.rotation * forward, "or turned with the layer");
        quad.Retire();
        Assert.AreEqual(Color.clear, quad.billboard.color, "a quad at rest is clear");

        ParticleNode trail = LaunchedKind(ParticleLayer.kTrailStrip, l => l.trailHeadDistance = 2f, 0);
        AssertNear(new Vector3(1f, 0f, 2f), trail.trail.leadPosition, "a trail starts ahead of its node");

        ParticleNode cone = LaunchedKind(ParticleLayer.kConeFan, l => l.tintEnabled = true, 30);
        Assert.AreEqual(30f, cone.cone.spin, "a cone starts at the node's rotation");
        cone.color = Color.red;
        cone.Tick(0.1f);
        Assert.AreEqual(Color.red, cone.cone.color, "a tinted cone takes the node's colour each tick");
    }

    [Test]
    public void OnlyDirectionsAwayFromACentreIgnoreTheLayersTurn()
    {
        ParticleLayer layer = TestLayers.Build(1, null);
        layer.transform.rotation = Quaternion.Euler(0f, 0f, 90f);
        ParticleNode node = Launched(layer, new Vector3(1f, 0f, 0f), 2f, -1f);
        AssertNear(new Vector3(0f, 2f, 0f), node.velocity, "turned with the layer");
        node.Retire();
        layer.directionType = NodeEmitter.kAwayFromCentre;
        node = Launched(layer, new Vector3(1f, 0f, 0f), 2f, -1f);
        AssertNear(new Vector3(2f, 0f, 0f), node.velocity, "already in world space");
    }

    [Test]
    public void AFollowingNodeMovesWithItsAnchorAndTheEffectScaleDividesTheAnchor()
    {
        var anchor = new GameObject("Anchor").transform;
        ParticleLayer following = TestLayers.Build(1, l => {
            l.anchor = anchor;
            l.followAnchor = true;
        });
        ParticleNode node = Launched(following, Vector3.zero, 0f, -1f);
        anchor.position = new Vector3(4f, 0f, 0f);
        node.Tick(0.1f);
        AssertNear(new Vector3(4f, 0f, 0f), node.position, "moved with the anchor");
        AssertNear(new Vector3(4f, 0f, 0f), node.WorldPosition, "in the world");

        ParticleLayer staying = TestLayers.Build(1, l => l.anchor = anchor);
        staying.owner.meshScale = 2f;
        ParticleNode still = TestLayers.Node(staying, 0);
        AssertNear(new Vector3(2f, 0f, 0f), still.AnchorOrigin, "half the anchor's position");
        staying.TakeNode(still);
        still.PlaceAt(still.AnchorOrigin);
        still.Launch(Vector3.zero, 0f, -1f, 0, 1f, 1f, Color.white, Vector2.zero, Vector2.one);
        AssertNear(anchor.position, still.WorldPosition, "placed at the origin is the anchor in the world");
        anchor.position = new Vector3(10f, 0f, 0f);
        still.Tick(0.1f);
        AssertNear(new Vector3(2f, 0f, 0f), still.position, "a node that does not follow stays");
    }

    // A tick runs the modifiers on the node's new age and moves the node by the velocity they leave; recycling puts
    // them back at their start, so a relaunched node tints as the first launch did.
    [Test]
    public void ATickRunsTheModifiersOnTheNewAgeBeforeTheMoveAndARecycleResetsThem()
    {
        ParticleLayer layer = TestLayers.Build(1, l => {
            l.spinEnabled = true;
            l.spinMode = 2;
            l.spinCurve = AnimationCurve.Linear(0f, 0f, 1f, 100f);
            l.thrustEnabled = true;
            l.thrustMagnitude = 4f;
            l.tintEnabled = true;
            l.tintMode = 1;
            l.tintPeriod = 2f;
            l.startColor = Color.red;
            l.tintKey2 = Color.blue;
        });
        var colours = new List<Color>();
        for (int launch = 0; launch < 2; ++launch)
        {
            ParticleNode node = Launched(layer, new Vector3(1f, 0f, 0f), 3f, -1f);
            node.Tick(0.5f);
            string what = "launch " + launch;
            Assert.AreEqual(50f, node.spin, what + ": the curve at the new age");
            AssertNear(new Vector3(5f, 0f, 0f), node.velocity, what + ": 4 a second for half a second");
            AssertNear(new Vector3(2.5f, 0f, 0f), node.localPosition, what + ": moved by the thrust's velocity");
            colours.Add(node.color);
            node.Retire();
        }
        Assert.AreEqual(Color.Lerp(Color.red, Color.blue, 0.25f), colours[0]);
        Assert.AreEqual(colours[0], colours[1], "the tint starts its pass again");
    }

    [Test]
    public void ARecycledNodeIsClearAtTheEmitterOriginOrWhereItLastWas()
    {
        var parts = new List<ParticleLayer>();
        foreach (int kind in new[] { ParticleLayer.kConeFan, ParticleLayer.kMeshCopy })
        {
            ParticleLayer layer = TestLayers.Build(1, l => {
                l.renderKind = kind;
                l.coneExtent = new Vector2(1f, 1f);
                l.emitterOffset = new Vector3(0f, 3f, 0f);
                l.tintEnabled = true;
            });
            layer.transform.position = new Vector3(5f, 0f, 0f);
            ParticleNode node = Launched(layer, new Vector3(1f, 0f, 0f), 10f, -1f);
            node.Tick(0.1f);
            node.color = Color.red;
            node.Tick(0.1f);
            node.Retire();
            SharedMeshBuffer buffer = layer.meshBuffer;
            Assert.AreEqual(Color.clear, buffer.colors[0], "kind " + kind + " is clear");
            Assert.AreEqual(new Vector2(1f, 1f), node.scale);
            AssertNear(new Vector3(5f, 3f, 0f), node.localPosition, "kind " + kind + " rests at the emitter origin");
            parts.Add(layer);
        }
        AssertNear(new Vector3(5f, 3f, 0f), TestLayers.Node(parts[0], 0).cone.position, "the cone sits there");
        AssertNear(new Vector3(2f, 0f, 0f), TestLayers.Node(parts[1], 0).pooledMesh.position, "the mesh stays put");
    }
}
}
