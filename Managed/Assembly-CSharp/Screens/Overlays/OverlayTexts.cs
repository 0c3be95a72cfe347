// The literal texts of the two overlays and the dialog that more than one of their classes uses.
public static class OverlayTexts
{
    // A shown message reads: the opening mark, the title, the separator, the message. The mark is a no-break space,
    // so the title stands alone on its first line with nothing drawn before it.
    public const string TitleOpening = "\u00A0";
    public const string TitleSeparator = "\n";
    public const char Space = ' ';
    public const char NoBreakSpace = '\u00A0';

    // A name in a message, its words joined by no-break spaces: the message is broken into lines between its own
    // words, and the name moves to a line of its own whole where it does not fit after the words before it.
    public static string KeptTogether(string name)
    {
        return name == null ? string.Empty : name.Replace(Space, NoBreakSpace);
    }

    // Labels show the language files' written line break as a break, as the widget toolkit's texts do.
    public static string ForLabel(string text)
    {
        return text.Replace(UIKitLiterals.kLanguageLineBreakEscape, UIKitLiterals.kLineBreakText);
    }

    // The text a label is given: broken into lines between its words at the label's width for `scale`, the breaks
    // written out, then every space made a no-break one. The label keeps those lines and has nowhere to break a word.
    public static string WrappedForLabel(UITextWidget label, string text, float scale)
    {
        text = ForLabel(text);
        if (label != null && label.font != null && label.maxLineWidth > 0 && scale > 0f)
        {
            // Measured in the font that prints it: the fallback's letters are not the label font's.
            string wrapped = label.FontFor(text).WrapText(text, label.maxLineWidth / scale, 0, label.supportEncoding);
            string[] lines = wrapped.Split('\n');
            for (int i = 0; i < lines.Length; ++i)
                lines[i] = lines[i].TrimEnd(Space);
            text = string.Join("\n", lines);
        }
        return text.Replace(Space, NoBreakSpace);
    }
}
