using System;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine.Testing;

// A script class outside every namespace.
public class Scrapbook : VeltoEngine.ScriptableObject
{
}

namespace VeltoEngine.Tests
{
// Data of its own, with a native object and no game object.
public class Notebook : ScriptableObject
{
    public static readonly List<string> heard = new List<string>();

    public int pages = 3;
    public bool awoken;
    public bool enabled;

    void Awake()
    {
        awoken = true;
    }

    void OnEnable()
    {
        enabled = true;
    }

    void OnDisable()
    {
        heard.Add("OnDisable");
    }

    void OnDisableINTERNAL()
    {
        heard.Add("OnDisableINTERNAL");
    }

    // Only outside play.
    void Reset()
    {
        heard.Add("Reset");
    }

    void OnDestroy()
    {
        heard.Add("OnDestroy");
    }
}

// Has no script of its own: the runtime makes its classes from type arguments.
public class Ledger<T> : ScriptableObject
{
}

// A script object made with `new` gets its native object from its constructor, with a warning.
public class ScriptableObjectCreationTests
{
    const string Advice = " must be instantiated using the ScriptableObject.CreateInstance method instead of new ";

    static Notebook s_Kept;

    [TearDown]
    public void LetGo()
    {
        s_Kept = null;
        Notebook.heard.Clear();
    }

    // Made in a method of its own, so that no local of the test refers to it.
    static int MakeAndForget()
    {
        return new Notebook().GetInstanceID();
    }

    [Test]
    public void AnObjectMadeWithNewIsWarnedAboutOnceAndWorks()
    {
        Play.CaptureLog();

        var notebook = new Notebook();

        Assert.AreEqual(new[] {"VeltoEngine.Tests.Notebook" + Advice + "Notebook."}, Play.LoggedMessages());
        Assert.IsTrue(notebook);
        Assert.AreNotEqual(0, notebook.GetInstanceID());
        Assert.AreEqual(3, notebook.pages);
        Assert.IsTrue(notebook.awoken);
        Assert.IsTrue(notebook.enabled);
        notebook.name = "Sketches";
        Assert.AreEqual("Sketches", notebook.name);
        Assert.Contains(notebook, Object.FindObjectsOfType(typeof(Notebook)));
        Object[] scriptable = Object.FindObjectsOfType(typeof(ScriptableObject));
        Assert.Contains(notebook, scriptable);
        Assert.That(scriptable, Is.All.InstanceOf<ScriptableObject>());
        Assert.IsEmpty(Notebook.heard);

        Object.DestroyImmediate(notebook);
        Assert.IsFalse(notebook);
        Assert.AreEqual(new[] {"OnDisable", "OnDisableINTERNAL", "OnDestroy"}, Notebook.heard.ToArray());
    }

    [Test]
    public void TheWarningNamesAClassWithoutANamespaceWithoutAPoint()
    {
        Play.CaptureLog();

        var scrapbook = new Scrapbook();

        Assert.AreEqual(new[] {"Scrapbook" + Advice + "Scrapbook."}, Play.LoggedMessages());
        Assert.IsTrue(scrapbook);
    }

    [Test]
    public void EachObjectOfAClassGetsANativeObjectOfItsOwn()
    {
        var first = new Notebook();
        var second = new Notebook();

        Assert.AreNotEqual(first.GetInstanceID(), second.GetInstanceID());
        Assert.AreNotEqual(first, second);
    }

    [Test]
    public void ACopyThatTheEngineMakesIsNotWarnedAbout()
    {
        var original = new Notebook {pages = 9};
        Play.CaptureLog();

        var copy = (Notebook)Object.Instantiate(original);

        Assert.IsEmpty(Play.LoggedMessages());
        Assert.AreNotEqual(original.GetInstanceID(), copy.GetInstanceID());
        Assert.AreEqual(9, copy.pages);
    }

    [Test]
    public void AClassThatCannotHaveAScriptLeavesTheObjectUnbound()
    {
        Play.CaptureLog();

        var ledger = new Ledger<int>();

        Assert.AreEqual(new[] {"VeltoEngine.Tests.Ledger`1" + Advice + "Ledger`1.",
                               "Instance of Ledger`1 couldn't be created. The the script class needs to derive from " +
                                   "ScriptableObject."},
                        Play.LoggedMessages());
        Assert.IsFalse(ledger);
        Assert.AreEqual(0, ledger.GetInstanceID());
    }
    [Test]
    public void AnObjectThatNothingReachesHearsItIsDisabledAndIsFreed()
    {
        int notebook = MakeAndForget();
        s_Kept = new Notebook();

        Play.UnloadUnusedAssets();

        Assert.IsFalse(Play.IsLoaded(notebook));
        Assert.IsTrue(s_Kept);
        Assert.AreEqual(new[] {"OnDisable", "OnDisableINTERNAL"}, Notebook.heard.ToArray());
    }
}
}
