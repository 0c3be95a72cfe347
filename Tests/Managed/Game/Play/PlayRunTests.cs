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

    // The touches that hit every note of the test song, `late` frames after their time.
    public static TouchScript EveryNoteKind(int late)
    {
        var script = new TouchScript();
        script.Tap(PlayStage.Due(2), late, 1, 0);
        script.Tap(PlayStage.Due(3), late, 2, 1);
        float due = PlayStage.Due(4);
        script.Down(due, -2 + late, 3, X(2));
        script.Move(due, late, 3, X(2), X(2) - 0.4f);
        script.Up(due, 1 + late, 3, X(2) - 0.4f);
        due = PlayStage.Due(5);
        script.Down(due, -2 + late, 4, X(0));
        script.Move(due, late, 4, X(0), X(0) + 0.4f);
        script.Up(due, 1 + late, 4, X(0) + 0.4f);
        due = PlayStage.Due(6);
        script.Down(due, late, 5, X(1));
        script.Up(due, 20 + late, 5, X(1));
        due = PlayStage.Due(8);
        script.Down(due, late, 6, X(2));
        script.Move(due, 20 + late, 6, X(2), X(2) - 0.4f);
        script.Up(due, 21 + late, 6, X(2) - 0.4f);
        due = PlayStage.Due(10);
        script.Down(due, late, 7, X(0));
        script.Move(due, 20 + late, 7, X(0), X(0) + 0.4f);
        script.Up(due, 21 + late, 7, X(0) + 0.4f);
        due = PlayStage.Due(12);
        script.Down(due, late, 8, X(1));
        script.Move(due, 5 + late, 8, X(1), X(1) + 0.3f);
        script.Move(due, 10 + late, 8, X(1) + 0.3f, X(1) - 0.3f);
        script.Move(due, 15 + late, 8, X(1) - 0.3f, X(1) + 0.3f);
        script.Up(due, 20 + late, 8, X(1) + 0.3f);
        due = PlayStage.Due(14);
        script.Down(due, late, 9, X(2));
        script.Move(due, 20 + late, 9, X(2), X(2) - 0.4f);
        script.Up(due, 21 + late, 9, X(2) - 0.4f);
        due = PlayStage.Due(16);
        script.Down(due, late, 10, X(0));
        script.Move(due, 20 + late, 10, X(0), X(0) + 0.4f);
        script.Up(due, 21 + late, 10, X(0) + 0.4f);
        due = PlayStage.Due(18);
        script.Down(due, late, 11, X(0));
        script.Move(due, 20 + late, 11, X(0), X(1));
        script.Up(due, 22 + late, 11, X(1));
        return script;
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
        TouchScript script = EveryNoteKind(0);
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
        StringAssert.Contains(PlaySettings.OffsetKey,
                              System.IO.File.ReadAllText(Game.Tests.Server.GameData.PreferencesPath), "on the disk");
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

    // Charts written here for one rule each, played over the test song's music. A note is (kind, lane, time, length,
    // link): ids run from 1 in the order given, and a link names the id of the next note of a chain.
    internal static string Chart(params object[][] notes)
    {
        var text = new System.Text.StringBuilder();
        text.Append("HEADER\nBPM 120\nNOTES " + notes.Length + "\nTEMPOS 0\nEND\nBODY\n");
        for (int i = 0; i < notes.Length; i++)
        {
            object[] note = notes[i];
            text.AppendFormat(System.Globalization.CultureInfo.InvariantCulture,
                              "EVENT 1 id {0} kind {1} lane {2} time {3:0.#####} length {4:0.#####} link {5}\n", i + 1,
                              note[0], note[1], note[2], note.Length > 3 ? note[3] : 0.0f,
                              note.Length > 4 ? note[4] : 0);
        }
        text.Append("END\n");
        return text.ToString();
    }

    IEnumerable PlaySong(string chart, TouchScript script)
    {
        stage.carrier.chartOverride =
            VeltoEngine.Testing.Play.MakeTextAsset(System.Text.Encoding.UTF8.GetBytes(chart));
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        foreach (object frame in PlayStage.Frames(script.Run(stage.controller, 640)))
            yield return frame;
        Assert.AreEqual(0, script.Pending, "every touch was replayed");
    }

    void AssertCounts(int score, int grade0, int grade1, int grade2, int maxCombo, int life)
    {
        SimpleMainUpdate play = stage.controller;
        Assert.AreEqual(score, play.score, "score");
        Assert.AreEqual(grade0, play.grade0Count, "grade 0");
        Assert.AreEqual(grade1, play.grade1Count, "grade 1");
        Assert.AreEqual(grade2, play.grade2Count, "grade 2");
        Assert.AreEqual(maxCombo, play.maxCombo, "longest combo");
        Assert.AreEqual(life, play.life, "life");
    }

    // Two taps 6 frames apart in lane 0 and a finger 6 frames late for the first: it takes the first (grade 1, 100),
    // and the second, which could not look at it while the first was open, is missed. Two fingers landing together on
    // the tap of lane 1 hit it once (200), which heals the miss by 5.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator ATouchJudgesOnlyTheFirstOpenNoteOfItsLaneAndANoteIsHitOnce()
    {
        float first = PlayStage.Due(2);
        string chart = Chart(new object[] { "Tap", 0, first }, new object[] { "Tap", 0, first + 0.15f },
                             new object[] { "Tap", 1, PlayStage.Due(4) });
        var script = new TouchScript();
        script.Tap(first, 6, 1, 0);
        script.Tap(PlayStage.Due(4), 0, 2, 1);
        script.Tap(PlayStage.Due(4), 0, 3, 1);
        foreach (object frame in PlaySong(chart, script))
            yield return frame;
        AssertCounts(300, 1, 1, 1, 1, 95);
        Assert.IsTrue(stage.controller.notes[1].chainDone, "the second tap was missed");
    }

    // Holds of 20 frames at 10 a frame, every start 200 at grade 0 (the three held past their end are half a frame
    // shorter, so that their ticks stop in the frame that reaches the end):
    // - 1 lane 0, chained to the tap 2 on lane 1: the finger reaches lane 1 six frames after the end, grade 1 for
    //   both: the head pays nothing at its end, the tap 200 x 5 as the chain's bonus;
    // - 3 lane 0, 4 lane 1, 5 lane 2, one chain: 3 is left for 4 on time (19 ticks, 190), 4 starts at 100 + 100 for
    //   a link and goes on from 190 for 19 more ticks, and tap 5 pays 380 x 10;
    // - 6 lane 2: the finger slides off to lane 1 after 9 ticks, which fails it halfway and pays the 90: life 90;
    // - 7 lane 1: let go 2 frames after its end; the ticks stop at the end (200), the end pays 10 x that, and heals 5;
    // - 8 lane 0: held on past its end's window, it misses there and pays its 200 gathered, with no grade: life 85.
    // 1200 + 200 + 200 + 3800 + 290 + 2200 + 400 = 8290. Ten judgements of grade 0 (the starts and the ends on time and
    // the last tap), two of grade 1, the failed hold; the longest combo is six, up to the failed hold.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator HoldsGatherTillTheirEndAndEndByTheirRules()
    {
        string chart = Chart(new object[] { "Hold", 0, PlayStage.Due(2), 0.4875f, 2 },
                             new object[] { "Tap", 1, PlayStage.Due(3) },
                             new object[] { "Hold", 0, PlayStage.Due(6), 0.5f, 4 },
                             new object[] { "Hold", 1, PlayStage.Due(7), 0.5f, 5 },
                             new object[] { "Tap", 2, PlayStage.Due(8) },
                             new object[] { "Hold", 2, PlayStage.Due(10), 0.5f },
                             new object[] { "Hold", 1, PlayStage.Due(12), 0.4875f },
                             new object[] { "Hold", 0, PlayStage.Due(14), 0.4875f });
        var script = new TouchScript();
        script.Down(PlayStage.Due(2), 0, 1, X(0));
        script.Move(PlayStage.Due(2), 26, 1, X(0), X(1));
        script.Up(PlayStage.Due(2), 28, 1, X(1));
        script.Down(PlayStage.Due(6), 0, 2, X(0));
        script.Move(PlayStage.Due(6), 20, 2, X(0), X(1));
        script.Move(PlayStage.Due(6), 40, 2, X(1), X(2));
        script.Up(PlayStage.Due(6), 42, 2, X(2));
        script.Down(PlayStage.Due(10), 0, 3, X(2));
        script.Move(PlayStage.Due(10), 10, 3, X(2), X(1));
        script.Up(PlayStage.Due(10), 20, 3, X(1));
        script.Down(PlayStage.Due(12), 0, 4, X(1));
        script.Up(PlayStage.Due(12), 22, 4, X(1));
        script.Down(PlayStage.Due(14), 0, 5, X(0));
        script.Up(PlayStage.Due(14), 40, 5, X(0));
        foreach (object frame in PlaySong(chart, script))
            yield return frame;
        AssertCounts(8290, 10, 2, 1, 6, 85);
        for (int i = 0; i < 8; i++)
            Assert.AreEqual(i < 5 || i == 6, stage.controller.notes[i].done, "note " + (i + 1));
        Assert.IsTrue(stage.controller.notes[5].chainDone, "the hold left halfway failed");
        Assert.IsTrue(stage.controller.notes[7].chainDone, "the hold held too long missed");
    }

    // A rub held still strokes no more once the rub window has passed since the finger landed, and ends there: 19
    // ticks of 50 before the window, too early for its end, so it fails and pays them: 200 + 950.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator ARubEndsWhenItsStrokesStop()
    {
        stage.controller.rubWindow = 0.4875f;
        var script = new TouchScript();
        script.Down(PlayStage.Due(2), 0, 1, X(0));
        script.Up(PlayStage.Due(2), 50, 1, X(0));
        foreach (object frame in PlaySong(Chart(new object[] { "Rub", 0, PlayStage.Due(2), 1.5f }), script))
            yield return frame;
        AssertCounts(1150, 1, 0, 1, 1, 90);
        Assert.IsTrue(stage.controller.notes[0].chainDone);
    }

    // The head of a chain held on past the time of its tap on lane 1: a second finger resting on lane 1 cannot take
    // the tap while the head is open, so the tap is missed, and its miss ends the whole chain, the head with it, which
    // pays nothing more and takes no second miss.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator AChainsMissEndsTheHoldOfItsHead()
    {
        float due = PlayStage.Due(2);
        string chart = Chart(new object[] { "Hold", 0, due, 1.0f, 2 }, new object[] { "Tap", 1, due + 0.5f });
        var script = new TouchScript();
        script.Down(due, 0, 1, X(0));
        script.Up(due, 48, 1, X(0));
        script.Down(due, 16, 2, X(1));
        script.Up(due, 30, 2, X(1));
        foreach (object frame in PlaySong(chart, script))
            yield return frame;
        AssertCounts(200, 1, 0, 1, 1, 90);
        Assert.IsTrue(stage.controller.notes[0].chainDone && stage.controller.notes[1].chainDone);
    }

    // A chain's head let go long before its end fails, and the failure ends the whole chain: the tap it leads to is
    // never judged and takes no miss of its own.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator AHeadLetGoEarlyEndsItsWholeChain()
    {
        float due = PlayStage.Due(2);
        string chart = Chart(new object[] { "Hold", 0, due, 1.0f, 2 }, new object[] { "Tap", 1, due + 1.0f });
        var script = new TouchScript();
        script.Down(due, 0, 1, X(0));
        script.Up(due, 5, 1, X(0));
        script.Tap(due + 1.0f, 0, 2, 1);
        foreach (object frame in PlaySong(chart, script))
            yield return frame;
        Assert.IsTrue(stage.controller.notes[1].chainDone);
        Assert.IsFalse(stage.controller.notes[1].done, "the tap is not hit");
        Assert.AreEqual(1, stage.controller.grade2Count, "one miss, the head's");
    }

    // A chain's tail may be taken by a finger that is already resting on its lane and holds nothing: the head is let
    // go at its end on lane 0 while a second finger waits on lane 1, which takes the tail and holds it to its end.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator AFingerRestingOnItsLaneTakesAChainsTail()
    {
        float due = PlayStage.Due(2);
        string chart = Chart(new object[] { "Hold", 0, due, 0.5f, 2 }, new object[] { "Hold", 1, due + 0.5f, 0.5f });
        var script = new TouchScript();
        script.Down(due, 0, 1, X(0));
        script.Up(due, 20, 1, X(0));
        script.Down(due, 16, 2, X(1));
        script.Up(due, 40, 2, X(1));
        foreach (object frame in PlaySong(chart, script))
            yield return frame;
        Assert.IsTrue(stage.controller.notes[0].done, "the head ended well");
        Assert.IsTrue(stage.controller.notes[1].done, "and the waiting finger held the tail");
        Assert.AreEqual(0, stage.controller.grade2Count);
    }

    // A note of no kind may be touched and held like a hold but pays nothing for its start, whatever its grade.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator ANoteOfNoKindPaysNothingForItsStart()
    {
        var script = new TouchScript();
        script.Tap(PlayStage.Due(2), 0, 1, 0);
        foreach (object frame in PlaySong(Chart(new object[] { "None", 0, PlayStage.Due(2) }), script))
            yield return frame;
        Assert.IsTrue(stage.controller.notes[0].done, "started and ended");
        Assert.AreEqual(0, stage.controller.grade2Count);
        Assert.AreEqual(0, stage.controller.score);
    }

    // With a late outer window wider than the early one, a note is missed once its early width has passed after it:
    // a touch 10 frames late, inside the late window, finds it gone.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator AWiderLateWindowDoesNotPutOffTheMiss()
    {
        stage.controller.grade1Late = 0.3f;
        var script = new TouchScript();
        script.Tap(PlayStage.Due(2), 10, 1, 0);
        foreach (object frame in PlaySong(Chart(new object[] { "Tap", 0, PlayStage.Due(2) }), script))
            yield return frame;
        AssertCounts(0, 0, 0, 1, 0, 90);
    }

    // Flick-left taps on lane 1 at beats 2 and 2.6 take one flick each: a flick 6 frames late takes the first
    // (grade 1, 200), and the finger still on the lane with that flick cannot take the second, which is missed. A
    // flick the wrong way takes no flick-right tap.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator AFlickTakesOneFlickTapOfItsOwnWay()
    {
        float due = PlayStage.Due(2);
        string chart = Chart(new object[] { "FlickLeft", 1, due }, new object[] { "FlickLeft", 1, due + 0.3f },
                             new object[] { "FlickRight", 2, PlayStage.Due(5) });
        var script = new TouchScript();
        script.Down(due, 3, 1, X(1));
        script.Move(due, 6, 1, X(1), X(1) - 0.4f);
        script.Up(due, 20, 1, X(1) - 0.4f);
        script.Down(PlayStage.Due(5), -2, 2, X(2));
        script.Move(PlayStage.Due(5), 0, 2, X(2), X(2) - 0.4f);
        script.Up(PlayStage.Due(5), 1, 2, X(2) - 0.4f);
        foreach (object frame in PlaySong(chart, script))
            yield return frame;
        AssertCounts(200, 0, 1, 2, 1, 80);
    }

    // 63 taps 6 frames apart, every one at grade 0 (200 at tier 1), then a hold (a start of 200 and an end of 2000 at
    // tier 1). The combo's tier doubles the points past 20, 40 and 60: 20 x 200 + 20 x 400 + 20 x 800 + 3 x 1600, and
    // the hold at tier 8.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator TheComboTierMultipliesThePoints()
    {
        foreach (object frame in PlayTiers(1000))
            yield return frame;
        Assert.AreEqual(4000 + 8000 + 16000 + 4800 + 1600 + 16000, stage.controller.score);
        Assert.AreEqual(65, stage.controller.maxCombo);
    }

    // The same under a cap of 50: the combo stops there and the tier with it, 4 from the 41st tap on.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator TheComboCapHoldsTheComboAndItsTier()
    {
        foreach (object frame in PlayTiers(50))
            yield return frame;
        Assert.AreEqual(4000 + 8000 + 23 * 800 + 800 + 8000, stage.controller.score);
        Assert.AreEqual(50, stage.controller.maxCombo);
    }

    IEnumerable PlayTiers(int cap)
    {
        stage.controller.comboCap = cap;
        var notes = new object[64][];
        var script = new TouchScript();
        float start = PlayStage.Due(2);
        for (int i = 0; i < 63; i++)
        {
            notes[i] = new object[] { "Tap", i % 3, start + 0.15f * i };
            script.Tap(start + 0.15f * i, 0, 1 + i % 3, i % 3);
        }
        float hold = start + 0.15f * 64;
        notes[63] = new object[] { "Hold", 0, hold, 0.5f };
        script.Down(hold, 0, 4, X(0));
        script.Up(hold, 20, 4, X(0));
        foreach (object frame in PlaySong(Chart(notes), script))
            yield return frame;
        Assert.AreEqual(65, stage.controller.grade0Count, "every tap and the hold's start and end");
    }

    // A finger that lands before the good window opens takes nothing: the tap stays open and is missed later.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator ATouchBeforeTheWindowsTakesNothing()
    {
        var script = new TouchScript();
        script.Tap(PlayStage.Due(2), -12, 1, 0);
        foreach (object frame in PlaySong(Chart(new object[] { "Tap", 0, PlayStage.Due(2) }), script))
            yield return frame;
        AssertCounts(0, 0, 0, 1, 0, 90);
        Assert.IsTrue(stage.controller.notes[0].chainDone && !stage.controller.notes[0].done);
    }

    // A hold that ends in a flick fails when let go on time without its flick; a rub goes on while its strokes cross
    // into the next lane, and ends well at its end.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator AFlickEndNeedsItsFlickAndARubMayStrokeAcrossLanes()
    {
        string chart = Chart(new object[] { "HoldFlickLeft", 2, PlayStage.Due(2), 0.5f },
                             new object[] { "Rub", 1, PlayStage.Due(6), 0.5f });
        var script = new TouchScript();
        script.Down(PlayStage.Due(2), 0, 1, X(2));
        script.Up(PlayStage.Due(2), 20, 1, X(2));
        float due = PlayStage.Due(6);
        script.Down(due, 0, 2, X(1));
        script.Move(due, 5, 2, X(1), X(1) + 1.0f);
        script.Move(due, 10, 2, X(1) + 1.0f, X(1));
        script.Move(due, 15, 2, X(1), X(1) + 1.0f);
        script.Up(due, 20, 2, X(1) + 1.0f);
        foreach (object frame in PlaySong(chart, script))
            yield return frame;
        Assert.IsTrue(stage.controller.notes[0].chainDone, "no flick, no end");
        Assert.IsTrue(stage.controller.notes[1].done, "the rub ended well");
        Assert.AreEqual(1, stage.controller.grade2Count);
    }

    // In the bonus mode every points value is doubled: a hold's start and end (400 + 4000), a hold let go early, its
    // start and the 80 it gathered (400 + 160), and a chain's head and its tap's bonus (400 + 3800).
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator TheModeDoublesEveryPointsValue()
    {
        string chart = Chart(new object[] { "Hold", 0, PlayStage.Due(2), 0.5f },
                             new object[] { "Hold", 1, PlayStage.Due(6), 0.5f },
                             new object[] { "Hold", 0, PlayStage.Due(10), 0.5f, 4 },
                             new object[] { "Tap", 1, PlayStage.Due(11) });
        var script = new TouchScript();
        script.At(PlayStage.Due(1), 0, () =>
        {
            stage.controller.modeDuration = 100.0f;
            stage.controller.charge = 10.0f;
            stage.controller.ActivateMode(null);
        });
        script.Down(PlayStage.Due(2), 0, 1, X(0));
        script.Up(PlayStage.Due(2), 20, 1, X(0));
        script.Down(PlayStage.Due(6), 0, 2, X(1));
        script.Up(PlayStage.Due(6), 8, 2, X(1));
        script.Down(PlayStage.Due(10), 0, 3, X(0));
        script.Move(PlayStage.Due(10), 20, 3, X(0), X(1));
        script.Up(PlayStage.Due(10), 22, 3, X(1));
        foreach (object frame in PlaySong(chart, script))
            yield return frame;
        Assert.IsTrue(stage.controller.modeActive);
        AssertCounts(4400 + 560 + 4200, 6, 0, 1, 3, 100);
    }

    // The end of a song lets go of the sounds and effects it left idle and of the result of an earlier song.
    [PlayTest(MaxFrames = 600)]
    public IEnumerator TheEndOfASongLetsGoOfWhatItLeftIdle()
    {
        stage.MakeLeftovers();
        var earlier = new GameObject(SimpleMainUpdate.ResultObjectName);
        stage.carrier.musicClipOverride = AudioClip.Create("Short", 44100, 1, 44100, false, false);
        foreach (object frame in PlaySong(Chart(new object[] { "Tap", 0, 2.0f }), new TouchScript()))
            yield return frame;
        stage.AssertLeftoversReleased();
        yield return null;
        Assert.IsFalse(earlier != null, "the earlier result is gone");
        Assert.IsNotNull(Result());
    }

    // The notes due after the music's end are never looked at: a tap due 0.5 s after a 2 s clip ends (inside its
    // second of approach while the clip still plays) is neither shown nor missed.
    [PlayTest(MaxFrames = 600)]
    public IEnumerator ANoteDueAfterTheMusicIsNeitherShownNorJudged()
    {
        stage.carrier.musicClipOverride = AudioClip.Create("Short", 44100 * 2, 1, 44100, false, false);
        var script = new TouchScript();
        foreach (object frame in PlaySong(Chart(new object[] { "Tap", 0, 2.3f }), script))
            yield return frame;
        Assert.IsNull(stage.controller.notes[0].parts[NoteObjectType.Head]);
        AssertCounts(0, 0, 0, 0, 0, 100);
    }

    // Misses of 30 from 100: the fourth empties the life to 0, not below, and ends the song as failed.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator ADamageLargerThanTheLifeLeftStopsAtZero()
    {
        stage.controller.lifeDamage = 30;
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        foreach (object frame in PlayStage.Frames(new TouchScript().Run(stage.controller, 640)))
            yield return frame;
        AssertResult(Result(), 0, 0, 0, 4, 0, true);
        Assert.AreEqual(0, stage.controller.life);
        // Down to exactly 0 from one below a damage, and a combo's reset takes its tier too.
        stage.controller.life = 1;
        stage.controller.lifeDamage = 2;
        stage.controller.Damage();
        Assert.AreEqual(0, stage.controller.life);
        stage.controller.combo = 30;
        stage.controller.comboTier = 2;
        stage.controller.ResetCombo();
        Assert.AreEqual(0, stage.controller.combo);
        Assert.AreEqual(0, stage.controller.comboTier);
    }

    // Hits heal up to the full life and never past it, from just under a heal's worth below it or from full.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator AHealNeverFillsPastTheFullLife()
    {
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        SimpleMainUpdate controller = stage.controller;
        foreach (int below in new[] { controller.lifeHeal - 1, 1, 0 })
        {
            controller.life = controller.lifeMax - below;
            controller.Heal();
            Assert.AreEqual(controller.lifeMax, controller.life, below + " below the full life");
        }
        controller.life = 3;
        controller.Heal();
        Assert.AreEqual(3 + controller.lifeHeal, controller.life);
    }

    // The screen's displays follow the play each frame: four notes missed and the hold of note 5 held for ten frames
    // show a score of 200, the hold's running 100 as the gain, a life of 60 and the share of the song still to come;
    // the frame after the hold ends shows its 2000 in the score and no gain.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator TheScreenShowsScoreGainLifeAndTheSongLeft()
    {
        SimpleMainUpdate play = stage.controller;
        play.scoreLabel = Made("Score").AddComponent<UITextWidget>();
        play.gainLabel = Made("Gain").AddComponent<UITextWidget>();
        play.progressBar = Made("Progress").AddComponent<UISpriteWidget>();
        play.lifeGauge = Made("Life").AddComponent<ThresholdSegmentGauge>();
        play.lifeGauge.normalSegments = new Component[0];
        play.lifeGauge.lowSegments = new Component[0];
        play.progressStart = 1.0f;
        var script = new TouchScript();
        script.Down(PlayStage.Due(6), 0, 1, X(1));
        script.Up(PlayStage.Due(6), 20, 1, X(1));
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        for (int i = 0; i < 400 && !(play.notes[4].held && play.notes[4].holdProgress > 0.24f); i++)
        {
            foreach (object frame in PlayStage.Frames(script.RunFrames(play, 1)))
                yield return frame;
        }
        Assert.AreEqual("+100", play.gainLabel.text);
        Assert.AreEqual("0000200", play.scoreLabel.text);
        Assert.AreEqual(60, play.lifeGauge.lastValue);
        Assert.AreEqual((play.songLength - play.songTime) / (play.songLength - 1.0f), play.progressBar.amount, 1e-5f);
        Assert.Greater(play.progressBar.amount, 0.0f);
        Assert.Less(play.progressBar.amount, 1.0f);
        for (int i = 0; i < 40 && !play.notes[4].done; i++)
        {
            foreach (object frame in PlayStage.Frames(script.RunFrames(play, 1)))
                yield return frame;
        }
        Assert.AreEqual("0002200", play.scoreLabel.text);
        Assert.AreEqual("", play.gainLabel.text);
        Assert.AreEqual(65, play.lifeGauge.lastValue);
    }

    GameObject Made(string name)
    {
        var made = new GameObject(name);
        stage.made.Add(made);
        return made;
    }

    IEnumerable FramesUntilSongTime(float songTime)
    {
        for (int i = 0; i < 400 && stage.controller.songTime < songTime; i++)
            yield return null;
    }

    // A tempo change applies once the song reaches it and sets the bar, four beats long: 2 s at 120, 2.667 s at 90.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator TheTempoSetsTheBarOnceTheSongReachesItsChange()
    {
        stage.carrier.chartOverride = VeltoEngine.Testing.Play.MakeTextAsset(System.Text.Encoding.UTF8.GetBytes(
            "HEADER\nBPM 60\nNOTES 0\nTEMPOS 2\nEND\nBODY\nEVENT 0 id 0 kind Tempo time -0.2 length 0 bpm 120\n" +
            "EVENT 0 id 0 kind Tempo time 2 length 0 bpm 90\nEND\n"));
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        foreach (object frame in FramesUntilSongTime(1.9f))
            yield return frame;
        Assert.AreEqual(120.0f, stage.controller.bpm);
        Assert.AreEqual(2.0f, stage.controller.measureLength, 1e-5f);
        // Frame by frame over the change: the new tempo from the first frame that reaches it.
        while (stage.controller.songTime < 2.1f)
        {
            bool reached = stage.controller.songTime >= 2.0f;
            Assert.AreEqual(reached ? 90.0f : 120.0f, stage.controller.bpm, "at " + stage.controller.songTime);
            Assert.AreEqual(reached ? 8.0f / 3.0f : 2.0f, stage.controller.measureLength, 1e-5f);
            yield return null;
        }
    }

    // A scroll speed below the slowest is raised to it, which puts the notes 80 s ahead over the lanes' 8 units.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator ASpeedBelowTheSlowestIsRaisedToIt()
    {
        stage.carrier.speed = 0.0f;
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        yield return null;
        yield return null;
        Assert.AreEqual(0.1f, stage.controller.speed);
        Assert.AreEqual(80.0f, stage.controller.approachTime, 1e-4f);
        Assert.AreEqual(10.0f, stage.controller.exitTime, 1e-4f);
    }
}
}
