using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class WindowTests
{
    private static IEnumerator Drag(Vector2 from, Vector2 to)
    {
        Device.Touch(0, TouchPhase.Began, from.x, from.y);
        yield return null;
        Device.Touch(0, TouchPhase.Moved, to.x, to.y, from.x, from.y);
        yield return null;
        Device.Touch(0, TouchPhase.Ended, to.x, to.y);
        yield return null;
        yield return null;
    }

    [PlayTest(MaxFrames = 20)]
    public IEnumerator OverlappingWindowsDragAndThePressedOneComesToTheFront()
    {
        Rect first = new Rect(20, 100, 200, 150);
        Rect second = new Rect(120, 180, 200, 150);
        List<int> pressedIn = new List<int>();
        GUI.WindowFunction function = id =>
        {
            if (Event.current.type == EventType.MouseDown)
                pressedIn.Add(id);
            GUI.DragWindow();
        };
        GuiScript gui = GuiScript.Add(() =>
        {
            first = GUI.Window(1, first, function, "One");
            second = GUI.Window(2, second, function, "Two");
        });
        yield return null;
        yield return null;

        yield return gui.StartCoroutine(Drag(new Vector2(40, 110), new Vector2(70, 150)));
        Assert.AreEqual(new Rect(50, 140, 200, 150), first, "dragged by the press");
        Assert.AreEqual(0, GUIUtility.hotControl, "the release lets the window go");
        Assert.AreEqual(new Rect(120, 180, 200, 150), second);

        // Where both windows lie, the one pressed last is in front and takes the press.
        pressedIn.Clear();
        yield return gui.StartCoroutine(Drag(new Vector2(200, 200), new Vector2(210, 200)));
        Assert.AreEqual(new int[] { 1 }, pressedIn.ToArray());
        Assert.AreEqual(new Rect(60, 140, 200, 150), first);

        yield return gui.StartCoroutine(Drag(new Vector2(300, 320), new Vector2(300, 330)));
        pressedIn.Clear();
        yield return gui.StartCoroutine(Drag(new Vector2(200, 220), new Vector2(200, 220)));
        Assert.AreEqual(new int[] { 2 }, pressedIn.ToArray(), "the second came to the front when pressed");
    }

    // A window declared under a scaling GUI matrix takes presses where it is drawn and follows the finger in the
    // matrix's space: twice the scale, half the distance.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator AWindowUnderAScaledMatrixIsDraggedInItsOwnSpace()
    {
        Rect window = new Rect(50, 50, 100, 75);
        GuiScript gui = GuiScript.Add(() =>
        {
            GUI.matrix = Matrix4x4.TRS(Vector3.zero, Quaternion.identity, new Vector3(2, 2, 1));
            window = GUI.Window(1, window, id => GUI.DragWindow(), "");
            GUI.matrix = Matrix4x4.identity;
        });
        try
        {
            yield return null;
            yield return null;
            yield return gui.StartCoroutine(Drag(new Vector2(120, 110), new Vector2(160, 150)));
            Assert.AreEqual(new Rect(70, 70, 100, 75), window);
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // A script sends a window behind the others or brings it before them; the press where they overlap goes to the
    // one in front.
    [PlayTest(MaxFrames = 40)]
    public IEnumerator AScriptSendsAWindowToTheBackAndBringsItToTheFront()
    {
        List<int> pressedIn = new List<int>();
        System.Action<int> order = null;
        GUI.WindowFunction function = id =>
        {
            if (Event.current.type == EventType.MouseDown)
                pressedIn.Add(id);
        };
        GuiScript gui = GuiScript.Add(() =>
        {
            GUI.Window(1, new Rect(20, 100, 200, 150), function, "One");
            GUI.Window(2, new Rect(120, 180, 200, 150), function, "Two");
            if (order != null && Event.current.type == EventType.Layout)
            {
                order(0);
                order = null;
            }
        });
        try
        {
            yield return null;
            yield return null;
            var cases = new[] { new { move = (System.Action<int>)(_ => GUI.BringWindowToBack(1)), front = 2 },
                                new { move = (System.Action<int>)(_ => GUI.BringWindowToFront(1)), front = 1 },
                                new { move = (System.Action<int>)(_ => GUI.BringWindowToFront(2)), front = 2 },
                                new { move = (System.Action<int>)(_ => GUI.BringWindowToBack(2)), front = 1 } };
            foreach (var step in cases)
            {
                order = step.move;
                yield return null;
                yield return null;
                pressedIn.Clear();
                yield return gui.StartCoroutine(Drag(new Vector2(200, 200), new Vector2(200, 200)));
                Assert.AreEqual(new int[] { step.front }, pressedIn.ToArray());
            }
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // Keys go to the window a script focused, and to none once it takes the focus away.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator KeysGoToTheWindowAScriptFocuses()
    {
        List<int> keyedIn = new List<int>();
        System.Action focus = null;
        GUI.WindowFunction function = id =>
        {
            if (Event.current.type == EventType.KeyDown)
                keyedIn.Add(id);
        };
        GuiScript gui = GuiScript.Add(() =>
        {
            GUI.Window(1, new Rect(20, 100, 200, 150), function, "One");
            GUI.Window(2, new Rect(300, 100, 200, 150), function, "Two");
            if (focus != null && Event.current.type == EventType.Layout)
            {
                focus();
                focus = null;
            }
        });
        try
        {
            yield return null;
            var cases = new[] { new { focus = (System.Action)(() => GUI.FocusWindow(2)), keyed = new[] { 2 } },
                                new { focus = (System.Action)(() => GUI.FocusWindow(1)), keyed = new[] { 1 } },
                                new { focus = (System.Action)(() => GUI.UnfocusWindow()), keyed = new int[0] } };
            foreach (var step in cases)
            {
                focus = step.focus;
                yield return null;
                keyedIn.Clear();
                Device.QueueKeyDown('a', EventModifiers.None);
                yield return null;
                Assert.AreEqual(step.keyed, keyedIn.ToArray());
            }
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // Presses go to the modal window alone; a key reaches it first and then, still a key, the script behind.
    [PlayTest(MaxFrames = 14)]
    public IEnumerator AModalWindowKeepsPressesFromWhatLiesBehind()
    {
        int clicks = 0;
        int modalClicks = 0;
        int keysBehind = 0;
        int modalKeys = 0;
        GuiScript gui = GuiScript.Add(() =>
        {
            if (Event.current.type == EventType.KeyDown)
                keysBehind++;
            if (GUI.Button(new Rect(10, 10, 100, 40), "Behind"))
                clicks++;
            GUI.ModalWindow(5, new Rect(200, 200, 200, 150), id =>
            {
                if (Event.current.type == EventType.KeyDown)
                    modalKeys++;
                if (GUI.Button(new Rect(20, 40, 100, 40), "OK"))
                    modalClicks++;
            }, "Sure?");
        });
        yield return null;

        yield return gui.StartCoroutine(Drag(new Vector2(50, 30), new Vector2(50, 30)));
        Assert.AreEqual(0, clicks);

        yield return gui.StartCoroutine(Drag(new Vector2(250, 260), new Vector2(250, 260)));
        Assert.AreEqual(1, modalClicks);

        Device.QueueKeyDown('a', EventModifiers.None);
        yield return null;
        Assert.AreEqual(new[] { 1, 1 }, new[] { modalKeys, keysBehind }, "the modal window's key, then the script's");
    }

    // A window first declared as an ordinary one becomes modal when it is declared modal; while it is, another window
    // declared modal is refused that and stays ordinary.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator AnOrdinaryWindowDeclaredModalBecomesModal()
    {
        int clicks = 0;
        bool modal = false;
        bool hadModal = false;
        GUI.WindowFunction empty = id => { };
        GuiScript gui = GuiScript.Add(() =>
        {
            if (GuiScript.repainting)
                hadModal = GUIUtility.hasModalWindow;
            if (GUI.Button(new Rect(10, 10, 100, 40), "Behind"))
                clicks++;
            GUI.Window(8, new Rect(300, 600, 100, 100), empty, "Other");
            if (modal)
            {
                GUI.ModalWindow(7, new Rect(200, 200, 200, 150), empty, "Now modal");
                GUI.ModalWindow(8, new Rect(300, 600, 100, 100), empty, "Other");
            }
            else
            {
                GUI.Window(7, new Rect(200, 200, 200, 150), empty, "Ordinary");
            }
        });
        try
        {
            yield return null;
            yield return gui.StartCoroutine(Drag(new Vector2(50, 30), new Vector2(50, 30)));
            Assert.AreEqual(1, clicks, "an ordinary window lets the press through beside it");
            Assert.IsFalse(hadModal);

            Play.CaptureLog();
            modal = true;
            yield return null;
            yield return null;
            Assert.IsTrue(hadModal);
            yield return gui.StartCoroutine(Drag(new Vector2(50, 30), new Vector2(50, 30)));
            Assert.AreEqual(1, clicks, "the modal window keeps the press from what lies behind");
            StringAssert.Contains("Attempting to show modal windows at once; the newer windows will not be modal",
                                  string.Join("\n", Play.LoggedMessages()));
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // A press taken inside a window follows the finger out of it: the release far away reaches the window's button,
    // which lets go without a click.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator AControlPressedInAWindowHearsItsReleaseOutside()
    {
        int clicks = 0;
        int hotInWindow = 0;
        GuiScript gui = GuiScript.Add(() =>
        {
            GUI.Window(6, new Rect(100, 100, 200, 150), id =>
            {
                if (GUI.Button(new Rect(20, 40, 100, 40), "OK"))
                    clicks++;
                if (Event.current.type == EventType.Used && GUIUtility.hotControl != 0)
                    hotInWindow = GUIUtility.hotControl;
            }, "W");
        });
        try
        {
            yield return null;
            yield return gui.StartCoroutine(Drag(new Vector2(150, 160), new Vector2(450, 700)));
            Assert.AreNotEqual(0, hotInWindow, "the button took the press");
            Assert.AreEqual(0, GUIUtility.hotControl, "and let go of it");
            Assert.AreEqual(0, clicks);
            yield return gui.StartCoroutine(Drag(new Vector2(150, 160), new Vector2(150, 160)));
            Assert.AreEqual(1, clicks, "a press and release on it clicks");
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // A window's function runs under the skin that was current where the window was declared, whatever skin the
    // script goes on with.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator AWindowRunsUnderTheSkinOfItsDeclaration()
    {
        GUISkin declared = null;
        GUISkin seen = null;
        GuiScript gui = GuiScript.Add(() =>
        {
            if (declared == null)
                declared = new GUISkin();
            GUISkin before = GUI.skin;
            GUI.skin = declared;
            GUI.Window(9, new Rect(10, 10, 100, 100), id => seen = GUI.skin, "W");
            GUI.skin = before;
        });
        try
        {
            yield return null;
            yield return null;
            Assert.IsNotNull(seen);
            Assert.AreSame(declared, seen);
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    [PlayTest(MaxFrames = 6)]
    public IEnumerator ALaidOutWindowTakesItsContentsWidth()
    {
        Rect window = new Rect(10, 10, 100, 100);
        Rect placed = new Rect();
        GUIStyle wide = null;
        GuiScript.Add(() =>
        {
            if (wide == null)
                wide = new GUIStyle();
            window = GUILayout.Window(3, window, id =>
            {
                Rect r = GUILayoutUtility.GetRect(GUIContent.none, wide, GUILayout.Width(350), GUILayout.Height(20));
                GUILayoutUtility.GetRect(GUIContent.none, wide, GUILayout.Width(10), GUILayout.Height(300));
                if (GuiScript.repainting)
                    placed = r;
            }, "Wide");
        });
        yield return null;
        yield return null;
        yield return null;

        Assert.AreEqual(350.0f, placed.width);
        Assert.GreaterOrEqual(window.width, 350.0f, "widened to its content");
        Assert.GreaterOrEqual(window.height, 320.0f, "and heightened");
        Assert.AreEqual(new Vector2(10, 10), new Vector2(window.x, window.y), "where it was");
    }

    // A laid-out window's options size it (here a width of 250 for a window declared 100 wide), and its contents are
    // laid out in its own coordinates, near (0, 0) wherever the window lies.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator ALaidOutWindowTakesItsOptionsAndPlacesItsContentsInItsOwnCoordinates()
    {
        Rect window = new Rect(200, 300, 100, 100);
        Rect placed = new Rect();
        GUIStyle plain = new GUIStyle();
        GuiScript gui = GuiScript.Add(() =>
        {
            window = GUILayout.Window(5, window, id =>
            {
                Rect r = GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(50), GUILayout.Height(20));
                if (GuiScript.repainting)
                    placed = r;
            }, "Sized", GUILayout.Width(250));
        });
        try
        {
            yield return null;
            yield return null;
            yield return null;
            Assert.AreEqual(250.0f, window.width);
            Assert.AreEqual(50.0f, placed.width);
            Assert.Less(placed.x, 100.0f, "in the window's coordinates");
            Assert.Less(placed.y, 100.0f, "in the window's coordinates");
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // A laid-out window calls its function with its own ID and lays its contents out inside the padding of the skin's
    // window style.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator ALaidOutWindowPlacesItsContentsInsideTheSkinsWindowPadding()
    {
        Rect window = new Rect(200, 300, 100, 100);
        Rect placed = new Rect();
        int calledWith = -1;
        GUISkin skin = null;
        GUIStyle plain = new GUIStyle();
        GuiScript gui = GuiScript.Add(() =>
        {
            if (skin == null)
            {
                skin = new GUISkin();
                skin.window.padding.left = 7;
                skin.window.padding.top = 21;
            }
            GUI.skin = skin;
            window = GUILayout.Window(8, window, id =>
            {
                calledWith = id;
                Rect r = GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(50), GUILayout.Height(20));
                if (GuiScript.repainting)
                    placed = r;
            }, "Padded");
        });
        try
        {
            yield return null;
            yield return null;
            yield return null;
            Assert.AreEqual(8, calledWith);
            Assert.AreEqual(new Rect(7, 21, 50, 20), placed);
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // Every form of the window and of the modal window, by picture, content or text with a style, calls its
    // function with its ID and hands it a press on its own rectangle: the windows side by side, then each modal form
    // alone.
    [PlayTest(MaxFrames = 80)]
    public IEnumerator EveryFormOfTheWindowsHearsAPressOnItsOwnRectangle()
    {
        Texture2D picture = new Texture2D(2, 2);
        var pressedIn = new List<int>();
        GUI.WindowFunction function = id =>
        {
            if (Event.current.type == EventType.MouseDown)
                pressedIn.Add(id);
        };
        var forms = new System.Func<int, Rect, Rect>[] {
            (id, r) => GUI.Window(id, r, function, picture),
            (id, r) => GUI.Window(id, r, function, new GUIContent("b")),
            (id, r) => GUI.Window(id, r, function, "c", GUI.skin.window),
            (id, r) => GUI.Window(id, r, function, picture, GUI.skin.window),
        };
        var modalForms = new System.Func<int, Rect, Rect>[] {
            (id, r) => GUI.ModalWindow(id, r, function, picture),
            (id, r) => GUI.ModalWindow(id, r, function, new GUIContent("f")),
            (id, r) => GUI.ModalWindow(id, r, function, "g", GUI.skin.window),
            (id, r) => GUI.ModalWindow(id, r, function, picture, GUI.skin.window),
            (id, r) => GUI.ModalWindow(id, r, function, new GUIContent("i"), GUI.skin.window),
        };
        int modal = -1;
        GuiScript gui = GuiScript.Add(() =>
        {
            for (int i = 0; i < forms.Length; ++i)
                forms[i](20 + i, new Rect(10, 10 + 120 * i, 150, 100));
            if (modal >= 0)
                modalForms[modal](40 + modal, new Rect(300, 10 + 120 * modal, 150, 100));
        });
        try
        {
            yield return null;
            yield return null;
            for (int i = 0; i < forms.Length; ++i)
            {
                pressedIn.Clear();
                yield return gui.StartCoroutine(Drag(new Vector2(80, 60 + 120 * i), new Vector2(80, 60 + 120 * i)));
                Assert.AreEqual(new[] { 20 + i }, pressedIn.ToArray(), "window form " + i);
            }
            for (int i = 0; i < modalForms.Length; ++i)
            {
                modal = i;
                yield return null;
                yield return null;
                pressedIn.Clear();
                yield return gui.StartCoroutine(Drag(new Vector2(370, 60 + 120 * i), new Vector2(370, 60 + 120 * i)));
                Assert.AreEqual(new[] { 40 + i }, pressedIn.ToArray(), "modal form " + i);
            }
        }
        finally
        {
            Play.DestroyGameObject(gui);
            Object.DestroyImmediate(picture);
        }
    }

    // A script may hand the event to the windows itself in the middle of its own layout, inside a group: the windows
    // lay out or take a press in their own caches, and the script's next controls are placed in the script's layout,
    // in the group, after it and in a later area, as if they had not.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator AScriptThatRunsTheWindowsItselfKeepsItsOwnLayout()
    {
        GUIStyle plain = new GUIStyle();
        var placed = new Dictionary<EventType, Rect[]>();
        int windowCalls = 0;
        GuiScript gui = GuiScript.Add(() =>
        {
            Rect first = GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(80), GUILayout.Height(30));
            GUILayout.BeginVertical();
            GUI.Window(6, new Rect(200, 400, 150, 100), id =>
            {
                ++windowCalls;
                GUILayout.BeginVertical();
                GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(120), GUILayout.Height(70));
                GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(120), GUILayout.Height(70));
                GUILayout.EndVertical();
            }, "W");
            GUI.BeginWindows(0, 0);
            GUI.EndWindows();
            Rect inGroup = GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(60), GUILayout.Height(20));
            GUILayout.EndVertical();
            Rect after = GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(40), GUILayout.Height(10));
            GUILayout.BeginArea(new Rect(300, 50, 100, 100));
            Rect inArea = GUILayoutUtility.GetRect(GUIContent.none, plain, GUILayout.Width(30), GUILayout.Height(10));
            GUILayout.EndArea();
            EventType type = Event.current.type;
            if (type == EventType.Repaint || type == EventType.MouseDown)
                placed[type] = new[] { first, inGroup, after, inArea };
        });
        try
        {
            yield return null;
            yield return null;
            Device.Touch(0, TouchPhase.Began, 250, 450);
            yield return null;
            Device.Touch(0, TouchPhase.Ended, 250, 450);
            yield return null;
            yield return null;
            Assert.Greater(windowCalls, 0, "the windows ran");
            Rect[] painted = placed[EventType.Repaint];
            Assert.AreEqual(new Rect(painted[0].x, painted[0].yMax, 60, 20), painted[1], "in the group, under the first");
            Assert.AreEqual(new Rect(painted[0].x, painted[1].yMax, 40, 10), painted[2], "after the group");
            Assert.AreEqual(new Rect(0, 0, 30, 10), painted[3], "an area of the script's is laid out with the script");
            Assert.AreEqual(painted, placed[EventType.MouseDown], "the press finds the same places");
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    static Texture2D Plain(Color color)
    {
        var texture = new Texture2D(2, 2);
        for (int y = 0; y < 2; ++y)
        {
            for (int x = 0; x < 2; ++x)
                texture.SetPixel(x, y, color);
        }
        texture.Apply();
        return texture;
    }

    // A group moves what is drawn inside it to its rectangle and clips it to its edges; a style given with or without
    // a text, an image or a content paints the group's background. Read back from the screen, y from the top.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator AGroupPlacesAndClipsItsContentsAndEveryFormWithAStyleDrawsItsBackground()
    {
        OffscreenDevice.Open(540, 960);
        Texture2D black = Plain(Color.black);
        Texture2D white = Plain(Color.white);
        // The skin's box paints a grey frame.
        var forms = new System.Action<Rect>[] {
            r => GUI.BeginGroup(r, GUI.skin.box),
            r => GUI.BeginGroup(r, "", GUI.skin.box),
            r => GUI.BeginGroup(r, (Texture)null, GUI.skin.box),
            r => GUI.BeginGroup(r, new GUIContent(""), GUI.skin.box),
        };
        GuiScript gui = GuiScript.Add(() =>
        {
            GUI.DrawTexture(new Rect(0, 0, 540, 960), black);
            GUI.BeginGroup(new Rect(100, 100, 200, 100));
            GUI.DrawTexture(new Rect(10, 10, 40, 40), white);
            // Past the group's right edge at 300.
            GUI.DrawTexture(new Rect(180, 10, 100, 40), white);
            GUI.EndGroup();
            for (int i = 0; i < forms.Length; ++i)
            {
                forms[i](new Rect(20 + 130 * i, 300, 100, 50));
                GUI.EndGroup();
            }
        });
        try
        {
            yield return null;
            yield return null;
            System.Func<int, int, Color32> at = (x, y) => OffscreenDevice.ReadPixel(null, x, 960 - 1 - y);
            Assert.AreEqual(new Color32(255, 255, 255, 255), at(130, 130), "inside the group, moved with it");
            Assert.AreEqual(new Color32(0, 0, 0, 255), at(30, 30), "nothing where the group's origin would be");
            Assert.AreEqual(new Color32(255, 255, 255, 255), at(290, 130), "up to the group's edge");
            Assert.AreEqual(new Color32(0, 0, 0, 255), at(320, 130), "clipped past it");
            for (int i = 0; i < forms.Length; ++i)
            {
                Color32 box = at(70 + 130 * i, 325);
                Assert.Greater(box.r + box.g + box.b, 60, "the background of form " + i);
            }
        }
        finally
        {
            Play.DestroyGameObject(gui);
            OffscreenDevice.Close();
        }
    }

    // The windows are drawn from the back to the front: where two overlap, the one in front shows, and a script that
    // brings the other to the front shows that one. Read back from the screen, y from the top.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator WhereWindowsOverlapTheOneInFrontIsDrawnOverTheOther()
    {
        OffscreenDevice.Open(540, 960);
        Texture2D white = Plain(Color.white);
        Texture2D green = Plain(Color.green);
        bool bringSecond = false;
        GuiScript gui = GuiScript.Add(() =>
        {
            GUI.Window(1, new Rect(100, 100, 200, 150), id => GUI.DrawTexture(new Rect(0, 0, 200, 150), white), "");
            GUI.Window(2, new Rect(200, 150, 200, 150), id => GUI.DrawTexture(new Rect(0, 0, 200, 150), green), "");
            if (bringSecond && Event.current.type == EventType.Layout)
            {
                GUI.BringWindowToFront(2);
                bringSecond = false;
            }
        });
        try
        {
            yield return null;
            yield return null;
            Assert.AreEqual(new Color32(255, 255, 255, 255), OffscreenDevice.ReadPixel(null, 250, 960 - 1 - 200),
                            "the first declared is in front");
            bringSecond = true;
            yield return null;
            yield return null;
            Assert.AreEqual(new Color32(0, 255, 0, 255), OffscreenDevice.ReadPixel(null, 250, 960 - 1 - 200),
                            "the second, brought to the front");
        }
        finally
        {
            Play.DestroyGameObject(gui);
            OffscreenDevice.Close();
        }
    }

    // A control below a window shows no hover while the window covers the mouse, and shows it once the window has
    // moved away: compared with the same style drawn plain below it. Read back from the screen, y from the top.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator AControlBelowAWindowShowsNoHoverWhereTheWindowCoversTheMouse()
    {
        OffscreenDevice.Open(540, 960);
        float windowX = 100;
        GuiScript gui = GuiScript.Add(() =>
        {
            GUI.Window(4, new Rect(windowX, 100, 100, 100), id => { }, "", GUIStyle.none);
            int control = GUIUtility.GetControlID(FocusType.Passive);
            if (Event.current.type != EventType.Repaint)
                return;
            GUI.skin.button.Draw(new Rect(50, 50, 300, 300), GUIContent.none, control);
            GUI.skin.button.Draw(new Rect(50, 400, 300, 300), GUIContent.none, false, false, false, false);
        });
        try
        {
            GuiScript.Queue(EventType.MouseMove, 150, 150, 0, 0, KeyCode.None, '\0', EventModifiers.None);
            foreach (bool covered in new[] { true, false })
            {
                windowX = covered ? 100 : 400;
                yield return null;
                yield return null;
                Color32 control = OffscreenDevice.ReadPixel(null, 300, 960 - 1 - 300);
                Color32 plain = OffscreenDevice.ReadPixel(null, 300, 960 - 1 - 650);
                Assert.AreEqual(covered, control.Equals(plain), covered ? "covered: no hover" : "uncovered: hover");
            }
        }
        finally
        {
            Play.DestroyGameObject(gui);
            OffscreenDevice.Close();
        }
    }

    // A window painted under the finger tells the GUI that it used the mouse (so the objects below hear nothing of
    // it); one painted beside the finger does not. Read by a script in front, which paints after the windows.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator AWindowPaintedUnderTheFingerUsesTheMouse()
    {
        var mouseUsed = typeof(GUIUtility).GetProperty(
            "mouseUsed", System.Reflection.BindingFlags.Static | System.Reflection.BindingFlags.NonPublic);
        float windowX = 100;
        bool usedAtRepaint = false;
        GuiScript behind = GuiScript.Add(() =>
        {
            GUI.Window(3, new Rect(windowX, 100, 200, 150), id => { }, "");
        });
        GuiScript front = GuiScript.Add(() =>
        {
            GUI.depth = -1;
            if (Event.current.type == EventType.Repaint)
                usedAtRepaint = (bool)mouseUsed.GetValue(null, null);
        });
        try
        {
            foreach (bool over in new[] { true, false })
            {
                windowX = over ? 100 : 320;
                yield return null;
                Device.Touch(0, TouchPhase.Began, 150, 150);
                yield return null;
                yield return null;
                Assert.AreEqual(over, usedAtRepaint, over ? "under the finger" : "beside it");
                Device.Touch(0, TouchPhase.Ended, 150, 150);
                yield return null;
            }
        }
        finally
        {
            Play.DestroyGameObject(behind);
            Play.DestroyGameObject(front);
        }
    }

    // The title given at each declaration is written in the frame's title bar: a long one changes it, and an empty
    // one declared after it leaves the bar as bare as before.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator EachDeclarationsTitleIsWrittenInTheFrame()
    {
        OffscreenDevice.Open(540, 960);
        Texture2D black = Plain(Color.black);
        string title = "";
        GuiScript gui = GuiScript.Add(() =>
        {
            GUI.DrawTexture(new Rect(0, 0, 540, 960), black);
            GUI.Window(4, new Rect(100, 100, 300, 150), id => { }, title);
        });
        System.Func<string> titleBar = () =>
        {
            var row = new System.Text.StringBuilder();
            for (int y = 100; y < 124; y += 2)
            {
                for (int x = 104; x < 396; x += 2)
                    row.Append(OffscreenDevice.ReadPixel(null, x, 960 - 1 - y).r).Append(' ');
            }
            return row.ToString();
        };
        try
        {
            var bars = new List<string>();
            foreach (string step in new[] { "", "MMMMMMMMMMMMMMMMMMMM", "" })
            {
                title = step;
                yield return null;
                yield return null;
                bars.Add(titleBar());
            }
            Assert.AreNotEqual(bars[0], bars[1], "the long title shows");
            Assert.AreEqual(bars[0], bars[2], "and goes with the next declaration");
        }
        finally
        {
            Play.DestroyGameObject(gui);
            OffscreenDevice.Close();
        }
    }

    // A window's frame takes the GUI colour and enabled flag in force where it is declared, not those the script
    // leaves behind, and is drawn on while the window has the focus; its contents start from white and enabled again.
    // Read back from the screen: the skin's title bar at (200, 108), the contents at (170, 170).
    [PlayTest(MaxFrames = 10)]
    public IEnumerator TheFrameTakesTheColoursOfItsDeclarationAndTheContentsStartWhite()
    {
        OffscreenDevice.Open(540, 960);
        Texture2D black = Plain(Color.black);
        Texture2D white = Plain(Color.white);
        Color declaredColor = Color.white;
        bool declaredEnabled = true;
        bool focused = false;
        GuiScript gui = GuiScript.Add(() =>
        {
            if (focused)
                GUI.FocusWindow(4);
            else
                GUI.UnfocusWindow();
            GUI.DrawTexture(new Rect(0, 0, 540, 960), black);
            GUI.color = declaredColor;
            GUI.enabled = declaredEnabled;
            GUI.Window(4, new Rect(100, 100, 200, 150), id =>
            {
                GUI.DrawTexture(new Rect(50, 50, 40, 40), white);
            }, "");
            GUI.color = Color.white;
            GUI.enabled = true;
        });
        try
        {
            Color32 plain = new Color32();
            foreach (string step in new[] { "white", "green", "disabled", "focused" })
            {
                declaredColor = step == "green" ? Color.green : Color.white;
                declaredEnabled = step != "disabled";
                focused = step == "focused";
                yield return null;
                yield return null;
                Color32 frame = OffscreenDevice.ReadPixel(null, 200, 960 - 1 - 108);
                Color32 contents = OffscreenDevice.ReadPixel(null, 170, 960 - 1 - 170);
                Assert.AreEqual(new Color32(255, 255, 255, 255), contents, step + ": the contents, white");
                if (step == "white")
                {
                    plain = frame;
                    Assert.Greater(plain.b, 60, "the skin's frame shows over the black");
                }
                else if (step == "green")
                {
                    Assert.Less(frame.b, 8, "the frame, tinted green");
                    Assert.AreEqual(plain.g, frame.g, 8);
                }
                else if (step == "disabled")
                {
                    Assert.AreEqual(plain.b / 2, frame.b, 12, "the frame, disabled, at half strength");
                }
                else
                {
                    Assert.AreNotEqual(plain.ToString(), frame.ToString(), "the focused window's frame is drawn on");
                }
            }
        }
        finally
        {
            Play.DestroyGameObject(gui);
            OffscreenDevice.Close();
        }
    }
}
}
