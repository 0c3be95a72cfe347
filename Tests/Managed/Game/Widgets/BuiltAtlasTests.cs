using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// The atlas the builder packed from the SVG pictures of Tests/Content/Resources/Widgets, and a prefab drawing it.
public class BuiltAtlasTests
{
    WidgetStage stage;

    [SetUp]
    public void OpenStage()
    {
        stage = WidgetStage.Open();
    }

    [TearDown]
    public void CloseStage()
    {
        stage.Close();
    }

    [Test]
    public void TheBuiltAtlasNamesItsSpritesAndTheirBorders()
    {
        var atlas = ((GameObject)Resources.Load("Widgets/Sprites")).GetComponent<UIImageAtlas>();
        CollectionAssert.AreEqual(new[] {"Button", "Icon", "Ring"}, atlas.GetSpriteNames());
        Assert.AreEqual(UIAtlasCoordinates.Pixels, atlas.coordinates);
        Texture page = atlas.texture;
        Assert.IsNotNull(page, "the page");
        Assert.AreEqual("Sprites", page.name);
        Assert.AreEqual("Widgets/Unlit Colored", atlas.material.shader.name);
        Assert.AreEqual(new Vector2(64, 64), new Vector2(page.width, page.height));

        UIAtlasSprite button = atlas.FindSprite("Button");
        Assert.AreEqual(new Vector2(24, 24), new Vector2(button.outer.width, button.outer.height));
        Assert.AreEqual(new Rect(button.outer.x + 8, button.outer.y + 8, 8, 8), button.inner);
        UIAtlasSprite ring = atlas.FindSprite("Ring");
        Assert.AreEqual(new Vector2(32, 32), new Vector2(ring.outer.width, ring.outer.height));
        Assert.AreEqual(ring.outer, ring.inner, "no border");
        // Two texels apart and inside the page.
        foreach (UIAtlasSprite sprite in atlas.sprites)
        {
            Assert.GreaterOrEqual(sprite.outer.xMin, 2f, sprite.name);
            Assert.GreaterOrEqual(sprite.outer.yMin, 2f, sprite.name);
            Assert.LessOrEqual(sprite.outer.xMax, page.width - 2f, sprite.name);
            foreach (UIAtlasSprite other in atlas.sprites)
            {
                if (other == sprite)
                    continue;
                bool apart = sprite.outer.xMax + 2 <= other.outer.xMin || other.outer.xMax + 2 <= sprite.outer.xMin ||
                             sprite.outer.yMax + 2 <= other.outer.yMin || other.outer.yMax + 2 <= sprite.outer.yMin;
                Assert.IsTrue(apart, sprite.name + " and " + other.name);
            }
        }
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator APrefabDrawsTheBuiltSprites()
    {
        var board = (GameObject)Object.Instantiate(Resources.Load("Widgets/SpriteBoard"));
        board.transform.parent = stage.root.transform.parent;
        Object.Destroy(stage.root.gameObject);
        yield return new WaitForEndOfFrame();
        stage.Save("built-atlas");
        var red = new Color32(255, 0, 0, 255);
        var green = new Color32(0, 255, 0, 255);
        // The button's box runs x -30..10, y 2..26; its 8-pixel border keeps its size, the centre stretches.
        WidgetStage.AssertColor(red, stage.At(-26, 14), "left border");
        WidgetStage.AssertColor(red, stage.At(6, 14), "right border");
        WidgetStage.AssertColor(green, stage.At(-10, 14), "stretched centre");
        WidgetStage.AssertColor(green, stage.At(-20, 14), "centre, near its left edge");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(-29.5f, 25.5f), "rounded corner");
        // The ring's box runs x 2..30, y -30..-2; a quarter of it is not filled.
        UIFillingSprite ring = board.GetComponentInChildren<UIFillingSprite>();
        Assert.AreEqual(0.75f, ring.amount);
        Assert.AreEqual(UIFillMode.FullRadial, ring.fillMode);
        // Drawn smaller than its pictures, so its texels blend a little.
        Assert.Greater(stage.At(4.5f, -16).g, 230, "left of the ring");
        Assert.Greater(stage.At(24.5f, -24.5f).g, 230, "bottom right of the ring");
        Assert.Less(stage.At(24.5f, -7.5f).g, 20, "the quarter not filled");
        Assert.Less(stage.At(16, -16).g, 20, "the ring's hole");
    }
}
}
