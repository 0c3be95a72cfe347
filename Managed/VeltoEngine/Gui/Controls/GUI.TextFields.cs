namespace VeltoEngine
{
// Text fields, text areas and password fields. On this touch platform a field edits through the on-screen keyboard:
// a press inside gives it keyboard focus and opens the keyboard with its text, each repaint copies the keyboard's
// text into the field, and the keyboard's done reports the change. Key events do not edit these fields.
public partial class GUI
{
    public static string TextField(Rect position, string text)
    {
        return TextFieldOf(position, text, false, -1, skin.textField);
    }

    public static string TextField(Rect position, string text, int maxLength)
    {
        return TextFieldOf(position, text, false, maxLength, skin.textField);
    }

    public static string TextField(Rect position, string text, GUIStyle style)
    {
        return TextFieldOf(position, text, false, -1, style);
    }

    // Opens a multi-line keyboard, unlike its siblings.
    public static string TextField(Rect position, string text, int maxLength, GUIStyle style)
    {
        return TextFieldOf(position, text, true, maxLength, style);
    }

    public static string TextArea(Rect position, string text)
    {
        return TextFieldOf(position, text, true, -1, skin.textArea);
    }

    public static string TextArea(Rect position, string text, int maxLength)
    {
        return TextFieldOf(position, text, true, maxLength, skin.textArea);
    }

    public static string TextArea(Rect position, string text, GUIStyle style)
    {
        return TextFieldOf(position, text, true, -1, style);
    }

    // Opens a single-line keyboard, unlike its siblings.
    public static string TextArea(Rect position, string text, int maxLength, GUIStyle style)
    {
        return TextFieldOf(position, text, false, maxLength, style);
    }

    public static string TextArea(Rect position, GUIContent content, int maxLength, GUIStyle style)
    {
        GUIContent temporary = GUIContent.Temp(content.text, content.image);
        int id = GUIUtility.GetControlID(0, FocusType.Keyboard, position);
        DoTextField(position, id, temporary, false, maxLength, style, null);
        return temporary.text;
    }

    private static string TextFieldOf(Rect position, string text, bool multiline, int maxLength, GUIStyle style)
    {
        GUIContent temporary = GUIContent.Temp(text);
        int id = GUIUtility.GetControlID(0, FocusType.Keyboard, position);
        DoTextField(position, id, temporary, multiline, maxLength, style, null);
        return temporary.text;
    }

    public static string PasswordField(Rect position, string password, char maskChar)
    {
        return PasswordField(position, password, maskChar, -1, skin.textField);
    }

    public static string PasswordField(Rect position, string password, char maskChar, int maxLength)
    {
        return PasswordField(position, password, maskChar, maxLength, skin.textField);
    }

    public static string PasswordField(Rect position, string password, char maskChar, GUIStyle style)
    {
        return PasswordField(position, password, maskChar, -1, style);
    }

    // The old password until the keyboard is done, then the typed one. A null password counts as empty, and its
    // keyboard still opens secure.
    public static string PasswordField(Rect position, string password, char maskChar, int maxLength, GUIStyle style)
    {
        if (password == null)
            password = "";
        GUIContent shown = GUIContent.Temp(MaskedPasswordText(password, maskChar));
        bool oldChanged = changed;
        changed = false;
        int id = GUIUtility.GetControlID(0, FocusType.Keyboard);
        DoTextField(position, id, shown, false, maxLength, style, password);
        string result = changed ? shown.text : password;
        changed = changed || oldChanged;
        return result;
    }

    // Mask characters on the events that show or press the field, the password itself on the others.
    internal static string MaskedPasswordText(string password, char maskChar)
    {
        EventType type = Event.current.type;
        if (type == EventType.Repaint || type == EventType.MouseDown)
            return "".PadRight(password.Length, maskChar);
        return password;
    }

    // The new text is left in `content`. A field with secure text draws what it was given (the mask) and opens its
    // keyboard secure with the real text.
    internal static void DoTextField(Rect position, int id, GUIContent content, bool multiline, int maxLength,
                                     GUIStyle style, string secureText)
    {
        CutToLength(content, maxLength);
        GUIUtility.CheckOnGUI();
        TextEditor editor = (TextEditor)GUIUtility.GetStateObject(typeof(TextEditor), id);
        editor.content.text = content.text;
        editor.SaveBackup();
        editor.position = position;
        editor.style = style;
        editor.multiline = multiline;
        editor.controlID = id;
        editor.UpdateFocusAndClamp();

        Event current = Event.current;
        switch (current.type)
        {
        case EventType.MouseDown:
            if (position.Contains(current.mousePosition))
                PressTextField(id, editor, content, multiline, secureText);
            break;
        case EventType.MouseUp:
            if (GUIUtility.hotControl == id)
            {
                GUIUtility.hotControl = 0;
                current.Use();
            }
            break;
        case EventType.Repaint:
            RepaintTextField(position, id, editor, content, maxLength, style, secureText != null);
            break;
        }
    }

    private static void PressTextField(int id, TextEditor editor, GUIContent content, bool multiline,
                                       string secureText)
    {
        GUIUtility.hotControl = id;
        if (keyboardTextField != -1 && keyboardTextField != id)
        {
            TextEditor previous = (TextEditor)GUIUtility.GetStateObject(typeof(TextEditor), keyboardTextField);
            previous.onScreenKeyboard = null;
        }
        keyboardTextField = id;
        if (GUIUtility.keyboardControl != id)
            GUIUtility.keyboardControl = id;
        editor.onScreenKeyboard = TouchScreenKeyboard.Open(secureText ?? content.text, TouchScreenKeyboardType.Default,
                                                           true, multiline, secureText != null);
        Event.current.Use();
    }

    private static void RepaintTextField(Rect position, int id, TextEditor editor, GUIContent content, int maxLength,
                                         GUIStyle style, bool secure)
    {
        string shownText = content.text;
        if (editor.onScreenKeyboard != null)
        {
            content.text = editor.onScreenKeyboard.text;
            CutToLength(content, maxLength);
            if (editor.onScreenKeyboard.done)
            {
                editor.onScreenKeyboard = null;
                changed = true;
            }
        }
        if (!secure)
        {
            style.Draw(position, content, id, false);
            return;
        }
        string typedText = content.text;
        content.text = shownText;
        style.Draw(position, content, id, false);
        content.text = typedText;
    }

    private static void CutToLength(GUIContent content, int maxLength)
    {
        if (maxLength >= 0 && content.text != null && content.text.Length > maxLength)
            content.text = content.text.Substring(0, maxLength);
    }
}
}
