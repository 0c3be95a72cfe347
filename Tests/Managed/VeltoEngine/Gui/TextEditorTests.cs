using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class TextEditorTests
{
    // No control has this ID, so an editor with it never gains keyboard focus.
    private const int kNotFocused = -7;

    private static TextEditor EditorOf(string text, int cursor, int anchor)
    {
        TextEditor editor = new TextEditor();
        editor.content.text = text;
        editor.cursorIndex = cursor;
        editor.selectIndex = anchor;
        editor.controlID = kNotFocused;
        return editor;
    }

    private static string Describe(TextEditor editor)
    {
        return editor.content.text + "|" + editor.cursorIndex + "|" + editor.selectIndex;
    }

    [TestCase("foo bar", 0, ExpectedResult = 4)]
    [TestCase("foo bar", 3, ExpectedResult = 4)]
    [TestCase("a\tb", 1, ExpectedResult = 2)]
    [TestCase("a\nb", 1, ExpectedResult = 2)]
    [TestCase("foo.bar", 0, ExpectedResult = 3)]
    [TestCase("foo", 3, ExpectedResult = 3)]
    [TestCase("a  \tb", 1, ExpectedResult = 4)]
    [TestCase("a\rb", 1, ExpectedResult = 1)]
    public int StartOfNextWord(string text, int from)
    {
        return EditorOf(text, 0, 0).FindStartOfNextWord(from);
    }

    [TestCase("foo bar", 7, ExpectedResult = 4)]
    [TestCase("foo bar", 4, ExpectedResult = 0)]
    [TestCase("it's x", 4, ExpectedResult = 0)]
    [TestCase("foo", 0, ExpectedResult = 0)]
    [TestCase("foo  bar", 5, ExpectedResult = 0)]
    [TestCase("a\tb", 2, ExpectedResult = 1)]
    public int StartOfPreviousWord(string text, int from)
    {
        return EditorOf(text, 0, 0).FindStartOfPreviousWord(from);
    }

    // Cursor and anchor after the operation, from the text, cursor and anchor before it.
    [TestCase("hello, world", 2, 2, TextEditor.TextEditOp.MoveLeft, ExpectedResult = "hello, world|1|1")]
    [TestCase("hello, world", 2, 7, TextEditor.TextEditOp.MoveLeft, ExpectedResult = "hello, world|2|2")]
    [TestCase("abc", 1, 1, TextEditor.TextEditOp.MoveLeft, ExpectedResult = "abc|0|0")]
    [TestCase("hello, world", 7, 2, TextEditor.TextEditOp.MoveRight, ExpectedResult = "hello, world|7|7")]
    [TestCase("abc", 3, 3, TextEditor.TextEditOp.MoveRight, ExpectedResult = "abc|3|3")]
    [TestCase("one\ntwo\nthree", 6, 6, TextEditor.TextEditOp.MoveLineStart, ExpectedResult = "one\ntwo\nthree|4|4")]
    [TestCase("one\ntwo\nthree", 4, 4, TextEditor.TextEditOp.MoveLineStart, ExpectedResult = "one\ntwo\nthree|4|4")]
    [TestCase("one\ntwo\nthree", 5, 5, TextEditor.TextEditOp.MoveLineEnd, ExpectedResult = "one\ntwo\nthree|7|7")]
    [TestCase("one\ntwo\nthree", 1, 5, TextEditor.TextEditOp.MoveLineEnd, ExpectedResult = "one\ntwo\nthree|7|7")]
    [TestCase("one\ntwo\nthree", 1, 1, TextEditor.TextEditOp.MoveParagraphForward,
              ExpectedResult = "one\ntwo\nthree|3|3")]
    [TestCase("one\ntwo\nthree", 9, 9, TextEditor.TextEditOp.MoveParagraphBackward,
              ExpectedResult = "one\ntwo\nthree|8|8")]
    [TestCase("one\ntwo\nthree", 8, 8, TextEditor.TextEditOp.MoveParagraphBackward,
              ExpectedResult = "one\ntwo\nthree|4|4")]
    [TestCase("ab\ncd", 5, 2, TextEditor.TextEditOp.MoveParagraphForward, ExpectedResult = "ab\ncd|5|2")]
    [TestCase("foo bar baz", 5, 5, TextEditor.TextEditOp.MoveWordRight, ExpectedResult = "foo bar baz|7|7")]
    [TestCase("foo bar baz", 5, 5, TextEditor.TextEditOp.MoveWordLeft, ExpectedResult = "foo bar baz|4|4")]
    [TestCase("foo bar baz", 9, 5, TextEditor.TextEditOp.MoveWordLeft, ExpectedResult = "foo bar baz|4|4")]
    [TestCase("foo bar", 5, 2, TextEditor.TextEditOp.MoveToStartOfPreviousWord, ExpectedResult = "foo bar|2|2")]
    [TestCase("foo bar", 0, 0, TextEditor.TextEditOp.MoveToStartOfNextWord, ExpectedResult = "foo bar|4|4")]
    [TestCase("foo bar", 3, 1, TextEditor.TextEditOp.SelectLeft, ExpectedResult = "foo bar|2|1")]
    [TestCase("foo bar", 7, 7, TextEditor.TextEditOp.SelectRight, ExpectedResult = "foo bar|7|7")]
    [TestCase("foo bar", 5, 5, TextEditor.TextEditOp.SelectTextStart, ExpectedResult = "foo bar|0|5")]
    [TestCase("foo bar baz", 1, 9, TextEditor.TextEditOp.SelectWordRight, ExpectedResult = "foo bar baz|3|9")]
    [TestCase("foo bar baz", 5, 2, TextEditor.TextEditOp.SelectWordRight, ExpectedResult = "foo bar baz|7|2")]
    [TestCase("foo bar baz", 10, 9, TextEditor.TextEditOp.SelectWordLeft, ExpectedResult = "foo bar baz|9|9")]
    [TestCase("ab\ncd", 1, 4, TextEditor.TextEditOp.SelectParagraphBackward, ExpectedResult = "ab\ncd|0|0")]
    [TestCase("ab\ncd\nef", 7, 4, TextEditor.TextEditOp.SelectParagraphBackward, ExpectedResult = "ab\ncd\nef|6|4")]
    [TestCase("ab\ncd\nef", 8, 7, TextEditor.TextEditOp.SelectParagraphBackward, ExpectedResult = "ab\ncd\nef|7|7")]
    [TestCase("ab\ncd\nef", 0, 1, TextEditor.TextEditOp.SelectParagraphForward, ExpectedResult = "ab\ncd\nef|1|1")]
    [TestCase("ab\ncd\nef", 3, 8, TextEditor.TextEditOp.SelectParagraphForward, ExpectedResult = "ab\ncd\nef|5|8")]
    [TestCase("abc", 1, 1, TextEditor.TextEditOp.SelectAll, ExpectedResult = "abc|0|3")]
    [TestCase("abc", 1, 3, TextEditor.TextEditOp.SelectNone, ExpectedResult = "abc|1|1")]
    [TestCase("abc", 0, 0, TextEditor.TextEditOp.Backspace, ExpectedResult = "abc|0|0")]
    [TestCase("abc", 2, 2, TextEditor.TextEditOp.Backspace, ExpectedResult = "ac|1|1")]
    [TestCase("abc", 3, 3, TextEditor.TextEditOp.Delete, ExpectedResult = "abc|3|3")]
    [TestCase("abc", 1, 1, TextEditor.TextEditOp.Delete, ExpectedResult = "ac|1|1")]
    [TestCase("abcdef", 4, 1, TextEditor.TextEditOp.Delete, ExpectedResult = "aef|1|1")]
    [TestCase("foo bar", 7, 7, TextEditor.TextEditOp.DeleteWordBack, ExpectedResult = "foo |4|4")]
    [TestCase("foo bar", 0, 0, TextEditor.TextEditOp.DeleteWordForward, ExpectedResult = "bar|0|0")]
    [TestCase("foo bar", 7, 7, TextEditor.TextEditOp.DeleteWordForward, ExpectedResult = "foo bar|7|7")]
    [TestCase("ab\ncd", 5, 5, TextEditor.TextEditOp.DeleteLineBack, ExpectedResult = "ab\n|3|3")]
    [TestCase("ab\ncd", 3, 3, TextEditor.TextEditOp.DeleteLineBack, ExpectedResult = "ab\ncd|3|3")]
    [TestCase("ab\ncd", 2, 2, TextEditor.TextEditOp.DeleteLineBack, ExpectedResult = "\ncd|0|0")]
    public string Operation(string text, int cursor, int anchor, TextEditor.TextEditOp op)
    {
        TextEditor editor = EditorOf(text, cursor, anchor);
        editor.PerformOperation(op);
        return Describe(editor);
    }

    // Gaining focus puts a multi-line editor's cursor at the start and selects all of a one-line editor's text.
    [TestCase(true, ExpectedResult = "abc|0|0")]
    [TestCase(false, ExpectedResult = "abc|0|3")]
    public string FocusStartsAtTheTopOrSelectsTheLine(bool multiline)
    {
        TextEditor editor = EditorOf("abc", 2, 2);
        editor.multiline = multiline;
        editor.OnFocus();
        return Describe(editor);
    }

    // Losing focus scrolls the text back to its start.
    [Test]
    public void LosingFocusScrollsBackToTheStart()
    {
        TextEditor editor = EditorOf("a long line", 11, 11);
        editor.OnFocus();
        editor.scrollOffset = new Vector2(40, 0);
        editor.OnLostFocus();
        Assert.IsFalse(editor.hasFocus);
        Assert.AreEqual(Vector2.zero, editor.scrollOffset);
    }

    // The editor notices focus the next time it looks: on gaining it a one-line field selects its text, on losing
    // it the scroll goes back.
    [Test]
    public void FocusIsNoticedWhenTheEditorLooks()
    {
        TextEditor editor = EditorOf("abc", 2, 2);
        editor.controlID = GUIUtility.keyboardControl;

        editor.UpdateFocusAndClamp();
        Assert.IsTrue(editor.hasFocus);
        Assert.AreEqual("abc|0|3", Describe(editor));

        editor.scrollOffset = new Vector2(30, 0);
        editor.controlID = GUIUtility.keyboardControl + 1;
        editor.UpdateFocusAndClamp();
        Assert.IsFalse(editor.hasFocus);
        Assert.AreEqual(Vector2.zero, editor.scrollOffset);
    }

    [Test]
    public void EditingOperationsAnswerWhetherTheTextChanged()
    {
        Assert.IsFalse(EditorOf("abc", 0, 0).PerformOperation(TextEditor.TextEditOp.Backspace));
        Assert.IsTrue(EditorOf("abc", 1, 1).PerformOperation(TextEditor.TextEditOp.Backspace));
        Assert.IsFalse(EditorOf("ab\ncd", 3, 3).PerformOperation(TextEditor.TextEditOp.DeleteLineBack));
        Assert.IsTrue(EditorOf("foo bar", 0, 0).PerformOperation(TextEditor.TextEditOp.DeleteWordForward));
        Assert.IsFalse(EditorOf("foo bar", 7, 7).PerformOperation(TextEditor.TextEditOp.DeleteWordForward));
        Assert.IsFalse(EditorOf("abc", 1, 1).PerformOperation(TextEditor.TextEditOp.MoveLeft),
                       "a move changes no text");
    }

    [TestCase(2, ExpectedResult = "5|0")]
    [TestCase(5, ExpectedResult = "6|5")]
    [TestCase(12, ExpectedResult = "12|7")]
    public string SelectCurrentWordTakesTheRunOfOneClass(int cursor)
    {
        TextEditor editor = EditorOf("hello, world", cursor, cursor);
        editor.SelectCurrentWord();
        return editor.cursorIndex + "|" + editor.selectIndex;
    }

    // The word is selected from its start to its end; the first step goes from the end it goes towards.
    [TestCase("say hello", 5, TextEditor.TextEditOp.SelectLeft, ExpectedResult = "say hello|3|9")]
    [TestCase("hello world", 2, TextEditor.TextEditOp.SelectRight, ExpectedResult = "hello world|6|0")]
    public string AfterSelectingAWordTheFirstStepStartsFromTheEndItGoesTowards(string text, int cursor,
                                                                               TextEditor.TextEditOp step)
    {
        TextEditor editor = EditorOf(text, cursor, cursor);
        editor.SelectCurrentWord();
        editor.PerformOperation(step);
        return Describe(editor);
    }

    // From the cursor's paragraph to one past its line feed; a cursor on a line feed takes the line that it ends.
    [TestCase(4, ExpectedResult = "6|3")]
    [TestCase(2, ExpectedResult = "3|0")]
    public string SelectCurrentParagraphTakesTheLineWithItsLineFeed(int cursor)
    {
        TextEditor editor = EditorOf("ab\ncd\nef", cursor, cursor);
        editor.SelectCurrentParagraph();
        return editor.cursorIndex + "|" + editor.selectIndex;
    }

    [Test]
    public void TypingReplacesTheSelection()
    {
        TextEditor editor = EditorOf("hello world", 5, 0);
        editor.ReplaceSelection("bye");
        Assert.AreEqual("bye world|3|3", Describe(editor));

        editor.selectIndex = 0;
        editor.Insert('J');
        Assert.AreEqual("J world|1|1", Describe(editor));
    }

    [Test]
    public void CopyCutAndPasteGoThroughTheSystemCopyBuffer()
    {
        GUIUtility.systemCopyBuffer = "kept";
        EditorOf("hello world", 3, 3).Copy();
        Assert.AreEqual("kept", GUIUtility.systemCopyBuffer, "nothing selected, nothing copied");

        TextEditor editor = EditorOf("hello world", 0, 5);
        editor.Copy();
        Assert.AreEqual("hello", GUIUtility.systemCopyBuffer);

        editor.cursorIndex = editor.selectIndex = 11;
        Assert.IsTrue(editor.Paste());
        Assert.AreEqual("hello worldhello|16|16", Describe(editor));

        editor.selectIndex = 11;
        Assert.IsTrue(editor.Cut());
        Assert.AreEqual("hello world|11|11", Describe(editor));
        Assert.AreEqual("hello", GUIUtility.systemCopyBuffer);

        GUIUtility.systemCopyBuffer = "";
        Assert.IsFalse(editor.Paste(), "nothing to paste");
        Assert.IsFalse(editor.CanPaste());
        Assert.AreEqual("hello world|11|11", Describe(editor));
    }

    [Test]
    public void APasswordFieldRefusesCutAndCopy()
    {
        GUIUtility.systemCopyBuffer = "kept";
        TextEditor editor = EditorOf("secret", 0, 6);
        editor.isPasswordField = true;

        editor.Copy();
        Assert.IsFalse(editor.Cut());

        Assert.AreEqual("kept", GUIUtility.systemCopyBuffer);
        Assert.AreEqual("secret|0|6", Describe(editor));
    }

    [Test]
    public void UndoGoesBackToTheBackup()
    {
        TextEditor editor = EditorOf("draft", 5, 2);
        editor.SaveBackup();
        editor.Insert('i');
        editor.ReplaceSelection("!!");
        Assert.AreEqual("dri!!|5|5", Describe(editor));

        editor.Undo();

        Assert.AreEqual("draft|5|2", Describe(editor));
    }

    [Test]
    public void ClampingKeepsIndicesInsideTheText()
    {
        TextEditor editor = EditorOf("abc", 40, -3);
        editor.controlID = GUIUtility.keyboardControl + 1000;

        editor.UpdateFocusAndClamp();

        Assert.AreEqual("abc|3|0", Describe(editor));
        Assert.AreEqual("", EditorOf("abc", 9, 9).SelectedText);
    }

    [Test]
    public void AnOperationWithoutMeaningOnlyLogs()
    {
        Play.CaptureLog();
        TextEditor editor = EditorOf("abc", 1, 1);

        Assert.IsFalse(editor.PerformOperation((TextEditor.TextEditOp)8));
        Assert.IsFalse(editor.PerformOperation((TextEditor.TextEditOp)46));

        Assert.AreEqual("abc|1|1", Describe(editor));
        string logged = string.Join("\n", Play.LoggedMessages());
        StringAssert.Contains("operation: 8", logged);
        StringAssert.Contains("operation: 46", logged);
    }

    // This platform takes the handheld table: home and end move along the line, control with a letter edits.
    [TestCase("left", "abc def", 4, 4, ExpectedResult = "abc def|3|3")]
    [TestCase("#left", "abc def", 4, 4, ExpectedResult = "abc def|3|4")]
    [TestCase("#right", "abc def", 4, 4, ExpectedResult = "abc def|5|4")]
    [TestCase("backspace", "abc def", 4, 4, ExpectedResult = "abcdef|3|3")]
    [TestCase("#backspace", "abc def", 4, 4, ExpectedResult = "abcdef|3|3")]
    [TestCase("delete", "abc def", 4, 4, ExpectedResult = "abc ef|4|4")]
    [TestCase("^left", "abc def", 7, 7, ExpectedResult = "abc def|4|4")]
    [TestCase("^right", "abc def", 0, 0, ExpectedResult = "abc def|3|3")]
    [TestCase("%right", "abc def", 0, 0, ExpectedResult = "abc def|4|4")]
    [TestCase("^a", "abc def", 2, 2, ExpectedResult = "abc def|0|7")]
    [TestCase("^backspace", "abc def", 7, 7, ExpectedResult = "abc |4|4")]
    [TestCase("%backspace", "ab\ncd", 5, 5, ExpectedResult = "ab\n|3|3")]
    [TestCase("^down", "ab\ncd\nef", 3, 3, ExpectedResult = "ab\ncd\nef|5|5")]
    public string KeyMap(string key, string text, int cursor, int anchor)
    {
        TextEditor editor = EditorOf(text, cursor, anchor);
        Assert.IsTrue(editor.HandleKeyEvent(Event.KeyboardEvent(key)), key + " is in the key map");
        return Describe(editor);
    }

    [Test]
    public void TheKeyMapIgnoresCapsLockAndLeavesTheEventAsItCame()
    {
        TextEditor editor = EditorOf("abc", 2, 2);
        Event key = Event.KeyboardEvent("#left");
        key.modifiers |= EventModifiers.CapsLock;
        EventModifiers before = key.modifiers;

        Assert.IsTrue(editor.HandleKeyEvent(key));

        Assert.AreEqual(before, key.modifiers);
        Assert.AreEqual("abc|1|2", Describe(editor));
        Assert.IsFalse(editor.HandleKeyEvent(Event.KeyboardEvent("&q")), "not in the map");
        Assert.AreEqual("abc|1|2", Describe(editor));
    }

    [Test]
    public void CutAndPasteThroughKeys()
    {
        TextEditor editor = EditorOf("one two", 0, 3);

        Assert.IsTrue(editor.HandleKeyEvent(Event.KeyboardEvent("^x")));
        editor.HandleKeyEvent(Event.KeyboardEvent("^right"));
        Assert.IsTrue(editor.HandleKeyEvent(Event.KeyboardEvent("^v")));

        Assert.AreEqual(" twoone|7|7", Describe(editor));

        // Shift with delete cuts and shift with insert pastes.
        editor = EditorOf("red blue", 0, 3);
        Assert.IsTrue(editor.HandleKeyEvent(Event.KeyboardEvent("#delete")));
        editor.cursorIndex = editor.selectIndex = 5;
        Assert.IsTrue(editor.HandleKeyEvent(Event.KeyboardEvent("#insert")));
        Assert.AreEqual(" bluered|8|8", Describe(editor));
    }

    // Key events as the GUI manager delivers them, through the editor's map, in a script's GUI pass.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator QueuedKeysReachTheKeyMap()
    {
        TextEditor editor = EditorOf("one two three", 13, 13);
        int handled = 0;
        GuiScript.Add(() =>
        {
            if (Event.current.type == EventType.KeyDown && editor.HandleKeyEvent(Event.current))
                handled++;
        });
        GuiScript.QueueKey(Event.KeyboardEvent("^left"));
        GuiScript.QueueKey(Event.KeyboardEvent("#^left"));
        GuiScript.QueueKey(Event.KeyboardEvent("#left"));
        GuiScript.QueueKey(Event.KeyboardEvent("^backspace"));
        yield return null;
        yield return null;

        // "^left" to 8; "#^left" is not in this platform's map; "#left" selects one to the left; the deletion
        // takes the selection.
        Assert.AreEqual(3, handled);
        Assert.AreEqual("one twothree|7|7", Describe(editor));
    }
    // An editor measured by the skin's text area, as a field's editor is, in a GUI pass.
    private static TextEditor AreaEditorOf(string text, int cursor, int anchor)
    {
        TextEditor editor = EditorOf(text, cursor, anchor);
        editor.style = GUI.skin.textArea;
        editor.position = new Rect(0, 0, 300, 200);
        editor.multiline = true;
        return editor;
    }

    // The point in the middle of the line at the cursor place of an index, in the control's coordinates.
    private static Vector2 PointOf(TextEditor editor, int index)
    {
        return editor.style.GetCursorPixelPosition(editor.position, editor.content, index) +
               new Vector2(0, editor.style.lineHeight / 2);
    }

    // Moves that go by what is on screen: up, down, the ends of a line, and where a touch or a drag lands.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator LinesAndPointsAreFoundOnScreen()
    {
        var seen = new System.Collections.Generic.List<string>();
        GuiScript.Add(() =>
        {
            if (!GuiScript.repainting || seen.Count > 0)
                return;
            TextEditor editor = AreaEditorOf("ab\ncd\nef", 1, 1);
            editor.MoveDown();
            seen.Add("down " + Describe(editor));
            editor.SelectDown();
            seen.Add("select down " + Describe(editor));
            editor.MoveUp();
            seen.Add("up " + Describe(editor));
            seen.Add("line " + editor.GetGraphicalLineStart(4) + ".." + editor.GetGraphicalLineEnd(4));
            editor.cursorIndex = editor.selectIndex = 5;
            editor.HandleKeyEvent(Event.KeyboardEvent("#home"));
            seen.Add("shift home " + Describe(editor));
            editor.cursorIndex = 1;
            editor.selectIndex = 4;
            editor.ExpandSelectGraphicalLineEnd();
            seen.Add("expand to the end " + Describe(editor));
            editor.cursorIndex = 7;
            editor.selectIndex = 4;
            editor.ExpandSelectGraphicalLineStart();
            seen.Add("expand to the start " + Describe(editor));

            editor = AreaEditorOf("ab\ncd\nef", 0, 0);
            editor.scrollOffset = new Vector2(0, editor.style.lineHeight);
            editor.MoveCursorToPosition(PointOf(editor, 4) - editor.scrollOffset);
            seen.Add("touch " + Describe(editor));
            EventModifiers modifiers = Event.current.modifiers;
            Event.current.modifiers = EventModifiers.Shift;
            editor.MoveCursorToPosition(PointOf(editor, 7) - editor.scrollOffset);
            Event.current.modifiers = modifiers;
            seen.Add("shift touch " + Describe(editor));

            editor = AreaEditorOf("one two", 1, 5);
            seen.Add("over " + editor.IsOverSelection(PointOf(editor, 1)) + " " +
                     editor.IsOverSelection(PointOf(editor, 3)) + " " + editor.IsOverSelection(PointOf(editor, 5)));

            editor = AreaEditorOf("one two three", 5, 5);
            editor.SetDragSnapping(true);
            editor.SetDragSnapUnit(0);
            editor.SelectToPosition(PointOf(editor, 1));
            seen.Add("words back " + Describe(editor));
            editor = AreaEditorOf("ab\ncd\nef", 6, 6);
            editor.SetDragSnapping(true);
            editor.SetDragSnapUnit(1);
            editor.SelectToPosition(PointOf(editor, 7));
            seen.Add("paragraphs on " + Describe(editor));

            editor = AreaEditorOf("one two", 7, 4);
            editor.MoveAltCursorToPosition(PointOf(editor, 0));
            editor.MoveSelectionToAltCursor();
            seen.Add("dropped " + Describe(editor));
            editor = AreaEditorOf("one two", 1, 0);
            editor.MoveAltCursorToPosition(PointOf(editor, 7));
            editor.content.text = "ab";
            editor.UpdateFocusAndClamp();
            editor.MoveSelectionToAltCursor();
            seen.Add("dropped after the text shrank " + Describe(editor));
        });
        yield return null;
        yield return null;

        CollectionAssert.AreEqual(
            new[] {
                "down ab\ncd\nef|4|4",
                "select down ab\ncd\nef|7|4",
                "up ab\ncd\nef|1|1",
                "line 3..5",
                "shift home ab\ncd\nef|3|5",
                "expand to the end ab\ncd\nef|5|1",
                "expand to the start ab\ncd\nef|3|7",
                "touch ab\ncd\nef|4|4",
                "shift touch ab\ncd\nef|4|7",
                "over False True False",
                "words back one two three|0|7",
                "paragraphs on ab\ncd\nef|8|3",
                "dropped twoone |0|0",
                "dropped after the text shrank ba|2|2",
            },
            seen);
    }

    // Drawing scrolls the cursor inside the padding: a long line's cursor at its right, a tall text's cursor line just
    // above the bottom padding. It leaves the editor's text as it was.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator DrawingScrollsTheCursorJustInsideThePadding()
    {
        string seen = null;
        TextEditor line = EditorOf("a line far too long for its field", 33, 33);
        TextEditor area = EditorOf("l0\nl1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9", 15, 15);
        GuiScript.Add(() =>
        {
            if (!GuiScript.repainting || seen != null)
                return;
            line.style = GUI.skin.textField;
            line.position = new Rect(10, 10, 60, 30);
            line.DrawCursor(line.content.text + "!");
            RectOffset padding = line.style.padding;
            float shownX = line.graphicalCursorPos.x - line.scrollOffset.x;

            area.style = GUI.skin.textArea;
            area.position = new Rect(10, 10, 100, 40);
            area.multiline = true;
            area.DrawCursor(area.content.text);
            float shownBottom = area.graphicalCursorPos.y - area.scrollOffset.y + area.style.lineHeight;
            float bottomEdge = area.position.height - area.style.padding.bottom;
            bool inside = shownX >= padding.left && shownX <= line.position.width - padding.right;
            seen = (line.scrollOffset.x > 0) + " " + inside + " " + line.content.text + " " +
                   (area.scrollOffset.y > 0) + " " + (Mathf.Abs(shownBottom - bottomEdge) < 0.5f);
        });
        yield return null;
        yield return null;

        Assert.AreEqual("True True a line far too long for its field True True", seen);
    }
}
}
