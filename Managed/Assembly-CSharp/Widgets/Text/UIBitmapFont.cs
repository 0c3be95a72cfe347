using System;
using System.Collections.Generic;
using VeltoEngine;

// Turns text into quads: from a glyph set over its material's page, or from an engine font that renders glyphs on
// demand. A font with a replacement lets the end of its replacement chain answer for it. A font with a fallback hands
// the texts it lacks characters for to that font: a label of such a text prints it in the fallback.
public partial class UIBitmapFont : MonoBehaviour
{
    // Longer chains are refused as loops.
    const int kMaxReplacementChain = 32;

    [SerializeField] Material fontMaterial;
    [SerializeField] UIFontData fontGlyphs = new UIFontData();
    [SerializeField] UIBitmapFont fontReplacement;
    [SerializeField] UIBitmapFont fontFallback;
    [SerializeField] List<UIFontSymbol> fontSymbols = new List<UIFontSymbol>();
    [SerializeField] Font fontDynamic;
    [SerializeField] Rect fontUVRect = new Rect(0f, 0f, 1f, 1f);
    [SerializeField] int fontHorizontalSpacing;
    [SerializeField] int fontVerticalSpacing;
    [SerializeField] float fontPixelScale = 1f;
    [SerializeField] int fontDynamicSize = 16;
    // The height of a dynamic font's line in pixels, which its texts are measured in: the font's own line spacing,
    // so that it prints at the size of a glyph-page font of the same face and pixel size (whose unit is its line
    // height). 0 measures in the pixel size.
    [SerializeField] int fontDynamicLineHeight;
    [SerializeField] FontStyle fontDynamicStyle = FontStyle.Normal;

    [NonSerialized] float dynamicBaselineValue;
    [NonSerialized] bool dynamicBaselineKnown;
    [NonSerialized] int premultipliedState = -1;
    [NonSerialized] readonly List<Color> colorStack = new List<Color>();
    [NonSerialized] Font rebuildHandlerFont;
    [NonSerialized] Font.FontTextureRebuildCallback rebuildHandler;

    // Every dynamic character lookup of every font fills this one record.
    static CharacterInfo sharedInfo;

    // The font that answers for this one: the end of the replacement chain, or this font when the chain loops.
    UIBitmapFont answering
    {
        get
        {
            UIBitmapFont font = this;
            for (int steps = 0; steps < kMaxReplacementChain; ++steps)
            {
                UIBitmapFont next = font.fontReplacement;
                if (next == null)
                    return font;
                if (next == this)
                    return this;
                font = next;
            }
            return this;
        }
    }

    public UIFontData fontData
    {
        get
        {
            UIBitmapFont font = answering;
            return font != this ? font.fontData : fontGlyphs;
        }
    }

    public int texWidth
    {
        get
        {
            UIFontData data = fontData;
            return data != null ? data.texWidth : 1;
        }
    }

    public int texHeight
    {
        get
        {
            UIFontData data = fontData;
            return data != null ? data.texHeight : 1;
        }
    }

    public List<UIFontSymbol> symbols
    {
        get
        {
            UIBitmapFont font = answering;
            return font != this ? font.symbols : fontSymbols;
        }
    }

    public bool hasSymbols
    {
        get { return symbols != null && symbols.Count != 0; }
    }

    public Material material
    {
        get
        {
            UIBitmapFont font = answering;
            if (font != this)
                return font.material;
            if (fontAtlas != null)
                return fontAtlas.material;
            if (fontMaterial != null)
            {
                if (fontDynamic != null && fontDynamic.material != fontMaterial && fontDynamic.material != null)
                    fontMaterial.mainTexture = fontDynamic.material.mainTexture;
                return fontMaterial;
            }
            return fontDynamic != null ? fontDynamic.material : null;
        }
        set
        {
            UIBitmapFont font = answering;
            if (font != this)
            {
                font.material = value;
                return;
            }
            if (fontMaterial == value)
                return;
            premultipliedState = -1;
            fontMaterial = value;
            RefreshUsers();
        }
    }

    public float pixelScale
    {
        get
        {
            UIBitmapFont font = answering;
            if (font != this)
                return font.pixelScale;
            return fontAtlas != null ? fontAtlas.pixelScale : fontPixelScale;
        }
        set
        {
            UIBitmapFont font = answering;
            if (font != this)
            {
                font.pixelScale = value;
                return;
            }
            if (fontAtlas != null)
            {
                fontAtlas.pixelScale = value;
                return;
            }
            float clamped = Mathf.Clamp(value, 0.25f, 4f);
            if (fontPixelScale == clamped)
                return;
            fontPixelScale = clamped;
            RefreshUsers();
        }
    }

    public bool premultiplied
    {
        get
        {
            UIBitmapFont font = answering;
            if (font != this)
                return font.premultiplied;
            if (fontAtlas != null)
                return fontAtlas.premultiplied;
            if (premultipliedState == -1)
            {
                Material current = material;
                premultipliedState = current != null && current.shader != null &&
                                             current.shader.name.Contains(UIKitLiterals.kPremultipliedShaderMark)
                                         ? 1
                                         : 0;
            }
            return premultipliedState == 1;
        }
    }

    public Texture2D texture
    {
        get
        {
            UIBitmapFont font = answering;
            if (font != this)
                return font.texture;
            Material current = material;
            return current != null ? current.mainTexture as Texture2D : null;
        }
    }

    public Rect uvRect
    {
        get
        {
            UIBitmapFont font = answering;
            return font != this ? font.uvRect : PageRect();
        }
        set
        {
            UIBitmapFont font = answering;
            if (font != this)
            {
                font.uvRect = value;
                return;
            }
            if (sprite != null || fontUVRect == value)
                return;
            fontUVRect = value;
            RefreshUsers();
        }
    }

    public string spriteName
    {
        get { return fontData.spriteName; }
        set
        {
            UIBitmapFont font = answering;
            if (font != this)
            {
                font.spriteName = value;
                return;
            }
            if (fontGlyphs.spriteName == value)
                return;
            fontGlyphs.spriteName = value;
            RefreshUsers();
        }
    }

    public int horizontalSpacing
    {
        get
        {
            UIBitmapFont font = answering;
            return font != this ? font.horizontalSpacing : fontHorizontalSpacing;
        }
        set
        {
            UIBitmapFont font = answering;
            if (font != this)
            {
                font.horizontalSpacing = value;
                return;
            }
            if (fontHorizontalSpacing == value)
                return;
            fontHorizontalSpacing = value;
            RefreshUsers();
        }
    }

    public int verticalSpacing
    {
        get
        {
            UIBitmapFont font = answering;
            return font != this ? font.verticalSpacing : fontVerticalSpacing;
        }
        set
        {
            UIBitmapFont font = answering;
            if (font != this)
            {
                font.verticalSpacing = value;
                return;
            }
            if (fontVerticalSpacing == value)
                return;
            fontVerticalSpacing = value;
            RefreshUsers();
        }
    }

    public bool isValid
    {
        get { return fontDynamic != null || (fontGlyphs != null && fontGlyphs.isValid); }
    }

    public int size
    {
        get
        {
            UIBitmapFont font = answering;
            if (font != this)
                return font.size;
            return fontDynamic != null ? dynamicUnit : fontGlyphs.charSize;
        }
    }

    // Pixels of one font unit of the dynamic font.
    int dynamicUnit
    {
        get { return fontDynamicLineHeight > 0 ? fontDynamicLineHeight : fontDynamicSize; }
    }

    public bool isDynamic
    {
        get { return fontDynamic != null; }
    }

    public UIBitmapFont replacement
    {
        get { return fontReplacement; }
        set
        {
            UIBitmapFont font = value;
            if (font == this)
                font = null;
            if (fontReplacement == font)
                return;
            if (font != null && font.fontReplacement == this)
                font.fontReplacement = null;
            // A longer loop is refused: the chain of the new font must not come back here.
            if (font != null && font.DependsOn(this))
                font = null;
            if (fontReplacement != null)
                RefreshUsers();
            fontReplacement = font;
            RefreshUsers();
        }
    }

    // The font that prints the texts this one lacks characters for; null when there is none.
    public UIBitmapFont fallback
    {
        get { return fontFallback != this ? fontFallback : null; }
        set
        {
            if (fontFallback == value)
                return;
            fontFallback = value;
            RefreshUsers();
        }
    }

    // The font that prints `text`: this one when it holds every character, else its fallback when that one does or
    // holds more of them. A character neither holds is printed as the replacement mark (see `Printable`).
    public UIBitmapFont FontFor(string text)
    {
        UIBitmapFont other = fallback;
        if (other == null || string.IsNullOrEmpty(text) || MissingCount(text) == 0)
            return this;
        return other.MissingCount(text) <= MissingCount(text) ? other : this;
    }

    // How many characters of `text` (outside line breaks and other control characters) this font cannot print.
    public int MissingCount(string text)
    {
        UIBitmapFont font = answering;
        if (font != this)
            return font.MissingCount(text);
        if (string.IsNullOrEmpty(text))
            return 0;
        if (isDynamic)
            RequestCharacters(text);
        int missing = 0;
        for (int i = 0; i < text.Length; ++i)
        {
            if (!Prints(text[i]))
                ++missing;
        }
        return missing;
    }

    // The text with each character this font cannot print, and each pair of surrogates (which its one-unit records
    // cannot hold), put as one replacement mark: a name of characters no font has still shows that it is there.
    // With `encoding`, colour tags stay as they are.
    public string Printable(string text, bool encoding)
    {
        if (MissingCount(text) == 0)
            return text;
        UIBitmapFont font = answering;
        font.RequestCharacters(UIKitLiterals.kReplacementMarkText);
        char mark = font.Prints(UIKitLiterals.kReplacementMark) ? UIKitLiterals.kReplacementMark
                                                                : UIKitLiterals.kPlainReplacementMark;
        var printable = new System.Text.StringBuilder(text.Length);
        for (int i = 0; i < text.Length; ++i)
        {
            int tag = encoding ? ColorTagLength(text, i) : 0;
            if (tag > 0)
            {
                printable.Append(text, i, tag);
                i += tag - 1;
                continue;
            }
            char ch = text[i];
            if (font.Prints(ch))
            {
                printable.Append(ch);
                continue;
            }
            printable.Append(mark);
            if (char.IsHighSurrogate(ch) && i + 1 < text.Length && char.IsLowSurrogate(text[i + 1]))
                ++i;
        }
        return printable.ToString();
    }

    // The length of the colour tag ("[RRGGBB]" or "[-]") that starts at `i`, or 0.
    static int ColorTagLength(string text, int i)
    {
        if (text[i] != '[' || i + 2 >= text.Length)
            return 0;
        if (text[i + 1] == '-' && text[i + 2] == ']')
            return 3;
        if (i + 7 < text.Length && text[i + 7] == ']' &&
            UIKitTools.EncodeHexColor(UIKitTools.ParseHexColor(text, i + 1)) ==
                text.Substring(i + 1, 6).ToUpperInvariant())
            return 8;
        return 0;
    }

    // Of the answering font; a dynamic font must have been asked for the character first.
    bool Prints(char ch)
    {
        if (ch < ' ')
            return true;
        if (char.IsSurrogate(ch))
            return false;
        if (!isDynamic)
            return fontGlyphs.GetGlyph(ch) != null;
        if (!GetDynamicInfo(ch))
            return false;
        // A character that no face has is recorded with no advance; a space has one.
        return sharedInfo.width > 0f;
    }

    public Font dynamicFont
    {
        get
        {
            UIBitmapFont font = answering;
            return font != this ? font.dynamicFont : fontDynamic;
        }
        set
        {
            UIBitmapFont font = answering;
            if (font != this)
            {
                font.dynamicFont = value;
                return;
            }
            if (fontDynamic == value)
                return;
            if (fontDynamic != null)
                material = null;
            fontDynamic = value;
            dynamicBaselineKnown = false;
            RefreshUsers();
        }
    }

    public int dynamicFontSize
    {
        get
        {
            UIBitmapFont font = answering;
            return font != this ? font.dynamicFontSize : fontDynamicSize;
        }
        set
        {
            UIBitmapFont font = answering;
            if (font != this)
            {
                font.dynamicFontSize = value;
                return;
            }
            int clamped = Mathf.Clamp(value, 4, 128);
            if (fontDynamicSize == clamped)
                return;
            fontDynamicSize = clamped;
            dynamicBaselineKnown = false;
            RefreshUsers();
        }
    }

    public FontStyle dynamicFontStyle
    {
        get
        {
            UIBitmapFont font = answering;
            return font != this ? font.dynamicFontStyle : fontDynamicStyle;
        }
        set
        {
            UIBitmapFont font = answering;
            if (font != this)
            {
                font.dynamicFontStyle = value;
                return;
            }
            if (fontDynamicStyle == value)
                return;
            fontDynamicStyle = value;
            dynamicBaselineKnown = false;
            RefreshUsers();
        }
    }

    public Texture dynamicTexture
    {
        get
        {
            Font engineFont = dynamicFont;
            return engineFont != null && engineFont.material != null ? engineFont.material.mainTexture : null;
        }
    }

    // The vertical offset of printed dynamic glyphs, worked out on first use.
    public float dynamicBaseline
    {
        get
        {
            UIBitmapFont font = answering;
            if (font != this)
                return font.dynamicBaseline;
            if (!dynamicBaselineKnown)
                UpdateDynamicBaseline();
            return dynamicBaselineValue;
        }
    }

    public bool DependsOn(UIBitmapFont font)
    {
        if (font == null)
            return false;
        UIBitmapFont step = this;
        for (int steps = 0; steps <= kMaxReplacementChain && step != null; ++steps)
        {
            if (step == font)
                return true;
            step = step.fontReplacement;
        }
        return false;
    }

    public static bool AreRelated(UIBitmapFont a, UIBitmapFont b)
    {
        if (a == null || b == null)
            return false;
        if (a.isDynamic && b.isDynamic)
        {
            string[] namesA = a.dynamicFont.fontNames;
            string[] namesB = b.dynamicFont.fontNames;
            if (namesA != null && namesB != null && namesA.Length > 0 && namesB.Length > 0 &&
                string.Equals(namesA[0], namesB[0], StringComparison.Ordinal))
                return true;
        }
        return a == b || a.DependsOn(b) || b.DependsOn(a);
    }

    public void RefreshUsers()
    {
        if (fontReplacement != null && fontReplacement != this && !fontReplacement.DependsOn(this))
            fontReplacement.RefreshUsers();
        UpdateDynamicBaseline();
        pageSprite = null;
        UITextWidget[] labels = UIKitTools.FindAllOfType<UITextWidget>();
        for (int i = 0; i < labels.Length; ++i)
        {
            UITextWidget label = labels[i];
            if (label == null || !label.enabled || !UIKitTools.GetActive(label.gameObject))
                continue;
            UIBitmapFont labelFont = label.font;
            if (!AreRelated(this, labelFont))
                continue;
            label.font = null;
            label.font = labelFont;
        }
        List<UIFontSymbol> list = symbols;
        for (int i = 0; list != null && i < list.Count; ++i)
            list[i].MarkAsDirty();
    }

    public bool UpdateDynamicBaseline()
    {
        if (fontDynamic == null)
            return false;
        dynamicBaselineKnown = true;
        RequestCharacters(UIKitLiterals.kBaselineProbeText);
        float baseline = 0f;
        if (fontDynamic.GetCharacterInfo('j', out sharedInfo, fontDynamicSize, fontDynamicStyle))
            baseline = dynamicUnit + (sharedInfo.vert.y + sharedInfo.vert.height);
        if (baseline == dynamicBaselineValue)
            return false;
        dynamicBaselineValue = baseline;
        return true;
    }

    void OnDynamicTextureRebuilt()
    {
        if (this != null)
            RefreshUsers();
    }

    // Makes the engine font place the characters. A handler stays added to the engine font, so that a rebuild
    // that another user of the font causes refreshes this font's labels too.
    void RequestCharacters(string text)
    {
        if (fontDynamic == null)
            return;
        if (rebuildHandlerFont != fontDynamic)
        {
            if (rebuildHandlerFont != null && rebuildHandler != null)
                rebuildHandlerFont.RemoveTextureRebuildCallback(rebuildHandler);
            if (rebuildHandler == null)
                rebuildHandler = OnDynamicTextureRebuilt;
            fontDynamic.AddTextureRebuildCallback(rebuildHandler);
            rebuildHandlerFont = fontDynamic;
        }
        fontDynamic.RequestCharactersInTexture(text, fontDynamicSize, fontDynamicStyle);
    }

    bool GetDynamicInfo(char ch)
    {
        return fontDynamic.GetCharacterInfo(ch, out sharedInfo, fontDynamicSize, fontDynamicStyle);
    }

    void OnDestroy()
    {
        if (rebuildHandlerFont != null && rebuildHandler != null)
            rebuildHandlerFont.RemoveTextureRebuildCallback(rebuildHandler);
        rebuildHandlerFont = null;
    }

    public UIFontSymbol GetSymbol(string sequence, bool createIfMissing)
    {
        for (int i = 0; i < fontSymbols.Count; ++i)
        {
            if (string.Equals(fontSymbols[i].sequence, sequence, StringComparison.Ordinal))
                return fontSymbols[i];
        }
        if (!createIfMissing)
            return null;
        var symbol = new UIFontSymbol();
        symbol.sequence = sequence;
        fontSymbols.Add(symbol);
        return symbol;
    }

    public void AddSymbol(string sequence, string name)
    {
        GetSymbol(sequence, true).spriteName = name;
        RefreshUsers();
    }

    public void RemoveSymbol(string sequence)
    {
        UIFontSymbol symbol = GetSymbol(sequence, false);
        if (symbol != null)
            fontSymbols.Remove(symbol);
        RefreshUsers();
    }

    public void RenameSymbol(string oldSequence, string newSequence)
    {
        UIFontSymbol symbol = GetSymbol(oldSequence, false);
        if (symbol != null)
        {
            symbol.sequence = newSequence;
            symbol.MarkAsDirty();
        }
        RefreshUsers();
    }

    public bool UsesSprite(string name)
    {
        if (string.IsNullOrEmpty(name))
            return false;
        if (string.Equals(name, spriteName, StringComparison.Ordinal))
            return true;
        List<UIFontSymbol> list = symbols;
        for (int i = 0; list != null && i < list.Count; ++i)
        {
            if (string.Equals(name, list[i].spriteName, StringComparison.Ordinal))
                return true;
        }
        return false;
    }
}
