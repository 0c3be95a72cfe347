using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class GuiLayoutTests
{
    private static GUIStyle StyleWithMargins(int left, int right, int top, int bottom)
    {
        GUIStyle style = new GUIStyle();
        style.margin = new RectOffset(left, right, top, bottom);
        return style;
    }

    [PlayTest(MaxFrames = 3)]
    public IEnumerator EntriesStackWithCollapsedMarginsInsideAnArea()
    {
        Rect[] placed = new Rect[4];
        GUIStyle upper = null;
        GUIStyle lower = null;
        GUIStyle padded = null;
        GuiScript.Add(() =>
        {
            if (upper == null)
            {
                upper = StyleWithMargins(4, 6, 2, 3);
                lower = StyleWithMargins(1, 1, 8, 1);
                padded = new GUIStyle();
                padded.padding.left = 5;
                padded.padding.top = 7;
            }
            GUILayout.BeginArea(new Rect(10, 20, 200, 100));
            Rect a = GUILayoutUtility.GetRect(GUIContent.none, upper, GUILayout.Width(50), GUILayout.Height(20));
            Rect b = GUILayoutUtility.GetRect(GUIContent.none, lower, GUILayout.Width(30), GUILayout.Height(10));
            GUILayout.BeginVertical(GUIContent.none, padded);
            Rect c = GUILayoutUtility.GetRect(GUIContent.none, upper, GUILayout.Width(40), GUILayout.Height(5));
            GUILayout.EndVertical();
            GUILayout.EndArea();
            Rect d = GUILayoutUtility.GetRect(GUIContent.none, upper, GUILayout.Width(70), GUILayout.Height(15));
            if (GuiScript.repainting)
                placed = new Rect[] { a, b, c, d };
        });
        yield return null;
        yield return null;

        // In the area's own coordinates: the first entry's outer margins go to the area, the gap between the first
        // two is the larger of 3 and 8, and the padded group keeps its children at least its padding in.
        Assert.AreEqual(new Rect(4, 0, 50, 20), placed[0]);
        Assert.AreEqual(new Rect(1, 28, 30, 10), placed[1]);
        Assert.AreEqual(new Rect(5, 7, 40, 5), OffsetBy(placed[2], GroupOrigin(placed[1])));
        Assert.AreEqual(new Rect(0, 0, 70, 15), placed[3], "outside the area the script's root starts at the top");
    }

    private static Vector2 GroupOrigin(Rect upperSibling)
    {
        // The padded group follows the second entry after the larger of the two margins between them (1 and 0).
        return new Vector2(0, upperSibling.yMax + 1);
    }

    private static Rect OffsetBy(Rect r, Vector2 origin)
    {
        return new Rect(r.x - origin.x, r.y - origin.y, r.width, r.height);
    }

    [PlayTest(MaxFrames = 3)]
    public IEnumerator StretchingEntriesShareTheRoomLeftOver()
    {
        Rect[] placed = new Rect[3];
        GUIStyle stretching = null;
        GuiScript.Add(() =>
        {
            if (stretching == null)
            {
                stretching = new GUIStyle();
                stretching.stretchWidth = true;
                stretching.stretchHeight = true;
            }
            GUILayout.BeginArea(new Rect(0, 0, 100, 300));
            Rect fixedOne =
                GUILayoutUtility.GetRect(GUIContent.none, stretching, GUILayout.Height(40), GUILayout.Width(20));
            Rect first = GUILayoutUtility.GetRect(GUIContent.none, stretching);
            Rect second = GUILayoutUtility.GetRect(GUIContent.none, stretching);
            GUILayout.EndArea();
            if (GuiScript.repainting)
                placed = new Rect[] { fixedOne, first, second };
        });
        yield return null;
        yield return null;

        // The two stretching entries share what the fixed one leaves; across, they fill the area.
        Assert.AreEqual(new Rect(0, 0, 20, 40), placed[0]);
        Assert.AreEqual(new Rect(0, 40, 100, 130), placed[1]);
        Assert.AreEqual(new Rect(0, 170, 100, 130), placed[2]);
    }

    // A script's root is never wider than the screen and an area never wider than its rectangle, however wide their
    // content: a stretching entry beside a 2000-wide one fills the screen's 540 or the area's 100. On a used event a
    // request takes nothing from the layout and gets (0, 0, 1, 1).
    [PlayTest(MaxFrames = 6)]
    public IEnumerator TheRootKeepsToTheScreenAnAreaToItsRectAndAUsedEventGetsNoRect()
    {
        Rect inRoot = new Rect();
        Rect inArea = new Rect();
        Rect onUsed = new Rect();
        GUIStyle stretching = new GUIStyle();
        stretching.stretchWidth = true;
        GUIStyle plain = new GUIStyle();
        GuiScript gui = GuiScript.Add(() =>
        {
            if (Event.current.type == EventType.MouseDown)
                Event.current.Use();
            GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(2000), GUILayout.Height(10));
            Rect root = GUILayoutUtility.GetRect(GUIContent.none, stretching, GUILayout.Height(10));
            GUILayout.BeginArea(new Rect(20, 500, 100, 300));
            GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(2000), GUILayout.Height(10));
            Rect area = GUILayoutUtility.GetRect(GUIContent.none, stretching, GUILayout.Height(10));
            GUILayout.EndArea();
            if (GuiScript.repainting)
            {
                inRoot = root;
                inArea = area;
            }
            else if (Event.current.type == EventType.Used)
            {
                onUsed = root;
            }
        });
        try
        {
            yield return null;
            yield return null;
            Assert.AreEqual(new Rect(0, 10, 540, 10), inRoot);
            Assert.AreEqual(new Rect(0, 10, 100, 10), inArea);
            GuiScript.Queue(EventType.MouseDown, 5, 5, 0, 0, KeyCode.None, '\0', EventModifiers.None);
            yield return null;
            Assert.AreEqual(new Rect(0, 0, 1, 1), onUsed);
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    [PlayTest(MaxFrames = 6)]
    public IEnumerator ALaidOutScrollViewTakesItsRoomAndScrollsOverItsContent()
    {
        Vector2 scroll = Vector2.zero;
        Rect first = new Rect();
        Rect last = new Rect();
        Rect below = new Rect();
        Rect belowShort = new Rect();
        GUIStyle row = null;
        GuiScript.Add(() =>
        {
            if (row == null)
                row = new GUIStyle();
            GUILayout.BeginArea(new Rect(0, 0, 200, 300));
            scroll = GUILayout.BeginScrollView(scroll);
            for (int i = 0; i < 10; i++)
            {
                Rect r = GUILayoutUtility.GetRect(GUIContent.none, row, GUILayout.Width(100), GUILayout.Height(50));
                if (GuiScript.repainting && i == 0)
                    first = r;
                if (GuiScript.repainting && i == 9)
                    last = r;
            }
            GUILayout.EndScrollView();
            Rect after = GUILayoutUtility.GetRect(GUIContent.none, row, GUILayout.Width(100), GUILayout.Height(20));
            GUILayout.EndArea();
            // A view whose content is short still takes the room it is given.
            GUILayout.BeginArea(new Rect(300, 0, 200, 300));
            GUILayout.BeginScrollView(Vector2.zero);
            GUILayoutUtility.GetRect(GUIContent.none, row, GUILayout.Width(100), GUILayout.Height(50));
            GUILayout.EndScrollView();
            Rect afterShort =
                GUILayoutUtility.GetRect(GUIContent.none, row, GUILayout.Width(100), GUILayout.Height(20));
            GUILayout.EndArea();
            if (GuiScript.repainting)
            {
                below = after;
                belowShort = afterShort;
            }
        });
        yield return null;
        yield return null;

        // The content is laid out in its own coordinates, 500 high in a view of the 280 the area leaves it.
        Assert.AreEqual(new Rect(0, 0, 100, 50), first);
        Assert.AreEqual(new Rect(0, 450, 100, 50), last);
        Assert.AreEqual(new Rect(0, 280, 100, 20), below, "the view stretches over what the area leaves");
        Assert.AreEqual(new Rect(0, 280, 100, 20), belowShort, "also over a short content");
        GuiScript.Queue(EventType.ScrollWheel, 100, 150, 0, 100, KeyCode.None, '\0', EventModifiers.None);
        yield return null;
        yield return null;
        Assert.AreEqual(220.0f, scroll.y, 0.01f, "scrolled to the content's end less the view's 280");
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator AWrappedLabelIsAsTallAsItsTextAtTheWidthItIsGiven()
    {
        const string text = "a label long enough to wrap over several lines";
        Rect placed = new Rect();
        float wrappedHeight = 0;
        float lineHeight = 0;
        GUISkin skin = null;
        GuiScript.Add(() =>
        {
            if (skin == null)
            {
                skin = new GUISkin();
                skin.font = Resources.Load("Fonts/Plain") as Font;
                skin.label.wordWrap = true;
            }
            GUI.skin = skin;
            GUILayout.BeginArea(new Rect(0, 0, 100, 500));
            Rect r = GUILayoutUtility.GetRect(new GUIContent(text), skin.label);
            GUI.Label(r, text);
            GUILayout.EndArea();
            if (GuiScript.repainting)
            {
                placed = r;
                wrappedHeight = skin.label.CalcHeight(new GUIContent(text), 100);
                lineHeight = skin.label.CalcHeight(new GUIContent(text), 10000);
            }
        });
        yield return null;
        yield return null;

        Assert.Greater(lineHeight, 0.0f, "the font measures");
        Assert.Greater(wrappedHeight, lineHeight, "wrapped at 100 it takes more than one line");
        Assert.AreEqual(100.0f, placed.width);
        Assert.AreEqual(wrappedHeight, placed.height);
    }
}
}
