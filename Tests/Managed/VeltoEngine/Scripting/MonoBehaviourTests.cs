using System;
using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;
using VeltoEngineTests;

namespace VeltoEngine.Tests
{
public class MonoBehaviourTests
{
    [SetUp]
    public void ClearJournal()
    {
        Journal.entries.Clear();
    }

    [PlayTest(MaxFrames = 5)]
    public IEnumerator MessagesArriveInOrder()
    {
        MonoBehaviour recorder = Play.AddScript("Recorder", typeof(Recorder));
        yield return null;
        yield return null;
        recorder.enabled = false;
        Play.DestroyGameObject(recorder);

        // A test goes on after the Update pass of each frame it waits for.
        Assert.AreEqual(new[] {"Awake", "OnEnable", "Start", "Update", "LateUpdate", "Update", "OnDisable",
                               "OnDestroy"},
                        Journal.Events("FixedUpdate"));
        // Each fixed step of a frame comes after the start and before that frame's Update.
        int fixedSteps = 0;
        string[] all = Journal.Events();
        for (int i = 0; i < all.Length; ++i)
        {
            if (all[i] != "FixedUpdate")
                continue;
            ++fixedSteps;
            Assert.That(Array.IndexOf(all, "Start") < i && Array.IndexOf(all, "Update", i) > i);
        }
        Assert.That(fixedSteps, Is.GreaterThanOrEqualTo(1));
    }

    // A script added after the frame's last update pass starts when the next frame begins, before its fixed steps and
    // before the scripts already running hear anything of that frame.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator AScriptAddedAtTheEndOfAFrameStartsBeforeAnythingOfTheNextFrame()
    {
        Play.AddScript("Marker", typeof(PassMarker));
        yield return new WaitForEndOfFrame();
        Journal.entries.Clear();
        Play.AddScript("Recorder", typeof(Recorder));
        yield return null;

        string[] all = Journal.Events();
        Assert.AreEqual(new[] {"Awake", "OnEnable", "Start"}, new[] {all[0], all[1], all[2]}, string.Join(", ", all));
        Assert.That(Array.IndexOf(all, "FixedUpdate"), Is.GreaterThan(2), string.Join(", ", all));
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator StartRunsOnceAfterTheFinalEnable()
    {
        MonoBehaviour recorder = Play.AddScript("Recorder", typeof(Recorder));
        recorder.enabled = false;
        recorder.enabled = true;
        recorder.enabled = false;
        recorder.enabled = true;
        yield return null;

        Assert.AreEqual(new[] {"Awake", "OnEnable", "OnDisable", "OnEnable", "OnDisable", "OnEnable", "Start", "Update"},
                        Journal.Events("FixedUpdate"));
    }

    [PlayTest(MaxFrames = 3)]
    public IEnumerator ABehaviourEnabledAgainAfterItsStartDoesNotStartAgain()
    {
        MonoBehaviour recorder = Play.AddScript("Recorder", typeof(Recorder));
        yield return null;
        recorder.enabled = false;
        recorder.enabled = true;
        yield return null;
        yield return null;

        Assert.AreEqual(new[] {"Awake", "OnEnable", "Start", "OnDisable", "OnEnable"},
                        Journal.Events("FixedUpdate", "Update", "LateUpdate"));
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator ADisabledBehaviourAwakesAndWaits()
    {
        MonoBehaviour recorder = Play.AddScript("Recorder", typeof(Recorder));
        recorder.enabled = false;
        yield return null;

        Assert.AreEqual(new[] {"Awake", "OnEnable", "OnDisable"}, Journal.Events());
    }

    [Test]
    public void EnablingWhatIsEnabledSendsNothing()
    {
        MonoBehaviour recorder = Play.AddScript("Recorder", typeof(Recorder));
        recorder.enabled = true;

        Assert.IsTrue(recorder.enabled);
        Assert.AreEqual(new[] {"Awake", "OnEnable"}, Journal.Events());
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator ACloneRunsItsOwnInstance()
    {
        MonoBehaviour original = Play.AddScript("Recorder", typeof(Recorder));
        var clone = (Recorder)Object.Instantiate(original);
        yield return null;

        Assert.AreNotSame(original, clone);
        Assert.AreEqual(new[] {"Awake", "OnEnable", "Awake", "OnEnable", "Start", "Start", "Update", "Update"},
                        Journal.Events("FixedUpdate"));
    }

    [Test]
    public void OnlyWhatAwokeIsToldOfItsDestruction()
    {
        MonoBehaviour awake = Play.AddScript("Holder", typeof(Recorder));
        Play.SetActive(awake, false);
        Play.AddScriptBeside(awake, typeof(Recorder));
        Play.DestroyGameObject(awake);

        Assert.AreEqual(new[] {"Awake", "OnEnable", "OnDisable", "OnDestroy"}, Journal.Events());
    }

    [PlayTest(MaxFrames = 3)]
    public IEnumerator AScriptExceptionIsLoggedWithItsFileAndLineAndTheFrameGoesOn()
    {
        Play.CaptureLog();
        Play.AddScript("Thrower", typeof(Thrower));
        Play.AddScript("Marker", typeof(PassMarker));
        yield return null;
        yield return null;

        Assert.AreEqual(new[] {"Throw", "Update", "LateUpdate", "Throw", "Update"},
                        Journal.Events("FixedUpdate"));
        Assert.That(Play.LoggedMessages(), Has.Some.EqualTo("InvalidOperationException: the beat slipped"));
        StringAssert.IsMatch(@"VeltoEngineTests\.Thrower\.Update \(\) \(at [^)]*MonoBehaviourTests\.cs:\d+\)",
                             Play.LoggedStackTraceOf("the beat slipped"));
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator AnExceptionInAwakeDisablesTheBehaviour()
    {
        Play.CaptureLog();
        MonoBehaviour behaviour = Play.AddScript("Failing", typeof(FailsToAwake));
        yield return null;

        Assert.IsFalse(behaviour.enabled);
        Assert.IsEmpty(Journal.Events());
        Assert.That(Play.LoggedMessages(), Has.Some.EqualTo("InvalidOperationException: no stage"));
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator ABehaviourThatDestroysItselfGetsNoFurtherCalls()
    {
        Play.CaptureLog();
        Assert.IsFalse(Play.AddScript("Self-destroyer", typeof(SelfDestroyer)));
        Play.AddScript("Vanisher", typeof(Vanisher));
        Play.AddScript("Marker", typeof(PassMarker));
        yield return null;
        yield return null;

        Assert.AreEqual(new[] {"Awake", "Vanish", "Update", "LateUpdate", "Update"}, Journal.Events("FixedUpdate"));
        Assert.That(Play.LoggedMessages(), Has.Some.EqualTo("InvalidOperationException: gone mid-beat"));
    }

    [Test]
    public void AFloatMessageArrivesAsItsValueEvenWhenDisabled()
    {
        MonoBehaviour joint = Play.AddScript("Joint", typeof(Joint));
        Play.SendJointBreak(joint, 2.5f);
        joint.enabled = false;
        Play.SendJointBreak(joint, 4f);

        Assert.AreEqual(new[] {"OnJointBreak 2.5", "OnJointBreak 4"}, Journal.Events());
    }

    // A message's argument is converted to the parameter's type; a call that cannot be made says why.
    [Test]
    public void AMessageArgumentIsConvertedToTheParameterOrTheCallSaysWhyNot()
    {
        Play.CaptureLog();
        MonoBehaviour taker = Play.AddScript("Taker", typeof(Taker));
        taker.SendMessage("TakeFloat", 3);
        taker.SendMessage("TakeInt", 2.75);
        taker.SendMessage("TakeDouble", 1.5f);
        taker.gameObject.SendMessage("TakeInt");
        taker.SendMessage("TakeTwo", 1);
        taker.SendMessage("TakeNothing", 4);

        Assert.AreEqual(new[] {"TakeFloat 3", "TakeInt 2", "TakeDouble 1.5", "TakeNothing"}, Journal.Events());
        Assert.AreEqual(new[] {"Failed to call function TakeInt of class Taker\n" +
                                   "Calling function TakeInt with no parameters but the function requires 1.",
                               "Failed to call function TakeTwo of class Taker\n" +
                                   "Calling function TakeTwo with 1 parameter but the function requires 2."},
                        Play.LoggedMessages());
    }

    // A behaviour that is loaded disabled on an active game object awakes, and hears nothing more until enabled.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator ABehaviourLoadedDisabledAwakesAndWaits()
    {
        MonoBehaviour original = Play.AddScript("Recorder", typeof(Recorder));
        original.enabled = false;
        Journal.entries.Clear();

        var clone = (Recorder)Object.Instantiate(original);
        yield return null;

        Assert.IsFalse(clone.enabled);
        Assert.AreEqual(new[] {"Awake"}, Journal.Events());
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator AScriptWithStartButNoUpdateStartsInTheNextFrame()
    {
        Play.AddScript("Opener", typeof(Opener));
        Assert.IsEmpty(Journal.Events());
        yield return null;

        Assert.AreEqual(new[] {"Start"}, Journal.Events());
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator ABehaviourThatDisablesItselfInAwakeIsNotEnabledNorStarted()
    {
        MonoBehaviour shy = Play.AddScript("Shy", typeof(Shy));
        yield return null;

        Assert.IsFalse(shy.enabled);
        CollectionAssert.DoesNotContain(Journal.Events(), "OnEnable");
        CollectionAssert.DoesNotContain(Journal.Events(), "Start");
    }

    [Test]
    public void DisablingTellsTheScriptTwiceAndDestroyingTellsItOnce()
    {
        MonoBehaviour closer = Play.AddScript("Closer", typeof(Closer));
        closer.enabled = false;
        closer.enabled = true;
        Play.DestroyGameObject(closer);

        Assert.IsFalse(closer);
        Assert.AreEqual(0, closer.GetInstanceID());
        Assert.AreEqual(new[] {"OnDisable", "OnDisableINTERNAL", "OnDisable", "OnDisableINTERNAL", "OnDestroy"},
                        Journal.Events());
    }

    [Test]
    public void AnExceptionFromTheConstructorIsLoggedAndTheBehaviourStays()
    {
        Play.CaptureLog();

        MonoBehaviour faulty = Play.AddScript("Faulty", typeof(FaultyConstructor));

        Assert.IsTrue(faulty);
        Assert.That(Play.LoggedMessages(), Has.Some.EqualTo("InvalidOperationException: no seat"));
    }

    // Engine messages arrive with their value as its kind gives it; those for enabled scripts skip a disabled one.
    [Test]
    public void AnEngineMessageArrivesAsItsKindAndSomeOnlyWhileEnabled()
    {
        MonoBehaviour hearer = Play.AddScript("Hearer", typeof(EngineMessageHearer));
        Play.SendEngineMessage(hearer, "OnApplicationPause", true);
        Play.SendEngineMessage(hearer, "OnApplicationPause", false);
        Play.SendEngineMessage(hearer, "OnLevelWasLoaded", 3);
        Play.SendEngineMessage(hearer, "OnWillRenderObject", null);
        hearer.enabled = false;
        Play.SendEngineMessage(hearer, "OnWillRenderObject", null);
        Play.SendEngineMessage(hearer, "OnLevelWasLoaded", 4);

        Assert.AreEqual(new[] {"OnApplicationPause True", "OnApplicationPause False", "OnLevelWasLoaded 3",
                               "OnWillRenderObject", "OnLevelWasLoaded 4"},
                        Journal.Events());
    }

    [Test]
    public void AnEngineMessageOfAnObjectThatTheMethodCannotTakeIsRefusedWithTheReason()
    {
        Play.CaptureLog();
        MonoBehaviour hearer = Play.AddScript("Hearer", typeof(EngineMessageHearer));
        Play.SendEngineMessage(hearer, "OnControllerColliderHit", "wall");
        Play.SendEngineMessage(hearer, "OnControllerColliderHit", hearer);

        Assert.AreEqual(new[] {"OnControllerColliderHit wall"}, Journal.Events());
        Assert.AreEqual(new[] {"OnControllerColliderHit couldn't be called because the expected parameter String " +
                               "doesn't match EngineMessageHearer."},
                        Play.LoggedMessages());
    }

    [PlayTest(MaxFrames = 3)]
    public IEnumerator AnEngineMessageMayBeACoroutine()
    {
        MonoBehaviour hearer = Play.AddScript("Hearer", typeof(EngineMessageHearer));
        Play.SendEngineMessage(hearer, "OnApplicationFocus", true);
        Assert.AreEqual(new[] {"OnApplicationFocus True"}, Journal.Events());
        yield return null;
        yield return null;

        Assert.AreEqual(new[] {"OnApplicationFocus True", "OnApplicationFocus after"}, Journal.Events());
    }

    // A method that answers something other than an enumerator is called once and starts nothing.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator AMethodWithAResultThatIsNoEnumeratorRunsOnce()
    {
        Play.CaptureLog();
        MonoBehaviour counter = Play.AddScript("Counter", typeof(Counter));

        counter.gameObject.SendMessage("Count");
        Assert.IsNull(counter.StartCoroutine("Count"));
        yield return null;

        Assert.AreEqual(new[] {"Count", "Count"}, Journal.Events());
        Assert.IsEmpty(Play.LoggedMessages());
    }
}


public class FailsToAwake : MonoBehaviour
{
    void Awake() { throw new InvalidOperationException("no stage"); }
    void Update() { Journal.Write("Update"); }
}

public class SelfDestroyer : MonoBehaviour
{
    void Awake()
    {
        Journal.Write("Awake");
        Object.DestroyImmediate(this);
    }

    void OnEnable() { Journal.Write("OnEnable"); }
    void Update() { Journal.Write("Update"); }
}

public class Vanisher : MonoBehaviour
{
    void Update()
    {
        Journal.Write("Vanish");
        Play.DestroyGameObject(this);
        throw new InvalidOperationException("gone mid-beat");
    }
}

public class Joint : MonoBehaviour
{
    void OnJointBreak(float force) { Journal.Write("OnJointBreak " + force); }
}

public class Taker : MonoBehaviour
{
    void TakeFloat(float value) { Journal.Write("TakeFloat " + value); }
    void TakeInt(int value) { Journal.Write("TakeInt " + value); }
    void TakeDouble(double value) { Journal.Write("TakeDouble " + value); }
    void TakeTwo(int first, int second) { Journal.Write("TakeTwo"); }
    void TakeNothing() { Journal.Write("TakeNothing"); }
}

public class Opener : MonoBehaviour
{
    void Start() { Journal.Write("Start"); }
}

public class Shy : MonoBehaviour
{
    void Awake()
    {
        Journal.Write("Awake");
        enabled = false;
    }

    void OnEnable() { Journal.Write("OnEnable"); }
    void Start() { Journal.Write("Start"); }
}

public class Closer : MonoBehaviour
{
    void OnDisable() { Journal.Write("OnDisable"); }
    void OnDisableINTERNAL() { Journal.Write("OnDisableINTERNAL"); }
    void OnDestroy() { Journal.Write("OnDestroy"); }
}

public class FaultyConstructor : MonoBehaviour
{
    public FaultyConstructor() { throw new InvalidOperationException("no seat"); }
}

public class EngineMessageHearer : MonoBehaviour
{
    void OnApplicationPause(bool paused) { Journal.Write("OnApplicationPause " + paused); }
    void OnLevelWasLoaded(int level) { Journal.Write("OnLevelWasLoaded " + level); }
    void OnWillRenderObject() { Journal.Write("OnWillRenderObject"); }
    void OnControllerColliderHit(string hit) { Journal.Write("OnControllerColliderHit " + hit); }

    IEnumerator OnApplicationFocus(bool focused)
    {
        Journal.Write("OnApplicationFocus " + focused);
        yield return null;
        Journal.Write("OnApplicationFocus after");
    }
}

public class Counter : MonoBehaviour
{
    int Count()
    {
        Journal.Write("Count");
        return 1;
    }
}

// Scripts with the collision, rendering and animator messages whose methods a game object is told of.
public class StayAndRenderHearer : MonoBehaviour
{
    void OnCollisionStay() {}
    void OnWillRenderObject() {}
}

public class ExitAndMoveHearer : MonoBehaviour
{
    void OnCollisionExit() {}
    void OnAnimatorMove() {}
}

public class EnterIKAnd2DExitHearer : MonoBehaviour
{
    void OnCollisionEnter() {}
    void OnAnimatorIK(int layer) {}
    void OnCollision2DExit() {}
}

public class Collision2DEnterHearer : MonoBehaviour
{
    void OnCollision2DEnter() {}
}

public class Collision2DStayHearer : MonoBehaviour
{
    void OnCollision2DStay() {}
}
}

// Outside the engine's namespace, whose frames the log shows without their files, as it would a game's script.
namespace VeltoEngineTests
{
public class Thrower : VeltoEngine.MonoBehaviour
{
    void Update()
    {
        VeltoEngine.Tests.Journal.Write("Throw");
        throw new System.InvalidOperationException("the beat slipped");
    }
}
}
