using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Gameplay
{
// Whole songs through the real controller: the test song's compiled chart, its music as the clock, replayed touches
// and the result carrier, against scores worked out by hand from the rules of play.
//
// The chart (Tests/Content/Resources/Songs/allkinds_hard.chart), one note every other beat, beat b due at 0.5 b - 0.2:
// 1 tap lane 0 (beat 2), 2 tap lane 1 (3), 3 flick-left lane 2 (4), 4 flick-right lane 0 (5), 5 hold lane 1 (6, one
// beat), 6 hold-left lane 2 (8), 7 hold-right lane 0 (10), 8 rub lane 1 (12), 9 rub-left lane 2 (14), 10 rub-right
// lane 0 (16), 11 hold lane 0 (18) chained to 12 tap lane 1 (19). Frames are 0.025 s of song time, 20 to a beat.
public class PlayRunTests
{
    PlayStage stage;

    [SetUp]
    public void SetUp()
    {
        stage = PlayStage.Open();
    }

    [TearDown]
    public void TearDown()
    {
        stage.Close();
    }

    static float X(int lane)
    {
        return PlayStage.LaneX(lane);
    }

    PlayResult Result()
    {
        GameObject carrier = GameObject.Find(SimpleMainUpdate.ResultObjectName);
        Assert.IsNotNull(carrier, "the result carrier");
        return carrier.GetComponent<PlayResult>();
    }

    static void AssertResult(PlayResult result, int score, int grade0, int grade1, int grade2, int maxCombo,
                             bool failed)
    {
        Assert.AreEqual(score, result.score, "score");
        Assert.AreEqual(grade0, result.grade0Count, "grade 0");
        Assert.AreEqual(grade1, result.grade1Count, "grade 1");
        Assert.AreEqual(grade2, result.grade2Count, "grade 2");
        Assert.AreEqual(19, result.comboUnits, "combo units: 6 taps, 6 holds and rubs at 2 each, none of kind 0");
        Assert.AreEqual(maxCombo, result.maxCombo, "longest combo");
        Assert.AreEqual(failed, result.failed, "failed");
    }

    // Every note hit in its inner window. Points at tier 1: a tap 100 x 2, a flicked tap 200 x 2, a hold or rub
    // start 100 x 2; a hold collects 10 a frame and a rub 50 while held, and its end pays 10 x that. The hold of note
    // 5 is lifted in frame 20 and ends in 21 (20 frames: 200 -> 2000); holds 6 and 7 flick in frame 20 (19 frames:
    // 1900); rub 8 strokes three times and ends in frame 21 (20 frames: 10000); rubs 9 and 10 flick in frame 20
    // (9500); chain head 11 ends as the finger reaches lane 1 in frame 20 (190 points held, no end points), and its
    // tail pays 190 x 10. Sum 1200 + 7 x 200 + 2000 + 2 x 1900 + 10000 + 2 x 9500 + 1900 = 39300. The combo counts
    // every judgement but the chain tail: 18; grade 0 counts all 19.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator EveryNoteKindHitOnTime()
    {
        var script = new TouchScript();
        script.Tap(PlayStage.Due(2), 0, 1, 0);
        script.Tap(PlayStage.Due(3), 0, 2, 1);
        float due = PlayStage.Due(4);
        script.Down(due, -2, 3, X(2));
        script.Move(due, 0, 3, X(2), X(2) - 0.4f);
        script.Up(due, 1, 3, X(2) - 0.4f);
        due = PlayStage.Due(5);
        script.Down(due, -2, 4, X(0));
        script.Move(due, 0, 4, X(0), X(0) + 0.4f);
        script.Up(due, 1, 4, X(0) + 0.4f);
        due = PlayStage.Due(6);
        script.Down(due, 0, 5, X(1));
        script.Up(due, 20, 5, X(1));
        due = PlayStage.Due(8);
        script.Down(due, 0, 6, X(2));
        script.Move(due, 20, 6, X(2), X(2) - 0.4f);
        script.Up(due, 21, 6, X(2) - 0.4f);
        due = PlayStage.Due(10);
        script.Down(due, 0, 7, X(0));
        script.Move(due, 20, 7, X(0), X(0) + 0.4f);
        script.Up(due, 21, 7, X(0) + 0.4f);
        due = PlayStage.Due(12);
        script.Down(due, 0, 8, X(1));
        script.Move(due, 5, 8, X(1), X(1) + 0.3f);
        script.Move(due, 10, 8, X(1) + 0.3f, X(1) - 0.3f);
        script.Move(due, 15, 8, X(1) - 0.3f, X(1) + 0.3f);
        script.Up(due, 20, 8, X(1) + 0.3f);
        due = PlayStage.Due(14);
        script.Down(due, 0, 9, X(2));
        script.Move(due, 20, 9, X(2), X(2) - 0.4f);
        script.Up(due, 21, 9, X(2) - 0.4f);
        due = PlayStage.Due(16);
        script.Down(due, 0, 10, X(0));
        script.Move(due, 20, 10, X(0), X(0) + 0.4f);
        script.Up(due, 21, 10, X(0) + 0.4f);
        due = PlayStage.Due(18);
        script.Down(due, 0, 11, X(0));
        script.Move(due, 20, 11, X(0), X(1));
        script.Up(due, 22, 11, X(1));

        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        foreach (object frame in PlayStage.Frames(script.Run(stage.controller, 640)))
            yield return frame;
        Assert.AreEqual(0, script.Pending, "every touch was replayed");
        AssertResult(Result(), 39300, 19, 0, 0, 18, false);
        Assert.AreEqual(100, stage.controller.life);
        Assert.AreEqual(2.4f, stage.controller.charge, 1e-4f, "twelve successful hits charge 0.2 each");
        Assert.AreEqual(SimpleMainUpdate.ResultSceneName, stage.fader.nextScene);
        Assert.AreEqual(-0.2f, PlayerPrefs.GetFloat(PlaySettings.OffsetKey, 1.0f), "the offset is saved");
    }

    // Tap 1 six frames early and tap 2 six frames late are grade 1 (100 each); note 3 is touched far too early and
    // note 4 not at all, so both are missed; hold 5 starts on time (200) and is let go after 8 frames of 10 points,
    // which fails it and still pays its 80; every later note is missed (the chain once, for its head).
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator EarlyLateAndAbsentTouches()
    {
        var script = new TouchScript();
        script.Tap(PlayStage.Due(2), -6, 1, 0);
        script.Tap(PlayStage.Due(3), 6, 2, 1);
        script.Tap(PlayStage.Due(4), -12, 3, 2);
        script.Down(PlayStage.Due(6), 0, 5, X(1));
        script.Up(PlayStage.Due(6), 8, 5, X(1));

        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        foreach (object frame in PlayStage.Frames(script.Run(stage.controller, 640)))
            yield return frame;
        AssertResult(Result(), 480, 1, 2, 9, 2, false);
        Assert.AreEqual(10, stage.controller.life, "two heals at full life, nine misses of 10");
        Assert.AreEqual(0, stage.controller.combo);
        foreach (ChartNote note in stage.controller.notes)
            Assert.IsTrue(note.done || note.chainDone, "every note was judged");
    }

    // With no touches at all every note is missed in turn; the tenth miss empties the life and ends the song there.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator LifeRunsOut()
    {
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        foreach (object frame in PlayStage.Frames(new TouchScript().Run(stage.controller, 640)))
            yield return frame;
        AssertResult(Result(), 0, 0, 0, 10, 0, true);
        Assert.AreEqual(0, stage.controller.life);
        Assert.Less(stage.controller.songTime, PlayStage.Due(18), "the song stopped before the chain");
        Assert.IsFalse(stage.controller.notes[10].chainDone, "the chain was never reached");
    }

    // With a late outer window wider than the miss limit, a hit in the frame whose time is also past that limit
    // counts once, as the hit: the miss step leaves a note judged in the same frame alone.
    [PlayTest(MaxFrames = 900)]
    public IEnumerator AHitInTheFrameOfItsMissCountsOnce()
    {
        stage.controller.grade1Late = 0.3f;
        stage.controller.grade1Early = 0.2125f;
        var script = new TouchScript();
        script.Tap(PlayStage.Due(2), 9, 1, 0);
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        for (int i = 0; i < 200 && !stage.controller.notes[0].done && !stage.controller.notes[0].chainDone; i++)
        {
            foreach (object frame in PlayStage.Frames(script.RunFrames(stage.controller, 1)))
                yield return frame;
        }
        Assert.IsTrue(stage.controller.notes[0].done);
        Assert.IsFalse(stage.controller.notes[0].chainDone);
        Assert.AreEqual(1, stage.controller.grade1Count);
        Assert.AreEqual(0, stage.controller.grade2Count);
        Assert.AreEqual(100, stage.controller.life);
        Assert.AreEqual(1, stage.controller.combo);
    }
}
}
