using System.Collections.Generic;
using VeltoEngine;

// The records of a song in play: the notes and tempo changes read from its chart, and the per-finger touch state.

// The play screen's states, in the order a song goes through them.
public enum PlayState
{
    Init = 0,
    WaitItemUse = 1,
    WaitPlayStart = 2,
    StartMusic = 3,
    Playing = 4,
    Paused = 5,
    Finished = 6,
    Abort = 7,
    Leaving = 8,
    ServerError = 9,
}

// The event kinds of the chart text, by the words it writes; 0 to 9 are notes, Tempo a tempo change.
public enum ChartEventKind
{
    None = 0,
    Tap = 1,
    FlickLeft = 2,
    FlickRight = 3,
    Hold = 4,
    HoldFlickLeft = 5,
    HoldFlickRight = 6,
    Rub = 7,
    RubFlickLeft = 8,
    RubFlickRight = 9,
    Tempo = 10,
}

// The slots of a note's visual parts.
public enum NoteObjectType
{
    Head = 0,
    Body = 1,
    Connector = 2,
    Tail = 3,
    Arrow = 4,
}

// Compares part slots without boxing them, so the per-frame part lookups allocate nothing.
public sealed class NoteObjectTypeComparer : IEqualityComparer<NoteObjectType>
{
    public static readonly NoteObjectTypeComparer Instance = new NoteObjectTypeComparer();

    public bool Equals(NoteObjectType a, NoteObjectType b)
    {
        return a == b;
    }

    public int GetHashCode(NoteObjectType slot)
    {
        return (int)slot;
    }
}

// Judged quality of a touch: the inner window, the outer window, or no hit. The numbered names are the ones the
// grade counts and hit lists go by (`grade0Count`, `tapSoundsG0`) and stay for the callers that use them.
public enum JudgeGrade
{
    Perfect = 0,
    Good = 1,
    Miss = 2,
    Grade0 = Perfect,
    Grade1 = Good,
    Grade2 = Miss,
}

// What a note is drawn and judged as; the chart's kinds map onto these (see SimpleMainUpdate.CreateNote). The values
// are the ones a note's `type` stores.
public enum NoteShape
{
    None = 0,
    Tap = 1,
    Hold = 4,
    Rub = 7,
}

// Where a tracked finger is in its life. The values are the ones a record's `state` stores.
public enum FingerState
{
    Free = 0,
    // Landed on a lane in this frame; only seen inside the frame's tracking.
    Began = 1,
    // The first frame a note can see it: a head or single note starts only on this one.
    FirstFrame = 2,
    Tracking = 3,
    // Lifted: ended in this frame and freed in the next, unless it lands again.
    Ended = 4,
}

// One note of the chart and its state during play.
public struct ChartNote
{
    public int id;
    public int type;
    public int lane;
    public float time;
    public float duration;
    public int linkId;
    public int next;
    public int prev;
    public int direction;
    public bool held;
    public bool done;
    public bool chainDone;
    public float holdProgress;
    public int holdPoints;
    public bool missShown;
    public Dictionary<NoteObjectType, GameObject> parts;
    public AudioSource sound;
    public Glimmer.EffectComponent effect;

    public NoteShape Shape
    {
        get { return (NoteShape)type; }
    }

    // Held notes that end: a hold or a rub.
    public bool IsLong
    {
        get { return type == (int)NoteShape.Hold || type == (int)NoteShape.Rub; }
    }

    public bool HasNext
    {
        get { return next != SimpleMainUpdate.NoNote; }
    }

    public bool HasPrev
    {
        get { return prev != SimpleMainUpdate.NoNote; }
    }
}

// A tempo change: from `time` on, `bpm` quarter notes a minute.
public struct BPMData
{
    public float time;
    public float bpm;
}

// A bar line waiting to pass (no chart makes any; see UpdateTempo).
public struct BarSlot
{
    public bool active;
    public float time;
    public GameObject shown;
}

// One touch sample of this frame.
public struct TouchData
{
    public int id;
    public Vector2 position;
    // The touch began in this frame: a new finger, though the device may give it the id of one that has just lifted.
    public bool began;
}

// One tracked finger.
public struct TouchCalcInfo
{
    public int state;
    public int touchId;
    public Vector2 origin;
    public Vector2 trackStart;
    public Vector2 position;
    public Vector2 flickAnchor;
    public Vector2 rubAnchor;
    public int queueIndex;
    public int heldNote;
    public bool flickUsed;
    public int startLane;
    public int previousLane;
    public int currentLane;
    public int flickDirection;
    public bool rubStroke;
    public float rubStrokeTime;
    public int rubDirection;
    public float rubDistance;

    public FingerState State
    {
        get { return (FingerState)state; }
        set { state = (int)value; }
    }
}
