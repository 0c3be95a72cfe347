using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// Frames every script's GUI pass and gives GUI code its shared services: control IDs, the hot and keyboard
// control, per-control state objects, the guard against GUI calls outside a pass, the early exit, coordinate
// conversions, turning and scaling the GUI matrix about a pivot, the built-in skins and the copy buffer.
public static partial class GUIUtility
{
    internal static int s_SkinMode;
    internal static int s_OriginalID;

    // What the layout and the controls add to the pass frame (the layout engine and GUI.skin implement them).
    static partial void Internal_ResetSkin();
    static partial void Internal_BeginLayout(int instanceID);
    static partial void Internal_EndLayout(int layoutType, bool isLayoutEvent);

    // The engine calls these by name around each script's OnGUI.
    internal static void BeginGUI(int skinMode, int instanceID, int useGUILayout)
    {
        s_SkinMode = skinMode;
        s_OriginalID = instanceID;
        Internal_ResetSkin();
        if (useGUILayout != 0)
            Internal_BeginLayout(instanceID);
        GUI.changed = false;
    }

    internal static void EndGUI(int layoutType)
    {
        try
        {
            Event current = Event.current;
            Internal_EndLayout(layoutType, current != null && current.type == EventType.Layout);
        }
        finally
        {
            Internal_ExitGUI();
        }
    }

    // True when the exception was the request to leave the pass.
    internal static bool EndGUIFromException(Exception exception)
    {
        if (exception == null)
            return false;
        if (!(exception is ExitGUIException) && !(exception.InnerException is ExitGUIException))
            return false;
        Internal_ExitGUI();
        return true;
    }

    internal static void CheckOnGUI()
    {
        if (Internal_GetGUIDepth() <= 0)
            throw new ArgumentException("You can only call GUI functions from inside OnGUI.");
    }

    public static void ExitGUI()
    {
        throw new ExitGUIException();
    }

    public static int GetControlID(FocusType focus)
    {
        return GetControlID(0, focus);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern int GetControlID(int hint, FocusType focus);

    public static int GetControlID(GUIContent contents, FocusType focus)
    {
        return GetControlID(contents.hash, focus);
    }

    public static int GetControlID(FocusType focus, Rect position)
    {
        return Internal_GetNextControlID2(0, focus, position);
    }

    public static int GetControlID(int hint, FocusType focus, Rect position)
    {
        return Internal_GetNextControlID2(hint, focus, position);
    }

    public static int GetControlID(GUIContent contents, FocusType focus, Rect position)
    {
        return Internal_GetNextControlID2(contents.hash, focus, position);
    }

    static int Internal_GetNextControlID2(int hint, FocusType focusType, Rect rect)
    {
        return INTERNAL_CALL_Internal_GetNextControlID2(hint, focusType, ref rect);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int INTERNAL_CALL_Internal_GetNextControlID2(int hint, FocusType focusType, ref Rect rect);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern int GetPermanentControlID();

    public static object GetStateObject(Type t, int controlID)
    {
        return GUIStateObjects.GetStateObject(t, controlID);
    }

    public static object QueryStateObject(Type t, int controlID)
    {
        return GUIStateObjects.QueryStateObject(t, controlID);
    }

    public static int hotControl
    {
        get { return Internal_GetHotControl(); }
        set { Internal_SetHotControl(value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int Internal_GetHotControl();

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_SetHotControl(int value);

    public static extern int keyboardControl
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    internal static extern bool mouseUsed
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public static extern bool hasModalWindow
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    internal static extern bool textFieldInput
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public static extern string systemCopyBuffer
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void UpdateUndoName();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void SetDidGUIWindowsEatLastEvent(bool value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern int Internal_GetGUIDepth();

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_ExitGUI();

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern object Internal_LoadSkin(int skinNo, Type type);

    internal static GUISkin GetDefaultSkin()
    {
        return GetBuiltinSkin(s_SkinMode);
    }

    internal static GUISkin GetBuiltinSkin(int skin)
    {
        return Internal_LoadSkin(skin, typeof(GUISkin)) as GUISkin;
    }

    public static Vector2 GUIToScreenPoint(Vector2 guiPoint)
    {
        return GUIClip.Unclip(guiPoint);
    }

    internal static Rect GUIToScreenRect(Rect guiRect)
    {
        Vector2 position = GUIToScreenPoint(new Vector2(guiRect.x, guiRect.y));
        return new Rect(position.x, position.y, guiRect.width, guiRect.height);
    }

    public static Vector2 ScreenToGUIPoint(Vector2 screenPoint)
    {
        return GUIClip.Clip(screenPoint);
    }

    public static void RotateAroundPivot(float angle, Vector2 pivotPoint)
    {
        Matrix4x4 matrix = GUIClip.GetMatrix();
        GUIClip.SetMatrix(Matrix4x4.identity);
        Vector2 pivot = GUIClip.Unclip(pivotPoint);
        Vector3 p = new Vector3(pivot.x, pivot.y, 0);
        Matrix4x4 around = Matrix4x4.TRS(p, Quaternion.Euler(0, 0, angle), Vector3.one) *
                           Matrix4x4.TRS(-p, Quaternion.identity, Vector3.one);
        GUIClip.SetMatrix(around * matrix);
    }

    public static void ScaleAroundPivot(Vector2 scale, Vector2 pivotPoint)
    {
        Matrix4x4 matrix = GUIClip.GetMatrix();
        Vector2 pivot = GUIClip.Unclip(pivotPoint);
        Vector3 p = new Vector3(pivot.x, pivot.y, 0);
        Matrix4x4 around = Matrix4x4.TRS(p, Quaternion.identity, new Vector3(scale.x, scale.y, 1)) *
                           Matrix4x4.TRS(-p, Quaternion.identity, Vector3.one);
        GUIClip.SetMatrix(around * matrix);
    }
}
}
