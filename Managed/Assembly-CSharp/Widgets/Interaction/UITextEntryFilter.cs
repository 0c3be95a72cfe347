using VeltoEngine;

// Makes the text field on its object accept only whole numbers, decimal numbers, letters and digits, lower-case
// user names or person names; the field asks it for each typed character.
public class UITextEntryFilter : MonoBehaviour
{
    public enum Rule
    {
        AnyText = 0,
        WholeNumber = 1,
        DecimalNumber = 2,
        LettersAndDigits = 3,
        LowerLettersAndDigits = 4,
        PersonName = 5,
    }

    public Rule rule = Rule.AnyText;

    protected virtual void Start()
    {
        UITextInput input = GetComponent<UITextInput>();
        if (input != null)
            input.validator = FilterChar;
    }

    static bool IsDigit(char ch)
    {
        return ch >= '0' && ch <= '9';
    }

    static bool IsLower(char ch)
    {
        return ch >= 'a' && ch <= 'z';
    }

    static bool IsUpper(char ch)
    {
        return ch >= 'A' && ch <= 'Z';
    }

    // The character to insert, its case perhaps changed, or 0 to refuse it.
    public char FilterChar(string text, char ch)
    {
        if (rule == Rule.AnyText || !enabled)
            return ch;
        if (text == null)
            text = "";
        switch (rule)
        {
        case Rule.WholeNumber:
            if (IsDigit(ch) || (ch == '-' && text.Length == 0))
                return ch;
            return (char)0;
        case Rule.DecimalNumber:
            if (IsDigit(ch) || (ch == '-' && text.Length == 0) || (ch == '.' && text.IndexOf('.') < 0))
                return ch;
            return (char)0;
        case Rule.LettersAndDigits:
            return IsUpper(ch) || IsLower(ch) || IsDigit(ch) ? ch : (char)0;
        case Rule.LowerLettersAndDigits:
            if (IsUpper(ch))
                return (char)(ch + 32);
            return IsLower(ch) || IsDigit(ch) ? ch : (char)0;
        case Rule.PersonName:
            return FilterNameChar(text, ch);
        default:
            return (char)0;
        }
    }

    // A capital starts every word, the letter after an apostrophe keeps its case, words take single spaces and a
    // name holds one apostrophe at most.
    static char FilterNameChar(string text, char ch)
    {
        char last = text.Length > 0 ? text[text.Length - 1] : ' ';
        if (IsLower(ch))
            return last == ' ' ? (char)(ch - 32) : ch;
        if (IsUpper(ch))
            return last == ' ' || last == '\'' ? ch : (char)(ch + 32);
        if (ch == '\'')
            return last == ' ' || last == '\'' || text.IndexOf('\'') >= 0 ? (char)0 : ch;
        if (ch == ' ')
            return last != ' ' && last != '\'' ? ch : (char)0;
        return (char)0;
    }
}
