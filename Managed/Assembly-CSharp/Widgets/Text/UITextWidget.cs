using System;
using VeltoEngine;

// A widget that shows text in a bitmap font: masked for passwords, wrapped to a line width and line count, drawn
// with a shadow or an outline, and shrunk until it fits when asked. The processed text is cached until a setting
// that shapes it changes. A text with characters the font lacks is printed in the font's fallback, and a character
// neither font has as a replacement mark.
public partial class UITextWidget : UIWidget
{
    [SerializeField] UIBitmapFont labelFont;
    [SerializeField] string labelText = "";
    [SerializeField] int labelMaxLineWidth;
    [SerializeField] bool labelEncoding = true;
    [SerializeField] int labelMaxLineCount;
    [SerializeField] bool labelPassword;
    [SerializeField] bool labelShowLastChar;
    [SerializeField] UILabelEffect labelEffect = UILabelEffect.None;
    [SerializeField] Color labelEffectColor = Color.black;
    [SerializeField] UISymbolStyle labelSymbolStyle = UISymbolStyle.Uncolored;
    [SerializeField] Vector2 labelEffectDistance = Vector2.one;
    [SerializeField] bool labelShrinkToFit;
    [SerializeField] float labelLegacyLineWidth;
    [SerializeField] bool labelLineCountUpgraded = true;

    [NonSerialized] string processedResult;
    [NonSerialized] string lastText = "";
    [NonSerialized] bool processFlag = true;
    [NonSerialized] Vector3 lastScale = Vector3.one;
    [NonSerialized] int lastWidth;
    [NonSerialized] bool lastEncoding = true;
    [NonSerialized] int lastCount;
    [NonSerialized] bool lastPassword;
    [NonSerialized] bool lastShowLast;
    [NonSerialized] UILabelEffect lastEffect = UILabelEffect.None;
    [NonSerialized] Vector2 printedSize = Vector2.zero;
    [NonSerialized] bool premultiplyTags;
    [NonSerialized] UIBitmapFont shownFont;

    public UIBitmapFont font
    {
        get { return labelFont; }
        set
        {
            if (labelFont == value)
                return;
            labelFont = value;
            shownFont = null;
            material = value != null ? value.material : null;
            ChooseFont();
            FlagChanged();
            hasChanged = true;
            Invalidate();
        }
    }

    public string text
    {
        get { return labelText; }
        set
        {
            if (string.IsNullOrEmpty(value))
            {
                if (!string.IsNullOrEmpty(labelText))
                    labelText = "";
                hasChanged = true;
                return;
            }
            if (labelText == value)
                return;
            labelText = value;
            ChooseFont();
            hasChanged = true;
            if (labelShrinkToFit)
                SnapToPixels();
        }
    }

    public bool supportEncoding
    {
        get { return labelEncoding; }
        set
        {
            if (labelEncoding == value)
                return;
            labelEncoding = value;
            hasChanged = true;
            if (value)
                labelPassword = false;
        }
    }

    public UISymbolStyle symbolStyle
    {
        get { return labelSymbolStyle; }
        set
        {
            if (labelSymbolStyle == value)
                return;
            labelSymbolStyle = value;
            hasChanged = true;
        }
    }

    public int maxLineWidth
    {
        get { return labelMaxLineWidth; }
        set
        {
            if (labelMaxLineWidth == value)
                return;
            labelMaxLineWidth = value;
            hasChanged = true;
            if (labelShrinkToFit)
                SnapToPixels();
        }
    }

    public bool multiLine
    {
        get { return labelMaxLineCount != 1; }
        set
        {
            if ((labelMaxLineCount != 1) == value)
                return;
            labelMaxLineCount = value ? 0 : 1;
            hasChanged = true;
            if (value)
                labelPassword = false;
        }
    }

    public int maxLineCount
    {
        get { return labelMaxLineCount; }
        set
        {
            int count = Mathf.Max(value, 0);
            if (labelMaxLineCount == count)
                return;
            labelMaxLineCount = count;
            hasChanged = true;
            if (count != 1)
                labelPassword = false;
        }
    }

    public bool password
    {
        get { return labelPassword; }
        set
        {
            if (labelPassword == value)
                return;
            if (value)
            {
                labelMaxLineCount = 1;
                labelEncoding = false;
            }
            labelPassword = value;
            hasChanged = true;
        }
    }

    public bool showLastPasswordChar
    {
        get { return labelShowLastChar; }
        set
        {
            if (labelShowLastChar == value)
                return;
            labelShowLastChar = value;
            hasChanged = true;
        }
    }

    public UILabelEffect effectStyle
    {
        get { return labelEffect; }
        set
        {
            if (labelEffect == value)
                return;
            labelEffect = value;
            hasChanged = true;
        }
    }

    public Color effectColor
    {
        get { return labelEffectColor; }
        set
        {
            if (labelEffectColor.r == value.r && labelEffectColor.g == value.g && labelEffectColor.b == value.b &&
                labelEffectColor.a == value.a)
                return;
            labelEffectColor = value;
            if (labelEffect != UILabelEffect.None)
                hasChanged = true;
        }
    }

    public Vector2 effectDistance
    {
        get { return labelEffectDistance; }
        set
        {
            if (labelEffectDistance == value)
                return;
            labelEffectDistance = value;
            hasChanged = true;
        }
    }

    public bool shrinkToFit
    {
        get { return labelShrinkToFit; }
        set
        {
            if (labelShrinkToFit == value)
                return;
            labelShrinkToFit = value;
            hasChanged = true;
        }
    }

    public bool hasChanged
    {
        get
        {
            return processFlag || labelText != lastText || labelMaxLineWidth != lastWidth ||
                   labelEncoding != lastEncoding || labelMaxLineCount != lastCount || labelPassword != lastPassword ||
                   labelShowLastChar != lastShowLast || labelEffect != lastEffect;
        }
        set
        {
            if (value)
            {
                FlagChanged();
                processFlag = true;
                return;
            }
            processFlag = false;
            lastText = labelText;
            lastWidth = labelMaxLineWidth;
            lastEncoding = labelEncoding;
            lastCount = labelMaxLineCount;
            lastPassword = labelPassword;
            lastShowLast = labelShowLastChar;
            lastEffect = labelEffect;
        }
    }

    public string processedText
    {
        get
        {
            Vector3 scale = cachedTransform.localScale;
            // A scale of no size (or not a number, which compares equal to anything) is always looked at again.
            if (lastScale != scale || !(Mathf.Abs(scale.x) > 0f))
            {
                lastScale = scale;
                processFlag = true;
            }
            if (hasChanged)
                ProcessText();
            return processedResult;
        }
    }

    // The font the text is printed in: the label's font, or its fallback for a text the font lacks characters for.
    public UIBitmapFont printFont
    {
        get { return shownFont != null ? shownFont : labelFont; }
    }

    // The font that would print `value` in this label: its font, or the fallback when the font lacks characters of
    // it. Whoever measures, wraps or cuts a text for the label measures it in this font.
    public UIBitmapFont FontFor(string value)
    {
        return labelFont != null ? labelFont.FontFor(value) : null;
    }

    // Takes the font that prints the present text, and its material.
    void ChooseFont()
    {
        UIBitmapFont chosen = labelFont != null ? labelFont.FontFor(labelText) : null;
        if (chosen == labelFont)
            chosen = null;
        if (chosen == shownFont)
            return;
        shownFont = chosen;
        UIBitmapFont printing = printFont;
        material = printing != null ? printing.material : null;
        processFlag = true;
    }

    public override Vector2 unitSize
    {
        get
        {
            if (labelFont == null)
                return Vector2.one;
            if (hasChanged)
                ProcessText();
            return printedSize;
        }
    }

    public override Material material
    {
        get
        {
            Material own = base.material;
            if (own != null)
                return own;
            UIBitmapFont printing = printFont;
            if (printing == null)
                return null;
            Material fontMaterial = printing.material;
            base.material = fontMaterial;
            return fontMaterial;
        }
        set { base.material = value; }
    }

    public override void Invalidate()
    {
        hasChanged = true;
        base.Invalidate();
    }

    protected override void PrepareContent()
    {
        if (labelLegacyLineWidth > 0f)
        {
            labelMaxLineWidth = Mathf.RoundToInt(labelLegacyLineWidth);
            labelLegacyLineWidth = 0f;
        }
        if (!labelLineCountUpgraded)
        {
            labelMaxLineCount = 1;
            labelLineCountUpgraded = true;
        }
        ChooseFont();
        UIBitmapFont printing = printFont;
        premultiplyTags = printing != null && printing.material != null && printing.material.shader != null &&
                          printing.material.shader.name.Contains(UIKitLiterals.kPremultipliedShaderMark);
    }

    public override void SnapToPixels()
    {
        UIBitmapFont printing = printFont;
        if (printing == null)
        {
            base.SnapToPixels();
            return;
        }
        float p = printing.pixelScale;
        float side = printing.size * p;
        Transform t = cachedTransform;
        Vector3 position = t.localPosition;
        position.x = (Mathf.CeilToInt(position.x / p * 4f) >> 2) * p;
        position.y = (Mathf.CeilToInt(position.y / p * 4f) >> 2) * p;
        position.z = Mathf.RoundToInt(position.z);
        t.localPosition = position;
        // A font of no size would give the label no scale at all.
        if (side > 0f)
            t.localScale = new Vector3(side, side, 1f);
        if (labelShrinkToFit)
            ProcessText();
    }
}
