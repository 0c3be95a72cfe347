using System;
using System.Reflection;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// A gradient owned by a script: its keys go into the engine as bytes and 16-bit times and come back quantised.
public class GradientTests
{
    static Gradient RedToBlue()
    {
        var gradient = new Gradient();
        gradient.SetKeys(new[] { new GradientColorKey(Color.red, 0), new GradientColorKey(Color.blue, 1) },
                         new[] { new GradientAlphaKey(1, 0), new GradientAlphaKey(0, 1) });
        return gradient;
    }

    [Test]
    public void ANewGradientIsOpaqueWhiteAndTimesOutsideTheRangeHoldTheEnds()
    {
        var plain = new Gradient();
        Assert.AreEqual(Color.white, plain.Evaluate(0.3f));
        Assert.AreEqual(2, plain.colorKeys.Length);

        Gradient gradient = RedToBlue();
        Assert.AreEqual(gradient.Evaluate(0), gradient.Evaluate(-1));
        Assert.AreEqual(gradient.Evaluate(1), gradient.Evaluate(2));
        Assert.AreEqual(new Color(1, 0, 0, 1), gradient.Evaluate(0));
        Assert.AreEqual(new Color(0, 0, 1, 0), gradient.Evaluate(1));
        Color middle = gradient.Evaluate(0.5f);
        Assert.AreEqual(0.5f, middle.r, 0.01f);
        Assert.AreEqual(0.5f, middle.b, 0.01f);
        Assert.AreEqual(0.5f, middle.a, 0.01f);
        Assert.AreEqual(Mathf.Round(middle.r * 255), middle.r * 255, 1e-3f, "channels are whole bytes");
    }

    [Test]
    public void ColourKeysComeBackOpaqueSortedByTimeAndQuantised()
    {
        var gradient = new Gradient();
        gradient.colorKeys = new[] {
            new GradientColorKey(new Color(51 / 255.0f, 102 / 255.0f, 204 / 255.0f, 0.2f), 0.7f),
            new GradientColorKey(Color.green, 0.1f)
        };
        GradientColorKey[] keys = gradient.colorKeys;
        Assert.AreEqual(2, keys.Length);
        Assert.AreEqual(Color.green, keys[0].color);
        Assert.AreEqual(0.1f, keys[0].time, 1.0f / 65535);
        Assert.AreEqual(new Color(51 / 255.0f, 102 / 255.0f, 204 / 255.0f, 1), keys[1].color);
        Assert.AreEqual(0.7f, keys[1].time, 1.0f / 65535);
        Assert.AreEqual(2, gradient.alphaKeys.Length, "the alpha keys stay as they were");
    }

    [Test]
    public void AlphaKeysComeBackSortedByTimeAndQuantisedAndTooManyAreRefused()
    {
        var gradient = new Gradient();
        gradient.alphaKeys = new[] { new GradientAlphaKey(0.2f, 0.9f), new GradientAlphaKey(1, 0.1f),
                                     new GradientAlphaKey(0, 0.5f) };
        GradientAlphaKey[] keys = gradient.alphaKeys;
        Assert.AreEqual(new[] { 1, 0, 51 / 255.0f }, new[] { keys[0].alpha, keys[1].alpha, keys[2].alpha });
        Assert.AreEqual(0.1f, keys[0].time, 1.0f / 65535);
        Assert.AreEqual(0.9f, keys[2].time, 1.0f / 65535);
        Assert.AreEqual(0, gradient.Evaluate(0.5f).a);
        Assert.AreEqual(2, gradient.colorKeys.Length, "the colour keys stay as they were");

        Play.CaptureLog();
        gradient.alphaKeys = new GradientAlphaKey[9];
        gradient.alphaKeys = null;
        Assert.AreEqual(new[] { "Max number of alpha keys is 8 (given 9)", "SetKeys: Invalid input AlphaKey array" },
                        Play.LoggedMessages());
        Assert.AreEqual(3, gradient.alphaKeys.Length);
    }

    [Test]
    public void NullOrTooManyKeysAreRefusedWithAnErrorAndChangeNothing()
    {
        Gradient gradient = RedToBlue();
        Color before = gradient.Evaluate(0.25f);
        var nine = new GradientColorKey[9];
        for (int i = 0; i < nine.Length; ++i)
            nine[i] = new GradientColorKey(Color.green, i / 8.0f);
        Play.CaptureLog();

        gradient.colorKeys = nine;
        gradient.colorKeys = null;
        gradient.SetKeys(null, new[] { new GradientAlphaKey(1, 0) });
        gradient.SetKeys(nine, gradient.alphaKeys);

        Assert.AreEqual(new[] {
            "Max number of color keys is 8 (given 9)", "SetKeys: Invalid input ColorKey array",
            "SetKeys: Invalid input ColorKey array", "Max number of color keys is 8 (given 9)"
        }, Play.LoggedMessages());
        Assert.AreEqual(before, gradient.Evaluate(0.25f));
        Assert.AreEqual(2, gradient.colorKeys.Length);
    }

    // What the finalizer does, done early: the native gradient is gone and every call says so.
    [Test]
    public void AGradientWhoseNativeGradientWasFreedRaisesTheNullExceptionOnEveryCall()
    {
        Gradient gradient = RedToBlue();
        typeof(Gradient).GetMethod("Cleanup", BindingFlags.Instance | BindingFlags.NonPublic).Invoke(gradient, null);
        var calls = new TestDelegate[] {
            () => gradient.Evaluate(0.5f),
            () => { GradientColorKey[] keys = gradient.colorKeys; },
            () => gradient.colorKeys = new GradientColorKey[2],
            () => { GradientAlphaKey[] keys = gradient.alphaKeys; },
            () => gradient.alphaKeys = new GradientAlphaKey[2],
            () => gradient.SetKeys(new GradientColorKey[2], new GradientAlphaKey[2]),
        };
        for (int i = 0; i < calls.Length; ++i)
            Assert.AreEqual("", Assert.Throws<NullReferenceException>(calls[i]).Message, "call " + i);
    }
}
}
