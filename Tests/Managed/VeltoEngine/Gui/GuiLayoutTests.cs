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
    // request takes nothing from the layout and gets (0, 0, 1, 1), and the end of an area leaves it open.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator TheRootKeepsToTheScreenAnAreaToItsRectAndAUsedEventGetsNoRect()
    {
        Rect inRoot = new Rect();
        Rect inArea = new Rect();
        Rect onUsed = new Rect();
        Rect rootRect = new Rect();
        bool openAfterUsedEnd = false;
        const System.Reflection.BindingFlags hidden =
            System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static;
        var current = typeof(GUILayoutUtility).GetField("current", hidden);
        var topLevel = current.FieldType.GetField(
            "topLevel", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance);
        GUIStyle stretching = new GUIStyle();
        stretching.stretchWidth = true;
        GUIStyle plain = new GUIStyle();
        GuiScript gui = GuiScript.Add(() =>
        {
            if (Event.current.type == EventType.MouseDown)
                Event.current.Use();
            GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(2000), GUILayout.Height(10));
            Rect root = GUILayoutUtility.GetRect(GUIContent.none, stretching, GUILayout.Height(10));
            GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(10), GUILayout.Height(3000));
            object outside = topLevel.GetValue(current.GetValue(null));
            GUILayout.BeginArea(new Rect(20, 500, 100, 300));
            GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(2000), GUILayout.Height(10));
            Rect area = GUILayoutUtility.GetRect(GUIContent.none, stretching, GUILayout.Height(10));
            GUILayout.EndArea();
            if (GuiScript.repainting)
            {
                inRoot = root;
                inArea = area;
                rootRect = (Rect)topLevel.FieldType.GetField("rect").GetValue(outside);
            }
            else if (Event.current.type == EventType.Used)
            {
                onUsed = root;
                openAfterUsedEnd = topLevel.GetValue(current.GetValue(null)) != outside;
            }
        });
        try
        {
            yield return null;
            yield return null;
            Assert.AreEqual(new Rect(0, 10, 540, 10), inRoot);
            Assert.AreEqual(new Rect(0, 10, 100, 10), inArea);
            Assert.AreEqual(new Rect(0, 0, Screen.width, Screen.height), rootRect, "no taller than the screen either");
            GuiScript.Queue(EventType.MouseDown, 5, 5, 0, 0, KeyCode.None, '\0', EventModifiers.None);
            yield return null;
            Assert.AreEqual(new Rect(0, 0, 1, 1), onUsed);
            Assert.IsTrue(openAfterUsedEnd, "on a used event the area's group stays current after its end");
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    [PlayTest(MaxFrames = 8)]
    public IEnumerator ALaidOutScrollViewTakesItsRoomAndScrollsOverItsContent()
    {
        Vector2 scroll = Vector2.zero;
        Vector2 still = Vector2.zero;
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
            // A view that leaves the wheel alone.
            GUILayout.BeginArea(new Rect(300, 400, 200, 300));
            still = GUILayout.BeginScrollView(still);
            GUILayoutUtility.GetRect(GUIContent.none, row, GUILayout.Width(100), GUILayout.Height(500));
            GUILayout.EndScrollView(false);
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
        GuiScript.Queue(EventType.ScrollWheel, 400, 550, 0, 100, KeyCode.None, '\0', EventModifiers.None);
        yield return null;
        yield return null;
        Assert.AreEqual(0.0f, still.y, "a view ended without the wheel does not scroll");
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

    // Read back from the screen, y from the top, over a black ground.
    private static bool IsBright(int x, int y)
    {
        Color32 c = OffscreenDevice.ReadPixel(null, x, 960 - 1 - y);
        return c.r + c.g + c.b > 600;
    }

    private static bool IsLit(int x, int y)
    {
        Color32 c = OffscreenDevice.ReadPixel(null, x, 960 - 1 - y);
        return c.r + c.g + c.b > 60;
    }

    // A laid-out label and button are as tall as their own text wraps in the skin's label and button styles (the
    // button's padding makes it the taller), unless an option fixes the height; the label's text is drawn where it
    // was placed.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator LaidOutControlsTakeTheSkinsStyleTheirTextAndTheirOptions()
    {
        const string text = "a label long enough to wrap over several lines";
        Rect[] placed = null;
        float labelHeight = 0;
        float buttonHeight = 0;
        GUISkin skin = null;
        GUIStyle plain = new GUIStyle();
        // A small box laid out after a control, to find where the control ended.
        System.Func<Rect> marker = () =>
            GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(10), GUILayout.Height(10));
        OffscreenDevice.Open(540, 960);
        GuiScript ground = GuiScript.AddBlackGround();
        GuiScript gui = GuiScript.Add(() =>
        {
            if (skin == null)
            {
                skin = new GUISkin();
                skin.font = Resources.Load("Fonts/Plain") as Font;
                foreach (GUIStyle style in new[] { skin.label, skin.button })
                {
                    style.wordWrap = true;
                    style.margin = new RectOffset(0, 0, 0, 0);
                    style.normal.textColor = Color.white;
                }
                skin.button.padding.top = 9;
                skin.button.padding.bottom = 9;
            }
            GUI.skin = skin;
            GUILayout.BeginArea(new Rect(0, 0, 100, 500));
            GUILayout.Label(text);
            Rect afterLabel = marker();
            GUILayout.Label(text, GUILayout.Height(25));
            Rect afterShortLabel = marker();
            GUILayout.Button(text);
            Rect afterButton = marker();
            GUILayout.Button(text, GUILayout.Height(30));
            Rect afterShortButton = marker();
            GUILayout.EndArea();
            if (GuiScript.repainting)
            {
                placed = new Rect[] { afterLabel, afterShortLabel, afterButton, afterShortButton };
                labelHeight = skin.label.CalcHeight(new GUIContent(text), 100);
                buttonHeight = skin.button.CalcHeight(new GUIContent(text), 100);
            }
        });
        try
        {
            yield return null;
            yield return null;
            Assert.Greater(buttonHeight, labelHeight + 17, "the button's padding");
            Assert.Greater(labelHeight, skin.label.CalcHeight(new GUIContent(text), 10000), "wrapped at 100");
            Assert.AreEqual(labelHeight, placed[0].y);
            Assert.AreEqual(placed[0].yMax + 25, placed[1].y);
            Assert.AreEqual(placed[1].yMax + buttonHeight, placed[2].y);
            Assert.AreEqual(placed[2].yMax + 30, placed[3].y);
            bool drawn = false;
            for (int y = 0; y < (int)labelHeight && !drawn; ++y)
            {
                for (int x = 0; x < 100 && !drawn; ++x)
                    drawn = IsBright(x, y);
            }
            Assert.IsTrue(drawn, "the label's text is drawn");
        }
        finally
        {
            Play.DestroyGameObject(gui);
            Play.DestroyGameObject(ground);
            OffscreenDevice.Close();
        }
    }

    // A vertical group stacks its children inside its style's padding, takes its options, and draws its style's
    // background over its own rectangle; an area draws its style's background, and its contents start at its own
    // corner on the screen.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator GroupsAndAreasStackTheirContentsAndDrawTheirBackgrounds()
    {
        Rect[] placed = null;
        RectOffset padding = null;
        RectOffset margin = null;
        GUIStyle plain = new GUIStyle();
        OffscreenDevice.Open(540, 960);
        GuiScript ground = GuiScript.AddBlackGround();
        GuiScript gui = GuiScript.Add(() =>
        {
            GUIStyle box = GUI.skin.box;
            GUILayout.BeginArea(new Rect(40, 200, 200, 300));
            GUILayout.BeginVertical(GUIContent.none, box, GUILayout.Width(100), GUILayout.Height(120));
            Rect first =
                GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(50), GUILayout.Height(20));
            Rect second =
                GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(50), GUILayout.Height(20));
            GUILayout.EndVertical();
            Rect below =
                GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(50), GUILayout.Height(10));
            GUILayout.EndArea();
            GUILayout.BeginArea(new Rect(300, 200, 100, 100), GUIContent.none, box);
            GUILayout.EndArea();
            if (GuiScript.repainting)
            {
                placed = new Rect[] { first, second, below };
                padding = box.padding;
                margin = box.margin;
            }
        });
        try
        {
            yield return null;
            yield return null;
            // The group's top margin goes to the area, its left one stays.
            Assert.AreEqual(new Rect(margin.left + padding.left, padding.top, 50, 20), placed[0]);
            Assert.AreEqual(new Rect(margin.left + padding.left, padding.top + 20, 50, 20), placed[1],
                            "below the first");
            Assert.AreEqual(120.0f + margin.bottom, placed[2].y, "below the group's fixed height");
            Assert.IsTrue(IsLit(40 + 50, 200 + 80), "the group's background, below its children");
            Assert.IsFalse(IsLit(40 + 50, 200 + 125), "nothing below the group");
            Assert.IsFalse(IsLit(35, 200 + 60), "nothing left of the area");
            Assert.IsFalse(IsLit(40 + 50, 195), "nothing above the area");
            Assert.IsTrue(IsLit(350, 250), "the area's background");
        }
        finally
        {
            Play.DestroyGameObject(gui);
            Play.DestroyGameObject(ground);
            OffscreenDevice.Close();
        }
    }

    // A script and a window of the same ID keep caches of their own, each for good; only group classes make groups.
    [Test]
    public void ScriptsAndWindowsKeepCachesApartAndOnlyGroupClassesMakeGroups()
    {
        const System.Reflection.BindingFlags hidden =
            System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static;
        var select = typeof(GUILayoutUtility).GetMethod("SelectIDList", hidden);
        object script = select.Invoke(null, new object[] { 4711, false });
        object window = select.Invoke(null, new object[] { 4711, true });
        Assert.AreNotSame(script, window);
        Assert.AreSame(script, select.Invoke(null, new object[] { 4711, false }));
        Assert.AreSame(window, select.Invoke(null, new object[] { 4711, true }));

        var create = typeof(GUILayoutUtility).GetMethod("CreateGroupOfType", hidden);
        System.Type scrollGroup = typeof(GUILayoutUtility).Assembly.GetType("VeltoEngine.GUIScrollGroup");
        Assert.AreEqual(scrollGroup, create.Invoke(null, new object[] { scrollGroup }).GetType());
        var refused = Assert.Throws<System.Reflection.TargetInvocationException>(
            () => create.Invoke(null, new object[] { typeof(string) }));
        Assert.IsInstanceOf<System.ArgumentException>(refused.InnerException);
    }

    // A later event that opens a group where the layout event asked for a rectangle is told which event it was.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AGroupWhereTheLayoutEventHadARectangleIsRefused()
    {
        string refusal = null;
        GUIStyle plain = new GUIStyle();
        GuiScript gui = GuiScript.Add(() =>
        {
            if (Event.current.type == EventType.Layout)
            {
                GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(10), GUILayout.Height(10));
                return;
            }
            if (!GuiScript.repainting)
                return;
            try
            {
                GUILayout.BeginVertical();
                GUILayout.EndVertical();
            }
            catch (System.ArgumentException error)
            {
                refusal = error.Message;
            }
        });
        try
        {
            yield return null;
            yield return null;
            Assert.IsNotNull(refusal);
            StringAssert.EndsWith("Repaint", refusal);
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // An area's contents sit inside its style's padding.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AnAreaPlacesItsContentsInsideItsStylesPadding()
    {
        GUIStyle plain = new GUIStyle();
        GUIStyle padded = new GUIStyle();
        padded.padding.left = 7;
        padded.padding.top = 5;
        Rect inArea = new Rect();
        GuiScript gui = GuiScript.Add(() =>
        {
            GUILayout.BeginArea(new Rect(20, 500, 100, 300), GUIContent.none, padded);
            Rect area = GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(10), GUILayout.Height(10));
            GUILayout.EndArea();
            if (GuiScript.repainting)
                inArea = area;
        });
        try
        {
            yield return null;
            yield return null;
            Assert.AreEqual(new Rect(7, 5, 10, 10), inArea);
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // Outside a GUI pass the layout calls refuse to run.
    [Test]
    public void LayoutCallsOutsideAGUIPassAreRefused()
    {
        var calls = new System.Action[] {
            () => GUILayout.BeginArea(new Rect(0, 0, 10, 10)),
            () => GUILayout.EndArea(),
            () => GUILayout.BeginScrollView(Vector2.zero),
            () => GUILayout.BeginScrollView(Vector2.zero, false, false, GUIStyle.none, GUIStyle.none, GUIStyle.none),
            () => GUILayout.Window(1, new Rect(0, 0, 10, 10), id => { }, "W"),
            () => GUILayout.Label("L"),
            () => GUILayout.Button("B"),
            () => GUILayoutUtility.GetRect(GUIContent.none, GUIStyle.none),
        };
        for (int i = 0; i < calls.Length; ++i)
        {
            var refused = Assert.Throws<System.ArgumentException>(() => calls[i](), "call " + i);
            Assert.AreEqual("You can only call GUI functions from inside OnGUI.", refused.Message, "call " + i);
        }
    }

    // A laid-out scroll view takes the whole width it is given and lays its content out in its own coordinates, less
    // the room of the skin's vertical scrollbar (its fixed width and left margin) when the content is taller than the
    // view or the scrollbar is always shown; its options override its stretching. It draws the background given and
    // an always shown vertical scrollbar at its right edge.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AScrollViewsContentIsAsWideAsTheViewLessTheSkinsVerticalScrollbar()
    {
        Rect[] placed = null;
        float scrollbar = 0;
        float backgroundMargin = 0;
        GUIStyle stretching = new GUIStyle();
        stretching.stretchWidth = true;
        GUIStyle plain = new GUIStyle();
        OffscreenDevice.Open(540, 960);
        GuiScript ground = GuiScript.AddBlackGround();
        GuiScript gui = GuiScript.Add(() =>
        {
            GUISkin skin = GUI.skin;
            GUILayout.BeginArea(new Rect(20, 30, 200, 300));
            GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(50), GUILayout.Height(40));
            GUILayout.BeginScrollView(Vector2.zero);
            Rect tall = GUILayoutUtility.GetRect(GUIContent.none, stretching, GUILayout.Height(500));
            GUILayout.EndScrollView();
            GUILayout.EndArea();
            GUILayout.BeginArea(new Rect(300, 30, 200, 300));
            GUILayout.BeginScrollView(Vector2.zero);
            Rect fits = GUILayoutUtility.GetRect(GUIContent.none, stretching, GUILayout.Height(50));
            GUILayout.EndScrollView();
            GUILayout.BeginScrollView(Vector2.zero, false, true, skin.horizontalScrollbar, skin.verticalScrollbar,
                                      GUIStyle.none);
            Rect shown = GUILayoutUtility.GetRect(GUIContent.none, stretching, GUILayout.Height(50));
            GUILayout.EndScrollView();
            GUILayout.EndArea();
            GUILayout.BeginArea(new Rect(20, 400, 200, 300));
            GUILayout.BeginScrollView(Vector2.zero, false, false, skin.horizontalScrollbar, skin.verticalScrollbar,
                                      skin.box, GUILayout.Height(60));
            GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(50), GUILayout.Height(10));
            GUILayout.EndScrollView();
            Rect afterFixed =
                GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(50), GUILayout.Height(10));
            GUILayout.EndArea();
            if (GuiScript.repainting)
            {
                placed = new Rect[] { tall, fits, shown, afterFixed };
                scrollbar = skin.verticalScrollbar.fixedWidth + skin.verticalScrollbar.margin.left;
                backgroundMargin = skin.box.margin.bottom;
            }
        });
        try
        {
            yield return null;
            yield return null;
            Assert.Greater(scrollbar, 0.0f);
            Assert.AreEqual(new Rect(0, 0, 200 - scrollbar, 500), placed[0],
                            "in the view's coordinates, beside the bar");
            Assert.AreEqual(200.0f, placed[1].width, "no scrollbar beside a content that fits");
            Assert.AreEqual(200 - scrollbar, placed[2].width, "an always shown scrollbar");
            Assert.AreEqual(60.0f + backgroundMargin, placed[3].y, "below the view's fixed height");
            Assert.IsTrue(IsLit(300 + 200 - (int)(scrollbar / 2), 250), "the always shown vertical scrollbar");
            Assert.IsFalse(IsLit(300 + 100, 250), "no background where none is given");
            Assert.IsFalse(IsLit(300 + 100, 330 - 3), "no horizontal scrollbar where it is not asked for");
            Assert.IsTrue(IsLit(120, 430), "the given background");
        }
        finally
        {
            Play.DestroyGameObject(gui);
            Play.DestroyGameObject(ground);
            OffscreenDevice.Close();
        }
    }
}
}
