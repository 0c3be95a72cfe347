using VeltoEngine;

namespace Game.Tests.Widgets
{
// Fonts for the text tests. The block font has a line height of 8 and a 32 x 32 page whose only opaque pixels are
// one 4 x 6 block at (1, 1), the glyph of every letter: a letter covers 4 x 6 pixels one pixel below the top of its
// line and moves the pen by 5, a space by 3. Letters printed from a wrong part of the page would be clear.
public static class TestFonts
{
    public const int kLineHeight = 8;
    public const int kLetterAdvance = 5;
    public const int kSpaceAdvance = 3;

    public static UIBitmapFont MakeBlockFont()
    {
        return MakeBlockFont("Widgets/Unlit Colored", Color.white, new Color(1f, 1f, 1f, 0f));
    }

    // The block in `block`, the rest of the page in `clear`.
    public static UIBitmapFont MakeBlockFont(string shader, Color block, Color clear)
    {
        var page = new Texture2D(32, 32);
        for (int y = 0; y < 32; ++y)
        {
            for (int x = 0; x < 32; ++x)
            {
                // Rows count from the bottom in the texture and from the top in the glyph records.
                bool inBlock = x >= 1 && x < 5 && 31 - y >= 1 && 31 - y < 7;
                page.SetPixel(x, y, inBlock ? block : clear);
            }
        }
        page.Apply();
        var material = new Material(Shader.Find(shader));
        material.name = "Block page";
        material.mainTexture = page;

        UIBitmapFont font = new GameObject("Block font").AddComponent<UIBitmapFont>();
        UIFontData data = font.fontData;
        data.charSize = kLineHeight;
        data.texWidth = 32;
        data.texHeight = 32;
        for (char c = 'A'; c <= 'z'; ++c)
        {
            if (c > 'Z' && c < 'a')
                continue;
            BMGlyph glyph = data.GetGlyph(c, true);
            glyph.x = 1;
            glyph.y = 1;
            glyph.width = 4;
            glyph.height = 6;
            glyph.offsetY = 1;
            glyph.advance = kLetterAdvance;
        }
        data.GetGlyph(' ', true).advance = kSpaceAdvance;
        font.material = material;
        return font;
    }

    // Before the stage closes: a page left alive past the device's close draws white in the next test.
    public static void Destroy(UIBitmapFont font)
    {
        Material material = font.material;
        Object.DestroyImmediate(material.mainTexture);
        Object.DestroyImmediate(material);
        Object.DestroyImmediate(font.gameObject);
    }

    // A label of the font under `parent`, its top left corner at `corner`, one page pixel a unit.
    public static UITextWidget AddLabel(UIBitmapFont font, Transform parent, Vector2 corner, string text)
    {
        var holder = new GameObject("Label");
        holder.transform.parent = parent;
        holder.transform.localPosition = corner;
        UITextWidget label = holder.AddComponent<UITextWidget>();
        label.pivot = UIWidget.PivotPoint.PinTopLeft;
        label.font = font;
        label.text = text;
        holder.transform.localPosition = corner;
        holder.transform.localScale = new Vector3(font.size, font.size, 1f);
        return label;
    }
}
}
