using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class ScrollViewTests
{
    private static readonly Rect kView = new Rect(20, 100, 200, 200);
    private static readonly Rect kContent = new Rect(0, 0, 180, 800);

    [PlayTest(MaxFrames = 12)]
    public IEnumerator AScrollViewFollowsItsDraggedThumb()
    {
        Vector2 scroll = Vector2.zero;
        Rect thumb = new Rect();
        float pointsPerUnit = 0;
        GuiScript.Add(() =>
        {
            scroll = GUI.BeginScrollView(kView, scroll, kContent);
            GUI.Label(new Rect(0, 0, 180, 20), "first line");
            GUI.EndScrollView();
            if (GuiScript.repainting && pointsPerUnit == 0)
                MeasureVerticalThumb(out thumb, out pointsPerUnit);
        });
        yield return null;
        yield return null;
        Assert.Greater(pointsPerUnit, 0.0f);
        Assert.AreEqual(0.0f, scroll.x, "the content is narrow enough: no horizontal bar, no horizontal scroll");

        Vector2 grab = GuiScript.Centre(thumb);
        Device.Touch(0, TouchPhase.Began, grab.x, grab.y);
        yield return null;
        Device.Touch(0, TouchPhase.Moved, grab.x, grab.y + 40, grab.x, grab.y);
        yield return null;
        Device.Touch(0, TouchPhase.Ended, grab.x, grab.y + 40);
        yield return null;
        yield return null;

        Assert.AreEqual(40 / pointsPerUnit, scroll.y, 0.01f);
    }

    // Where the skin's vertical bar puts its thumb at the top, and how far it moves for one unit of scroll.
    private static void MeasureVerticalThumb(out Rect thumb, out float pointsPerUnit)
    {
        GUIStyle bar = GUI.skin.verticalScrollbar;
        GUIStyle thumbStyle = GUI.skin.verticalScrollbarThumb;
        float up = GUI.skin.verticalScrollbarUpButton.fixedHeight;
        float down = GUI.skin.verticalScrollbarDownButton.fixedHeight;
        float clipWidth = kView.width - bar.fixedWidth - bar.margin.left;
        Rect trough = new Rect(kView.x + clipWidth + bar.margin.left, kView.y + up, bar.fixedWidth,
                               kView.height - up - down);
        float thumbSize = thumbStyle.fixedHeight != 0 ? thumbStyle.fixedHeight : thumbStyle.padding.vertical;
        pointsPerUnit = (trough.height - bar.padding.vertical - thumbSize) / kContent.height;
        thumb = new Rect(trough.x + bar.padding.left, trough.y + bar.padding.top, trough.width - bar.padding.horizontal,
                         kView.height * pointsPerUnit + thumbSize);
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator ScrollToBringsARectangleIntoView()
    {
        Vector2 scroll = Vector2.zero;
        int passes = 0;
        GuiScript.Add(() =>
        {
            scroll = GUI.BeginScrollView(kView, scroll, kContent);
            GUI.BeginGroup(new Rect(0, 500, 180, 300));
            if (passes++ == 0)
                GUI.ScrollTo(new Rect(0, 100, 10, 50));
            GUI.EndGroup();
            GUI.EndScrollView();
        });
        yield return null;
        yield return null;

        // The target lies at 600 to 650 of the content, below the visible 0 to 200.
        Assert.AreEqual(650 - VisibleHeight(), scroll.y, 0.01f);
    }

    private static float VisibleHeight()
    {
        return kView.height;
    }
}
}
