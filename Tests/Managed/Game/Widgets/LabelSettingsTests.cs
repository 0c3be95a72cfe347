using System.Reflection;
using NUnit.Framework;
using VeltoEngine;

namespace Game.Tests.Widgets
{
// A label's settings and the processing they cause, on the block font (line height 8).
public class LabelSettingsTests
{
    static UITextWidget MakeLabel(string text)
    {
        UIBitmapFont font = TestFonts.MakeBlockFont();
        return TestFonts.AddLabel(font, new GameObject("Interface").transform, Vector2.zero, text);
    }

    [Test]
    public void TheSameTextMarksOnceAndAnEmptyOneEveryTime()
    {
        UITextWidget label = MakeLabel("AB");
        Assert.AreEqual("AB", label.processedText);
        Assert.IsFalse(label.hasChanged);
        label.text = "AB";
        Assert.IsFalse(label.hasChanged);
        label.text = null;
        Assert.IsTrue(label.hasChanged);
        Assert.AreEqual("", label.processedText);
        label.text = "";
        Assert.IsTrue(label.hasChanged, "an empty text marks again");
    }

    [Test]
    public void APasswordIsOneLineWithoutTagsAndShowsItsLastCharacterOnRequest()
    {
        UITextWidget label = MakeLabel("[FF0000]AB");
        label.maxLineCount = 3;
        label.password = true;
        Assert.AreEqual(1, label.maxLineCount);
        Assert.IsFalse(label.supportEncoding);
        Assert.AreEqual(new string('*', 10), label.processedText);
        label.showLastPasswordChar = true;
        Assert.AreEqual(new string('*', 9) + "B", label.processedText);
        BMGlyph mask = label.font.fontData.GetGlyph('*', true);
        mask.width = 4;
        mask.height = 6;
        mask.advance = 5;
        label.maxLineWidth = 16;
        StringAssert.DoesNotContain("\n", label.processedText, "a password wider than its line stays one line");
        label.maxLineWidth = 0;
        label.multiLine = true;
        Assert.IsFalse(label.password, "a multi-line label shows its text");
        label.password = true;
        label.maxLineCount = 3;
        Assert.IsFalse(label.password);
        label.password = true;
        label.supportEncoding = true;
        Assert.IsFalse(label.password, "a label that reads its tags shows its text");
    }

    // 200 pixels at scale 20 are 10 units of the font.
    [Test]
    public void TheUnitSizeCoversTheLineWidth()
    {
        UITextWidget label = MakeLabel("A");
        label.transform.localScale = new Vector3(20, 20, 1);
        label.maxLineWidth = 200;
        Assert.AreEqual(new Vector2(10, 1), label.unitSize);
    }

    // Without a line width the line count alone cuts the text after its last line.
    [Test]
    public void ALineCountWithoutAWidthKeepsItsFirstLines()
    {
        UITextWidget label = MakeLabel("A\nB\nC");
        label.maxLineCount = 2;
        Assert.AreEqual("A\nB", label.processedText);
    }

    // Scaled up after it was laid out, a label lays its text out again for what is now a narrower width in font
    // units: 200 pixels are 25 units at scale 8 and 2.5 at scale 80.
    [Test]
    public void ARescaledLabelWrapsAgain()
    {
        UITextWidget label = MakeLabel("AB CD");
        label.maxLineWidth = 200;
        label.transform.localScale = new Vector3(8, 8, 1);
        Assert.AreEqual("AB CD", label.processedText);
        label.transform.localScale = new Vector3(80, 80, 1);
        Assert.AreEqual("AB\nCD", label.processedText);
    }

    // Four lines of 12 pixels are needed at scale 9 and the limit is two: the scale steps down by one unit at a time,
    // each widening the lines in font units, until two lines fit at scale 4; it never goes below 1.
    [Test]
    public void ShrinkingToFitLowersTheScaleInWholeSteps()
    {
        UITextWidget label = MakeLabel("AB CD EF GH");
        label.maxLineWidth = 12;
        label.maxLineCount = 2;
        label.transform.localScale = new Vector3(9, 9, 1);
        label.shrinkToFit = true;
        label.ProcessText();
        Assert.AreEqual(new Vector3(4, 4, 1), label.transform.localScale);
        Assert.AreEqual("AB CD\nEF GH", label.processedText);

        label.text = new string('A', 200);
        label.ProcessText();
        Assert.GreaterOrEqual(label.transform.localScale.x, 1f, "shrinking stops at 1");
    }

    // A scale of zero or not a number shows nothing and leaves a usable scale; a font of no size too.
    [Test]
    public void AZeroScaleOrFontSizeShowsNothing()
    {
        UITextWidget label = MakeLabel("AB");
        label.transform.localScale = new Vector3(0, 0, 1);
        Assert.AreEqual("", label.processedText);
        Assert.AreEqual(new Vector3(0.01f, 0.01f, 1), label.transform.localScale);
        label.transform.localScale = new Vector3(float.NaN, 1, 1);
        Assert.AreEqual("", label.processedText);
        Assert.IsFalse(float.IsNaN(label.transform.localScale.x));

        label.transform.localScale = Vector3.one;
        label.font.fontData.charSize = 0;
        label.Invalidate();
        Assert.AreEqual("", label.processedText);
        label.SnapToPixels();
        Assert.IsFalse(float.IsNaN(label.transform.localScale.x) || label.transform.localScale.x == 0f);
    }

    // Right and centre pivots align each line within the unit width.
    [Test]
    public void ARightPivotAlignsTheLinesRight()
    {
        UITextWidget label = MakeLabel("AB\nA");
        label.pivot = UIWidget.PivotPoint.PinRight;
        var positions = new UIKitList<Vector3>();
        BuildGeometry(label, positions, new UIKitList<Color32>());
        // The unit width is the 10 pixels of "AB": the lone A starts at 5.
        Assert.AreEqual(0f, positions[3].x, 1e-6f);
        Assert.AreEqual(5f / 8, positions[11].x, 1e-6f);
    }

    // Each setter marks the label for processing again; the effect colour only while there is an effect to colour.
    [Test]
    public void SettersMarkTheLabelAndKeepTheirValuesInRange()
    {
        UITextWidget label = MakeLabel("AB");
        Assert.AreEqual("AB", label.processedText);
        label.symbolStyle = UISymbolStyle.None;
        Assert.IsTrue(label.hasChanged, "the symbol style");
        Assert.AreEqual("AB", label.processedText);
        label.effectColor = Color.red;
        Assert.IsFalse(label.hasChanged, "an effect colour without an effect");
        label.effectStyle = UILabelEffect.Shadow;
        Assert.AreEqual("AB", label.processedText);
        label.effectColor = Color.blue;
        Assert.IsTrue(label.hasChanged, "the colour of a shown effect");
        Assert.AreEqual("AB", label.processedText);
        label.shrinkToFit = true;
        Assert.IsTrue(label.hasChanged, "shrinking to fit");
        Assert.AreEqual("AB", label.processedText);
        label.Invalidate();
        Assert.IsTrue(label.hasChanged, "an invalidated label");

        label.multiLine = false;
        Assert.AreEqual(1, label.maxLineCount);
        label.multiLine = true;
        Assert.AreEqual(0, label.maxLineCount, "multi-line is unlimited");
        label.maxLineCount = -3;
        Assert.AreEqual(0, label.maxLineCount);
    }

    // A label that shrinks to fit takes its pixel scale and fits again as soon as its text or its width changes:
    // four lines of 12 pixels at most two high come down to scale 4, and a word too wide for the line to the scale
    // at which it fits.
    [Test]
    public void AShrinkingLabelFitsAgainWhenItsTextOrWidthChanges()
    {
        UITextWidget label = MakeLabel("AB CD EF GH");
        label.maxLineCount = 2;
        label.shrinkToFit = true;
        label.transform.localScale = new Vector3(9, 9, 1);
        label.maxLineWidth = 12;
        Assert.AreEqual(new Vector3(4, 4, 1), label.transform.localScale, "a new width");
        label.transform.localScale = new Vector3(9, 9, 1);
        label.text = "AB CD EF GX";
        Assert.AreEqual(new Vector3(4, 4, 1), label.transform.localScale, "a new text");

        // Wrapped to 4 pixels, the lines are one letter of 5/8 units each; at the pixel scale of 8 they are wider
        // than the line, which holds them at scale 4 / (5/8), rounded.
        label.maxLineCount = 0;
        label.maxLineWidth = 4;
        Assert.AreEqual(new Vector3(6, 6, 1), label.transform.localScale, "letters wider than the line");
    }

    // Snapping rounds x and y down to a quarter of a page pixel's multiple and z to a whole unit, and scales the
    // label to its font's pixels.
    [Test]
    public void SnappingPlacesTheLabelOnPagePixels()
    {
        UITextWidget label = MakeLabel("AB");
        float p = label.font.pixelScale;
        label.transform.localPosition = new Vector3(1.6f * p, -1.3f * p, 0.7f);
        label.transform.localScale = new Vector3(3, 3, 1);
        label.SnapToPixels();
        Assert.AreEqual(new Vector3(1 * p, -2 * p, 1), label.transform.localPosition);
        Assert.AreEqual(new Vector3(label.font.size * p, label.font.size * p, 1), label.transform.localScale);
    }

    // Without a font a label is one unit square; an empty text is measured as one unit too.
    [Test]
    public void NoFontOrNoTextIsOneUnit()
    {
        var holder = new GameObject("Fontless");
        Assert.AreEqual(Vector2.one, holder.AddComponent<UITextWidget>().unitSize);
        Object.DestroyImmediate(holder);
        Assert.AreEqual(Vector2.one, MakeLabel("").unitSize);
    }

    // Settings stored in the older form are taken over when the label starts: a line width kept as a float, and
    // labels from before the line count, which were single-line.
    [Test]
    public void OlderStoredSettingsAreTakenOverAtStart()
    {
        UITextWidget label = MakeLabel("AB");
        const BindingFlags hidden = BindingFlags.NonPublic | BindingFlags.Instance;
        typeof(UITextWidget).GetField("labelLegacyLineWidth", hidden).SetValue(label, 12.6f);
        typeof(UITextWidget).GetField("labelLineCountUpgraded", hidden).SetValue(label, false);
        typeof(UITextWidget).GetMethod("PrepareContent", hidden).Invoke(label, null);
        Assert.AreEqual(13, label.maxLineWidth);
        Assert.AreEqual(1, label.maxLineCount);
    }

    // On a premultiplied page the label's colour, its colour tags and its effect colour are all premultiplied by
    // their alpha; a tag's blend premultiplies the inherited alpha too.
    [Test]
    public void APremultipliedFontPremultipliesEveryColour()
    {
        UIBitmapFont font = TestFonts.MakeBlockFont("Widgets/Premultiplied Colored", Color.white, Color.clear);
        UITextWidget label = TestFonts.AddLabel(font, new GameObject("Interface").transform, Vector2.zero,
                                                "A[FF0000]A");
        typeof(UITextWidget).GetMethod("PrepareContent", BindingFlags.NonPublic | BindingFlags.Instance)
            .Invoke(label, null);
        label.color = new Color(1f, 1f, 1f, 0.5f);
        label.effectStyle = UILabelEffect.Shadow;
        label.effectColor = new Color(0f, 0f, 1f, 1f);
        var colors = new UIKitList<Color32>();
        BuildGeometry(label, new UIKitList<Vector3>(), colors);
        // The shadow's two glyphs come first, then the white glyph and the red one.
        Assert.AreEqual((Color32)new Color(0f, 0f, 0.5f, 0.5f), colors[0], "the effect colour");
        Assert.AreEqual((Color32)new Color(0.5f, 0.5f, 0.5f, 0.5f), colors[8], "the label's colour");
        Assert.AreEqual((Color32)new Color(0.5f, 0f, 0f, 0.25f), colors[12], "a colour tag, its alpha squared");
    }

    // A centre pivot centres each line within the unit width: the lone A of "AB\nA" moves by half of 5 pixels,
    // rounded to the even 2.
    [Test]
    public void ACentrePivotCentresTheLines()
    {
        UITextWidget label = MakeLabel("AB\nA");
        label.pivot = UIWidget.PivotPoint.PinCenter;
        var positions = new UIKitList<Vector3>();
        BuildGeometry(label, positions, new UIKitList<Color32>());
        Assert.AreEqual(0f, positions[3].x, 1e-6f);
        Assert.AreEqual(2f / 8, positions[11].x, 1e-6f);
    }

    static void BuildGeometry(UITextWidget label, UIKitList<Vector3> positions, UIKitList<Color32> colors)
    {
        typeof(UITextWidget).GetMethod("BuildGeometry", BindingFlags.NonPublic | BindingFlags.Instance)
            .Invoke(label, new object[] { positions, new UIKitList<Vector2>(), colors });
    }
}
}
