using System;
using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// Fields that a clip drives: a float, a bool, and an int that no curve may drive.
public class AnimatedFields : MonoBehaviour
{
    public float level;
    public bool lit;
    public int count;
    // Not stored: only managed code sees it. The unloading tests use it.
    [System.NonSerialized] public Object held;
}

// Driven through the fields it inherits.
public class DerivedAnimatedFields : AnimatedFields
{
}

// A script that no object ever carries, so that the scripts know of no asset of it.
public class NeverCarried : MonoBehaviour
{
    public float level;
}

public class AnimationTests
{
    static GameObject MakeMover(out Animation animation, out AnimatedFields fields)
    {
        var mover = new GameObject("Mover");
        animation = (Animation)mover.AddComponent(typeof(Animation));
        fields = (AnimatedFields)mover.AddComponent(typeof(AnimatedFields));
        return mover;
    }

    static AnimationClip MakeClip()
    {
        var clip = new AnimationClip();
        clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0, 0, 1, 2));
        clip.SetCurve("", typeof(AnimatedFields), "level", AnimationCurve.Linear(0, 0, 1, 10));
        clip.SetCurve("", typeof(AnimatedFields), "lit", AnimationCurve.Linear(0, 0, 1, 1));
        clip.SetCurve("", typeof(AnimatedFields), "count", AnimationCurve.Linear(0, 0, 1, 5));
        return clip;
    }

    [Test]
    public void AClipDrivesTheTransformAndTheScriptsFields()
    {
        Animation animation;
        AnimatedFields fields;
        GameObject mover = MakeMover(out animation, out fields);
        animation.AddClip(MakeClip(), "move");

        Assert.IsTrue(animation.Play("move"));
        AnimationState state = animation["move"];
        Assert.AreSame(state, animation["move"]);
        Assert.AreEqual("move", state.name);
        Assert.AreEqual(1f, state.length, 1e-6f);
        state.time = 0.5f;
        animation.Sample();

        Assert.AreEqual(1f, mover.transform.localPosition.x, 1e-5f);
        Assert.AreEqual(5f, fields.level, 1e-4f);
        Assert.IsTrue(fields.lit);
        Assert.AreEqual(0, fields.count);
        Assert.IsTrue(animation.isPlaying);
        Assert.IsTrue(animation.IsPlaying("move"));
    }

    // A curve for a script's field drives the same field of a script derived from it.
    [Test]
    public void AScriptCurveDrivesAScriptDerivedFromItsClass()
    {
        var mover = new GameObject("Derived");
        try
        {
            var animation = (Animation)mover.AddComponent(typeof(Animation));
            var fields = (DerivedAnimatedFields)mover.AddComponent(typeof(DerivedAnimatedFields));
            animation.AddClip(MakeClip(), "move");
            animation.Play("move");
            animation["move"].time = 0.5f;
            animation.Sample();
            Assert.AreEqual(5f, fields.level, 1e-4f);
        }
        finally
        {
            Object.DestroyImmediate(mover);
        }
    }

    // Each flag reads back what was set, whatever the other holds.
    [Test]
    public void PlayAutomaticallyAndAnimatePhysicsAreKeptApart()
    {
        Animation animation;
        AnimatedFields fields;
        GameObject mover = MakeMover(out animation, out fields);
        try
        {
            foreach (bool play in new[] {false, true})
            {
                foreach (bool physics in new[] {true, false})
                {
                    animation.playAutomatically = play;
                    animation.animatePhysics = physics;
                    Assert.AreEqual(play, animation.playAutomatically, "play " + play + ", physics " + physics);
                    Assert.AreEqual(physics, animation.animatePhysics, "play " + play + ", physics " + physics);
                }
            }
        }
        finally
        {
            Object.DestroyImmediate(mover);
        }
    }

    [Test]
    public void SamplingPosesTheObjectWithoutAComponent()
    {
        var mover = new GameObject("Sampled");
        var fields = (AnimatedFields)mover.AddComponent(typeof(AnimatedFields));
        AnimationClip clip = MakeClip();

        mover.SampleAnimation(clip, 0.25f);
        Assert.AreEqual(0.5f, mover.transform.localPosition.x, 1e-5f);
        Assert.AreEqual(2.5f, fields.level, 1e-4f);

        clip.wrapMode = WrapMode.Loop;
        mover.SampleAnimation(clip, 1f);
        Assert.AreEqual(0f, mover.transform.localPosition.x, 1e-5f);
        Assert.IsFalse(fields.lit);
        clip.wrapMode = WrapMode.ClampForever;
        mover.SampleAnimation(clip, 3f);
        Assert.AreEqual(2f, mover.transform.localPosition.x, 1e-5f);
        Assert.IsTrue(fields.lit);
    }

    [Test]
    public void SamplingWritesNoRotationOfNoLengthNoCurveOfOneKeyAndBoolsBeyondATinyValue()
    {
        var mover = new GameObject("Sampled");
        var fields = (AnimatedFields)mover.AddComponent(typeof(AnimatedFields));
        mover.transform.localRotation = Quaternion.Euler(0, 90, 0);
        var clip = new AnimationClip();
        foreach (string component in new[] { "x", "y", "z", "w" })
            clip.SetCurve("", typeof(Transform), "localRotation." + component, AnimationCurve.Linear(0, 0, 1, 0));
        clip.SetCurve("", typeof(Transform), "localPosition.y", new AnimationCurve(new Keyframe(0, 7)));
        clip.SetCurve("", typeof(AnimatedFields), "lit", AnimationCurve.Linear(0, 0.0005f, 1, 0.0005f));
        fields.lit = true;

        mover.SampleAnimation(clip, 0.5f);
        Assert.AreEqual(1f, mover.transform.localRotation.w, 1e-6f, "a rotation of no length is the identity");
        Assert.AreEqual(0f, mover.transform.localPosition.y, "a curve of one key is never sampled");
        Assert.IsFalse(fields.lit);

        clip.SetCurve("", typeof(AnimatedFields), "lit", AnimationCurve.Linear(0, -0.002f, 1, -0.002f));
        mover.SampleAnimation(clip, 0.5f);
        Assert.IsTrue(fields.lit);
        Object.DestroyImmediate(mover);
    }

    [Test]
    public void AClipKeepsItsRotationsOnOneSideWhenAskedAndSamplesNothingOnceCleared()
    {
        var mover = new GameObject("Sampled");
        try
        {
            // The same turn at both ends, the second written as its negation: sampled between, the raw keys cancel.
            var clip = new AnimationClip();
            float[] start = { 0, 0.6f, 0, 0.8f };
            string[] components = { "x", "y", "z", "w" };
            for (int i = 0; i < 4; ++i)
                clip.SetCurve("", typeof(Transform), "localRotation." + components[i],
                              AnimationCurve.Linear(0, start[i], 1, -start[i]));
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0, 1, 1, 3));
            clip.EnsureQuaternionContinuity();
            mover.SampleAnimation(clip, 0.5f);
            Quaternion turned = mover.transform.localRotation;
            Assert.AreEqual(1f, Mathf.Abs(turned.y * 0.6f + turned.w * 0.8f), 1e-4f, "the turn of either end");
            Assert.AreEqual(2f, mover.transform.localPosition.x, 1e-5f);

            clip.ClearCurves();
            mover.transform.localPosition = new Vector3(5, 0, 0);
            mover.SampleAnimation(clip, 0.5f);
            Assert.AreEqual(5f, mover.transform.localPosition.x, "no curves are left to sample");
        }
        finally
        {
            Object.DestroyImmediate(mover);
        }
    }

    // A mover whose state "left" holds it at x = -1 and "right" at x = 1, playing "left".
    static Animation MakeSwitcher()
    {
        var animation = (Animation)new GameObject("Switcher").AddComponent(typeof(Animation));
        foreach (float side in new[] { -1f, 1f })
        {
            var clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0, side, 1, side));
            animation.AddClip(clip, side < 0 ? "left" : "right");
        }
        animation.Play("left");
        return animation;
    }

    // Each short form moves its object as the full call with the defaults does (a fade over 0.3 seconds, towards
    // weight 1), and not as the full call with another value.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator TheShortFormsFadeOverThreeTenthsOfASecondTowardsFullWeight()
    {
        var cases = new[] {
            new Action<Animation>[] { a => a.CrossFade("right"), a => a.CrossFade("right", 0.3f, PlayMode.StopSameLayer),
                                      a => a.CrossFade("right", 0.2f) },
            new Action<Animation>[] { a => a.CrossFade("right", 0.3f), a => a.CrossFade("right", 0.3f, PlayMode.StopSameLayer),
                                      a => a.CrossFade("right", 0.2f, PlayMode.StopSameLayer) },
            new Action<Animation>[] { a => a.Blend("right"), a => a.Blend("right", 1, 0.3f), a => a.Blend("right", 0.5f, 0.3f) },
            new Action<Animation>[] { a => a.Blend("right", 1), a => a.Blend("right", 1, 0.3f), a => a.Blend("right", 1, 0.2f) },
            // A queued fade starts its fade length before the playing clip ends: "left" has 0.25 s to go.
            new Action<Animation>[] { a => { a["left"].time = 0.75f; a.CrossFadeQueued("right"); },
                                      a => { a["left"].time = 0.75f;
                                             a.CrossFadeQueued("right", 0.3f, QueueMode.CompleteOthers, PlayMode.StopSameLayer); },
                                      a => { a["left"].time = 0.75f; a.CrossFadeQueued("right", 0.2f); } },
        };
        var movers = new Animation[cases.Length, 3];
        for (int row = 0; row < cases.Length; ++row)
            for (int form = 0; form < 3; ++form)
                movers[row, form] = MakeSwitcher();
        yield return null;
        for (int row = 0; row < cases.Length; ++row)
            for (int form = 0; form < 3; ++form)
                cases[row][form](movers[row, form]);
        for (int frame = 0; frame < 4; ++frame)
            yield return null;

        for (int row = 0; row < cases.Length; ++row)
        {
            float shortForm = movers[row, 0].transform.localPosition.x;
            Assert.AreEqual(movers[row, 1].transform.localPosition.x, shortForm, "case " + row);
            Assert.AreNotEqual(movers[row, 2].transform.localPosition.x, shortForm, "case " + row);
            Assert.That(shortForm, Is.GreaterThan(-1f).And.LessThan(1f), "case " + row + " is fading");
            for (int form = 0; form < 3; ++form)
                Object.DestroyImmediate(movers[row, form].gameObject);
        }
    }

    // The settings read back as set, a clip must be given to be added or removed, and a synced layer keeps its
    // states at one share of their clips: "long" lasts twice as long as "short", so it stands at twice the time.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator SettingsReadBackAClipMustBeGivenAndASyncedLayerKeepsOneShare()
    {
        Animation animation;
        AnimatedFields fields;
        GameObject mover = MakeMover(out animation, out fields);
        try
        {
            foreach (WrapMode mode in new[] { WrapMode.Once, WrapMode.Loop, WrapMode.PingPong, WrapMode.ClampForever,
                                              WrapMode.Default })
            {
                animation.wrapMode = mode;
                Assert.AreEqual(mode, animation.wrapMode);
            }
            AnimationClip clip = MakeClip();
            animation.clip = clip;
            Assert.AreSame(clip, animation.clip);
            Assert.Throws<NullReferenceException>(() => animation.AddClip(null, "none"));
            Assert.Throws<NullReferenceException>(() => animation.RemoveClip((AnimationClip)null));
            Assert.AreEqual(0, animation.GetClipCount());

            animation.wrapMode = WrapMode.Loop;
            animation.AddClip(clip, "short");
            var longClip = new AnimationClip();
            longClip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0, 0, 2, 2));
            animation.AddClip(longClip, "long");
            animation.SyncLayer(0);
            animation.Blend("short", 1, 0);
            animation.Blend("long", 1, 0);
            animation["short"].time = 0.5f;
            // The weights come in over the first frames; the sync holds from then on.
            for (int frame = 0; frame < 8; ++frame)
                yield return null;
            Assert.That(animation["short"].time, Is.GreaterThan(0f));
            Assert.AreEqual(2f * animation["short"].time, animation["long"].time, 1e-4f);
        }
        finally
        {
            Object.DestroyImmediate(mover);
        }
    }

    // Stop and Rewind with a name act on that state alone, without one on every state; GetClip finds a state's clip.
    [Test]
    public void StopAndRewindTakeOneStateByNameOrAllAndGetClipFindsTheStatesClip()
    {
        Animation animation = MakeSwitcher();
        try
        {
            animation.Blend("right", 1, 0);
            foreach (string name in new[] { "left", "right" })
                animation[name].time = 0.5f;

            animation.Rewind("left");
            Assert.AreEqual(new[] { 0f, 0.5f }, new[] { animation["left"].time, animation["right"].time });
            animation["left"].time = 0.5f;
            animation.Rewind();
            Assert.AreEqual(new[] { 0f, 0f }, new[] { animation["left"].time, animation["right"].time });

            animation.Stop("left");
            Assert.AreEqual(new[] { false, true }, new[] { animation.IsPlaying("left"), animation.IsPlaying("right") });
            animation.Stop();
            Assert.IsFalse(animation.isPlaying);

            Assert.IsNotNull(animation.GetClip("left"));
            Assert.AreSame(animation["left"].clip, animation.GetClip("left"));
            Assert.AreNotSame(animation.GetClip("right"), animation.GetClip("left"));
        }
        finally
        {
            Object.DestroyImmediate(animation.gameObject);
        }
    }

    // With "right" on a layer of its own, each way of starting it stops "left" only when it stops every layer, and a
    // queue that plays now does not wait for "left" to end. Back on the layer of "left", it stops it as any play does.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator PlayAndQueueModesReachTheComponent()
    {
        var starts = new Action<Animation>[] {
            a => a.Play("right", PlayMode.StopAll),
            a => a.CrossFade("right", 0, PlayMode.StopAll),
            a => a.PlayQueued("right", QueueMode.PlayNow, PlayMode.StopAll),
            a => a.CrossFadeQueued("right", 0, QueueMode.PlayNow, PlayMode.StopAll),
            a => { a["right"].layer = 0; a.Play("right"); },
        };
        var movers = new Animation[starts.Length];
        for (int i = 0; i < starts.Length; ++i)
        {
            movers[i] = MakeSwitcher();
            movers[i]["right"].layer = 1;
        }
        yield return null;
        for (int i = 0; i < starts.Length; ++i)
            starts[i](movers[i]);
        yield return null;
        yield return null;

        for (int i = 0; i < starts.Length; ++i)
        {
            Assert.IsFalse(movers[i].IsPlaying("left"), "start " + i);
            Assert.IsTrue(movers[i].isPlaying, "start " + i);
            Object.DestroyImmediate(movers[i].gameObject);
        }
    }

    // The short forms play in the mode that stops only the layer of the state they start, so "left" plays on beside
    // "right" on a layer of its own, and a queue on that layer starts at once; the older play modes are passed on as
    // they are. Queued on the layer of "left", the short forms wait for it to end. What plays is listed after the
    // fades of 0.3 seconds are over.
    [PlayTest(MaxFrames = 30)]
    public IEnumerator TheShortFormsStopOnlyTheirLayerAndQueueBehindThePlayingStates()
    {
        var cases = new[] {
            new { start = (Action<Animation>)(a => { a.clip = a.GetClip("right"); a.Play(); }), ownLayer = true,
                  playing = "left right" },
            new { start = (Action<Animation>)(a => { a.clip = a.GetClip("right"); a.Play(LegacyPlayMode.StopAll); }),
                  ownLayer = true, playing = "right" },
            new { start = (Action<Animation>)(a => a.Play("right", LegacyPlayMode.StopAll)), ownLayer = true,
                  playing = "right" },
            new { start = (Action<Animation>)(a => a.Play("right", LegacyPlayMode.StopSameLayer)), ownLayer = true,
                  playing = "left right" },
            new { start = (Action<Animation>)(a => a.CrossFade("right")), ownLayer = true, playing = "left right" },
            new { start = (Action<Animation>)(a => a.CrossFade("right", 0.1f)), ownLayer = true,
                  playing = "left right" },
            new { start = (Action<Animation>)(a => a.CrossFadeQueued("right", 0, QueueMode.PlayNow)), ownLayer = true,
                  playing = "left right" },
            new { start = (Action<Animation>)(a => a.CrossFadeQueued("right")), ownLayer = true,
                  playing = "left right" },
            new { start = (Action<Animation>)(a => a.PlayQueued("right", QueueMode.PlayNow)), ownLayer = true,
                  playing = "left right" },
            new { start = (Action<Animation>)(a => a.PlayQueued("right")), ownLayer = true, playing = "left right" },
            new { start = (Action<Animation>)(a => a.CrossFadeQueued("right", 0)), ownLayer = false, playing = "left" },
            new { start = (Action<Animation>)(a => a.PlayQueued("right")), ownLayer = false, playing = "left" },
        };
        var movers = new Animation[cases.Length];
        for (int i = 0; i < cases.Length; ++i)
        {
            movers[i] = MakeSwitcher();
            if (cases[i].ownLayer)
                movers[i]["right"].layer = 1;
        }
        yield return null;
        for (int i = 0; i < cases.Length; ++i)
            cases[i].start(movers[i]);
        for (int frame = 0; frame < 16; ++frame)
            yield return null;

        for (int i = 0; i < cases.Length; ++i)
        {
            var playing = new System.Collections.Generic.List<string>();
            foreach (string name in new[] { "left", "right" })
                if (movers[i].IsPlaying(name))
                    playing.Add(name);
            Assert.AreEqual(cases[i].playing, string.Join(" ", playing.ToArray()), "case " + i);
            Object.DestroyImmediate(movers[i].gameObject);
        }
    }

    // A state's speed and time read back as set; a loop frame lengthens a frame range; a clip goes by its name; the
    // default clip plays in the mode given, and playing it answers whether there is one.
    [Test]
    public void SpeedReadsBackAClipGoesByNameAndTheDefaultClipPlaysInTheModeGiven()
    {
        Animation animation = MakeSwitcher();
        try
        {
            animation["left"].speed = 2;
            Assert.AreEqual(2f, animation["left"].speed);
            // The time reads back unwrapped.
            animation.wrapMode = WrapMode.Loop;
            animation["left"].time = 1.5f;
            Assert.AreEqual(1.5f, animation["left"].time);
            // A frame range with a loop frame lasts a frame longer than without.
            AnimationClip source = animation.GetClip("left");
            animation.AddClip(source, "plain", 0, 30, false);
            animation.AddClip(source, "looped", 0, 30, true);
            Assert.Greater(animation["looped"].length, animation["plain"].length);
            animation["right"].layer = 1;
            Assert.IsFalse(animation.Play(PlayMode.StopAll), "no default clip");
            Assert.IsTrue(animation.IsPlaying("left"));
            animation.clip = animation.GetClip("right");
            Assert.IsTrue(animation.Play(PlayMode.StopAll));
            Assert.IsFalse(animation.IsPlaying("left"));
            Assert.IsTrue(animation.IsPlaying("right"));

            animation.RemoveClip("plain");
            animation.RemoveClip("looped");
            animation.RemoveClip("left");
            Assert.AreEqual(1, animation.GetClipCount());
            Assert.IsNull(animation["left"]);
            animation.RemoveClip(animation.GetClip("right"));
            Assert.AreEqual(0, animation.GetClipCount());
        }
        finally
        {
            Object.DestroyImmediate(animation.gameObject);
        }
    }

    [Test]
    public void StatesAreCountedAndAQueuedCopyIsNamedAfterItsSource()
    {
        Animation animation;
        AnimatedFields fields;
        MakeMover(out animation, out fields);
        animation.AddClip(MakeClip(), "move");
        animation.Play("move");
        AnimationState queued = animation.PlayQueued("move");

        Assert.AreEqual("move - Queued Clone", queued.name);
        int count = 0;
        foreach (AnimationState state in animation)
            count++;
        Assert.AreEqual(2, count);
        IEnumerator states = animation.GetEnumerator();
        Assert.AreEqual("Animation State out of bounds!",
                        Assert.Throws<VeltoException>(() => { object before = states.Current; }).Message);
        while (states.MoveNext())
        {
        }
        Assert.Throws<VeltoException>(() => { object after = states.Current; });
        // Reset starts the walk over from the first state.
        states.Reset();
        Assert.IsTrue(states.MoveNext());
        IEnumerator fresh = animation.GetEnumerator();
        fresh.MoveNext();
        Assert.AreSame(fresh.Current, states.Current);
        Assert.IsNull(animation.GetClip("nothing"));
    }

    // Animating only while seen is culling by the renderers; without it the animation always runs.
    [Test]
    public void AnimatingOnlyWhileSeenIsCullingByTheRenderers()
    {
        Animation animation;
        AnimatedFields fields;
        GameObject mover = MakeMover(out animation, out fields);
        animation.animateOnlyIfVisible = true;
        Assert.AreEqual(AnimationCullingType.BasedOnRenderers, animation.cullingType);
        Assert.IsTrue(animation.animateOnlyIfVisible);
        animation.animateOnlyIfVisible = false;
        Assert.AreEqual(AnimationCullingType.AlwaysAnimate, animation.cullingType);
        Assert.IsFalse(animation.animateOnlyIfVisible);
        animation.cullingType = AnimationCullingType.BasedOnClipBounds;
        Assert.AreEqual(AnimationCullingType.BasedOnClipBounds, animation.cullingType);
        Assert.IsFalse(animation.animateOnlyIfVisible, "only culling by the renderers is");
        Object.DestroyImmediate(mover);
    }

    // Bounds set by a script are the culling bounds from then on; another culling type shows none.
    [Test]
    public void ScriptBoundsCullFromThenOn()
    {
        Animation animation;
        AnimatedFields fields;
        GameObject mover = MakeMover(out animation, out fields);
        try
        {
            Bounds box = new Bounds(new Vector3(1, 2, 3), new Vector3(4, 6, 8));
            Assert.AreEqual(new Bounds(Vector3.zero, Vector3.zero), animation.localBounds);
            animation.localBounds = box;
            Assert.AreEqual(AnimationCullingType.BasedOnUserBounds, animation.cullingType);
            Assert.AreEqual(box, animation.localBounds);
            animation.cullingType = AnimationCullingType.BasedOnRenderers;
            Assert.AreEqual(AnimationCullingType.BasedOnRenderers, animation.cullingType);
            Assert.AreEqual(new Bounds(Vector3.zero, Vector3.zero), animation.localBounds);
            animation.cullingType = AnimationCullingType.BasedOnUserBounds;
            Assert.AreEqual(box, animation.localBounds, "the script's bounds are kept");
        }
        finally
        {
            Object.DestroyImmediate(mover);
        }
    }

    [Test]
    public void AStateOfADestroyedComponentIsGone()
    {
        Animation animation;
        AnimatedFields fields;
        GameObject mover = MakeMover(out animation, out fields);
        animation.AddClip(MakeClip(), "move");
        AnimationState state = animation["move"];

        Object.DestroyImmediate(mover);

        Assert.IsFalse(state);
        Assert.Throws<NullReferenceException>(() => { float time = state.time; });
        Assert.Throws<NullReferenceException>(() => animation.Play("move"));
    }

    [Test]
    public void AClipTellsItsRangeRateAndBoundsAndRefusesAScriptItCannotFind()
    {
        var clip = new AnimationClip();
        clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0.5f, 0, 2, 1));
        Assert.AreEqual(0.5f, clip.startTime);
        Assert.AreEqual(2f, clip.stopTime);
        Assert.AreEqual(2f, clip.length);
        Assert.AreEqual(60f, clip.frameRate);
        var bounds = new Bounds(new Vector3(1, 2, 3), new Vector3(4, 6, 8));
        clip.localBounds = bounds;
        Assert.AreEqual(bounds.center, clip.localBounds.center);
        Assert.AreEqual(bounds.extents, clip.localBounds.extents);

        Play.CaptureLog();
        clip.SetCurve("", typeof(NeverCarried), "level", AnimationCurve.Linear(0, 0, 5, 1));
        CollectionAssert.AreEqual(new[] { "The script class couldn't be found" }, Play.LoggedMessages());
        Assert.AreEqual(2f, clip.stopTime, "the clip is left as it was");
        clip.SetCurve("", typeof(string), "Length", AnimationCurve.Linear(0, 0, 5, 1));
        CollectionAssert.Contains(Play.LoggedMessages(),
                                  "Can't assign curve because the type does not inherit from Component.");
        var noType = Assert.Throws<NullReferenceException>(
            () => clip.SetCurve("", null, "localPosition.y", AnimationCurve.Linear(0, 0, 5, 1)));
        Assert.AreEqual("(null)", noType.Message);
        Assert.AreEqual(2f, clip.stopTime);

        // The wrap mode is kept as given, even one the engine has no name for.
        clip.wrapMode = WrapMode.PingPong;
        Assert.AreEqual(WrapMode.PingPong, clip.wrapMode);
        clip.wrapMode = (WrapMode)77;
        Assert.AreEqual((WrapMode)77, clip.wrapMode);

        var missing = Assert.Throws<NullReferenceException>(() => clip.AddEvent(null));
        Assert.AreEqual("(null)", missing.Message);
    }

    [Test]
    public void ACurveRemovesOneKeyKeepsTheSlopesItIsGivenAndListsASingleKey()
    {
        var curve = new AnimationCurve(new Keyframe(0, 0), new Keyframe(1, 1), new Keyframe(2, 4));
        curve.RemoveKey(0);
        Assert.AreEqual(2, curve.length);
        Assert.AreEqual(1f, curve[0].time);
        Assert.AreEqual(1, curve.AddKey(new Keyframe(1.5f, 2, 3, -3)));
        Assert.AreEqual(3f, curve[1].inSlope);
        Assert.AreEqual(-3f, curve[1].outSlope);
        curve.RemoveKey(1);
        CollectionAssert.AreEqual(new[] { 1f, 2f }, Array.ConvertAll(curve.keys, key => key.time), "the key asked for");

        var one = new AnimationCurve(new Keyframe(0.25f, 7));
        Keyframe[] single = one.keys;
        GC.KeepAlive(one);
        Assert.AreEqual(1, single.Length);
        Assert.AreEqual(0.25f, single[0].time);
        Assert.AreEqual(7f, single[0].value);
        Assert.AreEqual(0, new AnimationCurve().keys.Length);
    }

    [Test]
    public void CurveKeysAreCheckedAndANullKeyArrayRaises()
    {
        var curve = new AnimationCurve();
        Assert.AreEqual(0, curve.AddKey(0.5f, 1));
        Assert.AreEqual(0f, curve[0].inSlope);
        Assert.Throws<IndexOutOfRangeException>(() => { Keyframe key = curve[-1]; });
        var beyond = Assert.Throws<IndexOutOfRangeException>(() => { Keyframe key = curve[1]; });
        Assert.AreEqual("", beyond.Message);
        Assert.Throws<NullReferenceException>(() => curve.keys = null);
        curve.keys = new[] { new Keyframe(1, 0), new Keyframe(0, 1) };
        Assert.AreEqual(0f, curve[0].time);
        curve.preWrapMode = WrapMode.Once;
        Assert.AreEqual(WrapMode.ClampForever, curve.preWrapMode);
        curve.preWrapMode = WrapMode.PingPong;
        Assert.AreEqual(WrapMode.PingPong, curve.preWrapMode);
        Assert.AreEqual(WrapMode.ClampForever, curve.postWrapMode, "the other end is its own");
        Assert.AreEqual(1, curve.MoveKey(1, new Keyframe(0, 5)));
        Assert.AreEqual(1f, curve[1].time);
        Assert.AreEqual(0, curve.MoveKey(0, new Keyframe(-1, 2, 1.5f, -2)));
        Assert.AreEqual(1.5f, curve[0].inSlope, "a moved key takes the slopes it is given");
        Assert.AreEqual(-2f, curve[0].outSlope);
    }
    [Test]
    public void NamesHashAsCrc32OfTheirUtf8BytesAndTheInfoRecordsCompareByHash()
    {
        Assert.AreEqual(unchecked((int)0xCBF43926), Animator.StringToHash("123456789"));
        Assert.AreEqual(unchecked((int)0x99808F7C), Animator.StringToHash("Jump \u2606"));
        Assert.AreEqual(0, Animator.StringToHash(""));
        Assert.AreEqual(0, Animator.StringToHash(null));

        Assert.AreEqual(20, System.Runtime.InteropServices.Marshal.SizeOf(typeof(AnimatorStateInfo)));
        Assert.AreEqual(12, System.Runtime.InteropServices.Marshal.SizeOf(typeof(AnimatorTransitionInfo)));
        Assert.AreEqual(8, System.Runtime.InteropServices.Marshal.SizeOf(typeof(AnimationInfo)));
        object boxed = new AnimatorStateInfo();
        var flags = System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance;
        Assert.IsTrue(((AnimatorStateInfo)boxed).IsName(null));
        typeof(AnimatorStateInfo).GetField("m_Name", flags).SetValue(boxed, Animator.StringToHash("Run"));
        typeof(AnimatorStateInfo).GetField("m_Tag", flags).SetValue(boxed, Animator.StringToHash("Moving"));
        typeof(AnimatorStateInfo).GetField("m_Loop", flags).SetValue(boxed, 2);
        var state = (AnimatorStateInfo)boxed;
        Assert.IsTrue(state.IsName("Run"));
        Assert.IsFalse(state.IsName(null));
        Assert.IsTrue(state.IsTag("Moving"));
        Assert.IsTrue(state.loop);
        // Each accessor reads its own field.
        typeof(AnimatorStateInfo).GetField("m_NormalizedTime", flags).SetValue(boxed, 0.25f);
        typeof(AnimatorStateInfo).GetField("m_Length", flags).SetValue(boxed, 3.5f);
        state = (AnimatorStateInfo)boxed;
        Assert.AreEqual(new object[] { Animator.StringToHash("Run"), 0.25f, 3.5f, Animator.StringToHash("Moving") },
                        new object[] { state.nameHash, state.normalizedTime, state.length, state.tagHash });

        object transition = new AnimatorTransitionInfo();
        typeof(AnimatorTransitionInfo).GetField("m_UserName", flags).SetValue(transition, Animator.StringToHash("Dash"));
        Assert.IsTrue(((AnimatorTransitionInfo)transition).IsUserName("Dash"));
        Assert.IsTrue(((AnimatorTransitionInfo)transition).IsName(""));
        typeof(AnimatorTransitionInfo).GetField("m_Name", flags).SetValue(transition, 7);
        typeof(AnimatorTransitionInfo).GetField("m_NormalizedTime", flags).SetValue(transition, 0.75f);
        var info = (AnimatorTransitionInfo)transition;
        Assert.AreEqual(new object[] { 7, Animator.StringToHash("Dash"), 0.75f },
                        new object[] { info.nameHash, info.userNameHash, info.normalizedTime });

        object played = new AnimationInfo();
        typeof(AnimationInfo).GetField("m_ClipInstanceID", flags).SetValue(played, 12);
        typeof(AnimationInfo).GetField("m_Weight", flags).SetValue(played, 0.5f);
        Assert.AreEqual(new object[] { 12, 0.5f },
                        new object[] { ((AnimationInfo)played).clipInstanceID, ((AnimationInfo)played).weight });
    }
    [Test]
    public void AStoredClipWithCompressedRotationsTurnsItsObject()
    {
        var clip = Resources.Load("Motion/Turn") as AnimationClip;
        Assert.IsNotNull(clip);
        Assert.AreEqual(1f, clip.length, 1e-6f);
        var turner = new GameObject("Turner");
        var animation = (Animation)turner.AddComponent(typeof(Animation));
        animation.AddClip(clip, "Turn");
        Assert.IsTrue(animation.Play("Turn"));

        // Key values keep about three decimals through the compressed form.
        animation["Turn"].time = 1f;
        animation.Sample();
        Assert.AreEqual(0.7071f, turner.transform.localRotation.y, 3e-3f);
        Assert.AreEqual(0.7071f, turner.transform.localRotation.w, 3e-3f);
        animation["Turn"].time = 0.5f;
        animation.Sample();
        Assert.AreEqual(45f, turner.transform.localEulerAngles.y, 1f);
        Object.DestroyImmediate(turner);
    }

    [Test]
    public void AStoredClipDrivesTheTransformTheRenderersMaterialAndTheScriptsField()
    {
        var lamp = (GameObject)Object.Instantiate(Resources.Load("Scripted/Lamp"), Vector3.zero, Quaternion.identity);
        try
        {
            var animation = (Animation)lamp.GetComponent(typeof(Animation));
            var fields = (AnimatedFields)lamp.GetComponent(typeof(AnimatedFields));
            Assert.AreEqual(1f, Testing.RendererProbe.GetColorComponent(lamp, 0, "_Color", 3));
            Assert.IsTrue(animation.Play("Fade"));
            animation["Fade"].time = 0.25f;
            animation.Sample();

            Assert.AreEqual(0.5f, lamp.transform.localPosition.x, 1e-4f);
            Assert.AreEqual(0.75f, Testing.RendererProbe.GetColorComponent(lamp, 0, "_Color", 3), 1e-4f);
            Assert.AreEqual(0.5f, Testing.RendererProbe.GetColorComponent(lamp, 0, "_Color", 1), 1e-6f);
            Assert.AreEqual(1f, fields.level, 1e-4f);
            var shared = Resources.Load("Motion/Glow") as Material;
            Assert.AreEqual(1f, shared.color.a, "the renderer animates its own copy of the material");
        }
        finally
        {
            Object.DestroyImmediate(lamp);
        }
    }
}
}
