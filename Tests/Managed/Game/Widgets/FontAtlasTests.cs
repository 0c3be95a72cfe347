using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// A font whose glyph page is one sprite of an atlas, with ":)" printed as the atlas's red star. The 64 x 32 page
// holds the star's 8 x 8 texels at its top left and the block font's 32 x 32 glyph page in its right half; the
// star's record has paddings of a quarter of its width on both sides, so it prints 2 pixels in and advances by 12.
public class FontAtlasTests
{
    static readonly Color32 kWhite = new Color32(255, 255, 255, 255);
    static readonly Color32 kRed = new Color32(255, 0, 0, 255);

    WidgetStage stage;

    [SetUp]
    public void SetUp()
    {
        stage = WidgetStage.Open();
    }

    [TearDown]
    public void TearDown()
    {
        stage.Close();
    }

    static UIBitmapFont MakeAtlasFont(out UIImageAtlas atlas, Rect pageRecord)
    {
        var page = new Texture2D(64, 32);
        for (int y = 0; y < 32; ++y)
        {
            for (int x = 0; x < 64; ++x)
            {
                int row = 31 - y;
                bool inStar = x < 8 && row < 8;
                bool block = x >= 33 && x < 37 && row >= 1 && row < 7;
                page.SetPixel(x, y, inStar ? Color.red : block ? Color.white : new Color(1f, 1f, 1f, 0f));
            }
        }
        page.Apply();
        var material = new Material(Shader.Find("Widgets/Unlit Colored"));
        material.mainTexture = page;
        atlas = new GameObject("Glyph atlas").AddComponent<UIImageAtlas>();
        atlas.material = material;
        atlas.sprites.Add(SpritePage.Record("Glyphs", pageRecord, pageRecord));
        UIAtlasSprite star = SpritePage.Record("Star", new Rect(0, 0, 8, 8), new Rect(0, 0, 8, 8));
        star.paddingLeft = 0.25f;
        star.paddingRight = 0.25f;
        atlas.sprites.Add(star);

        UIBitmapFont font = TestFonts.MakeBlockFont();
        Material own = font.material;
        Object.DestroyImmediate(own.mainTexture);
        Object.DestroyImmediate(own);
        font.material = null;
        font.spriteName = "Glyphs";
        font.atlas = atlas;
        font.AddSymbol(":)", "Star");
        return font;
    }

    static void Destroy(UIBitmapFont font, UIImageAtlas atlas)
    {
        Object.DestroyImmediate(font.gameObject);
        SpritePage.Destroy(atlas);
    }

    [PlayTest(MaxFrames = 3)]
    public IEnumerator GlyphsComeFromTheAtlasSpriteAndSymbolsPrintAsSprites()
    {
        UIImageAtlas atlas;
        UIBitmapFont font = MakeAtlasFont(out atlas, new Rect(32, 0, 32, 32));
        UITextWidget label = TestFonts.AddLabel(font, stage.root.transform, new Vector2(-30, 30), "A:)A");
        yield return new WaitForEndOfFrame();
        stage.Save("font-atlas");

        Assert.AreSame(atlas.material, font.material, "the atlas draws the font");
        Assert.AreEqual(new Rect(0.5f, 0f, 0.5f, 1f), font.uvRect, "the page sprite's rectangle");
        // A at x -30..-26, the star 5 + 2 pixels on for 8, the second A 5 + 12 pixels on.
        WidgetStage.AssertColor(kWhite, stage.At(-28, 26), "first A");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(-25, 26), "the star's left padding");
        WidgetStage.AssertColor(kRed, stage.At(-23, 29), "star, top left");
        WidgetStage.AssertColor(kRed, stage.At(-16, 23), "star, bottom right");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(-14, 26), "the star's right padding");
        WidgetStage.AssertColor(kWhite, stage.At(-11, 26), "second A");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(-8, 26), "after the text");

        label.symbolStyle = UISymbolStyle.None;
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(-19, 26), "no symbols: ':' and ')' have no glyphs");
        WidgetStage.AssertColor(kWhite, stage.At(-23, 26), "the second A follows the first");

        // Taken off its atlas, the font goes on drawing from the page it had.
        font.atlas = null;
        Assert.AreEqual(new Rect(0.5f, 0f, 0.5f, 1f), font.uvRect);
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(kWhite, stage.At(-28, 26), "first A without the atlas");
        WidgetStage.AssertColor(kWhite, stage.At(-23, 26), "second A without the atlas");
        Destroy(font, atlas);
    }

    // A symbol's quad sits in by its sprite's left and top paddings and takes the same pixels and texture rectangle
    // whether the atlas keeps its records in pixels or in texture units.
    [TestCase(UIAtlasCoordinates.Pixels)]
    [TestCase(UIAtlasCoordinates.Normalized)]
    public void ASymbolTakesItsSpritesPaddingsInEitherUnit(UIAtlasCoordinates units)
    {
        UIImageAtlas atlas;
        UIBitmapFont font = MakeAtlasFont(out atlas, new Rect(32, 0, 32, 32));
        UIAtlasSprite record = atlas.FindSprite("Star");
        record.paddingTop = 0.375f;
        record.paddingBottom = 0.125f;
        atlas.coordinates = units;
        UIFontSymbol star = font.GetSymbol(":)", false);
        star.MarkAsDirty();
        Assert.IsTrue(star.Validate(atlas));
        Assert.AreEqual(new[] { 2, 3, 8, 8, 12 }, new[] { star.offsetX, star.offsetY, star.width, star.height, star.advance });
        Assert.AreEqual(new Rect(0f, 0.75f, 0.125f, 0.25f), star.uvRect);
        Assert.AreEqual(2, star.length, "the characters it replaces");
        record.paddingRight = 0.5f;
        star.MarkAsDirty();
        Assert.IsTrue(star.Validate(atlas));
        Assert.AreEqual(new[] { 2, 14 }, new[] { star.offsetX, star.advance }, "in by the left padding, on by both");
        record.paddingLeft = 0.5f;
        Assert.IsTrue(star.Validate(atlas));
        Assert.AreEqual(2, star.offsetX, "the metrics stay until the symbol is marked");
        Rect outer = record.outer;
        outer.height *= 0.5f;
        record.outer = outer;
        star.MarkAsDirty();
        Assert.IsTrue(star.Validate(atlas));
        Assert.AreEqual(new[] { 8, 4 }, new[] { star.width, star.height }, "half as high as wide");
        star.spriteName = "";
        star.MarkAsDirty();
        Assert.IsFalse(star.Validate(atlas), "no sprite name");
        Destroy(font, atlas);
    }

    // Measures, wraps, fits and prints with the star in a text of letters (5 each) and spaces (3).
    [Test]
    public void SymbolsMeasureWrapAndFitAsTheirSprites()
    {
        UIImageAtlas atlas;
        UIBitmapFont font = MakeAtlasFont(out atlas, new Rect(32, 0, 32, 32));
        UIFontSymbol star = font.GetSymbol(":)", false);
        Assert.IsTrue(star.Validate(atlas));
        Assert.AreEqual(new[] { 2, 0, 8, 8, 12 }, new[] { star.offsetX, star.offsetY, star.width, star.height, star.advance });
        Assert.AreEqual(new Rect(0f, 0.75f, 0.125f, 0.25f), star.uvRect);

        Assert.AreEqual(new Vector2(18f / 8, 1f), font.MeasureText("A:)A", true, UISymbolStyle.Uncolored),
                        "a symbol measures its sprite's width, without paddings");
        Assert.AreEqual(new Vector2(10f / 8, 1f), font.MeasureText("A:)A", true, UISymbolStyle.None));
        Assert.AreEqual(new Vector2(10f / 8, 1f), font.MeasureText("A:)A", false, UISymbolStyle.Colored),
                        "no symbols without encoding");
        // "AB :) C": AB 10, space 3, the star 12: 25 > 20, the star moves to the next line with C (12 + 3 + 5).
        Assert.AreEqual("AB\n:) C", font.WrapText("AB :) C", 20f / 8, 0, true, UISymbolStyle.Uncolored));
        Assert.AreEqual("AB :) C", font.WrapText("AB :) C", 33f / 8, 0, true, UISymbolStyle.Uncolored));
        Assert.AreEqual(":)A", font.FitLineEnd("AB:)A", 17f / 8, true, UISymbolStyle.Uncolored));

        var verts = new UIKitList<Vector3>();
        var uvs = new UIKitList<Vector2>();
        var cols = new UIKitList<Color32>();
        font.PrintText("[00FF00]:)", new Color32(255, 255, 255, 128), verts, uvs, cols, true, UISymbolStyle.Colored,
                       UITextAlignment.Left, 0, false);
        Assert.AreEqual(4, verts.count, "one quad for the symbol");
        Assert.AreEqual(new Vector3(10f / 8, 0f, 0f), verts[0], "top right: 2 in, 8 wide");
        Assert.AreEqual(new Vector3(2f / 8, -1f, 0f), verts[2], "bottom left");
        Assert.AreEqual(new Vector2(0.125f, 1f), uvs[0]);
        Assert.AreEqual(new Vector2(0f, 0.75f), uvs[2]);
        Assert.AreEqual(new Color32(0, 255, 0, 128).ToString(), cols[0].ToString(), "coloured: the tag's colour");
        verts.Clear();
        uvs.Clear();
        cols.Clear();
        font.PrintText("[00FF00]:)", new Color32(255, 255, 255, 128), verts, uvs, cols, true, UISymbolStyle.Uncolored,
                       UITextAlignment.Left, 0, false);
        Assert.AreEqual(new Color32(255, 255, 255, 128).ToString(), cols[0].ToString(), "uncoloured: white, same alpha");

        star.spriteName = "Missing";
        star.MarkAsDirty();
        Assert.AreEqual(new Vector2(10f / 8, 1f), font.MeasureText("A:)A", true, UISymbolStyle.Uncolored),
                        "a symbol without its sprite is not one");

        // Nor is one whose atlas has lost its page, or that has no atlas to look in.
        star.spriteName = "Star";
        star.MarkAsDirty();
        Texture page = atlas.material.mainTexture;
        atlas.material.mainTexture = null;
        Assert.IsFalse(star.Validate(atlas), "an atlas without its page");
        Assert.IsNull(star.sprite);
        atlas.material.mainTexture = page;
        star.MarkAsDirty();
        Assert.IsFalse(star.Validate(null), "no atlas");
        Destroy(font, atlas);
    }

    // A page sprite with paddings: the page rectangle grows by them, and glyphs are cut to the sprite's own part.
    [Test]
    public void APaddedPageSpriteTrimsTheGlyphs()
    {
        UIImageAtlas atlas;
        UIBitmapFont font = MakeAtlasFont(out atlas, new Rect(34, 0, 30, 32));
        UIAtlasSprite page = atlas.FindSprite("Glyphs");
        page.paddingLeft = 2f / 30;
        Rect rect = font.uvRect;
        Assert.AreEqual(0.5f, rect.xMin, 1e-6f, "grown by the padding");
        Assert.AreEqual(1f, rect.xMax, 1e-6f);
        BMGlyph a = font.fontData.GetGlyph('A');
        Assert.AreEqual(new[] { 2, 3, 1 }, new[] { a.x, a.width, a.offsetX }, "the column outside the sprite is cut");
        Destroy(font, atlas);
    }

    // A pixel-perfect label is the font's size times its pixel scale: the font's own, clamped to 0.25..4, without
    // an atlas; the atlas's with one, which the font's setter then sets; and a replaced font's from its replacement.
    [Test]
    public void APixelScaleSizesPixelPerfectLabelsFromTheFontOrItsAtlas()
    {
        UIImageAtlas atlas;
        UIBitmapFont font = MakeAtlasFont(out atlas, new Rect(32, 0, 32, 32));
        UIBitmapFont own = TestFonts.MakeBlockFont();
        UIBitmapFont replaced = TestFonts.MakeBlockFont();
        UITextWidget label = TestFonts.AddLabel(own, stage.root.transform, Vector2.zero, "A");
        try
        {
            foreach (float[] row in new[] { new[] { 2f, 2f }, new[] { 10f, 4f }, new[] { 0.1f, 0.25f } })
            {
                own.pixelScale = row[0];
                label.SnapToPixels();
                Assert.AreEqual(row[1], own.pixelScale, "set to " + row[0]);
                Assert.AreEqual(new Vector3(8 * row[1], 8 * row[1], 1f), label.cachedTransform.localScale,
                                "a label of the font set to " + row[0]);
            }

            font.pixelScale = 3f;
            Assert.AreEqual(3f, atlas.pixelScale, "the atlas takes it");
            atlas.pixelScale = 2f;
            label.font = font;
            label.SnapToPixels();
            Assert.AreEqual(2f, font.pixelScale, "the atlas's");
            Assert.AreEqual(new Vector3(16f, 16f, 1f), label.cachedTransform.localScale);

            replaced.replacement = own;
            replaced.pixelScale = 1.5f;
            Assert.AreEqual(1.5f, own.pixelScale, "the replacement takes it");
            Assert.AreEqual(1.5f, replaced.pixelScale);
        }
        finally
        {
            Object.DestroyImmediate(label.gameObject);
            replaced.replacement = null;
            TestFonts.Destroy(replaced);
            TestFonts.Destroy(own);
            Destroy(font, atlas);
        }
    }

    // Whether a font draws with a sprite: its page and its symbols' sprites. Removing or renaming a symbol changes
    // what the text reads as a symbol.
    [Test]
    public void AFontUsesItsPageAndSymbolSpritesAndSymbolsCanBeRenamedOrRemoved()
    {
        UIImageAtlas atlas;
        UIBitmapFont font = MakeAtlasFont(out atlas, new Rect(32, 0, 32, 32));
        try
        {
            var cases = new[] { new object[] { null, false }, new object[] { "", false }, new object[] { "Glyphs", true },
                                new object[] { "Star", true }, new object[] { "star", false },
                                new object[] { "Missing", false } };
            foreach (object[] row in cases)
                Assert.AreEqual(row[1], font.UsesSprite((string)row[0]), "uses " + (row[0] ?? "null"));
            UIBitmapFont pageless = TestFonts.MakeBlockFont();
            // As loaded from data, where a font without a page sprite keeps an empty name.
            pageless.spriteName = "";
            Assert.IsFalse(pageless.UsesSprite(""), "an empty name, even by a font whose page name is empty");
            TestFonts.Destroy(pageless);

            font.RenameSymbol(":)", ";)");
            Assert.AreEqual(new Vector2(18f / 8, 1f), font.MeasureText("A;)A", true, UISymbolStyle.Uncolored),
                            "the renamed sequence is the star");
            Assert.AreEqual(new Vector2(10f / 8, 1f), font.MeasureText("A:)A", true, UISymbolStyle.Uncolored),
                            "the old one is two characters the font has no glyphs for");
            font.RemoveSymbol(":)");
            Assert.IsNotNull(font.GetSymbol(";)", false), "removing a sequence no symbol has removes nothing");
            font.RemoveSymbol(";)");
            Assert.IsFalse(font.hasSymbols);
            Assert.IsFalse(font.UsesSprite("Star"), "no symbol draws the star");
            Assert.IsTrue(font.UsesSprite("Glyphs"));
        }
        finally
        {
            Destroy(font, atlas);
        }
    }

    // A font without an atlas prints its glyphs from the page rectangle set on it, in its texture's units.
    [Test]
    public void GlyphsPrintFromThePageRectangleSetOnTheFont()
    {
        UIBitmapFont font = TestFonts.MakeBlockFont();
        var verts = new UIKitList<Vector3>();
        var uvs = new UIKitList<Vector2>();
        var cols = new UIKitList<Color32>();
        try
        {
            font.uvRect = new Rect(0.5f, 0.5f, 0.5f, 0.5f);
            Assert.AreEqual(new Rect(0.5f, 0.5f, 0.5f, 0.5f), font.uvRect);
            font.PrintText("A", kWhite, verts, uvs, cols, false, UISymbolStyle.None, UITextAlignment.Left, 0, false);
            Assert.AreEqual(new Vector2(0.5f + 0.5f / 32, 1f - 0.5f / 32), uvs[3], "the glyph's corner in the quarter");
            Assert.AreEqual(new Vector2(0.5f + 2.5f / 32, 1f - 3.5f / 32), uvs[1], "4 x 6 texels at half scale");
        }
        finally
        {
            TestFonts.Destroy(font);
        }
    }

    // A new material given to the atlas reaches the labels printed from it: their batch draws with it.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator AnAtlasGivenANewMaterialRedrawsItsLabels()
    {
        UIImageAtlas atlas;
        UIBitmapFont font = MakeAtlasFont(out atlas, new Rect(32, 0, 32, 32));
        try
        {
            UITextWidget label = TestFonts.AddLabel(font, stage.root.transform, new Vector2(-30, 30), "A");
            yield return new WaitForEndOfFrame();
            var repainted = new Material(atlas.material);
            atlas.material = repainted;
            yield return new WaitForEndOfFrame();
            Assert.AreSame(repainted, label.material);
            Assert.AreEqual(1, stage.panel.drawBatches.count);
            Assert.AreSame(repainted, stage.panel.drawBatches[0].material);
            WidgetStage.AssertColor(kWhite, stage.At(-28, 26), "the A");
        }
        finally
        {
            Destroy(font, atlas);
        }
    }

    // A 2 x 4 page sprite at (34, 2) whose paddings reach every edge of the page's right half: the page rectangle is
    // that half, and the glyphs are cut to the sprite's own 2 x 4 pixels, on each of the four sides, whichever unit
    // the atlas keeps its records in.
    [TestCase(UIAtlasCoordinates.Pixels)]
    [TestCase(UIAtlasCoordinates.Normalized)]
    public void PaddingsOnEverySideGrowThePageAndTheSpriteCutsTheGlyphs(UIAtlasCoordinates units)
    {
        UIImageAtlas atlas;
        UIBitmapFont font = MakeAtlasFont(out atlas, new Rect(34, 2, 2, 4));
        UIAtlasSprite page = atlas.FindSprite("Glyphs");
        page.paddingLeft = 1f;
        page.paddingRight = 14f;
        page.paddingTop = 0.5f;
        page.paddingBottom = 6.5f;
        atlas.coordinates = units;
        Assert.AreEqual(new Rect(0.5f, 0f, 0.5f, 1f), font.uvRect);
        BMGlyph a = font.fontData.GetGlyph('A');
        Assert.AreEqual(new[] { 2, 2, 2, 4, 1, 2 }, new[] { a.x, a.y, a.width, a.height, a.offsetX, a.offsetY },
                        "x, y, width, height and the offsets of what is left of A's 4 x 6 at (1, 1)");
        Destroy(font, atlas);
    }

    // Premultiplied alpha is the atlas's while the font has one, else its own material's, asked again after every
    // change of either. The page is the page sprite's whatever rectangle is set on the font, and a new sprite name
    // takes the page from that sprite at once.
    [Test]
    public void ThePageAndItsAlphaFollowTheAtlasSpriteAndMaterial()
    {
        UIImageAtlas atlas;
        UIBitmapFont font = MakeAtlasFont(out atlas, new Rect(32, 0, 32, 32));
        UIBitmapFont own = TestFonts.MakeBlockFont();
        Material plain = own.material;
        var premultiplied = new Material(Shader.Find("Widgets/Premultiplied Colored"));
        premultiplied.mainTexture = atlas.material.mainTexture;
        try
        {
            Assert.IsFalse(own.premultiplied, "a plain page");
            own.material = premultiplied;
            Assert.IsTrue(own.premultiplied, "asked again of the new material");
            own.material = plain;
            Assert.IsFalse(own.premultiplied);
            Material atlasPage = atlas.material;
            atlas.material = premultiplied;
            UITextWidget label = TestFonts.AddLabel(own, new GameObject("Interface").transform, Vector2.zero, "A");
            own.atlas = atlas;
            Assert.IsTrue(own.premultiplied, "the atlas's");
            Assert.AreSame(premultiplied, label.material, "its label draws from the atlas at once");
            Object.DestroyImmediate(label.transform.parent.gameObject);
            own.atlas = null;
            Assert.AreSame(premultiplied, own.material, "the atlas's material stays with the font");
            Assert.IsTrue(own.premultiplied, "and is asked again");
            own.material = plain;
            atlas.material = atlasPage;

            font.uvRect = new Rect(0f, 0f, 1f, 1f);
            Assert.AreEqual(new Rect(0.5f, 0f, 0.5f, 1f), font.uvRect, "the page sprite's rectangle stands");
            font.spriteName = "Star";
            Assert.AreEqual(new Rect(-0.03125f, 0.75f, 0.1875f, 0.25f), font.uvRect, "the star's, with its paddings");

            // A name the atlas lacks is forgotten, unless the font's object is named after a sprite.
            font.spriteName = "Nowhere";
            Assert.IsNull(font.sprite);
            Assert.IsTrue(string.IsNullOrEmpty(font.spriteName), "not looked for again");
            font.gameObject.name = "Glyphs";
            font.spriteName = "Nowhere";
            Assert.AreSame(atlas.FindSprite("Glyphs"), font.sprite, "found by the object's name");
        }
        finally
        {
            Object.DestroyImmediate(premultiplied);
            TestFonts.Destroy(own);
            Destroy(font, atlas);
        }
    }

    // A symbol prints in by its sprite's paddings, as wide and high as its sprite, and moves the pen by its advance
    // and the font's spacing; a refresh of the font takes a changed sprite. The first symbol in the list that fits
    // wins, and it stands for all of its characters.
    [Test]
    public void ASymbolPrintsAtItsSpritesPlaceAndTheFirstFittingOneWins()
    {
        UIImageAtlas atlas;
        UIBitmapFont font = MakeAtlasFont(out atlas, new Rect(32, 0, 32, 32));
        try
        {
            Assert.AreEqual(new Vector2(18f / 8, 1f), font.MeasureText("A:)A", true, UISymbolStyle.Uncolored));
            Assert.AreEqual(":)", font.FitLineEnd("AB:)", 13f / 8, true, UISymbolStyle.Uncolored), "12 and 5 > 13");
            Assert.AreEqual(new Vector2(5f / 8, 1f), font.MeasureText("A:", true, UISymbolStyle.Uncolored),
                            "a symbol longer than what is left of the text is not looked at");
            // 4 x 2 from 8 x 8, a quarter of its width in on each side and half its height from the top.
            UIAtlasSprite record = atlas.FindSprite("Star");
            record.outer = new Rect(0, 0, 4, 2);
            record.paddingTop = 0.5f;
            font.RefreshUsers();
            Assert.AreEqual(new Vector2(14f / 8, 1f), font.MeasureText("A:)A", true, UISymbolStyle.Uncolored));

            font.horizontalSpacing = 1;
            var verts = new UIKitList<Vector3>();
            font.PrintText(":):)", new Color32(255, 255, 255, 255), verts, new UIKitList<Vector2>(),
                           new UIKitList<Color32>(), true, UISymbolStyle.Uncolored, UITextAlignment.Left, 0, false);
            Assert.AreEqual(8, verts.count);
            Assert.AreEqual(new Vector3(5f / 8, -1f / 8, 0f), verts[0], "top right");
            Assert.AreEqual(new Vector3(1f / 8, -3f / 8, 0f), verts[2], "bottom left");
            Assert.AreEqual(8f / 8, verts[6].x, 1e-6f, "the second one 6 + 1 further, 1 in");
            font.horizontalSpacing = 0;

            font.AddSymbol(":", "Glyphs");
            font.AddSymbol("AB", "Star");
            Assert.AreEqual(new Vector2(4f / 8, 1f), font.MeasureText(":)", true, UISymbolStyle.Uncolored),
                            "the star, listed before the page");
            Assert.AreEqual(new Vector2(4f / 8, 1f), font.MeasureText("AB", true, UISymbolStyle.Uncolored),
                            "B is part of the symbol");
        }
        finally
        {
            Destroy(font, atlas);
        }
    }
}
}
