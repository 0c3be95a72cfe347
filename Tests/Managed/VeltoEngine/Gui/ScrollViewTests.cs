using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class ScrollViewTests
{
    private static readonly Rect kView = new Rect(20, 100, 200, 200);
    private static readonly Rect kTallContent = new Rect(0, 0, 180, 800);
    private static readonly Rect kWideContent = new Rect(0, 0, 800, 180);

    // A skin whose horizontal scrollbar is 20 high with a thumb of 10 at least, and no arrow buttons.
    private static GUISkin MakeSkin()
    {
        GUISkin skin = new GUISkin();
        GUIStyle bar = new GUIStyle();
        bar.fixedHeight = 20;
        GUIStyle thumb = new GUIStyle();
        thumb.padding.left = 5;
        thumb.padding.right = 5;
        skin.horizontalScrollbar = bar;
        skin.horizontalScrollbarThumb = thumb;
        return skin;
    }

    [PlayTest(MaxFrames = 12)]
    public IEnumerator AScrollViewFollowsItsDraggedThumb()
    {
        Vector2 scroll = Vector2.zero;
        GUISkin skin = null;
        GuiScript.Add(() =>
        {
            if (skin == null)
                skin = MakeSkin();
            GUI.skin = skin;
            scroll = GUI.BeginScrollView(kView, scroll, kWideContent);
            GUI.Label(new Rect(0, 0, 180, 20), "first line");
            GUI.EndScrollView();
        });
        yield return null;

        // The bar lies along the bottom, 200 wide for 800 of content: the thumb (57.5 wide) moves 0.2375 a unit.
        Device.Touch(0, TouchPhase.Began, 45, 290);
        yield return null;
        Device.Touch(0, TouchPhase.Moved, 85, 290, 45, 290);
        yield return null;
        Device.Touch(0, TouchPhase.Ended, 85, 290);
        yield return null;
        yield return null;

        Assert.AreEqual(40 / 0.2375f, scroll.x, 0.01f);
        Assert.AreEqual(0.0f, scroll.y, "the content is low enough: no vertical bar, no vertical scroll");
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator ScrollToBringsARectangleIntoView()
    {
        Vector2 scroll = Vector2.zero;
        int passes = 0;
        GuiScript.Add(() =>
        {
            scroll = GUI.BeginScrollView(kView, scroll, kTallContent);
            GUI.BeginGroup(new Rect(0, 500, 180, 300));
            if (passes++ == 0)
                GUI.ScrollTo(new Rect(0, 100, 10, 50));
            GUI.EndGroup();
            GUI.EndScrollView();
        });
        yield return null;
        yield return null;

        // The target lies at 600 to 650 of the content, below the visible 0 to 200.
        Assert.AreEqual(450.0f, scroll.y, 0.01f);
    }

    [PlayTest(MaxFrames = 6)]
    public IEnumerator TheWheelScrollsTwentyPointsAUnitWithinTheRange()
    {
        Vector2 scroll = Vector2.zero;
        GuiScript.Add(() =>
        {
            scroll = GUI.BeginScrollView(kView, scroll, kTallContent);
            GUI.EndScrollView();
        });
        yield return null;

        GuiScript.Queue(EventType.ScrollWheel, 100, 150, 0, 3, KeyCode.None, '\0', EventModifiers.None);
        yield return null;
        Assert.AreEqual(0.0f, scroll.y, "the caller sees the scroll at the next begin call");
        yield return null;
        Assert.AreEqual(60.0f, scroll.y, 0.01f);

        GuiScript.Queue(EventType.ScrollWheel, 100, 150, 0, 100, KeyCode.None, '\0', EventModifiers.None);
        GuiScript.Queue(EventType.ScrollWheel, 400, 150, 0, -100, KeyCode.None, '\0', EventModifiers.None);
        yield return null;
        yield return null;
        Assert.AreEqual(600.0f, scroll.y, 0.01f, "clamped to the content less the view; a wheel outside is ignored");
    }

    [PlayTest(MaxFrames = 6)]
    public IEnumerator AScrollViewLeftOpenByAnExceptionIsClosedForTheNextPass()
    {
        Vector2 scroll = Vector2.zero;
        bool thrown = false;
        Play.CaptureLog();
        GuiScript.Add(() =>
        {
            scroll = GUI.BeginScrollView(kView, scroll, kTallContent);
            if (!thrown)
            {
                thrown = true;
                throw new System.InvalidOperationException("left open");
            }
            GUI.EndScrollView();
            // Outside every scroll view: there is nothing to scroll.
            GUI.ScrollTo(new Rect(0, 700, 10, 50));
        });
        yield return null;
        yield return null;
        yield return null;

        Assert.IsTrue(thrown);
        Assert.AreEqual(0.0f, scroll.y);
    }

    // A horizontal bar 20 high, and a vertical one that takes 20 of the width by its margin.
    private static GUISkin MakeTwoBarSkin()
    {
        GUISkin skin = MakeSkin();
        GUIStyle bar = new GUIStyle();
        bar.margin.left = 20;
        GUIStyle thumb = new GUIStyle();
        thumb.padding.top = 5;
        thumb.padding.bottom = 5;
        skin.verticalScrollbar = bar;
        skin.verticalScrollbarThumb = thumb;
        return skin;
    }

    // What a begin call hands back for a scroll position of (5, 1000): a shown bar keeps the caller's value within
    // its range, a hidden bar resets it, and a bar style of none clamps it to the content less the view. A tall
    // content 190 wide fits the view's width until the vertical bar takes 20 of it.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator TheBarsAContentNeedsDecideWhatBecomesOfTheScrollPosition()
    {
        var cases = new[] {
            new { name = "fits", content = new Rect(0, 0, 190, 190), none = false, expected = new Vector2(0, 0) },
            new { name = "tall, 190 wide", content = new Rect(0, 0, 190, 800), none = false,
                  expected = new Vector2(5, 620) },
            new { name = "none styles", content = new Rect(0, 0, 190, 800), none = true,
                  expected = new Vector2(0, 600) },
            new { name = "none styles, wide", content = new Rect(0, 0, 800, 190), none = true,
                  expected = new Vector2(5, 0) },
        };
        Vector2[] returned = new Vector2[cases.Length];
        GUISkin skin = null;
        GuiScript gui = GuiScript.Add(() =>
        {
            if (skin == null)
                skin = MakeTwoBarSkin();
            GUI.skin = skin;
            if (!GuiScript.repainting)
                return;
            for (int i = 0; i < cases.Length; ++i)
            {
                GUIStyle h = cases[i].none ? GUIStyle.none : skin.horizontalScrollbar;
                GUIStyle v = cases[i].none ? GUIStyle.none : skin.verticalScrollbar;
                returned[i] = GUI.BeginScrollView(kView, new Vector2(5, 1000), cases[i].content, false, false, h, v);
                GUI.EndScrollView();
            }
        });
        try
        {
            yield return null;
            yield return null;
            for (int i = 0; i < cases.Length; ++i)
                Assert.AreEqual(cases[i].expected, returned[i], cases[i].name);
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // The layout pass takes as many IDs as the bars take in the other passes, so a control inside keeps its ID.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AControlInsideKeepsItsIDFromTheLayoutPassToTheRepaint()
    {
        int inLayout = 0;
        int inRepaint = 0;
        GuiScript gui = GuiScript.Add(() =>
        {
            GUI.BeginScrollView(kView, Vector2.zero, new Rect(0, 0, 100, 100));
            int id = GUIUtility.GetControlID(FocusType.Keyboard);
            GUI.EndScrollView();
            if (Event.current.type == EventType.Layout)
                inLayout = id;
            else if (GuiScript.repainting)
                inRepaint = id;
        });
        try
        {
            yield return null;
            yield return null;
            Assert.AreNotEqual(0, inLayout);
            Assert.AreEqual(inLayout, inRepaint);
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }
}
}
