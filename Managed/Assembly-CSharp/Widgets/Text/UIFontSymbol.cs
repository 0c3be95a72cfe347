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

    public bool isValidated
    {
        get { return validated; }
    }

    public void MarkAsDirty()
    {
        validated = false;
        cachedLength = 0;
    }
}
