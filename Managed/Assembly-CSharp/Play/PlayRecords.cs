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

// Judged quality of a touch: the inner window, the outer window, or no hit.
public enum JudgeGrade
{
    Grade0 = 0,
    Grade1 = 1,
    Grade2 = 2,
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
}
