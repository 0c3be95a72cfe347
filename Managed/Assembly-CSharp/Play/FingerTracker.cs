using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

// Follows the fingers over the lanes from frame to frame, in a fixed pool of records, and finds the two gestures that
// the judging uses: a horizontal flick and a rub. A finger is taken up at its first sample that lands on a lane while
// a record is free; one that first shows beside the lanes stays unfollowed until it is gone for a frame, even when it
// slides onto a lane, and one that finds every record in use is passed over while they are. A finger that gives no
// sample in a frame is ended, and freed when it gives none in the next either; a sample in between starts it anew. A
// sample whose touch began in this frame is a new finger even when it comes with the id of one still followed: that
// one has lifted, and ends as if it had given no sample. Main thread only.
public sealed class FingerTracker
{
    // Whether the point, in screen pixels, lies on the lane.
    public delegate bool LaneTest(int lane, Vector2 position);

    public readonly TouchCalcInfo[] records;

    // Told of the lane that a finger touches: each lane a landing finger hits, and the lane a followed one is over.
    public System.Action<int, int> laneTouched;
    // Told of the lane where a finger shows: the lane it began on (moved false), and each new lane it slides onto
    // (moved true).
    public System.Action<int, bool> fingerOnLane;

    // The lanes' names for the log, when the owner has them.
    public string[] laneNames;

    // Set by the owner before each frame: the song time, the two gestures' distances in pixels and the rub window.
    public float songTime;
    public float flickDistance;
    public float rubDistance;
    public float rubWindow;

    readonly int laneCount;
    readonly LaneTest onLane;
    // Fingers that first showed beside the lanes, as of the last frame and as seen in this one.
    readonly List<int> strayFingers = new List<int>();
    readonly List<int> strayStillDown = new List<int>();

    public FingerTracker(TouchCalcInfo[] records, int laneCount, LaneTest onLane)
    {
        this.records = records;
        this.laneCount = laneCount;
        this.onLane = onLane;
    }

    // One frame: the first `count` samples of `samples`, in their order.
    public void Track(TouchData[] samples, int count)
    {
        strayStillDown.Clear();
        for (int q = 0; q < count; q++)
            TakeSample(samples, q);
        strayFingers.Clear();
        strayFingers.AddRange(strayStillDown);
        for (int r = 0; r < records.Length; r++)
        {
            if (records[r].State != FingerState.Free)
                TrackRecord(samples, r);
            records[r].queueIndex = SimpleMainUpdate.NoSample;
        }
    }

    // Gives sample q to its finger's record, or to a free record when a new finger lands on a lane.
    void TakeSample(TouchData[] samples, int q)
    {
        TouchData sample = samples[q];
        int found = -1;
        int free = -1;
        for (int r = 0; r < records.Length; r++)
        {
            if (records[r].touchId == sample.id)
            {
                found = r;
                break;
            }
            if (free < 0 && records[r].State == FingerState.Free)
                free = r;
        }
        if (found >= 0 && sample.began)
        {
            LetGo(found);
            found = -1;
            free = FirstFree();
        }
        if (found >= 0)
        {
            FollowSample(found, sample, q);
            return;
        }
        if ((strayFingers.Contains(sample.id) && !sample.began) || (free >= 0 && !Land(free, sample, q)))
            strayStillDown.Add(sample.id);
    }

    int FirstFree()
    {
        for (int r = 0; r < records.Length; r++)
        {
            if (records[r].State == FingerState.Free)
                return r;
        }
        return -1;
    }

    // The finger of record r has lifted and its id now belongs to another: the record keeps no sample this frame, so
    // it ends now (or is freed, when it had ended already).
    void LetGo(int r)
    {
        records[r].touchId = SimpleMainUpdate.NoFinger;
        records[r].queueIndex = SimpleMainUpdate.NoSample;
    }

    void FollowSample(int r, TouchData sample, int q)
    {
        int lane = SimpleMainUpdate.NoLane;
        for (int k = 0; k < laneCount; k++)
        {
            if (onLane(k, sample.position))
            {
                records[r].previousLane = records[r].currentLane;
                Touched(k, sample.id);
                lane = k;
                break;
            }
        }
        records[r].currentLane = lane;
        records[r].queueIndex = q;
    }

    // Every lane is tried; when lanes overlap the last one hit is the start lane. False when it hit none.
    bool Land(int r, TouchData sample, int q)
    {
        for (int k = 0; k < laneCount; k++)
        {
            if (!onLane(k, sample.position))
                continue;
            bool named = laneNames != null && k < laneNames.Length;
            DebugLog.Log("touch on " + (named ? laneNames[k] : k.ToString(CultureInfo.InvariantCulture)));
            records[r].startLane = k;
            records[r].currentLane = k;
            Touched(k, sample.id);
            records[r].queueIndex = q;
            records[r].touchId = sample.id;
            records[r].heldNote = SimpleMainUpdate.NoNote;
            records[r].State = FingerState.Began;
        }
        return records[r].State == FingerState.Began;
    }

    void Touched(int lane, int finger)
    {
        if (laneTouched != null)
            laneTouched(lane, finger);
    }

    void OnLane(int lane, bool moved)
    {
        if (fingerOnLane != null)
            fingerOnLane(lane, moved);
    }

    void TrackRecord(TouchData[] samples, int r)
    {
        int q = records[r].queueIndex;
        if (q == SimpleMainUpdate.NoSample)
        {
            if (records[r].State == FingerState.Ended)
                Free(r);
            else
                End(r);
            return;
        }
        Vector2 position = samples[q].position;
        switch (records[r].State)
        {
        case FingerState.Began:
        case FingerState.Ended:
            Begin(r, position);
            break;
        case FingerState.FirstFrame:
            StartTracking(r, position);
            break;
        default:
            Move(r, position);
            break;
        }
    }

    void Free(int r)
    {
        records[r].State = FingerState.Free;
        records[r].touchId = SimpleMainUpdate.NoFinger;
        records[r].startLane = SimpleMainUpdate.NoLane;
        records[r].flickDirection = SimpleMainUpdate.NoFlick;
        records[r].rubStroke = false;
        records[r].rubStrokeTime = 0.0f;
        records[r].rubDirection = SimpleMainUpdate.NoFlick;
        records[r].rubDistance = 0.0f;
        records[r].flickUsed = false;
        DebugLog.Log("touch freed");
    }

    void End(int r)
    {
        records[r].State = FingerState.Ended;
        DebugLog.Log("touch ended");
    }

    // A new finger's first frame that notes can see: a stroke is under way from here.
    void Begin(int r, Vector2 position)
    {
        DebugLog.Log("touch began");
        records[r].State = FingerState.FirstFrame;
        records[r].origin = position;
        records[r].position = position;
        records[r].rubDirection = SimpleMainUpdate.FlickRight;
        records[r].rubStroke = true;
        records[r].heldNote = SimpleMainUpdate.NoNote;
        records[r].rubStrokeTime = songTime;
        if (records[r].startLane >= 0)
            OnLane(records[r].startLane, false);
    }

    // The gestures are measured from here, so none is found in this frame.
    void StartTracking(int r, Vector2 position)
    {
        DebugLog.Log("touch tracked");
        records[r].State = FingerState.Tracking;
        records[r].trackStart = records[r].position;
        records[r].position = position;
        records[r].flickAnchor = position;
        records[r].rubAnchor = position;
    }

    void Move(int r, Vector2 position)
    {
        int current = records[r].currentLane;
        if (current != SimpleMainUpdate.NoLane && current != records[r].previousLane)
            OnLane(current, true);
        records[r].position = position;
        DetectFlick(r);
        DetectRub(r);
    }

    // A move of at least the flick distance from the anchor is a flick that way, and the anchor follows; a shorter one
    // is none; no move keeps the last direction.
    void DetectFlick(int r)
    {
        Vector2 anchor = records[r].flickAnchor;
        Vector2 position = records[r].position;
        if (anchor.x == position.x)
            return;
        int direction = anchor.x < position.x ? SimpleMainUpdate.FlickRight : SimpleMainUpdate.FlickLeft;
        if (direction * (position.x - anchor.x) < flickDistance)
        {
            records[r].flickDirection = SimpleMainUpdate.NoFlick;
            return;
        }
        records[r].flickDirection = direction;
        records[r].flickAnchor = position;
        DebugLog.Log(direction == SimpleMainUpdate.FlickRight ? "flick right" : "flick left");
    }

    // Strokes alternate: after one to the right the next must go left. Without a stroke for longer than the rub
    // window the rub stops.
    void DetectRub(int r)
    {
        float e = rubDistance;
        int direction = records[r].rubDirection;
        if (direction != SimpleMainUpdate.FlickRight && direction != SimpleMainUpdate.FlickLeft)
            return;
        Vector2 position = records[r].position;
        if (songTime - records[r].rubStrokeTime > rubWindow)
        {
            records[r].rubStrokeTime = songTime;
            records[r].rubAnchor = position;
            records[r].rubStroke = false;
            return;
        }
        Vector2 start = records[r].trackStart;
        if (direction == SimpleMainUpdate.FlickRight)
        {
            if (position.x >= start.x)
                records[r].rubDistance += position.x - start.x;
        }
        else if (start.x >= position.x)
        {
            records[r].rubDistance += records[r].rubAnchor.x - position.x;
        }
        if (records[r].rubDistance >= e)
        {
            records[r].rubDirection = -direction;
            records[r].rubAnchor = position;
            records[r].rubDistance = 0.0f;
            records[r].rubStroke = true;
            records[r].rubStrokeTime = songTime;
            DebugLog.Log("rub stroke");
        }
    }
}
