using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// A log over a block-font label, its window taken from a touch box four lines high.
public class TextLogTests
{
    EventStage scene;

    [SetUp]
    public void Open()
    {
        scene = EventStage.Open();
    }

    [TearDown]
    public void Close()
    {
        scene.Close();
    }

    UITextLog AddLog(UITextLogOrder order)
    {
        var holder = new GameObject("Log");
        holder.transform.parent = scene.stage.root.transform;
        holder.transform.localScale = Vector3.one;
        var box = holder.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.center = new Vector3(-8f, 16f, 0f);
        box.size = new Vector3(24f, TestFonts.kLineHeight * 4, 0f);
        TestFonts.AddLabel(TestFonts.MakeBlockFont(), holder.transform, new Vector2(-20f, 31f), "");
        UITextLog log = holder.AddComponent<UITextLog>();
        log.order = order;
        return log;
    }

    // Ten one-letter lines through a window of four: from the top and from the bottom, scrolled by the wheel's
    // message only while selected, never past either end.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator TheWindowShowsTheLinesThatFitFromTheScrollPosition()
    {
        UITextLog top = AddLog(UITextLogOrder.FromTop);
        yield return null;
        Assert.AreEqual(4f, top.maxHeight / TestFonts.kLineHeight, "four lines of the box");
        string[] letters = { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j" };
        foreach (string letter in letters)
            top.Add(letter);
        Assert.AreEqual(10, top.totalLines);
        Assert.AreEqual("a\nb\nc\nd", top.label.text);

        top.SendMessage("OnWidgetScroll", -1f);
        Assert.AreEqual("a\nb\nc\nd", top.label.text, "not selected");
        UICamera.selectedObject = top.gameObject;
        Assert.IsTrue(top.selected);
        top.SendMessage("OnWidgetScroll", -1f);
        Assert.AreEqual("g\nh\ni\nj", top.label.text, "ten lines down stop at the end");
        Assert.AreEqual(6f, top.scroll);
        top.SendMessage("OnWidgetScroll", 5f);
        Assert.AreEqual(0f, top.scroll, "and up stops at 0");

        top.order = UITextLogOrder.FromBottom;
        top.RefreshVisibleText();
        Assert.AreEqual("g\nh\ni\nj", top.label.text);
        top.scroll = 6f;
        top.RefreshVisibleText();
        Assert.AreEqual("a\nb\nc\nd", top.label.text);
        yield return new WaitForEndOfFrame();
        scene.stage.Save("text-log");
        WidgetStage.AssertColor(new Color32(255, 255, 255, 255), scene.stage.At(-18f, 28f), "the first line drawn");
    }

    // A paragraph wider than the box wraps into lines; the oldest paragraph goes when the log is full; a log that
    // keeps nothing or has no label stores without throwing.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator ParagraphsWrapOnceAndTheOldestGo()
    {
        UITextLog log = AddLog(UITextLogOrder.FromTop);
        yield return null;
        log.Add("abc def");
        CollectionAssert.AreEqual(new[] { "abc", "def" }, log.paragraphs[0].lines);
        log.maxEntries = 3;
        log.Add("x");
        log.Add("y");
        log.Add("z");
        Assert.AreEqual(3, log.paragraphs.Count);
        Assert.AreEqual("x", log.paragraphs[0].text, "the wrapped paragraph was the oldest");
        Assert.AreEqual(3, log.totalLines);

        log.maxEntries = 0;
        log.Add("kept nowhere");
        Assert.AreEqual(3, log.paragraphs.Count);
        log.Clear();
        Assert.AreEqual("", log.label.text);

        UITextLog bare = new GameObject("Bare").AddComponent<UITextLog>();
        yield return null;
        bare.Add("stored");
        Assert.AreEqual("stored", bare.paragraphs[0].text);
        Assert.IsNull(bare.paragraphs[0].lines, "no font, no wrapping");
        bare.label = log.label;
        bare.RefreshVisibleText();
        Assert.AreEqual("", bare.label.text, "a text stored unwrapped shows no lines");
    }
    // The label stops wrapping by itself; an add without refresh leaves the label as it was; the wheel is ignored
    // with scrolling off and, from the bottom, moves back into the history; a log without a height shows every line.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator TheSwitchesOfTheWindow()
    {
        UITextLog log = AddLog(UITextLogOrder.FromBottom);
        log.GetComponentInChildren<UITextWidget>().maxLineWidth = 50;
        yield return null;
        Assert.AreEqual(0, log.label.maxLineWidth, "the log wraps, not the label");
        string[] letters = { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j" };
        foreach (string letter in letters)
            log.Add(letter);
        log.Add("k", false);
        Assert.AreEqual("g\nh\ni\nj", log.label.text, "not refreshed");
        log.RefreshVisibleText();
        Assert.AreEqual("h\ni\nj\nk", log.label.text);

        UICamera.selectedObject = log.gameObject;
        log.scrollEnabled = false;
        log.SendMessage("OnWidgetScroll", 0.2f);
        Assert.AreEqual(0f, log.scroll, "scrolling off");
        log.scrollEnabled = true;
        log.SendMessage("OnWidgetScroll", 0.2f);
        Assert.AreEqual(2f, log.scroll, 1e-4f);
        Assert.AreEqual("f\ng\nh\ni", log.label.text, "two lines back from the newest");

        log.maxHeight = 0f;
        log.scroll = 0f;
        log.RefreshVisibleText();
        Assert.AreEqual("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk", log.label.text, "no height, no limit");
    }

    // Sizes set before the start stay and a window of two and a half lines holds two; the scroll position rounds to
    // a line; the label's line limit and colour tags reach the wrapping; the wheel stops at the newest line from the
    // bottom and is ignored once the log loses the selection.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator TheSettingsAndTheLabelShapeTheLines()
    {
        UITextLog sized = AddLog(UITextLogOrder.FromTop);
        sized.maxHeight = TestFonts.kLineHeight * 2.5f;
        sized.maxWidth = 80f;
        UITextLog log = AddLog(UITextLogOrder.FromBottom);
        yield return null;
        Assert.AreEqual(20f, sized.maxHeight);
        Assert.AreEqual(80f, sized.maxWidth);
        foreach (string text in new[] { "abc def", "b", "c", "d", "e" })
            sized.Add(text);
        Assert.AreEqual(5, sized.totalLines, "ten letters wide, no wrapping");
        Assert.AreEqual("abc def\nb", sized.label.text);
        sized.scroll = 1.6f;
        sized.RefreshVisibleText();
        Assert.AreEqual("c\nd", sized.label.text);

        log.label.maxLineCount = 1;
        log.Add("abc def");
        CollectionAssert.AreEqual(new[] { "abc d" }, log.paragraphs[0].lines, "one line allowed, cut at the width");
        log.label.maxLineCount = 0;
        log.label.supportEncoding = true;
        log.Add("[ff0000]abc");
        Assert.AreEqual(1, log.paragraphs[1].lines.Length, "the tag takes no width");
        log.scroll = 3f;
        log.RefreshVisibleText();
        Assert.AreEqual(0f, log.scroll, "two lines cannot be scrolled");

        UICamera.selectedObject = log.gameObject;
        log.SendMessage("OnWidgetScroll", -1f);
        Assert.AreEqual(0f, log.scroll, "the newest line is the end");
        Assert.AreEqual("abc d\n[ff0000]abc", log.label.text);
        UICamera.selectedObject = null;
        Assert.IsFalse(log.selected);
        log.SendMessage("OnWidgetScroll", 1f);
        Assert.AreEqual(0f, log.scroll, "no longer selected");
    }

    // A log keeps 50 texts by default, and a window without a height stops at 100,000 lines.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator TheDefaultLimits()
    {
        UITextLog log = AddLog(UITextLogOrder.FromTop);
        yield return null;
        for (int i = 1; i <= 51; ++i)
            log.Add(i.ToString(), false);
        Assert.AreEqual(50, log.paragraphs.Count);
        Assert.AreEqual("2", log.paragraphs[0].text, "the 51st text dropped the first");

        log.Clear();
        log.maxHeight = 0f;
        var lines = new System.Text.StringBuilder();
        for (int i = 0; i < 100000; ++i)
            lines.Append("x\n");
        log.Add(lines.Append("end").ToString());
        Assert.AreEqual(100001, log.totalLines);
        string shown = log.label.text;
        Assert.AreEqual(100000, shown.Split('\n').Length);
        StringAssert.EndsWith("x", shown);
        log.Clear();
    }
}
}
