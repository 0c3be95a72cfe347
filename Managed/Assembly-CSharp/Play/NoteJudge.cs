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

        public Window(JudgeGrade grade, float early, float late)
        {
            this.grade = grade;
            this.early = early;
            this.late = late;
        }

        public bool Contains(double offset)
        {
            return -(double)early < offset && offset < late;
        }
    }

    readonly Window[] windows;

    // The windows, tightest first.
    public NoteJudge(params Window[] windows)
    {
        this.windows = (Window[])windows.Clone();
    }

    // Sets the edges of the grade's window, as the scene's settings change during play.
    public void SetWindow(JudgeGrade grade, float early, float late)
    {
        for (int i = 0; i < windows.Length; i++)
        {
            if (windows[i].grade == grade)
                windows[i] = new Window(grade, early, late);
        }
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
