using System.Collections.ObjectModel;
using System.Globalization;
using VeltoEngine;

// Following the fingers: this frame's samples go into a short queue that the finger tracker reads; each finger keeps
// one record across frames with the lane it started on and the lane it is over.
public partial class SimpleMainUpdate
{
    public const int KeyFingerZ = 50;
    public const int KeyFingerX = 51;
    public const int KeyFingerC = 52;
    // A record's queue index when its finger gave no sample this frame.
    public const int NoSample = -1;

    [System.NonSerialized] FingerTracker fingers;

    public void ClearTouchQueue()
    {
        touchQueueCount = 0;
        for (int i = 0; i < touchQueue.Length; i++)
            touchQueue[i].id = NoFinger;
    }

    public bool PushTouch(int id, float x, float y)
    {
        return PushTouch(id, x, y, false);
    }

    // `began`: the touch began in this frame, so it is a new finger whatever its id.
    public bool PushTouch(int id, float x, float y, bool began)
    {
        if (touchQueueCount >= touchQueue.Length)
            return false;
        touchQueue[touchQueueCount].id = id;
        touchQueue[touchQueueCount].position = new Vector2(x, y);
        touchQueue[touchQueueCount].began = began;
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
        // The device hands a lifted finger's id to the next finger down, even in the very next frame; only its phase
        // tells the two apart. The mouse's one touch reads as begun in every frame it is held, so it is never new.
        ReadOnlyCollection<TouchRecord> touches = TouchInput.GetTouches();
        bool phases = TouchInput.IsTouchDevice;
        for (int i = 0; i < touches.Count; i++)
        {
            bool began = phases && touches[i].phase == (int)TouchPhase.Began;
            PushTouch(touches[i].fingerId, touches[i].position.x, touches[i].position.y, began);
        }
        for (int k = 0; k < laneAreas.Length; k++)
            laneAreas[k].ownerNote = NoNote;
        FingerTracker fingers = Fingers();
        fingers.songTime = songTime;
        fingers.flickDistance = Screen.width * flickThreshold;
        fingers.rubDistance = Screen.width * rubThreshold;
        fingers.rubWindow = rubWindow;
        fingers.Track(touchQueue, touchQueueCount);
    }

    FingerTracker Fingers()
    {
        if (fingers != null && fingers.records == touchRecords)
            return fingers;
        fingers = new FingerTracker(touchRecords, laneAreas.Length, OnLaneArea);
        fingers.laneTouched = MarkLaneTouched;
        fingers.fingerOnLane = ShowLaneTouch;
        fingers.laneNames = new string[laneAreas.Length];
        for (int k = 0; k < laneAreas.Length; k++)
            fingers.laneNames[k] = laneAreas[k].name;
        return fingers;
    }

    bool OnLaneArea(int lane, Vector2 position)
    {
        return laneAreas[lane].HitTest(position.x, position.y);
    }

    void MarkLaneTouched(int lane, int finger)
    {
        laneAreas[lane].touchId = finger;
    }

    // The touch effect on the lane a finger began on or slid onto; a slide is logged with its lane.
    void ShowLaneTouch(int lane, bool moved)
    {
        if (laneTouchEffect == null)
            return;
        if (moved)
            DebugLog.Log("touch moved to lane " + lane.ToString(CultureInfo.InvariantCulture));
        if (lane < 0 || lane >= laneX.Length)
            return;
        EffectSpawner spawner = EffectSpawner.Instance;
        if (spawner != null)
            spawner.Spawn(laneTouchEffect, new Vector3(laneX[lane], judgeLineY, 0.0f), false, 1.0f);
    }
}
