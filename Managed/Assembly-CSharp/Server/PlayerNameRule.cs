// What a player's name may hold, as the game server checks it when a player registers: up to 12 characters of the
// scripts the game draws as they are written (Latin with its accents, Greek, Cyrillic, Japanese and the fullwidth
// forms), with digits, punctuation, common symbols and spaces, and no combining marks. The spans come from the one
// table that the server is built from too (Content/Tables/PlayerNameCharacters.txt); a name registered before keeps
// whatever it holds.
public static partial class PlayerNameRule
{
    public const int MaxLength = 12;
    public const string CharactersKey = "account.nameCharacters";
    public const string LengthKey = "account.nameLength";

    // Whether the character is one of the scripts a name may be written in. Surrogates are not: no name holds a
    // character beyond the first plane.
    public static bool InScripts(char ch)
    {
        for (int i = 0; i < kSpans.Length; i += 2)
        {
            if (ch >= kSpans[i] && ch <= kSpans[i + 1])
                return true;
        }
        return false;
    }

    // The spans, as pairs of the first and the last code point, in rising order.
    public static int[] Spans()
    {
        return (int[])kSpans.Clone();
    }
}
