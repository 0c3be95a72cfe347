using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Screens
{
// A label with no font prints one unit per unit of scale, so its scale is its printed width here.
public class ScrollingLabelTests : ScreenTest
{
    GameObject holder;
    UITextWidget label;
    ScrollingLabel scrolling;
    static readonly Vector3 kRest = new Vector3(20f, 5f, 0f);

    [SetUp]
    public void SetUp()
    {
        holder = new GameObject("Title");
        holder.transform.localPosition = kRest;
        label = holder.AddComponent<UITextWidget>();
        scrolling = holder.AddComponent<ScrollingLabel>();
    }

    [TearDown]
    public void TearDown()
    {
        Object.DestroyImmediate(holder);
    }

    static IEnumerable Seconds(float seconds)
    {
        int frames = Mathf.RoundToInt(seconds / Play.frameSeconds);
        for (int i = 0; i < frames; ++i)
            yield return null;
    }

    float X
    {
        get { return holder.transform.localPosition.x; }
    }

    // Exactly the box's width stays put; a hair wider scrolls. The width is the printed width times the scale.
    [PlayTest(MaxFrames = 300)]
    public IEnumerator ATextThatFitsStaysPut()
    {
        holder.transform.localScale = new Vector3(456f, 30f, 1f);
        label.text = "fits";
        var over = new GameObject("Over");
        over.transform.localPosition = kRest;
        over.transform.localScale = new Vector3(456.001f, 30f, 1f);
        over.AddComponent<UITextWidget>().text = "just over";
        over.AddComponent<ScrollingLabel>();
        UIBitmapFont font = Game.Tests.Widgets.TestFonts.MakeBlockFont();
        var printed = new GameObject("Printed");
        printed.transform.localScale = new Vector3(20f, 20f, 1f);
        UITextWidget printedLabel = printed.AddComponent<UITextWidget>();
        printedLabel.font = font;
        printedLabel.text = "ABBA";
        ScrollingLabel printedScrolling = printed.AddComponent<ScrollingLabel>();
        foreach (object frame in Seconds(3f))
            yield return frame;
        Assert.AreEqual(kRest, holder.transform.localPosition);
        Assert.AreEqual(456f, scrolling.textWidth);
        Assert.Less(over.transform.localPosition.x, kRest.x, "a hair wider");
        Assert.AreNotEqual(1f, printedLabel.unitSize.x);
        Assert.AreEqual(printedLabel.unitSize.x * 20f, printedScrolling.textWidth, 1e-3f);
        Object.DestroyImmediate(over);
        Object.DestroyImmediate(printed);
        Object.DestroyImmediate(font.gameObject);
    }

    // 600 wide: a pause of 1.5 s, out to the left by 610 over 10 s, back in from the right over 3 s, and rest.
    [PlayTest(MaxFrames = 2000)]
    public IEnumerator AWideTextGoesOutLeftAndComesBackFromTheRight()
    {
        holder.transform.localScale = new Vector3(600f, 30f, 1f);
        label.text = "a title far too long for its box";
        foreach (object frame in Seconds(1.4f))
            yield return frame;
        Assert.AreEqual(kRest.x, X, "still waiting");
        foreach (object frame in Seconds(5.1f))
            yield return frame;
        // The slide starts two frames after the pause, so it has gone on for 4.95 s of its 10.
        Assert.AreEqual(kRest.x - 610f * 4.95f / 10f, X, 1f, "half way out");
        Assert.AreEqual(kRest - new Vector3(610f, 0f, 0f), scrolling.positionTween.tweenTo, "out by its width and gap");
        foreach (object frame in Seconds(5.2f))
            yield return frame;
        Assert.IsTrue(scrolling.returning);
        Assert.Greater(X, kRest.x, "coming in from the right");
        Assert.AreEqual(kRest + new Vector3(610f, 0f, 0f), scrolling.positionTween.tweenFrom, "from its width and gap");
        foreach (object frame in Seconds(1.8f))
            yield return frame;
        // The return starts a frame after the slide out ends: 1.925 s of its 3.
        Assert.AreEqual(kRest.x + 610f * (1f - 1.925f / 3f), X, 1f, "two thirds of the way back");
        foreach (object frame in Seconds(1.7f))
            yield return frame;
        Assert.AreEqual(kRest.x, X, 1e-3f);
        foreach (object frame in Seconds(2f))
            yield return frame;
        Assert.AreEqual(kRest.x, X, 1e-3f, "one cycle a text");

        // The next text has a cycle of its own.
        holder.transform.localScale = new Vector3(500f, 30f, 1f);
        label.text = "another title too long for its box";
        foreach (object frame in Seconds(12.5f))
            yield return frame;
        Assert.IsTrue(scrolling.returning, "the next text comes back too");
        Assert.Greater(X, kRest.x);
    }

    // With the pivot adjusted, a wide text pins left at the scrolled start and one that fits centres at its own x.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator TheAdjustedPivotFollowsTheFit()
    {
        scrolling.adjustPivot = true;
        scrolling.centredX = 33f;
        var cases = new[] { new { width = 600f, pivot = UIWidget.PivotPoint.PinLeft, x = -140f },
                            new { width = 400f, pivot = UIWidget.PivotPoint.PinCenter, x = 33f } };
        foreach (var each in cases)
        {
            holder.transform.localScale = new Vector3(each.width, 30f, 1f);
            label.text = "width " + each.width;
            yield return null;
            Assert.AreEqual(each.pivot, label.pivot, "width " + each.width);
            Assert.AreEqual(each.x, X, "width " + each.width);
        }
    }

    // A new text in the pause or in the middle of a slide puts the label back at rest and measures the new text.
    [PlayTest(MaxFrames = 800)]
    public IEnumerator ANewTextStopsTheSlide()
    {
        holder.transform.localScale = new Vector3(600f, 30f, 1f);
        label.text = "a title too long for its box";
        foreach (object frame in Seconds(1f))
            yield return frame;
        holder.transform.localScale = new Vector3(300f, 30f, 1f);
        label.text = "short at once";
        foreach (object frame in Seconds(2f))
            yield return frame;
        Assert.AreEqual(kRest, holder.transform.localPosition, "the pause ends with the text");

        holder.transform.localScale = new Vector3(600f, 30f, 1f);
        label.text = "a title far too long for its box";
        foreach (object frame in Seconds(4f))
            yield return frame;
        Assert.Less(X, kRest.x);
        holder.transform.localScale = new Vector3(300f, 30f, 1f);
        label.text = "short";
        yield return null;
        yield return null;
        Assert.AreEqual(kRest, holder.transform.localPosition);
        Assert.AreEqual(300f, scrolling.textWidth);
        foreach (object frame in Seconds(3f))
            yield return frame;
        Assert.AreEqual(kRest, holder.transform.localPosition);
    }
}
}
