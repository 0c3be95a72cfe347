namespace VeltoEngine
{
// Cursor moves, which drop the selection, and selection changes, which move the cursor alone.
public partial class TextEditor
{
    private const int kCharacterClassWord = 0;
    private const int kCharacterClassOther = 1;
    private const int kCharacterClassWhiteSpace = 3;

    // Far enough right to reach the end of any line.
    private const float kLineEndReach = 5000;

    // How far below the cursor a move down looks, beyond one line.
    private const float kLineDownReach = 5;

    public void MoveLeft()
    {
        if (hasSelection)
            cursorIndex = selectIndex = lowerEnd;
        else
            cursorIndex = selectIndex = Mathf.Max(cursorIndex - 1, 0);
        ClearCursorPos();
    }

    public void MoveRight()
    {
        if (hasSelection)
        {
            cursorIndex = selectIndex = upperEnd;
        }
        else
        {
            cursorIndex = selectIndex = cursorIndex + 1;
            UpdateFocusAndClamp();
        }
        ClearCursorPos();
    }

    // Up and down start from the end of the selection that is higher or lower on screen.
    public void MoveUp()
    {
        cursorIndex = selectIndex = lowerEnd;
        UpdateGraphicalCursorPositions();
        graphicalCursorPos.y -= 1;
        cursorIndex = selectIndex = StringIndexAt(graphicalCursorPos);
        if (cursorIndex <= 0)
            ClearCursorPos();
    }

    public void MoveDown()
    {
        cursorIndex = selectIndex = upperEnd;
        UpdateGraphicalCursorPositions();
        graphicalCursorPos.y += style.lineHeight + kLineDownReach;
        cursorIndex = selectIndex = StringIndexAt(graphicalCursorPos);
        if (cursorIndex == text.Length)
            ClearCursorPos();
    }

    public void MoveLineStart()
    {
        int from = lowerEnd;
        cursorIndex = selectIndex = from > 0 ? LineFeedBackward(from - 1) + 1 : 0;
    }

    public void MoveLineEnd()
    {
        cursorIndex = selectIndex = LineFeedForwardOrEnd(upperEnd);
    }

    public void MoveGraphicalLineStart()
    {
        cursorIndex = selectIndex = GetGraphicalLineStart(lowerEnd);
    }

    public void MoveGraphicalLineEnd()
    {
        cursorIndex = selectIndex = GetGraphicalLineEnd(upperEnd);
    }

    public void MoveTextStart()
    {
        cursorIndex = selectIndex = 0;
    }

    public void MoveTextEnd()
    {
        cursorIndex = selectIndex = text.Length;
    }

    public void MoveParagraphForward()
    {
        int from = upperEnd;
        if (from < text.Length)
            cursorIndex = selectIndex = LineFeedForwardOrEnd(from + 1);
        else
            cursorIndex = from;
    }

    public void MoveParagraphBackward()
    {
        int from = lowerEnd;
        cursorIndex = selectIndex = from >= 2 ? LineFeedBackward(from - 2) + 1 : 0;
    }

    public void MoveWordRight()
    {
        cursorIndex = selectIndex = FindWordEndForward(upperEnd);
        ClearCursorPos();
    }

    public void MoveWordLeft()
    {
        cursorIndex = selectIndex = FindWordStartBackward(lowerEnd);
    }

    public void MoveToStartOfNextWord()
    {
        ClearCursorPos();
        if (hasSelection)
            MoveRight();
        else
            cursorIndex = selectIndex = FindStartOfNextWord(cursorIndex);
    }

    public void MoveToStartOfPreviousWord()
    {
        ClearCursorPos();
        if (hasSelection)
            MoveLeft();
        else
            cursorIndex = selectIndex = FindStartOfPreviousWord(cursorIndex);
    }

    // After SelectCurrentWord, the first step left or right starts from the end of the word it goes towards.
    public void SelectLeft()
    {
        if (m_JustSelected && cursorIndex > selectIndex)
            SwapCursorAndAnchor();
        m_JustSelected = false;
        if (cursorIndex > 0)
            cursorIndex--;
    }

    public void SelectRight()
    {
        if (m_JustSelected && cursorIndex < selectIndex)
            SwapCursorAndAnchor();
        m_JustSelected = false;
        if (cursorIndex < text.Length)
            cursorIndex++;
    }

    private void SwapCursorAndAnchor()
    {
        int cursor = cursorIndex;
        cursorIndex = selectIndex;
        selectIndex = cursor;
    }

    public void SelectUp()
    {
        UpdateGraphicalCursorPositions();
        graphicalCursorPos.y -= 1;
        cursorIndex = StringIndexAt(graphicalCursorPos);
    }

    public void SelectDown()
    {
        UpdateGraphicalCursorPositions();
        graphicalCursorPos.y += style.lineHeight + kLineDownReach;
        cursorIndex = StringIndexAt(graphicalCursorPos);
    }

    public void SelectTextStart()
    {
        cursorIndex = 0;
    }

    public void SelectTextEnd()
    {
        cursorIndex = text.Length;
    }

    public void SelectGraphicalLineStart()
    {
        ClearCursorPos();
        cursorIndex = GetGraphicalLineStart(cursorIndex);
    }

    public void SelectGraphicalLineEnd()
    {
        ClearCursorPos();
        cursorIndex = GetGraphicalLineEnd(cursorIndex);
    }

    public void ExpandSelectGraphicalLineStart()
    {
        ClearCursorPos();
        if (cursorIndex < selectIndex)
        {
            cursorIndex = GetGraphicalLineStart(cursorIndex);
        }
        else
        {
            int cursor = cursorIndex;
            cursorIndex = GetGraphicalLineStart(selectIndex);
            selectIndex = cursor;
        }
    }

    public void ExpandSelectGraphicalLineEnd()
    {
        ClearCursorPos();
        if (cursorIndex > selectIndex)
        {
            cursorIndex = GetGraphicalLineEnd(cursorIndex);
        }
        else
        {
            int cursor = cursorIndex;
            cursorIndex = GetGraphicalLineEnd(selectIndex);
            selectIndex = cursor;
        }
    }

    public void SelectToStartOfNextWord()
    {
        ClearCursorPos();
        cursorIndex = FindStartOfNextWord(cursorIndex);
    }

    public void SelectToStartOfPreviousWord()
    {
        ClearCursorPos();
        cursorIndex = FindStartOfPreviousWord(cursorIndex);
    }

    // A word step that does not carry the cursor past the anchor.
    public void SelectWordRight()
    {
        ClearCursorPos();
        int anchor = selectIndex;
        if (cursorIndex < selectIndex)
        {
            selectIndex = cursorIndex;
            MoveWordRight();
            selectIndex = anchor;
            cursorIndex = cursorIndex < anchor ? cursorIndex : anchor;
            return;
        }
        selectIndex = cursorIndex;
        MoveWordRight();
        selectIndex = anchor;
    }

    public void SelectWordLeft()
    {
        ClearCursorPos();
        int anchor = selectIndex;
        if (cursorIndex > selectIndex)
        {
            selectIndex = cursorIndex;
            MoveWordLeft();
            selectIndex = anchor;
            cursorIndex = cursorIndex > anchor ? cursorIndex : anchor;
            return;
        }
        selectIndex = cursorIndex;
        MoveWordLeft();
        selectIndex = anchor;
    }

    public void SelectParagraphForward()
    {
        ClearCursorPos();
        bool wasBehind = cursorIndex < selectIndex;
        if (cursorIndex < text.Length)
        {
            cursorIndex = LineFeedForwardOrEnd(cursorIndex + 1);
            if (wasBehind && cursorIndex > selectIndex)
                cursorIndex = selectIndex;
        }
    }

    public void SelectParagraphBackward()
    {
        ClearCursorPos();
        bool wasInFront = cursorIndex > selectIndex;
        if (cursorIndex >= 2)
        {
            cursorIndex = LineFeedBackward(cursorIndex - 2) + 1;
            if (wasInFront && cursorIndex < selectIndex)
                cursorIndex = selectIndex;
        }
        else
        {
            selectIndex = cursorIndex = 0;
        }
    }

    public void SelectAll()
    {
        cursorIndex = 0;
        selectIndex = text.Length;
        ClearCursorPos();
    }

    public void SelectNone()
    {
        selectIndex = cursorIndex;
        ClearCursorPos();
    }

    public void SelectCurrentWord()
    {
        ClearCursorPos();
        int length = text.Length;
        selectIndex = cursorIndex;
        if (length == 0)
            return;
        if (cursorIndex >= length)
            cursorIndex = length - 1;
        if (selectIndex >= length)
            selectIndex = length - 1;
        cursorIndex = FindEndOfClassRun(cursorIndex, 1);
        selectIndex = FindEndOfClassRun(selectIndex, -1);
        m_JustSelected = true;
    }

    public void SelectCurrentParagraph()
    {
        ClearCursorPos();
        int length = text.Length;
        if (cursorIndex < length)
        {
            int lineFeed = LineFeedForward(cursorIndex);
            cursorIndex = lineFeed < 0 ? length : lineFeed + 1;
        }
        if (selectIndex != 0)
            selectIndex = LineFeedBackward(selectIndex - 1) + 1;
    }

    public int FindStartOfNextWord(int p)
    {
        string t = text;
        int length = t.Length;
        if (p >= length)
            return p;
        int characterClass = ClassifyCharacter(t[p]);
        if (characterClass == kCharacterClassWhiteSpace)
        {
            if (t[p] == '\t' || t[p] == kLineFeed)
                return p + 1;
        }
        else
        {
            while (p < length && ClassifyCharacter(t[p]) == characterClass)
                p++;
        }
        if (p < length && t[p] == ' ')
        {
            while (p < length && ClassifyCharacter(t[p]) == kCharacterClassWhiteSpace)
                p++;
        }
        return p;
    }

    public int FindStartOfPreviousWord(int p)
    {
        if (p <= 0)
            return 0;
        string t = text;
        if (p > t.Length)
            p = t.Length;
        p--;
        while (p > 0 && t[p] == ' ')
            p--;
        int characterClass = ClassifyCharacter(t[p]);
        if (characterClass == kCharacterClassWhiteSpace)
            return p;
        while (p > 0 && ClassifyCharacter(t[p - 1]) == characterClass)
            p--;
        return p;
    }

    // The far end of the run of characters of one class that holds `p`, going in direction `dir` (1 or -1).
    public int FindEndOfClassRun(int p, int dir)
    {
        string t = text;
        int length = t.Length;
        if (p < 0 || p >= length)
            return p;
        int characterClass = ClassifyCharacter(t[p]);
        do
        {
            p += dir;
            if (p < 0)
                return 0;
            if (p >= length)
                return length;
        } while (ClassifyCharacter(t[p]) == characterClass);
        return dir == 1 ? p : p + 1;
    }

    public int FindWordEndForward(int p)
    {
        string t = text;
        int length = t.Length;
        while (p < length && !IsWordCharacter(t[p]))
            p++;
        while (p < length && IsWordCharacter(t[p]))
            p++;
        return p;
    }

    public int FindWordStartBackward(int p)
    {
        string t = text;
        if (p > t.Length)
            p = t.Length;
        p--;
        while (p > 0 && !IsWordCharacter(t[p]))
            p--;
        while (p >= 0 && IsWordCharacter(t[p]))
            p--;
        return p + 1;
    }

    public static int ClassifyCharacter(char c)
    {
        if (char.IsWhiteSpace(c))
            return kCharacterClassWhiteSpace;
        if (IsWordCharacter(c))
            return kCharacterClassWord;
        return kCharacterClassOther;
    }

    public static bool IsWordCharacter(char c)
    {
        return char.IsLetterOrDigit(c) || c == '\'';
    }
}
}
