using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;

namespace VeltoEngine.Tests
{
// Hears the events of the Wave clip. A handler set by the test runs at OnWave.
public class WaveListener : MonoBehaviour
{
    public static List<string> heard = new List<string>();
    public static System.Action<WaveListener> onWave;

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
        if (onWave != null)
            onWave(this);
    }
}

public class AnimationEventTests
{
    static Animation PlayWave(out GameObject mover)
    {
        WaveListener.heard.Clear();
        mover = new GameObject("Waver");
        var animation = (Animation)mover.AddComponent(typeof(Animation));
        mover.AddComponent(typeof(WaveListener));
        var clip = Resources.Load("Motion/Wave") as AnimationClip;
        Assert.IsNotNull(clip);
        Assert.AreEqual(1f, clip.length, 1e-6f);
        animation.AddClip(clip, "Wave");
        Assert.IsTrue(animation.Play("Wave"));
        return animation;
    }

    [Test]
    public IEnumerator AStoredClipMovesItsObjectAndCallsItsEventsInOrder()
    {
        WaveListener.onWave = null;
        GameObject mover;
        Animation animation = PlayWave(out mover);
        float start = Time.time;
        while (Time.time - start < 1.2f)
            yield return null;

        CollectionAssert.AreEqual(new[] { "cue quarter", "beat 3", "wave" }, WaveListener.heard);
        Assert.AreEqual(2f, mover.transform.localPosition.x, 1e-4f);
        Assert.IsFalse(animation.isPlaying);
    }

    [Test]
    public IEnumerator AHandlerThatRemovesTheClipAndDestroysItsObjectIsHarmless()
    {
        WaveListener.onWave = listener => {
            var animation = (Animation)listener.GetComponent(typeof(Animation));
            animation.RemoveClip("Wave");
            Object.Destroy(listener.gameObject);
        };
        GameObject mover;
        PlayWave(out mover);
        float start = Time.time;
        while (Time.time - start < 1.2f)
            yield return null;

        WaveListener.onWave = null;
        CollectionAssert.AreEqual(new[] { "cue quarter", "beat 3", "wave" }, WaveListener.heard);
        Assert.IsFalse(mover);
    }

    // An event on the last moment of a clip that plays once is heard as the clip ends, as the clip ends.
    [Test]
    public IEnumerator AnEventAtTheEndOfTheClipIsHeard()
    {
        WaveListener.onWave = null;
        WaveListener.heard.Clear();
        var mover = new GameObject("Ender");
        var animation = (Animation)mover.AddComponent(typeof(Animation));
        mover.AddComponent(typeof(WaveListener));
        var clip = Resources.Load("Motion/WaveToTheEnd") as AnimationClip;
        Assert.IsNotNull(clip);
        animation.AddClip(clip, "End");
        Assert.IsTrue(animation.Play("End"));
        float start = Time.time;
        while (Time.time - start < 1.3f)
            yield return null;

        CollectionAssert.AreEqual(new[] { "cue start", "wave" }, WaveListener.heard);
        Assert.IsFalse(animation.isPlaying);
    }
}
}
