using System.Collections.Generic;
using System.Collections.ObjectModel;
using System.Globalization;
using VeltoEngine;

// Following the fingers: this frame's samples go into a short queue, each finger keeps one record across frames
// with the lane it started on and the lane it is over, and two gestures are found, a horizontal flick and a rub.
public partial class SimpleMainUpdate
{
    public const int KeyFingerZ = 50;
    public const int KeyFingerX = 51;
    public const int KeyFingerC = 52;
    // A record's queue index when its finger gave no sample this frame.
    public const int NoSample = -1;

    // Fingers that came down where they could not be followed (beside every lane, or with every record in use):
    // they stay unfollowed until they lift, even when they slide onto a lane.
    readonly List<int> strayFingers = new List<int>();
    readonly List<int> strayStillDown = new List<int>();

    public void ClearTouchQueue()
    {
        touchQueueCount = 0;
        for (int i = 0; i < touchQueue.Length; i++)
            touchQueue[i].id = -1;
    }

    public bool PushTouch(int id, float x, float y)
    {
        if (touchQueueCount >= touchQueue.Length)
            return false;
        touchQueue[touchQueueCount].id = id;
        touchQueue[touchQueueCount].position = new Vector2(x, y);
        touchQueueCount++;
        return true;
    }

    public void ReadTouches()
    {
        ClearTouchQueue();
        int width = Screen.width;
        int height = Screen.height;
        if (Input.GetKey(KeyCode.Z))
            PushTouch(KeyFingerZ, width / 6, height / 5);
        if (Input.GetKey(KeyCode.X))
            PushTouch(KeyFingerX, 3 * (width / 6), height / 5);
        if (Input.GetKey(KeyCode.C))
            PushTouch(KeyFingerC, 5 * (width / 6), height / 5);
        ReadOnlyCollection<TouchRecord> touches = TouchInput.GetTouches();
        for (int i = 0; i < touches.Count; i++)
            PushTouch(touches[i].fingerId, touches[i].position.x, touches[i].position.y);
        for (int k = 0; k < laneAreas.Length; k++)
            laneAreas[k].ownerNote = NoNote;
        strayStillDown.Clear();
        for (int q = 0; q < touchQueueCount; q++)
            TakeSample(q);
        strayFingers.Clear();
        strayFingers.AddRange(strayStillDown);
        for (int r = 0; r < touchRecords.Length; r++)
        {
            if (touchRecords[r].State != FingerState.Free)
                TrackRecord(r);
            touchRecords[r].queueIndex = NoSample;
        }
    }

    // Gives sample q to its finger's record, or to a free record when it lands on a lane.
    void TakeSample(int q)
    {
        TouchData sample = touchQueue[q];
        int found = -1;
        int free = -1;
        for (int r = 0; r < touchRecords.Length; r++)
        {
            if (touchRecords[r].touchId == sample.id)
            {
                found = r;
                break;
            }
            if (free < 0 && touchRecords[r].State == FingerState.Free)
                free = r;
        }
        if (found >= 0)
        {
            int lane = -1;
            for (int k = 0; k < laneAreas.Length; k++)
            {
                if (laneAreas[k].HitTest(sample.position.x, sample.position.y))
                {
                    touchRecords[found].previousLane = touchRecords[found].currentLane;
                    laneAreas[k].touchId = sample.id;
                    lane = k;
                    break;
                }
            }
            touchRecords[found].currentLane = lane;
            touchRecords[found].queueIndex = q;
            return;
        }
        bool stray = strayFingers.Contains(sample.id);
        if (free < 0 || stray)
        {
            strayStillDown.Add(sample.id);
            return;
        }
        for (int k = 0; k < laneAreas.Length; k++)
        {
            if (!laneAreas[k].HitTest(sample.position.x, sample.position.y))
                continue;
            DebugLog.Log("touch on " + laneAreas[k].name);
            touchRecords[free].startLane = k;
            touchRecords[free].currentLane = k;
            laneAreas[k].touchId = sample.id;
            touchRecords[free].queueIndex = q;
            touchRecords[free].touchId = sample.id;
            touchRecords[free].heldNote = NoNote;
            touchRecords[free].State = FingerState.Began;
        }
        if (touchRecords[free].State != FingerState.Began)
            strayStillDown.Add(sample.id);
    }

    void TrackRecord(int r)
    {
        int q = touchRecords[r].queueIndex;
        if (q == NoSample)
        {
            if (touchRecords[r].State == FingerState.Ended)
            {
                touchRecords[r].State = FingerState.Free;
                touchRecords[r].touchId = NoFinger;
                touchRecords[r].startLane = NoLane;
                touchRecords[r].flickDirection = 0;
                touchRecords[r].rubStroke = false;
                touchRecords[r].rubStrokeTime = 0.0f;
                touchRecords[r].rubDirection = 0;
                touchRecords[r].rubDistance = 0.0f;
                touchRecords[r].flickUsed = false;
                DebugLog.Log("touch freed");
            }
            else
            {
                touchRecords[r].State = FingerState.Ended;
                DebugLog.Log("touch ended");
            }
            return;
        }
        Vector2 position = touchQueue[q].position;
        FingerState state = touchRecords[r].State;
        if (state == FingerState.Began || state == FingerState.Ended)
        {
            DebugLog.Log("touch began");
            touchRecords[r].State = FingerState.FirstFrame;
            touchRecords[r].origin = position;
            touchRecords[r].position = position;
            touchRecords[r].rubDirection = 1;
            touchRecords[r].rubStroke = true;
            touchRecords[r].heldNote = NoNote;
            touchRecords[r].rubStrokeTime = songTime;
            int lane = touchRecords[r].startLane;
            if (laneTouchEffect != null && lane >= 0 && lane < laneX.Length)
                SpawnLaneTouch(lane);
            return;
        }
        if (state == FingerState.FirstFrame)
        {
            DebugLog.Log("touch tracked");
            touchRecords[r].State = FingerState.Tracking;
            touchRecords[r].trackStart = touchRecords[r].position;
            touchRecords[r].position = position;
            touchRecords[r].flickAnchor = position;
            touchRecords[r].rubAnchor = position;
            return;
        }
        int current = touchRecords[r].currentLane;
        if (laneTouchEffect != null && current != -1 && current != touchRecords[r].previousLane)
        {
            SpawnLaneTouch(current);
            DebugLog.Log("touch moved to lane " + current.ToString(CultureInfo.InvariantCulture));
        }
        touchRecords[r].position = position;
        DetectFlick(r);
        DetectRub(r);
    }

    void SpawnLaneTouch(int lane)
    {
        EffectSpawner spawner = EffectSpawner.Instance;
        if (spawner != null)
            spawner.Spawn(laneTouchEffect, new Vector3(laneX[lane], judgeLineY, 0.0f), false, 1.0f);
    }

    void DetectFlick(int r)
    {
        float d = Screen.width * flickThreshold;
        Vector2 anchor = touchRecords[r].flickAnchor;
        Vector2 position = touchRecords[r].position;
        if (anchor.x < position.x)
        {
            if (position.x - anchor.x >= d)
            {
                touchRecords[r].flickDirection = 1;
                touchRecords[r].flickAnchor = position;
                DebugLog.Log("flick right");
            }
            else
            {
                touchRecords[r].flickDirection = 0;
            }
        }
        else if (anchor.x > position.x)
        {
            if (anchor.x - position.x >= d)
            {
                touchRecords[r].flickDirection = -1;
                touchRecords[r].flickAnchor = position;
                DebugLog.Log("flick left");
            }
            else
            {
                touchRecords[r].flickDirection = 0;
            }
        }
    }

    void DetectRub(int r)
    {
        float e = Screen.width * rubThreshold;
        int direction = touchRecords[r].rubDirection;
        if (direction != 1 && direction != -1)
            return;
        Vector2 position = touchRecords[r].position;
        if (songTime - touchRecords[r].rubStrokeTime > rubWindow)
        {
            touchRecords[r].rubStrokeTime = songTime;
            touchRecords[r].rubAnchor = position;
            touchRecords[r].rubStroke = false;
            return;
        }
        Vector2 start = touchRecords[r].trackStart;
        if (direction == 1)
        {
            if (position.x >= start.x)
                touchRecords[r].rubDistance += position.x - start.x;
        }
        else if (start.x >= position.x)
        {
            touchRecords[r].rubDistance += touchRecords[r].rubAnchor.x - position.x;
        }
        if (touchRecords[r].rubDistance >= e)
        {
            touchRecords[r].rubDirection = -direction;
            touchRecords[r].rubAnchor = position;
            touchRecords[r].rubDistance = 0.0f;
            touchRecords[r].rubStroke = true;
            touchRecords[r].rubStrokeTime = songTime;
            DebugLog.Log("rub stroke");
        }
    }
}
