using System.Collections.Generic;
using System.Reflection;
using Glimmer;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Effects
{
// A layer's nodes, its set-up of modifiers and render objects, and the operations that reach all its nodes.
public class LayerTests
{
    static List<ModifierKind> Kinds(ParticleNode node)
    {
        return node.Modifiers.ConvertAll(m => m.kind);
    }

    [Test]
    public void ALayerStartsNoMoreNodesThanAreIdleLowestIndicesFirst()
    {
        ParticleLayer single = TestLayers.Build(1, l => l.nodesPerSecond = 50f);
        single.UpdateLayer(0.1f);
        Assert.AreEqual(1, TestLayers.ActiveCount(single), "five asked, one built");

        ParticleLayer layer = TestLayers.Build(4, l => l.nodesPerSecond = 10f);
        layer.UpdateLayer(0.1f);
        layer.UpdateLayer(0.1f);
        Assert.IsNotNull(layer.activeNodes[0]);
        Assert.IsNotNull(layer.activeNodes[1]);
        layer.activeNodes[0].Retire();
        layer.UpdateLayer(0.1f);
        Assert.IsNotNull(layer.activeNodes[0], "the freed lowest index goes first");
        Assert.IsNull(layer.activeNodes[2]);
        Assert.AreEqual(2, layer.idleCount);

        layer.UpdateLayer(0.1f);
        layer.UpdateLayer(0.1f);
        Assert.AreEqual(0, layer.idleCount);
        Assert.IsNull(layer.EmitOneAt(Vector3.zero), "none idle");
        Assert.AreEqual(0, layer.idleCount);

        Assert.Greater(TestLayers.Node(layer, 3).age, 0f);
        layer.ResetLayer();
        Assert.AreEqual(4, layer.idleCount);
        Assert.AreEqual(0f, TestLayers.Node(layer, 3).age, "each node in use recycled");
        ParticleNode placed = layer.EmitOneAt(new Vector3(1f, 2f, 3f));
        Assert.AreSame(TestLayers.Node(layer, 0), placed);
        Assert.AreEqual(new Vector3(1f, 2f, 3f), placed.localPosition);
    }

    // Forty nodes launched at once, each drawing its start values from the layer's ranges.
    [Test]
    public void EachLaunchDrawsItsStartValuesFromTheLayersRanges()
    {
        ParticleLayer layer = TestLayers.Build(40, l => {
            l.nodesPerSecond = 4000f;
            // Not of unit length: the launch makes it so.
            l.direction = new Vector3(0f, 3f, 0f);
            l.endlessLife = false;
            l.lifeLow = 2f;
            l.lifeHigh = 3f;
            l.speedRandom = true;
            l.speedLow = 4f;
            l.speedHigh = 5f;
            l.rotationLow = 10;
            l.rotationHigh = 12;
            l.scaleXLow = 2f;
            l.scaleXHigh = 3f;
            l.scaleYLow = 6f;
            l.scaleYHigh = 7f;
            l.startColor = new Color(1f, 0f, 0f, 1f);
            l.uvOrigin = new Vector2(0.25f, 0.5f);
            l.uvSize = new Vector2(0.5f, 0.25f);
        });
        layer.UpdateLayer(0.01f);
        Assert.AreEqual(0, layer.idleCount);
        var values = new[] { "life", "speed", "rotation", "width", "height" };
        var low = new[] { 2f, 4f, 10f, 2f, 6f };
        var high = new[] { 3f, 5f, 11f, 3f, 7f };
        var least = new float[5];
        var most = new float[5];
        for (int v = 0; v < 5; ++v)
        {
            least[v] = float.MaxValue;
            most[v] = float.MinValue;
        }
        foreach (ParticleNode node in layer.activeNodes)
        {
            float[] drawn = { node.lifetime, node.velocity.magnitude, node.baseRotation, node.startScaleX,
                              node.startScaleY };
            for (int v = 0; v < 5; ++v)
            {
                least[v] = Mathf.Min(least[v], drawn[v]);
                most[v] = Mathf.Max(most[v], drawn[v]);
            }
            Assert.AreEqual(new Color(1f, 0f, 0f, 1f), node.color);
            Assert.AreEqual(new Vector2(0.25f, 0.5f), node.uvOrigin, "the layer's texture rectangle");
            Assert.AreEqual(new Vector2(0.5f, 0.25f), node.uvSize);
        }
        for (int v = 0; v < 5; ++v)
        {
            Assert.GreaterOrEqual(least[v], low[v] - 1e-4f, values[v]);
            Assert.LessOrEqual(most[v], high[v] + 1e-4f, values[v]);
            Assert.Greater(most[v] - least[v], 0.5f * (high[v] - low[v]), values[v] + " spread over its range");
        }

        layer.ResetLayer();
        layer.endlessLife = true;
        layer.speed = 9f;
        layer.rotationLow = layer.rotationHigh = 5;
        ParticleNode placed = layer.EmitOneAt(Vector3.zero);
        Assert.AreEqual(-1f, placed.lifetime, "endless");
        Assert.AreEqual(9f, placed.velocity.magnitude, 1e-4f, "one placed node takes the plain speed");
        Assert.AreEqual(5, placed.baseRotation, "an empty range gives its low end");
    }

    [Test]
    public void TheLayerTakesTheFirstCameraThatDrawsItsObjectLayer()
    {
        var eyes = (GameObject)Object.Instantiate(Resources.Load("Effects/Eyes"));
        ParticleLayer layer = TestLayers.Build(1, l => l.gameObject.layer = 8);
        Assert.AreSame(eyes.transform.Find("Eye 1").camera, layer.layerCamera);
    }

    // All 32 object layers count, and of the cameras that draw the layer's the first the engine lists is taken.
    [Test]
    public void TheLayerTakesTheFirstOfTheCamerasThatDrawAnObjectLayerAboveSixteen()
    {
        var eyes = (GameObject)Object.Instantiate(Resources.Load("Effects/Eyes"));
        ParticleLayer layer = TestLayers.Build(1, l => l.gameObject.layer = 24);
        Camera first = null;
        int drawing = 0;
        foreach (Object each in Object.FindSceneObjectsOfType(typeof(Camera)))
        {
            var camera = (Camera)each;
            if ((camera.cullingMask & (1 << 24)) == 0)
                continue;
            ++drawing;
            if (first == null)
                first = camera;
        }
        Assert.AreEqual(2, drawing);
        Assert.AreSame(first, layer.layerCamera);
        Object.DestroyImmediate(eyes);
    }

    // A layer alone, with no camera, no effect above it and no anchor, says so: errors for the first two, a warning
    // for the third, which it then takes its own transform for.
    [Test]
    public void ALayerAloneSaysWhatItLacks()
    {
        var heard = new List<string>();
        var loose = new GameObject("Loose layer");
        ParticleLayer layer = loose.AddComponent<ParticleLayer>();
        layer.maxNodes = 1;
        layer.renderKind = 99;
        Application.RegisterLogCallback((message, stack, type) => heard.Add(type + ": " + message));
        try
        {
            layer.StartLayer();
        }
        finally
        {
            Application.RegisterLogCallback(null);
        }
        CollectionAssert.Contains(heard, "Error: No camera draws the layer of effect layer Loose layer");
        CollectionAssert.Contains(heard, "Error: Effect layer Loose layer has no effect above it");
        CollectionAssert.Contains(heard, "Warning: Effect layer Loose layer has no anchor; it follows itself");
        Assert.AreSame(loose.transform, layer.anchor);
        Object.DestroyImmediate(loose);
    }

    // Taking a node that is not idle, or giving back one that is not in use, changes nothing; with none idle, or none
    // in use, the layer says so as an error.
    [Test]
    public void TakingOrGivingBackANodeTheWrongWayChangesNothing()
    {
        ParticleLayer layer = TestLayers.Build(2, null);
        ParticleNode first = TestLayers.Node(layer, 0);
        ParticleNode second = TestLayers.Node(layer, 1);
        var heard = new List<string>();
        Application.RegisterLogCallback((message, stack, type) => heard.Add(type + ": " + message));
        try
        {
            layer.ReleaseNode(first);
            Assert.AreEqual(2, layer.idleCount, "none in use");
            layer.TakeNode(first);
            layer.TakeNode(first);
            Assert.AreEqual(1, layer.idleCount, "taken once");
            Assert.AreSame(first, layer.activeNodes[0]);
            layer.TakeNode(second);
            layer.TakeNode(second);
            Assert.AreEqual(0, layer.idleCount);
            layer.ReleaseNode(first);
            layer.ReleaseNode(first);
            Assert.AreEqual(1, layer.idleCount, "given back once");
            Assert.AreSame(first, layer.idleNodes[0]);
        }
        finally
        {
            Application.RegisterLogCallback(null);
        }
        CollectionAssert.Contains(heard, "Error: Effect layer " + layer.name + " has no node in use to release");
        CollectionAssert.Contains(heard, "Error: Effect layer " + layer.name + " has no idle node to take");
    }

    [Test]
    public void StoppingRetiresEndlessNodesAtOnceAndLetsMortalOnesRunOut()
    {
        ParticleLayer endless = TestLayers.Build(3, l => l.nodesPerSecond = 100f);
        endless.UpdateLayer(0.1f);
        Assert.AreEqual(0, endless.idleCount);
        endless.StopEmitting();
        Assert.AreEqual(3, endless.idleCount);
        endless.UpdateLayer(1f);
        Assert.AreEqual(3, endless.idleCount, "nothing more comes");
        Assert.IsTrue(endless.IsFinished(0f));

        ParticleLayer mortal = TestLayers.Build(3, l => {
            l.nodesPerSecond = 100f;
            l.endlessLife = false;
            l.lifeLow = l.lifeHigh = 0.5f;
        });
        mortal.UpdateLayer(0.1f);
        mortal.StopEmitting();
        Assert.AreEqual(0, mortal.idleCount, "they keep their lives");
        Assert.IsFalse(mortal.IsFinished(0f));
        for (int i = 0; i < 6; ++i)
            mortal.UpdateLayer(0.1f);
        Assert.AreEqual(3, mortal.idleCount);
        Assert.IsTrue(mortal.IsFinished(0f));

        ParticleLayer byDistance = TestLayers.Build(2, l => l.emissionMode = NodeEmitter.kByDistance);
        Assert.IsFalse(byDistance.IsFinished(0f), "a distance layer never finishes");

        ParticleLayer byCurve = TestLayers.Build(2, l => {
            l.emissionMode = NodeEmitter.kByCurve;
            l.emissionCurve = AnimationCurve.Linear(0f, 0f, 0.1f, 2f);
            l.endlessLife = false;
            l.lifeLow = l.lifeHigh = 0.25f;
        });
        Assert.IsFalse(byCurve.IsFinished(0f), "all idle, but its curve is still to run");
        byCurve.UpdateLayer(0.1f);
        Assert.IsFalse(byCurve.IsFinished(0f), "its nodes are in use");
        for (int i = 0; i < 30 && !byCurve.IsFinished(0f); ++i)
            byCurve.UpdateLayer(0.1f);
        Assert.IsTrue(byCurve.IsFinished(0f), "a curve layer finishes once its curve is over and its nodes are gone");
    }

    [Test]
    public void ScalesAnchorsAndPullTargetsReachIdleNodesToo()
    {
        var anchor = new GameObject("Anchor").transform;
        var target = new GameObject("Target").transform;
        ParticleLayer layer = TestLayers.Build(3, l => {
            l.pullEnabled = true;
            l.pullMode = (int)PullMode.TowardTarget;
            l.pullTarget = anchor;
            l.nodesPerSecond = 10f;
        });
        layer.UpdateLayer(0.1f);
        layer.SetNodeScale(2f, 3f);
        layer.SetAnchor(anchor);
        layer.SetPullTarget(target);
        for (int i = 0; i < 3; ++i)
        {
            ParticleNode node = TestLayers.Node(layer, i);
            Assert.AreEqual(new Vector2(2f, 3f), node.scale);
            Assert.AreSame(anchor, node.anchor);
            Assert.AreSame(target, ((PullModifier)node.Modifiers[0]).target, "node " + i);
        }
        Assert.AreSame(anchor, layer.anchor);
        VeltoEngine.Testing.Play.CaptureLog();
        layer.pullMode = (int)PullMode.AlongDirection;
        layer.SetPullTarget(anchor);
        Assert.AreEqual(1, TestLayers.Complaints().Length, "no target to set along a direction");
        Assert.AreSame(target, ((PullModifier)TestLayers.Node(layer, 0).Modifiers[0]).target);
        layer.SetCollisionTarget(target);
        Assert.AreEqual(2, TestLayers.Complaints().Length, "no collision, no target");
        Assert.IsNull(layer.collisionTarget);

        // A layer that does not pull is warned about a pull target, whatever its mode.
        ParticleLayer still = TestLayers.Build(1, l => l.pullMode = (int)PullMode.TowardTarget);
        var heard = new List<string>();
        Application.RegisterLogCallback((message, stack, type) => heard.Add(type + ": " + message));
        try
        {
            still.SetPullTarget(target);
        }
        finally
        {
            Application.RegisterLogCallback(null);
        }
        CollectionAssert.Contains(heard, "Warning: Effect layer " + still.name + " does not pull towards a target");
    }

    [Test]
    public void AMissingPullTargetIsTheLayerItselfFromTheFirstNodeOn()
    {
        VeltoEngine.Testing.Play.CaptureLog();
        ParticleLayer layer = TestLayers.Build(2, l => {
            l.pullEnabled = true;
            l.pullMode = (int)PullMode.TowardTarget;
        });
        Assert.AreSame(layer.transform, layer.pullTarget);
        for (int i = 0; i < 2; ++i)
            Assert.AreSame(layer.transform, ((PullModifier)TestLayers.Node(layer, i).Modifiers[0]).target);
        Assert.AreEqual(1, TestLayers.Complaints().Length, string.Join("\n", TestLayers.Complaints()));
    }

    [Test]
    public void TheModifierListFollowsTheSettingsInItsFixedOrder()
    {
        AnimationCurve curve = AnimationCurve.Linear(0f, 1f, 1f, 2f);
        ParticleLayer layer = TestLayers.Build(2, l => {
            l.dampEnabled = true;
            l.jitterEnabled = true;
            l.fieldEnabled = true;
            l.wakeEnabled = true;
            l.pullEnabled = true;
            l.scrollEnabled = true;
            l.scrollRandom = true;
            l.scrollSpeedX = 0f;
            l.scrollSpeedXHigh = 100f;
            l.swirlEnabled = true;
            l.thrustEnabled = true;
            l.tintEnabled = true;
            l.tintMode = 2;
            l.sizeEnabled = true;
            l.sizeMode = 2;
            l.sizeCurveX = curve;
            l.sizeCurveShared = true;
            l.spinEnabled = true;
            l.spinMode = 1;
        });
        CollectionAssert.AreEqual(new[] {
            ModifierKind.Spin, ModifierKind.Size, ModifierKind.Tint, ModifierKind.Thrust, ModifierKind.Swirl,
            ModifierKind.TexScroll, ModifierKind.Pull, ModifierKind.Wake, ModifierKind.FieldForce,
            ModifierKind.Jitter, ModifierKind.Damp
        }, Kinds(TestLayers.Node(layer, 0)));
        Assert.AreSame(curve, layer.sizeCurveY, "the shared curve is written into the setting");
        Assert.AreEqual(5, ((TintModifier)TestLayers.Node(layer, 0).Modifiers[2]).keys.Length);
        Assert.AreNotSame(((TintModifier)TestLayers.Node(layer, 0).Modifiers[2]).keys,
                          ((TintModifier)TestLayers.Node(layer, 1).Modifiers[2]).keys, "keys of its own");
        Assert.AreNotEqual(((TexScrollModifier)TestLayers.Node(layer, 0).Modifiers[5]).speedX,
                           ((TexScrollModifier)TestLayers.Node(layer, 1).Modifiers[5]).speedX,
                           "random speeds drawn per node");

        ParticleLayer sparse = TestLayers.Build(1, l => {
            l.spinEnabled = true;
            l.sizeEnabled = true;
            l.tintEnabled = true;
            l.tintMode = 1;
            l.uvOrigin = new Vector2(0.25f, 0.5f);
            l.uvSize = new Vector2(0.5f, 0.125f);
        });
        CollectionAssert.AreEqual(new[] { ModifierKind.Tint }, Kinds(TestLayers.Node(sparse, 0)),
                                  "spin and size mode 0 add none");
        Assert.AreEqual(2, ((TintModifier)TestLayers.Node(sparse, 0).Modifiers[0]).keys.Length);
        Assert.AreEqual(new Vector2(0.25f, 0.5f), sparse.nodeUvOrigin, "no frames: the layer's own rectangle");
        Assert.AreEqual(new Vector2(0.5f, 0.125f), sparse.nodeUvSize);
        ParticleLayer idle = TestLayers.Build(1, l => {
            l.tintEnabled = true;
            l.spinMode = 1;
            l.sizeMode = 1;
        });
        Assert.IsEmpty(TestLayers.Node(idle, 0).Modifiers, "tint mode 0 adds none, nor a mode without its switch");
    }

    // Each modifier is made from its own settings: every setting below holds a value that no other one holds, and
    // each modifier keeps the node it was made for.
    [Test]
    public void EachModifierIsMadeFromItsOwnSettings()
    {
        var places = new Transform[6];
        var curves = new AnimationCurve[6];
        for (int i = 0; i < 6; ++i)
        {
            places[i] = new GameObject("Place " + i).transform;
            curves[i] = AnimationCurve.Linear(0f, i, 1f, 10f + i);
        }
        var keys = new[] { Color.red, Color.green, Color.blue, Color.yellow, Color.cyan };
        ParticleLayer layer = TestLayers.Build(1, l => {
            l.spinEnabled = true;
            l.spinMode = 3;
            l.spinSpeed = 11f;
            l.sizeEnabled = true;
            l.sizeMode = 3;
            l.sizeSpeedX = 12f;
            l.sizeSpeedY = 13f;
            l.tintEnabled = true;
            l.tintMode = 2;
            l.tintPeriod = 14f;
            l.tintLoop = 1;
            l.startColor = keys[0];
            l.tintKey2 = keys[1];
            l.tintKey3 = keys[2];
            l.tintKey4 = keys[3];
            l.tintKey5 = keys[4];
            l.thrustEnabled = true;
            l.thrustMagnitude = 15f;
            l.thrustSource = 2;
            l.thrustCurve = curves[0];
            l.swirlEnabled = true;
            l.swirlCenter = places[0];
            l.swirlSource = 3;
            l.swirlMagnitude = 16f;
            l.swirlCurve = curves[1];
            l.swirlAxis = new Vector3(1f, 0f, 0f);
            l.swirlAxisFollowsAnchor = false;
            l.scrollEnabled = true;
            l.scrollSpeedX = 17f;
            l.scrollSpeedY = 18f;
            l.pullEnabled = true;
            l.pullTarget = places[1];
            l.pullMode = (int)PullMode.TowardTarget;
            l.pullSource = 4;
            l.pullAffectsVelocity = false;
            l.pullDirection = new Vector3(0f, 0f, 1f);
            l.pullMagnitude = 19f;
            l.pullCurve = curves[2];
            l.wakeEnabled = true;
            l.wakeSource = places[2];
            l.wakeDirection = new Vector3(-1f, 0f, 0f);
            l.wakeMagnitudeSource = 5;
            l.wakeMagnitude = 20f;
            l.wakeCurve = curves[3];
            l.wakeAttenuation = 21f;
            l.wakeUseMaxDistance = true;
            l.wakeMaxDistance = 22f;
            l.wakeUseSpread = true;
            l.wakeSpread = 23f;
            l.wakeInheritVelocity = 24f;
            l.wakeDirectionFollowsSource = true;
            l.fieldEnabled = true;
            l.fieldCenter = places[3];
            l.fieldShape = (int)FieldShape.Cylinder;
            l.fieldSource = 6;
            l.fieldFalloff = (int)FieldFalloff.Exponential;
            l.fieldMagnitude = 25f;
            l.fieldCurve = curves[4];
            l.fieldRadius = 26f;
            l.fieldAxis = new Vector3(0f, -1f, 0f);
            l.jitterEnabled = true;
            l.jitterCenter = places[4];
            l.jitterSource = 7;
            l.jitterMagnitude = 27f;
            l.jitterCurve = curves[5];
            l.jitterAttenuation = 28f;
            l.jitterUseMaxDistance = true;
            l.jitterMaxDistance = 29f;
            l.dampEnabled = true;
            l.dampCenter = places[5];
            l.dampUseDirection = true;
            l.dampDirection = new Vector3(0f, 0f, -1f);
            l.dampStrength = 30f;
            l.dampUseMaxDistance = true;
            l.dampMaxDistance = 31f;
            l.dampAttenuation = 32f;
        });
        ParticleNode node = TestLayers.Node(layer, 0);
        List<NodeModifier> list = node.Modifiers;
        var spin = (SpinModifier)list[0];
        var size = (SizeModifier)list[1];
        var tint = (TintModifier)list[2];
        var thrust = (ThrustModifier)list[3];
        var swirl = (SwirlModifier)list[4];
        var scroll = (TexScrollModifier)list[5];
        var pull = (PullModifier)list[6];
        var wake = (WakeModifier)list[7];
        var field = (FieldForceModifier)list[8];
        var jitter = (JitterModifier)list[9];
        var damp = (DampModifier)list[10];
        var expected = new object[] {
            "spin", SpinModifier.kBySpeed, 11f, "size", SizeModifier.kBySpeed, 12f, 13f, "tint", 14f, 1,
            "thrust", 15f, 2, curves[0], "swirl", places[0], 3, 16f, curves[1], new Vector3(1f, 0f, 0f), false,
            "scroll", 17f, 18f, "pull", places[1], PullMode.TowardTarget, 4, false, new Vector3(0f, 0f, 1f), 19f,
            curves[2], "wake", places[2], new Vector3(-1f, 0f, 0f), 5, 20f, curves[3], 21f, true, 22f, true, 23f, 24f,
            true, "field", places[3], FieldShape.Cylinder, 6, FieldFalloff.Exponential, 25f, curves[4], 26f,
            new Vector3(0f, -1f, 0f), "jitter", places[4], 7, 27f, curves[5], 28f, true, 29f, "damp", places[5], true,
            new Vector3(0f, 0f, -1f), 30f, true, 31f, 32f
        };
        var actual = new object[] {
            "spin", spin.mode, spin.speed, "size", size.mode, size.speedX, size.speedY, "tint", tint.period,
            tint.loopMode, "thrust", thrust.magnitude, thrust.magnitudeSource, thrust.curve, "swirl", swirl.center,
            swirl.magnitudeSource, swirl.magnitude, swirl.curve, swirl.axis, swirl.axisFollowsAnchor, "scroll",
            scroll.speedX, scroll.speedY, "pull", pull.target, pull.mode, pull.magnitudeSource, pull.affectsVelocity,
            pull.direction, pull.magnitude, pull.curve, "wake", wake.source, wake.direction, wake.magnitudeSource,
            wake.magnitude, wake.curve, wake.attenuation, wake.useMaxDistance, wake.maxDistance, wake.useSpread,
            wake.spread, wake.inheritVelocity, wake.directionFollowsSource, "field", field.center, field.shape,
            field.magnitudeSource, field.falloff, field.magnitude, field.curve, field.radius, field.axis, "jitter",
            jitter.center, jitter.magnitudeSource, jitter.magnitude, jitter.curve, jitter.attenuation,
            jitter.useMaxDistance, jitter.maxDistance, "damp", damp.center, damp.useDirection, damp.direction,
            damp.strength, damp.useMaxDistance, damp.maxDistance, damp.attenuation
        };
        CollectionAssert.AreEqual(expected, actual);
        CollectionAssert.AreEqual(keys, tint.keys, "the start colour and the four keys after it, in order");
        foreach (NodeModifier modifier in list)
            Assert.AreSame(node, modifier.node, modifier.kind.ToString());

        ParticleLayer curved = TestLayers.Build(1, l => {
            l.spinEnabled = true;
            l.spinMode = 2;
            l.spinCurve = curves[0];
            l.sizeEnabled = true;
            l.sizeMode = 2;
            l.sizeCurveX = curves[1];
            l.sizeCurveY = curves[2];
            l.tintEnabled = true;
            l.tintMode = 3;
            l.startColor = keys[0];
            l.tintKey2 = keys[1];
            l.tintKey5 = keys[4];
            l.scrollEnabled = true;
            l.scrollRandom = true;
            l.scrollSpeedX = 1f;
            l.scrollSpeedXHigh = 2f;
            l.scrollSpeedY = 5f;
            l.scrollSpeedYHigh = 6f;
            l.wakeEnabled = true;
            l.dampEnabled = true;
        });
        list = TestLayers.Node(curved, 0).Modifiers;
        CollectionAssert.AreEqual(new[] {
            ModifierKind.Spin, ModifierKind.Size, ModifierKind.Tint, ModifierKind.TexScroll, ModifierKind.Wake,
            ModifierKind.Damp
        }, list.ConvertAll(m => m.kind), "each modifier by its own switch");
        Assert.AreSame(curves[0], ((SpinModifier)list[0]).curve, "spin by its curve");
        Assert.AreEqual(SpinModifier.kByCurve, ((SpinModifier)list[0]).mode);
        Assert.AreSame(curves[1], ((SizeModifier)list[1]).curveX, "size by its curves");
        Assert.AreSame(curves[2], ((SizeModifier)list[1]).curveY, "each axis its own");
        Assert.AreEqual(SizeModifier.kByCurve, ((SizeModifier)list[1]).mode);
        CollectionAssert.AreEqual(new[] { keys[0], keys[1] }, ((TintModifier)list[2]).keys, "any mode but 2: two keys");
        scroll = (TexScrollModifier)list[3];
        Assert.IsTrue(scroll.speedX >= 1f && scroll.speedX <= 2f, "x from its range: " + scroll.speedX);
        Assert.IsTrue(scroll.speedY >= 5f && scroll.speedY <= 6f, "y from its range: " + scroll.speedY);
    }

    [Test]
    public void RenderObjectsTakeTheirSizesOnceANodeAndTheirAxesInTheLayersTurn()
    {
        ParticleLayer trails = TestLayers.Build(12, l => {
            l.renderKind = ParticleLayer.kTrailStrip;
            l.trailRandomSize = true;
            l.trailWidthLow = 1f;
            l.trailWidthHigh = 3f;
            l.trailLengthLow = 10f;
            l.trailLengthHigh = 20f;
        });
        var sizes = new[] { "width", "length" };
        var low = new[] { 1f, 10f };
        var high = new[] { 3f, 20f };
        for (int v = 0; v < 2; ++v)
        {
            float least = float.MaxValue;
            float most = float.MinValue;
            for (int i = 0; i < 12; ++i)
            {
                TrailStrip trail = TestLayers.Node(trails, i).trail;
                float drawn = v == 0 ? trail.width : trail.length;
                least = Mathf.Min(least, drawn);
                most = Mathf.Max(most, drawn);
            }
            Assert.GreaterOrEqual(least, low[v], sizes[v]);
            Assert.LessOrEqual(most, high[v], sizes[v]);
            Assert.Greater(most - least, 0.3f * (high[v] - low[v]), sizes[v] + " drawn for each node");
        }

        ParticleLayer cones = TestLayers.Build(1, l => {
            l.renderKind = ParticleLayer.kConeFan;
            l.direction = new Vector3(0f, 1f, 0f);
            l.transform.rotation = Quaternion.Euler(0f, 0f, 90f);
        });
        Vector3 axis = TestLayers.Node(cones, 0).cone.axis;
        Assert.Less((axis - new Vector3(-1f, 0f, 0f)).magnitude, 1e-5f, "the cone turns with the layer: " + axis);

        ParticleLayer opening = TestLayers.Build(1, l => {
            l.renderKind = ParticleLayer.kConeFan;
            l.coneAnimated = true;
            l.coneCurve = AnimationCurve.Linear(0f, 0f, 1f, 90f);
            l.nodesPerSecond = 100f;
        });
        opening.UpdateLayer(0.25f);
        opening.UpdateLayer(0.25f);
        Assert.AreEqual(45f, TestLayers.Node(opening, 0).cone.tilt, 1e-3f, "an animated cone opens with its node's age");
    }

    // Each render kind is made from its own settings, at the layer's rate; any other kind gets no render object.
    [Test]
    public void EachRenderKindIsMadeFromItsOwnSettings()
    {
        var anchor = new GameObject("Anchor").transform;
        anchor.localPosition = new Vector3(0f, 2f, 0f);
        var origin = new GameObject("Origin").transform;
        ParticleNode quad = TestLayers.Node(TestLayers.Build(1, l => {
            l.renderKind = ParticleLayer.kBillboardQuad;
            l.billboardType = 1;
            l.billboardAnchor = 5;
            l.billboardStretchAxis = 1;
            l.refreshRate = 40f;
        }), 0);
        Assert.AreEqual(new object[] { 1, 5, 1, 1f / 40f },
                        new object[] { quad.billboard.type, quad.billboard.anchor, quad.billboard.stretchAxis,
                                       quad.billboard.frameInterval });

        ParticleNode trail = TestLayers.Node(TestLayers.Build(1, l => {
            l.renderKind = ParticleLayer.kTrailStrip;
            l.anchor = anchor;
            l.emitterOffset = new Vector3(1f, 0f, 0f);
            l.trailWidth = 0.75f;
            l.trailLength = 6f;
            l.trailMaxPoints = 5;
            l.trailUseOriginNormal = true;
            l.trailOrigin = origin;
            l.trailUvAxis = 1;
            l.refreshRate = 40f;
        }), 0);
        TrailStrip strip = trail.trail;
        Assert.AreEqual(new object[] { 0.75f, 6f, 5, true, origin, 1, 1f / 40f },
                        new object[] { strip.width, strip.length, strip.maxPoints, strip.useOriginNormal,
                                       strip.originTransform, strip.uvAxis, strip.frameInterval });
        Assert.AreEqual(new Vector3(1f, 2f, 0f), strip.originPosition, "the anchor's local position and the offset");

        ParticleNode cone = TestLayers.Node(TestLayers.Build(1, l => {
            l.renderKind = ParticleLayer.kConeFan;
            l.coneExtent = new Vector2(2f, 3f);
            l.coneSides = 6;
            l.coneOpening = 15f;
            l.refreshRate = 40f;
        }), 0);
        Assert.AreEqual(new object[] { new Vector2(2f, 3f), 6, 15f, 1f / 40f },
                        new object[] { cone.cone.size, cone.cone.sides, cone.cone.baseTilt, cone.cone.frameInterval });

        ParticleLayer copies = TestLayers.Build(1, l => {
            l.refreshRate = 40f;
            l.transform.rotation = Quaternion.Euler(0f, 0f, 90f);
        });
        Assert.AreEqual(new Vector3(0f, 1f, 0f), copies.direction, "no direction: up, in the setting itself");
        PooledMesh copy = TestLayers.Node(copies, 0).pooledMesh;
        Assert.Less((copy.direction - new Vector3(-1f, 0f, 0f)).magnitude, 1e-5f, "turned with the layer");
        Assert.AreEqual(1f / 40f, copy.interval);

        ParticleLayer none = TestLayers.Build(2, l => l.renderKind = 4);
        Assert.AreEqual(ParticleNode.kNoRenderObject, TestLayers.Node(none, 1).renderKind);
        Assert.AreEqual(0, none.meshBuffer.verticesTaken, "nothing reserved");
    }

    // What a layer stored without a setting gets: the values the stored effects rely on.
    [Test]
    public void ASettingLeftOutTakesItsDefault()
    {
        ParticleLayer layer = new GameObject("Bare").AddComponent<ParticleLayer>();
        var up = new Vector3(0f, 1f, 0f);
        var defaults = new object[] {
            "maxNodes", 1, "refreshRate", 60f, "drawGizmos", true, "renderKind", 0, "quadWidth", 1f, "quadHeight", 1f,
            "trailWidth", 1f, "trailLength", 15f, "trailMaxPoints", 8, "trailWidthLow", 1f, "trailWidthHigh", 1f,
            "trailLengthLow", 15f, "trailLengthHigh", 15f, "coneSides", 4, "emissionMode", 0, "nodesPerSecond", 20f,
            "loopSeconds", 100f, "loopCount", -1, "emissionChance", 100f, "distanceStep", 0.1f, "circleAxis", up,
            "lineFrom", -1f, "lineTo", 1f, "endlessLife", true, "lifeLow", 1f, "lifeHigh", 1f, "scaleXLow", 1f,
            "scaleXHigh", 1f, "scaleYLow", 1f, "scaleYHigh", 1f, "startColor", Color.white, "gizmoColor", Color.white,
            "uvSize", new Vector2(1f, 1f), "gridColumns", 1, "gridRows", 1, "frameLoops", -1, "frameCycleTime", 1f,
            "tintPeriod", 1f, "swirlMagnitude", 1f, "swirlAxis", up, "swirlAxisFollowsAnchor", true,
            "pullDirection", up, "pullAffectsVelocity", true, "fieldShape", 1, "dampDirection", up,
            "dampStrength", 10f, "dampMaxDistance", 50f, "nodeRadius", 1f, "stopOnHit", true,
            "collisionMessage", "OnNodeCollision"
        };
        var given = new HashSet<string>();
        for (int i = 0; i < defaults.Length; i += 2)
        {
            var name = (string)defaults[i];
            given.Add(name);
            Assert.AreEqual(defaults[i + 1], typeof(ParticleLayer).GetField(name).GetValue(layer), name);
        }
        // Every other stored setting is zero, false, nothing, the zero vector or the clear colour.
        int others = 0;
        foreach (FieldInfo field in typeof(ParticleLayer).GetFields(BindingFlags.Public | BindingFlags.Instance))
        {
            if (field.DeclaringType != typeof(ParticleLayer) || field.IsNotSerialized || given.Contains(field.Name))
                continue;
            object zero = field.FieldType.IsValueType ? System.Activator.CreateInstance(field.FieldType) : null;
            Assert.AreEqual(zero, field.GetValue(layer), field.Name);
            ++others;
        }
        Assert.Greater(others, 100);
    }

    [Test]
    public void DegenerateCountsAreLoggedOnceAndTheSmallestValidValueUsed()
    {
        VeltoEngine.Testing.Play.CaptureLog();
        ParticleLayer none = TestLayers.Build(-3, null);
        Assert.AreEqual(0, none.maxNodes);
        none.UpdateLayer(0.5f);
        ParticleLayer cones = TestLayers.Build(3, l => {
            l.renderKind = ParticleLayer.kConeFan;
            l.coneSides = 0;
        });
        Assert.AreEqual(1, TestLayers.Node(cones, 2).cone.sides);
        Assert.AreEqual(4, TestLayers.Node(cones, 2).cone.block.vertexSpan);
        ParticleLayer meshless = TestLayers.Build(3, l => l.copyMesh = null);
        meshless.nodesPerSecond = 100f;
        meshless.UpdateLayer(0.1f);
        meshless.UpdateLayer(0.1f);
        Assert.AreEqual(3, TestLayers.Complaints().Length, string.Join("\n", TestLayers.Complaints()));
    }

    [Test]
    public void AGivenCameraLastsOnlyUntilTheLayerSearchesForItsOwn()
    {
        ParticleLayer layer = TestLayers.Build(2, l => l.renderKind = ParticleLayer.kBillboardQuad);
        EffectComponent effect = layer.owner;
        var eye = new GameObject("Eye").AddComponent<Camera>();
        effect.SetCamera(eye);
        Assert.AreSame(eye, TestLayers.Node(layer, 1).billboard.viewer, "idle nodes too");
        Assert.IsNull(layer.layerCamera, "the layer's own is not set");
        eye.gameObject.SetActive(false);
        layer.UpdateLayer(0.1f);
        Assert.IsNull(TestLayers.Node(layer, 1).billboard.viewer, "no camera found: the search hands out none");
        eye.gameObject.SetActive(true);
        layer.UpdateLayer(0.1f);
        Assert.AreSame(eye, layer.layerCamera);
        Assert.AreSame(eye, TestLayers.Node(layer, 1).billboard.viewer);
    }

    [Test]
    public void TheEffectPassesSettingsToItsLayersOrToTheLayersOfOneName()
    {
        EffectComponent effect;
        ParticleLayer first = EffectStage.NewLayer("Pair", TestLayers.PlainMaterial("Plain"), out effect);
        first.renderKind = ParticleLayer.kConeFan;
        first.collisionEnabled = true;
        first.pullEnabled = true;
        first.pullMode = (int)PullMode.TowardTarget;
        var other = new GameObject("Other");
        other.transform.parent = effect.transform;
        ParticleLayer second = other.AddComponent<ParticleLayer>();
        second.material = first.material;
        second.renderKind = ParticleLayer.kConeFan;
        effect.Initialize();
        var target = new GameObject("Target").transform;

        effect.SetDirection(new Vector3(1f, 0f, 0f));
        effect.SetEmitterOffset(new Vector3(0f, 2f, 0f));
        Assert.AreEqual(new Vector3(1f, 0f, 0f), second.direction);
        Assert.AreEqual(new Vector3(0f, 2f, 0f), first.emitterOffset);
        effect.SetNodeScaleOf(3f, 4f, "Other");
        Assert.AreEqual(new Vector2(3f, 4f), TestLayers.Node(second, 0).scale);
        Assert.AreEqual(new Vector2(1f, 1f), TestLayers.Node(first, 0).scale);
        effect.SetCollisionTargetOf(target, "Other");
        Assert.IsNull(first.collisionTarget, "another name");
        effect.SetCollisionTarget(target);
        Assert.AreSame(target, first.collisionTarget);
        Assert.IsNull(second.collisionTarget, "only layers that collide");
        effect.SetPullTargetOf(target, first.name);
        Assert.AreSame(target, ((PullModifier)TestLayers.Node(first, 0).Modifiers[0]).target);
        effect.SetAnchor(target);
        Assert.AreSame(target, second.anchor);
        Assert.AreSame(target, TestLayers.Node(first, 0).anchor);

        VeltoEngine.Testing.Play.CaptureLog();
        Assert.AreSame(TestLayers.Node(first, 0), effect.EmitAt(new Vector3(0f, 1f, 0f)), "only the first layer emits");
        Assert.AreEqual(1, second.idleCount);
        Assert.AreEqual(1, TestLayers.Complaints().Length, "and it says so");
    }
}
}
