using VeltoEngine;

// One touch of one frame as the play screen sees it, copied out of the engine's touch or made from the mouse. A
// record is a snapshot: the next frame brings new records.
public class TouchRecord
{
    Vector2 deltaPositionValue;
    float deltaTimeValue;
    int fingerIdValue;
    int phaseValue;
    Vector2 positionValue;
    int tapCountValue;

    public TouchRecord()
    {
    }

    public TouchRecord(Touch touch)
    {
        deltaPosition = touch.deltaPosition;
        deltaTime = touch.deltaTime;
        fingerId = touch.fingerId;
        phase = (int)touch.phase;
        position = touch.position;
        tapCount = touch.tapCount;
    }

    public Vector2 deltaPosition
    {
        get { return deltaPositionValue; }
        set { deltaPositionValue = value; }
    }

    public float deltaTime
    {
        get { return deltaTimeValue; }
        set { deltaTimeValue = value; }
    }

    public int fingerId
    {
        get { return fingerIdValue; }
        set { fingerIdValue = value; }
    }

    // Numbered as the engine's touch phases: 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled.
    public int phase
    {
        get { return phaseValue; }
        set { phaseValue = value; }
    }

    public Vector2 position
    {
        get { return positionValue; }
        set { positionValue = value; }
    }

    public int tapCount
    {
        get { return tapCountValue; }
        set { tapCountValue = value; }
    }
}
