using System;
using VeltoEngine;

// The base of everything the toolkit animates: a frame delta measured on the engine's real-time clock, so that motion
// goes on while the game scales or stops its own clock. The delta is a whole number of milliseconds, at most one
// second; the part below a millisecond is carried to later frames, time beyond a second is dropped. Main thread only.
public class RealTimeBehaviour : MonoBehaviour
{
    float clockNowField;
    float clockPrevious;
    float clockDeltaField;
    float clockCarry;
    bool clockRunning;

    public float clockNow
    {
        get { return clockNowField; }
    }

    public float clockDelta
    {
        get { return clockDeltaField; }
    }

    // Samples the real time; subclasses call it once a frame when they run on real time.
    public float UpdateRealTimeDelta()
    {
        clockNowField = Time.realtimeSinceStartup;
        if (clockRunning)
        {
            clockCarry += Mathf.Max(0f, clockNowField - clockPrevious);
            clockDeltaField = (float)(0.001 * Math.Round((double)clockCarry * 1000.0));
            clockCarry -= clockDeltaField;
            if (clockDeltaField > 1f)
                clockDeltaField = 1f;
            clockPrevious = clockNowField;
        }
        else
        {
            clockRunning = true;
            clockPrevious = clockNowField;
            clockDeltaField = 0f;
        }
        return clockDeltaField;
    }

    // Time spent disabled never reaches a delta.
    public virtual void RestartClock()
    {
        clockRunning = true;
        clockDeltaField = 0f;
        clockPrevious = Time.realtimeSinceStartup;
    }

    // Exactly the same coordinates: a step that no longer moves a spring.
    protected static bool Unmoved(Vector3 before, Vector3 after)
    {
        return before.x == after.x && before.y == after.y && before.z == after.z;
    }

    protected virtual void OnEnable()
    {
        RestartClock();
    }
}
