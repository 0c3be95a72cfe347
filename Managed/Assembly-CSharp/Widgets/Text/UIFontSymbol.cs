using System;
using VeltoEngine;

// A character sequence that prints as an atlas sprite, with the metrics taken from that sprite.
[Serializable]
public class UIFontSymbol
{
    public string sequence;
    public string spriteName;

    [NonSerialized] bool validated;
    [NonSerialized] int cachedLength;
    [NonSerialized] int quadOffsetX;
    [NonSerialized] int quadOffsetY;
    [NonSerialized] int quadWidth;
    [NonSerialized] int quadHeight;
    [NonSerialized] int quadAdvance;
    [NonSerialized] Rect spriteUVRect = new Rect(0f, 0f, 0f, 0f);
    [NonSerialized] UIAtlasSprite symbolSprite;

    public int length
    {
        get
        {
            if (cachedLength == 0)
                cachedLength = sequence != null ? sequence.Length : 0;
            return cachedLength;
        }
    }

    public int offsetX
    {
        get { return quadOffsetX; }
    }

    public int offsetY
    {
        get { return quadOffsetY; }
    }

    public int width
    {
        get { return quadWidth; }
    }

    public int height
    {
        get { return quadHeight; }
    }

    public int advance
    {
        get { return quadAdvance; }
    }

    public Rect uvRect
    {
        get { return spriteUVRect; }
    }

    public UIAtlasSprite sprite
    {
        get { return symbolSprite; }
    }

    public bool isValidated
    {
        get { return validated; }
    }

    public void MarkAsDirty()
    {
        validated = false;
        cachedLength = 0;
    }

    // Resolves the sprite in the atlas and takes its metrics, once after each change; false when it cannot be drawn.
    public bool Validate(UIImageAtlas atlas)
    {
        if (atlas == null)
            return false;
        if (!validated)
        {
            if (string.IsNullOrEmpty(spriteName))
                return false;
            symbolSprite = atlas.FindSprite(spriteName);
            if (symbolSprite != null)
            {
                Texture page = atlas.texture;
                if (page == null)
                {
                    symbolSprite = null;
                }
                else
                {
                    Rect outer = symbolSprite.outer;
                    if (atlas.coordinates == UIAtlasCoordinates.Normalized)
                    {
                        spriteUVRect = outer;
                        outer = UIKitMath.UVToPixels(outer, page.width, page.height, true);
                    }
                    else
                    {
                        spriteUVRect = UIKitMath.PixelsToUV(outer, page.width, page.height);
                    }
                    quadOffsetX = Mathf.RoundToInt(symbolSprite.paddingLeft * outer.width);
                    quadOffsetY = Mathf.RoundToInt(symbolSprite.paddingTop * outer.height);
                    quadWidth = Mathf.RoundToInt(outer.width);
                    quadHeight = Mathf.RoundToInt(outer.height);
                    quadAdvance = Mathf.RoundToInt(outer.width +
                                                   (symbolSprite.paddingRight + symbolSprite.paddingLeft) *
                                                       outer.width);
                    validated = true;
                }
            }
        }
        return symbolSprite != null;
    }
}
