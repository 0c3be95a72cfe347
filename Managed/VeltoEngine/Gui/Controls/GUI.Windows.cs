namespace VeltoEngine
{
// Groups move the origin of what is drawn inside them to their rectangle and clip to it. Windows are declared with
// an ID, a rectangle and a function; the engine's window list decides when they run and calls back through
// CallWindowDelegate once for every event a window receives.
public partial class GUI
{
    public static void BeginGroup(Rect position)
    {
        BeginGroup(position, GUIContent.none, GUIStyle.none);
    }

    public static void BeginGroup(Rect position, string text)
    {
        BeginGroup(position, GUIContent.Temp(text), GUIStyle.none);
    }

    public static void BeginGroup(Rect position, Texture image)
    {
        BeginGroup(position, GUIContent.Temp(image), GUIStyle.none);
    }

    public static void BeginGroup(Rect position, GUIContent content)
    {
        BeginGroup(position, content, GUIStyle.none);
    }

    public static void BeginGroup(Rect position, GUIStyle style)
    {
        BeginGroup(position, GUIContent.none, style);
    }

    public static void BeginGroup(Rect position, string text, GUIStyle style)
    {
        BeginGroup(position, GUIContent.Temp(text), style);
    }

    public static void BeginGroup(Rect position, Texture image, GUIStyle style)
    {
        BeginGroup(position, GUIContent.Temp(image), style);
    }

    // A group with a background also keeps the mouse from what lies below it.
    public static void BeginGroup(Rect position, GUIContent content, GUIStyle style)
    {
        GUIUtility.CheckOnGUI();
        int id = GUIUtility.GetControlID(beginGroupHint, FocusType.Passive);
        if (!ReferenceEquals(content, GUIContent.none) || !ReferenceEquals(style, GUIStyle.none))
        {
            if (Event.current.type == EventType.Repaint)
                style.Draw(position, content, id);
            else if (position.Contains(Event.current.mousePosition))
                GUIUtility.mouseUsed = true;
        }
        GUIClip.Push(position, Vector2.zero, Vector2.zero, false);
    }

    public static void EndGroup()
    {
        GUIClip.Pop();
    }

    public static Rect Window(int id, Rect clientRect, WindowFunction func, string text)
    {
        return DoWindow(id, clientRect, func, GUIContent.Temp(text), skin.window, skin, true);
    }

    public static Rect Window(int id, Rect clientRect, WindowFunction func, Texture image)
    {
        return DoWindow(id, clientRect, func, GUIContent.Temp(image), skin.window, skin, true);
    }

    public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent content)
    {
        return DoWindow(id, clientRect, func, content, skin.window, skin, true);
    }

    public static Rect Window(int id, Rect clientRect, WindowFunction func, string text, GUIStyle style)
    {
        return DoWindow(id, clientRect, func, GUIContent.Temp(text), style, skin, true);
    }

    public static Rect Window(int id, Rect clientRect, WindowFunction func, Texture image, GUIStyle style)
    {
        return DoWindow(id, clientRect, func, GUIContent.Temp(image), style, skin, true);
    }

    // Returns the rectangle to store, which dragging and the layout may have moved.
    public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style)
    {
        return DoWindow(id, clientRect, func, title, style, skin, true);
    }

    public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, string text)
    {
        return DoModalWindow(id, clientRect, func, GUIContent.Temp(text), skin.window, skin);
    }

    public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, Texture image)
    {
        return DoModalWindow(id, clientRect, func, GUIContent.Temp(image), skin.window, skin);
    }

    public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content)
    {
        return DoModalWindow(id, clientRect, func, content, skin.window, skin);
    }

    public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, string text, GUIStyle style)
    {
        return DoModalWindow(id, clientRect, func, GUIContent.Temp(text), style, skin);
    }

    public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, Texture image, GUIStyle style)
    {
        return DoModalWindow(id, clientRect, func, GUIContent.Temp(image), style, skin);
    }

    public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style)
    {
        return DoModalWindow(id, clientRect, func, content, style, skin);
    }

    internal static Rect DoWindow(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style,
                                  GUISkin skin, bool forceRectOnLayout)
    {
        return INTERNAL_CALL_DoWindow(id, ref clientRect, func, title, style, skin, forceRectOnLayout);
    }

    internal static Rect DoModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content,
                                       GUIStyle style, GUISkin skin)
    {
        return INTERNAL_CALL_DoModalWindow(id, ref clientRect, func, content, style, skin);
    }

    // Drags the running window by a press inside the rectangle, in the window's coordinates.
    public static void DragWindow(Rect position)
    {
        INTERNAL_CALL_DragWindow(ref position);
    }

    public static void DragWindow()
    {
        DragWindow(new Rect(0, 0, 10000, 10000));
    }

    // The engine runs a window's function through here, once for each event the window receives. Whatever the
    // function does, even when it throws, the caller's skin and open scroll views are back afterwards.
    private static void CallWindowDelegate(WindowFunction func, int id, GUISkin skin, int forceRect, float width,
                                           float height, GUIStyle style)
    {
        GUILayoutUtility.SelectIDList(id, true);
        GUISkin oldSkin = GUI.skin;
        int openScrollViewCount = openScrollViews.Count;
        try
        {
            if (Event.current.type == EventType.Layout)
            {
                if (forceRect != 0)
                    GUILayoutUtility.BeginWindow(id, style,
                                                 new GUILayoutOption[] { GUILayout.Width(width), GUILayout.Height(height) });
                else
                    GUILayoutUtility.BeginWindow(id, style, null);
            }
            GUI.skin = skin;
            func(id);
            if (Event.current.type == EventType.Layout)
                GUILayoutUtility.Layout();
        }
        finally
        {
            CloseScrollViewsAbove(openScrollViewCount);
            GUI.skin = oldSkin;
        }
    }

    // Routes the current event to the windows; the layout and the GUI matrix of the caller survive it.
    public static void BeginWindows(int skinMode, int editorWindowInstanceID)
    {
        GUILayoutGroup topLevel = GUILayoutUtility.current.topLevel;
        VeltoEngineInternal.ObjectStack layoutGroups = GUILayoutUtility.current.layoutGroups;
        GUILayoutGroup windows = GUILayoutUtility.current.windows;
        Matrix4x4 savedMatrix = matrix;
        Internal_BeginWindows();
        matrix = savedMatrix;
        GUILayoutUtility.current.topLevel = topLevel;
        GUILayoutUtility.current.layoutGroups = layoutGroups;
        GUILayoutUtility.current.windows = windows;
    }

    public static void EndWindows()
    {
        GUILayoutGroup topLevel = GUILayoutUtility.current.topLevel;
        VeltoEngineInternal.ObjectStack layoutGroups = GUILayoutUtility.current.layoutGroups;
        GUILayoutGroup windows = GUILayoutUtility.current.windows;
        Internal_EndWindows();
        GUILayoutUtility.current.topLevel = topLevel;
        GUILayoutUtility.current.layoutGroups = layoutGroups;
        GUILayoutUtility.current.windows = windows;
    }
}
}
