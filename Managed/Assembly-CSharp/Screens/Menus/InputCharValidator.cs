using System.Text.RegularExpressions;
using VeltoEngine;

public enum ValidationMode
{
    None,
    Integer,
    Decimal,
    Alphanumeric,
    LowerAlphanumeric,
    PersonName,
    Pattern,
    // What a player's name may hold (PlayerNameRule) and the field's font can print, up to its length.
    PlayerName,
}

// Filters every character typed into the text input of its object (or of its parent, where it sits on the input's
// child of the account screen's fixed name): accepted, converted or refused (0) by its mode.
// It also says whether the text has reached `maxLength`, which the account screen reads to enable its buttons, and,
// in the player-name mode, whether it refused a character or a character past a name's length, which the account
// screen says in words.
public class InputCharValidator : MonoBehaviour
{
    public const string DecimalMark = ".";
    public const string Apostrophe = "'";
    static readonly Regex PatternExpression = new Regex("[A-Za-z0-9_.@-]");

    public int maxLength;
    public bool reachedLimit;
    public ValidationMode mode;
    // Set by a refusal in the player-name mode, cleared by whoever has told the player.
    [System.NonSerialized] public bool refusedCharacter;
    [System.NonSerialized] public bool refusedLength;
    [System.NonSerialized] public UITextWidget fieldLabel;

    void Start()
    {
        var input = GetComponent<UITextInput>();
        if (input == null && transform.parent != null)
            input = transform.parent.GetComponent<UITextInput>();
        if (input != null)
        {
            input.validator = Validate;
            fieldLabel = input.label;
        }
    }

    public char Validate(string text, char ch)
    {
        char result = ValidateChar(text, ch);
        reachedLimit = text.Length + (result != 0 ? 1 : 0) >= maxLength;
        return result;
    }

    public char ValidateChar(string text, char ch)
    {
        if (mode == ValidationMode.None || !enabled)
            return ch;
        switch (mode)
        {
        case ValidationMode.Integer:
            return IsDigit(ch) || (ch == '-' && text.Length == 0) ? ch : (char)0;
        case ValidationMode.Decimal:
            if (IsDigit(ch) || (ch == '-' && text.Length == 0))
                return ch;
            return ch == '.' && !text.Contains(DecimalMark) ? ch : (char)0;
        case ValidationMode.Alphanumeric:
            return IsLower(ch) || IsUpper(ch) || IsDigit(ch) ? ch : (char)0;
        case ValidationMode.LowerAlphanumeric:
            if (IsUpper(ch))
                return (char)(ch - 'A' + 'a');
            return IsLower(ch) || IsDigit(ch) ? ch : (char)0;
        case ValidationMode.PersonName:
            return NameChar(text, ch);
        case ValidationMode.Pattern:
            return PatternExpression.IsMatch(ch.ToString()) ? ch : (char)0;
        case ValidationMode.PlayerName:
            return PlayerNameChar(text, ch);
        default:
            return (char)0;
        }
    }

    // Capitals after a space, small letters elsewhere, single spaces and at most one apostrophe, never after a space
    // or an apostrophe.
    static char NameChar(string text, char ch)
    {
        char previous = text.Length > 0 ? text[text.Length - 1] : ' ';
        bool afterBreak = previous == ' ' || previous == '\'';
        if (IsLower(ch))
            return previous == ' ' ? (char)(ch - 'a' + 'A') : ch;
        if (IsUpper(ch))
            return afterBreak ? ch : (char)(ch - 'A' + 'a');
        if (ch == '\'')
            return !afterBreak && !text.Contains(Apostrophe) ? ch : (char)0;
        if (ch == ' ')
            return afterBreak ? (char)0 : ch;
        return (char)0;
    }

    char PlayerNameChar(string text, char ch)
    {
        if (!PlayerNameRule.InScripts(ch) || !Printable(ch))
        {
            refusedCharacter = true;
            return (char)0;
        }
        if (text.Length >= PlayerNameRule.MaxLength)
        {
            refusedLength = true;
            return (char)0;
        }
        return ch;
    }

    // Whether the field's label prints the character in its font or the font's fallback.
    bool Printable(char ch)
    {
        UIBitmapFont font = fieldLabel != null ? fieldLabel.font : null;
        if (font == null)
            return true;
        string one = ch.ToString();
        return font.FontFor(one).MissingCount(one) == 0;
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
}
