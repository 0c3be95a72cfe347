using NUnit.Framework;
using VeltoEngine;

namespace Game.Tests.Gameplay
{
// Touching notes early, on time and late against the grade windows, without a scene.
public class NoteJudgeTests
{
    struct Touch
    {
        public float at;
        public JudgeGrade expected;
        public string why;

        public Touch(float at, JudgeGrade expected, string why)
        {
            this.at = at;
            this.expected = expected;
            this.why = why;
        }
    }

    static NoteJudge Judge(float perfectEarly, float perfectLate, float goodEarly, float goodLate)
    {
        return new NoteJudge(new NoteJudge.Window(JudgeGrade.Perfect, perfectEarly, perfectLate),
                             new NoteJudge.Window(JudgeGrade.Good, goodEarly, goodLate));
    }

    // A note due at 2 s, judged with the game's windows: 0.1 s either side is perfect, 0.2 s good.
    [Test]
    public void ATouchIsGradedByTheTightestWindowItFallsInside()
    {
        var judge = Judge(0.1f, 0.1f, 0.2f, 0.2f);
        var touches = new[] {
            new Touch(2.0f, JudgeGrade.Perfect, "on time"),
            new Touch(1.95f, JudgeGrade.Perfect, "a little early"),
            new Touch(2.09f, JudgeGrade.Perfect, "a little late"),
            new Touch(2.15f, JudgeGrade.Good, "late"),
            new Touch(1.85f, JudgeGrade.Good, "early"),
            new Touch(1.7f, JudgeGrade.Miss, "far too early"),
            new Touch(2.5f, JudgeGrade.Miss, "far too late"),
        };
        foreach (Touch touch in touches)
            Assert.AreEqual(touch.expected, judge.Grade(touch.at, 2.0f), touch.why + " (" + touch.at + " s)");
        Assert.AreEqual(JudgeGrade.Good, judge.Grade(0.15), "an offset is judged as the times it comes from");
    }

    // Windows whose edges the clock can hit exactly: a touch on an edge is outside that window.
    [Test]
    public void ATouchOnAWindowsEdgeFallsOutsideIt()
    {
        var judge = Judge(0.125f, 0.125f, 0.25f, 0.25f);
        var touches = new[] {
            new Touch(2.125f, JudgeGrade.Good, "on the perfect window's late edge"),
            new Touch(1.875f, JudgeGrade.Good, "on its early edge"),
            new Touch(2.25f, JudgeGrade.Miss, "on the good window's late edge"),
            new Touch(1.75f, JudgeGrade.Miss, "on its early edge"),
        };
        foreach (Touch touch in touches)
            Assert.AreEqual(touch.expected, judge.Grade(touch.at, 2.0f), touch.why + " (" + touch.at + " s)");
    }

    // Windows that differ before and after the note, changed during play as the scene's settings would be.
    [Test]
    public void EarlyAndLateEdgesAreTheirOwn()
    {
        var judge = Judge(0.05f, 0.1f, 0.1f, 0.3f);
        Assert.AreEqual(JudgeGrade.Good, judge.Grade(-0.07));
        Assert.AreEqual(JudgeGrade.Perfect, judge.Grade(0.07));
        Assert.AreEqual(JudgeGrade.Miss, judge.Grade(-0.2));
        Assert.AreEqual(JudgeGrade.Good, judge.Grade(0.25));
        judge.SetWindow(JudgeGrade.Perfect, 0.0f, 0.0f);
        Assert.AreEqual(JudgeGrade.Good, judge.Grade(0.0), "an empty perfect window gives no perfect, even on time");
    }

    // The play controller judges with its own four settings, each on its own side of the note, and follows them when
    // the scene changes them between judgements.
    [Test]
    public void ThePlayJudgesWithItsOwnWindows()
    {
        var holder = new GameObject("Play");
        try
        {
            SimpleMainUpdate play = holder.AddComponent<SimpleMainUpdate>();
            play.grade0Early = 0.05f;
            play.grade0Late = 0.1f;
            play.grade1Early = 0.1f;
            play.grade1Late = 0.3f;
            Assert.AreEqual(JudgeGrade.Good, play.Judge(1.93f, 2.0f), "past the perfect window's early edge");
            Assert.AreEqual(JudgeGrade.Perfect, play.Judge(2.07f, 2.0f), "inside its late edge");
            Assert.AreEqual(JudgeGrade.Miss, play.Judge(1.85f, 2.0f), "past the good window's early edge");
            Assert.AreEqual(JudgeGrade.Good, play.Judge(2.25f, 2.0f), "inside its late edge");
            play.grade0Early = 0.1f;
            play.grade0Late = 0.05f;
            play.grade1Early = 0.3f;
            play.grade1Late = 0.1f;
            Assert.AreEqual(JudgeGrade.Perfect, play.Judge(1.93f, 2.0f));
            Assert.AreEqual(JudgeGrade.Good, play.Judge(2.07f, 2.0f));
            Assert.AreEqual(JudgeGrade.Good, play.Judge(1.75f, 2.0f));
            Assert.AreEqual(JudgeGrade.Miss, play.Judge(2.15f, 2.0f));
        }
        finally
        {
            Object.DestroyImmediate(holder);
        }
    }
}
}
