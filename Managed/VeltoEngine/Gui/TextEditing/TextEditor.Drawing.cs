namespace VeltoEngine
{
// Where the text's characters are on screen: the cursor's pixel position, mouse selection, and drawing the text with
// its cursor, selection and input-method composition, scrolled so that the cursor stays in view.
public partial class TextEditor
{
    public void UpdateGraphicalCursorPositions()
    {
        graphicalCursorPos = style.GetCursorPixelPosition(position, content, cursorIndex);
        graphicalSelectCursorPos = style.GetCursorPixelPosition(position, content, selectIndex);
    }

    private int StringIndexAt(Vector2 point)
    {
        return style.GetCursorStringIndex(position, content, point);
    }

    public int GetGraphicalLineStart(int p)
    {
        Vector2 point = style.GetCursorPixelPosition(position, content, p);
        point.x = 0;
        return StringIndexAt(point);
    }

    public int GetGraphicalLineEnd(int p)
    {
        Vector2 point = style.GetCursorPixelPosition(position, content, p);
        point.x += kLineEndReach;
        return StringIndexAt(point);
    }

    // Points are in the control's coordinates; the text's scroll is added before asking for an index.
    public void MoveCursorToPosition(Vector2 cursorPosition)
    {
        selectIndex = StringIndexAt(cursorPosition + scrollOffset);
        if (!Event.current.shift)
            cursorIndex = selectIndex;
        UpdateFocusAndClamp();
    }

    public void MoveAltCursorToPosition(Vector2 cursorPosition)
    {
        m_AltCursorIndex = StringIndexAt(cursorPosition + scrollOffset);
        UpdateFocusAndClamp();
    }

    public bool IsOverSelection(Vector2 cursorPosition)
    {
        int p = StringIndexAt(cursorPosition + scrollOffset);
        return p < upperEnd && p > lowerEnd;
    }

    // With whole-unit dragging the selection keeps the word or paragraph where the drag began.
    public void SelectToPosition(Vector2 cursorPosition)
    {
        int p = StringIndexAt(cursorPosition + scrollOffset);
        if (!m_DragSelectsWholeUnits)
        {
            cursorIndex = p;
            return;
        }
        if (m_DragSnapUnit == DragSnapping.Words)
            SelectWordsTo(p);
        else
            SelectParagraphsTo(p);
    }

    private void SelectWordsTo(int p)
    {
        if (p < m_DragStartIndex)
        {
            cursorIndex = FindEndOfClassRun(p, -1);
            selectIndex = FindEndOfClassRun(m_DragStartIndex, 1);
            return;
        }
        int last = text.Length - 1;
        if (p > last)
            p = Mathf.Max(last, 0);
        cursorIndex = FindEndOfClassRun(p, 1);
        selectIndex = FindEndOfClassRun(m_DragStartIndex - 1, -1);
    }

    private void SelectParagraphsTo(int p)
    {
        if (p < m_DragStartIndex)
        {
            cursorIndex = p > 0 ? LineFeedBackward(p - 2) + 1 : 0;
            int lineFeed = LineFeedForward(m_DragStartIndex);
            selectIndex = lineFeed < 0 ? text.Length : lineFeed + 1;
            return;
        }
        if (p < text.Length)
        {
            int lineFeed = LineFeedForward(p + 1);
            cursorIndex = lineFeed < 0 ? text.Length : lineFeed + 1;
        }
        else
        {
            cursorIndex = text.Length;
        }
        selectIndex = LineFeedBackward(m_DragStartIndex - 2) + 1;
    }

    public void SetDragSnapping(bool snapping)
    {
        m_DragSelectsWholeUnits = snapping;
        m_DragStartIndex = cursorIndex;
    }

    public void SetDragSnapUnit(byte unit)
    {
        m_DragSnapUnit = unit == 0 ? DragSnapping.Words : DragSnapping.Paragraphs;
    }

    // Drops the selected text where the alternative cursor is.
    public void MoveSelectionToAltCursor()
    {
        if (m_AltCursorIndex == -1)
            return;
        int p = m_AltCursorIndex;
        string selected = SelectedText;
        text = text.Insert(p, selected);
        if (p < cursorIndex)
        {
            cursorIndex += selected.Length;
            selectIndex += selected.Length;
        }
        DeleteSelection();
        selectIndex = cursorIndex = p;
        ClearCursorPos();
    }

    public void DrawCursor(string newText)
    {
        string realText = text;
        int cursorPos = cursorIndex;
        string composition = Input.compositionString;
        bool composing = composition.Length > 0;
        if (composing)
        {
            int anchor = Mathf.Min(selectIndex, newText.Length);
            int cursor = Mathf.Min(cursorIndex, anchor);
            content.text = newText.Substring(0, cursor) + composition + newText.Substring(anchor);
        }
        else
        {
            content.text = newText;
        }

        graphicalCursorPos =
            style.GetCursorPixelPosition(new Rect(0, 0, position.width, position.height), content, cursorPos);
        float lineHeight = style.lineHeight;
        Input.compositionCursorPos = graphicalCursorPos + new Vector2(position.x, position.y + lineHeight);
        ScrollToCursor(lineHeight);

        Vector2 originalContentOffset = style.contentOffset;
        style.contentOffset = originalContentOffset - scrollOffset;
        style.Internal_clipOffset = scrollOffset;
        if (composing)
            style.DrawWithTextSelection(position, content, controlID, cursorIndex, cursorIndex + composition.Length,
                                        true);
        else
            style.DrawWithTextSelection(position, content, controlID, cursorIndex, selectIndex);
        if (m_AltCursorIndex != -1)
            style.DrawCursor(position, content, controlID, m_AltCursorIndex);
        style.contentOffset = originalContentOffset;
        style.Internal_clipOffset = Vector2.zero;
        content.text = realText;
    }

    // Keeps the cursor inside the text area, less its padding.
    private void ScrollToCursor(float lineHeight)
    {
        RectOffset padding = style.padding;
        Rect area = padding.Remove(position);
        float contentWidth = style.CalcSize(content).x;
        float contentHeight = style.CalcHeight(content, position.width);

        if (contentWidth < position.width)
        {
            scrollOffset.x = 0;
        }
        else
        {
            if (scrollOffset.x + area.width < graphicalCursorPos.x + 1)
                scrollOffset.x = graphicalCursorPos.x - area.width;
            if (graphicalCursorPos.x < scrollOffset.x + padding.left)
                scrollOffset.x = graphicalCursorPos.x - padding.left;
        }

        if (contentHeight < area.height)
        {
            scrollOffset.y = 0;
        }
        else
        {
            if (scrollOffset.y + area.height + padding.top < graphicalCursorPos.y + lineHeight)
                scrollOffset.y = graphicalCursorPos.y - area.height - padding.top + lineHeight;
            if (graphicalCursorPos.y < scrollOffset.y + padding.top)
                scrollOffset.y = graphicalCursorPos.y - padding.top;
        }

        if (scrollOffset.y > 0 && contentHeight - scrollOffset.y < area.height)
            scrollOffset.y = contentHeight - area.height - padding.top - padding.bottom;
        if (scrollOffset.y < 0)
            scrollOffset.y = 0;
    }
}
}
