using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Screens
{
// The experience gauge after a song, with a short level-up sound, frame by frame.
public class ExpGaugeTests : ScreenTest
{
    GameObject holder;
    ExpGauge gauge;
    UITextWidget level;
    int calls;

    [SetUp]
    public void SetUp()
    {
        holder = new GameObject("Gauge");
        gauge = holder.AddComponent<ExpGauge>();
        level = new GameObject("Level").AddComponent<UITextWidget>();
        gauge.levelLabel = level;
        gauge.levelUpClip = AudioClip.Create("LevelUp", 441, 1, 44100, false, false);
        calls = 0;
    }

    [TearDown]
    public void TearDown()
    {
        Object.DestroyImmediate(holder);
        Object.DestroyImmediate(level.gameObject);
    }

    IEnumerable UntilDone()
    {
        for (int frame = 0; frame < 1500 && calls == 0; ++frame)
            yield return null;
    }

    // Each play calls back exactly once when it is done: at once when nothing was gained (the buttons of the result
    // screen wait for it), else after the last level-up sound; a wrap of the bar plays the sound once more.
    [PlayTest(MaxFrames = 4000)]
    public IEnumerator EveryPlayEndsInOneCallback()
    {
        yield return null;
        var cases = new[] {
            new { from = 5, to = 5, fromRatio = 0.5f, toRatio = 0.3f, sounds = 0, text = "5" },
            new { from = 5, to = 5, fromRatio = 0.5f, toRatio = 0.5f, sounds = 0, text = "5" },
            new { from = 3, to = 3, fromRatio = 0.2f, toRatio = 0.4f, sounds = 1, text = "3" },
            new { from = 3, to = 5, fromRatio = 0.5f, toRatio = 0.2f, sounds = 3, text = "5" },
        };
        foreach (var each in cases)
        {
            calls = 0;
            gauge.soundsPlayed = 0;
            gauge.soundDone = false;
            gauge.Play(each.from, each.to, each.fromRatio, each.toRatio, () => calls += 1);
            foreach (object frame in UntilDone())
                yield return frame;
            for (int i = 0; i < 5; ++i)
                yield return null;
            string name = each.from + "->" + each.to;
            Assert.AreEqual(1, calls, name);
            Assert.IsTrue(gauge.soundDone, name);
            Assert.IsTrue(gauge.finished, name);
            Assert.AreEqual(each.sounds, gauge.soundsPlayed, name);
            Assert.AreEqual(each.text, level.text, name);
            Assert.AreEqual(each.from < each.to, gauge.raising, name);
        }
    }

    // A full bar at the start shows empty, and the bar ends at the new ratio; the callback waits for the last
    // level-up sound to end.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator AFullBarStartsEmpty()
    {
        var bar = new GameObject("Bar").AddComponent<UIValueSlider>();
        gauge.slider = bar;
        gauge.levelUpClip = AudioClip.Create("LevelUp", 22050, 1, 44100, false, false);
        yield return null;
        bool soundAtCallback = true;
        gauge.Play(2, 3, 1.0f, 0.1f, () => {
            calls += 1;
            soundAtCallback = holder.GetComponent<AudioSource>().isPlaying;
        });
        Assert.AreEqual(0f, bar.value);
        foreach (object frame in UntilDone())
            yield return frame;
        Assert.AreEqual(0.1f, bar.value, 1e-4f);
        Assert.AreEqual("3", level.text);
        Assert.IsFalse(soundAtCallback, "called back once the sound has ended");

        // A full bar at the end is the next level's empty one.
        calls = 0;
        gauge.Play(3, 4, 0.5f, 1.0f, () => calls += 1);
        foreach (object frame in UntilDone())
            yield return frame;
        Assert.AreEqual(0f, bar.value, 1e-4f, "full at the end shows empty");
        Assert.AreEqual("4", level.text);
        Object.DestroyImmediate(bar.gameObject);
    }

    // The bar's first step shows where it starts; each later one adds a step.
    [PlayTest(MaxFrames = 200)]
    public IEnumerator TheFirstStepShowsTheStartAndEachLaterOneAddsAStep()
    {
        var bar = new GameObject("Bar").AddComponent<UIValueSlider>();
        try
        {
            gauge.slider = bar;
            yield return null;
            gauge.Play(3, 3, 0.2f, 0.4f, () => calls += 1);
            for (int frame = 0; frame < 100 && gauge.firstStep; ++frame)
                yield return null;
            Assert.AreEqual(0.2f, bar.value, 1e-5f, "the first step");
            int frames = 0;
            for (; frames < 100 && bar.value == 0.2f; ++frames)
                yield return null;
            Assert.AreEqual(0.225f, bar.value, 1e-6f, "the second step");
            // A step each 0.05 s: two frames of the test clock's 40 a second.
            Assert.AreEqual(0.025f, Play.frameSeconds);
            Assert.AreEqual(2, frames);

            // A bar that starts above its target level goes to the target's at once.
            gauge.Play(5, 3, 0.2f, 0.5f, () => calls += 1);
            for (int frame = 0; frame < 100 && gauge.firstStep; ++frame)
                yield return null;
            Assert.AreEqual(0.5f, bar.value, 1e-6f);
            Assert.AreEqual("3", level.text);
        }
        finally
        {
            Object.DestroyImmediate(bar.gameObject);
        }
    }
}
}
