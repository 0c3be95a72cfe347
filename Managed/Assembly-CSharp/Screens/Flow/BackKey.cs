using VeltoEngine;

// The hardware back key. A phone with one delivers it as Escape; on this platform the keyboard's Escape is that key.
// A press counts once, in the frame it goes down, so holding the key does not walk the history back screen by screen.
//
// One press does one thing: the first screen component to take it in its frame closes what lies on top (the
// message dialog, else the open popup nearest the viewer) and only when nothing is open does its screen's own back.
public static class BackKey
{
    public const int AndroidPlatform = 11;

    // The time of the frame whose press was taken. Menus and play never stop the clock, so each frame has its own.
    static float takenAt = -1.0f;

    public static bool IsAvailable(RuntimePlatform platform)
    {
        return (int)platform == AndroidPlatform || platform == RuntimePlatform.HandheldPlayer;
    }

    public static bool WasPressed()
    {
        return IsAvailable(Application.platform) && Input.GetKeyDown(KeyCode.Escape);
    }

    // True for the first caller in the frame of a press; every later caller in that frame gets false.
    public static bool TakePress()
    {
        if (!WasPressed() || takenAt == Time.time)
            return false;
        takenAt = Time.time;
        return true;
    }

    // Closes the shown message dialog, else the open popup nearest the viewer, else a screen's own open part (the
    // enhancement screen's material panel). False when nothing was open, so the screen's own back may follow. While
    // the busy overlay covers the screen (a request or a download on its way) the press does nothing, as touches do
    // nothing under it: leaving then would drop the answer the screen waits for.
    public static bool CloseTopmost()
    {
        ScreenBase overlay = ScreenBase.GetTop();
        if (overlay != null && overlay.IsShown())
        {
            var dialog = overlay as GameFlowManager;
            if (dialog != null)
                dialog.AnswerBackKey();
            else
                overlay.Hide();
            return true;
        }
        if (BusyOverlay.IsShown())
            return true;
        PopupWindow popup = TopmostOpenPopup();
        if (popup != null)
        {
            popup.Close();
            return true;
        }
        foreach (Object each in Object.FindObjectsOfType(typeof(ScreenController)))
        {
            if (((ScreenController)each).CloseOpenPart())
                return true;
        }
        return false;
    }

    // Popups draw with cameras of their own; the one whose camera draws last lies on top.
    public static PopupWindow TopmostOpenPopup()
    {
        PopupWindow topmost = null;
        float topDepth = float.MinValue;
        foreach (Object each in Object.FindObjectsOfType(typeof(PopupWindow)))
        {
            var popup = (PopupWindow)each;
            if (!popup.IsOpen())
                continue;
            float depth = popup.CameraDepth();
            if (topmost == null || depth > topDepth)
            {
                topmost = popup;
                topDepth = depth;
            }
        }
        return topmost;
    }
}
