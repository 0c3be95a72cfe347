// The literal texts of the two overlays and the dialog that more than one of their classes uses.
public static class OverlayTexts
{
    // A shown message reads: the opening mark, the title, the separator, the message. The mark is a no-break space,
    // so the title stands alone on its first line with nothing drawn before it.
    public const string TitleOpening = "\u00A0";
    public const string TitleSeparator = "\n";

    // Labels show the language files' written line break as a break, as the widget toolkit's texts do. The spaces
    // stay ordinary ones: the label wraps a long message between its words, never inside one.
    public static string ForLabel(string text)
    {
        return text.Replace(UIKitLiterals.kLanguageLineBreakEscape, UIKitLiterals.kLineBreakText);
    }
}
