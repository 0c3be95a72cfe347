using System;
using System.Reflection;
using NUnit.Framework;

namespace VeltoEngine.Tests
{
public class AnimationCurveTests
{
    // What the finalizer calls; a second call, or any use after it, must find the native curve gone.
    static void Cleanup(AnimationCurve curve)
    {
        typeof(AnimationCurve).GetMethod("Cleanup", BindingFlags.Instance | BindingFlags.NonPublic).Invoke(curve, null);
    }

    [Test]
    public void ACurveFreedOnceIsFreedForGood()
    {
        var curve = new AnimationCurve(new Keyframe(0, 0), new Keyframe(1, 2));
        Assert.AreEqual(1f, curve.Evaluate(0.5f), 1e-5f);

        Cleanup(curve);
        Cleanup(curve);

        var gone = Assert.Throws<NullReferenceException>(() => curve.Evaluate(0.5f));
        Assert.AreEqual("", gone.Message, "a curve's exceptions carry no message");
    }

    // A key added by time and value bends its neighbours; smoothing weighs the slope before against the one after;
    // the two wrap modes are set apart.
    [Test]
    public void ScriptEditsSmoothTheirNeighboursAndEachWrapModeIsItsOwn()
    {
        var curve = new AnimationCurve(new Keyframe(0, 0), new Keyframe(1, 0));
        Assert.AreEqual(1, curve.AddKey(0.5f, 2));
        Assert.AreEqual(4f, curve[0].outSlope);
        Assert.AreEqual(0f, curve[1].inSlope);
        Assert.AreEqual(-4f, curve[2].inSlope);
        curve.SmoothTangents(1, 0.5f);
        Assert.AreEqual(2f, curve[1].inSlope);
        Assert.AreEqual(2f, curve[1].outSlope);

        curve.postWrapMode = WrapMode.Loop;
        Assert.AreEqual(WrapMode.ClampForever, curve.preWrapMode);
        Assert.AreEqual(WrapMode.Loop, curve.postWrapMode);
        Assert.AreEqual(curve.Evaluate(0.25f), curve.Evaluate(1.25f), 1e-5f, "repeated after the end");
        Assert.AreEqual(0f, curve.Evaluate(-0.75f), 1e-5f, "held before the start");
    }

    [Test]
    public void LinearSlopesBothEndsAlongTheLineAndEaseInOutLeavesThemFlat()
    {
        CollectionAssert.AreEqual(new[] { new Keyframe(0, 0, 0, 0.5f), new Keyframe(2, 1, 0.5f, 0) },
                                  AnimationCurve.Linear(0, 0, 2, 1).keys);
        CollectionAssert.AreEqual(new[] { new Keyframe(1, 2, 0, 0), new Keyframe(3, 4, 0, 0) },
                                  AnimationCurve.EaseInOut(1, 2, 3, 4).keys);
    }
}
}
