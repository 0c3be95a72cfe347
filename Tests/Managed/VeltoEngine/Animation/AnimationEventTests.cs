using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// Hears the events of the Wave clip. A handler set by the test runs at OnWave.
public class WaveListener : MonoBehaviour
{
    public static List<string> heard = new List<string>();
    public static System.Action<WaveListener> onWave;
    public static AnimationEvent lastWave;

    void OnCue(string data)
    {
        heard.Add("cue " + data);
    }

    void OnBeat(int count)
    {
        heard.Add("beat " + count);
    }

    void OnWave(AnimationEvent evt)
    {
        heard.Add("wave");
        lastWave = evt;
        if (onWave != null)
            onWave(this);
    }
}

public enum SignalMood
{
    Calm,
    Bright,
    Stormy
}

// Hears the events of the Signals clip, one handler a kind of argument; two of them ask for what no event gives.
public class SignalListener : MonoBehaviour
{
    public static List<string> heard = new List<string>();
    public string tag = "a";

    void OnLevel(float level)
    {
        heard.Add(tag + " level " + level);
    }

    void OnMood(SignalMood mood)
    {
        heard.Add(tag + " mood " + mood);
    }

    void OnPing()
    {
        heard.Add(tag + " ping");
    }

    void OnPoint(Vector3 point)
    {
        heard.Add(tag + " point");
    }

    void OnPair(int a, int b)
    {
        heard.Add(tag + " pair");
    }

    void OnThing(Object thing)
    {
        heard.Add(tag + " thing " + (thing == null ? "none" : thing.name));
    }

    IEnumerator OnRise()
    {
        heard.Add(tag + " rise");
        yield return null;
        heard.Add(tag + " risen");
    }
}

public class AnimationEventTests
{
    // Gives `animation` the stored clip `resource` under `name` and plays it.
    static AnimationClip PlayStored(Animation animation, string resource, string name)
    {
        var clip = Resources.Load(resource) as AnimationClip;
        Assert.IsNotNull(clip);
        animation.AddClip(clip, name);
        Assert.IsTrue(animation.Play(name));
        return clip;
    }

    // The frames of `seconds` of play.
    static IEnumerable PlayFor(float seconds)
    {
        float start = Time.time;
        while (Time.time - start < seconds)
            yield return null;
    }

    static Animation PlayWave(out GameObject mover)
    {
        WaveListener.heard.Clear();
        mover = new GameObject("Waver");
        var animation = (Animation)mover.AddComponent(typeof(Animation));
        mover.AddComponent(typeof(WaveListener));
        Assert.AreEqual(1f, PlayStored(animation, "Motion/Wave", "Wave").length, 1e-6f);
        return animation;
    }

    [PlayTest(MaxFrames = 200)]
    public IEnumerator AStoredClipMovesItsObjectAndCallsItsEventsInOrder()
    {
        WaveListener.onWave = null;
        GameObject mover;
        Animation animation = PlayWave(out mover);
        foreach (object frame in PlayFor(1.2f))
            yield return frame;

        CollectionAssert.AreEqual(new[] { "cue quarter", "beat 3", "wave" }, WaveListener.heard);
        Assert.AreEqual(2f, mover.transform.localPosition.x, 1e-4f);
        Assert.IsFalse(animation.isPlaying);
    }

    [PlayTest(MaxFrames = 200)]
    public IEnumerator AHandlerThatRemovesTheClipAndDestroysItsObjectIsHarmless()
    {
        WaveListener.onWave = listener => {
            var animation = (Animation)listener.GetComponent(typeof(Animation));
            animation.RemoveClip("Wave");
            Object.Destroy(listener.gameObject);
        };
        GameObject mover;
        PlayWave(out mover);
        foreach (object frame in PlayFor(1.2f))
            yield return frame;

        WaveListener.onWave = null;
        CollectionAssert.AreEqual(new[] { "cue quarter", "beat 3", "wave" }, WaveListener.heard);
        Assert.IsFalse(mover);
    }

    // A handler may copy the event it is handed into another clip, which then calls it too; once the call is over the
    // event it kept is gone.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator AnEventHandedToAHandlerCopiesIntoAnotherClipOnlyDuringItsCall()
    {
        var copy = new AnimationClip();
        copy.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0, 0, 1, 1));
        WaveListener.onWave = listener => copy.AddEvent(WaveListener.lastWave);
        GameObject mover;
        PlayWave(out mover);
        var copier = new GameObject("Copier");
        try
        {
            foreach (object frame in PlayFor(1.2f))
                yield return frame;
            WaveListener.onWave = null;
            var gone = Assert.Throws<System.NullReferenceException>(() => copy.AddEvent(WaveListener.lastWave));
            Assert.AreEqual("(null)", gone.Message);

            WaveListener.heard.Clear();
            var animation = (Animation)copier.AddComponent(typeof(Animation));
            copier.AddComponent(typeof(WaveListener));
            animation.AddClip(copy, "Copy");
            Assert.IsTrue(animation.Play("Copy"));
            foreach (object frame in PlayFor(1.3f))
                yield return frame;
            CollectionAssert.AreEqual(new[] { "wave" }, WaveListener.heard);
        }
        finally
        {
            WaveListener.onWave = null;
            Object.DestroyImmediate(mover);
            Object.DestroyImmediate(copier);
        }
    }

    // An event on the last moment of a clip that plays once is heard as the clip ends, as the clip ends.
    [PlayTest(MaxFrames = 200)]
    public IEnumerator AnEventAtTheEndOfTheClipIsHeard()
    {
        WaveListener.onWave = null;
        WaveListener.heard.Clear();
        var mover = new GameObject("Ender");
        var animation = (Animation)mover.AddComponent(typeof(Animation));
        mover.AddComponent(typeof(WaveListener));
        PlayStored(animation, "Motion/WaveToTheEnd", "End");
        foreach (object frame in PlayFor(1.3f))
            yield return frame;

        CollectionAssert.AreEqual(new[] { "cue start", "wave" }, WaveListener.heard);
        Assert.IsFalse(animation.isPlaying);
    }

    // Each script of the object hears each event in component order, with the argument its handler asks for; a handler
    // that asks for another kind, or for two, is named in an error and not called.
    [PlayTest(MaxFrames = 200)]
    public IEnumerator EachScriptHearsAnEventWithTheArgumentItsHandlerAsksFor()
    {
        SignalListener.heard.Clear();
        var errors = new List<string>();
        Application.RegisterLogCallback((message, stack, type) => {
            if (type == LogType.Error)
                errors.Add(message);
        });
        var signaller = new GameObject("Signaller");
        try
        {
            var animation = (Animation)signaller.AddComponent(typeof(Animation));
            signaller.AddComponent(typeof(SignalListener));
            ((SignalListener)signaller.AddComponent(typeof(SignalListener))).tag = "b";
            PlayStored(animation, "Motion/Signals", "Signals");
            foreach (object frame in PlayFor(0.7f))
                yield return frame;

            CollectionAssert.AreEqual(new[] { "a level 2.5", "b level 2.5", "a mood Stormy", "b mood Stormy", "a ping",
                                              "b ping", "a thing none", "b thing none", "a thing Glow", "b thing Glow",
                                              "a rise", "b rise", "a risen", "b risen" },
                                      SignalListener.heard, string.Join(", ", SignalListener.heard.ToArray()));
            string expected = "The function must have either 0 or 1 parameters and the parameter can only be: string, "
                              + "float, int, enum, Object and AnimationEvent.";
            foreach (string method in new[] { "OnPoint", "OnPair" })
                Assert.Contains("Failed to call AnimationEvent " + method + " of class SignalListener.\n" + expected,
                                errors);
        }
        finally
        {
            Application.RegisterLogCallback(null);
            Object.DestroyImmediate(signaller);
        }
    }
}
}
