using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The GUI state the engine keeps for the controls: colours, flags, depth, tooltips and control names, the native
// button, toggle and label, the clip texture and materials, and the windows.
public partial class GUI
{
    public delegate void WindowFunction(int id);

    public static Color color
    {
        get
        {
            Color value;
            INTERNAL_get_color(out value);
            return value;
        }
        set { INTERNAL_set_color(ref value); }
    }

    public static Color backgroundColor
    {
        get
        {
            Color value;
            INTERNAL_get_backgroundColor(out value);
            return value;
        }
        set { INTERNAL_set_backgroundColor(ref value); }
    }

    public static Color contentColor
    {
        get
        {
            Color value;
            INTERNAL_get_contentColor(out value);
            return value;
        }
        set { INTERNAL_set_contentColor(ref value); }
    }

    public static extern bool changed
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public static extern bool enabled
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public static extern int depth
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    internal static extern bool usePageScrollbars
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    internal static extern Material blendMaterial
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    internal static extern Material blitMaterial
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_get_color(out Color value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_set_color(ref Color value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_get_backgroundColor(out Color value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_set_backgroundColor(ref Color value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_get_contentColor(out Color value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_set_contentColor(ref Color value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern string Internal_GetTooltip();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_SetTooltip(string value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern string Internal_GetMouseTooltip();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void INTERNAL_CALL_DoLabel(ref Rect position, GUIContent content, System.IntPtr style);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern bool INTERNAL_CALL_DoButton(ref Rect position, GUIContent content, System.IntPtr style);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern bool INTERNAL_CALL_DoToggle(ref Rect position, int id, bool value, GUIContent content,
                                                       System.IntPtr style);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void InitializeGUIClipTexture();

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void SetNextControlName(string name);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern string GetNameOfFocusedControl();

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void FocusControl(string name);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void InternalRepaintEditorWindow();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern Rect INTERNAL_CALL_DoWindow(int id, ref Rect clientRect, WindowFunction func,
                                                       GUIContent title, GUIStyle style, GUISkin skin,
                                                       bool forceRectOnLayout);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern Rect INTERNAL_CALL_DoModalWindow(int id, ref Rect clientRect, WindowFunction func,
                                                            GUIContent content, GUIStyle style, GUISkin skin);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void INTERNAL_CALL_DragWindow(ref Rect position);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void BringWindowToFront(int windowID);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void BringWindowToBack(int windowID);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void FocusWindow(int windowID);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void UnfocusWindow();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_BeginWindows();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void Internal_EndWindows();
}
}
