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

    // On a tall screen the hidden place moves by half of what the tall layout adds, unless the slide opts out.
    [Test]
    public void ATallScreenRaisesTheHiddenPlaceByHalfTheExtraHeight()
    {
        var fitterObject = new GameObject("Fitter");
        try
        {
            ScreenFitter fitter = fitterObject.AddComponent<ScreenFitter>();
            fitter.initialised = true;
            fitter.isTall = true;
            foreach (bool adjust in new[] { true, false })
            {
                var other = new GameObject("Tall");
                other.SetActive(false);
                SlideTween tall = other.AddComponent<SlideTween>();
                tall.hiddenPosition = new Vector2(0f, -600f);
                tall.adjustForTallScreen = adjust;
                other.SetActive(true);
                float expected = adjust ? -600f + (fitter.tallHeight - fitter.normalHeight) / 2 : -600f;
                Assert.AreEqual(expected, tall.hiddenAt.y, "adjusted " + adjust);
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
