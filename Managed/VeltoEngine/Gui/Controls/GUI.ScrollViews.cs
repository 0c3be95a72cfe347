namespace VeltoEngine
{
// A scroll view shows part of a larger content rectangle, adds scrollbars when the content does not fit, clips and
// offsets what is drawn between its begin and end, and scrolls with the wheel. The caller owns the scroll position;
// the state only carries changes made here (the wheel, ScrollTo) to the next begin call.
public partial class GUI
{
    // Kept as the state object of the scroll view's control ID.
    internal sealed class ScrollViewState
    {
        public Rect position;
        public Rect visibleRect;
        public Rect viewRect;
        public Vector2 scrollPosition;
        public bool apply = false;

        // Where the content's (0, 0) was on screen at the begin call, so that ScrollTo can take any rectangle.
        public Vector2 contentOrigin;

        // Scrolls as little as needed to show the rectangle, given in content coordinates.
        public void ScrollTo(Rect target)
        {
            Vector2 s = scrollPosition;
            Rect r = new Rect(visibleRect.x + s.x, visibleRect.y + s.y, visibleRect.width, visibleRect.height);
            if (target.xMax > r.xMax)
                s.x += target.xMax - r.xMax;
            if (target.x < r.x)
                s.x -= r.x - target.x;
            if (target.yMax > r.yMax)
                s.y += target.yMax - r.yMax;
            if (target.y < r.y)
                s.y -= r.y - target.y;
            scrollPosition = s;
            apply = true;
        }
    }

    // The wheel scrolls this many points for each unit of its delta.
    private const float kScrollWheelStep = 20;

    public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect)
    {
        return BeginScrollView(position, scrollPosition, viewRect, false, false, skin.horizontalScrollbar,
                               skin.verticalScrollbar, skin.scrollView);
    }

    public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                          bool alwaysShowHorizontal, bool alwaysShowVertical)
    {
        return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                               skin.horizontalScrollbar, skin.verticalScrollbar, skin.scrollView);
    }

    public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                          GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
    {
        return BeginScrollView(position, scrollPosition, viewRect, false, false, horizontalScrollbar,
                               verticalScrollbar, skin.scrollView);
    }

    public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                          bool alwaysShowHorizontal, bool alwaysShowVertical,
                                          GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
    {
        return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                               horizontalScrollbar, verticalScrollbar, null);
    }

    // Returns the scroll position to store.
    public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                          bool alwaysShowHorizontal, bool alwaysShowVertical,
                                          GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar,
                                          GUIStyle background)
    {
        GUIUtility.CheckOnGUI();
        int id = GUIUtility.GetControlID(scrollViewHint, FocusType.Passive);
        ScrollViewState state = (ScrollViewState)GUIUtility.GetStateObject(typeof(ScrollViewState), id);
        if (state.apply)
        {
            scrollPosition = state.scrollPosition;
            state.apply = false;
        }
        state.position = position;
        state.scrollPosition = scrollPosition;
        state.visibleRect = new Rect(viewRect.x, viewRect.y, position.width, position.height);
        state.viewRect = viewRect;
        openScrollViews.Push(state);

        Rect clip = position;
        switch (Event.current.type)
        {
        case EventType.Layout:
            TakeScrollbarIDs();
            TakeScrollbarIDs();
            break;
        case EventType.Used:
            break;
        default:
            scrollPosition = DoScrollbars(state, position, scrollPosition, viewRect, alwaysShowHorizontal,
                                          alwaysShowVertical, horizontalScrollbar, verticalScrollbar, background,
                                          ref clip);
            break;
        }
        GUIClip.Push(clip,
                     new Vector2(Mathf.Round(-scrollPosition.x - viewRect.x), Mathf.Round(-scrollPosition.y - viewRect.y)),
                     Vector2.zero, false);
        Rect origin = GUIClip.Unclip(new Rect(0, 0, 0, 0));
        state.contentOrigin = new Vector2(origin.x, origin.y);
        return scrollPosition;
    }

    // The IDs that a scrollbar and its two arrows take, for a pass that shows no bar.
    private static void TakeScrollbarIDs()
    {
        GUIUtility.GetControlID(sliderHint, FocusType.Passive);
        GUIUtility.GetControlID(repeatButtonHint, FocusType.Passive);
        GUIUtility.GetControlID(repeatButtonHint, FocusType.Passive);
    }

    // Which bars the content needs (a horizontal bar can make room short enough to need the vertical one, and the
    // other way round), the background, and the bars themselves; `clip` loses the room the bars take.
    private static Vector2 DoScrollbars(ScrollViewState state, Rect position, Vector2 scrollPosition, Rect viewRect,
                                        bool alwaysShowHorizontal, bool alwaysShowVertical, GUIStyle hbar,
                                        GUIStyle vbar, GUIStyle background, ref Rect clip)
    {
        bool needsHorizontal = alwaysShowHorizontal;
        bool needsVertical = alwaysShowVertical;
        if (needsHorizontal || viewRect.width > clip.width)
        {
            ReserveHorizontalBar(state, position, hbar, ref clip);
            needsHorizontal = true;
        }
        if (needsVertical || viewRect.height > clip.height)
        {
            state.visibleRect.width = position.width - vbar.fixedWidth + vbar.margin.left;
            clip.width -= vbar.fixedWidth + vbar.margin.left;
            needsVertical = true;
            if (!needsHorizontal && viewRect.width > clip.width)
            {
                ReserveHorizontalBar(state, position, hbar, ref clip);
                needsHorizontal = true;
            }
        }

        Event current = Event.current;
        if (current.type == EventType.Repaint && background != null && !ReferenceEquals(background, GUIStyle.none))
            background.Draw(position, position.Contains(current.mousePosition), false, needsHorizontal && needsVertical,
                            false);

        if (needsHorizontal && !ReferenceEquals(hbar, GUIStyle.none))
        {
            scrollPosition.x = HorizontalScrollbar(
                new Rect(position.x, position.yMax - hbar.fixedHeight, clip.width, hbar.fixedHeight), scrollPosition.x,
                clip.width, 0, viewRect.width, hbar);
        }
        else
        {
            TakeScrollbarIDs();
            scrollPosition.x = !ReferenceEquals(hbar, GUIStyle.none)
                                   ? 0
                                   : Mathf.Clamp(scrollPosition.x, 0, Mathf.Max(viewRect.width - position.width, 0));
        }

        if (needsVertical && !ReferenceEquals(vbar, GUIStyle.none))
        {
            scrollPosition.y = VerticalScrollbar(
                new Rect(clip.xMax + vbar.margin.left, clip.y, vbar.fixedWidth, clip.height), scrollPosition.y,
                clip.height, 0, viewRect.height, vbar);
        }
        else
        {
            TakeScrollbarIDs();
            scrollPosition.y = !ReferenceEquals(vbar, GUIStyle.none)
                                   ? 0
                                   : Mathf.Clamp(scrollPosition.y, 0, Mathf.Max(viewRect.height - position.height, 0));
        }
        return scrollPosition;
    }

    private static void ReserveHorizontalBar(ScrollViewState state, Rect position, GUIStyle hbar, ref Rect clip)
    {
        state.visibleRect.height = position.height - hbar.fixedHeight + hbar.margin.top;
        clip.height -= hbar.fixedHeight + hbar.margin.top;
    }

    public static void EndScrollView()
    {
        EndScrollView(true);
    }

    // Closes the innermost scroll view; a wheel event over it scrolls it at the next begin call.
    public static void EndScrollView(bool handleScrollWheel)
    {
        ScrollViewState state = (ScrollViewState)openScrollViews.Peek();
        GUIUtility.CheckOnGUI();
        GUIClip.Pop();
        openScrollViews.Pop();
        Event current = Event.current;
        if (handleScrollWheel && current.type == EventType.ScrollWheel && state.position.Contains(current.mousePosition))
        {
            Vector2 delta = current.delta;
            state.scrollPosition.x = Mathf.Clamp(state.scrollPosition.x + delta.x * kScrollWheelStep, 0,
                                                 state.viewRect.width - state.visibleRect.width);
            state.scrollPosition.y = Mathf.Clamp(state.scrollPosition.y + delta.y * kScrollWheelStep, 0,
                                                 state.viewRect.height - state.visibleRect.height);
            state.apply = true;
            current.Use();
        }
    }

    internal static ScrollViewState GetTopScrollView()
    {
        if (openScrollViews.Count != 0)
            return (ScrollViewState)openScrollViews.Peek();
        return null;
    }

    // Scrolls the innermost open scroll view so that the rectangle, in the current coordinates, comes into view.
    public static void ScrollTo(Rect position)
    {
        ScrollViewState view = GetTopScrollView();
        if (view == null)
            return;
        Rect onScreen = GUIClip.Unclip(position);
        view.ScrollTo(new Rect(onScreen.x - view.contentOrigin.x, onScreen.y - view.contentOrigin.y, onScreen.width,
                               onScreen.height));
    }

    // Drops the scroll views that a pass or a window function left open when it threw.
    internal static void CloseScrollViewsAbove(int count)
    {
        while (openScrollViews.Count > count)
            openScrollViews.Pop();
    }
}
}
