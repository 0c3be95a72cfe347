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
}
}
