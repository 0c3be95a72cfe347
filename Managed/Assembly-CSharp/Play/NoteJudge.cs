// The grade windows around a note's time, tightest first, and the one rule that turns how far a touch lies from its
// note into a grade: a touch strictly inside a window gets that window's grade; one outside every window misses.
// Offsets are taken in double precision, so that a touch exactly on a window's edge falls outside it whatever the
// song time. A plain object of the play controller; main thread only.
public sealed class NoteJudge
{
    // One window: a touch counts when it is less than `early` seconds before the note and less than `late` after.
    public struct Window
    {
        public JudgeGrade grade;
        public float early;
        public float late;

        public bool Contains(double offset)
        {
            return -(double)early < offset && offset < late;
        }
    }

    readonly Window[] windows = { new Window { grade = JudgeGrade.Perfect }, new Window { grade = JudgeGrade.Good } };

    public NoteJudge(float perfectEarly, float perfectLate, float goodEarly, float goodLate)
    {
        SetWindows(perfectEarly, perfectLate, goodEarly, goodLate);
    }

    public void SetWindows(float perfectEarly, float perfectLate, float goodEarly, float goodLate)
    {
        windows[0].early = perfectEarly;
        windows[0].late = perfectLate;
        windows[1].early = goodEarly;
        windows[1].late = goodLate;
    }

    // The grade of a touch `offset` seconds after its note (before it when negative).
    public JudgeGrade Grade(double offset)
    {
        for (int i = 0; i < windows.Length; i++)
        {
            if (windows[i].Contains(offset))
                return windows[i].grade;
        }
        return JudgeGrade.Miss;
    }

    public JudgeGrade Grade(float touchTime, float targetTime)
    {
        return Grade((double)touchTime - targetTime);
    }
}
