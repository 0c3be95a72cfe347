namespace VeltoEngine
{
// The automatic-layout forms of the controls: each asks the layout for its rectangle and calls the GUI control with
// it. The calls of every event must repeat those of the layout event, in the same order.
public static class GUILayout
{
    // The state of one laid-out window declaration; its DoWindow runs as the window function.
    private sealed class WindowLayoutWrapper
    {
        private readonly GUI.WindowFunction m_Func;
        private readonly GUILayoutOption[] m_Options;
        private readonly GUIStyle m_Style;
        private readonly Rect m_Rect;

        public WindowLayoutWrapper(GUI.WindowFunction func, Rect rect, GUIContent title, GUILayoutOption[] options,
                                   GUIStyle style)
        {
            m_Func = func;
            m_Rect = rect;
            m_Options = options;
            m_Style = style;
        }

        public void DoWindow(int windowID)
        {
            GUILayoutGroup root = GUILayoutUtility.current.topLevel;
            if (Event.current.type == EventType.Layout)
            {
                root.resetCoords = true;
                root.rect = m_Rect;
                if (m_Options != null)
                    root.ApplyOptions(m_Options);
                root.isWindow = true;
                root.windowID = windowID;
                root.style = m_Style;
            }
            else
            {
                root.ResetCursor();
            }
            m_Func(windowID);
        }
    }

    public static void Label(string text, params GUILayoutOption[] options)
    {
        DoLabel(GUIContent.Temp(text), GUI.skin.label, options);
    }

    private static void DoLabel(GUIContent content, GUIStyle style, GUILayoutOption[] options)
    {
        GUI.Label(GUILayoutUtility.GetRect(content, style, options), content, style);
    }

    public static bool Button(string text, params GUILayoutOption[] options)
    {
        return DoButton(GUIContent.Temp(text), GUI.skin.button, options);
    }

    private static bool DoButton(GUIContent content, GUIStyle style, GUILayoutOption[] options)
    {
        return GUI.Button(GUILayoutUtility.GetRect(content, style, options), content, style);
    }

    public static void BeginVertical(params GUILayoutOption[] options)
    {
        BeginVertical(GUIContent.none, GUIStyle.none, options);
    }

    // The background is drawn once the group has its rectangle, on the events after the layout event.
    public static void BeginVertical(GUIContent content, GUIStyle style, params GUILayoutOption[] options)
    {
        GUILayoutGroup group = GUILayoutUtility.BeginLayoutGroup(style, options, typeof(GUILayoutGroup));
        group.isVertical = true;
        if (!ReferenceEquals(style, GUIStyle.none))
            GUI.Box(group.rect, content, style);
    }

    public static void EndVertical()
    {
        GUILayoutUtility.EndLayoutGroup();
    }

    public static void BeginArea(Rect screenRect)
    {
        BeginArea(screenRect, GUIContent.none, GUIStyle.none);
    }

    // Controls inside are laid out in the area's own coordinates and clipped to it.
    public static void BeginArea(Rect screenRect, GUIContent content, GUIStyle style)
    {
        GUIUtility.CheckOnGUI();
        GUILayoutGroup group = GUILayoutUtility.BeginLayoutArea(style, typeof(GUILayoutGroup));
        if (Event.current.type == EventType.Layout)
        {
            group.resetCoords = true;
            group.minWidth = group.maxWidth = screenRect.width;
            group.minHeight = group.maxHeight = screenRect.height;
            group.rect = Rect.MinMaxRect(screenRect.xMin, screenRect.yMin, group.rect.xMax, group.rect.yMax);
        }
        GUI.BeginGroup(group.rect, content, style);
    }

    public static void EndArea()
    {
        GUIUtility.CheckOnGUI();
        if (Event.current.type == EventType.Used)
            return;
        GUILayoutUtility.current.layoutGroups.Pop();
        GUILayoutUtility.current.topLevel = (GUILayoutGroup)GUILayoutUtility.current.layoutGroups.Peek();
        GUI.EndGroup();
    }

    public static Vector2 BeginScrollView(Vector2 scrollPosition, params GUILayoutOption[] options)
    {
        GUISkin skin = GUI.skin;
        return BeginScrollView(scrollPosition, false, false, skin.horizontalScrollbar, skin.verticalScrollbar,
                               skin.scrollView, options);
    }

    // The view takes all the room it is given; its content is laid out inside at the content's size.
    public static Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                          GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar,
                                          GUIStyle background, params GUILayoutOption[] options)
    {
        GUIUtility.CheckOnGUI();
        GUIScrollGroup group =
            (GUIScrollGroup)GUILayoutUtility.BeginLayoutGroup(background, null, typeof(GUIScrollGroup));
        if (Event.current.type == EventType.Layout)
        {
            group.resetCoords = true;
            group.isVertical = true;
            group.stretchWidth = 1;
            group.stretchHeight = 1;
            group.verticalScrollbar = verticalScrollbar;
            group.horizontalScrollbar = horizontalScrollbar;
            group.needsVerticalScrollbar = alwaysShowVertical;
            group.needsHorizontalScrollbar = alwaysShowHorizontal;
            group.ApplyOptions(options);
        }
        return GUI.BeginScrollView(group.rect, scrollPosition, new Rect(0, 0, group.clientWidth, group.clientHeight),
                                   alwaysShowHorizontal, alwaysShowVertical, horizontalScrollbar, verticalScrollbar,
                                   background);
    }

    public static void EndScrollView()
    {
        EndScrollView(true);
    }

    public static void EndScrollView(bool handleScrollWheel)
    {
        GUILayoutUtility.EndLayoutGroup();
        GUI.EndScrollView(handleScrollWheel);
    }

    public static Rect Window(int id, Rect screenRect, GUI.WindowFunction func, string text,
                              params GUILayoutOption[] options)
    {
        return DoWindow(id, screenRect, func, GUIContent.Temp(text), GUI.skin.window, options);
    }

    private static Rect DoWindow(int id, Rect screenRect, GUI.WindowFunction func, GUIContent content,
                                 GUIStyle style, GUILayoutOption[] options)
    {
        GUIUtility.CheckOnGUI();
        WindowLayoutWrapper wrapper = new WindowLayoutWrapper(func, screenRect, content, options, style);
        return GUI.Window(id, screenRect, wrapper.DoWindow, content, style);
    }

    public static GUILayoutOption Width(float width)
    {
        return new GUILayoutOption(GUILayoutOption.Kind.fixedWidth, width);
    }

    public static GUILayoutOption Height(float height)
    {
        return new GUILayoutOption(GUILayoutOption.Kind.fixedHeight, height);
    }
}
}
