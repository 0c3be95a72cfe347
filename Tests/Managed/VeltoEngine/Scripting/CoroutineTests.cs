using System;
using System.Collections;
using System.Runtime.CompilerServices;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// A [PlayTest] is itself a coroutine, so each wait here is the test's own; the PassMarker places it in the frame.
public class CoroutineTests
{
    [SetUp]
    public void AddMarker()
    {
        Journal.entries.Clear();
        Play.AddScript("Marker", typeof(PassMarker));
    }

    static string[] Passes()
    {
        return Journal.Events("FixedUpdate");
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator NullZeroSecondsAndAnyOtherValueResumeAfterTheNextFramesUpdate()
    {
        yield return null;
        Journal.Write("Resumed");
        yield return null;
        Journal.Write("Resumed");
        yield return new WaitForSeconds(0f);
        Journal.Write("Resumed");
        yield return 7;
        Journal.Write("Resumed");

        Assert.AreEqual(new[] {"Update", "Resumed", "LateUpdate", "Update", "Resumed", "LateUpdate", "Update",
                               "Resumed", "LateUpdate", "Update", "Resumed"},
                        Passes());
    }

    [PlayTest(MaxFrames = 20)]
    public IEnumerator WaitForSecondsResumesInTheFirstFrameThatReachesTheTime()
    {
        yield return null;
        float start = Play.time;
        int startFrame = Play.frame;
        yield return new WaitForSeconds(0.1f);

        Assert.That(Play.time - start, Is.GreaterThanOrEqualTo(0.1f - 1e-4f));
        Assert.That(Play.time - start, Is.LessThan(0.1f + Play.frameSeconds));
        Assert.That(Play.frame, Is.GreaterThan(startFrame));
    }

    [PlayTest(MaxFrames = 3)]
    public IEnumerator WaitForEndOfFrameResumesAfterTheLateUpdate()
    {
        yield return null;
        yield return new WaitForEndOfFrame();
        Journal.Write("Resumed");
        yield return null;

        Assert.AreEqual(new[] {"Update", "LateUpdate", "Resumed", "Update"}, Passes());
        Assert.AreEqual(Journal.entries[1].Split(' ')[1], Journal.entries[2].Split(' ')[1]);
    }

    [PlayTest(MaxFrames = 3)]
    public IEnumerator WaitForFixedUpdateResumesAtTheEndOfAFixedStep()
    {
        yield return new WaitForFixedUpdate();

        Assert.IsTrue(Play.inFixedStep);
        string[] all = Journal.Events();
        Assert.AreEqual("FixedUpdate", all[all.Length - 1]);
    }

    [PlayTest(MaxFrames = 5)]
    public IEnumerator ACoroutineWaitsForAnotherToFinish()
    {
        Play.CaptureLog();
        var waiter = (Waiter)Play.AddScript("Waiter", typeof(Waiter));
        Coroutine beats = waiter.StartCoroutine(waiter.Beats(2));
        waiter.StartCoroutine(waiter.Wait(beats, "First"));
        waiter.StartCoroutine(waiter.Wait(beats, "Second"));
        yield return null;
        yield return null;
        yield return null;

        // The first waiter goes on in the same step as the end it waited for; the second was refused.
        Assert.AreEqual(new[] {"Beats done", "First resumed"}, Journal.Events("FixedUpdate", "Update", "LateUpdate"));
        Assert.AreEqual(Journal.entries.Find(e => e.StartsWith("Beats done")).Split(' ')[2],
                        Journal.entries.Find(e => e.StartsWith("First resumed")).Split(' ')[2]);
        Assert.That(Play.LoggedMessages(),
                    Has.Some.EqualTo("Another coroutine is already waiting for this coroutine!\n" +
                                     "Currently only one coroutine can wait for another coroutine!"));
    }

    // Deactivating either side of a wait stops its coroutines and ends the waiter: it never resumes.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator AWaitEndsForGoodWhenEitherSideStopsItsCoroutines()
    {
        var waiting = (Waiter)Play.AddScript("Waiting", typeof(Waiter));
        var awaited = (Waiter)Play.AddScript("Awaited", typeof(Waiter));
        Coroutine beats = awaited.StartCoroutine(awaited.Beats(2));
        waiting.StartCoroutine(waiting.Wait(beats, "Stopped waiter"));
        yield return null;
        Restart(waiting);
        for (int frame = 0; frame < 3; ++frame)
            yield return null;
        Assert.AreEqual(new[] {"Beats done"}, Journal.Events("FixedUpdate", "Update", "LateUpdate"));

        Journal.entries.Clear();
        Coroutine endless = awaited.StartCoroutine(awaited.Beats(1000));
        waiting.StartCoroutine(waiting.Wait(endless, "Abandoned waiter"));
        yield return null;
        Restart(awaited);
        // The waiter was let go with the stopped coroutine, so a new wait on a new coroutine is the only one.
        Coroutine next = awaited.StartCoroutine(awaited.Beats(1));
        waiting.StartCoroutine(waiting.Wait(next, "New waiter"));
        Restart(waiting);
        waiting.StartCoroutine(waiting.Wait(next, "Last waiter"));
        for (int frame = 0; frame < 3; ++frame)
            yield return null;
        Assert.AreEqual(new[] {"Beats done", "Last waiter resumed"},
                        Journal.Events("FixedUpdate", "Update", "LateUpdate"));
    }

    // Stopping either side of a wait frees the waiting coroutine's enumerator, and with it what the enumerator holds.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AStoppedWaitLetsGoOfTheWaitingEnumerator()
    {
        const int kWaits = 10;
        var stoppedWaiting = (Waiter)Play.AddScript("Stopped waiting", typeof(Waiter));
        var keptAwaited = (Waiter)Play.AddScript("Kept awaited", typeof(Waiter));
        var keptWaiting = (Waiter)Play.AddScript("Kept waiting", typeof(Waiter));
        var stoppedAwaited = (Waiter)Play.AddScript("Stopped awaited", typeof(Waiter));
        WeakReference[] waiterStopped = StartHeldWaits(stoppedWaiting, keptAwaited, kWaits);
        WeakReference[] awaitedStopped = StartHeldWaits(keptWaiting, stoppedAwaited, kWaits);
        yield return null;
        Play.SetActive(stoppedWaiting, false);
        Play.SetActive(stoppedAwaited, false);
        GC.Collect();
        GC.WaitForPendingFinalizers();
        GC.Collect();

        // The collector scans the stack conservatively and may still see an object made last.
        Assert.LessOrEqual(Array.FindAll(waiterStopped, w => w.IsAlive).Length, 1, "the waiting side stopped");
        Assert.LessOrEqual(Array.FindAll(awaitedStopped, w => w.IsAlive).Length, 1, "the awaited side stopped");
    }

    // In a call of its own, so that no held object is left where the collector looks for live ones.
    [MethodImpl(MethodImplOptions.NoInlining)]
    static WeakReference[] StartHeldWaits(Waiter waiting, Waiter awaited, int count)
    {
        var held = new WeakReference[count];
        for (int i = 0; i < count; ++i)
        {
            var thing = new object();
            held[i] = new WeakReference(thing);
            waiting.StartCoroutine(waiting.Hold(awaited.StartCoroutine(awaited.Beats(1000)), thing));
        }
        return held;
    }

    static void Restart(MonoBehaviour behaviour)
    {
        Play.SetActive(behaviour, false);
        Play.SetActive(behaviour, true);
    }

    [PlayTest(MaxFrames = 3)]
    public IEnumerator YieldingAFinishedCoroutineGoesOnAtOnce()
    {
        var waiter = (Waiter)Play.AddScript("Waiter", typeof(Waiter));
        Coroutine beats = waiter.StartCoroutine(waiter.Beats(0));
        Assert.IsNull(beats, "A coroutine that ends in its first step leaves no handle");
        beats = waiter.StartCoroutine(waiter.Beats(1));
        yield return null;
        yield return null;
        int frame = Play.frame;
        yield return beats;

        Assert.AreEqual(frame, Play.frame);
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator ACoroutineStartedByNameTakesItsArgumentAndStopsByName()
    {
        var named = (Named)Play.AddScript("Named", typeof(Named));
        Assert.IsNotNull(named.StartCoroutine("Count", 2));
        Assert.IsNull(named.StartCoroutine("Once", 7), "A method that is no coroutine runs once");
        Assert.IsNotNull(named.StartCoroutine("Ticks"));
        named.StartCoroutine(named.Count(3));
        yield return null;
        named.StopCoroutine("Count");
        yield return null;

        Assert.AreEqual(new[] {"Count 2", "Once 7", "Tick", "Count 2"},
                        Journal.Events("FixedUpdate", "Update", "LateUpdate", "Count 3"));
        Assert.AreEqual(3, Array.FindAll(Journal.Events(), e => e == "Count 3").Length,
                        "the stop by name leaves one started from an enumerator");
    }

    // Started by name alone, the method gets no argument: one that needs it is refused with the reason.
    [Test]
    public void ACoroutineStartedByNameAloneGetsNoArgument()
    {
        Play.CaptureLog();
        var named = (Named)Play.AddScript("Named", typeof(Named));

        Assert.IsNull(named.StartCoroutine("Echo"));
        Assert.IsEmpty(Journal.Events("FixedUpdate", "Update", "LateUpdate"));
        Assert.AreEqual(new[] {"Failed to call function Echo of class Named\n" +
                               "Calling function Echo with no parameters but the function requires 1."},
                        Play.LoggedMessages());
    }

    // A behaviour whose native object is gone refuses every call through its wrapper.
    [Test]
    public void ADestroyedBehaviourRefusesEveryCall()
    {
        var waiter = (Waiter)Play.AddScript("Waiter", typeof(Waiter));
        Play.DestroyGameObject(waiter);

        Assert.Throws<NullReferenceException>(() => Assert.IsTrue(waiter.enabled));
        Assert.Throws<NullReferenceException>(() => waiter.enabled = false);
        Assert.Throws<NullReferenceException>(() => waiter.StartCoroutine(waiter.Beats(1)));
        Assert.Throws<NullReferenceException>(() => waiter.StartCoroutine("Beats", 1));
        Assert.Throws<NullReferenceException>(() => waiter.StopCoroutine("Beats"));
        Assert.Throws<NullReferenceException>(() => waiter.useGUILayout = false);
        Assert.IsEmpty(Journal.Events("FixedUpdate", "Update", "LateUpdate"));
    }

    // A number converts toward zero; what does not convert goes to the class library's binder, whose refusal is logged.
    [Test]
    public void AnArgumentIsConvertedOrBoundByReflection()
    {
        Play.CaptureLog();
        var named = (Named)Play.AddScript("Named", typeof(Named));
        named.StartCoroutine("Once", 7.9);
        named.StartCoroutine("Once", "7");

        Assert.AreEqual(new[] {"Once 7"}, Journal.Events("FixedUpdate", "Update", "LateUpdate"));
        Assert.That(Play.LoggedMessages(),
                    Has.Some.EqualTo("MissingMethodException: Method 'VeltoEngine.Tests.Named.Once' not found."));
    }

    [PlayTest(MaxFrames = 4)]
    // Thrown by the step or by the value it yields; a coroutine waiting for the one that threw never goes on.
    public IEnumerator AnExceptionEndsOnlyItsCoroutine()
    {
        Play.CaptureLog();
        var named = (Named)Play.AddScript("Named", typeof(Named));
        Coroutine failing = named.StartCoroutine(named.Fails());
        named.StartCoroutine(new ThrowingCurrent());
        named.StartCoroutine(named.Count(1));
        var waiter = (Waiter)Play.AddScript("Waiter", typeof(Waiter));
        waiter.StartCoroutine(waiter.Wait(failing, "Failed waiter"));
        yield return null;
        yield return null;

        Assert.AreEqual(3, Array.FindAll(Journal.Events(), e => e == "Count 1").Length);
        Assert.AreEqual(1, Array.FindAll(Journal.Events(), e => e == "Step").Length);
        Assert.That(Journal.Events(), Has.None.EqualTo("Failed waiter resumed"));
        Assert.That(Play.LoggedMessages(), Has.Some.EqualTo("InvalidOperationException: off the chart"));
        Assert.That(Play.LoggedMessages(), Has.Some.EqualTo("InvalidOperationException: no current"));
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator DisablingKeepsTheCoroutinesAndDeactivatingStopsThem()
    {
        var named = (Named)Play.AddScript("Named", typeof(Named));
        named.StartCoroutine(named.Count(1));
        named.enabled = false;
        yield return null;
        Play.SetActive(named, false);
        Play.SetActive(named, true);
        yield return null;

        Assert.AreEqual(new[] {"Count 1", "Count 1"}, Journal.Events("FixedUpdate", "Update", "LateUpdate"));
    }

    [Test]
    public void StartingOnAnInactiveGameObjectOrWithoutARoutineFails()
    {
        Play.CaptureLog();
        var waiter = (Waiter)Play.AddScript("Waiter", typeof(Waiter));
        Play.SetActive(waiter, false);

        Assert.IsNull(waiter.StartCoroutine(waiter.Immediately()));
        Assert.IsNull(waiter.StartCoroutine("Immediately"));
        Play.SetActive(waiter, true);
        Assert.IsNull(waiter.StartCoroutine("NoSuchRoutine"));
        Assert.IsEmpty(Journal.Events());
        Assert.AreEqual(new[] {"Coroutine couldn't be started because the the game object 'Waiter' is inactive!",
                               "Coroutine 'Immediately' couldn't be started because the the game object 'Waiter' is " +
                                   "inactive!",
                               "Coroutine 'NoSuchRoutine' couldn't be started!"},
                        Play.LoggedMessages());
        Assert.AreEqual("(null)",
                        Assert.Throws<NullReferenceException>(() => waiter.StartCoroutine((IEnumerator)null)).Message);
        Assert.AreEqual("(null)",
                        Assert.Throws<NullReferenceException>(() => waiter.StartCoroutine((string)null)).Message);
    }

    // The collector finalizes the handles on its own thread, while the main thread still steps and frees records.
    // A finalized handle's record is held until the main thread releases it at the end of the frame, and a
    // coroutine whose handle went first still runs to its end.
    [PlayTest(MaxFrames = 24)]
    public IEnumerator FinalizedHandlesReleaseTheirCoroutinesOnTheMainThread()
    {
        const int kRounds = 5;
        const int kStarts = 200;
        var waiter = (Waiter)Play.AddScript("Waiter", typeof(Waiter));
        // Inside the frames from here on, with no handle of earlier work left to release.
        yield return null;
        GC.Collect();
        GC.WaitForPendingFinalizers();
        yield return null;
        for (int round = 0; round < kRounds; ++round)
        {
            int held = Play.coroutinesWithHandles;
            StartAndDropHandles(waiter, kStarts);
            Assert.AreEqual(held + kStarts, Play.coroutinesWithHandles, "each started coroutine has its handle");
            GC.Collect();
            GC.WaitForPendingFinalizers();
            Assert.AreEqual(held + kStarts, Play.coroutinesWithHandles, "finalized, and not yet released");
            yield return null;
            // The collector scans the stack conservatively and may still see a handle made last.
            Assert.LessOrEqual(Play.coroutinesWithHandles, held + 1, "released at the end of the frame");
        }
        for (int frame = 0; frame < 4; ++frame)
            yield return null;
        Assert.AreEqual(kRounds * kStarts, Array.FindAll(Journal.Events(), e => e == "Beats done").Length);
    }

    // In a call of its own, so that no handle is left where the collector looks for live ones.
    [MethodImpl(MethodImplOptions.NoInlining)]
    static void StartAndDropHandles(Waiter waiter, int count)
    {
        for (int i = 0; i < count; ++i)
            waiter.StartCoroutine(waiter.Beats(1 + i % 3));
    }
}

public class Waiter : MonoBehaviour
{
    public IEnumerator Beats(int count)
    {
        for (int i = 0; i < count; ++i)
            yield return null;
        Journal.Write("Beats done");
    }

    public IEnumerator Wait(Coroutine other, string name)
    {
        yield return other;
        Journal.Write(name + " resumed");
    }

    public IEnumerator Hold(Coroutine other, object held)
    {
        yield return other;
        GC.KeepAlive(held);
    }

    public IEnumerator Immediately()
    {
        Journal.Write("Ran");
        yield break;
    }
}

// Steps for ever, but has no current value to give.
public class ThrowingCurrent : IEnumerator
{
    public bool MoveNext()
    {
        Journal.Write("Step");
        return true;
    }

    public object Current
    {
        get { throw new InvalidOperationException("no current"); }
    }

    public void Reset() {}
}

public class Named : MonoBehaviour
{
    public IEnumerator Count(float step)
    {
        while (true)
        {
            Journal.Write("Count " + step);
            yield return null;
        }
    }

    public IEnumerator Ticks()
    {
        Journal.Write("Tick");
        yield return null;
    }

    public void Once(int value)
    {
        Journal.Write("Once " + value);
    }

    public void Echo(string text)
    {
        Journal.Write("Echo " + text);
    }

    public IEnumerator Fails()
    {
        yield return null;
        throw new InvalidOperationException("off the chart");
    }
}
}
