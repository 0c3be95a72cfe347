using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Screens
{
// Writes the slide messages it hears, with the frame they came in.
public class SlideListener : MonoBehaviour
{
    public List<string> heard = new List<string>();

    void OnSlideBegun(bool closing)
    {
        heard.Add("begun " + closing + " at " + Play.frame);
    }

    void OnSlideFinished(bool closed)
    {
        heard.Add("finished " + closed + " at " + Play.frame);
    }
}

// A slide between a shown place of y 0 and a hidden one of y -600, frame by frame.
public class SlideTweenTests : ScreenTest
{
    GameObject holder;
    GameObject cover;
    GameObject eye;
    SlideTween slide;
    SlideListener listener;

    [SetUp]
    public void SetUp()
    {
        // The slide snaps to its hidden place at start only in a scene that has a main camera.
        eye = new GameObject("Eye", typeof(Camera));
        eye.tag = "MainCamera";
        holder = new GameObject("Sliding");
        holder.SetActive(false);
        slide = holder.AddComponent<SlideTween>();
        listener = holder.AddComponent<SlideListener>();
        cover = new GameObject("Cover");
        slide.objectsToHide = new[] { cover, null };
        slide.target = holder;
        slide.hiddenPosition = new Vector2(0f, -600f);
        slide.mode = SlideMode.Interpolated;
        holder.SetActive(true);
    }

    [TearDown]
    public void TearDown()
    {
        Object.DestroyImmediate(holder);
        Object.DestroyImmediate(cover);
        Object.DestroyImmediate(eye);
    }

    float Y
    {
        get { return holder.transform.localPosition.y; }
    }

    // The request snaps to the hidden place and hides the cover on the next frame; the movement begins after the
    // delay and ends on the first frame at or past the duration, exactly at the shown place, in the frame it ends.
    [PlayTest(MaxFrames = 200)]
    public IEnumerator ASlideInWaitsMovesAndEndsExactly()
    {
        yield return null;
        Assert.AreEqual(-600f, Y, "starts hidden");
        Assert.IsTrue(slide.IsHidden());
        float step = Play.frameSeconds;
        slide.duration = 10f * step;
        slide.SlideIn(5f * step);
        yield return null;
        int requested = Play.frame;
        Assert.IsFalse(cover.activeSelf);
        while (slide.state != SlideState.Idle)
        {
            Assert.LessOrEqual(Play.frame - requested, 40);
            Assert.LessOrEqual(Y, 0f);
            yield return null;
        }
        Assert.AreEqual(0f, Y);
        Assert.IsFalse(slide.IsHidden());
        Assert.IsTrue(cover.activeSelf);
        Assert.AreEqual(2, listener.heard.Count);
        StringAssert.StartsWith("begun False", listener.heard[0]);
        StringAssert.StartsWith("finished False", listener.heard[1]);
        Assert.AreEqual(new Vector3(0f, 600f, 0f), slide.GetTravel());
    }

    // An instant slide puts the object at its shown place whatever its direction, and ends in its first moving frame.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator AnInstantSlideOutJumpsToTheShownPlace()
    {
        slide.mode = SlideMode.Instant;
        yield return null;
        slide.SnapTo(true);
        Assert.AreEqual(0f, Y);
        slide.SlideOut(0f);
        slide.SnapTo(false);
        Assert.AreEqual(0f, Y, "a slide-out starts where the object is");
        for (int i = 0; i < 4; ++i)
            yield return null;
        Assert.AreEqual(SlideState.Idle, slide.state);
        Assert.AreEqual(0f, Y);
        Assert.AreEqual(2, listener.heard.Count);
        StringAssert.StartsWith("finished True", listener.heard[1]);
        Assert.AreEqual(HeardAt(0) + 1, HeardAt(1), "finished in the first moving frame");
    }

    int HeardAt(int k)
    {
        string heard = listener.heard[k];
        return int.Parse(heard.Substring(heard.LastIndexOf(' ') + 1));
    }

    // Either way, the movement begins once the delay of 5 frames has passed, runs from where it starts to where it
    // leads over its 10 frames, half way after 5, and ends there; a halt while it waits shows the cover again.
    [PlayTest(MaxFrames = 300)]
    public IEnumerator ASlideWaitsItsDelayAndMovesItsWayOverItsDuration()
    {
        yield return null;
        float step = Play.frameSeconds;
        slide.duration = 10f * step;
        foreach (bool outward in new[] { false, true })
        {
            listener.heard.Clear();
            slide.SnapTo(outward);
            float from = outward ? 0f : -600f;
            float to = outward ? -600f : 0f;
            if (outward)
                slide.SlideOut(5f * step);
            else
                slide.SlideIn(5f * step);
            yield return null;
            int requested = Play.frame;
            var ys = new List<float>();
            for (int i = 0; i < 60 && slide.state != SlideState.Idle; i++)
            {
                yield return null;
                if (listener.heard.Count == 1)
                    ys.Add(Y);
            }
            Assert.AreEqual(2, listener.heard.Count, "out " + outward);
            StringAssert.StartsWith("begun " + outward, listener.heard[0]);
            StringAssert.StartsWith("finished " + outward, listener.heard[1]);
            int begun = HeardAt(0) - requested;
            int moved = HeardAt(1) - HeardAt(0);
            Assert.That(begun >= 5 && begun <= 6, "out " + outward + ": began after " + begun + " frames");
            Assert.That(moved >= 10 && moved <= 11, "out " + outward + ": moved for " + moved + " frames");
            Assert.AreEqual(from + (to - from) * 0.5f, ys[4], 70f, "out " + outward + ": half way");
            Assert.AreEqual(to, Y, "out " + outward);
        }
        slide.SlideIn(10f * step);
        yield return null;
        Assert.IsFalse(cover.activeSelf);
        slide.Halt();
        Assert.IsTrue(cover.activeSelf, "shown again by the halt");
        Assert.AreEqual(SlideState.Idle, slide.state);
    }

    // A slide keeps the shown x and z that the scene gave it wherever it goes, and travels from the hidden place's x
    // and y to them; it counts as hidden only at both of the hidden place's coordinates.
    [PlayTest(MaxFrames = 100)]
    public IEnumerator ASlideKeepsItsShownXAndZAndTravelsFromTheHiddenPlace()
    {
        var other = new GameObject("Placed");
        other.SetActive(false);
        other.transform.localPosition = new Vector3(30f, 50f, 7f);
        SlideTween placed = other.AddComponent<SlideTween>();
        placed.hiddenPosition = new Vector2(-40f, -600f);
        placed.mode = SlideMode.Interpolated;
        other.SetActive(true);
        yield return null;
        Transform moved = other.transform;
        Assert.AreEqual(new Vector3(30f, -600f, 7f), moved.localPosition, "snapped down, its x and z kept");
        Assert.IsFalse(placed.IsHidden(), "not at the hidden x");
        Assert.AreEqual(new Vector3(70f, 650f, 0f), placed.GetTravel());

        placed.duration = 4f * Play.frameSeconds;
        placed.SlideIn(0f);
        for (int i = 0; i < 20 && placed.state != SlideState.Idle; i++)
        {
            yield return null;
            Assert.AreEqual(30f, moved.localPosition.x, "x on the way");
            Assert.AreEqual(7f, moved.localPosition.z, "z on the way");
        }
        Assert.AreEqual(new Vector3(30f, 50f, 7f), moved.localPosition);

        moved.localPosition = new Vector3(-40f, 0f, 7f);
        Assert.IsFalse(placed.IsHidden(), "not at the hidden y");
        moved.localPosition = new Vector3(-40f, -600f, 7f);
        Assert.IsTrue(placed.IsHidden());
        placed.SnapTo(true);
        Assert.AreEqual(new Vector3(30f, 50f, 7f), moved.localPosition);
        Object.DestroyImmediate(other);
    }

    // Without a main camera a slide stays where the scene put it at start. With no target and nothing to hide, or
    // with a target that has no handler, a slide still runs its course and nothing is logged; with a mode it does
    // not know it begins but never moves or ends.
    [PlayTest(MaxFrames = 100)]
    public IEnumerator ASlideRunsWithoutTargetOrHiddenObjectsAndNeverEndsInAnUnknownMode()
    {
        var logged = new List<string>();
        Application.RegisterLogCallback((message, stack, type) => logged.Add(type + ": " + message));
        try
        {
            eye.SetActive(false);
            var unseen = new GameObject("Unseen");
            unseen.SetActive(false);
            unseen.AddComponent<SlideTween>().hiddenPosition = new Vector2(0f, -600f);
            unseen.SetActive(true);
            yield return null;
            Assert.AreEqual(0f, unseen.transform.localPosition.y, "no camera, no snap");
            Object.DestroyImmediate(unseen);
            eye.SetActive(true);

            slide.mode = SlideMode.Instant;
            slide.SnapTo(false);
            foreach (GameObject told in new[] { null, cover })
            {
                slide.target = told;
                slide.objectsToHide = null;
                slide.SlideOut(0f);
                for (int i = 0; i < 4; ++i)
                    yield return null;
                Assert.AreEqual(SlideState.Idle, slide.state, "told " + told);
                Assert.AreEqual(0f, Y, "told " + told);
            }
            Assert.IsEmpty(listener.heard);
            Assert.IsEmpty(logged, string.Join("\n", logged.ToArray()));

            // With the clock stopped a slide without delay still begins: the wait ends when its time is reached.
            slide.target = holder;
            Time.timeScale = 0f;
            slide.SlideIn(0f);
            for (int i = 0; i < 4; ++i)
                yield return null;
            Time.timeScale = 1f;
            Assert.AreEqual(2, listener.heard.Count, "stopped clock");
            listener.heard.Clear();

            slide.target = holder;
            slide.mode = (SlideMode)2;
            slide.SlideIn(0f);
            for (int i = 0; i < 10; ++i)
                yield return null;
            Assert.AreEqual(SlideState.Moving, slide.state);
            Assert.AreEqual(-600f, Y, "snapped at the request, never moved");
            Assert.AreEqual(1, listener.heard.Count);
            StringAssert.StartsWith("begun False", listener.heard[0]);
            slide.Halt();
        }
        finally
        {
            Time.timeScale = 1f;
            Application.RegisterLogCallback(null);
        }
    }

    // On a tall screen the hidden place moves by half of what the tall layout adds, in whole units, unless the slide
    // opts out; other screens leave it. A slide adjusts and takes a second unless told otherwise.
    [Test]
    public void ATallScreenRaisesTheHiddenPlaceByHalfTheExtraHeight()
    {
        var fitterObject = new GameObject("Fitter");
        try
        {
            ScreenFitter fitter = fitterObject.AddComponent<ScreenFitter>();
            fitter.initialised = true;
            var cases = new[] {
                // tall, tall height, adjust (null: as it comes), hidden y
                new object[] { true, 1136, null, -512f },
                new object[] { true, 1136, false, -600f },
                new object[] { false, 1136, true, -600f },
                new object[] { true, 1137, true, -512f },
            };
            foreach (object[] each in cases)
            {
                string what = "tall " + each[0] + ", " + each[1] + ", adjust " + each[2];
                fitter.isTall = (bool)each[0];
                fitter.tallHeight = (int)each[1];
                var other = new GameObject("Tall");
                other.SetActive(false);
                SlideTween tall = other.AddComponent<SlideTween>();
                Assert.AreEqual(1f, tall.duration, "a second");
                tall.hiddenPosition = new Vector2(0f, -600f);
                if (each[2] != null)
                    tall.adjustForTallScreen = (bool)each[2];
                other.SetActive(true);
                Assert.AreEqual((float)each[3], tall.hiddenAt.y, what);
                Object.DestroyImmediate(other);
            }
        }
        finally
        {
            Object.DestroyImmediate(fitterObject);
        }
    }
}
}
