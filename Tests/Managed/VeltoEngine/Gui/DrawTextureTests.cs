using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// Textures drawn by the GUI into a square, stretched, fitted or cropped, read back from the screen.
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

    // The colour of a GUI point, with y counted from the top: 'k' black, 'r', 'g', 'b', or '?' for a mix.
    static char ColourAt(int x, int y)
    {
        Color32 c = OffscreenDevice.ReadPixel(null, x, kHeight - 1 - y);
        if (c.r < 40 && c.g < 40 && c.b < 40)
            return 'k';
        if (c.r > 200 && c.g < 60 && c.b < 60)
            return 'r';
        if (c.g > 200 && c.r < 60 && c.b < 60)
            return 'g';
        if (c.b > 200 && c.r < 60 && c.g < 60)
            return 'b';
        return '?';
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator FittingShrinksToTheAspectCroppingCutsTheSidesAndAnUnknownModeDrawsNothing()
    {
        Texture2D bands = MakeBands();
        Texture2D black = MakePlain(Color.black);
        GuiScript.Add(() =>
        {
            GUI.DrawTexture(new Rect(0, 0, kWidth, kHeight), black);
            GUI.DrawTexture(new Rect(0, 0, 100, 100), bands, ScaleMode.ScaleToFit);
            GUI.DrawTexture(new Rect(140, 0, 100, 100), bands, ScaleMode.ScaleAndCrop);
            GUI.DrawTexture(new Rect(280, 0, 100, 100), bands, (ScaleMode)3);
            GUI.DrawTexture(new Rect(420, 0, 100, 100), bands, ScaleMode.ScaleToFit, true, 1.0f);
        });
        yield return null;
        yield return null;
        OffscreenDevice.SavePng(null, "/tmp/gui-draw-texture-scale-modes.png");

        // Fitted: 100 x 50 in the middle of the square, all four bands across.
        Assert.AreEqual("kbrgbk", new string(new[] {
            ColourAt(30, 10), ColourAt(5, 50), ColourAt(30, 50), ColourAt(70, 50), ColourAt(95, 50), ColourAt(30, 90)
        }));
        // Cropped: the whole square holds the middle half of the texture, red and green only.
        Assert.AreEqual("rrgg", new string(new[] {
            ColourAt(145, 5), ColourAt(170, 95), ColourAt(210, 5), ColourAt(235, 95)
        }));
        Assert.AreEqual('k', ColourAt(330, 50), "scale mode 3 draws nothing");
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
        Assert.AreEqual("ggrr", new string(new[] {
            ColourAt(5, 403), ColourAt(395, 403), ColourAt(5, 497), ColourAt(395, 497)
        }));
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
        });
        yield return null;
        yield return null;

        // Blended, half of the red lies over the black; drawn as it is, the red stands alone.
        Color32 blended = OffscreenDevice.ReadPixel(null, 50, kHeight - 1 - 50);
        Assert.That(blended.r, Is.InRange(100, 160), "blended");
        Assert.AreEqual('r', ColourAt(250, 50), "drawn without blending");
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
