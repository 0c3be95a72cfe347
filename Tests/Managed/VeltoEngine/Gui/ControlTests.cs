using System.Collections;
using System.Reflection;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class ControlTests
{
    private static readonly Rect kArea = new Rect(20, 40, 400, 600);

    private static IEnumerator Tap(Vector2 point)
    {
        Device.Touch(0, TouchPhase.Began, point.x, point.y);
        yield return null;
        Device.Touch(0, TouchPhase.Ended, point.x, point.y);
        yield return null;
        yield return null;
    }

    private static Vector2 OnScreen(Rect inArea)
    {
        return new Vector2(kArea.x + GuiScript.Centre(inArea).x, kArea.y + GuiScript.Centre(inArea).y);
    }

    [PlayTest(MaxFrames = 30)]
    public IEnumerator ControlsOfTheSkinArePlacedInOrderAndTakeTouches()
    {
        Rect[] placed = null;
        int clicks = 0;
        bool sound = false;
        float volume = 0;
        int tab = 0;
        int cell = 0;
        GuiScript gui = GuiScript.Add(() =>
        {
            GUILayout.BeginArea(kArea);
            if (GUILayout.Button("Play", GUILayout.Width(120), GUILayout.Height(40)))
                clicks++;
            Rect toggle = GUILayoutUtility.GetRect(new GUIContent("Sound"), GUI.skin.toggle, GUILayout.Width(150),
                                                   GUILayout.Height(30));
            sound = GUI.Toggle(toggle, sound, "Sound");
            Rect slider = GUILayoutUtility.GetRect(GUIContent.none, GUI.skin.horizontalSlider, GUILayout.Width(300),
                                                   GUILayout.Height(20));
            volume = GUI.HorizontalSlider(slider, volume, 0, 10);
            Rect toolbar = GUILayoutUtility.GetRect(GUIContent.none, GUI.skin.button, GUILayout.Width(300),
                                                    GUILayout.Height(30));
            tab = GUI.Toolbar(toolbar, tab, new string[] { "A", "B", "C" });
            Rect grid = GUILayoutUtility.GetRect(GUIContent.none, GUI.skin.button, GUILayout.Width(200),
                                                 GUILayout.Height(90));
            cell = GUI.SelectionGrid(grid, cell, new string[] { "1", "2", "3", "4", "5" }, 2);
            GUILayout.EndArea();
            if (GuiScript.repainting)
                placed = new Rect[] { toggle, toggle, slider, toolbar, grid };
        });
        yield return null;
        yield return null;

        Rect[] order = { placed[1], placed[2], placed[3], placed[4] };
        float bottom = 0;
        foreach (Rect r in order)
        {
            Assert.GreaterOrEqual(r.y, bottom, "below the one before: " + r);
            Assert.GreaterOrEqual(r.x, 0.0f);
            Assert.LessOrEqual(r.xMax, kArea.width);
            bottom = r.yMax;
        }
        Assert.AreEqual(30.0f, placed[3].height);
        Assert.AreEqual(300.0f, placed[3].width);

        yield return gui.StartCoroutine(Tap(new Vector2(kArea.x + 60, kArea.y + 20)));
        Assert.AreEqual(1, clicks, "the laid-out button is the area's first entry");

        yield return gui.StartCoroutine(Tap(OnScreen(placed[1])));
        Assert.IsTrue(sound, "the toggle was pressed where the layout put it");

        Rect toolbarRect = placed[3];
        yield return gui.StartCoroutine(Tap(new Vector2(kArea.x + toolbarRect.x + toolbarRect.width * 5 / 6, kArea.y + GuiScript.Centre(toolbarRect).y)));
        Assert.AreEqual(2, tab);

        // Five cells in two columns make three rows; the fifth is alone at the left of the last.
        Rect gridRect = placed[4];
        yield return gui.StartCoroutine(Tap(new Vector2(kArea.x + gridRect.x + gridRect.width / 4, kArea.y + gridRect.yMax - 5)));
        Assert.AreEqual(4, cell);

        Rect sliderRect = placed[2];
        yield return gui.StartCoroutine(Tap(new Vector2(kArea.x + sliderRect.xMax - 2, kArea.y + GuiScript.Centre(sliderRect).y)));
        Assert.AreEqual(10.0f, volume, 0.5f, "a press at the right end jumps there");
    }

    // A toolbar and a selection grid of pictures, with the skin's button and with a style of the caller's, have a
    // cell for each picture and pick the cell tapped.
    [PlayTest(MaxFrames = 40)]
    public IEnumerator PictureToolbarsAndGridsPickTheCellTapped()
    {
        Texture[] pictures = { new Texture2D(4, 4), new Texture2D(4, 4), new Texture2D(4, 4) };
        int[] picked = new int[4];
        GUIStyle plain = null;
        GuiScript gui = GuiScript.Add(() =>
        {
            if (plain == null)
                plain = GUI.skin.box;
            picked[0] = GUI.Toolbar(new Rect(0, 0, 300, 30), picked[0], pictures);
            picked[1] = GUI.Toolbar(new Rect(0, 100, 300, 30), picked[1], pictures, plain);
            picked[2] = GUI.SelectionGrid(new Rect(0, 200, 200, 60), picked[2], pictures, 2);
            picked[3] = GUI.SelectionGrid(new Rect(0, 300, 200, 60), picked[3], pictures, 2, plain);
        });
        try
        {
            yield return null;
            yield return gui.StartCoroutine(Tap(new Vector2(250, 15)));
            yield return gui.StartCoroutine(Tap(new Vector2(150, 115)));
            yield return gui.StartCoroutine(Tap(new Vector2(150, 215)));
            yield return gui.StartCoroutine(Tap(new Vector2(150, 315)));
            Assert.AreEqual(new[] { 2, 1, 1, 1 }, picked);
        }
        finally
        {
            Play.DestroyGameObject(gui);
            foreach (Texture picture in pictures)
                Object.DestroyImmediate(picture);
        }
    }

    // Every form of the button and of the repeat button, by text, picture or content, with the skin's style or one
    // given, answers a tap on its own rectangle and no other: one row of forms, each tapped in turn.
    [PlayTest(MaxFrames = 80)]
    public IEnumerator EveryFormOfTheButtonsAnswersATapOnItsOwnRectangle()
    {
        Texture2D picture = new Texture2D(2, 2);
        GUIStyle style = null;
        var forms = new System.Func<Rect, bool>[] {
            r => GUI.Button(r, "a"),
            r => GUI.Button(r, picture),
            r => GUI.Button(r, new GUIContent("c")),
            r => GUI.Button(r, "d", style),
            r => GUI.Button(r, picture, style),
            r => GUI.Button(r, new GUIContent("f"), style),
            r => GUI.RepeatButton(r, "g"),
            r => GUI.RepeatButton(r, picture),
            r => GUI.RepeatButton(r, new GUIContent("i")),
            r => GUI.RepeatButton(r, "j", style),
            r => GUI.RepeatButton(r, picture, style),
            r => GUI.RepeatButton(r, new GUIContent("l"), style),
        };
        var answered = new int[forms.Length];
        GuiScript gui = GuiScript.Add(() =>
        {
            if (style == null)
                style = GUI.skin.box;
            for (int i = 0; i < forms.Length; ++i)
            {
                if (forms[i](new Rect(10, 10 + 60 * i, 100, 40)))
                    answered[i]++;
            }
        });
        try
        {
            yield return null;
            for (int i = 0; i < forms.Length; ++i)
            {
                yield return gui.StartCoroutine(Tap(new Vector2(50, 30 + 60 * i)));
                for (int j = 0; j < forms.Length; ++j)
                    Assert.AreEqual(j == i, answered[j] > 0, "form " + j + " after a tap on form " + i);
                System.Array.Clear(answered, 0, answered.Length);
            }
        }
        finally
        {
            Play.DestroyGameObject(gui);
            Object.DestroyImmediate(picture);
        }
    }

    // A box, a repeat button of each form and a toggle each take one control ID, in call order, and none of them can
    // take the keyboard: Tab passes them by for the one control after them that can.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator BoxesRepeatButtonsAndTogglesTakeAnIDEachButNeverTheKeyboard()
    {
        int[] ids = new int[4];
        int focusable = 0;
        int focused = -1;
        Texture2D picture = new Texture2D(2, 2);
        GuiScript gui = GuiScript.Add(() =>
        {
            GUIStyle style = GUI.skin.button;
            ids[0] = GUIUtility.GetControlID(FocusType.Passive);
            GUI.Box(new Rect(10, 10, 100, 40), "box");
            ids[1] = GUIUtility.GetControlID(FocusType.Passive);
            GUI.RepeatButton(new Rect(10, 60, 100, 40), "repeat");
            GUI.RepeatButton(new Rect(10, 60, 100, 40), picture);
            GUI.RepeatButton(new Rect(10, 60, 100, 40), GUIContent.none);
            GUI.RepeatButton(new Rect(10, 60, 100, 40), "repeat", style);
            GUI.RepeatButton(new Rect(10, 60, 100, 40), picture, style);
            GUI.RepeatButton(new Rect(10, 60, 100, 40), GUIContent.none, style);
            ids[2] = GUIUtility.GetControlID(FocusType.Passive);
            GUI.Toggle(new Rect(10, 110, 100, 40), false, "toggle");
            ids[3] = GUIUtility.GetControlID(FocusType.Passive);
            focusable = GUIUtility.GetControlID(FocusType.Keyboard);
            focused = GUIUtility.keyboardControl;
        });
        try
        {
            yield return null;
            Device.QueueKeyDown('\t', EventModifiers.None);
            yield return null;
            yield return null;
            Assert.AreEqual(new[] { ids[0] + 2, ids[0] + 9, ids[0] + 11 }, new[] { ids[1], ids[2], ids[3] });
            Assert.AreEqual(focusable, focused, "Tab went past them all");
        }
        finally
        {
            Play.DestroyGameObject(gui);
            Object.DestroyImmediate(picture);
        }
    }

    // A repeat button uses a press inside and the release of its own press, wherever that falls, and lets go of it
    // then; it leaves a press and a release outside to others.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator ARepeatButtonUsesItsOwnPressAndRelease()
    {
        var seen = new System.Collections.Generic.List<string>();
        GuiScript gui = GuiScript.Add(() =>
        {
            EventType type = Event.current.type;
            bool pressed = GUI.RepeatButton(new Rect(10, 10, 100, 40), "Hold");
            if (type == EventType.MouseDown || type == EventType.MouseUp)
                seen.Add(type + (Event.current.type == EventType.Used ? " used" : " left") +
                         (GUIUtility.hotControl != 0 ? " hot" : "") + (pressed ? " true" : ""));
        });
        try
        {
            yield return null;
            float[] at = { 300, 300, 50, 300, 50, 50 };
            for (int i = 0; i < at.Length; ++i)
            {
                EventType type = i % 2 == 0 ? EventType.MouseDown : EventType.MouseUp;
                GuiScript.Queue(type, at[i], 30, 0, 0, KeyCode.None, '\0', EventModifiers.None);
            }
            yield return null;
            yield return null;
            Assert.AreEqual(new[] { "MouseDown left", "MouseUp left", "MouseDown used hot", "MouseUp used",
                                    "MouseDown used hot", "MouseUp used true" },
                            seen.ToArray());
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // Controls find their IDs again by their kind: a box and a toggle that drop out of the pass leave the repeat
    // button held after them still held.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator AHeldRepeatButtonStaysHeldWhenTheBoxAndToggleBeforeItDropOut()
    {
        bool show = true;
        bool held = false;
        GuiScript gui = GuiScript.Add(() =>
        {
            if (show)
            {
                GUI.Box(new Rect(10, 10, 100, 40), "box");
                GUI.Toggle(new Rect(10, 60, 100, 40), false, "toggle");
            }
            bool pressed = GUI.RepeatButton(new Rect(10, 110, 100, 40), "Hold");
            if (GuiScript.repainting)
                held = pressed;
        });
        try
        {
            yield return null;
            Device.Touch(0, TouchPhase.Began, 50, 130);
            yield return null;
            yield return null;
            Assert.IsTrue(held);
            show = false;
            yield return null;
            yield return null;
            Assert.IsTrue(held, "held without the two before it");
            Device.Touch(0, TouchPhase.Ended, 50, 130);
            yield return null;
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    [PlayTest(MaxFrames = 24)]
    public IEnumerator AButtonClicksOnAReleaseInsideAndARepeatButtonWhileHeld()
    {
        int clicks = 0;
        int heldRepaints = 0;
        int releases = 0;
        GuiScript gui = GuiScript.Add(() =>
        {
            if (GUI.Button(new Rect(10, 10, 100, 40), "Go"))
                clicks++;
            bool held = GUI.RepeatButton(new Rect(10, 100, 100, 40), "Hold");
            if (held && GuiScript.repainting)
                heldRepaints++;
            else if (held)
                releases++;
        });
        yield return null;

        yield return gui.StartCoroutine(Tap(new Vector2(50, 30)));
        Assert.AreEqual(1, clicks);

        Device.Touch(0, TouchPhase.Began, 50, 120);
        yield return null;
        yield return null;
        yield return null;
        Assert.GreaterOrEqual(heldRepaints, 2, "true on each repaint while held");
        Device.Touch(0, TouchPhase.Moved, 300, 300, 50, 120);
        yield return null;
        int outside = heldRepaints;
        yield return null;
        Assert.AreEqual(outside, heldRepaints, "not while the pointer is outside");
        Device.Touch(0, TouchPhase.Ended, 300, 300);
        yield return null;
        Assert.AreEqual(1, clicks);
        Assert.AreEqual(0, releases, "a release outside is no press");

        // A touch that began outside holds nothing when it moves in; one that began inside ends with a press.
        int before = heldRepaints;
        Device.Touch(0, TouchPhase.Began, 300, 300);
        yield return null;
        Device.Touch(0, TouchPhase.Moved, 50, 120, 300, 300);
        yield return null;
        yield return null;
        Assert.AreEqual(before, heldRepaints, "held from outside");
        Device.Touch(0, TouchPhase.Ended, 50, 120);
        yield return null;
        Assert.AreEqual(0, releases);
        Device.Touch(0, TouchPhase.Began, 50, 120);
        yield return null;
        Device.Touch(0, TouchPhase.Ended, 50, 120);
        yield return null;
        Assert.AreEqual(1, releases, "released inside");
    }

    [PlayTest(MaxFrames = 20)]
    public IEnumerator ATextFieldEditsThroughTheKeyboard()
    {
        string name = "Mio";
        string password = "ab";
        bool doneChanged = false;
        GuiScript gui = GuiScript.Add(() =>
        {
            GUI.changed = false;
            name = GUI.TextField(new Rect(10, 10, 200, 30), name, 6);
            doneChanged |= GUI.changed;
            password = GUI.PasswordField(new Rect(10, 60, 200, 30), password, '*');
        });
        yield return null;

        yield return gui.StartCoroutine(Tap(new Vector2(50, 25)));
        Device.Type("ko-chan");
        yield return null;
        yield return null;
        Assert.AreEqual("Mioko-", name, "the keyboard's text, cut to six characters");
        Assert.IsFalse(doneChanged, "no change until the keyboard is done");

        Device.PressKey(Device.Return);
        yield return null;
        yield return null;
        Assert.IsTrue(doneChanged);
        Assert.AreEqual("Mioko-", name);

        // A password field hands back the old password until its keyboard is done.
        yield return gui.StartCoroutine(Tap(new Vector2(50, 75)));
        Device.Type("cd");
        yield return null;
        yield return null;
        Assert.AreEqual("ab", password);
        Device.PressKey(Device.Return);
        yield return null;
        yield return null;
        Assert.AreEqual("abcd", password);
        Assert.AreEqual("Mioko-", name, "the first field kept its text");
    }

    // Each overload opens the keyboard it names: on a multi-line one Return starts a new line, on a single-line one it
    // finishes the editing. The two four-argument forms differ from their siblings.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator EachFieldOpensASingleOrMultiLineKeyboardAsItsOverloadSays()
    {
        var cases = new[] {
            new { name = "TextField(rect, text)", multiline = false },
            new { name = "TextField(rect, text, max, style)", multiline = true },
            new { name = "TextArea(rect, text)", multiline = true },
            new { name = "TextArea(rect, text, max, style)", multiline = false },
        };
        int current = 0;
        string text = "";
        bool changed = false;
        Rect field = new Rect(10, 10, 200, 60);
        GuiScript gui = GuiScript.Add(() =>
        {
            GUI.changed = false;
            switch (current)
            {
            case 0: text = GUI.TextField(field, text); break;
            case 1: text = GUI.TextField(field, text, 20, GUI.skin.textField); break;
            case 2: text = GUI.TextArea(field, text); break;
            default: text = GUI.TextArea(field, text, 20, GUI.skin.textArea); break;
            }
            changed |= GUI.changed;
        });
        try
        {
            for (current = 0; current < cases.Length; ++current)
            {
                text = "ab";
                changed = false;
                yield return null;
                yield return gui.StartCoroutine(Tap(new Vector2(50, 30)));
                Device.PressKey(Device.Return);
                yield return null;
                yield return null;
                string name = cases[current].name;
                Assert.AreEqual(cases[current].multiline ? "ab\n" : "ab", text, name);
                Assert.AreEqual(!cases[current].multiline, changed, name + ": done");
                Device.PressKey(Device.Escape);
                yield return null;
                yield return null;
            }
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // Every form of the text field, text area and password field: the keyboard it opens (its text, and whether it is
    // multi-line and secure; all correct spelling), the style and flag its editor keeps, and whether it cuts its text.
    [PlayTest(MaxFrames = 160)]
    public IEnumerator EveryFieldFormOpensItsKeyboardKeepsItsStyleAndCutsAsItSays()
    {
        GUIStyle given = new GUIStyle();
        // The skin's styles, read inside the GUI pass.
        GUIStyle field = null;
        GUIStyle area = null;
        Rect place = new Rect(10, 10, 200, 60);
        var forms = new[] {
            new FieldForm("TextField(r, t)", t => GUI.TextField(place, t), false, "field", false, false),
            new FieldForm("TextField(r, t, max)", t => GUI.TextField(place, t, 3), false, "field", true, false),
            new FieldForm("TextField(r, t, style)", t => GUI.TextField(place, t, given), false, "given", false, false),
            new FieldForm("TextField(r, t, max, style)", t => GUI.TextField(place, t, 3, given), true, "given", true, false),
            new FieldForm("TextArea(r, t)", t => GUI.TextArea(place, t), true, "area", false, false),
            new FieldForm("TextArea(r, t, max)", t => GUI.TextArea(place, t, 3), true, "area", true, false),
            new FieldForm("TextArea(r, t, style)", t => GUI.TextArea(place, t, given), true, "given", false, false),
            new FieldForm("TextArea(r, t, max, style)", t => GUI.TextArea(place, t, 3, given), false, "given", true, false),
            new FieldForm("TextArea(r, content, max, style)", t => GUI.TextArea(place, new GUIContent(t), 3, given), false,
                          "given", true, false),
            new FieldForm("PasswordField(r, p, m)", t => GUI.PasswordField(place, t, '*'), false, "field", false, true),
            new FieldForm("PasswordField(r, p, m, max)", t => GUI.PasswordField(place, t, '*', 3), false, "field", true,
                          true),
            new FieldForm("PasswordField(r, p, m, style)", t => GUI.PasswordField(place, t, '*', given), false, "given",
                          false, true),
            new FieldForm("PasswordField(r, p, m, max, style)", t => GUI.PasswordField(place, t, '*', 3, given), false,
                          "given", true, true),
        };
        FieldForm current = forms[0];
        string text = "";
        GuiScript gui = GuiScript.Add(() =>
        {
            field = GUI.skin.textField;
            area = GUI.skin.textArea;
            text = current.show(text);
        });
        try
        {
            foreach (FieldForm form in forms)
            {
                current = form;
                text = "abcdef";
                yield return null;
                string cut = form.cuts ? "abc" : "abcdef";
                Assert.AreEqual(form.secure ? "abcdef" : cut, text, form.name + ": shown");
                yield return gui.StartCoroutine(Tap(new Vector2(50, 30)));
                string options = "type 0 autocorrection 1 multiline " + (form.multiline ? 1 : 0) + " secure " +
                                 (form.secure ? 1 : 0);
                Assert.AreEqual(options, Device.ShownKeyboard(), form.name);
                Assert.AreEqual(form.secure ? "abcdef" : cut, Device.KeyboardText(), form.name);
                var editor = (TextEditor)GUIUtility.GetStateObject(typeof(TextEditor), GUIUtility.keyboardControl);
                Assert.AreEqual(form.multiline, editor.multiline, form.name);
                Assert.AreEqual(GUIUtility.keyboardControl, editor.controlID, form.name);
                Assert.AreEqual(place, editor.position, form.name);
                Assert.AreEqual(GUIUtility.keyboardControl, kKeyboardTextField.GetValue(null), form.name);
                if (!form.secure)
                    Assert.AreEqual(cut, editor.content.text, form.name + ": the editor's text");
                GUIStyle style = form.style == "field" ? field : form.style == "area" ? area : given;
                Assert.AreSame(style, editor.style, form.name);
                if (form.secure)
                {
                    Device.PressKey(Device.Return);
                    yield return null;
                    yield return null;
                    Assert.AreEqual(cut, text, form.name + ": done");
                }
                Device.PressKey(Device.Escape);
                yield return null;
                yield return null;
            }
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // The control ID of the field that holds the keyboard.
    static readonly FieldInfo kKeyboardTextField =
        typeof(GUI).GetField("keyboardTextField", BindingFlags.Static | BindingFlags.NonPublic);

    class FieldForm
    {
        public readonly string name;
        public readonly System.Func<string, string> show;
        public readonly bool multiline;
        public readonly string style;
        public readonly bool cuts;
        public readonly bool secure;

        public FieldForm(string name, System.Func<string, string> show, bool multiline, string style, bool cuts,
                         bool secure)
        {
            this.name = name;
            this.show = show;
            this.multiline = multiline;
            this.style = style;
            this.cuts = cuts;
            this.secure = secure;
        }
    }

    // Text fields and password fields take the keyboard: Tab walks from one to the other and round again.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator TabWalksThroughTextAndPasswordFields()
    {
        string text = "text";
        string password = "pin";
        GuiScript gui = GuiScript.Add(() =>
        {
            text = GUI.TextField(new Rect(10, 10, 200, 30), text);
            password = GUI.PasswordField(new Rect(10, 60, 200, 30), password, '*');
        });
        try
        {
            yield return null;
            yield return gui.StartCoroutine(Tap(new Vector2(50, 25)));
            int field = GUIUtility.keyboardControl;
            yield return gui.StartCoroutine(Tap(new Vector2(50, 75)));
            int secret = GUIUtility.keyboardControl;
            Assert.AreNotEqual(field, secret);
            Device.QueueKeyDown('\t', EventModifiers.None);
            yield return null;
            Assert.AreEqual(field, GUIUtility.keyboardControl, "from the last round to the first");
            Device.QueueKeyDown('\t', EventModifiers.None);
            yield return null;
            Assert.AreEqual(secret, GUIUtility.keyboardControl);
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // A password shows as one mask character per character on the events that draw or press it, as itself on the
    // others.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator APasswordIsMaskedOnRepaintAndPressOnly()
    {
        MethodInfo masked = typeof(GUI).GetMethod("MaskedPasswordText", BindingFlags.Static | BindingFlags.NonPublic);
        var seen = new System.Collections.Generic.Dictionary<EventType, string>();
        GuiScript gui = GuiScript.Add(() =>
        {
            seen[Event.current.type] = (string)masked.Invoke(null, new object[] { "pin", '#' });
        });
        try
        {
            yield return gui.StartCoroutine(Tap(new Vector2(50, 25)));
            Assert.AreEqual("###", seen[EventType.Repaint]);
            Assert.AreEqual("###", seen[EventType.MouseDown]);
            Assert.AreEqual("pin", seen[EventType.Layout]);
            Assert.AreEqual("pin", seen[EventType.MouseUp]);
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // Outside a GUI pass a field with its own style refuses to work.
    [Test]
    public void AFieldOutsideAGUIPassRaises()
    {
        Assert.Throws<System.ArgumentException>(() => GUI.TextField(new Rect(0, 0, 10, 10), "x", new GUIStyle()));
    }

    // A text longer than the field's limit is cut before the field shows it; a negative limit cuts nothing. A password
    // field leaves GUI.changed as it found it when it has no change of its own.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AFieldCutsItsTextToItsLimitAndAPasswordFieldKeepsAnEarlierChange()
    {
        string[] cut = new string[3];
        bool[] changedAfter = new bool[2];
        GuiScript gui = GuiScript.Add(() =>
        {
            cut[0] = GUI.TextField(new Rect(10, 10, 100, 30), "abcdefgh", 3);
            cut[1] = GUI.TextField(new Rect(10, 50, 100, 30), "abcdefgh", 0);
            cut[2] = GUI.TextField(new Rect(10, 90, 100, 30), "abcdefgh", -1);
            for (int before = 0; before < 2; ++before)
            {
                GUI.changed = before == 1;
                GUI.PasswordField(new Rect(10, 130 + 40 * before, 100, 30), "pin", '*');
                changedAfter[before] = GUI.changed;
            }
        });
        try
        {
            yield return null;
            yield return null;
            Assert.AreEqual(new[] { "abc", "", "abcdefgh" }, cut);
            Assert.AreEqual(new[] { false, true }, changedAfter);
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    static GUIStyle Spaced(string name, int horizontal, int vertical)
    {
        GUIStyle style = new GUIStyle();
        style.name = name;
        style.margin.left = horizontal;
        style.margin.right = horizontal;
        style.margin.top = vertical;
        style.margin.bottom = vertical;
        return style;
    }

    // The cells follow from the styles' margins and fixed size; a tap between cells picks the nearest. A 2 x 2 grid
    // in (10, 10, 220, 120) with margins of 20 has cells 100 x 50 at x 10 and 130, y 10 and 80. Of a 300-wide
    // toolbar, three cells of the skin's "tab mid" variant (margins 30) are 80 wide at 0, 110 and 220; with a first
    // variant of margins 60 they are at 0, 140 and 220, with a last one of margins 60 at 0, 80 and 220. Of four, with
    // an inner variant of right margin 30, 60 wide at 0, 60, 150 and 240; with one of left margin 30, 52.5 wide at 0,
    // 82.5, 165 and 247.5. Rows 20 apart by a bottom margin alone are 50 high at 10 and 80.
    [PlayTest(MaxFrames = 30)]
    public IEnumerator WhereATapLandsFollowsTheMarginsFixedSizeAndToolbarVariants()
    {
        GUIStyle spaced = Spaced("spaced", 20, 20);
        GUIStyle low = Spaced("low", 0, 0);
        low.fixedHeight = 20;
        GUIStyle below = Spaced("below", 0, 0);
        below.margin.bottom = 20;
        GUIStyle tab = Spaced("tab", 0, 0);
        GUISkin skin = new GUISkin();
        GUIStyle wideMid = Spaced("widemid", 0, 0);
        wideMid.margin.right = 30;
        GUIStyle insetMid = Spaced("insetmid", 0, 0);
        insetMid.margin.left = 30;
        skin.customStyles = new[] {
            tab, Spaced("tabmid", 30, 0), Spaced("lead", 0, 0), Spaced("leadleft", 60, 0), Spaced("tail", 0, 0),
            Spaced("tailright", 60, 0), Spaced("wide", 0, 0), wideMid, Spaced("inset", 0, 0), insetMid,
        };
        var cases = new[] {
            new { name = "between columns", grid = 0, x = 125f, y = 30f, expected = 1 },
            new { name = "midway between columns", grid = 0, x = 120f, y = 30f, expected = 0 },
            new { name = "between rows", grid = 0, x = 60f, y = 66f, expected = 0 },
            new { name = "fixed height", grid = 1, x = 60f, y = 45f, expected = 2 },
            new { name = "toolbar gap", grid = 2, x = 205f, y = 15f, expected = 1 },
            new { name = "first variant", grid = 3, x = 215f, y = 15f, expected = 1 },
            new { name = "last variant", grid = 4, x = 85f, y = 15f, expected = 1 },
            new { name = "before the last", grid = 4, x = 175f, y = 15f, expected = 1 },
            new { name = "inner gaps", grid = 5, x = 235f, y = 15f, expected = 3 },
            new { name = "larger of top and bottom", grid = 6, x = 60f, y = 78f, expected = 2 },
            new { name = "above the second row", grid = 6, x = 60f, y = 65f, expected = 0 },
            new { name = "inner left margins", grid = 8, x = 72f, y = 15f, expected = 1 },
        };
        int which = 0;
        int picked = -1;
        GuiScript gui = GuiScript.Add(() =>
        {
            GUI.skin = skin;
            string[] four = { "1", "2", "3", "4" };
            if (which == 0)
                picked = GUI.SelectionGrid(new Rect(10, 10, 220, 120), picked, four, 2, spaced);
            else if (which == 1)
                picked = GUI.SelectionGrid(new Rect(10, 10, 200, 100), picked, four, 2, low);
            else if (which == 6)
                picked = GUI.SelectionGrid(new Rect(10, 10, 200, 120), picked, four, 2, below);
            else if (which == 5)
                picked = GUI.Toolbar(new Rect(0, 0, 300, 30), picked, four, skin.FindStyle("wide"));
            else if (which == 8)
                picked = GUI.Toolbar(new Rect(0, 0, 300, 30), picked, four, skin.FindStyle("inset"));
            else
                picked = GUI.Toolbar(new Rect(0, 0, 300, 30), picked, new[] { "a", "b", "c" },
                                     skin.FindStyle(new[] { "tab", "lead", "tail" }[which - 2]));
        });
        try
        {
            foreach (var c in cases)
            {
                which = c.grid;
                picked = -1;
                yield return null;
                GuiScript.Queue(EventType.MouseDown, c.x, c.y, 0, 0, KeyCode.None, '\0', EventModifiers.None);
                GuiScript.Queue(EventType.MouseUp, c.x, c.y, 0, 0, KeyCode.None, '\0', EventModifiers.None);
                yield return null;
                Assert.AreEqual(c.expected, picked, c.name);
            }
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // The grid holds the hot control from the press to the release and then lets go of it; an empty toolbar keeps
    // the selection given.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator AGridReleasedFarAwayKeepsItsSelection()
    {
        int cell = 1;
        bool changed = false;
        int emptyPick = 0;
        var hot = new System.Collections.Generic.List<bool>();
        GuiScript.Add(() =>
        {
            GUI.changed = false;
            emptyPick = GUI.Toolbar(new Rect(300, 10, 100, 30), 7, new string[0]);
            cell = GUI.SelectionGrid(new Rect(10, 10, 200, 100), cell, new string[] { "1", "2", "3", "4" }, 2);
            changed |= GUI.changed;
            if (Event.current.type == EventType.Used)
                hot.Add(GUIUtility.hotControl != 0);
        });
        yield return null;

        // Pressed on the last cell, released where no cell is within reach.
        GuiScript.Queue(EventType.MouseDown, 150, 80, 0, 0, KeyCode.None, '\0', EventModifiers.None);
        GuiScript.Queue(EventType.MouseUp, 1e30f, 1e30f, 0, 0, KeyCode.None, '\0', EventModifiers.None);
        yield return null;
        Assert.AreEqual(1, cell);
        Assert.IsFalse(changed, "nothing picked, nothing changed");
        Assert.AreEqual(new[] { true, false }, hot.ToArray(), "hot from the press to the release");
        Assert.AreEqual(7, emptyPick);

        // Released just beside the grid, the nearest cell wins.
        GuiScript.Queue(EventType.MouseDown, 150, 80, 0, 0, KeyCode.None, '\0', EventModifiers.None);
        GuiScript.Queue(EventType.MouseUp, 250, 80, 0, 0, KeyCode.None, '\0', EventModifiers.None);
        yield return null;
        Assert.AreEqual(3, cell);
        Assert.IsTrue(changed, "a pick is a change");

        // A drag between the press and the release is the grid's too.
        hot.Clear();
        GuiScript.Queue(EventType.MouseDown, 150, 80, 0, 0, KeyCode.None, '\0', EventModifiers.None);
        GuiScript.Queue(EventType.MouseDrag, 40, 30, 0, 0, KeyCode.None, '\0', EventModifiers.None);
        GuiScript.Queue(EventType.MouseUp, 40, 30, 0, 0, KeyCode.None, '\0', EventModifiers.None);
        yield return null;
        Assert.AreEqual(new[] { true, true, false }, hot.ToArray(), "the press, the drag and the release used");
        Assert.AreEqual(0, cell);

        // Nearest still within reach at 2000 points: under a squared distance of 1e7.
        GuiScript.Queue(EventType.MouseDown, 150, 80, 0, 0, KeyCode.None, '\0', EventModifiers.None);
        GuiScript.Queue(EventType.MouseUp, 2210, 80, 0, 0, KeyCode.None, '\0', EventModifiers.None);
        yield return null;
        Assert.AreEqual(3, cell);
    }

    [PlayTest(MaxFrames = 8)]
    public IEnumerator ATextFieldLetsGoOfItsPressOnRelease()
    {
        int hotAfterPress = 0;
        int hotNow = -1;
        GuiScript.Add(() =>
        {
            bool press = Event.current.type == EventType.MouseDown;
            GUI.TextField(new Rect(10, 10, 200, 30), "text");
            if (press)
                hotAfterPress = GUIUtility.hotControl;
            hotNow = GUIUtility.hotControl;
        });
        yield return null;

        Device.Touch(0, TouchPhase.Began, 50, 25);
        yield return null;
        Assert.AreNotEqual(0, hotAfterPress, "a press makes the field hot");
        Device.Touch(0, TouchPhase.Ended, 50, 25);
        yield return null;
        yield return null;
        Assert.AreEqual(0, hotNow);
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator DrawingNoTextureWarnsOnlyOnRepaint()
    {
        int repaints = 0;
        GuiScript.Add(() =>
        {
            GUI.DrawTexture(new Rect(0, 0, 10, 10), null);
            if (GuiScript.repainting)
                repaints++;
        });
        Play.CaptureLog();
        GuiScript.Queue(EventType.MouseDown, 5, 5, 0, 0, KeyCode.None, '\0', EventModifiers.None);
        yield return null;
        yield return null;

        string[] logged = System.Array.FindAll(Play.LoggedMessages(), m => m.Contains("DrawTexture"));
        Assert.Greater(repaints, 0);
        Assert.AreEqual(repaints, logged.Length, "one warning for each repaint, none for the press and layouts");
    }

    // Each of the pass's colours, its changed flag, its matrix and its tooltip keeps what a script gives it, apart
    // from the others.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator EachColourMatrixAndTooltipOfThePassKeepsItsOwnValue()
    {
        var read = new Color[3];
        bool changed = false;
        bool modal = true;
        Matrix4x4 turned = Matrix4x4.TRS(new Vector3(30, 40, 0), Quaternion.Euler(0, 0, 30), new Vector3(2, 3, 1));
        Matrix4x4 matrix = Matrix4x4.identity;
        string tooltip = null;
        GuiScript gui = GuiScript.Add(() =>
        {
            GUI.matrix = turned;
            matrix = GUI.matrix;
            GUI.matrix = Matrix4x4.identity;
            GUI.tooltip = "set by the script";
            tooltip = GUI.tooltip;
            modal = GUIUtility.hasModalWindow;
            GUI.color = Color.red;
            GUI.backgroundColor = Color.green;
            GUI.contentColor = Color.blue;
            GUI.changed = true;
            read[0] = GUI.color;
            read[1] = GUI.backgroundColor;
            read[2] = GUI.contentColor;
            changed = GUI.changed;
            GUI.color = GUI.backgroundColor = GUI.contentColor = Color.white;
        });
        try
        {
            yield return null;
            yield return null;
            CollectionAssert.AreEqual(new[] { Color.red, Color.green, Color.blue }, read);
            Assert.IsTrue(changed);
            Assert.IsFalse(modal, "no modal window declared");
            Assert.AreEqual(turned, matrix);
            Assert.AreEqual("set by the script", tooltip);
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    static string MouseTooltip()
    {
        return (string)typeof(GUI)
            .GetProperty("mouseTooltip", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static)
            .GetValue(null, null);
    }

    // With no control's tooltip under the pointer the tooltip reads as empty, never null; the mouse's own reads as
    // none.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator WithoutATooltipTheTooltipIsEmpty()
    {
        string tooltip = null;
        string mouseTooltip = "";
        GuiScript.Add(() =>
        {
            tooltip = GUI.tooltip;
            mouseTooltip = MouseTooltip();
        });
        yield return null;
        yield return null;
        Assert.AreEqual("", tooltip);
        Assert.IsNull(mouseTooltip);
    }

    // The tooltip of the control under the pointer comes before one a script set; a label of no content draws as
    // empty after a warning, on every pass it is drawn in.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator TheHoveredTooltipComesFirstAndNoContentIsWarnedOf()
    {
        string tooltip = null;
        string mouseTooltip = null;
        Play.CaptureLog();
        GuiScript gui = GuiScript.Add(() =>
        {
            GUI.tooltip = "set by the script";
            GUI.Label(new Rect(0, 0, 10000, 10000), new GUIContent("Label", "hovered"));
            GUI.Label(new Rect(0, 0, 10, 10), (GUIContent)null);
            if (GuiScript.repainting)
            {
                tooltip = GUI.tooltip;
                mouseTooltip = MouseTooltip();
            }
        });
        try
        {
            Device.Touch(0, TouchPhase.Began, 100, 100);
            yield return null;
            yield return null;
            Assert.AreEqual("hovered", tooltip);
            Assert.AreEqual("hovered", mouseTooltip);
            string[] warned = System.Array.FindAll(Play.LoggedMessages(), m => m.Contains("GUIContent is null. Use GUIContent.none."));
            Assert.Greater(warned.Length, 0);
            Device.Touch(0, TouchPhase.Ended, 100, 100);
            yield return null;
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // Three cells of a 100 wide toolbar are snapped to 0 to 33, 33 to 67 and 67 to 100.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator ToolbarCellsSnapToWholePoints()
    {
        int tab = -1;
        GUIStyle plain = null;
        GuiScript.Add(() =>
        {
            if (plain == null)
                plain = new GUIStyle();
            tab = GUI.Toolbar(new Rect(0, 200, 100, 30), tab, new string[] { "A", "B", "C" }, plain);
        });
        yield return null;

        float[] presses = { 33.2f, 66.8f, 67.2f, 32.8f };
        int[] expected = { 1, 1, 2, 0 };
        for (int i = 0; i < presses.Length; i++)
        {
            GuiScript.Queue(EventType.MouseDown, presses[i], 215, 0, 0, KeyCode.None, '\0', EventModifiers.None);
            GuiScript.Queue(EventType.MouseUp, presses[i], 215, 0, 0, KeyCode.None, '\0', EventModifiers.None);
            yield return null;
            Assert.AreEqual(expected[i], tab, "at x " + presses[i]);
        }
    }

    [PlayTest(MaxFrames = 8)]
    public IEnumerator ANullPasswordCountsAsEmpty()
    {
        string password = null;
        int passes = 0;
        GuiScript.Add(() =>
        {
            password = GUI.PasswordField(new Rect(10, 60, 200, 30), password, '*');
            passes++;
        });
        yield return null;

        Device.Touch(0, TouchPhase.Began, 50, 75);
        yield return null;
        Device.Touch(0, TouchPhase.Ended, 50, 75);
        Device.Type("pin");
        yield return null;
        yield return null;
        Assert.Greater(passes, 2);
        Assert.AreEqual("", password, "empty, not null, until the keyboard is done");
        Device.PressKey(Device.Return);
        yield return null;
        yield return null;
        Assert.AreEqual("pin", password);
    }
}
}
