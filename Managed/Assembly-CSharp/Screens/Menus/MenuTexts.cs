// The literal texts of the menu behaviours.
public static class MenuTexts
{
    public const string QuitLine = "Quitting the game";

    // A mail link: recipient, subject, body. The recipient is passed as it is; subject and body are escaped.
    public const string MailLinkPattern = "mailto:{0}?subject={1}&body={2}";

    // Passes unescaped in a mail body, so that addresses quoted in it read as written.
    public const string MailBodyKeptSequence = "@";

    public const string GameLanguageTableObjectName = "_GameLanguageTable";
    public const string GameLanguageTableName = "Morik";
}
