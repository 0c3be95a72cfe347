using VeltoEngine;

// Printing text into a widget's vertex lists, with colour tags.
public partial class UIBitmapFont
{
    const float kChannelShare = 0.49f;
    const float kChannelLift = 0.51f;

    public void PrintText(string text, Color32 color, UIKitList<Vector3> verts, UIKitList<Vector2> uvs,
                          UIKitList<Color32> cols, bool encoding, UISymbolStyle symbolStyle,
                          UITextAlignment alignment, int lineWidth, bool premultiply)
    {
        UIBitmapFont font = answering;
        if (font != this)
        {
            font.PrintText(text, color, verts, uvs, cols, encoding, symbolStyle, alignment, lineWidth, premultiply);
            return;
        }
        if (text == null)
            return;
        if (!isValid)
        {
            DebugLog.LogError(UIKitLiterals.kInvalidFontError);
            return;
        }
        bool dynamic = isDynamic;
        if (dynamic)
            RequestCharacters(text);
        colorStack.Clear();
        colorStack.Add(color);
        int fontSize = size;
        Vector2 invSize = fontSize > 0 ? new Vector2(1f / fontSize, 1f / fontSize) : Vector2.one;
        int indexOffset = verts.count;
        int x = 0;
        int y = 0;
        int previous = 0;
        int lineHeight = fontSize + fontVerticalSpacing;
        Rect u = uvRect;
        bool symbolsOn = SymbolsInUse(encoding, symbolStyle) && sprite != null;
        float invX = u.width / texWidth;
        float invY = u.height / texHeight;
        float baseline = dynamic ? dynamicBaseline : 0f;
        Color32 current = color;
        for (int i = 0; i < text.Length; ++i)
        {
            char ch = text[i];
            if (ch == '\n')
            {
                if (alignment != UITextAlignment.Left)
                {
                    AlignLine(verts, indexOffset, alignment, x, lineWidth);
                    indexOffset = verts.count;
                }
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
            if (encoding && ch == '[')
            {
                int length = UIKitTools.ParseColorTag(text, i, colorStack, premultiply);
                if (length > 0)
                {
                    current = colorStack[colorStack.Count - 1];
                    i += length - 1;
                    continue;
                }
            }
            if (symbolsOn)
            {
                UIFontSymbol symbol = FindSymbolAt(text, i, text.Length);
                if (symbol != null)
                {
                    var sp = new Vector2(invSize.x * (x + symbol.offsetX), -invSize.y * (y + symbol.offsetY));
                    var sq = new Vector2(sp.x + invSize.x * symbol.width, sp.y - invSize.y * symbol.height);
                    Rect su = symbol.uvRect;
                    x += fontHorizontalSpacing + symbol.advance;
                    i += symbol.length - 1;
                    previous = 0;
                    AddQuad(verts, uvs, sp, sq, new Vector2(su.xMin, su.yMax), new Vector2(su.xMax, su.yMin));
                    Color32 tint = current;
                    if (symbolStyle != UISymbolStyle.Colored)
                        tint = new Color32(255, 255, 255, current.a);
                    for (int k = 0; k < 4; ++k)
                        cols.Add(tint);
                    continue;
                }
            }
            if (dynamic)
            {
                if (!GetDynamicInfo(ch))
                    continue;
                Rect vert = sharedInfo.vert;
                Rect uv = sharedInfo.uv;
                var p = new Vector2(invSize.x * (x + vert.x), -invSize.y * (y - (vert.y + vert.height) + baseline));
                var q = new Vector2(p.x + invSize.x * vert.width, p.y - invSize.y * vert.height);
                var s = new Vector2(uv.xMin, uv.yMin);
                var t = new Vector2(uv.xMax, uv.yMax);
                x += fontHorizontalSpacing + (int)sharedInfo.width;
                verts.Add(new Vector3(q.x, p.y));
                verts.Add(new Vector3(p.x, p.y));
                verts.Add(new Vector3(p.x, q.y));
                verts.Add(new Vector3(q.x, q.y));
                if (sharedInfo.flipped)
                {
                    uvs.Add(new Vector2(s.x, t.y));
                    uvs.Add(new Vector2(s.x, s.y));
                    uvs.Add(new Vector2(t.x, s.y));
                    uvs.Add(new Vector2(t.x, t.y));
                }
                else
                {
                    uvs.Add(new Vector2(t.x, s.y));
                    uvs.Add(new Vector2(s.x, s.y));
                    uvs.Add(new Vector2(s.x, t.y));
                    uvs.Add(new Vector2(t.x, t.y));
                }
                for (int k = 0; k < 4; ++k)
                    cols.Add(current);
                continue;
            }
            BMGlyph glyph = fontGlyphs.GetGlyph(ch);
            if (glyph == null)
                continue;
            if (previous != 0)
                x += glyph.GetKerning(previous);
            if (ch == ' ')
            {
                x += fontHorizontalSpacing + glyph.advance;
                previous = ch;
                continue;
            }
            var a = new Vector2(invSize.x * (x + glyph.offsetX), -invSize.y * (y + glyph.offsetY));
            var b = new Vector2(a.x + invSize.x * glyph.width, a.y - invSize.y * glyph.height);
            var c = new Vector2(u.xMin + invX * glyph.x, u.yMax - invY * glyph.y);
            var d = new Vector2(c.x + invX * glyph.width, c.y - invY * glyph.height);
            x += fontHorizontalSpacing + glyph.advance;
            previous = ch;
            AddQuad(verts, uvs, a, b, c, d);
            Color32 shown = ChannelColor(current, glyph.channel);
            for (int k = 0; k < 4; ++k)
                cols.Add(shown);
        }
        if (alignment != UITextAlignment.Left && indexOffset < verts.count)
            AlignLine(verts, indexOffset, alignment, x, lineWidth);
    }

    // Corners p (top left) and q (bottom right), texture corners s and t, in the order top-right, bottom-right,
    // bottom-left, top-left.
    static void AddQuad(UIKitList<Vector3> verts, UIKitList<Vector2> uvs, Vector2 p, Vector2 q, Vector2 s, Vector2 t)
    {
        verts.Add(new Vector3(q.x, p.y));
        verts.Add(new Vector3(q.x, q.y));
        verts.Add(new Vector3(p.x, q.y));
        verts.Add(new Vector3(p.x, p.y));
        uvs.Add(new Vector2(t.x, s.y));
        uvs.Add(new Vector2(t.x, t.y));
        uvs.Add(new Vector2(s.x, t.y));
        uvs.Add(new Vector2(s.x, s.y));
    }

    // A glyph of one channel of a packed page: its colour carries a lift in that channel, which the packed shader
    // reads to pick the channel.
    static Color32 ChannelColor(Color32 color, int channel)
    {
        if (channel == 0 || channel == 15)
            return color;
        Color shown = color;
        shown *= kChannelShare;
        switch (channel)
        {
        case 1:
            shown.b += kChannelLift;
            break;
        case 2:
            shown.g += kChannelLift;
            break;
        case 4:
            shown.r += kChannelLift;
            break;
        case 8:
            shown.a += kChannelLift;
            break;
        }
        return shown;
    }

    public void AlignLine(UIKitList<Vector3> verts, int indexOffset, UITextAlignment alignment, int x, int lineWidth)
    {
        int fontSize = size;
        if (alignment == UITextAlignment.Left || fontSize < 1)
            return;
        float shift;
        if (alignment == UITextAlignment.Right)
        {
            shift = Mathf.Max(0, Mathf.RoundToInt(lineWidth - x)) / (float)fontSize;
        }
        else
        {
            shift = Mathf.Max(0, Mathf.RoundToInt((lineWidth - x) * 0.5f)) / (float)fontSize;
            if ((lineWidth & 1) == 1)
                shift += 0.5f / fontSize;
        }
        for (int i = indexOffset; i < verts.count; ++i)
            verts.items[i].x += shift;
    }
}
