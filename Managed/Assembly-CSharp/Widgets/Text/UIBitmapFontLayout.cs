using System.Text;
using VeltoEngine;

// Measuring, wrapping and fitting text. Lengths are pixels of the glyph page inside, font units (pixels over the
// font size) outside.
public partial class UIBitmapFont
{
    int KernedAdvance(BMGlyph glyph, int previous)
    {
        int advance = fontHorizontalSpacing + glyph.advance;
        if (previous != 0)
            advance += glyph.GetKerning(previous);
        return advance;
    }

    public Vector2 MeasureText(string text, bool encoding, UISymbolStyle symbolStyle)
    {
        UIBitmapFont font = answering;
        if (font != this)
            return font.MeasureText(text, encoding, symbolStyle);
        if (text == null)
            text = "";
        if (!isDynamic && (!fontGlyphs.isValid || text.Length == 0))
            return Vector2.zero;
        if (encoding)
            text = UIKitTools.StripColorTags(text);
        if (isDynamic)
            RequestCharacters(text);
        int fontSize = size;
        int x = 0;
        int y = 0;
        int maxX = 0;
        int previous = 0;
        int lineHeight = fontSize + fontVerticalSpacing;
        bool symbolsOn = SymbolsInUse(encoding, symbolStyle);
        for (int i = 0; i < text.Length; ++i)
        {
            char ch = text[i];
            if (ch == '\n')
            {
                maxX = Mathf.Max(maxX, x);
                x = 0;
                y += lineHeight;
                previous = 0;
                continue;
            }
            if (ch < ' ')
            {
                previous = 0;
                continue;
            }
            if (isDynamic)
            {
                if (GetDynamicInfo(ch))
                    x += (int)(fontHorizontalSpacing + sharedInfo.width);
                continue;
            }
            if (symbolsOn)
            {
                // A symbol measures as its sprite, without the paddings it is printed with.
                UIFontSymbol symbol = FindSymbolAt(text, i, text.Length);
                if (symbol != null)
                {
                    x += symbol.width;
                    i += symbol.length - 1;
                    previous = 0;
                    continue;
                }
            }
            BMGlyph glyph = fontGlyphs.GetGlyph(ch);
            if (glyph == null)
                continue;
            x += KernedAdvance(glyph, previous);
            previous = ch;
        }
        float scale = fontSize > 0 ? 1f / fontSize : 1f;
        return new Vector2(scale * Mathf.Max(x, maxX), scale * (y + lineHeight));
    }

    // The longest end of the text that fits `maxWidth`.
    public string FitLineEnd(string text, float maxWidth, bool encoding, UISymbolStyle symbolStyle)
    {
        UIBitmapFont font = answering;
        if (font != this)
            return font.FitLineEnd(text, maxWidth, encoding, symbolStyle);
        if (text == null)
            return null;
        int width = Mathf.RoundToInt(maxWidth * size);
        if (width < 1)
            return text;
        if (isDynamic)
            RequestCharacters(text);
        int start = text.Length;
        BMGlyph following = null;
        bool symbolsOn = SymbolsInUse(encoding, symbolStyle);
        while (start > 0 && width > 0)
        {
            char ch = text[--start];
            int advance = 0;
            UIFontSymbol symbol;
            if (isDynamic)
            {
                advance = fontHorizontalSpacing + (GetDynamicInfo(ch) ? (int)sharedInfo.width : 0);
            }
            else if (symbolsOn && (symbol = FindSymbolAt(text, start, text.Length)) != null)
            {
                advance = fontHorizontalSpacing + symbol.advance;
                following = null;
            }
            else
            {
                BMGlyph glyph = fontGlyphs.GetGlyph(ch);
                if (glyph != null)
                {
                    advance = fontHorizontalSpacing + glyph.advance +
                              (following != null ? following.GetKerning(ch) : 0);
                }
                following = glyph;
            }
            width -= advance;
        }
        if (width < 0)
            ++start;
        return text.Substring(start);
    }

    public string WrapText(string text, float maxWidth, int maxLineCount)
    {
        return WrapText(text, maxWidth, maxLineCount, false, UISymbolStyle.None);
    }

    public string WrapText(string text, float maxWidth, int maxLineCount, bool encoding)
    {
        return WrapText(text, maxWidth, maxLineCount, encoding, UISymbolStyle.None);
    }

    // Breaks the text into lines of at most `maxWidth`, between words where it can, inside a word that is wider
    // than a line; 0 lines means any number. What does not fit on the last allowed line is dropped.
    public string WrapText(string text, float maxWidth, int maxLineCount, bool encoding, UISymbolStyle symbolStyle)
    {
        UIBitmapFont font = answering;
        if (font != this)
            return font.WrapText(text, maxWidth, maxLineCount, encoding, symbolStyle);
        if (text == null)
            return null;
        int lineWidth = Mathf.RoundToInt(maxWidth * size);
        if (lineWidth < 1)
            return text;
        if (isDynamic)
            RequestCharacters(text);
        var lines = new StringBuilder();
        int textLength = text.Length;
        int remaining = lineWidth;
        int previous = 0;
        int start = 0;
        int offset = 0;
        bool lineIsEmpty = true;
        bool multiLine = maxLineCount != 1;
        int lineCount = 1;
        bool symbolsOn = SymbolsInUse(encoding, symbolStyle);
        for (; offset < textLength; ++offset)
        {
            char ch = text[offset];
            bool lastLine = !multiLine || lineCount == maxLineCount;
            if (ch == '\n')
            {
                if (lastLine)
                    break;
                remaining = lineWidth;
                if (start < offset)
                    lines.Append(text, start, offset - start + 1);
                else
                    lines.Append(ch);
                lineIsEmpty = true;
                ++lineCount;
                start = offset + 1;
                previous = 0;
                continue;
            }
            if (ch == ' ' && previous != ' ' && start < offset)
            {
                lines.Append(text, start, offset - start + 1);
                lineIsEmpty = false;
                start = offset + 1;
                previous = ch;
            }
            if (encoding && ch == '[' && offset + 2 < textLength)
            {
                if (text[offset + 1] == '-' && text[offset + 2] == ']')
                {
                    offset += 2;
                    continue;
                }
                if (offset + 7 < textLength && text[offset + 7] == ']' &&
                    UIKitTools.EncodeHexColor(UIKitTools.ParseHexColor(text, offset + 1)) ==
                        text.Substring(offset + 1, 6).ToUpperInvariant())
                {
                    offset += 7;
                    continue;
                }
            }
            int advance;
            UIFontSymbol symbol = symbolsOn ? FindSymbolAt(text, offset, textLength) : null;
            if (symbol != null)
            {
                advance = fontHorizontalSpacing + symbol.advance;
            }
            else if (isDynamic)
            {
                advance = fontHorizontalSpacing + (GetDynamicInfo(ch) ? Mathf.RoundToInt(sharedInfo.width) : 0);
            }
            else
            {
                BMGlyph glyph = fontGlyphs.GetGlyph(ch);
                if (glyph == null)
                    continue;
                advance = KernedAdvance(glyph, previous);
            }
            remaining -= advance;
            previous = ch;
            if (remaining >= 0)
            {
                SkipSymbol(symbol, ref offset, ref previous);
                continue;
            }
            if (!lineIsEmpty && !lastLine)
            {
                // The unfinished word moves to the next line.
                while (start < textLength && text[start] == ' ')
                    ++start;
                offset = start - 1;
                remaining = lineWidth;
                lineIsEmpty = true;
                previous = 0;
                ++lineCount;
                EndLine(lines);
                continue;
            }
            // A space that overflowed right after its word was taken leaves nothing to append.
            if (offset > start)
                lines.Append(text, start, offset - start);
            if (lastLine)
            {
                start = offset;
                break;
            }
            EndLine(lines);
            lineIsEmpty = true;
            ++lineCount;
            previous = 0;
            if (ch == ' ')
            {
                start = offset + 1;
                remaining = lineWidth;
            }
            else
            {
                start = offset;
                remaining = lineWidth - advance;
            }
            SkipSymbol(symbol, ref offset, ref previous);
        }
        if (start < offset)
            lines.Append(text, start, offset - start);
        return lines.ToString();
    }

    // A symbol's other characters belong to it.
    static void SkipSymbol(UIFontSymbol symbol, ref int offset, ref int previous)
    {
        if (symbol == null)
            return;
        offset += symbol.length - 1;
        previous = 0;
    }

    static void EndLine(StringBuilder lines)
    {
        int last = lines.Length - 1;
        if (last > 0 && lines[last] == ' ')
            lines[last] = '\n';
        else
            lines.Append('\n');
    }
}
