namespace VeltoEngine
{
// The editing state of one text control: its text, the cursor and the selection anchor (UTF-16 indices from 0 to the
// text's length), the scroll of the text inside the control, a backup for undo, and the state of mouse selection.
// The text field keeps one per control ID as its GUI state object. Main thread only.
public partial class TextEditor
{
    public TouchScreenKeyboard onScreenKeyboard;
    public GUIContent content = new GUIContent();
    public GUIStyle style = GUIStyle.none;
    private string m_BackupText;
    public int cursorIndex;
    public int selectIndex;
    public int controlID;
    public Rect position;
    public bool multiline;
    public bool isPasswordField;
    public bool hasFocus;
    public Vector2 scrollOffset = Vector2.zero;
    public Vector2 graphicalCursorPos;
    public Vector2 graphicalSelectCursorPos;
    private bool m_DragSelectsWholeUnits;
    private int m_DragStartIndex;
    private DragSnapping m_DragSnapUnit;
    private bool m_JustSelected;
    private int m_AltCursorIndex = -1;
    private int m_BackupCursorIndex;
    private int m_BackupSelectIndex;

    // Any value other than Words snaps to paragraphs.
    public enum DragSnapping : byte
    {
        Words = 0,
        Paragraphs = 1,
    }

    private const char kLineFeed = '\n';

    private string text
    {
        get { return content.text ?? ""; }
        set { content.text = value; }
    }

    public bool hasSelection
    {
        get { return cursorIndex != selectIndex; }
    }

    public string SelectedText
    {
        get
        {
            ClampIndices();
            if (cursorIndex == selectIndex)
                return "";
            return text.Substring(lowerEnd, upperEnd - lowerEnd);
        }
    }

    // The smaller and the larger of cursor and anchor.
    private int lowerEnd
    {
        get { return cursorIndex < selectIndex ? cursorIndex : selectIndex; }
    }

    private int upperEnd
    {
        get { return cursorIndex > selectIndex ? cursorIndex : selectIndex; }
    }

    public void OnFocus()
    {
        if (multiline)
            cursorIndex = selectIndex = 0;
        else
            SelectAll();
        hasFocus = true;
    }

    public void OnLostFocus()
    {
        hasFocus = false;
        scrollOffset = Vector2.zero;
    }

    // Notices a gain or loss of keyboard focus, then keeps the indices inside the text.
    public void UpdateFocusAndClamp()
    {
        int keyboardControl = GUIUtility.keyboardControl;
        if (hasFocus && controlID != keyboardControl)
            OnLostFocus();
        if (!hasFocus && controlID == keyboardControl)
            OnFocus();
        int length = text.Length;
        cursorIndex = Mathf.Clamp(cursorIndex, 0, length);
        selectIndex = Mathf.Clamp(selectIndex, 0, length);
        if (m_AltCursorIndex > length)
            m_AltCursorIndex = length;
    }

    public void ClearCursorPos()
    {
        m_AltCursorIndex = -1;
    }

    public void SaveBackup()
    {
        m_BackupText = text;
        m_BackupCursorIndex = cursorIndex;
        m_BackupSelectIndex = selectIndex;
    }

    public void Undo()
    {
        content.text = m_BackupText;
        cursorIndex = m_BackupCursorIndex;
        selectIndex = m_BackupSelectIndex;
    }

    private void ClampIndices()
    {
        int length = text.Length;
        if (cursorIndex > length)
            cursorIndex = length;
        if (selectIndex > length)
            selectIndex = length;
    }

    public bool DeleteSelection()
    {
        ClampIndices();
        if (cursorIndex == selectIndex)
            return false;
        int lower = lowerEnd;
        text = text.Remove(lower, upperEnd - lower);
        cursorIndex = selectIndex = lower;
        ClearCursorPos();
        return true;
    }

    public void ReplaceSelection(string replacement)
    {
        DeleteSelection();
        text = text.Insert(cursorIndex, replacement);
        cursorIndex = selectIndex = cursorIndex + replacement.Length;
        ClearCursorPos();
    }

    public void Insert(char c)
    {
        ReplaceSelection(c.ToString());
    }

    public bool Delete()
    {
        if (hasSelection)
            return DeleteSelection();
        if (cursorIndex < text.Length)
        {
            text = text.Remove(cursorIndex, 1);
            return true;
        }
        return false;
    }

    public bool Backspace()
    {
        if (hasSelection)
            return DeleteSelection();
        if (cursorIndex > 0)
        {
            text = text.Remove(cursorIndex - 1, 1);
            cursorIndex = selectIndex = cursorIndex - 1;
            ClearCursorPos();
            return true;
        }
        return false;
    }

    public bool DeleteWordBack()
    {
        if (hasSelection)
            return DeleteSelection();
        int start = FindStartOfPreviousWord(cursorIndex);
        if (start == cursorIndex)
            return false;
        text = text.Remove(start, cursorIndex - start);
        cursorIndex = selectIndex = start;
        return true;
    }

    public bool DeleteWordForward()
    {
        if (hasSelection)
            return DeleteSelection();
        if (cursorIndex >= text.Length)
            return false;
        text = text.Remove(cursorIndex, FindStartOfNextWord(cursorIndex) - cursorIndex);
        return true;
    }

    public bool DeleteLineBack()
    {
        if (hasSelection)
            return DeleteSelection();
        int start = LineFeedBackward(cursorIndex - 1) + 1;
        if (start == cursorIndex)
            return false;
        text = text.Remove(start, cursorIndex - start);
        cursorIndex = selectIndex = start;
        return true;
    }

    public void Copy()
    {
        if (!hasSelection || isPasswordField)
            return;
        GUIUtility.systemCopyBuffer = SelectedText;
    }

    public bool Cut()
    {
        if (isPasswordField)
            return false;
        Copy();
        return DeleteSelection();
    }

    public bool Paste()
    {
        string pasted = GUIUtility.systemCopyBuffer;
        if (string.IsNullOrEmpty(pasted))
            return false;
        ReplaceSelection(pasted);
        return true;
    }

    public bool CanPaste()
    {
        return !string.IsNullOrEmpty(GUIUtility.systemCopyBuffer);
    }

    // The index of the last line feed at or before `from`, or -1. A start past the end begins at the last character.
    private int LineFeedBackward(int from)
    {
        string t = text;
        if (from >= t.Length)
            from = t.Length - 1;
        for (int i = from; i >= 0; i--)
        {
            if (t[i] == kLineFeed)
                return i;
        }
        return -1;
    }

    // The index of the first line feed at or after `from`, or -1.
    private int LineFeedForward(int from)
    {
        string t = text;
        if (from < 0)
            from = 0;
        for (int i = from; i < t.Length; i++)
        {
            if (t[i] == kLineFeed)
                return i;
        }
        return -1;
    }

    // The first line feed at or after `from`, or the text's length.
    private int LineFeedForwardOrEnd(int from)
    {
        int found = LineFeedForward(from);
        return found < 0 ? text.Length : found;
    }
}
}
