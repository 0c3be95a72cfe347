using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// Labels drawn through a panel into the stage: wrapping, outlines and colour tags in pixels.
public class LabelTests
{
    static readonly Color32 kWhite = new Color32(255, 255, 255, 255);
    static readonly Color32 kRed = new Color32(255, 0, 0, 255);
    static readonly Color32 kBlue = new Color32(0, 0, 255, 255);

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

    // A label emptied of its text leaves no old glyphs behind: the font's batch goes with its last quad.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator AnEmptiedLabelLeavesNothingInTheBatch()
    {
        UIBitmapFont font = TestFonts.MakeBlockFont();
        UITextWidget label = TestFonts.AddLabel(font, stage.root.transform, new Vector2(-30, 30), "AB");
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(1, stage.panel.drawBatches.count);
        label.text = "";
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(0, stage.panel.drawBatches.count);
        TestFonts.Destroy(font);
    }

    // "AB" (red by its tag) fills the first line of 20 pixels with the space; "CD" moves to the second. The blue
    // outline lies one pixel around each letter, also between letters; the letters keep their own colours on top.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator AWrappedOutlinedLabelShowsItsTagColours()
    {
        UIBitmapFont font = TestFonts.MakeBlockFont();
        UITextWidget label = TestFonts.AddLabel(font, stage.root.transform, new Vector2(-30, 30), "[FF0000]AB[-] CD");
        label.maxLineWidth = 20;
        label.effectStyle = UILabelEffect.Outline;
        label.effectColor = Color.blue;
        yield return new WaitForEndOfFrame();
        stage.Save("label-outline");

        Assert.AreEqual("[FF0000]AB[-]\nCD", label.processedText, "the space at the break becomes the line feed");
        Assert.AreEqual(new Vector2(20f / 8, 2), label.unitSize, "two lines at least the line width wide");
        // Letters: A at x -30..-26, B at -25..-21, C and D one line (8 pixels) lower; rows 23..28 and 15..20.
        WidgetStage.AssertColor(kRed, stage.At(-28, 26), "A");
        WidgetStage.AssertColor(kRed, stage.At(-23, 26), "B");
        WidgetStage.AssertColor(kWhite, stage.At(-28, 18), "C");
        WidgetStage.AssertColor(kWhite, stage.At(-23, 18), "D");
        WidgetStage.AssertColor(kBlue, stage.At(-31, 26), "outline left of A");
        WidgetStage.AssertColor(kBlue, stage.At(-26, 26), "outline between A and B");
        WidgetStage.AssertColor(kBlue, stage.At(-28, 29), "outline above A");
        WidgetStage.AssertColor(kBlue, stage.At(-28, 22), "outline below A");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(-18, 26), "after B");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(-28, 12), "below the text");
    }

    // n letters with an outline give five copies of 4 n vertices, the text's own colours last.
    [Test]
    public void AnOutlineAddsFourCopiesUnderTheText()
    {
        UIBitmapFont font = TestFonts.MakeBlockFont();
        var top = new GameObject("Interface");
        UITextWidget label = TestFonts.AddLabel(font, top.transform, Vector2.zero, "A B");
        label.effectStyle = UILabelEffect.Outline;
        label.color = Color.green;
        var positions = new UIKitList<Vector3>();
        var texCoords = new UIKitList<Vector2>();
        var colors = new UIKitList<Color32>();
        typeof(UITextWidget).GetMethod("BuildGeometry", System.Reflection.BindingFlags.NonPublic |
                                                            System.Reflection.BindingFlags.Instance)
            .Invoke(label, new object[] { positions, texCoords, colors });
        Assert.AreEqual(5 * 4 * 2, positions.count);
        for (int i = 0; i < positions.count; ++i)
        {
            Color32 expected = i >= 4 * 4 * 2 ? new Color32(0, 255, 0, 255) : new Color32(0, 0, 0, 255);
            Assert.AreEqual(expected.ToString(), colors[i].ToString(), "vertex " + i);
        }
        // Each copy lies one pixel (an eighth of a unit) off the text, one copy to each diagonal.
        float px = 1f / font.size;
        var offsets = new[] { new Vector2(px, -px), new Vector2(-px, px), new Vector2(px, px), new Vector2(-px, -px) };
        for (int copy = 0; copy < 4; ++copy)
        {
            Vector3 moved = positions[copy * 8] - positions[4 * 8];
            Assert.AreEqual(offsets[copy].x, moved.x, 1e-6f, "copy " + copy + " across");
            Assert.AreEqual(offsets[copy].y, moved.y, 1e-6f, "copy " + copy + " up");
        }
    }

    // A shadow fades with its label, and a new distance moves it in the next frame while the text stays.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator AShadowFadesWithItsLabelAndFollowsANewDistance()
    {
        UIBitmapFont font = TestFonts.MakeBlockFont();
        try
        {
            UITextWidget label = TestFonts.AddLabel(font, stage.root.transform, new Vector2(-10, 10), "A");
            label.effectStyle = UILabelEffect.Shadow;
            label.alpha = 0.5f;
            yield return new WaitForEndOfFrame();
            Mesh mesh = stage.panel.FindBatch(label.material, false).GetComponent<MeshFilter>().sharedMesh;
            Assert.AreEqual(128f, mesh.colors32[0].a, 1f, "the shadow at the label's alpha");
            Vector3 shadow = mesh.vertices[0];
            Vector3 text = mesh.vertices[4];

            label.effectDistance = new Vector2(3, 3);
            yield return new WaitForEndOfFrame();
            mesh = stage.panel.FindBatch(label.material, false).GetComponent<MeshFilter>().sharedMesh;
            Assert.AreEqual(text, mesh.vertices[4], "the text stays");
            Assert.AreNotEqual(shadow, mesh.vertices[0], "the shadow moves");
        }
        finally
        {
            TestFonts.Destroy(font);
        }
    }

    // A glyph of a packed page takes its channel in the vertex colour, and the packed shader draws it from that
    // channel alone: the page's red channel holds the block, so the red glyph shows and the green one does not.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator APackedPageDrawsEachGlyphFromItsChannel()
    {
        UIBitmapFont font = TestFonts.MakeBlockFont("Widgets/Packed Colored", new Color(1f, 0f, 0f, 0f),
                                                    new Color(0f, 0f, 0f, 0f));
        font.fontData.GetGlyph('R').channel = 4;
        font.fontData.GetGlyph('G').channel = 2;
        UITextWidget label = TestFonts.AddLabel(font, stage.root.transform, new Vector2(-30, 30), "RG");
        label.color = new Color(1f, 1f, 0f, 1f);
        yield return new WaitForEndOfFrame();
        stage.Save("label-packed");

        var colors = new UIKitList<Color32>();
        typeof(UITextWidget).GetMethod("BuildGeometry", System.Reflection.BindingFlags.NonPublic |
                                                            System.Reflection.BindingFlags.Instance)
            .Invoke(label, new object[] { new UIKitList<Vector3>(), new UIKitList<Vector2>(), colors });
        Assert.AreEqual(new Color32(255, 124, 0, 124).ToString(), colors[0].ToString(), "yellow, lifted in red");
        AssertNear(new Color32(255, 255, 0, 255), stage.At(-28, 26), "the red-channel glyph in the text colour");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(-23, 26), "the green-channel glyph");
    }

    static void AssertNear(Color32 expected, Color32 actual, string where)
    {
        Assert.That(Mathf.Abs(expected.r - actual.r) <= 8 && Mathf.Abs(expected.g - actual.g) <= 8 &&
                        Mathf.Abs(expected.b - actual.b) <= 8,
                    where + ": " + actual);
    }

    // The engine's font measures and places the glyphs: the label wraps "Hi [00FF00]go" into two lines, "go" in the
    // tag's green over its red shadow, "Hi" white, the second line one font size below the first.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator ADynamicFontLabelWrapsAndShowsTagsAndItsShadow()
    {
        var engineFont = (Font)Resources.Load("Widgets/Label", typeof(Font));
        Assert.IsNotNull(engineFont);
        UIBitmapFont font = new GameObject("Dynamic").AddComponent<UIBitmapFont>();
        font.dynamicFont = engineFont;
        font.dynamicFontSize = 16;
        UITextWidget label = TestFonts.AddLabel(font, stage.root.transform, new Vector2(-30, 30), "Hi [00FF00]go");
        label.maxLineWidth = 24;
        label.effectStyle = UILabelEffect.Shadow;
        label.effectColor = Color.red;
        label.effectDistance = new Vector2(2, 2);
        yield return new WaitForEndOfFrame();
        stage.Save("label-dynamic");

        Assert.AreSame(engineFont.material, label.material, "the engine font's material draws the label");
        Assert.AreEqual("Hi\n[00FF00]go", label.processedText);
        var positions = new UIKitList<Vector3>();
        var texCoords = new UIKitList<Vector2>();
        var colors = new UIKitList<Color32>();
        typeof(UITextWidget).GetMethod("BuildGeometry", System.Reflection.BindingFlags.NonPublic |
                                                            System.Reflection.BindingFlags.Instance)
            .Invoke(label, new object[] { positions, texCoords, colors });
        Assert.AreEqual(2 * 4 * 4, positions.count, "four glyphs and their shadows");
        int glyphs = positions.count / 2;
        var white = new Color32(255, 255, 255, 255);
        var green = new Color32(0, 255, 0, 255);
        for (int i = 0; i < glyphs; ++i)
        {
            Assert.AreEqual(new Color32(255, 0, 0, 255).ToString(), colors[i].ToString(), "shadow " + i);
            Color32 expected = i < 8 ? white : green;
            Assert.AreEqual(expected.ToString(), colors[glyphs + i].ToString(), "glyph vertex " + i);
            Vector3 shadow = positions[i];
            Vector3 glyph = positions[glyphs + i];
            Assert.AreEqual(2f / 16, shadow.x - glyph.x, 1e-5f, "the shadow is two pixels right");
            Assert.AreEqual(-2f / 16, shadow.y - glyph.y, 1e-5f, "and two pixels down");
            Assert.AreNotEqual(texCoords[glyphs + i], Vector2.zero, "placed in the font texture");
        }
        // "H" and "g": the second line lies one line (the font size) lower.
        float firstTop = Mathf.Max(positions[glyphs + 0].y, positions[glyphs + 3].y);
        float secondBottom = Mathf.Min(positions[glyphs + 8].y, positions[glyphs + 10].y);
        Assert.Less(secondBottom, firstTop - 1f, "two lines");
        Assert.Greater(font.dynamicBaseline, -16f, "a baseline within the line");
    }

    // The content's bitmap font, its page rendered at build time: "[FF0000]Hi[-] go" wraps into two lines; "H" is
    // red inside its green outline, "g" white, and the records carry the page and the line height.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator ABuiltBitmapFontDrawsAnOutlinedTaggedLabel()
    {
        var prefab = (GameObject)Resources.Load("Widgets/Fonts/Sans", typeof(GameObject));
        Assert.IsNotNull(prefab);
        UIBitmapFont font = ((GameObject)Object.Instantiate(prefab)).GetComponent<UIBitmapFont>();
        Assert.AreEqual(19, font.size, "the line height of the face at 16 pixels");
        Assert.AreEqual(256, font.texWidth);
        Assert.AreEqual(font.texHeight, font.texture.height);
        Assert.AreNotEqual(0, font.fontData.GetGlyph('V').GetKerning('A'), "the pair A V is kerned");
        UITextWidget label = TestFonts.AddLabel(font, stage.root.transform, new Vector2(-30, 30), "[FF0000]Hi[-] go");
        label.maxLineWidth = 24;
        label.effectStyle = UILabelEffect.Outline;
        label.effectColor = Color.green;
        yield return new WaitForEndOfFrame();
        stage.Save("label-built-font");

        Assert.AreEqual("[FF0000]Hi[-]\ngo", label.processedText);
        int red = 0;
        int green = 0;
        int white = 0;
        for (int y = 0; y < WidgetStage.kSide; ++y)
        {
            for (int x = 0; x < WidgetStage.kSide; ++x)
            {
                Color32 c = stage.Pixel(x, y);
                bool firstLine = y >= WidgetStage.kSide - 2 - font.size;
                if (c.r > 200 && c.g < 60 && c.b < 60)
                    red += firstLine ? 1 : -1000;
                else if (c.g > 200 && c.r < 60 && c.b < 60)
                    ++green;
                else if (c.r > 200 && c.g > 200 && c.b > 200)
                    white += firstLine ? -1000 : 1;
            }
        }
        Assert.Greater(red, 15, "a red \"Hi\" on the first line only");
        Assert.Greater(white, 15, "a white \"go\" on the second line only");
        Assert.Greater(green, red, "the outline around both");
    }

    // A label follows every change to what its font draws: spacing, page rectangle, material, a replacement, and a
    // change to the replacement itself. Each step waits two frames, as a redrawn label may move and redraw again in
    // the frame after. "AB\nA": B's top right corner is vertex 4 of the glyphs, the second line's A starts at 8.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator ALabelRedrawsWhenItsFontOrTheFontReplacingItChanges()
    {
        UIBitmapFont font = TestFonts.MakeBlockFont();
        UIBitmapFont other = TestFonts.MakeBlockFont();
        try
        {
            UITextWidget label = TestFonts.AddLabel(font, stage.root.transform, new Vector2(-30, 30), "AB\nA");
            // The stage settles in its first frames, which redraw everything.
            for (int frame = 0; frame < 3; ++frame)
                yield return new WaitForEndOfFrame();
            Vector3[] shown = BatchMesh(label).vertices;
            float bRight = shown[4].x;
            float secondTop = shown[8].y;
            Vector2 corner = BatchMesh(label).uv[3];

            font.horizontalSpacing = 2;
            yield return new WaitForEndOfFrame();
            yield return new WaitForEndOfFrame();
            Assert.AreEqual(bRight + 2f, BatchMesh(label).vertices[4].x, 1e-4f, "B after the spacing");
            font.verticalSpacing = 3;
            yield return new WaitForEndOfFrame();
            yield return new WaitForEndOfFrame();
            Assert.AreEqual(secondTop - 3f, BatchMesh(label).vertices[8].y, 1e-4f, "the second line lower");
            font.uvRect = new Rect(0.5f, 0.5f, 0.5f, 0.5f);
            yield return new WaitForEndOfFrame();
            yield return new WaitForEndOfFrame();
            Assert.AreNotEqual(corner, BatchMesh(label).uv[3], "printed from the new page rectangle");
            Material page = font.material;
            var repainted = new Material(page);
            font.material = repainted;
            yield return new WaitForEndOfFrame();
            yield return new WaitForEndOfFrame();
            Assert.AreSame(repainted, label.material, "drawn with the new material");

            other.horizontalSpacing = 4;
            font.replacement = other;
            yield return new WaitForEndOfFrame();
            yield return new WaitForEndOfFrame();
            Assert.AreEqual(bRight + 4f, BatchMesh(label).vertices[4].x, 1e-4f, "B in the replacement's spacing");
            other.horizontalSpacing = 1;
            yield return new WaitForEndOfFrame();
            yield return new WaitForEndOfFrame();
            Assert.AreEqual(bRight + 1f, BatchMesh(label).vertices[4].x, 1e-4f, "a change to the replacement");
            font.replacement = null;
            font.material = page;
            Object.DestroyImmediate(repainted);
        }
        finally
        {
            TestFonts.Destroy(other);
            TestFonts.Destroy(font);
        }
    }

    Mesh BatchMesh(UITextWidget label)
    {
        return stage.panel.FindBatch(label.material, false).GetComponent<MeshFilter>().sharedMesh;
    }

    // A rebuild of the engine font's texture, whoever asked for it, moves every glyph in it: the label prints again
    // from the new places in the next frame.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator ADynamicFontLabelFollowsARebuildOfTheFontTexture()
    {
        var engineFont = (Font)Resources.Load("Widgets/Label", typeof(Font));
        UIBitmapFont font = new GameObject("Dynamic").AddComponent<UIBitmapFont>();
        font.dynamicFont = engineFont;
        font.dynamicFontSize = 16;
        UITextWidget label = TestFonts.AddLabel(font, stage.root.transform, new Vector2(-30, 30), "Hi");
        for (int frame = 0; frame < 3; ++frame)
            yield return new WaitForEndOfFrame();
        Vector2 before = BatchMesh(label).uv[0];
        engineFont.RequestCharactersInTexture("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 72);
        yield return new WaitForEndOfFrame();
        CharacterInfo h;
        Assert.IsTrue(engineFont.GetCharacterInfo('H', out h, 16), "asked for again by the label");
        Assert.AreEqual(new Vector2(h.uv.xMax, h.uv.yMin), BatchMesh(label).uv[0], "H's top right corner");
        Assert.AreNotEqual(before, BatchMesh(label).uv[0]);
        Object.DestroyImmediate(font.gameObject);
    }
}
}
