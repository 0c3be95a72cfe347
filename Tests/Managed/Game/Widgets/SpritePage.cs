using VeltoEngine;

namespace Game.Tests.Widgets
{
// A 32 x 16 atlas page painted texel by texel, independent of the builder: a 12 x 12 frame with a red 4-texel border
// round a green centre, a 4 x 4 tile whose left half is blue and right half yellow, a white 8 x 8 square, and three
// 4 x 4 frames of an animation in magenta, cyan and grey.
public static class SpritePage
{
    public static readonly Color kFrameBorder = Color.red;
    public static readonly Color kFrameCentre = Color.green;

    public static UIImageAtlas Make()
    {
        var page = new Texture2D(32, 16);
        Paint(page, 0, 0, 12, 12, kFrameBorder);
        Paint(page, 4, 4, 4, 4, kFrameCentre);
        Paint(page, 12, 0, 2, 4, Color.blue);
        Paint(page, 14, 0, 2, 4, Color.yellow);
        Paint(page, 16, 0, 8, 8, Color.white);
        Paint(page, 24, 0, 4, 4, Color.cyan);
        Paint(page, 28, 0, 4, 4, Color.magenta);
        Paint(page, 24, 4, 4, 4, Color.gray);
        page.Apply();
        var material = new Material(Shader.Find("Widgets/Unlit Colored"));
        material.mainTexture = page;
        UIImageAtlas atlas = new GameObject("Page").AddComponent<UIImageAtlas>();
        atlas.material = material;
        atlas.sprites.Add(Record("Frame", new Rect(0, 0, 12, 12), new Rect(4, 4, 4, 4)));
        atlas.sprites.Add(Record("Tile", new Rect(12, 0, 4, 4), new Rect(12, 0, 4, 4)));
        atlas.sprites.Add(Record("Solid", new Rect(16, 0, 8, 8), new Rect(16, 0, 8, 8)));
        atlas.sprites.Add(Record("walk_02", new Rect(24, 0, 4, 4), new Rect(24, 0, 4, 4)));
        atlas.sprites.Add(Record("walk_01", new Rect(28, 0, 4, 4), new Rect(28, 0, 4, 4)));
        atlas.sprites.Add(Record("idle_01", new Rect(24, 4, 4, 4), new Rect(24, 4, 4, 4)));
        return atlas;
    }

    // Before the stage closes: a page left alive past the device's close draws white in the next test.
    public static void Destroy(UIImageAtlas atlas)
    {
        Material material = atlas.material;
        Object.DestroyImmediate(material.mainTexture);
        Object.DestroyImmediate(material);
        Object.DestroyImmediate(atlas.gameObject);
    }

    public static UIAtlasSprite Record(string name, Rect outer, Rect inner)
    {
        var record = new UIAtlasSprite();
        record.name = name;
        record.outer = outer;
        record.inner = inner;
        return record;
    }

    // A rectangle given from the page's top-left corner.
    static void Paint(Texture2D page, int x, int y, int width, int height, Color color)
    {
        for (int row = y; row < y + height; ++row)
        {
            for (int column = x; column < x + width; ++column)
                page.SetPixel(column, page.height - 1 - row, color);
        }
    }

    public static T AddSprite<T>(WidgetStage stage, UIImageAtlas atlas, string sprite, Vector2 centre, Vector2 size)
        where T : UISpriteWidget
    {
        var holder = new GameObject(sprite);
        holder.transform.parent = stage.root.transform;
        holder.transform.localPosition = centre;
        holder.transform.localScale = new Vector3(size.x, size.y, 1f);
        T widget = holder.AddComponent<T>();
        widget.atlas = atlas;
        widget.spriteName = sprite;
        return widget;
    }
}
}
