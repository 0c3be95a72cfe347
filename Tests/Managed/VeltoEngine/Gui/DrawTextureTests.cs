using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;
using Draw = System.Action<VeltoEngine.Rect, VeltoEngine.GUISkin>;

namespace VeltoEngine.Tests
{
// Textures and the backgrounds of controls drawn by the GUI, read back from the screen.
public class DrawTextureTests
{
    const int kWidth = 540;
    const int kHeight = 960;

    [SetUp]
    public void OpenScreen()
    {
        OffscreenDevice.Open(kWidth, kHeight);
    }

    [TearDown]
    public void CloseScreen()
    {
        OffscreenDevice.Close();
    }

    // 200 x 100: blue in the outer quarters, red then green in the middle half.
    static Texture2D MakeBands()
    {
        var texture = new Texture2D(200, 100);
        for (int y = 0; y < 100; ++y)
        {
            for (int x = 0; x < 200; ++x)
                texture.SetPixel(x, y, x < 50 || x >= 150 ? Color.blue : x < 100 ? Color.red : Color.green);
        }
        texture.Apply();
        return texture;
    }

    // 200 x 100: blue in the outer quarters of its height, red then green in the middle half.
    static Texture2D MakeRows()
    {
        var texture = new Texture2D(200, 100);
        for (int y = 0; y < 100; ++y)
        {
            for (int x = 0; x < 200; ++x)
                texture.SetPixel(x, y, y < 25 || y >= 75 ? Color.blue : y < 50 ? Color.red : Color.green);
        }
        texture.Apply();
        return texture;
    }

    static Texture2D MakePlain(Color color)
    {
        var texture = new Texture2D(2, 2);
        for (int y = 0; y < 2; ++y)
        {
            for (int x = 0; x < 2; ++x)
                texture.SetPixel(x, y, color);
        }
        texture.Apply();
        return texture;
    }

    // The colour of a GUI point, with y counted from the top: 'k' black, 'r', 'g', 'b', 'c' cyan, 'm' magenta,
    // 'y' yellow, or '?' for a mix.
    static char ColourAt(int x, int y)
    {
        Color32 c = OffscreenDevice.ReadPixel(null, x, kHeight - 1 - y);
        int mask = (c.r > 200 ? 1 : c.r < 60 ? 0 : 8) | (c.g > 200 ? 2 : c.g < 60 ? 0 : 8) |
                   (c.b > 200 ? 4 : c.b < 60 ? 0 : 8);
        return mask < 8 ? "krgybmc?"[mask] : '?';
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator FittingShrinksToTheAspectCroppingCutsTheSidesAndAnUnknownModeDrawsNothing()
    {
        Texture2D bands = MakeBands();
        Texture2D rows = MakeRows();
        Texture2D black = MakePlain(Color.black);
        Texture2D white = MakePlain(Color.white);
        GuiScript.Add(() =>
        {
            GUI.DrawTexture(new Rect(0, 0, kWidth, kHeight), black);
            GUI.DrawTexture(new Rect(0, 200, 100, 100), rows);
            GUI.DrawTexture(new Rect(140, 200, 200, 50), bands, ScaleMode.StretchToFill);
            GUI.color = Color.green;
            GUI.DrawTexture(new Rect(420, 200, 50, 50), white);
            GUI.color = Color.white;
            GUI.DrawTexture(new Rect(140, 300, 100, 100), bands, ScaleMode.ScaleToFit, true);
            GUI.DrawTexture(new Rect(0, 0, 100, 100), bands, ScaleMode.ScaleToFit);
            GUI.DrawTexture(new Rect(140, 0, 100, 100), bands, ScaleMode.ScaleAndCrop);
            GUI.DrawTexture(new Rect(280, 0, 100, 100), bands, (ScaleMode)3);
            GUI.DrawTexture(new Rect(420, 0, 100, 100), bands, ScaleMode.ScaleToFit, true, 1.0f);
        });
        yield return null;
        yield return null;
        OffscreenDevice.SavePng(null, "/tmp/gui-draw-texture-scale-modes.png");

        // Fitted: 100 x 50 in the middle of the square, all four bands across.
        Assert.AreEqual("kbrgbkkbbk", new string(new[] {
            ColourAt(30, 10), ColourAt(5, 50), ColourAt(30, 50), ColourAt(70, 50), ColourAt(95, 50), ColourAt(30, 90),
            ColourAt(5, 23), ColourAt(5, 27), ColourAt(5, 73), ColourAt(5, 77)
        }));
        // Cropped: the whole square holds the middle half of the texture, red and green only.
        Assert.AreEqual("rrggrg", new string(new[] {
            ColourAt(145, 5), ColourAt(170, 95), ColourAt(210, 5), ColourAt(235, 95), ColourAt(187, 50),
            ColourAt(193, 50)
        }), "the middle of the texture in the middle of the square");
        Assert.AreEqual('k', ColourAt(330, 50), "scale mode 3 draws nothing");
        // Stretched, the whole texture fills the rectangle along both axes, whatever its aspect.
        Assert.AreEqual("bgrb", new string(new[] {
            ColourAt(50, 200), ColourAt(50, 240), ColourAt(50, 260), ColourAt(50, 299)
        }));
        Assert.AreEqual("brgbk", new string(new[] {
            ColourAt(143, 247), ColourAt(200, 225), ColourAt(280, 225), ColourAt(337, 203), ColourAt(240, 253)
        }));
        Assert.AreEqual('g', ColourAt(445, 225), "tinted by GUI.color");
        Assert.AreEqual("kbk", new string(new[] { ColourAt(145, 320), ColourAt(145, 350), ColourAt(145, 380) }),
                        "fitted by the texture's own aspect");
        // An aspect of 1 given for the 2:1 texture fills the square.
        Assert.AreEqual("bbrg", new string(new[] {
            ColourAt(425, 5), ColourAt(515, 95), ColourAt(450, 50), ColourAt(490, 50)
        }));
    }

    // The same 2:1 texture in a 4:1 rectangle: fitted it narrows to the middle, cropped it loses its top and bottom.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator InARectangleWiderThanTheTextureFittingNarrowsAndCroppingCutsTopAndBottom()
    {
        Texture2D bands = MakeBands();
        Texture2D rows = MakeRows();
        Texture2D black = MakePlain(Color.black);
        GuiScript.Add(() =>
        {
            GUI.DrawTexture(new Rect(0, 0, kWidth, kHeight), black);
            GUI.DrawTexture(new Rect(0, 200, 400, 100), bands, ScaleMode.ScaleToFit);
            GUI.DrawTexture(new Rect(0, 400, 400, 100), rows, ScaleMode.ScaleAndCrop);
        });
        yield return null;
        yield return null;
        OffscreenDevice.SavePng(null, "/tmp/gui-draw-texture-wide.png");

        // Fitted: 200 x 100 from x = 100, all four bands across.
        Assert.AreEqual("kbrgbk", new string(new[] {
            ColourAt(90, 250), ColourAt(110, 250), ColourAt(175, 250), ColourAt(225, 250), ColourAt(290, 250),
            ColourAt(310, 250)
        }));
        // Cropped: the whole rectangle holds the middle half of the rows, green over red (the first rows lie at the
        // bottom).
        Assert.AreEqual("ggrrgr", new string(new[] {
            ColourAt(5, 403), ColourAt(395, 403), ColourAt(5, 497), ColourAt(395, 497), ColourAt(200, 447),
            ColourAt(200, 453)
        }), "the middle of the texture in the middle of the rectangle");
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator AHalfTransparentTextureBlendsOnlyWhenAskedTo()
    {
        Texture2D black = MakePlain(Color.black);
        Texture2D halfRed = MakePlain(new Color(1f, 0f, 0f, 0.5f));
        GuiScript.Add(() =>
        {
            GUI.DrawTexture(new Rect(0, 0, kWidth, kHeight), black);
            GUI.DrawTexture(new Rect(0, 0, 100, 100), halfRed, ScaleMode.StretchToFill, true);
            GUI.DrawTexture(new Rect(200, 0, 100, 100), halfRed, ScaleMode.StretchToFill, false);
            GUI.DrawTexture(new Rect(0, 200, 100, 100), halfRed);
            GUI.DrawTexture(new Rect(200, 200, 100, 100), halfRed, ScaleMode.StretchToFill);
            GUI.DrawTextureWithTexCoords(new Rect(0, 400, 100, 100), halfRed, new Rect(0, 0, 1, 1));
            GUI.DrawTextureWithTexCoords(new Rect(200, 400, 100, 100), halfRed, new Rect(0, 0, 1, 1), false);
        });
        yield return null;
        yield return null;

        // Blended, half of the red lies over the black; drawn as it is, the red stands alone.
        Color32 blended = OffscreenDevice.ReadPixel(null, 50, kHeight - 1 - 50);
        Assert.That(blended.r, Is.InRange(100, 160), "blended");
        Assert.AreEqual('r', ColourAt(250, 50), "drawn without blending");
        // The shorter forms blend.
        foreach (Vector2 at in new[] { new Vector2(50, 250), new Vector2(250, 250), new Vector2(50, 450) })
            Assert.That(OffscreenDevice.ReadPixel(null, (int)at.x, kHeight - 1 - (int)at.y).r, Is.InRange(100, 160),
                        "blended at " + at);
        Assert.AreEqual('r', ColourAt(250, 450), "texture coordinates drawn without blending");
    }

    // Texture coordinates pick the part of the texture drawn; they count from the bottom left.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator TextureCoordinatesPickThePartDrawn()
    {
        Texture2D bands = MakeBands();
        Texture2D rows = MakeRows();
        Texture2D black = MakePlain(Color.black);
        GuiScript.Add(() =>
        {
            GUI.DrawTexture(new Rect(0, 0, kWidth, kHeight), black);
            GUI.DrawTextureWithTexCoords(new Rect(0, 0, 100, 100), bands, new Rect(0.5f, 0, 0.25f, 1));
            GUI.DrawTextureWithTexCoords(new Rect(200, 0, 100, 100), rows, new Rect(0, 0, 1, 0.5f));
        });
        yield return null;
        yield return null;

        Assert.AreEqual("gggg", new string(new[] {
            ColourAt(3, 3), ColourAt(97, 3), ColourAt(3, 97), ColourAt(97, 97)
        }));
        Assert.AreEqual("rrbb", new string(new[] {
            ColourAt(203, 3), ColourAt(297, 45), ColourAt(203, 55), ColourAt(297, 97)
        }));
    }

    // Every form of the label, box, toggle, repeat button, toolbar and selection grid draws as its full form does with the skin's style for its
    // kind, or with the style given, and with the text or picture given; a label and a button draw where a box of
    // their style does. Each form in a cell of a grid, beside what it should draw as in the next cell, compared point
    // by point.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator EveryFormOfTheControlsDrawsWithItsStyleAndItsPicture()
    {
        Texture2D black = MakePlain(Color.black);
        var picture = new Texture2D(20, 20);
        for (int i = 0; i < 400; ++i)
            picture.SetPixel(i % 20, i / 20, Color.cyan);
        picture.Apply();
        var text = new GUIContent("ab");
        var image = new GUIContent(picture);
        string[] pair = { "a", "b" };
        var texts = new[] { new GUIContent("a"), new GUIContent("b") };
        Texture[] pictures = { picture, picture };
        var images = new[] { new GUIContent(picture), new GUIContent(picture) };
        // Each form, and what it should draw as.
        var forms = new Draw[][] {
            new Draw[] { (r, k) => GUI.Label(r, "ab"), (r, k) => GUI.Label(r, text, k.label) },
            new Draw[] { (r, k) => GUI.Label(r, picture), (r, k) => GUI.Label(r, image, k.label) },
            new Draw[] { (r, k) => GUI.Label(r, text), (r, k) => GUI.Label(r, text, k.label) },
            new Draw[] { (r, k) => GUI.Label(r, "ab", k.box), (r, k) => GUI.Box(r, text, k.box) },
            new Draw[] { (r, k) => GUI.Label(r, picture, k.box), (r, k) => GUI.Label(r, image, k.box) },
            new Draw[] { (r, k) => GUI.Box(r, "ab"), (r, k) => GUI.Box(r, text, k.box) },
            new Draw[] { (r, k) => GUI.Box(r, picture), (r, k) => GUI.Box(r, image, k.box) },
            new Draw[] { (r, k) => GUI.Box(r, text), (r, k) => GUI.Box(r, text, k.box) },
            new Draw[] { (r, k) => GUI.Box(r, "ab", k.label), (r, k) => GUI.Box(r, text, k.label) },
            new Draw[] { (r, k) => GUI.Box(r, picture, k.label), (r, k) => GUI.Box(r, image, k.label) },
            new Draw[] { (r, k) => GUI.Toggle(r, false, "ab"), (r, k) => GUI.Toggle(r, false, text, k.toggle) },
            new Draw[] { (r, k) => GUI.Toggle(r, false, picture), (r, k) => GUI.Toggle(r, false, image, k.toggle) },
            new Draw[] { (r, k) => GUI.Toggle(r, false, text), (r, k) => GUI.Toggle(r, false, text, k.toggle) },
            new Draw[] { (r, k) => GUI.Toggle(r, false, "ab", k.box), (r, k) => GUI.Toggle(r, false, text, k.box) },
            new Draw[] { (r, k) => GUI.Toggle(r, false, picture, k.box), (r, k) => GUI.Toggle(r, false, image, k.box) },
            new Draw[] { (r, k) => GUI.Button(r, "ab", k.box), (r, k) => GUI.Box(r, text, k.box) },
            new Draw[] { (r, k) => GUI.RepeatButton(r, "ab"), (r, k) => GUI.Button(r, text, k.button) },
            new Draw[] { (r, k) => GUI.RepeatButton(r, "ab", k.label), (r, k) => GUI.Label(r, text, k.label) },
            new Draw[] { (r, k) => GUI.RepeatButton(r, picture, k.label), (r, k) => GUI.Label(r, image, k.label) },
            new Draw[] { (r, k) => GUI.RepeatButton(r, text, k.label), (r, k) => GUI.Label(r, text, k.label) },
            new Draw[] { (r, k) => GUI.Toolbar(r, 1, pair), (r, k) => GUI.Toolbar(r, 1, texts, k.button) },
            new Draw[] { (r, k) => GUI.Toolbar(r, 1, pictures), (r, k) => GUI.Toolbar(r, 1, images, k.button) },
            new Draw[] { (r, k) => GUI.Toolbar(r, 1, texts), (r, k) => GUI.Toolbar(r, 1, texts, k.button) },
            new Draw[] { (r, k) => GUI.Toolbar(r, 1, texts, null), (r, k) => GUI.Toolbar(r, 1, texts, k.button) },
            new Draw[] { (r, k) => GUI.Toolbar(r, 1, pair, k.box), (r, k) => GUI.Toolbar(r, 1, texts, k.box) },
            new Draw[] { (r, k) => GUI.Toolbar(r, 1, pictures, k.box), (r, k) => GUI.Toolbar(r, 1, images, k.box) },
            new Draw[] { (r, k) => GUI.SelectionGrid(r, 1, pair, 2), (r, k) => GUI.SelectionGrid(r, 1, texts, 2, k.button) },
            new Draw[] { (r, k) => GUI.SelectionGrid(r, 1, pictures, 2), (r, k) => GUI.SelectionGrid(r, 1, images, 2, k.button) },
            new Draw[] { (r, k) => GUI.SelectionGrid(r, 1, texts, 2), (r, k) => GUI.SelectionGrid(r, 1, texts, 2, k.button) },
            new Draw[] { (r, k) => GUI.SelectionGrid(r, 1, texts, 2, null), (r, k) => GUI.SelectionGrid(r, 1, texts, 2, k.button) },
            new Draw[] { (r, k) => GUI.SelectionGrid(r, 1, pair, 2, k.box), (r, k) => GUI.SelectionGrid(r, 1, texts, 2, k.box) },
            new Draw[] { (r, k) => GUI.SelectionGrid(r, 1, pictures, 2, k.box), (r, k) => GUI.SelectionGrid(r, 1, images, 2, k.box) },
        };
        System.Func<int, Rect> cell = i => new Rect(10 + 100 * (i % 5), 10 + 70 * (i / 5), 80, 60);
        GuiScript gui = GuiScript.Add(() =>
        {
            GUI.DrawTexture(new Rect(0, 0, kWidth, kHeight), black);
            for (int i = 0; i < forms.Length; ++i)
            {
                forms[i][0](cell(2 * i), GUI.skin);
                forms[i][1](cell(2 * i + 1), GUI.skin);
            }
        });
        try
        {
            yield return null;
            yield return null;
            OffscreenDevice.SavePng(null, "/tmp/gui-control-forms.png");
            for (int i = 0; i < forms.Length; ++i)
            {
                Rect form = cell(2 * i);
                Rect full = cell(2 * i + 1);
                for (int y = -2; y < 64; y += 3)
                {
                    for (int x = -2; x < 84; x += 3)
                    {
                        Color32 seen = OffscreenDevice.ReadPixel(null, (int)form.x + x, kHeight - 1 - y - (int)form.y);
                        Color32 wanted =
                            OffscreenDevice.ReadPixel(null, (int)full.x + x, kHeight - 1 - y - (int)full.y);
                        if (!seen.Equals(wanted))
                            Assert.Fail("form " + i + " at " + x + ", " + y + ": " + seen + " where " + wanted);
                    }
                }
            }
        }
        finally
        {
            Play.DestroyGameObject(gui);
            Object.DestroyImmediate(picture);
        }
    }

    // A toolbar draws its first, inner and last buttons with the skin's variants of its style's name: an absent first
    // or last variant falls back to the inner one. The selected button has the on
    // look; a lone button, and every cell of a selection grid, the style's own. Each row of 40 x 30 cells beside the
    // same cells drawn one by one with the styles they should have, compared point by point.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator ToolbarButtonsTakeTheirEdgeVariantsAndTheSelectedOneItsOnLook()
    {
        // The first, inner and last variant, or the style itself (S), of each cell.
        var rows = new[] {
            new { skin = 0, count = 4, selected = 2, grid = false, expected = "LMMR" },
            new { skin = 0, count = 4, selected = 0, grid = false, expected = "LMMR" },
            new { skin = 0, count = 4, selected = 3, grid = false, expected = "LMMR" },
            new { skin = 0, count = 4, selected = -1, grid = false, expected = "LMMR" },
            new { skin = 0, count = 4, selected = 4, grid = false, expected = "LMMR" },
            new { skin = 0, count = 2, selected = -1, grid = false, expected = "LR" },
            new { skin = 0, count = 1, selected = -1, grid = false, expected = "S" },
            new { skin = 0, count = 1, selected = 0, grid = false, expected = "S" },
            new { skin = 1, count = 3, selected = 1, grid = false, expected = "MMM" },
            new { skin = 2, count = 3, selected = 1, grid = false, expected = "LMM" },
            new { skin = 0, count = 4, selected = 1, grid = true, expected = "SSSS" },
        };
        GUISkin[] skins = null;
        GuiScript ground = GuiScript.AddBlackGround();
        GuiScript gui = GuiScript.Add(() =>
        {
            if (skins == null)
            {
                GUISkin builtIn = GUI.skin;
                var innerOnly = new GUISkin();
                innerOnly.customStyles = new[] { builtIn.FindStyle("buttonmid") };
                var firstOnly = new GUISkin();
                firstOnly.customStyles = new[] { builtIn.FindStyle("buttonleft"), builtIn.FindStyle("buttonmid") };
                skins = new[] { builtIn, innerOnly, firstOnly };
            }
            for (int i = 0; i < rows.Length; ++i)
            {
                GUI.skin = skins[rows[i].skin];
                // A grid of the inner variant, whose cells touch.
                GUIStyle button = rows[i].grid ? skins[0].FindStyle("buttonmid") : skins[0].button;
                var cells = new GUIContent[rows[i].count];
                for (int c = 0; c < cells.Length; ++c)
                    cells[c] = new GUIContent();
                var r = new Rect(10, 100 + 40 * i, 40 * cells.Length, 30);
                if (rows[i].grid)
                    GUI.SelectionGrid(r, rows[i].selected, cells, cells.Length, button);
                else
                    GUI.Toolbar(r, rows[i].selected, cells, button);
                if (Event.current.type != EventType.Repaint)
                    continue;
                // Drawn clipped to their row, as the toolbar draws its cells.
                GUI.BeginGroup(new Rect(270, r.y, r.width, r.height));
                GUIStyle chosen = null;
                for (int c = 0; c < cells.Length; ++c)
                {
                    char kind = rows[i].expected[c];
                    GUIStyle style = kind == 'S' ? button : GUI.skin.FindStyle(
                        "button" + (kind == 'L' ? "left" : kind == 'M' ? "mid" : "right"));
                    if (c == rows[i].selected)
                        chosen = style;
                    else
                        style.Draw(new Rect(40 * c, 0, 40, 30), cells[c], false, false, false, false);
                }
                if (chosen != null)
                    chosen.Draw(new Rect(40 * rows[i].selected, 0, 40, 30), cells[0], false, false, true, false);
                GUI.EndGroup();
            }
            GUI.skin = skins[0];
        });
        try
        {
            yield return null;
            yield return null;
            for (int i = 0; i < rows.Length; ++i)
            {
                for (int y = 0; y < 30; y += 2)
                {
                    for (int x = 0; x < 40 * rows[i].count; x += 2)
                    {
                        int top = kHeight - 1 - 100 - 40 * i - y;
                        Color32 seen = OffscreenDevice.ReadPixel(null, 10 + x, top);
                        Color32 wanted = OffscreenDevice.ReadPixel(null, 270 + x, top);
                        if (!seen.Equals(wanted))
                            Assert.Fail("row " + i + " at " + x + ", " + y + ": " + seen + " where " + wanted);
                    }
                }
            }
        }
        finally
        {
            Play.DestroyGameObject(gui);
            Play.DestroyGameObject(ground);
        }
    }

    // A texture a script makes has mip levels, which Apply builds: one-texel red and blue columns drawn at a tenth of
    // their size come out as an even mix at every point, where sampling the full-size level alone would let one colour
    // stand out.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AMadeTextureDrawnSmallShowsTheMixOfItsMipLevels()
    {
        var columns = new Texture2D(64, 64);
        for (int y = 0; y < 64; ++y)
        {
            for (int x = 0; x < 64; ++x)
                columns.SetPixel(x, y, x % 2 == 0 ? Color.red : Color.blue);
        }
        columns.Apply();
        GuiScript.Add(() => GUI.DrawTexture(new Rect(0, 0, 6, 6), columns));
        yield return null;
        yield return null;

        for (int y = 0; y < 6; ++y)
        {
            for (int x = 0; x < 6; ++x)
            {
                Color32 c = OffscreenDevice.ReadPixel(null, x, kHeight - 1 - y);
                Assert.That(c.r, Is.InRange(90, 165), "red at " + x + ", " + y);
                Assert.That(c.b, Is.InRange(90, 165), "blue at " + x + ", " + y);
            }
        }
        Object.DestroyImmediate(columns);
    }
}
}
