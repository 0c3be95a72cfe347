using Glimmer;
using NUnit.Framework;
using VeltoEngine;

namespace Game.Tests.Effects
{
// The appearance and motion modifiers, each on a node of its own, ticked by hand.
public class ModifierTests
{
    static void AssertNear(Vector3 expected, Vector3 actual, string what)
    {
        Assert.Less((expected - actual).magnitude, 1e-3f, what + ": expected " + expected + " but was " + actual);
    }

    static void AssertNear(Color expected, Color actual, string what)
    {
        Assert.Less(Mathf.Abs(expected.r - actual.r) + Mathf.Abs(expected.g - actual.g) +
                    Mathf.Abs(expected.b - actual.b) + Mathf.Abs(expected.a - actual.a), 1e-4f,
                    what + ": expected " + expected + " but was " + actual);
    }

    static ParticleNode NewNode()
    {
        return TestLayers.Node(TestLayers.Build(1, null), 0);
    }

    static Transform At(float x, float y, float z)
    {
        var t = new GameObject("Point").transform;
        t.position = new Vector3(x, y, z);
        return t;
    }

    // Every constructor gives its modifier the kind by which the layer finds it.
    [Test]
    public void EachModifierCarriesTheKindOfItsClass()
    {
        ParticleNode node = NewNode();
        var curve = AnimationCurve.Linear(0f, 0f, 1f, 1f);
        var cases = new object[][] {
            new object[] { new SpinModifier(curve, node), ModifierKind.Spin },
            new object[] { new SpinModifier(1f, node), ModifierKind.Spin },
            new object[] { new FrameSheetModifier(new FrameSheet(), 1f, node, false), ModifierKind.Frames },
            new object[] { new TexScrollModifier(1f, 1f, node), ModifierKind.TexScroll },
            new object[] { new SizeModifier(curve, null, node), ModifierKind.Size },
            new object[] { new SizeModifier(1f, 1f, node), ModifierKind.Size },
            new object[] { new TintModifier(new[] { Color.red, Color.blue }, 1f, 0, node), ModifierKind.Tint },
        };
        foreach (object[] c in cases)
        {
            var modifier = (NodeModifier)c[0];
            Assert.AreEqual(c[1], modifier.kind, modifier.GetType().Name);
            Assert.AreSame(node, modifier.node);
        }
    }

    [Test]
    public void SpinTurnsByCurveInWholeDegreesOrBySpeed()
    {
        ParticleNode node = NewNode();
        node.age = 1f;
        new SpinModifier(AnimationCurve.Linear(0f, 0f, 1f, 10.7f), node).Update(0.1f);
        Assert.AreEqual(10f, node.spin);
        new SpinModifier(AnimationCurve.Linear(0f, 0f, 1f, -45.9f), node).Update(0.1f);
        Assert.AreEqual(-45f, node.spin);
        node.spin = 0f;
        var bySpeed = new SpinModifier(90f, node);
        var spins = new float[3];
        for (int i = 0; i < 3; ++i)
        {
            bySpeed.Update(0.5f);
            spins[i] = node.spin;
        }
        CollectionAssert.AreEqual(new[] { 45f, 90f, 135f }, spins);
        new SpinModifier(new AnimationCurve(), node).Update(0.5f);
        Assert.AreEqual(135f, node.spin, "a curve without keys is no curve");
    }

    [Test]
    public void SizeFollowsItsCurvesOrItsSpeedsWithoutCrossingZero()
    {
        ParticleNode node = NewNode();
        node.age = 0.5f;
        new SizeModifier(AnimationCurve.Linear(0f, 0f, 1f, 4f), null, node).Update(0.1f);
        Assert.AreEqual(new Vector2(2f, 1f), node.scale, "no y curve leaves y");
        new SizeModifier(new AnimationCurve(), null, node).Update(0.1f);
        Assert.AreEqual(new Vector2(2f, 1f), node.scale, "a curve without keys is no curve");
        node.scale = new Vector2(1f, 0f);
        var shrink = new SizeModifier(-2f, 3f, node);
        shrink.Update(0.4f);
        Assert.AreEqual(0.2f, node.scale.x, 1e-6f);
        Assert.AreEqual(0f, node.scale.y, "an axis at 0 stays 0");
        shrink.Update(0.4f);
        Assert.AreEqual(0.2f, node.scale.x, 1e-6f, "the candidate -0.6 changes sign");
        node.scale = new Vector2(1f, 1f);
        new SizeModifier(0f, 0.5f, node).Update(1f);
        Assert.AreEqual(new Vector2(1f, 1.5f), node.scale, "each axis at its own speed");
    }

    [Test]
    public void TintBlendsItsKeysOnceRepeatedOrBackAndForth()
    {
        ParticleNode node = NewNode();
        var once = new TintModifier(new[] { Color.red, Color.blue }, 2f, 0, node);
        once.Update(1f);
        AssertNear(new Color(0.5f, 0f, 0.5f, 1f), node.color, "halfway");
        once.Update(0.9f);
        AssertNear(new Color(0.05f, 0f, 0.95f, 1f), node.color, "at 1.9");
        once.Update(0.6f);
        AssertNear(new Color(0.05f, 0f, 0.95f, 1f), node.color, "past the end it keeps the last mix");
        once.Update(0.5f);
        AssertNear(new Color(0.05f, 0f, 0.95f, 1f), node.color, "and never starts again");

        var five = new TintModifier(new[] { Color.red, Color.green, Color.blue, Color.white, Color.black }, 2f, 1, node);
        five.Update(2f);
        AssertNear(Color.black, node.color, "elapsed equal to the period is the last key");

        var repeat = new TintModifier(new[] { Color.red, Color.green, Color.blue }, 1f, 1, node);
        node.color = Color.white;
        repeat.Update(1.5f);
        Assert.AreEqual(Color.white, node.color, "the update that ends a pass leaves the colour");
        repeat.Update(0.25f);
        AssertNear(Color.Lerp(Color.green, Color.blue, 0.5f), node.color, "repeated: the same way again");

        // Back and forth is mode 2 and every mode but 0 and 1.
        foreach (int mode in new[] { 2, 3 })
        {
            Color[] keys = { Color.red, Color.green, Color.blue };
            var pingPong = new TintModifier(keys, 1f, mode, node);
            pingPong.Update(1.5f);
            CollectionAssert.AreEqual(new[] { Color.blue, Color.green, Color.red }, pingPong.keys, "reversed " + mode);
            pingPong.Update(0.25f);
            AssertNear(Color.Lerp(Color.green, Color.red, 0.5f), node.color, "running back, at 0.75 of the pass");
            pingPong.Reset();
            CollectionAssert.AreEqual(new[] { Color.red, Color.green, Color.blue }, pingPong.keys, "in the order given");
            pingPong.Update(0.25f);
            AssertNear(Color.Lerp(Color.red, Color.green, 0.5f), node.color, "a reset starts the pass again");
        }

        node.color = Color.white;
        node.lifetime = 0f;
        var fromLife = new TintModifier(new[] { Color.red, Color.blue }, -1f, 0, node);
        fromLife.Update(0.5f);
        Assert.AreEqual(Color.white, node.color, "an endless life never tints");
        node.lifetime = 1f;
        fromLife.Update(0f);
        AssertNear(new Color(0.5f, 0f, 0.5f, 1f), node.color, "the period follows the life");
        node.color = Color.white;
        new TintModifier(new[] { Color.red, Color.blue }, 0f, 0, node).Update(0.5f);
        Assert.AreEqual(Color.white, node.color, "a period of 0 is none, whatever the life");
    }

    [Test]
    public void TexScrollAddsARandomStartOnceAfterAReset()
    {
        ParticleNode node = NewNode();
        node.layer.randomUvStart = true;
        var scroll = new TexScrollModifier(1f, 2f, node);
        scroll.Update(0.5f);
        Vector2 start = node.uvOrigin - new Vector2(0.5f, 1f);
        Assert.IsTrue(Mathf.Abs(start.x) <= 1f && Mathf.Abs(start.y) <= 1f, "a start in [-1, 1]: " + start);
        Vector2 before = node.uvOrigin;
        scroll.Update(0.5f);
        Assert.AreEqual(before + new Vector2(0.5f, 1f), node.uvOrigin, "then only the speed");
        before = node.uvOrigin;
        scroll.Reset();
        scroll.Update(0.5f);
        Assert.Greater((node.uvOrigin - before - new Vector2(0.5f, 1f)).magnitude, 1e-4f, "a reset starts anew");
        node.layer.randomUvStart = false;
        before = node.uvOrigin;
        scroll.Reset();
        scroll.Update(0.5f);
        Assert.AreEqual(before + new Vector2(0.5f, 1f), node.uvOrigin, "without a random start, only the speed");

        // The starts spread over [-1, 1] on each axis, both signs.
        node.layer.randomUvStart = true;
        float lowX = 0f, lowY = 0f, highX = 0f, highY = 0f;
        for (int i = 0; i < 100; ++i)
        {
            node.uvOrigin = Vector2.zero;
            new TexScrollModifier(0f, 0f, node).Update(0.1f);
            lowX = Mathf.Min(lowX, node.uvOrigin.x);
            lowY = Mathf.Min(lowY, node.uvOrigin.y);
            highX = Mathf.Max(highX, node.uvOrigin.x);
            highY = Mathf.Max(highY, node.uvOrigin.y);
        }
        Assert.IsTrue(lowX < -0.5f && lowY < -0.5f && highX > 0.5f && highY > 0.5f,
                      lowX + ", " + lowY + " to " + highX + ", " + highY);
    }

    [Test]
    public void ThrustSpeedsUpAlongTheMotionAndABrakeStopsRatherThanReverses()
    {
        ParticleNode node = NewNode();
        node.velocity = new Vector3(3f, 0f, 0f);
        new ThrustModifier(4f, 0, null, node).Update(0.5f);
        AssertNear(new Vector3(5f, 0f, 0f), node.velocity, "4 a second for half a second");
        node.velocity = new Vector3(1f, 0f, 0f);
        new ThrustModifier(-100f, 0, null, node).Update(0.1f);
        Assert.AreEqual(Vector3.zero, node.velocity);
        node.velocity = new Vector3(0f, 1f, 0f);
        var curve = new ThrustModifier(0f, 1, AnimationCurve.Linear(0f, 2f, 1f, 2f), node);
        curve.Update(0.5f);
        curve.Update(0.01f);
        AssertNear(new Vector3(0f, 5f, 0f), node.velocity, "2 an update, whatever the tick");
    }

    [Test]
    public void SwirlTurnsAroundTheAxisWeakerWithDistanceAndLeavesTheAxisAlone()
    {
        ParticleNode node = NewNode();
        Transform centre = At(0f, 0f, 0f);
        node.layer.swirlAffectsVelocity = true;
        node.layer.swirlAttenuation = 1f;
        var swirl = new SwirlModifier(centre, 0, 10f, null, Vector3.up, false, node);
        node.localPosition = new Vector3(2f, 0f, 0f);
        swirl.Update(0.1f);
        AssertNear(new Vector3(0f, 0f, -0.5f), node.velocity, "10 x 0.1 / 2 along up x d");
        node.velocity = Vector3.zero;
        node.layer.swirlAttenuation = 0.00005f;
        swirl.Update(0.1f);
        AssertNear(new Vector3(0f, 0f, -1f), node.velocity, "no attenuation below 1e-4");
        node.velocity = Vector3.zero;
        node.localPosition = new Vector3(0f, 5f, 0f);
        swirl.Update(0.1f);
        Assert.AreEqual(Vector3.zero, node.velocity, "on the axis");
        node.localPosition = new Vector3(0.0005f, 0f, 0f);
        swirl.Update(0.1f);
        Assert.AreEqual(Vector3.zero, node.velocity, "at the centre");
        new SwirlModifier(null, 0, 10f, null, Vector3.up, false, node).Update(0.1f);
        Assert.AreEqual(Vector3.zero, node.velocity, "no centre, no swirl");

        // An axis that follows the anchor turns with it; without the velocity the swirl moves the node itself.
        node.layer.swirlAttenuation = 0f;
        node.layer.anchor.rotation = Quaternion.Euler(0f, 0f, 90f);
        node.localPosition = new Vector3(0f, 2f, 0f);
        var turned = new SwirlModifier(centre, 0, 10f, null, Vector3.up, true, node);
        turned.Update(0.1f);
        AssertNear(new Vector3(0f, 0f, -1f), node.velocity, "about the anchor's left");
        node.layer.swirlAffectsVelocity = false;
        turned.Update(0.1f);
        AssertNear(new Vector3(0f, 0f, -1f), node.velocity, "the velocity is left alone");
        AssertNear(new Vector3(0f, 2f, -1f), node.localPosition, "the node is moved");
    }

    [Test]
    public void ASwirlReachesOnlyItsLayersRangeAndDrawsItsOwnAxisWhenTheLayerAsks()
    {
        ParticleNode node = NewNode();
        Transform centre = At(0f, 0f, 0f);
        node.layer.swirlAffectsVelocity = true;
        node.layer.swirlUseMaxDistance = true;
        node.layer.swirlMaxDistance = 1.5f;
        var swirl = new SwirlModifier(centre, 0, 10f, null, Vector3.up, false, node);
        node.localPosition = new Vector3(2f, 0f, 0f);
        swirl.Update(0.1f);
        Assert.AreEqual(Vector3.zero, node.velocity, "beyond the range");
        node.localPosition = new Vector3(1f, 0f, 0f);
        swirl.Update(0.1f);
        AssertNear(new Vector3(0f, 0f, -1f), node.velocity, "within it");

        node.layer.swirlRandomAxis = true;
        var first = new SwirlModifier(centre, 0, 10f, null, Vector3.up, false, node);
        var second = new SwirlModifier(centre, 0, 10f, null, Vector3.up, false, node);
        foreach (SwirlModifier drawn in new[] { first, second })
        {
            Assert.AreEqual(1f, drawn.axis.magnitude, 1e-4f, "a drawn axis is normalised");
            Assert.AreNotEqual(Vector3.up, drawn.axis, "the given axis is replaced");
        }
        Assert.AreNotEqual(first.axis, second.axis, "each swirl draws its own");
    }

    [Test]
    public void PullGrowsWithDistanceOnTheVelocityAndFollowsTheAnchorsTurn()
    {
        ParticleNode node = NewNode();
        Transform target = At(10f, 0f, 0f);
        new PullModifier(target, 1, 0, true, Vector3.up, 1f, null, node).Update(0.1f);
        AssertNear(new Vector3(1f, 0f, 0f), node.velocity, "10 x 1 x 0.1");
        node.velocity = Vector3.zero;
        new PullModifier(target, 1, 0, false, Vector3.up, 1f, null, node).Update(0.1f);
        AssertNear(new Vector3(0.1f, 0f, 0f), node.localPosition, "0.1 towards it");
        node.layer.anchor.rotation = Quaternion.Euler(0f, 0f, -90f);
        var along = new PullModifier(null, 0, 0, true, Vector3.up, 1f, null, node);
        along.Update(1f);
        AssertNear(new Vector3(1f, 0f, 0f), node.velocity, "up turned with the anchor");
        node.velocity = Vector3.zero;
        new PullModifier(null, 1, 0, true, Vector3.up, 1f, null, node).Update(1f);
        Assert.AreEqual(Vector3.zero, node.velocity, "no target, no pull");
    }

    [Test]
    public void WakePushesSlowerNodesInsideItsDistance()
    {
        ParticleNode node = NewNode();
        Transform source = At(0f, 0f, 0f);
        var wake = new WakeModifier(source, Vector3.right, 0, 4f, null, 2f, true, 10f, false, 0f, 0f, false, node);
        node.localPosition = new Vector3(5f, 0f, 0f);
        wake.Update(0.1f);
        AssertNear(new Vector3(4f * 0.1f * 0.25f, 0f, 0f), node.velocity, "factor dt x (1 - 5 / 10)^2");
        node.velocity = new Vector3(10f, 0f, 0f);
        wake.Update(0.1f);
        Assert.AreEqual(new Vector3(10f, 0f, 0f), node.velocity, "already faster than the push");
        node.velocity = Vector3.zero;
        // Without an attenuation to fade it to nothing there, the push ends exactly at the distance.
        var sharp = new WakeModifier(source, Vector3.right, 0, 4f, null, 0f, true, 10f, false, 0f, 0f, false, node);
        node.localPosition = new Vector3(10f, 0f, 0f);
        sharp.Update(0.1f);
        Assert.AreEqual(Vector3.zero, node.velocity, "exactly at the distance");
        node.localPosition = new Vector3(9.9f, 0f, 0f);
        sharp.Update(0.1f);
        AssertNear(new Vector3(0.4f, 0f, 0f), node.velocity, "just inside it, the whole push");
        node.velocity = Vector3.zero;
        var inherit = new WakeModifier(source, Vector3.zero, 0, 0f, null, 0f, false, 0f, false, 0f, 1f, false, node);
        source.position = new Vector3(1f, 0f, 0f);
        inherit.Update(0f);
        Assert.AreEqual(Vector3.zero, node.velocity, "a tick of no time moves nothing");

        // A recycled node's wake takes the source where it is now: its move before the reset is no speed.
        source.position = new Vector3(2f, 0f, 0f);
        inherit.Reset();
        inherit.Update(0.1f);
        Assert.AreEqual(Vector3.zero, node.velocity, "no speed right after a reset");
        source.position = new Vector3(3f, 0f, 0f);
        inherit.Update(0.1f);
        AssertNear(new Vector3(1f, 0f, 0f), node.velocity, "the source's 10 a second, for 0.1 s");
    }

    [Test]
    public void AWakeTurnsWithItsSourceInheritsAShareOfItsSpeedAndSpreadsAwayFromIt()
    {
        ParticleNode node = NewNode();
        Transform source = At(0f, 0f, 0f);
        source.rotation = Quaternion.Euler(0f, 0f, 90f);
        node.localPosition = new Vector3(0f, 5f, 0f);
        new WakeModifier(source, Vector3.right, 0, 4f, null, 0f, true, 10f, false, 0f, 0f, true, node).Update(0.1f);
        AssertNear(new Vector3(0f, 0.4f, 0f), node.velocity, "right turned a quarter is up");

        node.velocity = Vector3.zero;
        var inherit = new WakeModifier(source, Vector3.zero, 0, 0f, null, 0f, false, 0f, false, 0f, 0.5f, false, node);
        source.position = new Vector3(1f, 0f, 0f);
        inherit.Update(0.1f);
        AssertNear(new Vector3(0.5f, 0f, 0f), node.velocity, "half of the source's 10 a second, for 0.1 s");

        source.position = Vector3.zero;
        var spread = new WakeModifier(source, Vector3.right, 0, 4f, null, 0f, false, 0f, true, 0.5f, 0f, false, node);
        node.velocity = Vector3.zero;
        node.localPosition = new Vector3(3f, 4f, 0f);
        spread.Update(0.1f);
        AssertNear(new Vector3(0.24f, 0.32f, 0f), node.velocity, "the flow's speed along the way from the source");
        node.velocity = Vector3.zero;
        node.localPosition = new Vector3(0f, 5f, 0f);
        spread.Update(0.1f);
        Assert.AreEqual(Vector3.zero, node.velocity, "outside the spread");
    }

    [Test]
    public void AFieldBurstFallsWithTheSquareOfItsTime()
    {
        ParticleNode node = NewNode();
        Transform centre = At(0f, 0f, 0f);
        var sphere = new FieldForceModifier(centre, 1, 0, 0, 1f, null, 0f, Vector3.up, node);
        node.localPosition = new Vector3(0f, 0f, 3f);
        sphere.Update(0.02f);
        AssertNear(new Vector3(0f, 0f, 50f), node.velocity, "1 / 0.0004 x 0.02");
        sphere.Update(0.02f);
        AssertNear(new Vector3(0f, 0f, 62.5f), node.velocity, "then 12.5 more");
        sphere.Reset();
        node.velocity = Vector3.zero;
        sphere.Update(0.02f);
        AssertNear(new Vector3(0f, 0f, 50f), node.velocity, "a reset starts the burst again");
        sphere.Reset();
        node.velocity = Vector3.zero;
        node.localPosition = Vector3.zero;
        sphere.Update(0.02f);
        Assert.AreEqual(Vector3.zero, node.velocity, "no way out of the centre");

        var linear = new FieldForceModifier(centre, 0, 0, 1, 1f, null, 2f, Vector3.up, node);
        node.localPosition = new Vector3(0f, 2f, 0f);
        linear.Update(0.1f);
        Assert.AreEqual(Vector3.zero, node.velocity, "f = 0 at the radius");
        node.localPosition = new Vector3(0f, 3f, 0f);
        linear.Update(0.1f);
        Assert.AreEqual(0.1f, linear.elapsed, 1e-6f, "beyond the radius the clock stands");
        node.localPosition = new Vector3(0f, -1f, 0f);
        linear.Update(0.1f);
        AssertNear(new Vector3(0f, -0.5f * 1f / 0.04f * 0.1f, 0f), node.velocity, "below the plane, pushed down");

        // Falling off exponentially: at 1 inside a radius of 2, e^(-1/2) of the strength 1 / 0.01 for 0.1 s.
        var fading = new FieldForceModifier(centre, 1, 0, 2, 1f, null, 2f, Vector3.up, node);
        node.velocity = Vector3.zero;
        node.localPosition = new Vector3(1f, 0f, 0f);
        fading.Update(0.1f);
        AssertNear(new Vector3(Mathf.Exp(-0.5f) * 100f * 0.1f, 0f, 0f), node.velocity, "e^(-r / radius)");
    }

    // A cylinder pushes away from its axis line; a shape it does not know is an error, and the burst's clock runs on.
    [Test]
    public void ACylinderBurstPushesAwayFromItsAxisAndAnUnknownShapeIsAnError()
    {
        ParticleNode node = NewNode();
        Transform centre = At(0f, 0f, 0f);
        var cylinder = new FieldForceModifier(centre, 2, 0, 0, 1f, null, 0f, Vector3.up, node);
        node.localPosition = new Vector3(3f, 4f, 0f);
        cylinder.Update(0.1f);
        AssertNear(new Vector3(10f, 0f, 0f), node.velocity, "1 / 0.01 x 0.1 straight out from the axis");
        node.velocity = Vector3.zero;
        node.localPosition = new Vector3(0f, 4f, 0f);
        cylinder.Update(0.1f);
        Assert.AreEqual(Vector3.zero, node.velocity, "on the axis line");

        var heard = new System.Collections.Generic.List<string>();
        Application.RegisterLogCallback((message, stack, type) => heard.Add(type + ": " + message));
        try
        {
            var unknown = new FieldForceModifier(centre, 3, 0, 0, 1f, null, 0f, Vector3.up, node);
            unknown.Update(0.1f);
            Assert.AreEqual(Vector3.zero, node.velocity, "no direction");
            Assert.AreEqual(0.1f, unknown.elapsed, 1e-6f, "the update goes on");
            Assert.AreEqual(1, heard.FindAll(m => m.StartsWith("Error: ") && m.Contains("field shape 3")).Count,
                            string.Join("\n", heard.ToArray()));
        }
        finally
        {
            Application.RegisterLogCallback(null);
        }
    }

    [Test]
    public void JitterKicksOncePerUpdateWithinItsDistance()
    {
        ParticleNode node = NewNode();
        Transform centre = At(0f, 0f, 0f);
        var plain = new JitterModifier(centre, 0, 2f, null, 0f, true, 5f, node);
        for (int i = 0; i < 20; ++i)
        {
            node.velocity = Vector3.zero;
            plain.Update(0.001f);
            Assert.IsTrue(Mathf.Abs(node.velocity.x) <= 2f && Mathf.Abs(node.velocity.y) <= 2f, "at most v an axis");
        }
        node.localPosition = new Vector3(6f, 0f, 0f);
        node.velocity = Vector3.zero;
        plain.Update(0.1f);
        Assert.AreEqual(Vector3.zero, node.velocity, "out of range");
        node.localPosition = new Vector3(4f, 0f, 0f);
        plain.Update(0.1f);
        Assert.AreNotEqual(Vector3.zero, node.velocity, "within range, farther than the range's square root");
        node.localPosition = new Vector3(3f, 0f, 0f);
        var weak = new JitterModifier(centre, 0, 4f, null, 1f, false, 0f, node);
        for (int i = 0; i < 20; ++i)
        {
            node.velocity = Vector3.zero;
            weak.Update(0.1f);
            Assert.IsTrue(Mathf.Abs(node.velocity.x) <= 1f && Mathf.Abs(node.velocity.z) <= 1f, "a fourth");
        }
        var weakInRange = new JitterModifier(centre, 0, 4f, null, 1f, true, 5f, node);
        node.localPosition = new Vector3(6f, 0f, 0f);
        node.velocity = Vector3.zero;
        weakInRange.Update(0.1f);
        Assert.AreEqual(Vector3.zero, node.velocity, "attenuated, out of range");
        node.localPosition = new Vector3(4f, 0f, 0f);
        weakInRange.Update(0.1f);
        Assert.AreNotEqual(Vector3.zero, node.velocity, "attenuated, within range");
    }

    // Curve sources with a curve that never got keys and transforms that are gone: each modifier leaves the node as it
    // was, tick after tick, a tick of no time included. A burst's first tick of no time gives nothing and costs none of
    // its strength.
    [Test]
    public void MotionModifiersWithNothingToWorkOnLeaveTheNodeAlone()
    {
        ParticleNode node = NewNode();
        Transform centre = At(0f, 0f, 0f);
        var keyless = new AnimationCurve();
        var cases = new NodeModifier[] {
            new ThrustModifier(5f, 1, keyless, node),
            new SwirlModifier(centre, 1, 5f, keyless, Vector3.up, false, node),
            new PullModifier(centre, 1, 1, true, Vector3.up, 5f, keyless, node),
            new PullModifier(centre, 0, 1, true, Vector3.up, 5f, null, node),
            new WakeModifier(null, Vector3.right, 0, 4f, null, 0f, false, 0f, false, 0f, 1f, false, node),
            new WakeModifier(centre, Vector3.right, 1, 4f, keyless, 0f, false, 0f, false, 0f, 1f, false, node),
            new FieldForceModifier(null, 1, 0, 0, 1f, null, 0f, Vector3.up, node),
            new FieldForceModifier(centre, 1, 1, 0, 1f, keyless, 0f, Vector3.up, node),
            new JitterModifier(null, 0, 2f, null, 0f, false, 0f, node),
            new JitterModifier(centre, 1, 2f, keyless, 1f, false, 0f, node),
            new DampModifier(null, true, Vector3.up, 10f, true, 5f, 1f, node),
            new DampModifier(null, false, Vector3.up, 10f, true, 5f, 0f, node),
        };
        for (int i = 0; i < cases.Length; ++i)
        {
            node.localPosition = new Vector3(3f, 0f, 0f);
            node.velocity = new Vector3(0f, 1f, 0f);
            cases[i].Update(0f);
            cases[i].Update(0.1f);
            string what = "case " + i + " (" + cases[i].kind + ")";
            Assert.AreEqual(new Vector3(3f, 0f, 0f), node.localPosition, what);
            Assert.AreEqual(new Vector3(0f, 1f, 0f), node.velocity, what);
        }

        var burst = new FieldForceModifier(centre, 1, 0, 0, 1f, null, 0f, Vector3.up, node);
        node.velocity = Vector3.zero;
        burst.Update(0f);
        Assert.AreEqual(Vector3.zero, node.velocity, "a tick of no time");
        burst.Update(0.02f);
        AssertNear(new Vector3(50f, 0f, 0f), node.velocity, "the full first burst, 1 / 0.0004 x 0.02");
    }

    [Test]
    public void DampHalvesAtStrength10AndAFiftiethOfASecondStopsAtATenth()
    {
        ParticleNode node = NewNode();
        var plain = new DampModifier(null, false, Vector3.up, 10f, false, 0f, 0f, node);
        node.velocity = new Vector3(4f, 0f, 0f);
        plain.Update(0.05f);
        AssertNear(new Vector3(2f, 0f, 0f), node.velocity, "halved");
        plain.Update(0.1f);
        Assert.AreEqual(Vector3.zero, node.velocity, "stopped");

        Transform centre = At(0f, 0f, 0f);
        var along = new DampModifier(centre, true, Vector3.right, 10f, false, 0f, 0f, node);
        node.velocity = new Vector3(-2f, 0f, 0f);
        along.Update(0.05f);
        AssertNear(new Vector3(-3f, 0f, 0f), node.velocity, "moving against the direction speeds up");
    }

    [Test]
    public void DampWeakensWithDistanceStopsAtItsRangeAndTurnsItsDirectionWithTheCentre()
    {
        ParticleNode node = NewNode();
        Vector3 p = node.WorldPosition;
        Transform centre = At(p.x + 3f, p.y, p.z);
        // Three units away with an attenuation of 1: a quarter of the drag.
        var attenuated = new DampModifier(centre, false, Vector3.up, 10f, false, 0f, 1f, node);
        node.velocity = new Vector3(4f, 0f, 0f);
        attenuated.Update(0.05f);
        AssertNear(new Vector3(3.5f, 0f, 0f), node.velocity, "attenuated");
        node.velocity = new Vector3(4f, 0f, 0f);
        new DampModifier(centre, false, Vector3.up, 10f, true, 2f, 1f, node).Update(0.05f);
        AssertNear(new Vector3(4f, 0f, 0f), node.velocity, "beyond the range");
        new DampModifier(centre, false, Vector3.up, 10f, true, 4f, 0f, node).Update(0.05f);
        AssertNear(new Vector3(2f, 0f, 0f), node.velocity, "a plain drag within the range");

        centre.rotation = Quaternion.Euler(0f, 0f, 90f);
        node.velocity = new Vector3(0f, -2f, 0f);
        new DampModifier(centre, true, Vector3.right, 10f, false, 0f, 0f, node).Update(0.05f);
        AssertNear(new Vector3(0f, -3f, 0f), node.velocity, "against the centre's turned direction");
    }
}
}
