using System;
using VeltoEngineInternal;

namespace VeltoEngine
{
// The immediate-mode GUI that scripts call from OnGUI. Each control reacts to the current event and draws itself on
// the repaint event with a style of the current skin unless it is given one; controls take their IDs in call order,
// so the same calls in every pass of a frame get the same IDs. This file holds the state shared by all controls.
// Main thread only, inside GUI passes.
public partial class GUI
{
    internal static float scrollArrowStep = 10.0f;
    internal static int repeatingScrollbarID = 0;
    internal static int keyboardTextField = -1;
    private static GUISkin s_Skin;

    // Stands in for the built-in skin when that cannot be loaded (the loader says so), so that the GUI still runs,
    // drawing plain styles.
    private static GUISkin s_PlainSkin;

    // Control-ID hints, one for each kind of control.
    internal const int boxHint = 0x5B1A_0001;
    internal const int repeatButtonHint = 0x5B1A_0002;
    internal const int toggleHint = 0x5B1A_0003;
    internal const int buttonGridHint = 0x5B1A_0004;
    internal const int sliderHint = 0x5B1A_0005;
    internal const int beginGroupHint = 0x5B1A_0006;
    internal const int scrollViewHint = 0x5B1A_0007;

    // Open scroll views, innermost on top; shared by every script, so begin and end pair within one pass.
    internal static ObjectStack openScrollViews = new ObjectStack();

    // The clock of the held-arrow and trough repeats. It follows the engine's real time, which never goes back and
    // which a stepped run drives.
    private static readonly DateTime s_ClockOrigin = new DateTime(2000, 1, 1, 0, 0, 0, DateTimeKind.Local);

    private static DateTime s_NextRepeatTime = Now();
    private static int s_TroughPagingSide = 0;

    internal static DateTime Now()
    {
        return s_ClockOrigin.AddMilliseconds(Time.realtimeSinceStartup * 1000.0);
    }

    internal static DateTime nextRepeatTime
    {
        get { return s_NextRepeatTime; }
        set { s_NextRepeatTime = value; }
    }

    // The side of the thumb on which a held trough press pages: -1 before it, 1 after it, 0 none.
    internal static int troughPagingSide
    {
        get { return s_TroughPagingSide; }
        set { s_TroughPagingSide = value; }
    }

    // Setting null or a destroyed skin installs the default skin; without one, a skin of plain styles.
    public static GUISkin skin
    {
        get
        {
            GUIUtility.CheckOnGUI();
            return s_Skin;
        }
        set
        {
            GUIUtility.CheckOnGUI();
            if (!value)
                value = GUIUtility.GetDefaultSkin();
            if (!value)
                value = PlainSkin();
            s_Skin = value;
            value.MakeCurrent();
        }
    }

    private static GUISkin PlainSkin()
    {
        if (!s_PlainSkin)
            s_PlainSkin = new GUISkin();
        return s_PlainSkin;
    }

    public static Matrix4x4 matrix
    {
        get { return GUIClip.GetMatrix(); }
        set { GUIClip.SetMatrix(value); }
    }

    // Never null.
    public static string tooltip
    {
        get { return Internal_GetTooltip() ?? ""; }
        set { Internal_SetTooltip(value); }
    }

    protected static string mouseTooltip
    {
        get { return Internal_GetMouseTooltip(); }
    }

    // Each pass starts on the default skin and with no scroll view left open by a pass that threw.
    internal static void BeginPass()
    {
        openScrollViews.Clear();
        skin = null;
    }
}
}
