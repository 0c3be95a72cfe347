using System.Collections.Generic;

namespace VeltoEngine
{
// The key map: key-down events, as Event.KeyboardEvent writes them ("#" shift, "^" control, "&" alt, "%" command),
// to editing operations. Entries common to all platforms come first, then the desktop table of the platforms 0, 1, 3
// and 4 or the table of every other platform, this handheld one included.
public partial class TextEditor
{
    // 8, 9, 24 and 25 and everything from 46 on are no operation.
    public enum TextEditOp
    {
        MoveLeft = 0,
        MoveRight = 1,
        MoveUp = 2,
        MoveDown = 3,
        MoveLineStart = 4,
        MoveLineEnd = 5,
        MoveTextStart = 6,
        MoveTextEnd = 7,
        MoveGraphicalLineStart = 10,
        MoveGraphicalLineEnd = 11,
        MoveWordLeft = 12,
        MoveWordRight = 13,
        MoveParagraphForward = 14,
        MoveParagraphBackward = 15,
        MoveToStartOfNextWord = 16,
        MoveToStartOfPreviousWord = 17,
        SelectLeft = 18,
        SelectRight = 19,
        SelectUp = 20,
        SelectDown = 21,
        SelectTextStart = 22,
        SelectTextEnd = 23,
        ExpandSelectGraphicalLineStart = 26,
        ExpandSelectGraphicalLineEnd = 27,
        SelectGraphicalLineStart = 28,
        SelectGraphicalLineEnd = 29,
        SelectWordLeft = 30,
        SelectWordRight = 31,
        SelectToStartOfPreviousWord = 32,
        SelectToStartOfNextWord = 33,
        SelectParagraphBackward = 34,
        SelectParagraphForward = 35,
        Delete = 36,
        Backspace = 37,
        DeleteWordBack = 38,
        DeleteWordForward = 39,
        DeleteLineBack = 40,
        Cut = 41,
        Copy = 42,
        Paste = 43,
        SelectAll = 44,
        SelectNone = 45,
    }

    private static Dictionary<Event, TextEditOp> s_Keyactions;

    // True when the event is in the key map; the caps-lock bit is ignored and the event is left as it came.
    public bool HandleKeyEvent(Event e)
    {
        InitKeyActions();
        EventModifiers modifiers = e.modifiers;
        e.modifiers &= ~EventModifiers.CapsLock;
        try
        {
            TextEditOp op;
            if (!s_Keyactions.TryGetValue(e, out op))
                return false;
            PerformOperation(op);
            return true;
        }
        finally
        {
            e.modifiers = modifiers;
        }
    }

    // True when the text changed.
    public bool PerformOperation(TextEditOp operation)
    {
        switch (operation)
        {
        case TextEditOp.MoveLeft:
            MoveLeft();
            break;
        case TextEditOp.MoveRight:
            MoveRight();
            break;
        case TextEditOp.MoveUp:
            MoveUp();
            break;
        case TextEditOp.MoveDown:
            MoveDown();
            break;
        case TextEditOp.MoveLineStart:
            MoveLineStart();
            break;
        case TextEditOp.MoveLineEnd:
            MoveLineEnd();
            break;
        case TextEditOp.MoveTextStart:
            MoveTextStart();
            break;
        case TextEditOp.MoveTextEnd:
            MoveTextEnd();
            break;
        case TextEditOp.MoveGraphicalLineStart:
            MoveGraphicalLineStart();
            break;
        case TextEditOp.MoveGraphicalLineEnd:
            MoveGraphicalLineEnd();
            break;
        case TextEditOp.MoveWordLeft:
            MoveWordLeft();
            break;
        case TextEditOp.MoveWordRight:
            MoveWordRight();
            break;
        case TextEditOp.MoveParagraphForward:
            MoveParagraphForward();
            break;
        case TextEditOp.MoveParagraphBackward:
            MoveParagraphBackward();
            break;
        case TextEditOp.MoveToStartOfNextWord:
            MoveToStartOfNextWord();
            break;
        case TextEditOp.MoveToStartOfPreviousWord:
            MoveToStartOfPreviousWord();
            break;
        case TextEditOp.SelectLeft:
            SelectLeft();
            break;
        case TextEditOp.SelectRight:
            SelectRight();
            break;
        case TextEditOp.SelectUp:
            SelectUp();
            break;
        case TextEditOp.SelectDown:
            SelectDown();
            break;
        case TextEditOp.SelectTextStart:
            SelectTextStart();
            break;
        case TextEditOp.SelectTextEnd:
            SelectTextEnd();
            break;
        case TextEditOp.ExpandSelectGraphicalLineStart:
            ExpandSelectGraphicalLineStart();
            break;
        case TextEditOp.ExpandSelectGraphicalLineEnd:
            ExpandSelectGraphicalLineEnd();
            break;
        case TextEditOp.SelectGraphicalLineStart:
            SelectGraphicalLineStart();
            break;
        case TextEditOp.SelectGraphicalLineEnd:
            SelectGraphicalLineEnd();
            break;
        case TextEditOp.SelectWordLeft:
            SelectWordLeft();
            break;
        case TextEditOp.SelectWordRight:
            SelectWordRight();
            break;
        case TextEditOp.SelectToStartOfPreviousWord:
            SelectToStartOfPreviousWord();
            break;
        case TextEditOp.SelectToStartOfNextWord:
            SelectToStartOfNextWord();
            break;
        case TextEditOp.SelectParagraphBackward:
            SelectParagraphBackward();
            break;
        case TextEditOp.SelectParagraphForward:
            SelectParagraphForward();
            break;
        case TextEditOp.Delete:
            return Delete();
        case TextEditOp.Backspace:
            return Backspace();
        case TextEditOp.DeleteWordBack:
            return DeleteWordBack();
        case TextEditOp.DeleteWordForward:
            return DeleteWordForward();
        case TextEditOp.DeleteLineBack:
            return DeleteLineBack();
        case TextEditOp.Cut:
            return Cut();
        case TextEditOp.Copy:
            Copy();
            break;
        case TextEditOp.Paste:
            return Paste();
        case TextEditOp.SelectAll:
            SelectAll();
            break;
        case TextEditOp.SelectNone:
            SelectNone();
            break;
        default:
            Debug.Log("Unimplemented text edit operation: " + operation);
            break;
        }
        return false;
    }

    private static void MapKey(string key, TextEditOp action)
    {
        s_Keyactions[Event.KeyboardEvent(key)] = action;
    }

    private static void InitKeyActions()
    {
        if (s_Keyactions != null)
            return;
        s_Keyactions = new Dictionary<Event, TextEditOp>();

        MapKey("left", TextEditOp.MoveLeft);
        MapKey("right", TextEditOp.MoveRight);
        MapKey("up", TextEditOp.MoveUp);
        MapKey("down", TextEditOp.MoveDown);
        MapKey("#left", TextEditOp.SelectLeft);
        MapKey("#right", TextEditOp.SelectRight);
        MapKey("#up", TextEditOp.SelectUp);
        MapKey("#down", TextEditOp.SelectDown);
        MapKey("delete", TextEditOp.Delete);
        MapKey("backspace", TextEditOp.Backspace);
        MapKey("#backspace", TextEditOp.Backspace);

        if (UsesDesktopKeys(Application.platform))
            MapDesktopKeys();
        else
            MapHandheldKeys();
    }

    private static bool UsesDesktopKeys(RuntimePlatform platform)
    {
        int value = (int)platform;
        return value == 0 || value == 1 || value == 3 || value == 4;
    }

    private static void MapDesktopKeys()
    {
        MapKey("%left", TextEditOp.MoveGraphicalLineStart);
        MapKey("%right", TextEditOp.MoveGraphicalLineEnd);
        MapKey("&left", TextEditOp.MoveWordLeft);
        MapKey("&right", TextEditOp.MoveWordRight);
        MapKey("&up", TextEditOp.MoveParagraphBackward);
        MapKey("&down", TextEditOp.MoveParagraphForward);
        MapKey("^left", TextEditOp.MoveGraphicalLineStart);
        MapKey("^right", TextEditOp.MoveGraphicalLineEnd);
        MapKey("^up", TextEditOp.MoveTextStart);
        MapKey("^down", TextEditOp.MoveTextEnd);
        MapKey("#home", TextEditOp.SelectTextStart);
        MapKey("#end", TextEditOp.SelectTextEnd);
        MapKey("#%left", TextEditOp.ExpandSelectGraphicalLineStart);
        MapKey("#%right", TextEditOp.ExpandSelectGraphicalLineEnd);
        MapKey("#%up", TextEditOp.SelectParagraphBackward);
        MapKey("#%down", TextEditOp.SelectParagraphForward);
        MapKey("#&left", TextEditOp.SelectWordLeft);
        MapKey("#&right", TextEditOp.SelectWordRight);
        MapKey("#&up", TextEditOp.SelectParagraphBackward);
        MapKey("#&down", TextEditOp.SelectParagraphForward);
        MapKey("#^left", TextEditOp.ExpandSelectGraphicalLineStart);
        MapKey("#^right", TextEditOp.ExpandSelectGraphicalLineEnd);
        MapKey("#^up", TextEditOp.SelectTextStart);
        MapKey("#^down", TextEditOp.SelectTextEnd);
        MapKey("%a", TextEditOp.SelectAll);
        MapKey("%x", TextEditOp.Cut);
        MapKey("%c", TextEditOp.Copy);
        MapKey("%v", TextEditOp.Paste);
        MapKey("^d", TextEditOp.Delete);
        MapKey("^h", TextEditOp.Backspace);
        MapKey("^b", TextEditOp.MoveLeft);
        MapKey("^f", TextEditOp.MoveRight);
        MapKey("^a", TextEditOp.MoveLineStart);
        MapKey("^e", TextEditOp.MoveLineEnd);
        MapKey("&delete", TextEditOp.DeleteWordForward);
        MapKey("&backspace", TextEditOp.DeleteWordBack);
        MapKey("%backspace", TextEditOp.DeleteLineBack);
    }

    private static void MapHandheldKeys()
    {
        MapKey("home", TextEditOp.MoveGraphicalLineStart);
        MapKey("end", TextEditOp.MoveGraphicalLineEnd);
        MapKey("^left", TextEditOp.MoveWordLeft);
        MapKey("^right", TextEditOp.MoveWordRight);
        MapKey("^up", TextEditOp.MoveParagraphBackward);
        MapKey("^down", TextEditOp.MoveParagraphForward);
        MapKey("%left", TextEditOp.MoveToStartOfPreviousWord);
        MapKey("%right", TextEditOp.MoveToStartOfNextWord);
        MapKey("%up", TextEditOp.MoveParagraphBackward);
        MapKey("%down", TextEditOp.MoveParagraphForward);
        MapKey("#%left", TextEditOp.SelectToStartOfPreviousWord);
        MapKey("#%right", TextEditOp.SelectToStartOfNextWord);
        MapKey("#%up", TextEditOp.SelectParagraphBackward);
        MapKey("#%down", TextEditOp.SelectParagraphForward);
        MapKey("#home", TextEditOp.SelectGraphicalLineStart);
        MapKey("#end", TextEditOp.SelectGraphicalLineEnd);
        MapKey("^delete", TextEditOp.DeleteWordForward);
        MapKey("^backspace", TextEditOp.DeleteWordBack);
        MapKey("%backspace", TextEditOp.DeleteLineBack);
        MapKey("^a", TextEditOp.SelectAll);
        MapKey("^x", TextEditOp.Cut);
        MapKey("^c", TextEditOp.Copy);
        MapKey("^v", TextEditOp.Paste);
        MapKey("#delete", TextEditOp.Cut);
        MapKey("^insert", TextEditOp.Copy);
        MapKey("#insert", TextEditOp.Paste);
    }
}
}
