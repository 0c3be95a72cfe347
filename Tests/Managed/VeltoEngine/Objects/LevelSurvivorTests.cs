using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// What DontDestroyOnLoad keeps when another level replaces the loaded one.
public class LevelSurvivorTests
{
    [Test]
    public void AKeptScriptKeepsItsGameObjectAndItsChildren()
    {
        MonoBehaviour kept = Play.AddScript("Keeper", typeof(Recorder));
        var child = new GameObject("KeeperChild");
        child.transform.parent = kept.transform;
        var grandchild = new GameObject("KeeperGrandchild");
        grandchild.transform.parent = child.transform;
        var other = new GameObject("Passerby");

        Object.DontDestroyOnLoad(kept);
        Assert.IsTrue(Levels.Load("Stage"));

        Assert.IsTrue(kept);
        Assert.IsTrue(kept.gameObject);
        Assert.IsTrue(child);
        Assert.IsTrue(grandchild);
        Assert.AreEqual(kept.transform, grandchild.transform.parent.parent);
        Assert.IsFalse(other);
    }

    [Test]
    public void AKeptTransformKeepsItsGameObject()
    {
        var root = new GameObject("Keeper");

        Application.DontDestroyOnLoad(root.transform);
        Assert.IsTrue(Levels.Load("Stage"));

        Assert.IsTrue(root);
    }

    [Test]
    public void MarkingTwiceKeepsTheObjectOnceAndItStaysMarkedOverTwoLoads()
    {
        var root = new GameObject("Keeper");

        Object.DontDestroyOnLoad(root);
        Object.DontDestroyOnLoad(root);
        Assert.IsTrue(Levels.Load("Stage"));
        Assert.IsTrue(Levels.Load("Overlay"));

        Assert.IsTrue(root);
    }

    [Test]
    public void AKeptScriptOfALoadedLevelKeepsItsGameObject()
    {
        Assert.IsTrue(Levels.Load("Rehearsal"));
        Soloist stage = (Soloist)Object.FindObjectOfType(typeof(Soloist));
        GameObject owner = stage.gameObject;

        Object.DontDestroyOnLoad(stage);
        Assert.IsTrue(Levels.Load("Stage"));

        Assert.IsTrue(stage);
        Assert.IsTrue(owner);
        Assert.AreEqual(owner, stage.gameObject);
        Assert.IsNotNull(stage.gameObject.GetComponent("Holder"));
        Assert.AreEqual(2, stage.encore);
    }
}
}
