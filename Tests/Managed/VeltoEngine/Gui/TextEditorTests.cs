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
    public int StartOfNextWord(string text, int from)
    {
        return EditorOf(text, 0, 0).FindStartOfNextWord(from);
    }

    [TestCase("foo bar", 7, ExpectedResult = 4)]
    [TestCase("foo bar", 4, ExpectedResult = 0)]
    [TestCase("it's x", 4, ExpectedResult = 0)]
    [TestCase("foo", 0, ExpectedResult = 0)]
    public int StartOfPreviousWord(string text, int from)
    {
        return EditorOf(text, 0, 0).FindStartOfPreviousWord(from);
    }

    // Cursor and anchor after the operation, from the text, cursor and anchor before it.
    [TestCase("hello, world", 2, 2, TextEditor.TextEditOp.MoveLeft, ExpectedResult = "hello, world|1|1")]
    [TestCase("hello, world", 2, 7, TextEditor.TextEditOp.MoveLeft, ExpectedResult = "hello, world|2|2")]
    [TestCase("hello, world", 7, 2, TextEditor.TextEditOp.MoveRight, ExpectedResult = "hello, world|7|7")]
    [TestCase("abc", 3, 3, TextEditor.TextEditOp.MoveRight, ExpectedResult = "abc|3|3")]
    [TestCase("one\ntwo\nthree", 6, 6, TextEditor.TextEditOp.MoveLineStart, ExpectedResult = "one\ntwo\nthree|4|4")]
    [TestCase("one\ntwo\nthree", 4, 4, TextEditor.TextEditOp.MoveLineStart, ExpectedResult = "one\ntwo\nthree|4|4")]
    [TestCase("one\ntwo\nthree", 5, 5, TextEditor.TextEditOp.MoveLineEnd, ExpectedResult = "one\ntwo\nthree|7|7")]
    [TestCase("one\ntwo\nthree", 1, 1, TextEditor.TextEditOp.MoveParagraphForward,
              ExpectedResult = "one\ntwo\nthree|3|3")]
    [TestCase("one\ntwo\nthree", 9, 9, TextEditor.TextEditOp.MoveParagraphBackward,
              ExpectedResult = "one\ntwo\nthree|8|8")]
    [TestCase("foo bar baz", 5, 5, TextEditor.TextEditOp.MoveWordRight, ExpectedResult = "foo bar baz|7|7")]
    [TestCase("foo bar baz", 5, 5, TextEditor.TextEditOp.MoveWordLeft, ExpectedResult = "foo bar baz|4|4")]
    [TestCase("foo bar", 0, 0, TextEditor.TextEditOp.MoveToStartOfNextWord, ExpectedResult = "foo bar|4|4")]
    [TestCase("foo bar", 3, 1, TextEditor.TextEditOp.SelectLeft, ExpectedResult = "foo bar|2|1")]
    [TestCase("foo bar", 7, 7, TextEditor.TextEditOp.SelectRight, ExpectedResult = "foo bar|7|7")]
    [TestCase("foo bar", 5, 5, TextEditor.TextEditOp.SelectTextStart, ExpectedResult = "foo bar|0|5")]
    [TestCase("foo bar baz", 1, 9, TextEditor.TextEditOp.SelectWordRight, ExpectedResult = "foo bar baz|3|9")]
    [TestCase("foo bar baz", 5, 2, TextEditor.TextEditOp.SelectWordRight, ExpectedResult = "foo bar baz|7|2")]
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
    [TestCase("ab\ncd", 5, 5, TextEditor.TextEditOp.DeleteLineBack, ExpectedResult = "ab\n|3|3")]
    [TestCase("ab\ncd", 3, 3, TextEditor.TextEditOp.DeleteLineBack, ExpectedResult = "ab\ncd|3|3")]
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

    [Test]
    public void EditingOperationsAnswerWhetherTheTextChanged()
    {
        Assert.IsFalse(EditorOf("abc", 0, 0).PerformOperation(TextEditor.TextEditOp.Backspace));
        Assert.IsTrue(EditorOf("abc", 1, 1).PerformOperation(TextEditor.TextEditOp.Backspace));
        Assert.IsFalse(EditorOf("ab\ncd", 3, 3).PerformOperation(TextEditor.TextEditOp.DeleteLineBack));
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

    [Test]
    public void AfterSelectingAWordTheFirstStepStartsFromTheEndItGoesTowards()
    {
        TextEditor editor = EditorOf("say hello", 5, 5);
        editor.SelectCurrentWord();
        Assert.AreEqual("9|4", editor.cursorIndex + "|" + editor.selectIndex);

        editor.SelectLeft();

        Assert.AreEqual("say hello|3|9", Describe(editor), "the cursor went to the word's start first");
    }

    [Test]
    public void CopyCutAndPasteGoThroughTheSystemCopyBuffer()
    {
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
        TextEditor editor = EditorOf("draft", 5, 5);
        editor.SaveBackup();
        editor.Insert('s');
        editor.ReplaceSelection("!!");
        Assert.AreEqual("drafts!!|8|8", Describe(editor));

        editor.Undo();

        Assert.AreEqual("draft|5|5", Describe(editor));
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
}
}
