using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// The font records and the bitmap font's layout, on the block font (letters advance 5, spaces 3, line height 8).
public class FontTests
{
    [Test]
    public void TheGlyphMapIsBuiltFromTheListOnceAndClearedWithIt()
    {
        var data = new UIFontData();
        Assert.IsNull(data.GetGlyph('a'), "no creation without the flag");
        BMGlyph a = data.GetGlyph('a', true);
        Assert.AreSame(a, data.GetGlyph('a'));
        Assert.AreEqual(1, data.glyphCount);
        data.Clear();
        Assert.IsNull(data.GetGlyph('a'));
        Assert.IsFalse(data.isValid);

        data.spriteName = "Page";
        data.charSize = 8;
        data.baseLine = 6;
        data.texWidth = 64;
        data.texHeight = 32;
        Assert.AreEqual(new object[] { "Page", 8, 6, 64, 32 },
                        new object[] { data.spriteName, data.charSize, data.baseLine, data.texWidth, data.texHeight });
    }

    // Trimming the set cuts every glyph of it to the page area; an empty set has nothing to cut.
    [Test]
    public void TrimmingTheSetCutsEveryGlyph()
    {
        var data = new UIFontData();
        data.Trim(0, 0, 8, 8);
        BMGlyph a = data.GetGlyph('a', true);
        BMGlyph b = data.GetGlyph('b', true);
        a.width = a.height = 10;
        b.x = 20;
        b.width = b.height = 10;
        data.Trim(0, 0, 25, 8);
        Assert.AreEqual(new[] { 10, 8, 5, 8 }, new[] { a.width, a.height, b.width, b.height });
    }

    // Loaded data may hold a code twice, a null glyph or an odd kerning list: lookups go on, the first glyph wins.
    [Test]
    public void DamagedGlyphDataIsReadWithoutThrowing()
    {
        var data = new UIFontData();
        BMGlyph first = data.GetGlyph('x', true);
        var list = (List<BMGlyph>)typeof(UIFontData).GetField("glyphList", System.Reflection.BindingFlags.NonPublic |
                                                                              System.Reflection.BindingFlags.Instance)
                       .GetValue(data);
        list.Add(new BMGlyph { index = 'x', advance = 9 });
        list.Add(null);
        typeof(UIFontData).GetField("glyphMap", System.Reflection.BindingFlags.NonPublic |
                                                    System.Reflection.BindingFlags.Instance)
            .SetValue(data, new Dictionary<int, BMGlyph>());
        Assert.AreSame(first, data.GetGlyph('x'));
        data.Trim(0, 0, 10, 10);

        first.kerning = new List<int> { 'a', 2, 'b' };
        Assert.AreEqual(2, first.GetKerning('a'));
        Assert.AreEqual(0, first.GetKerning('b'), "a code without an amount");
        first.SetKerning('b', 4);
        Assert.AreEqual(4, first.GetKerning('b'));
        first.SetKerning('a', 3);
        CollectionAssert.AreEqual(new[] { 'a', 3, 'b', 4 }, first.kerning, "one pair a code, the second amount");
    }

    // (area, x, y, width, height, offsetX, offsetY) after trimming a glyph at 10, 10 of 20 x 20.
    [TestCase(12, 11, 25, 28, 12, 11, 13, 17, 2, 1)]
    [TestCase(0, 0, 25, 25, 10, 10, 15, 15, 0, 0)]
    [TestCase(40, 40, 50, 50, 40, 40, 0, 0, 30, 30)]
    public void TrimmingKeepsWhereWhatRemainsIsDrawn(int xMin, int yMin, int xMax, int yMax, int x, int y, int width,
                                                     int height, int offsetX, int offsetY)
    {
        var glyph = new BMGlyph { x = 10, y = 10, width = 20, height = 20 };
        glyph.Trim(xMin, yMin, xMax, yMax);
        Assert.AreEqual(new[] { x, y, width, height, offsetX, offsetY },
                        new[] { glyph.x, glyph.y, glyph.width, glyph.height, glyph.offsetX, glyph.offsetY });
    }

    // Widths in font units: 8 is one pixel a unit. "AB CD" is 5 + 5 + 3 + 5 + 5 pixels.
    [TestCase("AB CD", 20, 0, "AB\nCD")]
    [TestCase("AB CD", 20, 1, "AB C")]
    [TestCase("ABCDEF", 12, 0, "AB\nCD\nEF")]
    [TestCase("AB C\nDE", 100, 1, "AB C")]
    [TestCase("AB C\nDE", 100, 0, "AB C\nDE")]
    [TestCase("AB  CD", 13, 0, "AB\nCD")]
        [TestCase("AB CD", 0, 0, "AB CD")]
    [TestCase("[FF0000]AB[-] CD", 20, 0, "[FF0000]AB[-]\nCD")]
    [TestCase("[FF00G0]AB", 12, 0, "[FF00\nG0]A\nB")]
    [TestCase("[FF0000]AB", 10, 0, "[FF0000]AB")]
    [TestCase("    A", 6, 0, " \n\nA")]
    public void WrapTextBreaksBetweenWordsAndInsideLongOnes(string text, int width, int lines, string expected)
    {
        UIBitmapFont font = TestFonts.MakeBlockFont();
        Assert.AreEqual(expected, font.WrapText(text, width / 8f, lines, true));
    }

    // The last allowed line takes its word with the space that then overflows, and nothing more; with a line more
    // the next word goes there. A word longer than the width is cut where it overflows.
    [Test]
    public void ASpaceOverflowingTheLastLineAppendsNothing()
    {
        UIBitmapFont font = TestFonts.MakeBlockFont();
        Assert.AreEqual("AB ", font.WrapText("AB CD", 11 / 8f, 1));
        Assert.AreEqual("AB\nCD", font.WrapText("AB CD", 11 / 8f, 2));
        Assert.AreEqual("A\nB\nC", font.WrapText("ABC", 6 / 8f, 0));
    }

    [Test]
    public void MeasureAndFitWorkInFontUnits()
    {
        UIBitmapFont font = TestFonts.MakeBlockFont();
        Assert.AreEqual(Vector2.zero, font.MeasureText("", false, UISymbolStyle.None));
        Assert.AreEqual(new Vector2(23f / 8, 1), font.MeasureText("AB CD", false, UISymbolStyle.None));
        Assert.AreEqual(new Vector2(10f / 8, 2), font.MeasureText("AB\nC", false, UISymbolStyle.None));
        Assert.AreEqual(font.MeasureText("AB", false, UISymbolStyle.None),
                        font.MeasureText("[FF0000]AB[-]", true, UISymbolStyle.None), "tags take no room");
        Assert.AreEqual(new Vector2(10f / 8, 1), font.MeasureText("[FF00G0]AB", true, UISymbolStyle.None),
                        "a group of that shape is never measured");
        font.verticalSpacing = 2;
        Assert.AreEqual(new Vector2(10f / 8, 20f / 8), font.MeasureText("AB\nC", false, UISymbolStyle.None),
                        "each line is the font's height and the spacing");
        font.verticalSpacing = 0;
        font.fontData.GetGlyph('B').SetKerning('A', -2);
        Assert.AreEqual(new Vector2(8f / 8, 1), font.MeasureText("AB", false, UISymbolStyle.None));
        font.fontData.GetGlyph('B').SetKerning('A', 0);

        Assert.AreEqual("CD", font.FitLineEnd("AB CD", 12 / 8f, false, UISymbolStyle.None));
        Assert.AreEqual(" CD", font.FitLineEnd("AB CD", 13 / 8f, false, UISymbolStyle.None));
        Assert.AreEqual("AB CD", font.FitLineEnd("AB CD", 0, false, UISymbolStyle.None));
    }

    [Test]
    public void PrintingAlignsLinesAndColoursPackedGlyphs()
    {
        UIBitmapFont font = TestFonts.MakeBlockFont();
        var verts = new UIKitList<Vector3>();
        var uvs = new UIKitList<Vector2>();
        var cols = new UIKitList<Color32>();
        font.fontData.GetGlyph('A').channel = 4;
        font.PrintText("A", new Color32(255, 255, 255, 255), verts, uvs, cols, false, UISymbolStyle.None,
                       UITextAlignment.Center, 15, false);
        Assert.AreEqual(new Color32(255, 124, 124, 124).ToString(), cols[0].ToString(), "white lifted in red");
        // A line of 5 pixels in 15: (15 - 5) / 2 = 5, and a half pixel for the odd width.
        Assert.AreEqual(5.5f / 8, verts[3].x, 1e-6f);
        Assert.AreEqual(-1f / 8, verts[3].y, 1e-6f, "one pixel below the top of the line");
        Assert.AreEqual(new Vector2(1f / 32, 31f / 32), uvs[3], "the glyph's corner in the page");

        verts.Clear();
        font.PrintText("AB\nA", new Color32(255, 255, 255, 255), verts, uvs, cols, false, UISymbolStyle.None,
                       UITextAlignment.Right, 20, false);
        Assert.AreEqual(10f / 8, verts[3].x, 1e-6f, "the first line ends at 20");
        Assert.AreEqual(15f / 8, verts[11].x, 1e-6f, "the second line too");

        verts.Clear();
        font.horizontalSpacing = 2;
        font.fontData.GetGlyph('B').SetKerning('A', -1);
        font.PrintText("AB", new Color32(255, 255, 255, 255), verts, uvs, cols, false, UISymbolStyle.None,
                       UITextAlignment.Left, 0, false);
        Assert.AreEqual(6f / 8, verts[7].x, 1e-6f, "B after A's advance, the spacing and the kerning");
    }

    // A -> B prints with B's glyphs; loops of two, of three and of one are refused.
    [Test]
    public void AReplacementAnswersForItsFontAndLoopsAreRefused()
    {
        UIBitmapFont a = TestFonts.MakeBlockFont();
        UIBitmapFont b = TestFonts.MakeBlockFont();
        UIBitmapFont c = TestFonts.MakeBlockFont();
        b.horizontalSpacing = 2;
        a.replacement = b;
        Assert.AreEqual(new Vector2(14f / 8, 1), a.MeasureText("AB", false, UISymbolStyle.None));
        Assert.AreSame(b.material, a.material);

        b.replacement = a;
        Assert.IsNull(a.replacement, "a loop of two is broken on the far side");
        Assert.AreSame(a, b.replacement);
        a.replacement = a;
        Assert.IsNull(a.replacement);
        Assert.IsTrue(a.DependsOn(a), "a font depends on itself");
        Assert.IsFalse(a.DependsOn(null));

        b.replacement = c;
        c.replacement = a;
        a.replacement = b;
        Assert.IsNull(a.replacement, "a loop of three is refused");
        Assert.IsTrue(UIBitmapFont.AreRelated(b, a));
        Assert.AreEqual(new Vector2(10f / 8, 1), a.MeasureText("AB", false, UISymbolStyle.None));

        // Loaded data can hold a loop: the font then answers for itself.
        typeof(UIBitmapFont).GetField("fontReplacement", System.Reflection.BindingFlags.NonPublic |
                                                               System.Reflection.BindingFlags.Instance)
            .SetValue(a, b);
        Assert.AreEqual(new Vector2(10f / 8, 1), a.MeasureText("AB", false, UISymbolStyle.None));
    }

    // Kerning counts only between characters of one run: a line feed or another control character ends the run.
    // B is kerned by +2 after A.
    [TestCase("A\nB", 5, 2)]
    [TestCase("A\tB", 10, 1)]
    [TestCase("AB", 12, 1)]
    public void KerningStopsAtLineFeedsAndControlCharacters(string text, int width, int lines)
    {
        UIBitmapFont font = TestFonts.MakeBlockFont();
        font.fontData.GetGlyph('B').SetKerning('A', 2);
        Assert.AreEqual(new Vector2(width / 8f, lines), font.MeasureText(text, false, UISymbolStyle.None));
    }

    // Fitting and wrapping charge each character its advance, the spacing after it and the kerning before it; a line
    // feed starts a full line and counts as one, even where it is the whole line.
    [Test]
    public void FitAndWrapChargeSpacingAndKerningAndCountLineFeeds()
    {
        UIBitmapFont font = TestFonts.MakeBlockFont();
        Assert.AreEqual("A\n\nB", font.WrapText("A\n\nB", 100 / 8f, 0), "an empty line");
        Assert.AreEqual("ABC\nABC", font.WrapText("ABC\nABC", 15 / 8f, 0), "each line after a line feed is 15 wide");
        Assert.AreEqual("A\nB", font.WrapText("A\nB\nC", 100 / 8f, 2), "the second line feed ends the second line");

        font.fontData.GetGlyph('B').SetKerning('A', -2);
        Assert.AreEqual("AB", font.FitLineEnd("AB", 8 / 8f, false, UISymbolStyle.None), "5 + 5 - 2");
        Assert.AreEqual("AB", font.WrapText("AB", 8 / 8f, 0));
        font.fontData.GetGlyph('B').SetKerning('A', 0);

        font.horizontalSpacing = 2;
        Assert.AreEqual("B", font.FitLineEnd("AB", 12 / 8f, false, UISymbolStyle.None), "7 + 7 > 12");
        Assert.AreEqual("A\nB", font.WrapText("AB", 12 / 8f, 0));
    }

    // Where each glyph lands: a space only moves the pen, a glyph's offset moves its quad, the page's height scales
    // the texture rows, and a glyph of a packed page lifts the one channel it lies in (0 and 15 are all channels).
    [Test]
    public void PrintingPlacesGlyphsAndLiftsTheirChannel()
    {
        UIBitmapFont font = TestFonts.MakeBlockFont();
        var verts = new UIKitList<Vector3>();
        var uvs = new UIKitList<Vector2>();
        var cols = new UIKitList<Color32>();
        var white = new Color32(255, 255, 255, 255);
        font.fontData.GetGlyph('B').offsetX = 1;
        font.fontData.texHeight = 64;
        font.PrintText("A B", white, verts, uvs, cols, false, UISymbolStyle.None, UITextAlignment.Left, 0, false);
        Assert.AreEqual(8, verts.count, "no quad for the space");
        Assert.AreEqual(9f / 8, verts[7].x, 1e-6f, "B after A and the space, one pixel in");
        Assert.AreEqual(1f - 1f / 64, uvs[3].y, 1e-6f, "one row down a page 64 rows high");

        var channels = new[] { 0, 1, 2, 8, 15 };
        var lifted = new[] { white, new Color32(124, 124, 255, 124), new Color32(124, 255, 124, 124),
                             new Color32(124, 124, 124, 255), white };
        for (int i = 0; i < channels.Length; ++i)
        {
            cols.Clear();
            font.fontData.GetGlyph('A').channel = channels[i];
            font.PrintText("A", white, verts, uvs, cols, false, UISymbolStyle.None, UITextAlignment.Left, 0, false);
            Assert.AreEqual(lifted[i].ToString(), cols[0].ToString(), "channel " + channels[i]);
        }

        // A font with no glyphs and no engine font says so and prints nothing.
        UIBitmapFont empty = new GameObject("Empty font").AddComponent<UIBitmapFont>();
        verts.Clear();
        Play.CaptureLog();
        empty.PrintText("A", white, verts, uvs, cols, false, UISymbolStyle.None, UITextAlignment.Left, 0, false);
        CollectionAssert.Contains(Play.LoggedMessages(), "A font with no glyphs and no engine font cannot print");
        Assert.AreEqual(0, verts.count);
        Object.DestroyImmediate(empty.gameObject);
        TestFonts.Destroy(font);
    }

    // Where "A" (5 pixels) starts in a line of the given width: a centred line moves by the rounded half of what is
    // left, and half a pixel more in an odd width; a line wider than the width is not moved back.
    [TestCase(UITextAlignment.Center, 14, 4f)]
    [TestCase(UITextAlignment.Center, 15, 5.5f)]
    [TestCase(UITextAlignment.Center, 3, 0.5f)]
    [TestCase(UITextAlignment.Right, 3, 0f)]
    [TestCase(UITextAlignment.Right, 9, 4f)]
    public void AlignmentMovesALineByWholePixelsAndHalfAnOddWidth(UITextAlignment alignment, int lineWidth, float x)
    {
        UIBitmapFont font = TestFonts.MakeBlockFont();
        var verts = new UIKitList<Vector3>();
        font.PrintText("A", new Color32(255, 255, 255, 255), verts, new UIKitList<Vector2>(), new UIKitList<Color32>(),
                       false, UISymbolStyle.None, alignment, lineWidth, false);
        Assert.AreEqual(x / 8, verts[3].x, 1e-6f);
        TestFonts.Destroy(font);
    }

    // The engine's font at 16 pixels: the spacing follows every character in every operation, the style is the one
    // asked of the engine font, and "j" ends on the bottom of its line. "HHH" is three advances w of H.
    [Test]
    public void ADynamicFontSpacesEveryOperationAndSitsItsGlyphsOnTheLine()
    {
        var engineFont = (Font)Resources.Load("Widgets/Label", typeof(Font));
        var other = (Font)Resources.Load("Fonts/Plain", typeof(Font));
        UIBitmapFont font = new GameObject("Dynamic").AddComponent<UIBitmapFont>();
        font.dynamicFont = engineFont;
        font.dynamicFontSize = 16;
        var verts = new UIKitList<Vector3>();
        var uvs = new UIKitList<Vector2>();
        var cols = new UIKitList<Color32>();
        var white = new Color32(255, 255, 255, 255);
        try
        {
            engineFont.RequestCharactersInTexture("H", 16);
            CharacterInfo h;
            Assert.IsTrue(engineFont.GetCharacterInfo('H', out h, 16));
            int w = Mathf.RoundToInt(h.width);
            float plain = font.MeasureText("HH", false, UISymbolStyle.None).x;
            Assert.AreEqual(2f * w / 16, plain, 1e-6f);

            font.horizontalSpacing = 3;
            Assert.AreEqual((2f * w + 6) / 16, font.MeasureText("HH", false, UISymbolStyle.None).x, 1e-6f);
            Assert.AreEqual("HH", font.FitLineEnd("HHH", 3f * w / 16, false, UISymbolStyle.None));
            Assert.AreEqual("HH\nH", font.WrapText("HHH", 3f * w / 16, 0));
            font.PrintText("HH", white, verts, uvs, cols, false, UISymbolStyle.None, UITextAlignment.Left, 0, false);
            Assert.AreEqual((w + 3f) / 16, verts[5].x - verts[1].x, 1e-6f, "the second H's left edge");
            Assert.AreEqual(h.vert.x / 16, verts[1].x, 1e-6f, "the first H's left edge");
            font.horizontalSpacing = 0;

            Assert.AreEqual(new Vector2(h.uv.xMax, h.uv.yMin), uvs[0], "an upright glyph's top right");
            Assert.AreEqual(new Vector2(h.uv.xMin, h.uv.yMax), uvs[2]);
            verts.Clear();
            uvs.Clear();
            font.PrintText("-", white, verts, uvs, cols, false, UISymbolStyle.None, UITextAlignment.Left, 0, false);
            CharacterInfo dash;
            Assert.IsTrue(engineFont.GetCharacterInfo('-', out dash, 16));
            Assert.IsTrue(dash.flipped, "a wide glyph is stored turned");
            Assert.AreEqual(new Vector2(dash.uv.xMin, dash.uv.yMax), uvs[0], "so its corners turn too");
            Assert.AreEqual(new Vector2(dash.uv.xMax, dash.uv.yMin), uvs[2]);

            verts.Clear();
            font.PrintText("j", white, verts, uvs, cols, false, UISymbolStyle.None, UITextAlignment.Left, 0, false);
            Assert.AreEqual(-1f, verts[1].y, 1e-5f, "the bottom of j on the bottom of the line");

            font.dynamicFontStyle = FontStyle.Bold;
            Assert.AreEqual(FontStyle.Bold, font.dynamicFontStyle);
            Assert.Greater(font.MeasureText("HH", false, UISymbolStyle.None).x, plain, "bold is wider");
            font.dynamicFontStyle = FontStyle.Normal;

            font.dynamicFontSize = 2;
            Assert.AreEqual(4, font.dynamicFontSize);
            font.dynamicFontSize = 200;
            Assert.AreEqual(128, font.dynamicFontSize);
            font.dynamicFontSize = 16;
            Assert.AreSame(engineFont.material.mainTexture, font.dynamicTexture);

            // An own material takes the engine font's texture; another engine font lets it go.
            var own = new Material(Shader.Find("Widgets/Unlit Colored"));
            font.material = own;
            Assert.AreSame(own, font.material);
            Assert.AreSame(engineFont.material.mainTexture, own.mainTexture);
            UIBitmapFont sameFamily = new GameObject("Same family").AddComponent<UIBitmapFont>();
            sameFamily.dynamicFont = other;
            Assert.IsTrue(UIBitmapFont.AreRelated(font, sameFamily), "both engine fonts are DejaVu Sans");
            Object.DestroyImmediate(sameFamily.gameObject);
            UITextWidget label = TestFonts.AddLabel(font, new GameObject("Interface").transform, Vector2.zero, "H");
            font.dynamicFont = other;
            Assert.AreSame(other.material, font.material);
            Assert.AreSame(other.material, label.material, "the label follows");
            Object.DestroyImmediate(label.transform.parent.gameObject);
            Object.DestroyImmediate(own);
        }
        finally
        {
            Object.DestroyImmediate(font.gameObject);
        }
    }
}
}
