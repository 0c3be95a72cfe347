using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// Which of a script's methods the engine will call: those whose signature fits the call, each misfit reported once
// when the script's class is first met.
public class MonoScriptCacheTests
{
    [SetUp]
    public void ClearJournal()
    {
        Journal.entries.Clear();
    }

    [PlayTest(MaxFrames = 3)]
    public IEnumerator MethodsOfTheWrongShapeAreReportedAndNeverCalled()
    {
        Play.CaptureLog();
        Play.AddScript("Misfit", typeof(Misfit));
        yield return null;
        yield return null;

        Assert.That(Play.LoggedMessages(), Has.Some.EqualTo("Script error: Update() can not take parameters."));
        Assert.That(Play.LoggedMessages(), Has.Some.EqualTo("Script error: Awake() can not be a coroutine."));
        Assert.That(Play.LoggedMessages(),
                    Has.Some.EqualTo("Script error: OnJointBreak\nThe message must have 0 or 1 parameters.\n" +
                                     "The message will be ignored."));
        Assert.That(Play.LoggedMessages(),
                    Has.Some.EqualTo("Script error: OnBecameVisible\nThe message may not have any parameters.\n" +
                                     "The message will be ignored."));
        // A message of an engine class names it; one of a value names the type that it takes.
        foreach (string type in new[] {"OnTriggerEnter\nThis message parameter has to be of type: Collider",
                                       "OnPlayerConnected\nThis message parameter has to be of type: NetworkPlayer"})
            Assert.That(Play.LoggedMessages(),
                        Has.Some.EqualTo("Script error: " + type + "\nThe message will be ignored."));
        Assert.AreEqual(new[] {"LateUpdate"}, Journal.Events());
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator AStartThatYieldsRunsOnceAsACoroutine()
    {
        Play.AddScript("Opener", typeof(YieldingStart));
        yield return null;
        yield return null;
        yield return null;

        Assert.AreEqual(new[] {"Start", "Start resumed"}, Journal.Events("Update"));
    }

    // A method of a script's class hides its base's method of the same name.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator OnlyTheClassesOwnUpdateRunsWhereItsBaseHasOneToo()
    {
        Play.AddScript("Lane", typeof(TimedLane));
        yield return null;

        Assert.IsNotEmpty(Journal.Events());
        Assert.That(Journal.Events(), Has.All.EqualTo("TimedLane.Update"));
    }

    [Test]
    public void AMessageParameterOfAnyClassTakesTheValueBoxed()
    {
        Play.CaptureLog();
        MonoBehaviour joint = Play.AddScript("Joint", typeof(ObjectJoint));
        Play.SendJointBreak(joint, 2.5f);

        Assert.AreEqual(new[] {"OnJointBreak Single 2.5"}, Journal.Events());
    }

    // An interface is as abstract as an abstract class: neither is ever made into a component.
    [Test]
    public void AbstractClassesAndInterfacesAreRefusedAsAbstractScripts()
    {
        Play.CaptureLog();
        var stage = new GameObject("Stage");

        Assert.IsNull(stage.AddComponent(typeof(AbstractLane)));
        Assert.IsNull(stage.AddComponent(typeof(IScoreKeeper)));
        // A script made for a class at run time has no asset name to show.
        string refusal = "Can't add script behaviour . The script class can't be abstract!";
        Assert.AreEqual(new[] {refusal, refusal}, Play.LoggedMessages());
        Assert.AreEqual(1, stage.GetComponents<Component>().Length);
    }
}

public abstract class AbstractLane : MonoBehaviour
{
}

public class Misfit : MonoBehaviour
{
    void Update(int beat) { Journal.Write("Update"); }
    IEnumerator Awake()
    {
        Journal.Write("Awake");
        yield return null;
    }
    void LateUpdate() { Journal.Write("LateUpdate"); }
    void OnJointBreak(float force, float torque) { Journal.Write("OnJointBreak"); }
    void OnBecameVisible(int times) { Journal.Write("OnBecameVisible"); }
    void OnTriggerEnter(int other) { Journal.Write("OnTriggerEnter"); }
    void OnPlayerConnected(string player) { Journal.Write("OnPlayerConnected"); }
}

public class Lane : MonoBehaviour
{
    void Update() { Journal.Write("Lane.Update"); }
}

public class TimedLane : Lane
{
    void Update() { Journal.Write("TimedLane.Update"); }
}

public class YieldingStart : MonoBehaviour
{
    IEnumerator Start()
    {
        Journal.Write("Start");
        yield return null;
        Journal.Write("Start resumed");
    }
    void Update() { Journal.Write("Update"); }
}

public class ObjectJoint : MonoBehaviour
{
    void OnJointBreak(object force) { Journal.Write("OnJointBreak " + force.GetType().Name + " " + force); }
}
}
