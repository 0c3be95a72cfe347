using System.Globalization;
using VeltoEngine;

// Judging the notes against the tracked fingers, and the score, combo, life and grade counts that follow.
public partial class SimpleMainUpdate
{
    [System.NonSerialized] NoteJudge judge;

    // The lowest note speed, in scene units a second: a slower one is raised to it.
    const float kSlowestSpeed = 0.1f;

    // The walk over the notes of this frame: judging first, then each note's parts.
    public void UpdateNotes()
    {
        if (speed < kSlowestSpeed)
            speed = kSlowestSpeed;
        approachTime = (travelDistance - judgeLineY) / speed;
        exitTime = judgeLineY / speed;
        float t = songTime;
        int firstVisible = NoNote;
        NoteView view = NoteViewNow();
        for (int i = noteCursor; i < notes.Length; i++)
        {
            if (songLength < notes[i].time)
                break;
            JudgeNote(i, t);
            if (firstVisible < 0 && IsNoteVisible(i))
                firstVisible = i;
            PlaceNote(i, view);
        }
        if (firstVisible >= 0)
            noteCursor = firstVisible;
    }

    // The first open note of each lane looks at the fingers: a held note at the finger holding it, any other at every
    // finger that may start it. A note left unhit past its window misses.
    void JudgeNote(int i, float t)
    {
        if (notes[i].done || notes[i].chainDone)
            return;
        LaneArea area = laneAreas[notes[i].lane];
        if (area.ownerNote != NoNote)
            return;
        area.ownerNote = i;
        for (int k = 0; k < touchRecords.Length; k++)
        {
            if (touchRecords[k].State == FingerState.Free)
                continue;
            if (notes[i].held)
            {
                if (touchRecords[k].heldNote != i)
                    continue;
                HeldStep(i, k, t);
            }
            else
            {
                StartStep(i, k, t);
            }
            if (notes[i].done || notes[i].chainDone)
                break;
        }
        if (area.ownerNote == i && IsOverdue(i, t))
            MissNote(i);
    }

    // An open note whose good window has passed (its early width taken after the note, too).
    bool IsOverdue(int i, float t)
    {
        return !notes[i].held && !notes[i].chainDone && !notes[i].done && notes[i].time + grade1Early < t;
    }

    void MissNote(int i)
    {
        MarkChainDone(i);
        ResetCombo();
        ShowMessage(missText);
        CountGrade(JudgeGrade.Miss);
        Damage();
    }

    // Note i is held by finger k: the hold ends in this frame, or goes on gathering points.
    void HeldStep(int i, int k, float t)
    {
        bool flickDone;
        if (HoldEnds(i, k, t, out flickDone))
            EndHold(i, t, flickDone);
        else
            ContinueHold(i, t);
    }

    // A hold ends when its finger lifts or lands anew, leaves a single or last note's lane, reaches the next note's
    // lane, flicks a flick end's way inside the window, or stops rubbing a rub.
    bool HoldEnds(int i, int k, float t, out bool flickDone)
    {
        NoteShape shape = notes[i].Shape;
        int direction = notes[i].direction;
        bool singleOrTail = !notes[i].HasNext;
        float end = notes[i].time + notes[i].duration;
        bool ends = touchRecords[k].State != FingerState.Tracking;
        if (singleOrTail && direction == NoFlick && shape != NoteShape.Rub && touchRecords[k].currentLane != notes[i].lane)
            ends = true;
        if (!singleOrTail && touchRecords[k].currentLane == notes[notes[i].next].lane)
            ends = true;
        flickDone = false;
        if (singleOrTail && direction != NoFlick && touchRecords[k].flickDirection == direction &&
            !touchRecords[k].flickUsed && Judge(t, end) != JudgeGrade.Miss)
        {
            ends = true;
            flickDone = true;
            touchRecords[k].flickUsed = true;
        }
        if (shape == NoteShape.Rub && !touchRecords[k].rubStroke)
            ends = true;
        return ends;
    }

    // The end of a hold is judged against its end time; a flick end must have been flicked.
    void EndHold(int i, float t, bool flickDone)
    {
        FadeNoteSound(i);
        StopNoteEffect(i);
        JudgeGrade g = Judge(t, notes[i].time + notes[i].duration);
        bool singleOrTail = !notes[i].HasNext;
        if (g != JudgeGrade.Miss && (!singleOrTail || notes[i].direction == NoFlick || flickDone))
            HoldSucceeded(i, g);
        else
            HoldFailed(i);
    }

    // The last note of a chain or a single hold pays the points gathered, by its grade and the combo tier.
    void HoldSucceeded(int i, JudgeGrade g)
    {
        bool hasNext = notes[i].HasNext;
        AddCombo();
        int points = hasNext ? 0 : notes[i].holdPoints * ChainFactor(g) * comboTier;
        points = ModeFactor(points);
        AddScore(points);
        if (!hasNext)
            ShowJudgeText(true, g, points);
        CountGrade(g);
        SpawnHitEffect(i, g, true);
        PlayHitSound(i, g, true);
        notes[i].done = true;
        Heal();
        AddCharge();
    }

    // A hold let go outside its end's window misses its chain but keeps the points it gathered.
    void HoldFailed(int i)
    {
        MarkChainDone(i);
        ResetCombo();
        CountGrade(JudgeGrade.Miss);
        ShowMessage(missText);
        AddScore(ModeFactor(notes[i].holdPoints));
        DebugLog.Log("hold released");
        Damage();
    }

    int ChainFactor(JudgeGrade g)
    {
        return g == JudgeGrade.Perfect ? chainGrade0Factor : chainGrade1Factor;
    }

    // Each frame of progress adds a tick of points; held past the end's window it misses, keeping its points.
    void ContinueHold(int i, float t)
    {
        NoteShape shape = notes[i].Shape;
        float end = notes[i].time + notes[i].duration;
        float elapsed = t - notes[i].time;
        if (elapsed > notes[i].duration)
            elapsed = notes[i].duration;
        float delta = elapsed - notes[i].holdProgress;
        notes[i].holdProgress = elapsed;
        if (delta > 0.0f)
        {
            if (shape == NoteShape.Hold)
                notes[i].holdPoints += holdTickPoints;
            else if (shape == NoteShape.Rub)
                notes[i].holdPoints += rubTickPoints;
        }
        frameGain += notes[i].holdPoints;
        if (end + grade1Early < t)
        {
            MarkChainDone(i);
            StopNoteEffect(i);
            FadeNoteSound(i);
            ResetCombo();
            ShowMessage(missText);
            Damage();
            AddScore(ModeFactor(notes[i].holdPoints));
            DebugLog.Log("hold overran");
        }
    }

    // Note i is open and finger k may start it: a tap or the last note of a chain is hit at once, anything else begins
    // a hold.
    void StartStep(int i, int k, float t)
    {
        if (!MayStart(i, k))
            return;
        JudgeGrade g = Judge(t, notes[i].time);
        if (g == JudgeGrade.Miss)
            return;
        if (notes[i].Shape == NoteShape.Tap && !notes[i].HasNext)
            HitAtOnce(i, k, g);
        else
            BeginHold(i, k, g);
    }

    bool IsDirectionalSingle(int i)
    {
        return notes[i].Shape == NoteShape.Tap && !notes[i].HasPrev && !notes[i].HasNext && notes[i].direction != NoFlick;
    }

    // A head or single starts on a finger's first frame on its lane; a later note of a chain, and a flick, on a finger
    // already tracking over its lane that holds nothing or the note before. A flick needs its own, unused flick; a
    // chain's note needs the note before done.
    bool MayStart(int i, int k)
    {
        int prev = notes[i].prev;
        bool hasPrev = notes[i].HasPrev;
        bool directionalSingle = IsDirectionalSingle(i);
        FingerState recordState = touchRecords[k].State;
        int held = touchRecords[k].heldNote;
        bool may = (!hasPrev && recordState == FingerState.FirstFrame) ||
            ((hasPrev || directionalSingle) && recordState == FingerState.Tracking && (held == NoNote || held == prev));
        if (!may)
            return false;
        if (directionalSingle &&
            (touchRecords[k].flickDirection != notes[i].direction || touchRecords[k].flickUsed))
            return false;
        if (hasPrev && !notes[prev].done)
            return false;
        if (!hasPrev && touchRecords[k].startLane != notes[i].lane)
            return false;
        if (hasPrev && touchRecords[k].currentLane != notes[i].lane)
            return false;
        return true;
    }

    // A tap, a flick, or a tap that ends a chain (which pays the chain's points as a bonus).
    void HitAtOnce(int i, int k, JudgeGrade g)
    {
        int prev = notes[i].prev;
        bool grade0 = g == JudgeGrade.Perfect;
        int p1 = 0;
        int p2 = 0;
        bool textFlag = false;
        bool holdEndLook = false;
        if (IsDirectionalSingle(i))
        {
            AddCombo();
            p1 = directionalTapPoints * (grade0 ? grade0Multiplier : 1) * comboTier;
            touchRecords[k].flickUsed = true;
            holdEndLook = true;
        }
        else if (notes[i].HasPrev)
        {
            p2 = notes[prev].holdPoints * ChainFactor(g) * comboTier;
            textFlag = true;
            holdEndLook = true;
        }
        else
        {
            AddCombo();
            p1 = tapPoints * (grade0 ? grade0Multiplier : 1) * comboTier;
        }
        Heal();
        AddCharge();
        p1 = ModeFactor(p1);
        p2 = ModeFactor(p2);
        AddScore(p1 + p2);
        ShowJudgeText(textFlag, g, p1 + p2);
        CountGrade(g);
        SpawnHitEffect(i, g, holdEndLook);
        PlayHitSound(i, g, holdEndLook);
        notes[i].done = true;
    }

    // A hold, a rub or a chain begins; a chain's later note carries the points gathered so far.
    void BeginHold(int i, int k, JudgeGrade g)
    {
        int prev = notes[i].prev;
        bool hasPrev = notes[i].HasPrev;
        int points = StartPoints(notes[i].Shape);
        if (hasPrev)
        {
            points += chainLinkPoints;
            notes[i].holdPoints = notes[prev].holdPoints;
        }
        else
        {
            AddCombo();
            if (g == JudgeGrade.Perfect)
                points *= grade0Multiplier;
            points *= comboTier;
        }
        points = ModeFactor(points);
        AddScore(points);
        if (!hasPrev)
            ShowJudgeText(false, g, points);
        CountGrade(g);
        SpawnHitEffect(i, g, false);
        PlayHitSound(i, g, false);
        notes[i].held = true;
        touchRecords[k].heldNote = i;
    }

    // The points of a hold, rub or chain that begins, before its factors.
    int StartPoints(NoteShape shape)
    {
        switch (shape)
        {
        case NoteShape.Tap:
            return tapPoints;
        case NoteShape.Hold:
            return holdStartPoints;
        case NoteShape.Rub:
            return rubStartPoints;
        default:
            return 0;
        }
    }

    // The grade of a touch at `touchTime` on a note due at `targetTime`, over the scene's windows.
    public JudgeGrade Judge(float touchTime, float targetTime)
    {
        if (judge == null)
        {
            judge = new NoteJudge(new NoteJudge.Window(JudgeGrade.Perfect, grade0Early, grade0Late),
                                  new NoteJudge.Window(JudgeGrade.Good, grade1Early, grade1Late));
        }
        else
        {
            judge.SetWindow(JudgeGrade.Perfect, grade0Early, grade0Late);
            judge.SetWindow(JudgeGrade.Good, grade1Early, grade1Late);
        }
        JudgeGrade grade = judge.Grade(touchTime, targetTime);
        if (grade == JudgeGrade.Perfect)
            DebugLog.Log("judge 0");
        else if (grade == JudgeGrade.Good)
            DebugLog.Log("judge 1");
        return grade;
    }

    int ModeFactor(int points)
    {
        return modeActive ? (int)(points * modeScoreMultiplier) : points;
    }

    public void AddScore(int points)
    {
        score += points;
        DebugLog.Log("score " + score.ToString(CultureInfo.InvariantCulture));
    }

    public void AddCombo()
    {
        combo += 1;
        if (combo > comboCap)
            combo = comboCap;
        if (combo > maxCombo)
            maxCombo = combo;
        comboTier = GetComboTier();
    }

    public void ResetCombo()
    {
        combo = 0;
        comboTier = 0;
    }

    // The points factor of a combo: the first tier whose highest combo it does not pass.
    static readonly ComboTier[] ComboTiers =
    {
        new ComboTier(20, 1),
        new ComboTier(40, 2),
        new ComboTier(60, 4),
        new ComboTier(int.MaxValue, 8),
    };

    struct ComboTier
    {
        public readonly int highestCombo;
        public readonly int factor;

        public ComboTier(int highestCombo, int factor)
        {
            this.highestCombo = highestCombo;
            this.factor = factor;
        }
    }

    public int GetComboTier()
    {
        for (int i = 0; i < ComboTiers.Length - 1; i++)
        {
            if (combo <= ComboTiers[i].highestCombo)
                return ComboTiers[i].factor;
        }
        return ComboTiers[ComboTiers.Length - 1].factor;
    }

    public void CountGrade(JudgeGrade grade)
    {
        if (grade == JudgeGrade.Perfect)
            grade0Count++;
        else if (grade == JudgeGrade.Good)
            grade1Count++;
        else
            grade2Count++;
    }

    public void Heal()
    {
        life += lifeHeal;
        if (life > lifeMax)
            life = lifeMax;
    }

    public void Damage()
    {
        life -= lifeDamage;
        if (life < 0)
            life = 0;
    }

    // Ends note i's chain: every note reached through its links, both ways, is chain-done.
    public void MarkChainDone(int i)
    {
        notes[i].chainDone = true;
        for (int j = notes[i].prev; j != NoNote; j = notes[j].prev)
            notes[j].chainDone = true;
        for (int j = notes[i].next; j != NoNote; j = notes[j].next)
            notes[j].chainDone = true;
    }
}
