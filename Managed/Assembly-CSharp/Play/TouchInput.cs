using System.Collections.Generic;
using System.Collections.ObjectModel;
using VeltoEngine;

// The play screen's one source of touches. On a handheld platform it copies the engine's touches of the frame; anywhere
// else the held left mouse button is one touch with finger 0 in phase "began". The list is made once and refilled by
// every call, so a caller that keeps it sees the next frame's touches. Main thread only.
public static class TouchInput
{
    const int kHandheldPlatform = 8;
    const int kOtherHandheldPlatform = 11;

    static readonly bool isTouchDevice = IsHandheld((int)Application.platform);
    static readonly List<TouchRecord> touches = new List<TouchRecord>();
    static readonly ReadOnlyCollection<TouchRecord> view = touches.AsReadOnly();

    public static bool IsTouchDevice
    {
        get { return isTouchDevice; }
    }

    public static bool IsHandheld(int platform)
    {
        return platform == kHandheldPlatform || platform == kOtherHandheldPlatform;
    }

    public static ReadOnlyCollection<TouchRecord> GetTouches()
    {
        return GetTouches(isTouchDevice);
    }

    // The same, as a machine with fingers or one with a mouse gives them.
    public static ReadOnlyCollection<TouchRecord> GetTouches(bool fromFingers)
    {
        touches.Clear();
        if (fromFingers)
            CollectTouches();
        else
            CollectMouse();
        return view;
    }

    static void CollectTouches()
    {
        for (int i = 0; i < Input.touchCount; ++i)
        {
            var record = new TouchRecord(Input.GetTouch(i));
            touches.Add(record);
            DebugLog.Log(record.position.ToString());
        }
    }

    static void CollectMouse()
    {
        if (!Input.GetMouseButton(0))
            return;
        var record = new TouchRecord();
        Vector3 mouse = Input.mousePosition;
        record.position = new Vector2(mouse.x, mouse.y);
        touches.Add(record);
    }
}
