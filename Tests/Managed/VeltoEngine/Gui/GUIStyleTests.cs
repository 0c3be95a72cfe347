using System;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// Styles, their state and offset handles, skins and contents, over their native records.
public class GUIStyleTests
{
    [Test]
    public void AStyleHandsOutOneHandlePerStateAndOffset()
    {
        GUIStyle style = new GUIStyle();
        Assert.AreSame(style.hover, style.hover);
        Assert.AreSame(style.padding, style.padding);
        Assert.AreNotSame(style.normal, style.onNormal);
        style.padding.left = 4;
        Assert.AreEqual(4, style.padding.horizontal);
        Assert.IsTrue(style.stretchWidth);
        Assert.IsFalse(style.stretchHeight);
        Assert.AreSame(GUIStyle.none, GUIStyle.none);
        style.name = "panel";
        Assert.AreEqual("panel", style.name);
        StringAssert.Contains("'panel'", style.ToString());
    }

    [Test]
    public void AnOffsetGrowsAndShrinksARectAndAssigningAMarginCopiesIt()
    {
        RectOffset offset = new RectOffset(1, 2, 3, 4);
        Assert.AreEqual(3, offset.horizontal);
        Assert.AreEqual(7, offset.vertical);
        Assert.AreEqual(new Rect(9, 7, 103, 107), offset.Add(new Rect(10, 10, 100, 100)));
        Assert.AreEqual(new Rect(11, 13, 97, 93), offset.Remove(new Rect(10, 10, 100, 100)));

        GUIStyle style = new GUIStyle();
        RectOffset margin = style.margin;
        style.margin = offset;
        offset.left = 50;
        Assert.AreEqual(1, margin.left, "the style's own handle shows the copied values");
        Assert.Throws<NullReferenceException>(() => style.margin = null);
    }

    // Not with a fixed height, nor for a style that shows only its image, as the built-in vertical slider does.
    [PlayTest(MaxFrames = 3)]
    public System.Collections.IEnumerator HeightDependsOnWidthOnlyForWrappedTextWithoutAFixedHeight()
    {
        GUIStyle style = new GUIStyle();
        Assert.IsFalse(style.isHeightDependantOnWidth);
        style.wordWrap = true;
        Assert.IsTrue(style.isHeightDependantOnWidth);
        style.fixedHeight = 20;
        Assert.IsFalse(style.isHeightDependantOnWidth);

        GUISkin skin = null;
        GuiScript gui = GuiScript.Add(() => { skin = GUI.skin; });
        yield return null;
        yield return null;
        Play.DestroyGameObject(gui);
        GUIStyle imageOnly = skin.verticalSlider;
        Assert.AreEqual(ImagePosition.ImageOnly, imageOnly.imagePosition);
        Assert.AreEqual(0.0f, imageOnly.fixedHeight);
        imageOnly.wordWrap = true;
        bool dependent = imageOnly.isHeightDependantOnWidth;
        imageOnly.wordWrap = false;
        Assert.IsFalse(dependent);
    }

    [Test]
    public void ANewSkinFillsItsSlotsNamedByTheirKeysAndFindsStylesIgnoringCase()
    {
        GUISkin skin = new GUISkin();
        GUIStyle custom = new GUIStyle();
        custom.name = "Banner";
        skin.customStyles = new GUIStyle[] { null, custom };
        Assert.AreEqual("button", skin.button.name);
        Assert.AreEqual("horizontalscrollbarthumb", skin.horizontalScrollbarThumb.name);
        Assert.AreSame(skin.horizontalScrollbarThumb, skin.FindStyle(skin.horizontalScrollbar.name + "Thumb"));
        Assert.AreSame(custom, skin.FindStyle("BANNER"));
        Assert.IsNull(skin.FindStyle("nothing"));
        int count = 0;
        foreach (GUIStyle style in skin)
            ++count;
        Assert.AreEqual(21, count);
        Assert.AreEqual(2.0f, skin.settings.cursorFlashSpeed);
        Assert.AreEqual(Color.white, skin.settings.cursorColor);
        Assert.AreEqual(new Color(0.5f, 0.5f, 1.0f, 1.0f), skin.settings.selectionColor);
        Object.DestroyImmediate(skin);
    }

    [Test]
    public void AStyleSetIntoASlotTakesItsKeyAndMissingCustomStylesAreSaidAtEachRebuild()
    {
        GUISkin skin = new GUISkin();
        GUIStyle fancy = new GUIStyle();
        fancy.name = "Fancy";
        skin.button = fancy;
        Assert.AreEqual("button", fancy.name, "a built-in slot names its style, whatever it was called");
        Assert.AreSame(fancy, skin.FindStyle("Button"));
        Assert.IsNull(skin.FindStyle("Fancy"));

        // Every built-in slot keeps the style set into it and finds it by its key, the slot's name in lower case.
        string[] slots = { "box", "button", "toggle", "label", "window", "textField", "textArea", "horizontalSlider",
                           "horizontalSliderThumb", "verticalSlider", "verticalSliderThumb", "horizontalScrollbar",
                           "horizontalScrollbarThumb", "horizontalScrollbarLeftButton",
                           "horizontalScrollbarRightButton", "verticalScrollbar", "verticalScrollbarThumb",
                           "verticalScrollbarUpButton", "verticalScrollbarDownButton", "scrollView" };
        var placed = new System.Collections.Generic.Dictionary<string, GUIStyle>();
        foreach (string slot in slots)
        {
            var style = new GUIStyle();
            typeof(GUISkin).GetProperty(slot).SetValue(skin, style, null);
            placed[slot] = style;
        }
        foreach (string slot in slots)
        {
            Assert.AreSame(placed[slot], typeof(GUISkin).GetProperty(slot).GetValue(skin, null), slot);
            Assert.AreSame(placed[slot], skin.FindStyle(slot.ToLowerInvariant()), slot);
        }
        var custom = new GUIStyle();
        custom.name = "Mine";
        skin.customStyles = new[] { custom };
        Assert.AreEqual(new[] { custom }, skin.customStyles);
        Assert.AreSame(custom, skin.FindStyle("Mine"));

        Play.CaptureLog();
        skin.customStyles = null;
        Assert.AreEqual(1, Play.LoggedMessages().Length, "a skin without custom styles says so");
        Assert.IsNotNull(skin.FindStyle("label"), "and draws with its built-in styles");
        skin.customStyles = new GUIStyle[0];
        Assert.AreEqual(1, Play.LoggedMessages().Length, "custom styles, even none, say nothing");
        Object.DestroyImmediate(skin);
    }

    [Test]
    public void TheCursorFlashesAtTheStoredPeriodAndAtThePlatformsWhenThatIsNegative()
    {
        var period = typeof(GUISettings)
                         .GetField("m_CursorFlashSpeed",
                                   System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance);
        var cases =
            new[] { new[] { 0.0f, 0.0f }, new[] { 0.5f, 0.5f }, new[] { -1.0f, 2.0f }, new[] { float.NaN, 2.0f } };
        foreach (float[] stored in cases)
        {
            var settings = new GUISettings();
            period.SetValue(settings, stored[0]);
            Assert.AreEqual(stored[1], settings.cursorFlashSpeed, "stored " + stored[0]);
        }
    }

    // The line height is the height an empty text takes; the alignment and the clip offset move where the text
    // starts, bold letters take more room, and a cursor's place maps back to its index.
    [PlayTest(MaxFrames = 4)]
    public System.Collections.IEnumerator ALineIsAsTallAsAnEmptyTextAndTheStylesSettingsPlaceTheText()
    {
        float lineHeight = 0, emptyHeight = 0;
        Vector2 left = Vector2.zero, centred = Vector2.zero, clipped = Vector2.zero;
        float plainEnd = 0, boldEnd = 0;
        int[] indexAt = null;
        float oneLine = 0, wrapped = 0, minWidth = 0, maxWidth = 0;
        GUISkin skin = null;
        GuiScript gui = GuiScript.Add(() =>
        {
            if (skin == null)
            {
                skin = new GUISkin();
                skin.font = Resources.Load("Fonts/Plain") as Font;
            }
            GUI.skin = skin;
            if (!GuiScript.repainting)
                return;
            GUIStyle style = skin.label;
            var area = new Rect(0, 0, 400, 100);
            var content = new GUIContent("ab");
            lineHeight = style.lineHeight;
            emptyHeight = style.CalcSize(new GUIContent("")).y - style.padding.vertical;
            style.alignment = TextAnchor.UpperLeft;
            left = style.GetCursorPixelPosition(area, content, 0);
            style.alignment = TextAnchor.MiddleCenter;
            centred = style.GetCursorPixelPosition(area, content, 0);
            var wide = new GUIContent("abcdef");
            indexAt = new int[7];
            for (int i = 0; i <= 6; ++i)
                indexAt[i] = style.GetCursorStringIndex(area, wide, style.GetCursorPixelPosition(area, wide, i));
            var clipOffset = typeof(GUIStyle).GetProperty(
                "Internal_clipOffset", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance);
            clipOffset.SetValue(style, new Vector2(-30, 7), null);
            clipped = style.GetCursorPixelPosition(area, content, 0);
            clipOffset.SetValue(style, Vector2.zero, null);
            style.alignment = TextAnchor.UpperLeft;
            plainEnd = style.GetCursorPixelPosition(area, wide, 6).x;
            style.fontStyle = FontStyle.Bold;
            boldEnd = style.GetCursorPixelPosition(area, wide, 6).x;
            style.fontStyle = FontStyle.Normal;
            var words = new GUIContent("abc def ghi jkl");
            float full = style.CalcSize(words).x;
            style.wordWrap = true;
            oneLine = style.CalcHeight(words, full);
            wrapped = style.CalcHeight(words, full / 2 + 1);
            style.CalcMinMaxWidth(words, out minWidth, out maxWidth);
            style.wordWrap = false;
        });
        try
        {
            yield return null;
            yield return null;
            Assert.Greater(lineHeight, 0.0f);
            Assert.AreEqual(Mathf.Round(emptyHeight), lineHeight);
            Assert.Greater(centred.x, left.x + 100, "centred in 400 the text starts far from the left");
            Assert.Greater(centred.y, left.y + 20, "and far below the top");
            Assert.AreEqual(new[] { 0, 1, 2, 3, 4, 5, 6 }, indexAt, "each cursor's place gives its index back");
            Assert.AreEqual(centred + new Vector2(-30, 7), clipped, "a clip offset moves the cursor with the text");
            Assert.Greater(boldEnd, plainEnd, "bold letters are wider");
            Assert.Greater(wrapped, oneLine, "at half its width the text takes more lines");
            Assert.Less(minWidth, maxWidth, "the longest word is narrower than the whole line");
        }
        finally
        {
            Play.DestroyGameObject(gui);
            Object.DestroyImmediate(skin);
        }
    }

    // A text with keyboard focus shows its selection in the skin's selection colour and its cursor in the skin's
    // cursor colour, painted on the repaint event only; without focus no selection shows. Read back from the screen
    // over a text of spaces, so that no letter hides the marks. A flash period of 0 keeps the cursor lit, and so does
    // a period far longer than the test: it is lit for the first half of each period.
    [PlayTest(MaxFrames = 6)]
    public System.Collections.IEnumerator TheFocusedTextShowsItsSelectionAndCursorInTheSkinsColours()
    {
        OffscreenDevice.Open(540, 960);
        var black = new Texture2D(2, 2);
        for (int i = 0; i < 4; ++i)
            black.SetPixel(i % 2, i / 2, Color.black);
        black.Apply();
        GUISkin skin = null, slow = null;
        int drawsOutsideRepaint = 0;
        var content = new GUIContent("          ");
        var selected = new Rect(50, 100, 400, 40);
        var unfocused = new Rect(50, 200, 400, 40);
        var cursor = new Rect(50, 300, 400, 40);
        Vector2 selectionStart = Vector2.zero, selectionEnd = Vector2.zero, cursorAt = Vector2.zero;
        float lineHeight = 0;
        GuiScript gui = GuiScript.Add(() =>
        {
            if (skin == null)
            {
                skin = MakeSkin(0.0f, Color.red);
                slow = MakeSkin(1.0e6f, Color.blue);
            }
            GUI.skin = skin;
            GUIStyle style = skin.label;
            if (GuiScript.repainting)
                GUI.DrawTexture(new Rect(0, 0, 540, 960), black);
            int focused = GUIUtility.GetControlID(FocusType.Keyboard);
            int other = GUIUtility.GetControlID(FocusType.Keyboard);
            GUIUtility.keyboardControl = focused;
            if (GuiScript.repainting)
            {
                style.DrawWithTextSelection(selected, content, focused, 2, 6);
                style.DrawWithTextSelection(unfocused, content, other, 2, 6);
            }
            int before = OffscreenDevice.GetDrawCalls();
            style.DrawCursor(cursor, content, focused, 4);
            if (!GuiScript.repainting)
                drawsOutsideRepaint += OffscreenDevice.GetDrawCalls() - before;
            if (GuiScript.repainting)
                style.DrawWithTextSelection(new Rect(50, 500, 400, 40), content, focused, 4, 4);
            GUI.skin = slow;
            slow.label.DrawCursor(new Rect(50, 400, 400, 40), content, focused, 4);
            GUI.skin = skin;
            lineHeight = style.lineHeight;
            selectionStart = style.GetCursorPixelPosition(selected, content, 2);
            selectionEnd = style.GetCursorPixelPosition(selected, content, 6);
            cursorAt = style.GetCursorPixelPosition(cursor, content, 4);
        });
        try
        {
            yield return null;
            yield return null;
            yield return null;
            System.Func<float, float, Color32> at = (x, y) => OffscreenDevice.ReadPixel(null, (int)x, 960 - 1 - (int)y);
            float middle = selectionStart.y + lineHeight / 2;
            float inside = (selectionStart.x + selectionEnd.x) / 2;
            Assert.Greater(selectionEnd.x, selectionStart.x + 4, "spaces take room");
            Assert.AreEqual(new Color32(0, 255, 0, 255), at(inside, middle), "the selection");
            Assert.AreEqual(new Color32(0, 0, 0, 255), at(selectionStart.x - 3, middle), "nothing before it");
            Assert.AreEqual(new Color32(0, 0, 0, 255), at(selectionEnd.x + 3, middle), "nothing after it");
            Assert.AreEqual(new Color32(0, 0, 0, 255), at(inside, middle + 100), "no selection without focus");
            Assert.AreEqual(new Color32(255, 0, 0, 255), at(cursorAt.x, cursorAt.y + lineHeight / 2), "the cursor");
            Assert.AreEqual(new Color32(0, 0, 255, 255), at(cursorAt.x, cursorAt.y + 100 + lineHeight / 2),
                            "in the first half of a long period");
            Assert.AreEqual(new Color32(255, 0, 0, 255), at(cursorAt.x, cursorAt.y + 200 + lineHeight / 2),
                            "an empty selection shows the cursor");
            Assert.AreEqual(0, drawsOutsideRepaint, "the cursor is drawn on the repaint event only");
        }
        finally
        {
            Play.DestroyGameObject(gui);
            Object.DestroyImmediate(skin);
            Object.DestroyImmediate(slow);
            OffscreenDevice.Close();
        }
    }

    static GUISkin MakeSkin(float cursorFlashSpeed, Color cursorColor)
    {
        var skin = new GUISkin();
        skin.font = Resources.Load("Fonts/Plain") as Font;
        var flags = System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance;
        typeof(GUISettings).GetField("m_CursorFlashSpeed", flags).SetValue(skin.settings, cursorFlashSpeed);
        typeof(GUISettings).GetField("m_CursorColor", flags).SetValue(skin.settings, cursorColor);
        typeof(GUISettings).GetField("m_SelectionColor", flags).SetValue(skin.settings, Color.green);
        return skin;
    }

    // Each state handle reaches its own state of the native style: the built-in toggle has a background for every
    // state but the two focused ones, the text field for its focused state and neither active one.
    [PlayTest(MaxFrames = 3)]
    public System.Collections.IEnumerator EachStateHandleReachesItsOwnStateOfTheNativeStyle()
    {
        string[] toggle = null, textField = null;
        GuiScript gui = GuiScript.Add(() =>
        {
            toggle = Backgrounds(GUI.skin.toggle);
            textField = Backgrounds(GUI.skin.textField);
        });
        try
        {
            yield return null;
            yield return null;
            Assert.AreEqual(new[] { "toggle", "toggle hover", "toggle active", null, "toggle on", "toggle on hover",
                                    "toggle on active", null }, toggle);
            Assert.AreEqual(new[] { "textfield", "textfield hover", null, "textfield on", "textfield on", null, null,
                                    null }, textField);
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    static string[] Backgrounds(GUIStyle style)
    {
        var background = typeof(GUIStyleState).GetProperty(
            "background", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance);
        GUIStyleState[] states = { style.normal,   style.hover,   style.active,   style.focused,
                                   style.onNormal, style.onHover, style.onActive, style.onFocused };
        return Array.ConvertAll(states, state =>
        {
            var texture = (Texture2D)background.GetValue(state, null);
            return texture != null ? System.IO.Path.GetFileNameWithoutExtension(texture.name) : null;
        });
    }

    // The draw flags choose the state whose background shows: each flag reaches the native style on its own, and the
    // control ID forms draw the off or the on look of a control that is neither hot nor focused. Each drawing is
    // read back as a grid of pixels.
    [PlayTest(MaxFrames = 6)]
    public System.Collections.IEnumerator EachDrawFlagAndTheOnArgumentReachTheStyle()
    {
        OffscreenDevice.Open(540, 960);
        GuiScript ground = GuiScript.AddBlackGround();
        // isHover, isActive, on, hasKeyboardFocus
        bool[][] flags = { new[] { false, false, false, false }, new[] { true, false, false, false },
                           new[] { true, true, false, false },   new[] { false, false, true, false },
                           new[] { true, false, true, false },   new[] { true, true, true, false } };
        var content = new GUIContent("Wm");
        Func<int, Rect> place = i => new Rect(20 + (i % 4) * 120, 20 + (i / 4) * 80, 100, 60);
        // A copy of the built-in skin whose cursor never shows, so that no flash of it comes between two drawings.
        GUISkin skin = null;
        GuiScript gui = GuiScript.Add(() =>
        {
            if (skin == null)
            {
                skin = Object.Instantiate(GUI.skin) as GUISkin;
                var hidden = System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance;
                typeof(GUISettings).GetField("m_CursorFlashSpeed", hidden).SetValue(skin.settings, 0.0f);
                typeof(GUISettings).GetField("m_CursorColor", hidden).SetValue(skin.settings, Color.clear);
            }
            GUI.skin = skin;
            if (!GuiScript.repainting)
                return;
            GUIStyle toggle = skin.toggle, field = skin.textField;
            int id = GUIUtility.GetControlID(FocusType.Passive);
            for (int i = 0; i < flags.Length; ++i)
                toggle.Draw(place(i), content, flags[i][0], flags[i][1], flags[i][2], flags[i][3]);
            field.Draw(place(6), content, false, false, false, false);
            field.Draw(place(7), content, false, false, false, true);
            toggle.Draw(place(8), content, id);
            toggle.Draw(place(9), content, id, true);
            toggle.Draw(place(10), false, false, true, false);
            toggle.Draw(place(11), GUIContent.none, false, false, true, false);
            // A text drawn with its selection looks hovered under the mouse, and focused as the keyboard control
            // unless the focus is not to be shown.
            toggle.DrawWithTextSelection(place(12), content, id, -1, -1);
            toggle.Draw(place(13), content, true, false, false, false);
            int focused = GUIUtility.GetControlID(FocusType.Keyboard);
            GUIUtility.keyboardControl = focused;
            field.DrawWithTextSelection(place(14), content, focused, -1, -1);
            GUIStyle.showKeyboardFocus = false;
            field.DrawWithTextSelection(place(15), content, focused, -1, -1);
            GUIStyle.showKeyboardFocus = true;
        });
        Vector2 mouse = GuiScript.Centre(place(12));
        GuiScript.Queue(EventType.MouseMove, mouse.x, mouse.y, 0, 0, KeyCode.None, '\0', EventModifiers.None);
        try
        {
            yield return null;
            yield return null;
            yield return null;
            // Every tenth pixel tells the backgrounds apart; every other one is needed to see a letter.
            var seen = new string[16];
            for (int i = 0; i < seen.Length; ++i)
            {
                Rect r = place(i);
                int step = i == 10 || i == 11 ? 2 : 10;
                var grid = new System.Text.StringBuilder();
                for (int y = 1; y < r.height; y += step)
                    for (int x = 1; x < r.width; x += step)
                        grid.Append(OffscreenDevice.ReadPixel(null, (int)r.x + x, 960 - 1 - ((int)r.y + y)));
                seen[i] = grid.ToString();
            }
            for (int i = 0; i < flags.Length; ++i)
                for (int j = 0; j < i; ++j)
                    Assert.AreNotEqual(seen[j], seen[i], "states " + j + " and " + i);
            Assert.AreNotEqual(seen[6], seen[7], "the focused look");
            Assert.AreEqual(seen[0], seen[8], "off");
            Assert.AreEqual(seen[3], seen[9], "on");
            Assert.AreEqual(seen[11], seen[10], "no content");
            Assert.AreEqual(seen[13], seen[12], "hovered");
            Assert.AreNotEqual(seen[6], seen[14], "focused");
            Assert.AreEqual(seen[6], seen[15], "focus not shown");
        }
        finally
        {
            Play.DestroyGameObject(gui);
            Play.DestroyGameObject(ground);
            Object.DestroyImmediate(skin);
            OffscreenDevice.Close();
        }
    }

    // Drawing a control with no content is a mistake the log reports, once a call.
    [Test]
    public void DrawingAControlWithoutContentIsLogged()
    {
        GUIStyle style = new GUIStyle();
        Play.CaptureLog();
        style.Draw(new Rect(0, 0, 10, 10), null, 5, false);
        style.Draw(new Rect(0, 0, 10, 10), null, 5, true);
        string[] logged = Play.LoggedMessages();
        Assert.AreEqual(2, logged.Length);
        StringAssert.Contains("null", logged[0]);
    }

    [Test]
    public void AMissingStyleWarnsAndGivesTheRedErrorStyle()
    {
        GUISkin skin = new GUISkin();
        skin.name = "Panels";
        var heard = new System.Collections.Generic.List<string>();
        Application.RegisterLogCallback((message, stack, type) => heard.Add(type + ": " + message));
        GUIStyle first, second;
        try
        {
            first = skin.GetStyle("absent");
            second = skin.GetStyle("absent");
        }
        finally
        {
            Application.RegisterLogCallback(null);
        }
        Assert.AreSame(first, second);
        Assert.AreEqual(2, heard.Count, "one warning per call");
        StringAssert.StartsWith("Warning: ", heard[0]);
        StringAssert.Contains("absent", heard[0]);
        StringAssert.Contains("Panels", heard[0]);
        Assert.IsTrue(first.stretchHeight);
        Assert.IsNull(skin.FindStyle("absent"), "finding says nothing");
        Assert.AreEqual(2, heard.Count);

        // A destroyed skin finds nothing, and says so.
        Assert.IsNotNull(skin.FindStyle("box"));
        Object.DestroyImmediate(skin);
        Play.CaptureLog();
        Assert.IsNull(skin.FindStyle("box"));
        Assert.AreEqual(1, Play.LoggedMessages().Length);
    }

    // The style given for a missing name writes its text in red.
    [PlayTest(MaxFrames = 4)]
    public System.Collections.IEnumerator TheErrorStyleWritesInRed()
    {
        OffscreenDevice.Open(540, 960);
        GuiScript ground = GuiScript.AddBlackGround();
        GUISkin skin = null;
        Play.CaptureLog();
        GuiScript gui = GuiScript.Add(() =>
        {
            if (skin == null)
            {
                skin = new GUISkin();
                skin.font = Resources.Load("Fonts/Plain") as Font;
            }
            GUI.skin = skin;
            GUIStyle error = skin.GetStyle("absent");
            if (GuiScript.repainting)
                error.Draw(new Rect(50, 100, 400, 80), new GUIContent("MWMW"), false, false, false, false);
        });
        try
        {
            yield return null;
            yield return null;
            Color32 brightest = new Color32(0, 0, 0, 255);
            for (int y = 100; y < 180; y += 2)
                for (int x = 50; x < 450; x += 2)
                {
                    Color32 c = OffscreenDevice.ReadPixel(null, x, 960 - 1 - y);
                    if (c.r + c.g + c.b > brightest.r + brightest.g + brightest.b)
                        brightest = c;
                }
            Assert.Greater(brightest.r, 200, "the text is drawn");
            Assert.AreEqual(0, brightest.g);
            Assert.AreEqual(0, brightest.b);
        }
        finally
        {
            Play.DestroyGameObject(gui);
            Play.DestroyGameObject(ground);
            Object.DestroyImmediate(skin);
            OffscreenDevice.Close();
        }
    }

    // The built-in styles come first, in the order the skin enters them, then the custom styles that are there in
    // their array's order.
    [Test]
    public void ASkinEnumeratesItsBuiltInStylesInOrderThenItsCustomOnes()
    {
        string[] builtIn = { "box", "button", "toggle", "label", "window", "textfield", "textarea", "horizontalslider",
                             "horizontalsliderthumb", "verticalslider", "verticalsliderthumb", "horizontalscrollbar",
                             "horizontalscrollbarthumb", "horizontalscrollbarleftbutton",
                             "horizontalscrollbarrightbutton", "verticalscrollbar", "verticalscrollbarthumb",
                             "verticalscrollbarupbutton", "verticalscrollbardownbutton", "scrollview" };
        GUISkin skin = new GUISkin();
        var names = new System.Collections.Generic.List<string>();
        foreach (GUIStyle style in skin)
            names.Add(style.name);
        Assert.AreEqual(builtIn, names.ToArray());

        var first = new GUIStyle();
        first.name = "Zeta";
        var second = new GUIStyle();
        second.name = "Alpha";
        skin.customStyles = new[] { first, null, second };
        names.Clear();
        foreach (GUIStyle style in skin)
            names.Add(style.name);
        Assert.AreEqual(22, names.Count);
        Assert.AreEqual(new[] { "box", "button" }, names.GetRange(0, 2).ToArray());
        Assert.AreEqual(new[] { "Zeta", "Alpha" }, names.GetRange(20, 2).ToArray());
        Object.DestroyImmediate(skin);
    }

    // The skin made current gives its font to every style without one, and a font set on the current skin counts
    // at once; set on another skin it waits until that skin is made current.
    [PlayTest(MaxFrames = 3)]
    public System.Collections.IEnumerator TheCurrentSkinsFontIsEveryStylesDefaultAtOnce()
    {
        Font plain = Resources.Load("Fonts/Plain") as Font;
        GUISkin mine = null;
        float builtInHeight = 0, plainHeight = 0, whileAnotherGetsIt = 0, madeCurrent = 0, setWhileCurrent = 0;
        int announced = 0;
        var changed = typeof(GUISkin).GetField("skinChanged", System.Reflection.BindingFlags.NonPublic |
                                                                  System.Reflection.BindingFlags.Static);
        var unstyled = new GUIStyle();
        GuiScript gui = GuiScript.Add(() =>
        {
            if (!GuiScript.repainting)
                return;
            GUISkin builtIn = GUI.skin;
            if (mine == null)
                mine = new GUISkin();
            builtInHeight = unstyled.lineHeight;
            mine.font = plain;
            whileAnotherGetsIt = unstyled.lineHeight;
            changed.SetValue(null, (GUISkin.SkinChangedCallback)(() => ++announced));
            try
            {
                GUI.skin = mine;
            }
            finally
            {
                changed.SetValue(null, null);
            }
            madeCurrent = unstyled.lineHeight;
            mine.font = builtIn.font;
            setWhileCurrent = unstyled.lineHeight;
            mine.font = plain;
            plainHeight = unstyled.lineHeight;
        });
        yield return null;
        yield return null;
        Play.DestroyGameObject(gui);
        Assert.AreNotEqual(builtInHeight, plainHeight, "the two fonts differ");
        Assert.AreEqual(builtInHeight, whileAnotherGetsIt);
        Assert.AreEqual(plainHeight, madeCurrent);
        Assert.AreEqual(builtInHeight, setWhileCurrent);
        Assert.AreEqual(1, announced);
        Object.DestroyImmediate(mine);
    }

    [Test]
    public void AContentCopiesItsSourceAndANullTextStaysNull()
    {
        Assert.AreEqual("", new GUIContent((string)null).tooltip);
        Assert.IsNull(new GUIContent((string)null).text);
        Assert.IsNull(new GUIContent(new GUIContent((string)null)).text);
        GUIContent source = new GUIContent("Play", "Starts the song");
        GUIContent copy = new GUIContent(source);
        source.text = "Stop";
        Assert.AreEqual("Play", copy.text);
        Assert.AreEqual("Starts the song", copy.tooltip);
        Assert.Throws<NullReferenceException>(() => new GUIContent((GUIContent)null));

        var image = new Texture2D(2, 2);
        try
        {
            GUIContent empty = new GUIContent();
            Assert.AreEqual(new object[] { "", null, "" }, new object[] { empty.text, empty.image, empty.tooltip });
            GUIContent picture = new GUIContent(image);
            Assert.AreEqual(new object[] { "", image, "" },
                            new object[] { picture.text, picture.image, picture.tooltip });
            Assert.AreSame(image, new GUIContent(picture).image);
            Assert.AreEqual("", GUIContent.none.text);
        }
        finally
        {
            Object.DestroyImmediate(image);
        }
    }

    static int HashOf(GUIContent content)
    {
        return (int)typeof(GUIContent)
            .GetProperty("hash", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance)
            .GetValue(content, null);
    }

    // One form of GUIContent.Temp, by its parameter types.
    static object Temp(Type[] form, params object[] arguments)
    {
        var temp = typeof(GUIContent).GetMethod(
            "Temp", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static, null, form, null);
        try
        {
            return temp.Invoke(null, arguments);
        }
        catch (System.Reflection.TargetInvocationException thrown)
        {
            throw thrown.InnerException;
        }
    }

    static readonly Type[] TextForm = { typeof(string) };
    static readonly Type[] ImageForm = { typeof(Texture) };
    static readonly Type[] TextAndImageForm = { typeof(string), typeof(Texture) };
    static readonly Type[] TextsForm = { typeof(string[]) };
    static readonly Type[] ImagesForm = { typeof(Texture[]) };

    // A content's control-ID hint is its text's hash times 37, and 0 without a text whatever else it has.
    [Test]
    public void AContentsHashIsItsTextsAlone()
    {
        Assert.AreEqual(unchecked("Play".GetHashCode() * 37), HashOf(new GUIContent("Play")));
        Assert.AreEqual(HashOf(new GUIContent("Play", "a tip")), HashOf(new GUIContent("Play")));
        Assert.AreEqual(0, HashOf(new GUIContent("", "a tip")));
        Assert.AreEqual(0, HashOf(new GUIContent((string)null)));
    }

    // The string and texture temporaries are three shared contents, each overwritten only in what its form sets;
    // the array forms make new contents.
    [Test]
    public void TheTemporaryContentsAreSharedAndTheArrayFormsAreNew()
    {
        var first = new Texture2D(2, 2);
        var second = new Texture2D(2, 2);
        try
        {
            var text = (GUIContent)Temp(TextForm, "one");
            Assert.AreSame(text, Temp(TextForm, "two"));
            Assert.AreEqual("two", text.text);
            var picture = (GUIContent)Temp(ImageForm, first);
            Assert.AreNotSame(text, picture);
            Assert.AreSame(first, picture.image);
            picture.text = "left over";
            Assert.AreSame(picture, Temp(ImageForm, second));
            Assert.AreEqual(new object[] { "left over", second }, new object[] { picture.text, picture.image });
            var both = (GUIContent)Temp(TextAndImageForm, "three", first);
            Assert.AreNotSame(text, both);
            Assert.AreNotSame(picture, both);
            Assert.AreEqual(new object[] { "three", first }, new object[] { both.text, both.image });
            Assert.AreEqual("two", text.text, "the text temporary is left alone");

            var texts = (GUIContent[])Temp(TextsForm, new object[] { new[] { "a", "b" } });
            Assert.AreEqual(new[] { "a", "b" }, new[] { texts[0].text, texts[1].text });
            Assert.AreNotSame(text, texts[0]);
            var pictures = (GUIContent[])Temp(ImagesForm, new object[] { new Texture[] { first, second } });
            Assert.AreEqual(new object[] { first, second }, new object[] { pictures[0].image, pictures[1].image });
            Assert.AreEqual(0, ((GUIContent[])Temp(TextsForm, new object[] { new string[0] })).Length);
            Assert.Throws<NullReferenceException>(() => Temp(TextsForm, new object[] { null }), "a null array");
        }
        finally
        {
            Object.DestroyImmediate(first);
            Object.DestroyImmediate(second);
        }
    }

    // A control that asks for its ID with its content is known by its text: when a control before it with another
    // text goes away, it keeps its ID. Contents without a text all share one hint.
    [PlayTest(MaxFrames = 6)]
    public System.Collections.IEnumerator AControlKnownByItsTextKeepsItsIDWhenAnEarlierOneGoes()
    {
        bool withFirst = true;
        int second = 0;
        GuiScript gui = GuiScript.Add(() =>
        {
            if (withFirst)
                GUIUtility.GetControlID(new GUIContent("first"), FocusType.Passive);
            second = GUIUtility.GetControlID(new GUIContent("second"), FocusType.Passive);
        });
        try
        {
            yield return null;
            yield return null;
            int before = second;
            withFirst = false;
            yield return null;
            Assert.AreEqual(before, second);
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    [Test]
    public void StateObjectsAreKeptByControlAndReplacedByAnotherType()
    {
        object first = GUIUtility.GetStateObject(typeof(System.Text.StringBuilder), 901);
        Assert.AreSame(first, GUIUtility.GetStateObject(typeof(System.Text.StringBuilder), 901));
        Assert.IsInstanceOf<System.Collections.ArrayList>(
            GUIUtility.GetStateObject(typeof(System.Collections.ArrayList), 901));
        Assert.AreNotSame(first, GUIUtility.GetStateObject(typeof(System.Text.StringBuilder), 901));
        Assert.IsNotNull(GUIUtility.QueryStateObject(typeof(object), 901));
        Assert.IsNull(GUIUtility.QueryStateObject(typeof(System.Collections.ArrayList), 901));
        // Asked for a base type, a control gets a new object of exactly that type.
        object exact = GUIUtility.GetStateObject(typeof(object), 901);
        Assert.AreEqual(typeof(object), exact.GetType());
        Assert.Throws<System.Collections.Generic.KeyNotFoundException>(
            () => GUIUtility.QueryStateObject(typeof(object), 90901), "a control that never had one");
    }

    // Outside a GUI pass the skin is out of reach, for reading and for setting, and boxes and repeat buttons are
    // refused.
    [Test]
    public void TheSkinIsReachedOnlyInsideAGUIPass()
    {
        Assert.Throws<ArgumentException>(() => { GUISkin skin = GUI.skin; });
        Assert.Throws<ArgumentException>(() => GUI.Box(new Rect(0, 0, 10, 10), GUIContent.none, new GUIStyle()));
        Assert.Throws<ArgumentException>(
            () => GUI.RepeatButton(new Rect(0, 0, 10, 10), GUIContent.none, new GUIStyle()));
        GUISkin other = new GUISkin();
        try
        {
            Assert.Throws<ArgumentException>(() => GUI.skin = other);
        }
        finally
        {
            Object.DestroyImmediate(other);
        }
    }
}
}
