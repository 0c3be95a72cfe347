using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// Animation clips driven on the real-time clock with the game's time scale at 0.
public class AnimationPlayTests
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

    static AnimationClip Slide(float length, float distance)
    {
        var clip = new AnimationClip();
        clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, 0f, length, distance));
        return clip;
    }

    static Animation NewAnimated(string name)
    {
        var holder = new GameObject(name);
        var animation = (Animation)holder.AddComponent(typeof(Animation));
        animation.AddClip(Slide(0.5f, 2f), "show");
        return animation;
    }

    // Forwards to the end, then backwards to the start, which switches the object off after the report; an
    // inactive object plays only when Begin may switch it on.
    [PlayTest(MaxFrames = 120)]
    public IEnumerator PlaysRunOnRealTimeReportOnceAndMaySwitchTheObjectOff()
    {
        Animation animation = NewAnimated("Shown");
        var listener = new GameObject("Listener").AddComponent<FinishListener>();
        var reports = new List<string>();
        ActiveAnimation player = ActiveAnimation.Begin(animation, "show", UIPlayDirection.Forward,
                                                       UIEnableCondition.LeaveInactive,
                                                       UIDisableCondition.DisableAfterBackward);
        player.finishTarget = listener.gameObject;
        player.finishMessage = "OnTweenDone";
        player.finishedHandler = p => reports.Add("forward " + p.transform.localPosition.x);
        Assert.IsFalse(animation.enabled, "the player steps the clip itself");
        int frames = 0;
        while (player.enabled && frames < 60)
        {
            ++frames;
            yield return null;
        }
        int expected = Mathf.RoundToInt(0.5f / VeltoEngine.Testing.Play.frameSeconds);
        Assert.That(frames, Is.InRange(expected, expected + 2), "half a second of real time");
        CollectionAssert.AreEqual(new[] { "forward 2" }, reports);
        CollectionAssert.AreEqual(new Object[] { player }, listener.heard);
        Assert.IsTrue(animation.gameObject.activeSelf, "a forward play keeps it on");
        // Switched on again with nothing left to play, it reports nothing more.
        player.enabled = true;
        yield return null;
        Assert.IsFalse(player.enabled);
        CollectionAssert.AreEqual(new[] { "forward 2" }, reports, "one report a play");

        player = ActiveAnimation.Begin(animation, "show", UIPlayDirection.Flip, UIEnableCondition.LeaveInactive,
                                       UIDisableCondition.DisableAfterBackward);
        player.finishedHandler = p => reports.Add("backward " + p.transform.localPosition.x + " " +
                                                  p.gameObject.activeSelf);
        for (frames = 0; player.enabled && frames < 60; ++frames)
            yield return null;
        CollectionAssert.AreEqual(new[] { "forward 2", "backward 0 True" }, reports, "reported, then off");
        Assert.IsFalse(animation.gameObject.activeSelf);

        Assert.IsNull(ActiveAnimation.Begin(animation, UIPlayDirection.Forward));
        Assert.IsNull(ActiveAnimation.Begin(animation, "show", UIPlayDirection.Forward));
        player = ActiveAnimation.Begin(animation, "show", UIPlayDirection.Forward, UIEnableCondition.ActivateFirst,
                                       UIDisableCondition.KeepActive);
        Assert.IsNotNull(player);
        Assert.IsTrue(animation.gameObject.activeSelf);
        yield return null;
        yield return null;
        Assert.Greater(animation.transform.localPosition.x, 0f, "a finished clip plays again from its start");
    }

    // With no clip named the default clip plays, its first pose shown at once; the play runs while time is left in
    // its direction; a reset puts the clip back at that direction's start; a new Begin forgets the last finish.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator TheDefaultClipRunsWhileTimeIsLeftAndResetsToItsStart()
    {
        Animation animation = NewAnimated("Default");
        animation.clip = animation.GetClip("show");
        animation.transform.localPosition = new Vector3(5f, 0f, 0f);
        ActiveAnimation player = ActiveAnimation.Begin(animation, UIPlayDirection.Forward);
        Assert.IsTrue(animation.IsPlaying("show"), "the default clip");
        Assert.AreEqual(0f, animation.transform.localPosition.x, 1e-4f, "its first pose at once");
        Assert.IsTrue(player.isRunning);
        for (int i = 0; i < 5; ++i)
            yield return null;
        Assert.Greater(animation["show"].time, 0f);
        player.Reset();
        Assert.AreEqual(0f, animation["show"].time, "a forward play starts at 0");
        for (int i = 0; i < 40 && player.enabled; ++i)
            yield return null;
        Assert.IsFalse(player.isRunning, "no time left forwards");

        player = ActiveAnimation.Begin(animation, UIPlayDirection.Backward);
        Assert.IsTrue(player.isRunning, "all of it left backwards");
        yield return null;
        yield return null;
        player.Reset();
        Assert.AreEqual(0.5f, animation["show"].time, "a backward play starts at the end");
        animation["show"].time = 0f;
        ActiveAnimation.Begin(animation, UIPlayDirection.Backward);
        Assert.AreEqual(0.5f, animation["show"].time, "played backwards from the start, it runs from the end");

        player.finishTarget = new GameObject("Listener");
        player.finishMessage = "OnTweenDone";
        player.finishedHandler = p => Assert.Fail("the last caller's handler");
        player = ActiveAnimation.Begin(animation, UIPlayDirection.Forward);
        Assert.IsTrue(player.finishTarget == null && player.finishMessage == null && player.finishedHandler == null,
                      "the last caller's finish");
        for (int i = 0; i < 40 && player.enabled; ++i)
            yield return null;
        // Played forwards again from its end, it starts over at once.
        Assert.AreEqual(0.5f, animation["show"].time);
        ActiveAnimation.Begin(animation, UIPlayDirection.Forward);
        Assert.AreEqual(0f, animation["show"].time, "played forwards from the end, it runs from the start");
    }

    // Two clips of different lengths end together in one report; a clip at speed 2 runs back at twice real time.
    [PlayTest(MaxFrames = 120)]
    public IEnumerator AllClipsEndWithTheLongestAndSpeedScalesRealTime()
    {
        Animation animation = NewAnimated("Both");
        var lift = new AnimationClip();
        lift.SetCurve("", typeof(Transform), "localPosition.y", AnimationCurve.Linear(0f, 0f, 1f, 4f));
        animation.AddClip(lift, "lift");
        animation.Play("show");
        animation.Play("lift", PlayMode.StopSameLayer);
        animation["show"].layer = 1;
        animation.Play("show");

        ActiveAnimation player = ActiveAnimation.Begin(animation, UIPlayDirection.Flip);
        int reports = 0;
        player.finishedHandler = p => ++reports;
        int frames = 0;
        for (; player.enabled && frames < 80; ++frames)
            yield return null;
        int expected = Mathf.RoundToInt(1f / VeltoEngine.Testing.Play.frameSeconds);
        Assert.That(frames, Is.InRange(expected, expected + 2), "the longer clip sets the end");
        Assert.AreEqual(1, reports);
        Assert.AreEqual(0.5f, animation["show"].time);
        Assert.AreEqual(1f, animation["lift"].time);

        animation["lift"].speed = 2f;
        // A clip that is not playing is neither stepped nor counted, and a play by name turns only its own clip.
        animation.Stop("show");
        animation["show"].time = 0.25f;
        player = ActiveAnimation.Begin(animation, "lift", UIPlayDirection.Backward);
        for (frames = 0; player.enabled && frames < 80; ++frames)
            yield return null;
        Assert.That(frames, Is.InRange(expected / 2, expected / 2 + 2));
        Assert.AreEqual(0f, animation["lift"].time);
        Assert.IsFalse(player.isRunning, "no time left backwards in the one clip playing");
        Assert.AreEqual(0.25f, animation["show"].time);
        Assert.Greater(animation["show"].speed, 0f);
    }

    // The animation going away mid-play ends the play without a report.
    [PlayTest(MaxFrames = 30)]
    public IEnumerator APlayWhoseAnimationGoesEndsWithoutAReport()
    {
        Animation animation = NewAnimated("Gone");
        ActiveAnimation player = ActiveAnimation.Begin(animation, "show", UIPlayDirection.Forward);
        int reports = 0;
        player.finishedHandler = p => ++reports;
        yield return null;
        Object.Destroy(animation);
        yield return null;
        yield return null;
        Assert.IsFalse(player.enabled);
        Assert.AreEqual(0, reports);
    }
}
}
