using NUnit.Framework;
using VeltoEngine;

namespace Game.Tests.Widgets
{
// Sprites that snap to whole pixels.
public class SpriteSnapTests
{
    WidgetStage stage;
    UIImageAtlas atlas;

    [SetUp]
    public void SetUp()
    {
        stage = WidgetStage.Open();
        atlas = SpritePage.Make();
    }

    [TearDown]
    public void TearDown()
    {
        SpritePage.Destroy(atlas);
        stage.Close();
    }

    // A sliced sprite keeps an even size: halves of odd sizes round to even, as all rounding here does; a repeated
    // sprite keeps whole sizes.
    [Test]
    public void SlicedSpritesSnapToEvenSizes()
    {
        UINineSliceSprite sliced =
            SpritePage.AddSprite<UINineSliceSprite>(stage, atlas, "Frame", new Vector2(3.4f, -2.6f), new Vector2(33, 17));
        sliced.SnapToPixels();
        Assert.AreEqual(new Vector3(32, 16, 1), sliced.transform.localScale, "16.5 and 8.5 round to even");
        Assert.AreEqual(new Vector3(3, -3, 0), sliced.transform.localPosition);
        sliced.transform.localScale = new Vector3(35, 19, 1);
        sliced.SnapToPixels();
        Assert.AreEqual(new Vector3(36, 20, 1), sliced.transform.localScale);

        UIRepeatedSprite tiled =
            SpritePage.AddSprite<UIRepeatedSprite>(stage, atlas, "Tile", Vector2.zero, new Vector2(33.4f, 16.6f));
        tiled.SnapToPixels();
        Assert.AreEqual(new Vector3(33, 17, 1), tiled.transform.localScale);
    }
}
}
