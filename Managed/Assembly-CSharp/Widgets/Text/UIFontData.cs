using System;
using System.Collections.Generic;
using VeltoEngine;

// The glyph set of one bitmap font: its glyphs, the name of the atlas sprite that holds its page, its line height and
// the size of its page. The glyph map is an index built from the list on the first lookup.
[Serializable]
public class UIFontData
{
    [SerializeField] string pageSpriteName;
    [SerializeField] List<BMGlyph> glyphList = new List<BMGlyph>();
    [SerializeField] int characterSize;
    [SerializeField] int baseOffset;
    [SerializeField] int pageWidth;
    [SerializeField] int pageHeight;

    [NonSerialized] Dictionary<int, BMGlyph> glyphMap = new Dictionary<int, BMGlyph>(10);

    public bool isValid
    {
        get { return glyphList != null && glyphList.Count != 0; }
    }

    public int glyphCount
    {
        get { return isValid ? glyphList.Count : 0; }
    }

    public string spriteName
    {
        get { return pageSpriteName; }
        set { pageSpriteName = value; }
    }

    public int charSize
    {
        get { return characterSize; }
        set { characterSize = value; }
    }

    public int baseLine
    {
        get { return baseOffset; }
        set { baseOffset = value; }
    }

    public int texWidth
    {
        get { return pageWidth; }
        set { pageWidth = value; }
    }

    public int texHeight
    {
        get { return pageHeight; }
        set { pageHeight = value; }
    }

    public BMGlyph GetGlyph(int code)
    {
        return GetGlyph(code, false);
    }

    // Stored data may hold a code twice (or a null entry): the first glyph of a code wins and the others are
    // left out of the map instead of stopping the lookup.
    public BMGlyph GetGlyph(int code, bool createIfMissing)
    {
        if (glyphMap == null)
            glyphMap = new Dictionary<int, BMGlyph>(10);
        if (glyphList == null)
            glyphList = new List<BMGlyph>();
        if (glyphMap.Count == 0)
        {
            for (int i = 0; i < glyphList.Count; ++i)
            {
                BMGlyph stored = glyphList[i];
                if (stored != null && !glyphMap.ContainsKey(stored.index))
                    glyphMap.Add(stored.index, stored);
            }
        }
        BMGlyph glyph;
        if (glyphMap.TryGetValue(code, out glyph))
            return glyph;
        if (!createIfMissing)
            return null;
        glyph = new BMGlyph();
        glyph.index = code;
        glyphList.Add(glyph);
        glyphMap.Add(code, glyph);
        return glyph;
    }

    public void Clear()
    {
        if (glyphMap != null)
            glyphMap.Clear();
        if (glyphList != null)
            glyphList.Clear();
    }

    public void Trim(int xMin, int yMin, int xMax, int yMax)
    {
        if (!isValid)
            return;
        for (int i = 0; i < glyphList.Count; ++i)
        {
            if (glyphList[i] != null)
                glyphList[i].Trim(xMin, yMin, xMax, yMax);
        }
    }
}

// One glyph of a page: its rectangle, where it sits against the pen, how far it moves the pen, the channel of a
// packed page that holds it, and the kerning pairs (previous code, amount) that end at it.
[Serializable]
public class BMGlyph
{
    public List<int> kerning;
    public int index;
    public int x;
    public int y;
    public int width;
    public int height;
    public int offsetX;
    public int offsetY;
    public int advance;
    public int channel;

    // An odd list (damaged data) has no amount for its last code: that code is not read.
    public int GetKerning(int previous)
    {
        if (kerning == null)
            return 0;
        for (int i = 0; i + 1 < kerning.Count; i += 2)
        {
            if (kerning[i] == previous)
                return kerning[i + 1];
        }
        return 0;
    }

    public void SetKerning(int previous, int amount)
    {
        if (kerning == null)
            kerning = new List<int>();
        for (int i = 0; i + 1 < kerning.Count; i += 2)
        {
            if (kerning[i] == previous)
            {
                kerning[i + 1] = amount;
                return;
            }
        }
        if (kerning.Count % 2 != 0)
            kerning.RemoveAt(kerning.Count - 1);
        kerning.Add(previous);
        kerning.Add(amount);
    }

    // Cuts the rectangle to the page area given, keeping where what remains is drawn. A glyph wholly outside keeps
    // a size of 0, never a negative one.
    public void Trim(int xMin, int yMin, int xMax, int yMax)
    {
        int x0 = x;
        int y0 = y;
        int w0 = width;
        int h0 = height;
        if (x0 < xMin)
        {
            x = xMin;
            width -= xMin - x0;
            offsetX += xMin - x0;
        }
        if (y0 < yMin)
        {
            y = yMin;
            height -= yMin - y0;
            offsetY += yMin - y0;
        }
        if (x0 + w0 > xMax)
            width += xMax - (x0 + w0);
        if (y0 + h0 > yMax)
            height += yMax - (y0 + h0);
        if (width < 0)
            width = 0;
        if (height < 0)
            height = 0;
    }
}
