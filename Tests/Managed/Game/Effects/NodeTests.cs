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
            l.targetRadius = 1.5f;
            l.nodeRadius = 0.5f;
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
        CollisionHit record = HitListener.hits[0];
        record.HitPoint = new Vector3(7f, 8f, 9f);
        record.HitObject = receiver.gameObject;
        Assert.AreEqual(new Vector3(7f, 8f, 9f), record.HitPoint);
        Assert.AreSame(receiver.gameObject, record.HitObject);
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
        layer.collisionEnabled = false;
        ParticleNode blind = Launched(layer, new Vector3(1f, 0f, 0f), 10f, -1f);
        blind.Tick(0.1f);
        blind.Tick(0.1f);
        Assert.IsFalse(blind.collided, "no collision test when the layer has none");
        blind.Retire();
        layer.collisionEnabled = true;

        foreach (bool unnamed in new[] { true, false })
        {
            layer.collisionMessage = unnamed ? "" : "OnNodeCollision";
            layer.collisionReceiver = unnamed ? receiver : null;
            ParticleNode unheard = Launched(layer, new Vector3(1f, 0f, 0f), 10f, -1f);
            unheard.Tick(0.1f);
            unheard.Tick(0.1f);
            Assert.AreEqual(2, HitListener.hits.Count, unnamed ? "no message to send" : "nobody to tell");
            Assert.IsTrue(unheard.collided, "a hit nobody hears still counts");
            unheard.Retire();
        }

        var errors = new List<string>();
        Application.RegisterLogCallback((message, stack, type) => {
            if (type == LogType.Error)
                errors.Add(message);
        });
        layer.collisionKind = 7;
        ParticleNode unknown = Launched(layer, Vector3.zero, 0f, -1f);
        unknown.Tick(0.1f);
        unknown.Tick(0.1f);
        Application.RegisterLogCallback(null);
        Assert.AreEqual(1, errors.Count, "an unknown kind is an error, said once");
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

        // The cast reaches half the node's radius beyond its sphere: 0.74 from a node 0.09 short of the face at 0.7.
        HitListener.hits.Clear();
        node.Retire();
        node = TestLayers.Node(layer, 0);
        layer.TakeNode(node);
        node.PlaceAt(new Vector3(-0.1f, 0f, 0f));
        node.Launch(new Vector3(1f, 0f, 0f), 1f, -1f, 0, 1f, 1f, Color.white, Vector2.zero, Vector2.one);
        node.Tick(0.01f);
        Assert.AreEqual(0, HitListener.hits.Count, "short of the wall");

        // It starts from the node's place in the world: with the effect's scale 2 and its anchor at x = 2, a node
        // placed at -1 is at 0 in the world.
        node.Retire();
        layer.owner.meshScale = 2f;
        layer.anchor.position = new Vector3(2f, 0f, 0f);
        node = TestLayers.Node(layer, 0);
        layer.TakeNode(node);
        node.PlaceAt(new Vector3(-1f, 0f, 0f));
        node.Launch(new Vector3(1f, 0f, 0f), 1f, -1f, 0, 1f, 1f, Color.white, Vector2.zero, Vector2.one);
        node.Tick(0.01f);
        Assert.AreEqual(1, HitListener.hits.Count, "cast from the world position");
        AssertNear(new Vector3(0.01f, 0f, 0f), HitListener.hits[0].HitPoint, "the hit is where the node is");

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

        // Directions away from a centre are in the world already: neither the anchor's turn nor the layer's.
        ParticleNode away = LaunchedKind(ParticleLayer.kBillboardQuad, l => {
            l.anchor = anchor;
            l.transform.rotation = Quaternion.Euler(0f, -90f, 0f);
            l.directionType = NodeEmitter.kAwayFromCentre;
            l.followRotation = true;
        }, 0);
        AssertNear(forward, away.billboard.placement.rotation * forward, "launched along the direction itself");
        away.Tick(0.1f);
        AssertNear(forward, away.billboard.placement.rotation * forward, "and kept along it");

        ParticleNode trail = LaunchedKind(ParticleLayer.kTrailStrip, l => l.trailHeadDistance = 2f, 0);
        AssertNear(new Vector3(1f, 0f, 2f), trail.trail.leadPosition, "a trail starts ahead of its node");

        ParticleNode cone = LaunchedKind(ParticleLayer.kConeFan, l => l.tintEnabled = true, 30);
        Assert.AreEqual(30f, cone.cone.spin, "a cone starts at the node's rotation");
        cone.color = Color.red;
        cone.Tick(0.1f);
        Assert.AreEqual(Color.red, cone.cone.color, "a tinted cone takes the node's colour each tick");
    }

    // A free quad that nothing moves, turns, sizes or scrolls is the same for every node: it is built once, when its
    // node is launched. Any one of these settings makes the quad change, and so be built as it goes.
    [Test]
    public void OnlyAFreeQuadThatNothingChangesIsBuiltOnceAtLaunch()
    {
        var changes = new Dictionary<string, System.Action<ParticleLayer>> {
            { "camera-facing", l => l.billboardType = BillboardQuad.kFacing },
            { "stretched", l => l.billboardType = BillboardQuad.kStretched },
            { "a direction", l => l.direction = new Vector3(0f, 0f, 1e-5f) },
            { "spin", l => l.spinEnabled = true },
            { "size", l => l.sizeEnabled = true },
            { "pull", l => l.pullEnabled = true },
            { "wake", l => l.wakeEnabled = true },
            { "field", l => l.fieldEnabled = true },
            { "jitter", l => l.jitterEnabled = true },
            { "scroll", l => l.scrollEnabled = true },
            { "speed", l => l.speed = 0.0001f },
            { "a rotation range", l => l.rotationHigh = 1 },
            { "a width range", l => l.scaleXHigh = 1.0001f },
            { "a height range", l => l.scaleYLow = 0.9999f },
        };
        foreach (KeyValuePair<string, System.Action<ParticleLayer>> change in changes)
        {
            ParticleLayer changing = TestLayers.Build(1, l => {
                l.renderKind = ParticleLayer.kBillboardQuad;
                l.billboardType = 2;
                change.Value(l);
            });
            Assert.IsFalse(TestLayers.Node(changing, 0).staticQuad, change.Key);
        }

        ParticleLayer layer = TestLayers.Build(1, l => {
            l.renderKind = ParticleLayer.kBillboardQuad;
            l.billboardType = 2;
            l.direction = new Vector3(0f, 0f, 3e-6f);
            l.speed = 0.00009f;
            l.scaleXHigh = 1.00009f;
        });
        ParticleNode node = TestLayers.Node(layer, 0);
        Assert.IsTrue(node.staticQuad, "nothing changes it");
        Assert.IsTrue(node.billboard.fixedGeometry);
        layer.TakeNode(node);
        node.PlaceAt(new Vector3(3f, 0f, 0f));
        node.Launch(Vector3.zero, 0f, -1f, 0, 1f, 1f, Color.white, Vector2.zero, Vector2.one);
        Vector3 centre = Vector3.zero;
        for (int k = 0; k < 4; ++k)
            centre += layer.meshBuffer.vertices[node.billboard.block.firstVertex + k] / 4f;
        AssertNear(new Vector3(3f, 0f, 0f), centre, "built where it was launched, before any tick");
    }

    static ParticleLayer KindLayer(int kind, System.Action<ParticleLayer> setup)
    {
        return TestLayers.Build(1, l => {
            l.renderKind = kind;
            l.coneExtent = new Vector2(1f, 1f);
            l.refreshRate = 1000f;
            if (setup != null)
                setup(l);
        });
    }

    static readonly int[] s_Kinds = { ParticleLayer.kBillboardQuad, ParticleLayer.kTrailStrip, ParticleLayer.kConeFan,
                                      ParticleLayer.kMeshCopy };

    static Vector3 Turned(Quaternion rotation)
    {
        return rotation * new Vector3(0f, 0f, 1f);
    }

    // The texture rectangle of a render object, as the node gave it (y from the top edge).
    static Vector4 RectOf(ParticleNode node)
    {
        if (node.billboard != null)
            return new Vector4(node.billboard.uvMin.x, 1f - node.billboard.uvMin.y, node.billboard.uvSize.x,
                               -node.billboard.uvSize.y);
        if (node.trail != null)
            return new Vector4(node.trail.uvMin.x, 1f - node.trail.uvMin.y, node.trail.uvSize.x, node.trail.uvSize.y);
        return new Vector4(node.cone.uvOrigin.x, 1f - node.cone.uvOrigin.y, node.cone.uvSize.x, node.cone.uvSize.y);
    }

    static Color ColorOf(ParticleNode node)
    {
        if (node.billboard != null)
            return node.billboard.color;
        if (node.trail != null)
            return node.trail.color;
        return node.cone != null ? node.cone.color : node.pooledMesh.color;
    }

    static MeshBufferBlock BlockOf(ParticleNode node)
    {
        if (node.billboard != null)
            return node.billboard.block;
        if (node.trail != null)
            return node.trail.block;
        return node.cone != null ? node.cone.block : node.pooledMesh.block;
    }

    // A vertex that the render object writes: a trail writes those of its live points, newest first.
    static int DrawnVertex(ParticleNode node)
    {
        MeshBufferBlock block = BlockOf(node);
        return node.trail != null ? block.firstVertex + 2 * node.trail.head : block.firstVertex + 1;
    }

    [Test]
    public void ANodeStartsWhiteAtFullSizeOnTheWholeImageWithItsRenderObjectOwned()
    {
        foreach (int kind in s_Kinds)
        {
            ParticleNode node = TestLayers.Node(KindLayer(kind, null), 0);
            string what = "kind " + kind;
            var whole = new Vector2(1f, 1f);
            Assert.AreEqual(new object[] { Color.white, whole, whole, Vector2.zero, 0f, 0f },
                            new object[] { node.color, node.scale, node.uvSize, node.uvOrigin, node.age,
                                           node.lifetime },
                            what);
            if (kind == ParticleLayer.kBillboardQuad)
                Assert.AreSame(node, node.billboard.owner, what);
            else if (kind == ParticleLayer.kTrailStrip)
                Assert.AreSame(node, node.trail.owner, what);
            else if (kind == ParticleLayer.kConeFan)
                Assert.AreSame(node, node.cone.node, what);
            var eye = new GameObject("Eye").AddComponent<Camera>();
            node.AttachCamera(eye);
            if (node.billboard != null)
                Assert.AreSame(eye, node.billboard.viewer, what + ": the quad's viewer");
            if (node.trail != null)
                Assert.AreSame(eye, node.trail.viewer, what + ": the trail's viewer");
        }
    }

    // Launch gives every kind of render object the node's colour and texture rectangle, and the first draw shows
    // that colour where no tint runs; a cone and a mesh copy also take the start rotation, a mesh copy the start scale.
    [Test]
    public void ALaunchHandsEachRenderObjectItsStartValues()
    {
        var anchor = new GameObject("Anchor").transform;
        anchor.position = new Vector3(0f, 2f, 0f);
        foreach (int kind in s_Kinds)
        {
            ParticleLayer layer = KindLayer(kind, l => {
                l.anchor = anchor;
                l.trailHeadDistance = 1f;
            });
            string what = "kind " + kind;
            ParticleNode node = TestLayers.Node(layer, 0);
            // Once launched and back at rest, so that the render object has written what it had.
            layer.TakeNode(node);
            node.Retire();
            layer.TakeNode(node);
            node.PlaceAt(new Vector3(1f, 0f, 0f));
            node.Launch(new Vector3(0f, 0f, 1f), 0f, -1f, 30, 2f, 3f, Color.red, new Vector2(0.25f, 0.5f),
                        new Vector2(0.5f, 0.25f));
            Assert.AreEqual(new Vector2(0.25f, 0.5f), node.uvOrigin, what);
            Assert.AreEqual(new Vector2(0.5f, 0.25f), node.uvSize, what);
            Assert.AreEqual(Color.red, ColorOf(node), what);
            if (kind != ParticleLayer.kMeshCopy)
                Assert.AreEqual(new Vector4(0.25f, 0.5f, 0.5f, 0.25f), RectOf(node), what + ": the rectangle");
            if (kind == ParticleLayer.kConeFan)
                Assert.AreEqual(30f, node.cone.spin);
            if (kind == ParticleLayer.kMeshCopy)
            {
                Assert.AreEqual(new Vector2(2f, 3f), node.pooledMesh.scale);
                AssertNear(Turned(Quaternion.AngleAxis(30f, new Vector3(0f, 1f, 0f))), Turned(node.pooledMesh.rotation),
                           "the mesh copy turned by the start rotation");
            }
            if (kind == ParticleLayer.kTrailStrip)
            {
                AssertNear(new Vector3(1f, 2f, 1f), node.trail.leadPosition, "ahead of the node, from the anchor");
                foreach (TrailPoint point in node.trail.points)
                {
                    if (point != null)
                        AssertNear(new Vector3(1f, 0f, 0f), point.position, "a point gathered where the node starts");
                }
            }
            else
            {
                node.Tick(0.01f);
                Assert.AreEqual(Color.red, layer.meshBuffer.colors[BlockOf(node).firstVertex], what + ": drawn red");
            }
        }
    }

    // Each tick hands the render object the node's place, its scale times the start scale and its spin on the start
    // rotation; its colour only when the layer tints, its rectangle only when frames or a scroll animate it. A trail
    // takes the colour every tick.
    [Test]
    public void EachTickDrawsTheNodeIntoItsRenderObjectAsItsLayerAnimatesIt()
    {
        var anchor = new GameObject("Anchor").transform;
        anchor.position = new Vector3(0f, 4f, 0f);
        var up = new Vector3(0f, 1f, 0f);
        var eye = new GameObject("Eye").AddComponent<Camera>();
        foreach (int kind in s_Kinds)
        {
            ParticleLayer layer = KindLayer(kind, l => {
                l.anchor = anchor;
                l.followAnchor = true;
            });
            string what = "kind " + kind;
            ParticleNode node = TestLayers.Node(layer, 0);
            layer.TakeNode(node);
            node.PlaceAt(new Vector3(1f, 0f, 0f));
            // A trail writes its vertices for a viewer.
            node.AttachCamera(eye);
            if (node.trail != null)
                AssertNear(new Vector3(1f, 4f, 0f), node.trail.originPosition, "a following trail from the anchor");
            node.Launch(new Vector3(0f, 0f, 1f), 0f, -1f, 30, 2f, 3f, Color.red, new Vector2(0.25f, 0.5f),
                        new Vector2(0.5f, 0.25f));
            node.scale = new Vector2(2f, 0.5f);
            node.spin = 20f;
            node.color = Color.blue;
            node.uvOrigin = new Vector2(0.75f, 0.125f);
            node.Tick(0.01f);
            var placed = new Vector3(1f, 4f, 0f);
            Color expected = kind == ParticleLayer.kTrailStrip ? Color.blue : Color.red;
            Assert.AreEqual(expected, ColorOf(node), what + ": no tint");
            if (kind != ParticleLayer.kMeshCopy)
                Assert.AreEqual(new Vector4(0.25f, 0.5f, 0.5f, 0.25f), RectOf(node), what + ": nothing animates it");
            Quaternion spun = Quaternion.AngleAxis(50f, up);
            switch (kind)
            {
            case ParticleLayer.kBillboardQuad:
                Assert.AreEqual(new Vector2(4f, 1.5f), new Vector2(node.billboard.scale.x, node.billboard.scale.z));
                AssertNear(Turned(spun), Turned(node.billboard.spin), "the quad spun by start and spin");
                AssertNear(placed, node.billboard.placement.position, "the quad at the node");
                break;
            case ParticleLayer.kTrailStrip:
                AssertNear(placed, node.trail.leadPosition, "the trail's head at the node");
                break;
            case ParticleLayer.kConeFan:
                Assert.AreEqual(new Vector2(4f, 1.5f), node.cone.scale);
                Assert.AreEqual(50f, node.cone.spin);
                AssertNear(placed, node.cone.position, "the cone at the node");
                break;
            default:
                Assert.AreEqual(new Vector2(4f, 1.5f), node.pooledMesh.scale);
                AssertNear(Turned(spun), Turned(node.pooledMesh.rotation), "the copy spun by start and spin");
                AssertNear(placed, node.pooledMesh.position, "the copy at the node");
                break;
            }

            layer.framesEnabled = true;
            node.Tick(0.01f);
            if (kind != ParticleLayer.kMeshCopy)
                Assert.AreEqual(new Vector4(0.75f, 0.125f, 0.5f, 0.25f), RectOf(node), what + ": frames");
            layer.framesEnabled = false;
            layer.scrollEnabled = true;
            node.uvOrigin = new Vector2(0.5f, 0.25f);
            node.Tick(0.01f);
            if (kind != ParticleLayer.kMeshCopy)
                Assert.AreEqual(new Vector4(0.5f, 0.25f, 0.5f, 0.25f), RectOf(node), what + ": a scroll");
            layer.tintEnabled = true;
            node.Tick(0.01f);
            Assert.AreEqual(Color.blue, ColorOf(node), what + ": tinted");
            Assert.AreEqual(Color.blue, layer.meshBuffer.colors[DrawnVertex(node)], what + ": drawn blue");
        }
    }

    // At rest every render object is clear and back on the start rotation: quads and cones at the emitter origin, a
    // trail gathered on its origin with its head at the anchor's emitter origin (turned with the anchor when the layer
    // follows its rotation), a mesh copy where it last was. The clear colour is written at once, whatever the rate.
    [Test]
    public void ARecycledNodeWritesItsRenderObjectClearAtOnceOnItsStartRotation()
    {
        var anchor = new GameObject("Turned anchor").transform;
        anchor.position = new Vector3(2f, 0f, 0f);
        anchor.rotation = Quaternion.Euler(0f, 0f, 90f);
        var up = new Vector3(0f, 1f, 0f);
        var eye = new GameObject("Eye").AddComponent<Camera>();
        foreach (int kind in s_Kinds)
        {
            ParticleLayer layer = KindLayer(kind, l => {
                l.anchor = anchor;
                l.emitterOffset = new Vector3(0f, 3f, 0f);
                l.followRotation = true;
                l.refreshRate = kind == ParticleLayer.kTrailStrip ? 1000f : 1f;
            });
            layer.transform.position = new Vector3(5f, 0f, 0f);
            string what = "kind " + kind;
            ParticleNode node = TestLayers.Node(layer, 0);
            layer.TakeNode(node);
            node.PlaceAt(new Vector3(1f, 0f, 0f));
            node.AttachCamera(eye);
            node.Launch(new Vector3(1f, 0f, 0f), 10f, -1f, 30, 1f, 1f, Color.red, Vector2.zero, Vector2.one);
            node.Tick(0.1f);
            node.spin = 20f;
            // Long enough for one write at the rate of one a second: the block is red and turned by the spin.
            node.Tick(1.5f);
            Assert.AreEqual(Color.red, layer.meshBuffer.colors[DrawnVertex(node)], what + ": drawn");
            node.scale = new Vector2(2f, 2f);
            node.collided = true;
            if (node.cone != null)
                node.cone.tilt = 10f;
            Vector3 meshWasAt = node.pooledMesh != null ? node.pooledMesh.position : Vector3.zero;
            node.Retire();

            Assert.AreEqual(new object[] { Vector3.zero, 0f, new Vector2(1f, 1f), false },
                            new object[] { node.velocity, node.age, node.scale, node.collided }, what);
            AssertNear(new Vector3(5f, 0f, 0f), node.position, what + ": drawn at the layer");
            AssertNear(node.position, node.previousPosition, what);
            AssertNear(new Vector3(5f, 3f, 0f), node.localPosition, what + ": at the emitter origin");
            MeshBufferBlock block = BlockOf(node);
            for (int v = 0; v < block.vertexSpan; ++v)
                Assert.AreEqual(0f, layer.meshBuffer.colors[block.firstVertex + v].a, what + ": vertex " + v);
            Quaternion start = Quaternion.AngleAxis(30f, up);
            switch (kind)
            {
            case ParticleLayer.kBillboardQuad:
                AssertNear(Turned(start), Turned(node.billboard.spin), "the quad on its start rotation");
                AssertNear(new Vector3(5f, 3f, 0f), node.billboard.placement.position, "the quad at the emitter");
                break;
            case ParticleLayer.kTrailStrip:
                AssertNear(new Vector3(-3f, 2f, 0f), node.trail.leadPosition, "the head at the turned emitter origin");
                Assert.AreEqual(0, node.trail.pointsAdded);
                Assert.AreEqual(Color.clear, node.trail.color);
                foreach (TrailPoint point in node.trail.points)
                {
                    if (point != null)
                        AssertNear(node.trail.originPosition, point.position, "a point gathered on the origin");
                }
                break;
            case ParticleLayer.kConeFan:
                Assert.AreEqual(30f, node.cone.spin);
                Assert.AreEqual(node.cone.baseTilt, node.cone.tilt);
                break;
            default:
                AssertNear(Turned(start), Turned(node.pooledMesh.rotation), "the copy on its start rotation");
                AssertNear(meshWasAt, node.pooledMesh.position, "the copy where it last was");
                break;
            }
        }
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

        AssertNear(node.position, node.previousPosition, "kept for the next tick");
        following.owner.meshScale = 2f;
        AssertNear(new Vector3(4f, 0f, 0f), node.WorldPosition, "in the world whatever the effect's scale");

        ParticleLayer staying = TestLayers.Build(1, l => l.anchor = anchor);
        staying.owner.meshScale = 2f;
        ParticleNode still = TestLayers.Node(staying, 0);
        anchor.position = new Vector3(4f, 6f, -8f);
        AssertNear(new Vector3(2f, 3f, -4f), still.AnchorOrigin, "half the anchor's position");
        anchor.position = new Vector3(4f, 0f, 0f);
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
