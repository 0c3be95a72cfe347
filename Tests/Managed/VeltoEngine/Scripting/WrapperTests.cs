using System;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class WrapperTests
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
    public void NamesTravelIntactThroughBothConversions()
    {
        Object logo = FindNamed("Logo");
        string[] names = { "Lane", new string('n', 257), "Fähre über den Fluss", "二つ目の" + new string('x', 300) };

        foreach (string name in names)
        {
            logo.name = name;

            Assert.AreEqual(name, logo.name);
        }
    }

    [Test]
    public void TheSceneSearchLeavesOutAssets()
    {
        var names = new System.Collections.Generic.List<string>();
        foreach (Object found in Object.FindSceneObjectsOfType(typeof(Object)))
            names.Add(found.name);

        CollectionAssert.Contains(names, "Logo");
        CollectionAssert.DoesNotContain(names, "Red");
    }

    [Test]
    public void ASearchForWhatIsNoEngineObjectFindsNothingAndSaysWhy()
    {
        Play.CaptureLog();
        Assert.IsNull(Object.FindObjectsOfType(typeof(string)));
        Assert.IsNull(Object.FindObjectsOfType(null));

        CollectionAssert.AreEqual(
            new[] { "FindAllObjectsOfType: The type has to be derived from VeltoEngine.Object. Type is String.",
                    "FindAllObjectsOfType: Invalid Type" },
            Play.LoggedMessages());
    }

    [Test]
    public void AnObjectThatIsNotSavedIsLeftOutOfTheSceneSearchButNotTheFullOne()
    {
        var scratch = new GameObject("Scratch");
        try
        {
            scratch.hideFlags = HideFlags.DontSave;

            CollectionAssert.DoesNotContain(Object.FindObjectsOfType(typeof(GameObject)), scratch);
            CollectionAssert.Contains(Resources.FindObjectsOfTypeAll(typeof(GameObject)), scratch);
        }
        finally
        {
            Object.DestroyImmediate(scratch);
        }
    }

    // A script class named as an engine class is one only in the engine's namespace.
    [Test]
    public void AScriptNamedAsAnEngineClassFindsOnlyItsOwnObjects()
    {
        MonoBehaviour lookalike = Play.AddScript("Lookalike", typeof(Lookalikes.Transform));

        CollectionAssert.AreEqual(new Object[] {lookalike}, Object.FindObjectsOfType(typeof(Lookalikes.Transform)));
    }

    [Test]
    public void TheSceneSearchLeavesOutInactiveGameObjectsAndTheirComponents()
    {
        var hidden = new GameObject("Hidden", typeof(Listener));
        var shown = new GameObject("Shown", typeof(Listener));
        hidden.SetActive(false);

        Object[] gameObjects = Object.FindObjectsOfType(typeof(GameObject));
        Object[] listeners = Object.FindObjectsOfType(typeof(Listener));

        CollectionAssert.Contains(gameObjects, shown);
        CollectionAssert.DoesNotContain(gameObjects, hidden);
        CollectionAssert.Contains(listeners, shown.GetComponent<Listener>());
        CollectionAssert.DoesNotContain(listeners, hidden.GetComponent<Listener>());
        CollectionAssert.Contains(Resources.FindObjectsOfTypeAll(typeof(Listener)), hidden.GetComponent<Listener>());
    }
}
}

namespace VeltoEngine.Tests.Lookalikes
{
// Shares its name with an engine class.
public class Transform : MonoBehaviour
{
}
}
