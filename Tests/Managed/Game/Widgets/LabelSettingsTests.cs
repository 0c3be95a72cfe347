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
        typeof(UITextWidget).GetMethod("BuildGeometry", System.Reflection.BindingFlags.NonPublic |
                                                            System.Reflection.BindingFlags.Instance)
            .Invoke(label, new object[] { positions, new UIKitList<Vector2>(), new UIKitList<Color32>() });
        // The unit width is the 10 pixels of "AB": the lone A starts at 5.
        Assert.AreEqual(0f, positions[3].x, 1e-6f);
        Assert.AreEqual(5f / 8, positions[11].x, 1e-6f);
    }
}
}
