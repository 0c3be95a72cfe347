using System;
using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// The first level holds two game objects, "Logo" and "Jukebox", each with a component of its own.
public class ObjectTests
{
    static Object FindNamed(string name)
    {
        foreach (Object found in Object.FindObjectsOfType(typeof(Object)))
        {
            if (found.name == name)
                return found;
        }
        return null;
    }

    [Test]
    public void FindsTheObjectsOfTheLevel()
    {
        Object logo = FindNamed("Logo");

        Assert.IsNotNull(logo);
        Assert.IsTrue(logo);
        Assert.AreEqual("Logo (VeltoEngine.GameObject)", logo.ToString());
        Assert.IsNotNull(FindNamed("Jukebox"));
    }

    [Test]
    public void OneEngineObjectHasOneWrapper()
    {
        Object first = FindNamed("Logo");
        Object second = FindNamed("Logo");

        Assert.AreSame(first, second);
        Assert.AreEqual(first.GetInstanceID(), first.GetHashCode());
        Assert.AreNotEqual(FindNamed("Logo"), FindNamed("Jukebox"));
    }

    [Test]
    public void NullAndForeignObjectsCompareAsNull()
    {
        Object none = null;
        Object logo = FindNamed("Logo");

        Assert.IsTrue(none == null);
        Assert.IsFalse(none);
        Assert.IsFalse(logo.Equals("Logo"));
        Assert.IsTrue(logo != null);
    }

    [Test]
    public void EqualsComparesAsTheOperatorDoes()
    {
        Object logo = FindNamed("Logo");
        Object dead = Object.Instantiate(logo);
        Object.DestroyImmediate(dead);

        Assert.IsTrue(logo.Equals(FindNamed("Logo")));
        Assert.IsFalse(logo.Equals(FindNamed("Jukebox")));
        Assert.IsFalse(logo.Equals(dead));
        Assert.IsTrue(dead.Equals(null), "a dead object equals null");
        Assert.IsTrue(dead.Equals("Logo"), "anything not an engine object counts as null");
    }

    [Test]
    public void RenamesTheEngineObject()
    {
        Object logo = FindNamed("Logo");

        logo.name = "Emblem";

        Assert.AreEqual("Emblem", FindNamed("Emblem").name);
        Assert.IsNull(FindNamed("Logo"));
    }

    [Test]
    public void TwoDestroyedObjectsAreEqualLikeTwoNulls()
    {
        Object first = Object.Instantiate(FindNamed("Jukebox"));
        Object second = Object.Instantiate(FindNamed("Jukebox"));
        Assert.IsFalse(first == second);

        Object.DestroyImmediate(first);
        Assert.IsFalse(first == second);
        Object.DestroyImmediate(second);
        Assert.IsTrue(first == second);
    }

    [Test]
    public void ADestroyedObjectEqualsNullAndKeepsItsID()
    {
        Object copy = Object.Instantiate(FindNamed("Jukebox"));
        int instanceID = copy.GetInstanceID();

        Object.DestroyImmediate(copy);

        Assert.IsTrue(copy == null);
        Assert.IsFalse(copy);
        Assert.AreEqual("null", copy.ToString());
        Assert.AreEqual(instanceID, copy.GetInstanceID());
        Assert.Throws<NullReferenceException>(() => Console.WriteLine(copy.name));
        Assert.Throws<NullReferenceException>(() => copy.name = "Jukebox");
        Assert.Throws<NullReferenceException>(() => copy.hideFlags = HideFlags.DontSave);
    }

    [Test]
    public void InstantiatingNothingIsRefused()
    {
        ArgumentException refusal = Assert.Throws<ArgumentException>(() => Object.Instantiate(null));

        StringAssert.Contains("null", refusal.Message);
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator DestroyTakesEffectAtTheEndOfTheFrame()
    {
        Object copy = Object.Instantiate(FindNamed("Logo"));

        Object.Destroy(copy);
        Assert.IsTrue(copy);
        yield return null;

        Assert.IsFalse(copy);
    }

    [PlayTest(MaxFrames = 60)]
    public IEnumerator ADelayedDestroyWaitsForItsTime()
    {
        Object copy = Object.Instantiate(FindNamed("Logo"));
        float start = Play.time;

        Object.Destroy(copy, 0.2f);
        while (Play.time - start < 0.15f)
        {
            yield return null;
            Assert.IsTrue(copy, "alive " + (Play.time - start) + " s after");
        }
        while (copy && Play.time - start < 0.5f)
            yield return null;

        Assert.IsFalse(copy);
        Assert.That(Play.time - start, Is.GreaterThanOrEqualTo(0.2f - 1e-4f));
    }
}
}
