namespace VeltoEngine
{
// Toolbars (one row of buttons) and selection grids (rows of a given column count): one control whose cells come
// from its style's margins and fixed size. A release over the grid selects the cell under the pointer, or the
// nearest; the selected cell is drawn last, with the on look.
public partial class GUI
{
    // A toolbar draws its first, inner and last buttons with the skin's styles of the button style's name and these.
    private const string kFirstButtonSuffix = "left";
    private const string kMidButtonSuffix = "mid";
    private const string kLastButtonSuffix = "right";

    // Farther than any cell can be.
    private const float kNoNearestCell = 10000000.0f;

    public static int Toolbar(Rect position, int selected, string[] texts)
    {
        return Toolbar(position, selected, GUIContent.Temp(texts), skin.button);
    }

    public static int Toolbar(Rect position, int selected, Texture[] images)
    {
        return Toolbar(position, selected, GUIContent.Temp(images), skin.button);
    }

    public static int Toolbar(Rect position, int selected, GUIContent[] contents)
    {
        return Toolbar(position, selected, contents, skin.button);
    }

    public static int Toolbar(Rect position, int selected, string[] texts, GUIStyle style)
    {
        return Toolbar(position, selected, GUIContent.Temp(texts), style);
    }

    public static int Toolbar(Rect position, int selected, Texture[] images, GUIStyle style)
    {
        return Toolbar(position, selected, GUIContent.Temp(images), style);
    }

    public static int Toolbar(Rect position, int selected, GUIContent[] contents, GUIStyle style)
    {
        GUIStyle firstStyle;
        GUIStyle midStyle;
        GUIStyle lastStyle;
        FindEdgeStyles(ref style, out firstStyle, out midStyle, out lastStyle, kFirstButtonSuffix, kMidButtonSuffix,
                       kLastButtonSuffix);
        return DoButtonGrid(position, selected, contents, contents.Length, style, firstStyle, midStyle, lastStyle);
    }

    public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount)
    {
        return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, null);
    }

    public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount)
    {
        return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, null);
    }

    public static int SelectionGrid(Rect position, int selected, GUIContent[] content, int xCount)
    {
        return SelectionGrid(position, selected, content, xCount, null);
    }

    public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount, GUIStyle style)
    {
        return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, style);
    }

    public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount, GUIStyle style)
    {
        return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, style);
    }

    public static int SelectionGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style)
    {
        if (style == null)
            style = skin.button;
        return DoButtonGrid(position, selected, contents, xCount, style, style, style, style);
    }

    internal static void FindEdgeStyles(ref GUIStyle style, out GUIStyle firstStyle, out GUIStyle midStyle,
                                        out GUIStyle lastStyle, string firstSuffix, string midSuffix,
                                        string lastSuffix)
    {
        GUISkin current = skin;
        if (style == null)
            style = current.button;
        string name = style.name;
        midStyle = current.FindStyle(name + midSuffix) ?? style;
        firstStyle = current.FindStyle(name + firstSuffix) ?? midStyle;
        lastStyle = current.FindStyle(name + lastSuffix) ?? midStyle;
    }

    // The spacing of one row: neighbouring margins collapse to the larger one.
    internal static int CalcTotalHorizSpacing(int xCount, GUIStyle style, GUIStyle firstStyle, GUIStyle midStyle,
                                              GUIStyle lastStyle)
    {
        if (xCount < 2)
            return 0;
        if (xCount == 2)
            return Mathf.Max(firstStyle.margin.right, lastStyle.margin.left);
        int midSpacing = Mathf.Max(midStyle.margin.left, midStyle.margin.right);
        return Mathf.Max(firstStyle.margin.right, midStyle.margin.left) +
               Mathf.Max(midStyle.margin.right, lastStyle.margin.left) + midSpacing * (xCount - 3);
    }

    // Returns the new selection. A release that finds no cell at all keeps the old one.
    internal static int DoButtonGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style,
                                     GUIStyle firstStyle, GUIStyle midStyle, GUIStyle lastStyle)
    {
        GUIUtility.CheckOnGUI();
        int count = contents.Length;
        if (count == 0)
            return selected;
        int id = GUIUtility.GetControlID(buttonGridHint, FocusType.Native, position);
        int rows = count / xCount;
        if (count % xCount != 0)
            rows++;
        float totalHorizSpacing = CalcTotalHorizSpacing(xCount, style, firstStyle, midStyle, lastStyle);
        float totalVerticalSpacing = Mathf.Max(style.margin.top, style.margin.bottom) * (rows - 1);
        float cellWidth = (position.width - totalHorizSpacing) / xCount;
        float cellHeight = (position.height - totalVerticalSpacing) / rows;
        if (style.fixedWidth != 0)
            cellWidth = style.fixedWidth;
        if (style.fixedHeight != 0)
            cellHeight = style.fixedHeight;

        Event current = Event.current;
        switch (current.GetTypeForControl(id))
        {
        case EventType.MouseDown:
            if (position.Contains(current.mousePosition))
            {
                Rect[] rects = CalcButtonRects(position, count, xCount, cellWidth, cellHeight, style, firstStyle,
                                               midStyle, lastStyle, false);
                if (FindButtonUnderMouse(rects, current.mousePosition, true) != -1)
                {
                    GUIUtility.hotControl = id;
                    current.Use();
                }
            }
            return selected;
        case EventType.MouseDrag:
            if (GUIUtility.hotControl == id)
                current.Use();
            return selected;
        case EventType.MouseUp:
            if (GUIUtility.hotControl != id)
                return selected;
            GUIUtility.hotControl = 0;
            current.Use();
            Rect[] cells = CalcButtonRects(position, count, xCount, cellWidth, cellHeight, style, firstStyle, midStyle,
                                           lastStyle, false);
            int picked = FindButtonUnderMouse(cells, current.mousePosition, true);
            if (picked == -1)
                return selected;
            changed = true;
            return picked;
        case EventType.Repaint:
            DrawButtonGrid(position, selected, contents, xCount, id, cellWidth, cellHeight, style, firstStyle,
                           midStyle, lastStyle);
            return selected;
        default:
            return selected;
        }
    }

    private static void DrawButtonGrid(Rect position, int selected, GUIContent[] contents, int xCount, int id,
                                       float cellWidth, float cellHeight, GUIStyle style, GUIStyle firstStyle,
                                       GUIStyle midStyle, GUIStyle lastStyle)
    {
        int count = contents.Length;
        GUIClip.Push(position, Vector2.zero, Vector2.zero, false);
        Rect local = new Rect(0, 0, position.width, position.height);
        Rect[] rects = CalcButtonRects(local, count, xCount, cellWidth, cellHeight, style, firstStyle, midStyle,
                                       lastStyle, false);
        Vector2 mouse = Event.current.mousePosition;
        bool isHot = GUIUtility.hotControl == id;
        int hover = FindButtonUnderMouse(rects, mouse, isHot);
        GUIUtility.mouseUsed = GUIUtility.mouseUsed || local.Contains(mouse);
        bool hoverAllowed = (enabled || isHot) && (isHot || GUIUtility.hotControl == 0);

        GUIStyle selectedStyle = null;
        for (int i = 0; i < count; i++)
        {
            GUIStyle cellStyle = CellStyle(i, count, style, firstStyle, midStyle, lastStyle);
            if (i == selected)
            {
                selectedStyle = cellStyle;
                continue;
            }
            cellStyle.Draw(rects[i], contents[i], i == hover && hoverAllowed, isHot && enabled, false, false);
        }
        if (selected >= 0 && selected < count)
            selectedStyle.Draw(rects[selected], contents[selected], selected == hover && hoverAllowed, isHot, true,
                               false);
        GUIClip.Pop();
    }

    private static GUIStyle CellStyle(int i, int count, GUIStyle style, GUIStyle firstStyle, GUIStyle midStyle,
                                      GUIStyle lastStyle)
    {
        if (count == 1)
            return style;
        if (i == 0)
            return firstStyle;
        if (i == count - 1)
            return lastStyle;
        return midStyle;
    }

    // Cells in reading order; x and width snap to whole units so that neighbours meet without a gap.
    internal static Rect[] CalcButtonRects(Rect position, int count, int xCount, float cellWidth, float cellHeight,
                                           GUIStyle style, GUIStyle firstStyle, GUIStyle midStyle,
                                           GUIStyle lastStyle, bool addBorders)
    {
        Rect[] rects = new Rect[count];
        float x = position.x;
        float y = position.y;
        int column = 0;
        GUIStyle currentStyle = count == 1 ? style : firstStyle;
        for (int i = 0; i < count; i++)
        {
            Rect r = new Rect(x, y, cellWidth, cellHeight);
            if (addBorders)
                r = currentStyle.margin.Add(r);
            r.width = Mathf.Round(r.x + r.width) - Mathf.Round(r.x);
            r.x = Mathf.Round(r.x);
            rects[i] = r;

            GUIStyle nextStyle = i == count - 2 ? lastStyle : midStyle;
            x += cellWidth + Mathf.Max(currentStyle.margin.right, nextStyle.margin.left);
            column++;
            if (column >= xCount)
            {
                column = 0;
                y += cellHeight + Mathf.Max(style.margin.top, style.margin.bottom);
                x = position.x;
            }
            currentStyle = nextStyle;
        }
        return rects;
    }

    // The first cell holding the point; else, when asked, the nearest (ties keep the earlier one); else -1.
    internal static int FindButtonUnderMouse(Rect[] rects, Vector2 point, bool findNearest)
    {
        for (int i = 0; i < rects.Length; i++)
        {
            if (rects[i].Contains(point))
                return i;
        }
        if (!findNearest)
            return -1;
        float best = kNoNearestCell;
        int nearest = -1;
        for (int i = 0; i < rects.Length; i++)
        {
            Rect r = rects[i];
            Vector2 clamped = new Vector2(Mathf.Clamp(point.x, r.x, r.xMax), Mathf.Clamp(point.y, r.y, r.yMax));
            float distance = (point - clamped).sqrMagnitude;
            if (distance < best)
            {
                nearest = i;
                best = distance;
            }
        }
        return nearest;
    }
}
}
