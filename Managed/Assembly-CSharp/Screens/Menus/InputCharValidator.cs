using System.Text.RegularExpressions;
using VeltoEngine;

public enum ValidationMode
{
    None = 0,
    Integer = 1,
    Decimal = 2,
    Alphanumeric = 3,
    LowerAlphanumeric = 4,
    PersonName = 5,
    Pattern = 6,
}

// Filters the characters typed into the text field beside it: each is kept, converted or refused by the mode, and the
// validator tells whether the text has reached its set length.
public class InputCharValidator : MonoBehaviour
{
    const char kRefused = '\0';
    const string kDecimalMark = ".";
    const string kApostrophe = "'";
    static readonly Regex kPattern = new Regex("[A-Za-z0-9_.@-]");

    public int maxLength;
    public bool reachedLimit;
    public ValidationMode mode;

    void Start()
    {
        UITextInput field = GetComponent<UITextInput>();
        if (field != null)
            field.validator = Validate;
    }

    public char Validate(string text, char ch)
    {
        text = text ?? string.Empty;
        char result = ValidateChar(text, ch);
        reachedLimit = text.Length + (result != kRefused ? 1 : 0) >= maxLength;
        return result;
    }

    char ValidateChar(string text, char ch)
    {
        if (mode == ValidationMode.None || !enabled)
            return ch;
        switch (mode)
        {
        case ValidationMode.Integer:
            return IsDigit(ch) || (ch == '-' && text.Length == 0) ? ch : kRefused;
        case ValidationMode.Decimal:
            if (IsDigit(ch) || (ch == '-' && text.Length == 0))
                return ch;
            return ch == '.' && !text.Contains(kDecimalMark) ? ch : kRefused;
        case ValidationMode.Alphanumeric:
            return IsUpper(ch) || IsLower(ch) || IsDigit(ch) ? ch : kRefused;
        case ValidationMode.LowerAlphanumeric:
            if (IsUpper(ch))
                return char.ToLowerInvariant(ch);
            return IsLower(ch) || IsDigit(ch) ? ch : kRefused;
        case ValidationMode.PersonName:
            return NameChar(text, ch);
        case ValidationMode.Pattern:
            return kPattern.IsMatch(ch.ToString()) ? ch : kRefused;
        default:
            return kRefused;
        }
    }

    // Names get a capital after each space, small letters elsewhere, single spaces and at most one apostrophe, never
    // after a space or an apostrophe.
    static char NameChar(string text, char ch)
    {
        char prev = text.Length > 0 ? text[text.Length - 1] : ' ';
        bool afterBreak = prev == ' ' || prev == '\'';
        if (IsLower(ch))
            return prev == ' ' ? char.ToUpperInvariant(ch) : ch;
        if (IsUpper(ch))
            return afterBreak ? ch : char.ToLowerInvariant(ch);
        if (ch == '\'')
            return !afterBreak && !text.Contains(kApostrophe) ? ch : kRefused;
        if (ch == ' ')
            return !afterBreak ? ch : kRefused;
        return kRefused;
    }

    static bool IsDigit(char ch)
    {
        return ch >= '0' && ch <= '9';
    }

    static bool IsUpper(char ch)
    {
        return ch >= 'A' && ch <= 'Z';
    }

    static bool IsLower(char ch)
    {
        return ch >= 'a' && ch <= 'z';
    }
}
