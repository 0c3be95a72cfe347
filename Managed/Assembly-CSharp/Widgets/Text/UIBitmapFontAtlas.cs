using System;
using VeltoEngine;

// A font whose glyph page is one sprite of an atlas, and symbols: character sequences printed as atlas sprites.
public partial class UIBitmapFont
{
    [SerializeField] UIImageAtlas fontAtlas;

    [NonSerialized] UIAtlasSprite pageSprite;
    [NonSerialized] bool pageSpriteLookedUp;

    public UIImageAtlas atlas
    {
        get
        {
            UIBitmapFont font = answering;
            return font != this ? font.atlas : fontAtlas;
        }
        set
        {
            UIBitmapFont font = answering;
            if (font != this)
            {
                font.atlas = value;
                return;
            }
            if (fontAtlas == value)
                return;
            if (value == null)
            {
                // Without an atlas the font goes on drawing from the old atlas's page.
                Rect page = uvRect;
                if (fontAtlas != null)
                    fontMaterial = fontAtlas.material;
                if (sprite != null)
                    fontUVRect = page;
            }
            premultipliedState = -1;
            fontAtlas = value;
            RefreshUsers();
        }
    }

    // The atlas sprite that holds the glyph page, looked up by the font's sprite name and then by its object's name.
    public UIAtlasSprite sprite
    {
        get
        {
            UIBitmapFont font = answering;
            if (font != this)
                return font.sprite;
            if (!pageSpriteLookedUp)
                pageSprite = null;
            if (pageSprite == null)
            {
                if (fontAtlas != null && !string.IsNullOrEmpty(fontGlyphs.spriteName))
                {
                    pageSprite = fontAtlas.FindSprite(fontGlyphs.spriteName);
                    if (pageSprite == null)
                        pageSprite = fontAtlas.FindSprite(name);
                    pageSpriteLookedUp = true;
                    if (pageSprite == null)
                        fontGlyphs.spriteName = null;
                }
                for (int i = 0; i < fontSymbols.Count; ++i)
                {
                    if (fontSymbols[i] != null)
                        fontSymbols[i].MarkAsDirty();
                }
            }
            return pageSprite;
        }
    }

    // The page's rectangle in texture coordinates. With an atlas it follows the page sprite (paddings included),
    // and the glyphs are clipped to the part of the page that the sprite covers.
    Rect PageRect()
    {
        if (fontAtlas != null && pageSprite == null && sprite != null && fontAtlas.texture != null)
        {
            Texture page = fontAtlas.texture;
            Rect rect = pageSprite.outer;
            if (fontAtlas.coordinates == UIAtlasCoordinates.Pixels)
                rect = UIKitMath.PixelsToUV(rect, page.width, page.height);
            if (pageSprite.hasPadding)
            {
                float x = rect.x;
                float y = rect.y;
                float w = rect.width;
                float h = rect.height;
                rect = Rect.MinMaxRect(x - pageSprite.paddingLeft * w, y - pageSprite.paddingBottom * h,
                                       x + w + pageSprite.paddingRight * w, y + h + pageSprite.paddingTop * h);
            }
            fontUVRect = rect;
            TrimGlyphsToSprite();
        }
        return fontUVRect;
    }

    public void TrimGlyphsToSprite()
    {
        if (fontAtlas == null || fontAtlas.texture == null || pageSprite == null)
            return;
        Texture page = texture;
        if (page == null)
            return;
        Rect full = UIKitMath.UVToPixels(fontUVRect, page.width, page.height, true);
        Rect trim = pageSprite.outer;
        if (fontAtlas.coordinates == UIAtlasCoordinates.Normalized)
            trim = UIKitMath.UVToPixels(trim, page.width, page.height, true);
        fontGlyphs.Trim(Mathf.RoundToInt(trim.xMin - full.xMin), Mathf.RoundToInt(trim.yMin - full.yMin),
                        Mathf.RoundToInt(trim.xMax - full.xMin), Mathf.RoundToInt(trim.yMax - full.yMin));
    }

    // The first registered symbol whose sequence stands at `offset` and whose sprite can be drawn.
    public UIFontSymbol FindSymbolAt(string text, int offset, int textLength)
    {
        int count = fontSymbols.Count;
        if (count == 0)
            return null;
        int left = textLength - offset;
        for (int i = 0; i < count; ++i)
        {
            UIFontSymbol symbol = fontSymbols[i];
            if (symbol == null)
                continue;
            int length = symbol.length;
            if (length == 0 || length > left)
                continue;
            bool match = true;
            for (int k = 0; k < length; ++k)
            {
                if (text[offset + k] != symbol.sequence[k])
                {
                    match = false;
                    break;
                }
            }
            if (match && symbol.Validate(fontAtlas))
                return symbol;
        }
        return null;
    }

    bool SymbolsInUse(bool encoding, UISymbolStyle symbolStyle)
    {
        return encoding && symbolStyle != UISymbolStyle.None && fontSymbols.Count != 0 && !isDynamic;
    }
}
