using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// Records the finish messages it receives.
public class FinishListener : MonoBehaviour
{
    public readonly List<Object> heard = new List<Object>();

    void OnTweenDone(Object sender)
    {
        heard.Add(sender);
    }
}

// Records each value the tween base applies, with " end" for the call that ends a run.
public class RecordingTween : UITweener
{
    public readonly List<string> applied = new List<string>();

    protected override void ApplyValue(float value, bool finished)
    {
        applied.Add(value.ToString("0.###") + (finished ? " end" : ""));
    }
}

// Tweens over frames of the test clock (real time advances by VeltoEngine.Testing.Play.frameSeconds a frame), with the game's time
// scale at 0, so only the real-time clock moves them.
public class TweenTests
{
    [SetUp]
    public void StopGameTime()
    {
        Time.timeScale = 0f;
    }

    [TearDown]
    public void RunAtNormalSpeed()
    {
        Time.timeScale = 1f;
    }

    static UIPositionTween NewMover(string name, UITweenEasing easing, bool sharper)
    {
        var holder = new GameObject(name);
        UIPositionTween tween = UIPositionTween.Begin(holder, 1f, new Vector3(100f, 0f, 0f));
        tween.easing = easing;
        tween.sharperCurve = sharper;
        return tween;
    }

    // Position x (0 to 100 over one second) at progress 0.25, 0.5 and 0.75, computed independently.
    static readonly object[][] kEasingTable =
    {
        new object[] { UITweenEasing.Linear, false, new[] { 25f, 50f, 75f } },
        new object[] { UITweenEasing.SineIn, false, new[] { 7.612f, 29.2893f, 61.7317f } },
        new object[] { UITweenEasing.SineOut, false, new[] { 38.2683f, 70.7107f, 92.388f } },
        new object[] { UITweenEasing.SineInOut, false, new[] { 9.0845f, 50f, 90.9155f } },
        new object[] { UITweenEasing.BounceAtEnd, false, new[] { 47.2656f, 76.5625f, 97.2655f } },
        new object[] { UITweenEasing.BounceAtStart, false, new[] { 2.7345f, 23.4375f, 52.7344f } },
        new object[] { UITweenEasing.SineIn, true, new[] { 0.5794f, 8.5786f, 38.108f } },
        new object[] { UITweenEasing.SineOut, true, new[] { 61.892f, 91.4214f, 99.4206f } },
        new object[] { UITweenEasing.SineInOut, true, new[] { 1.6506f, 50f, 98.3494f } },
    };

    [PlayTest(MaxFrames = 80)]
    public IEnumerator EachEasingGivesItsValuesOnRealTimeWhileGameTimeStands()
    {
        var movers = new List<UIPositionTween>();
        foreach (object[] row in kEasingTable)
            movers.Add(NewMover(row[0].ToString(), (UITweenEasing)row[0], (bool)row[1]));
        UIPositionTween scaled = NewMover("Scaled", UITweenEasing.Linear, false);
        scaled.useRealTime = false;

        int framesPerQuarter = Mathf.RoundToInt(0.25f / VeltoEngine.Testing.Play.frameSeconds);
        while (movers[0].progress == 0f)
            yield return null;
        float firstStep = movers[0].progress;
        Assert.AreEqual(VeltoEngine.Testing.Play.frameSeconds, firstStep, 1e-5f, "one frame of real time");
        for (int i = 1; i < framesPerQuarter; ++i)
            yield return null;
        // The first frames after a level load may step game time by a nominal amount; after them it stands.
        float scaledAtStart = scaled.progress;

        for (int quarter = 0; quarter < 3; ++quarter)
        {
            for (int m = 0; m < movers.Count; ++m)
            {
                string which = kEasingTable[m][0] + (((bool)kEasingTable[m][1]) ? " sharper" : "") + " at " +
                               (quarter + 1) * 0.25f;
                Assert.AreEqual((quarter + 1) * 0.25f, movers[m].progress, 1e-4f, which);
                Assert.AreEqual(((float[])kEasingTable[m][2])[quarter], movers[m].transform.localPosition.x, 2e-3f,
                                which);
            }
            for (int i = 0; i < framesPerQuarter; ++i)
                yield return null;
        }
        // Forty float steps of 0.025 fall just short of 1; the next frame ends the run.
        yield return null;

        foreach (UIPositionTween mover in movers)
        {
            Assert.AreEqual(1f, mover.progress, mover.name);
            Assert.AreEqual(100f, mover.transform.localPosition.x, 1e-3f, mover.name);
            Assert.IsFalse(mover.enabled, mover.name + " ends itself");
        }
        Assert.AreEqual(scaledAtStart, scaled.progress, "the game's clock stands still");
        Assert.IsTrue(scaled.enabled);
    }

    // A tween of a tenth of a second moves a quarter a frame; the progress seen after each moving frame.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator RepeatStylesWrapTurnOrFinishOnce()
    {
        var styles = new[] { UITweenRepeat.PlayOnce, UITweenRepeat.Repeat, UITweenRepeat.BackAndForth };
        var tweens = new List<UIPositionTween>();
        var seen = new List<List<float>>();
        var finished = new List<int>();
        foreach (UITweenRepeat style in styles)
        {
            UIPositionTween tween = UIPositionTween.Begin(new GameObject(style.ToString()), 0.1f, Vector3.one);
            tween.repeatMode = style;
            int index = tweens.Count;
            finished.Add(0);
            tween.finishedHandler = t => finished[index]++;
            tweens.Add(tween);
            seen.Add(new List<float>());
        }
        while (tweens[0].progress == 0f)
            yield return null;
        for (int frame = 0; frame < 10; ++frame)
        {
            for (int i = 0; i < tweens.Count; ++i)
                seen[i].Add(Mathf.Round(tweens[i].progress * 100f) / 100f);
            yield return null;
        }

        CollectionAssert.AreEqual(new[] { 0.25f, 0.5f, 0.75f, 1f, 1f, 1f, 1f, 1f, 1f, 1f }, seen[0], "once");
        CollectionAssert.AreEqual(new[] { 0.25f, 0.5f, 0.75f, 1f, 0.25f, 0.5f, 0.75f, 1f, 0.25f, 0.5f }, seen[1],
                                  "repeat");
        CollectionAssert.AreEqual(new[] { 0.25f, 0.5f, 0.75f, 1f, 0.75f, 0.5f, 0.25f, 0f, 0.25f, 0.5f }, seen[2],
                                  "back and forth");
        CollectionAssert.AreEqual(new[] { 1, 0, 0 }, finished, "only a single run finishes");
        Assert.IsFalse(tweens[0].enabled);
        Assert.IsTrue(tweens[1].enabled && tweens[2].enabled);
        Assert.AreEqual(UIPlayDirection.Forward, tweens[2].direction);
    }

    // The callback comes first, then the message with the tween; a callback that flips the tween keeps it going
    // back to the start, where it finishes for good; a reset of a backward tween puts it at the end.
    [PlayTest(MaxFrames = 30)]
    public IEnumerator FinishingCallsBackThenSendsItsMessageAndAFlipPlaysBack()
    {
        var order = new List<string>();
        var listenerObject = new GameObject("Listener");
        var listener = listenerObject.AddComponent<FinishListener>();
        UIPositionTween tween = UIPositionTween.Begin(new GameObject("Mover"), 0.1f, new Vector3(10f, 0f, 0f));
        tween.finishTarget = listenerObject;
        tween.finishMessage = "OnTweenDone";
        tween.finishedHandler = t =>
        {
            order.Add("callback " + listener.heard.Count + " " + t.progress);
            if (t.direction == UIPlayDirection.Forward)
                t.Flip();
        };
        for (int frame = 0; frame < 20 && order.Count < 2; ++frame)
            yield return null;

        CollectionAssert.AreEqual(new[] { "callback 0 1", "callback 1 0" }, order);
        CollectionAssert.AreEqual(new Object[] { tween, tween }, listener.heard);
        Assert.AreEqual(0f, tween.transform.localPosition.x, 1e-4f, "back at the start");
        Assert.IsFalse(tween.enabled, "a finished backward run ends");

        // Played backwards from the start, the first tick lands on the start with the finished flag.
        tween.finishedHandler = t => order.Add("backwards " + t.progress);
        tween.Play(false);
        yield return null;
        yield return null;
        Assert.AreEqual("backwards 0", order[order.Count - 1]);
        Assert.IsFalse(tween.enabled);

        // A reset goes to where the tween's direction starts: the end for a backward one.
        tween.Reset();
        Assert.AreEqual(1f, tween.progress);
        Assert.AreEqual(10f, tween.transform.localPosition.x, 1e-4f);

        // Begun again, it starts over forwards from the start, and a flip there keeps it going forwards.
        UIPositionTween.Begin(tween.gameObject, 1f, new Vector3(20f, 0f, 0f));
        Assert.AreEqual(0f, tween.progress);
        Assert.AreEqual(UIPlayDirection.Forward, tween.direction);
        Assert.IsTrue(tween.finishTarget == null && tween.finishMessage == null && tween.finishedHandler == null,
                      "the last caller's finish is forgotten");
        tween.Flip();
        Assert.AreEqual(UIPlayDirection.Forward, tween.direction, "nothing to go back from at the start");
    }

    // A finish target destroyed before the end is skipped: the run still ends, and nothing is thrown.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator AGoneFinishTargetIsSkipped()
    {
        VeltoEngine.Testing.Play.CaptureLog();
        UIPositionTween tween = UIPositionTween.Begin(new GameObject("Mover"), 0.05f, Vector3.one);
        var target = new GameObject("Gone");
        tween.finishTarget = target;
        tween.finishMessage = "OnTweenDone";
        Object.DestroyImmediate(target);
        for (int i = 0; i < 8 && tween.enabled; ++i)
            yield return null;
        Assert.IsFalse(tween.enabled, "the run ended");
        CollectionAssert.IsEmpty(System.Array.FindAll(VeltoEngine.Testing.Play.LoggedMessages(),
                                                      line => line.Contains("Exception")));
    }

    // The real-time clock hands out at most a second: a gap of 1.5 s between two samples gives 1 s, and the half
    // second over it is dropped, not handed to the next frame.
    [PlayTest(MaxFrames = 80)]
    public IEnumerator TheRealTimeClockHandsOutAtMostASecond()
    {
        var clock = new GameObject("Clock").AddComponent<RealTimeBehaviour>();
        try
        {
            yield return null;
            clock.UpdateRealTimeDelta();
            int frames = Mathf.CeilToInt(1.5f / VeltoEngine.Testing.Play.frameSeconds);
            for (int i = 0; i < frames; ++i)
                yield return null;
            Assert.AreEqual(1f, clock.UpdateRealTimeDelta());
            yield return null;
            Assert.AreEqual(VeltoEngine.Testing.Play.frameSeconds, clock.UpdateRealTimeDelta(), 0.0011f,
                            "one frame's time");
        }
        finally
        {
            Object.DestroyImmediate(clock.gameObject);
        }
    }

    // A delay holds still after every enable; a zero-duration Begin lands at once without a finish message.
    [PlayTest(MaxFrames = 80)]
    public IEnumerator DelaysRestartOnEnableAndInstantBeginsSkipTheFinish()
    {
        UIPositionTween tween = UIPositionTween.Begin(new GameObject("Delayed"), 1f, new Vector3(1f, 0f, 0f));
        tween.startDelay = 0.5f;
        int still = 0;
        while (tween.progress == 0f && still < 60)
        {
            ++still;
            yield return null;
        }
        int delayFrames = Mathf.RoundToInt(0.5f / VeltoEngine.Testing.Play.frameSeconds);
        Assert.That(still, Is.InRange(delayFrames, delayFrames + 2), "frames before it moves");
        tween.enabled = false;
        float held = tween.progress;
        yield return null;
        tween.enabled = true;
        for (int i = 0; i < delayFrames - 2; ++i)
            yield return null;
        Assert.AreEqual(held, tween.progress, "waits its delay again");

        var listenerObject = new GameObject("Listener");
        var listener = listenerObject.AddComponent<FinishListener>();
        var lit = new GameObject("Lit");
        TestQuad quad = lit.AddComponent<TestQuad>();
        Light light = lit.AddComponent<Light>();
        UIColorTween tint = UIColorTween.Begin(lit, 0f, Color.black);
        tint.finishTarget = listenerObject;
        tint.finishMessage = "OnTweenDone";
        Assert.AreEqual(Color.black, quad.color);
        Assert.AreEqual(Color.black, light.color);
        Assert.IsFalse(light.enabled, "a black light switches off");
        Assert.IsFalse(tint.enabled);
        UIColorTween.Begin(lit, 0f, new Color(0.01f, 0.01f, 0.01f, 1f));
        Assert.IsTrue(light.enabled, "a dim light is on above a sum of 0.01");
        yield return null;
        CollectionAssert.IsEmpty(listener.heard);
    }

    // The one-transform form moves from the pose of its first application, also when started again; the scale and
    // the world rotation follow; with parentOnFinish the object ends under the target.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ATransformTweenMovesFromItsFirstPose()
    {
        yield return null;
        var parent = new GameObject("Parent");
        parent.transform.position = new Vector3(10f, 0f, 0f);
        var moved = new GameObject("Moved");
        moved.transform.parent = parent.transform;
        moved.transform.position = new Vector3(1f, 1f, 0f);
        var to = new GameObject("To");
        to.transform.position = new Vector3(11f, 3f, 0f);
        to.transform.rotation = Quaternion.Euler(0f, 0f, 90f);
        to.transform.localScale = new Vector3(3f, 1f, 1f);
        UITransformTween tween = UITransformTween.Begin(moved, 1f, to.transform);
        tween.ApplyProgress(0.5f, false);
        Assert.AreEqual(new Vector3(6f, 2f, 0f).ToString(), moved.transform.position.ToString(), "half way in world space");
        Assert.AreEqual(new Vector3(2f, 1f, 1f).ToString(), moved.transform.localScale.ToString());
        Assert.AreEqual(45f, moved.transform.rotation.eulerAngles.z, 1e-3f);
        UITransformTween again = UITransformTween.Begin(moved, 1f, to.transform);
        again.parentOnFinish = true;
        again.ApplyProgress(0.5f, false);
        Assert.AreEqual(new Vector3(6f, 2f, 0f).ToString(), moved.transform.position.ToString(), "still from the first pose");
        Assert.AreSame(parent.transform, moved.transform.parent);
        again.ApplyProgress(1f, true);
        Assert.AreSame(to.transform, moved.transform.parent, "under the target at the end");

        // Between two transforms the start transform's pose takes the place of the first one.
        var from = new GameObject("From");
        from.transform.position = new Vector3(-1f, -3f, 0f);
        from.transform.localScale = new Vector3(1f, 3f, 1f);
        var between = new GameObject("Between");
        UITransformTween.Begin(between, 1f, from.transform, to.transform).ApplyProgress(0.5f, false);
        Assert.AreEqual(new Vector3(5f, 0f, 0f).ToString(), between.transform.position.ToString());
        Assert.AreEqual(new Vector3(2f, 2f, 1f).ToString(), between.transform.localScale.ToString());
        Assert.AreEqual(45f, between.transform.rotation.eulerAngles.z, 1e-3f);
        from.transform.rotation = Quaternion.Euler(0f, 0f, 30f);
        between.GetComponent<UITransformTween>().ApplyProgress(0.5f, false);
        Assert.AreEqual(60f, between.transform.rotation.eulerAngles.z, 1e-3f, "from the start transform's turn");
    }

    // A duration of 0 that a scene gives a tween before it ever ran means 1000 a second, like one given later: the
    // first moving tick lands on the end value and finishes.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AZeroDurationFromTheStartFinishesInOneTick()
    {
        var holder = new GameObject("Instant");
        UIPositionTween tween = holder.AddComponent<UIPositionTween>();
        tween.durationSeconds = 0f;
        tween.tweenTo = new Vector3(7f, 0f, 0f);
        yield return null;
        yield return null;
        Assert.AreEqual(1000f, tween.rate);
        Assert.AreEqual(new Vector3(7f, 0f, 0f), holder.transform.localPosition);
        Assert.IsFalse(tween.enabled);
    }

    // Blending rotations turns the short way; the designer curve's overshoot passes through the position blend
    // but not through the clamping colour blend.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator RotationsTakeTheShortWayAndOvershootReachesOnlyUnclampedBlends()
    {
        var turner = new GameObject("Turner");
        turner.transform.localRotation = Quaternion.Euler(0f, 0f, 350f);
        UIRotationTween turn = UIRotationTween.Begin(turner, 1f, Quaternion.Euler(0f, 0f, 10f));
        turn.ApplyProgress(0.5f, false);
        float z = turner.transform.localEulerAngles.z;
        Assert.AreEqual(0f, z > 180f ? z - 360f : z, 1e-3f);

        var overshoot = new AnimationCurve(new Keyframe(0f, 0f), new Keyframe(1f, 1.2f));
        var holder = new GameObject("Both");
        TestQuad quad = holder.AddComponent<TestQuad>();
        quad.color = Color.black;
        UIColorTween tint = UIColorTween.Begin(holder, 1f, Color.white);
        UIPositionTween move = UIPositionTween.Begin(holder, 1f, new Vector3(10f, 0f, 0f));
        tint.shapeCurve = overshoot;
        move.shapeCurve = overshoot;
        tint.ApplyProgress(1f, false);
        move.ApplyProgress(1f, false);
        Assert.AreEqual(Color.white, quad.color);
        Assert.AreEqual(12f, holder.transform.localPosition.x, 1e-4f);
        yield return null;
    }

    // Each value tween blends its own property from its present value. A designer curve that overshoots to 1.2 takes
    // the camera, volume and scale blends a fifth beyond their ends, while the alpha and colour blends stop at the end.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator ValueTweensBlendTheirOwnPropertyFromItsPresentValue()
    {
        yield return null;
        var eye = new GameObject("Eye", typeof(Camera));
        Camera view = eye.GetComponent<Camera>();
        view.fieldOfView = 40f;
        view.orthographicSize = 5f;
        var speaker = new GameObject("Speaker");
        AudioSource source = speaker.AddComponent<AudioSource>();
        source.volume = 0.5f;
        var faded = new GameObject("Faded");
        var inner = new GameObject("Inner");
        inner.transform.parent = faded.transform;
        TestQuad quad = inner.AddComponent<TestQuad>();
        quad.alpha = 0.2f;
        var painted = new GameObject("Painted");
        Material paint = WidgetStage.NewMaterial("Paint");
        paint.color = Color.red;
        painted.AddComponent<MeshRenderer>().material = paint;
        Material ownPaint = painted.GetComponent<Renderer>().material;
        ownPaint.color = Color.red;
        var tweens = new UITweener[] {
            UIFieldOfViewTween.Begin(eye, 1f, 60f), UIOrthoSizeTween.Begin(eye, 1f, 15f),
            UIVolumeTween.Begin(speaker, 1f, 0.75f), UIAlphaTween.Begin(faded, 1f, 0.8f),
            UIColorTween.Begin(painted, 1f, Color.blue),
            UIScaleTween.Begin(new GameObject("Grower"), 1f, 2f * Vector3.one),
        };
        var overshoot = new AnimationCurve(new Keyframe(0f, 0f), new Keyframe(1f, 1.2f));
        foreach (UITweener tween in tweens)
        {
            tween.ApplyProgress(0.5f, false);
            tween.shapeCurve = overshoot;
        }
        Assert.AreEqual(50f, view.fieldOfView, 1e-3f, "half way from 40 to 60");
        Assert.AreEqual(10f, view.orthographicSize, 1e-3f, "half way from 5 to 15");
        Assert.AreEqual(0.625f, source.volume, 1e-4f);
        Assert.AreEqual(0.5f, quad.alpha, 1e-4f, "the widget below the tween's object");
        Assert.AreEqual(new Color(0.5f, 0f, 0.5f, 1f), ownPaint.color, "from the material's red");
        foreach (UITweener tween in tweens)
            tween.ApplyProgress(1f, false);
        Assert.AreEqual(64f, view.fieldOfView, 1e-3f);
        Assert.AreEqual(17f, view.orthographicSize, 1e-3f);
        Assert.AreEqual(0.8f, source.volume, 1e-4f);
        Assert.AreEqual(0.8f, quad.alpha, 1e-4f, "clamped at the end");
        Assert.AreEqual(Color.blue, ownPaint.color, "clamped at the end");
        Assert.AreEqual(2.2f, tweens[5].transform.localScale.y, 1e-4f);

        // A source is on only above a volume of 0.01, a light above a colour sum of 0.01 in any channels.
        UIVolumeTween.Begin(speaker, 0f, 0.005f);
        Assert.IsFalse(source.enabled, "0.005 is not heard");
        Light lamp = new GameObject("Lamp").AddComponent<Light>();
        UIColorTween.Begin(lamp.gameObject, 0f, new Color(0f, 0f, 0.5f, 1f));
        Assert.IsTrue(lamp.enabled, "a blue light is on");
        Object.Destroy(paint);
        Object.Destroy(ownPaint);
    }

    // On screen: two quads fading from black to white over a second, one linear and one easing in, read half way.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator FadesShowTheirEasedColourHalfWay()
    {
        WidgetStage stage = WidgetStage.Open();
        try
        {
            Material material = WidgetStage.NewMaterial("Faded");
            TestQuad left = stage.AddQuad("Linear", material, new Vector2(-12f, 0f), new Vector2(20f, 40f),
                                          Color.black, 0);
            TestQuad right = stage.AddQuad("SineIn", material, new Vector2(12f, 0f), new Vector2(20f, 40f),
                                           Color.black, 0);
            yield return null;
            UIColorTween linear = UIColorTween.Begin(left.gameObject, 1f, Color.white);
            UIColorTween easedIn = UIColorTween.Begin(right.gameObject, 1f, Color.white);
            easedIn.easing = UITweenEasing.SineIn;
            while (linear.progress < 0.4999f)
                yield return null;
            yield return new WaitForEndOfFrame();
            stage.Save("tween-half");
            Assert.AreEqual(0.5f, easedIn.progress, 1e-4f);
            Assert.AreEqual(127.5f, stage.At(-12f, 0f).r, 1f, "linear half way");
            Assert.AreEqual(255f * 0.29289f, stage.At(12f, 0f).g, 1f, "easing in lags behind");
        }
        finally
        {
            stage.Close();
        }
    }

    // A source tweened to silence switches off and comes back on the way up; with no source the tween logs and stops.
    // An alpha tween drives the panel when its object has one.
    [PlayTest(MaxFrames = 40)]
    public IEnumerator VolumeTweensSwitchTheirSourceAndAlphaTweensFindThePanel()
    {
        var speaker = new GameObject("Speaker");
        var child = new GameObject("Source");
        child.transform.parent = speaker.transform;
        AudioSource source = child.AddComponent<AudioSource>();
        source.volume = 1f;
        UIVolumeTween fade = UIVolumeTween.Begin(speaker, 0.1f, 0f);
        while (fade.enabled)
            yield return null;
        Assert.AreEqual(0f, source.volume);
        Assert.IsFalse(source.enabled, "silent, so off");
        fade = UIVolumeTween.Begin(speaker, 0.1f, 1f);
        while (source.volume == 0f)
            yield return null;
        Assert.IsTrue(source.enabled, "on again once audible");

        VeltoEngine.Testing.Play.CaptureLog();
        UIVolumeTween mute = UIVolumeTween.Begin(new GameObject("Mute"), 1f, 1f);
        Assert.IsFalse(mute.enabled);
        CollectionAssert.AreEqual(new[] { UIKitLiterals.kNoAudioSourceError }, VeltoEngine.Testing.Play.LoggedMessages());

        var holder = new GameObject("Panel");
        UIPanelClip panel = holder.AddComponent<UIPanelClip>();
        var inner = new GameObject("Inner");
        inner.transform.parent = holder.transform;
        TestQuad quad = inner.AddComponent<TestQuad>();
        UIAlphaTween.Begin(holder, 0f, 0.25f);
        Assert.AreEqual(0.25f, panel.alpha);
        Assert.AreEqual(1f, quad.alpha, "the panel's, not the widget's");
    }

    // A tween of 4 ms gains several whole runs in a frame: a repeat keeps only the fraction. A Begin plays it once
    // again; played back from part way, a new duration turns it forwards. The frames a tween spent off are not
    // handed to it when it comes back.
    [PlayTest(MaxFrames = 40)]
    public IEnumerator RepeatsKeepTheFractionAndTimeOffIsNotHandedOut()
    {
        RecordingTween tween = UITweener.Begin<RecordingTween>(new GameObject("Steps"), 0.004f);
        tween.repeatMode = UITweenRepeat.Repeat;
        for (int i = 0; i < 5 && tween.progress == 0f; ++i)
            yield return null;
        Assert.That(tween.progress, Is.InRange(0f, 1f), "wrapped by its whole part");

        UITweener.Begin<RecordingTween>(tween.gameObject, 1f);
        Assert.AreEqual(UITweenRepeat.PlayOnce, tween.repeatMode);
        for (int i = 0; i < 5 && tween.progress < 0.1f; ++i)
            yield return null;
        tween.Play(false);
        tween.durationSeconds = 2f;
        yield return null;
        Assert.AreEqual(UIPlayDirection.Forward, tween.direction, "a new duration plays forwards");

        tween.enabled = false;
        for (int i = 0; i < 8; ++i)
            yield return null;
        float before = tween.progress;
        tween.enabled = true;
        yield return null;
        Assert.AreEqual(VeltoEngine.Testing.Play.frameSeconds / 2f, tween.progress - before, 1e-4f,
                        "one frame at half a unit a second");
    }

    // Play applies at once; only the call that ends a run says so; a reset waits the start delay again.
    [PlayTest(MaxFrames = 40)]
    public IEnumerator PlayAppliesAtOnceAndResetWaitsTheDelayAgain()
    {
        RecordingTween tween = UITweener.Begin<RecordingTween>(new GameObject("Run"), 0.1f);
        for (int i = 0; i < 10 && tween.enabled; ++i)
            yield return null;
        Assert.IsFalse(tween.enabled);
        Assert.AreEqual("1 end", tween.applied[tween.applied.Count - 1]);
        Assert.AreEqual(1, tween.applied.FindAll(value => value.EndsWith(" end")).Count, string.Join(", ",
                        tween.applied.ToArray()));

        tween.applied.Clear();
        tween.Play(false);
        Assert.AreEqual(1, tween.applied.Count, "applied in the call");

        UITweener.Begin<RecordingTween>(tween.gameObject, 1f);
        tween.startDelay = 0.1f;
        for (int i = 0; i < 10 && tween.progress == 0f; ++i)
            yield return null;
        Assert.That(tween.progress > 0f);
        tween.Reset();
        Assert.AreEqual(0f, tween.progress);
        yield return null;
        yield return null;
        Assert.AreEqual(0f, tween.progress, "waiting its delay again");
    }
}
}
