// What a player's name may hold, as the game server checks it when a player registers: up to 12 characters of the
// scripts the game draws as they are written (Latin with its accents, Greek, Cyrillic, Japanese and the fullwidth
// forms), with digits, punctuation, common symbols and spaces. The server (Tools/Server/PlayerName.cpp) holds the same
// spans; a name registered before keeps whatever it holds.
public static class PlayerNameRule
{
    public const int MaxLength = 12;
    public const string CharactersKey = "account.nameCharacters";
    public const string LengthKey = "account.nameLength";

    static readonly int[] kSpans = {
        0x0020, 0x007E, 0x00A0, 0x024F, 0x0370, 0x03FF, 0x0400, 0x052F, 0x1E00, 0x1FFF,
        0x2010, 0x2027, 0x2030, 0x205E, 0x20A0, 0x20BF, 0x2100, 0x214F, 0x2190, 0x21FF, 0x2460, 0x24FF,
        0x2500, 0x26FF, 0x3000, 0x30FF, 0x31F0, 0x31FF, 0x4E00, 0x9FFF, 0xFF01, 0xFFEF,
    };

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
}
