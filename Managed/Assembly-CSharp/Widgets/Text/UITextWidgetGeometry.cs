using System.Text;
using VeltoEngine;

// Processing a label's text and printing it with its effect.
public partial class UITextWidget
{
    const float kSmallestScale = 0.01f;

    public void ProcessText()
    {
        FlagChanged();
        hasChanged = false;
        Transform t = cachedTransform;
        float scale = Mathf.Abs(t.localScale.x);
        UIBitmapFont printing = printFont;
        int fontSize = printing != null ? printing.size : 0;
        float maxHeight = fontSize * labelMaxLineCount;
        // A scale of zero (or not a number), or a font of no size, leaves nothing to print.
        if (!(scale > 0f) || printing == null || fontSize < 1)
        {
            printedSize.x = 1f;
            if (!(scale > 0f))
                t.localScale = new Vector3(kSmallestScale, kSmallestScale, 1f);
            processedResult = "";
            printedSize.y = Mathf.Max(printedSize.y, 1f);
            lastScale = t.localScale;
            return;
        }
        // A font with a fallback marks what neither prints; another leaves out what it lacks.
        string printed = labelFont.fallback != null ? printing.Printable(labelText, labelEncoding) : labelText;
        while (true)
        {
            if (labelPassword)
            {
                var masked = new StringBuilder();
                for (int i = 0; i < printed.Length; ++i)
                    masked.Append(UIKitLiterals.kPasswordMask);
                if (labelShowLastChar && printed.Length > 0)
                {
                    masked.Length -= UIKitLiterals.kPasswordMask.Length;
                    masked.Append(printed[printed.Length - 1]);
                }
                processedResult = printing.WrapText(masked.ToString(), labelMaxLineWidth / scale, labelMaxLineCount,
                                                    false, UISymbolStyle.None);
            }
            else if (labelMaxLineWidth > 0)
            {
                processedResult = printing.WrapText(printed, labelMaxLineWidth / scale,
                                                    labelShrinkToFit ? 0 : labelMaxLineCount, labelEncoding,
                                                    labelSymbolStyle);
            }
            else if (!labelShrinkToFit && labelMaxLineCount > 0)
            {
                processedResult = printing.WrapText(printed, 100000f, labelMaxLineCount, labelEncoding,
                                                    labelSymbolStyle);
            }
            else
            {
                processedResult = printed;
            }
            printedSize = !string.IsNullOrEmpty(processedResult)
                              ? printing.MeasureText(processedResult, labelEncoding, labelSymbolStyle)
                              : Vector2.one;
            if (!labelShrinkToFit)
                break;
            if (labelMaxLineCount < 1 || printedSize.y * scale <= maxHeight)
                break;
            scale = Mathf.Round(scale - 1f);
            // Shrinking stops at a scale of 1.
            if (scale <= 1f)
            {
                scale = Mathf.Max(scale, 1f);
                break;
            }
        }
        if (labelShrinkToFit)
        {
            if (labelMaxLineWidth > 0 && printedSize.x > 0f && printedSize.x * scale > labelMaxLineWidth / scale)
                scale = Mathf.Min(scale, labelMaxLineWidth / printedSize.x);
            scale = Mathf.Round(scale);
            if (scale > 0f)
            {
                t.localScale = new Vector3(scale, scale, 1f);
                lastScale = t.localScale;
            }
        }
        printedSize.x = Mathf.Max(printedSize.x, labelMaxLineWidth / scale);
        printedSize.y = Mathf.Max(printedSize.y, 1f);
    }

    protected override void BuildGeometry(UIKitList<Vector3> positions, UIKitList<Vector2> texCoords,
                                          UIKitList<Color32> colors)
    {
        UIBitmapFont printing = printFont;
        if (printing == null)
            return;
        string shown = processedText;
        int offset = positions.count;
        Color tint = color;
        tint.a = effectiveAlpha;
        if (printing.premultiplied)
            tint = UIKitTools.PremultiplyColor(tint);
        UITextAlignment alignment = UITextAlignment.Left;
        int lineWidth = 0;
        switch (pivot)
        {
        case PivotPoint.PinTopRight:
        case PivotPoint.PinRight:
        case PivotPoint.PinBottomRight:
            alignment = UITextAlignment.Right;
            break;
        case PivotPoint.PinTop:
        case PivotPoint.PinCenter:
        case PivotPoint.PinBottom:
            alignment = UITextAlignment.Center;
            break;
        }
        if (alignment != UITextAlignment.Left)
            lineWidth = Mathf.RoundToInt(unitSize.x * printing.size);
        printing.PrintText(shown, tint, positions, texCoords, colors, labelEncoding, labelSymbolStyle, alignment,
                           lineWidth, premultiplyTags);
        if (labelEffect == UILabelEffect.None || printing.size < 1)
            return;
        float px = 1f / printing.size;
        float dx = px * labelEffectDistance.x;
        float dy = px * labelEffectDistance.y;
        int end = positions.count;
        ApplyEffect(positions, texCoords, colors, offset, end, dx, -dy);
        if (labelEffect != UILabelEffect.Outline)
            return;
        offset = end;
        end = positions.count;
        ApplyEffect(positions, texCoords, colors, offset, end, -dx, dy);
        offset = end;
        end = positions.count;
        ApplyEffect(positions, texCoords, colors, offset, end, dx, dy);
        offset = end;
        end = positions.count;
        ApplyEffect(positions, texCoords, colors, offset, end, -dx, -dy);
    }

    // Copies the range to the end of the lists; the range itself moves by (dx, dy) in the effect colour, so the
    // copies lie under the text, which is drawn after them.
    void ApplyEffect(UIKitList<Vector3> verts, UIKitList<Vector2> uvs, UIKitList<Color32> cols, int start, int end,
                     float dx, float dy)
    {
        Color shade = labelEffectColor;
        shade.a = labelEffectColor.a * effectiveAlpha;
        if (printFont.premultiplied)
            shade = UIKitTools.PremultiplyColor(shade);
        Color32 shade32 = shade;
        for (int i = start; i < end; ++i)
        {
            verts.Add(verts.items[i]);
            uvs.Add(uvs.items[i]);
            cols.Add(cols.items[i]);
            Vector3 v = verts.items[i];
            v.x += dx;
            v.y += dy;
            verts.items[i] = v;
            cols.items[i] = shade32;
        }
    }
}
