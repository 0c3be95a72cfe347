using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Screens
{
// A strip of four category entries, 100 units apart, under a camera that the step slider moves; the entry under the
// camera is found by a ray, as on the enhancement screen's sort strip.
public class StepSliderTests : ScreenTest
{
    const float kStep = 100f;

    GameObject strip;
    StepSlider slider;
    LampSelector pages;
    CategoryTab[] entries;

    [SetUp]
    public void SetUp()
    {
        strip = new GameObject("Strip");
        entries = new CategoryTab[4];
        string[] names = { "all", "flame", "wave", "leaf" };
        for (int i = 0; i < entries.Length; ++i)
        {
            var entry = new GameObject("Entry" + i);
            entry.transform.parent = strip.transform;
            entry.transform.position = new Vector3(i * kStep, 0f, 5f);
            entry.AddComponent<BoxCollider>().size = new Vector3(50f, 50f, 1f);
            entries[i] = entry.AddComponent<CategoryTab>();
            entries[i].label = new GameObject("Label").AddComponent<UITextWidget>();
            entries[i].label.transform.parent = entry.transform;
            entries[i].label.text = names[i];
            entries[i].highlight = new GameObject("Highlight").AddComponent<UITextWidget>();
            entries[i].highlight.transform.parent = entry.transform;
        }
        slider = new GameObject("StripCamera").AddComponent<StepSlider>();
        slider.itemsRoot = strip.transform;
        slider.stepWidth = kStep;
        slider.flickThreshold = 100f;
        slider.followFinger = true;
        pages = new GameObject("Pages").AddComponent<LampSelector>();
        pages.lamps = new IndicatorLamp[entries.Length];
        for (int i = 0; i < entries.Length; ++i)
        {
            var lamp = new GameObject("Lamp" + i);
            lamp.transform.parent = pages.transform;
            lamp.SetActive(false);
            pages.lamps[i] = new IndicatorLamp { lampObject = lamp };
        }
        slider.pageIndicator = pages;
    }

    [TearDown]
    public void TearDown()
    {
        Object.DestroyImmediate(strip);
        Object.DestroyImmediate(slider.gameObject);
        Object.DestroyImmediate(pages.gameObject);
    }

    static bool Selected(CategoryTab entry)
    {
        return entry.highlight.gameObject.activeSelf;
    }

    IEnumerable UntilStill()
    {
        for (int frame = 0; frame < 120 && slider.moveDirection != Vector3.zero; ++frame)
            yield return null;
        Assert.AreEqual(Vector3.zero, slider.moveDirection, "the step ended");
    }

    string Lit()
    {
        string lit = "";
        foreach (IndicatorLamp lamp in pages.lamps)
            lit += lamp.IsOn ? "o" : "-";
        return lit;
    }

    float Elapsed(float since)
    {
        return Time.time - since;
    }

    // A step takes 0.2 s of engine time at the normal pace; each step call moves the page lamps by one, the
    // switches step either way, and with no tick there is no sound source.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator AStepTakesAFifthOfASecondAndThePageLampsFollowEachCall()
    {
        yield return null;
        Assert.IsNull(slider.GetComponent<AudioSource>(), "no tick, no source");
        float start = Time.time;
        Assert.IsTrue(slider.StepRight(1));
        Assert.AreEqual("-o--", Lit());
        Assert.IsFalse(slider.StepLeft(1), "the left end, while a step runs");
        while (slider.moveDirection != Vector3.zero && Elapsed(start) < 1f)
            yield return null;
        Assert.That(Elapsed(start), Is.InRange(0.2f - 1e-4f, 0.2f + VeltoEngine.Testing.Play.frameSeconds + 1e-3f),
                    "the step's time");
        Assert.AreEqual(kStep, slider.transform.localPosition.x, "the step went on");

        slider.stepRightRequested = true;
        yield return null;
        foreach (object frame in UntilStill())
            yield return frame;
        Assert.AreEqual("--o-", Lit());
        slider.stepLeftRequested = true;
        yield return null;
        foreach (object frame in UntilStill())
            yield return frame;
        Assert.AreEqual(kStep, slider.transform.localPosition.x, "the left switch steps left");
        Assert.AreEqual("-o--", Lit());
        Assert.IsTrue(Selected(entries[1]));
    }

    // Past the threshold, not at it: a positive drag steps left, a very fast one at the least pace; at the right end a
    // drag to the right is damped; without following the finger a slow drag leaves the camera; a press changes
    // nothing, and a step ending while the finger is down tells no entry until it is let go.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator FlicksGoBothWaysAtTheirPaceAndTheCentreWaitsForTheRelease()
    {
        yield return null;
        slider.OnDrag(new Vector2(-100f, 0f));
        Assert.AreEqual(Vector3.zero, slider.moveDirection, "at the threshold: no flick");
        slider.OnPress(false);
        foreach (object frame in UntilStill())
            yield return frame;

        slider.dragTime = 0f;
        slider.OnDrag(new Vector2(-150f, 0f));
        Assert.AreEqual(Vector3.right, slider.moveDirection);
        Assert.AreEqual(0.1f, slider.speedFactor, "the least pace");
        slider.OnDrag(new Vector2(-30f, 0f));
        Assert.AreEqual(0f, slider.dragOffset.x, "no finger following while a step runs");
        foreach (object frame in UntilStill())
            yield return frame;
        Assert.IsFalse(Selected(entries[1]), "the finger is still down");
        slider.OnPress(true);
        Assert.IsTrue(slider.dragging, "a press changes nothing");
        slider.OnPress(false);
        Assert.IsTrue(Selected(entries[1]), "let go: the centre is told");

        slider.OnDrag(new Vector2(150f, 0f));
        Assert.AreEqual(Vector3.left, slider.moveDirection, "a drag to the right steps left");
        slider.OnPress(false);
        foreach (object frame in UntilStill())
            yield return frame;
        Assert.AreEqual(0f, slider.transform.localPosition.x);

        slider.followFinger = false;
        slider.OnDrag(new Vector2(-30f, 0f));
        Assert.AreEqual(0f, slider.transform.localPosition.x, "the camera stays without following");
        slider.OnPress(false);
        slider.followFinger = true;

        slider.StepRight(3);
        foreach (object frame in UntilStill())
            yield return frame;
        slider.OnDrag(new Vector2(50f, 0f));
        Assert.AreEqual(3 * kStep - 20f, slider.transform.localPosition.x, 1e-4f, "damped at the right end");
        Assert.IsFalse(slider.StepRight(1));
        Assert.AreEqual(Vector3.right, slider.moveDirection, "at the end a step springs back");
        foreach (object frame in UntilStill())
            yield return frame;
        Assert.AreEqual(3 * kStep, slider.transform.localPosition.x, 1e-4f);
    }

    // Judged on release, a long drag follows the finger and steps when let go; a short one springs back, animated.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator AFlickJudgedOnReleaseStepsWhenLetGo()
    {
        slider.flickOnRelease = true;
        yield return null;
        slider.OnDrag(new Vector2(-150f, 0f));
        Assert.AreEqual(Vector3.zero, slider.moveDirection, "nothing steps during the drag");
        Assert.AreEqual(60f, slider.transform.localPosition.x, 1e-4f);
        slider.OnPress(false);
        Assert.AreEqual(Vector3.right, slider.moveDirection, "the release flicks");
        Assert.AreEqual(0f, slider.dragOffset.x, "the finger's offset went into the step");
        foreach (object frame in UntilStill())
            yield return frame;
        Assert.AreEqual(kStep, slider.transform.localPosition.x, 1e-4f);
        Assert.IsTrue(Selected(entries[1]));

        slider.OnDrag(new Vector2(-40f, 0f));
        slider.OnPress(false);
        float start = Time.time;
        yield return null;
        Assert.That(slider.transform.localPosition.x, Is.InRange(kStep + 1f, kStep + 39f), "on its way back");
        foreach (object frame in UntilStill())
            yield return frame;
        Assert.That(Elapsed(start), Is.InRange(0.08f - 1e-4f, 0.08f + VeltoEngine.Testing.Play.frameSeconds + 1e-3f),
                    "0.08 s back");
        Assert.AreEqual(kStep, slider.transform.localPosition.x, 1e-4f);
    }

    // Under a parent that doubles its width the steps are in the parent's units: the probes scale with it.
    [PlayTest(MaxFrames = 200)]
    public IEnumerator StepsAreInTheUnitsOfTheScaleReference()
    {
        var scaled = new GameObject("Scaled");
        scaled.transform.localScale = new Vector3(2f, 1f, 1f);
        slider.transform.parent = scaled.transform;
        slider.scaleReference = scaled.transform;
        slider.stepWidth = kStep / 2f;
        try
        {
            yield return null;
            Assert.IsTrue(slider.StepRight(1));
            foreach (object frame in UntilStill())
                yield return frame;
            Assert.AreEqual(kStep, slider.transform.position.x, 1e-4f);
            Assert.IsTrue(Selected(entries[1]));
        }
        finally
        {
            slider.transform.parent = null;
            Object.DestroyImmediate(scaled);
        }
    }

    [PlayTest(MaxFrames = 400)]
    public IEnumerator StepsMoveTheCameraAndSelectTheCentredEntry()
    {
        yield return null;
        slider.NotifyCentre();
        Assert.IsTrue(Selected(entries[0]));
        Assert.IsFalse(Selected(entries[1]));

        Assert.IsFalse(slider.StepLeft(1), "nothing to the left: it springs back");
        foreach (object frame in UntilStill())
            yield return frame;
        Assert.AreEqual(0f, slider.transform.localPosition.x);

        slider.SelectByText("wave");
        Assert.IsFalse(Selected(entries[0]), "nothing is selected while moving");
        Assert.AreEqual(1, slider.index, "the indicator moves by one whatever the steps");
        foreach (object frame in UntilStill())
            yield return frame;
        Assert.AreEqual(2 * kStep, slider.transform.localPosition.x, "two steps in one animation");
        Assert.IsTrue(Selected(entries[2]));
        Assert.IsFalse(Selected(entries[0]));

        slider.stepRightRequested = true;
        yield return null;
        Assert.IsFalse(slider.StepRight(1), "a step is refused while one runs");
        foreach (object frame in UntilStill())
            yield return frame;
        Assert.AreEqual(3 * kStep, slider.transform.localPosition.x);
        Assert.IsFalse(slider.StepRight(1), "the right end");
        foreach (object frame in UntilStill())
            yield return frame;
        Assert.AreEqual(3 * kStep, slider.transform.localPosition.x);
        Assert.IsTrue(Selected(entries[3]));

        // From the right end a text is found to the left.
        slider.SelectByText("flame");
        foreach (object frame in UntilStill())
            yield return frame;
        Assert.AreEqual(kStep, slider.transform.localPosition.x, "two steps to the left");
        Assert.IsTrue(Selected(entries[1]));
    }

    // Drags of -60 and -60: the second passes the threshold and steps right at a speed set by the drag's pace.
    [PlayTest(MaxFrames = 200)]
    public IEnumerator AFastDragFlicksOneStepAndRestartsTheCount()
    {
        yield return null;
        slider.dragTime = 0.24f;
        slider.OnDrag(new Vector2(-60f, 0f));
        Assert.AreEqual(-24f, slider.dragOffset.x, 1e-4f, "followed the finger, damped at the left end");
        Assert.AreEqual(24f, slider.transform.localPosition.x, 1e-4f);
        float dragTime = slider.dragTime + Time.deltaTime;
        slider.OnDrag(new Vector2(-60f, 0f));
        Assert.AreEqual(Mathf.Max(1f - 120f / dragTime / 1000f, 0.1f), slider.speedFactor, 1e-4f);
        Assert.AreEqual(0f, slider.dragAccumulated);
        Assert.AreEqual(0f, slider.dragTime);
        Assert.AreEqual(Vector3.right, slider.moveDirection);
        Assert.AreEqual(kStep, slider.moveTarget.x, 1e-3f, "the finger's offset is part of the step");
        slider.OnPress(false);
        foreach (object frame in UntilStill())
            yield return frame;
        Assert.AreEqual(kStep, slider.transform.localPosition.x);
        Assert.AreEqual(1f, slider.speedFactor);
        Assert.IsTrue(Selected(entries[1]));
    }

    // An entry's forwarder hands the toolkit's drags and releases to the slider while it is enabled; a flick plays the
    // tick on a source of the slider's own, which never plays on its own.
    [PlayTest(MaxFrames = 200)]
    public IEnumerator DragsComeThroughTheEntriesAndAFlickTicks()
    {
        AudioClip tick = AudioClip.Create("Tick", 4410, 1, 44100, false, false);
        slider.tickClip = tick;
        var forwarder = entries[0].gameObject.AddComponent<StepSliderForwarder>();
        forwarder.target = slider;
        yield return null;
        var source = slider.GetComponent<AudioSource>();
        Assert.IsNotNull(source, "a source for the tick");
        Assert.AreSame(tick, source.clip);
        Assert.IsFalse(source.isPlaying, "nothing plays before a flick");

        forwarder.enabled = false;
        entries[0].SendMessage("OnWidgetDrag", new Vector2(-60f, 0f));
        Assert.AreEqual(0f, slider.dragAccumulated, "a disabled forwarder hands nothing on");
        forwarder.enabled = true;
        entries[0].SendMessage("OnWidgetDrag", new Vector2(-60f, 0f));
        Assert.AreEqual(-60f, slider.dragAccumulated);
        Assert.IsTrue(slider.dragging);
        Assert.IsFalse(source.isPlaying, "no flick yet");
        entries[0].SendMessage("OnWidgetDrag", new Vector2(-60f, 0f));
        Assert.AreEqual(Vector3.right, slider.moveDirection, "flicked");
        Assert.IsTrue(source.isPlaying, "the tick");
        entries[0].SendMessage("OnWidgetPress", false);
        Assert.IsFalse(slider.dragging, "let go");
        foreach (object frame in UntilStill())
            yield return frame;
        Assert.IsTrue(Selected(entries[1]));
        for (int frame = 0; frame < 60 && source.isPlaying; ++frame)
            yield return null;
        Assert.IsFalse(source.isPlaying, "the tick plays once");
    }

    // A slow drag at the left end is damped and springs back when let go.
    [PlayTest(MaxFrames = 200)]
    public IEnumerator ASlowDragPastTheEndIsDampedAndSpringsBack()
    {
        yield return null;
        slider.OnDrag(new Vector2(-50f, 0f));
        Assert.AreEqual(20f, slider.transform.localPosition.x, 1e-4f, "damped by 0.4 at the end");
        slider.flickOnRelease = true;
        slider.OnPress(false);
        Assert.AreEqual(0.4f, slider.speedFactor);
        foreach (object frame in UntilStill())
            yield return frame;
        Assert.AreEqual(0f, slider.transform.localPosition.x, 1e-4f);
        Assert.IsFalse(slider.dragging);
    }

    // With flicks judged during the drag, slow drags that leave the camera between two entries, none passing the
    // threshold, spring back to the entry they came from when let go, and that entry stays selected.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator ASlowDragThatNeverFlicksSpringsBackWhenLetGo()
    {
        yield return null;
        slider.StepRight(1);
        foreach (object frame in UntilStill())
            yield return frame;
        float[] drags = { -45f, 45f, 90f };
        float[] heldAt = { 145f, 55f, 10f };
        for (int i = 0; i < drags.Length; ++i)
        {
            slider.OnDrag(new Vector2(drags[i] / 3f, 0f));
            slider.OnDrag(new Vector2(drags[i] / 3f, 0f));
            slider.OnDrag(new Vector2(drags[i] / 3f, 0f));
            Assert.AreEqual(heldAt[i], slider.transform.localPosition.x, 1e-3f, "the camera follows the finger");
            slider.OnPress(false);
            foreach (object frame in UntilStill())
                yield return frame;
            Assert.AreEqual(kStep, slider.transform.localPosition.x, 1e-4f, "back on the entry it left");
            Assert.IsTrue(Selected(entries[1]));
        }
    }
}
}
