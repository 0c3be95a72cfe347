using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// A script's GUI pass through the real player loop, fed by fingers on the device's screen.
public class GUIPassTests
{
    ButtonProbe probe;

    [SetUp]
    public void Place()
    {
        Device.UseScreen();
        probe = (ButtonProbe)Play.AddScript("Buttons", typeof(ButtonProbe));
    }

    [TearDown]
    public void Remove() { Play.DestroyGameObject(probe); }

    [PlayTest(MaxFrames = 6)]
    public IEnumerator ATapOnTheButtonClicksItOnce()
    {
        yield return null;
        Device.Touch(1, TouchPhase.Began, 150, 150);
        yield return null;
        Assert.AreEqual(0, probe.clicks, "pressed, not yet released");
        Assert.Greater(probe.hotDuringPress, 0, "the button owns the mouse while pressed");
        StringAssert.Contains("Layout MouseDown", probe.events, "each event comes after its layout pass");

        Device.Touch(1, TouchPhase.Ended, 150, 150);
        yield return null;
        Assert.AreEqual(1, probe.clicks);
        Assert.AreEqual(0, GUIUtility.hotControl);
        yield return null;
        Assert.AreEqual(1, probe.clicks, "the far-away release clicks nothing");
    }

    // The flag that a text field has the keyboard reads back as set and is cleared by the GUI's repaint, which a
    // field still focused sets again.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator TheTextFieldFlagReadsBackAndTheRepaintClearsIt()
    {
        var flag = typeof(GUIUtility).GetProperty(
            "textFieldInput", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static);
        GuiScript gui = GuiScript.Add(() => { });
        try
        {
            yield return null;
            foreach (bool value in new[] { true, false, true })
            {
                flag.SetValue(null, value, null);
                Assert.AreEqual(value, flag.GetValue(null, null));
            }
            yield return null;
            Assert.AreEqual(false, flag.GetValue(null, null), "the repaint cleared it");
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    [PlayTest(MaxFrames = 6)]
    public IEnumerator APressOutsideOrAReleaseOutsideClicksNothing()
    {
        Device.Touch(1, TouchPhase.Began, 20, 20);
        yield return null;
        Device.Touch(1, TouchPhase.Moved, 150, 150, 20, 20);
        yield return null;
        Device.Touch(1, TouchPhase.Ended, 150, 150);
        yield return null;
        Assert.AreEqual(0, probe.clicks, "pressed outside");

        Device.Touch(2, TouchPhase.Began, 150, 150);
        yield return null;
        Device.Touch(2, TouchPhase.Moved, 400, 700, 150, 150);
        yield return null;
        Device.Touch(2, TouchPhase.Ended, 400, 700);
        yield return null;
        Assert.AreEqual(0, probe.clicks, "released outside");
        StringAssert.Contains("MouseDrag", probe.events);
    }

    // An exit request is known as one on its own or inside one other exception, and no deeper.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator LeavingThePassWithExitGUIIsNoErrorAndTheNextEventStillComes()
    {
        probe.exitInLayout = true;
        int clicks = 0;
        foreach (int wrapping in new[] { 0, 1, 2 })
        {
            probe.exitWrapping = wrapping;
            probe.events = "";
            Play.CaptureLog();
            Device.Touch(1, TouchPhase.Began, 150, 150);
            yield return null;
            bool logged = false;
            foreach (string message in Play.LoggedMessages())
                logged |= message.Contains("Exception");
            Assert.AreEqual(wrapping == 2, logged, "an error logged, with the exit wrapped " + wrapping + " deep");
            StringAssert.Contains("Layout MouseDown", probe.events, "wrapped " + wrapping + " deep");
            Assert.Throws<System.ArgumentException>(() => GUILayout.Label("L"),
                                                    "the left pass ended, wrapped " + wrapping + " deep");
            Device.Touch(1, TouchPhase.Ended, 150, 150);
            yield return null;
            if (wrapping < 2)
                Assert.AreEqual(++clicks, probe.clicks, "wrapped " + wrapping + " deep");
        }
    }

    // The text cursor blinks from the real time of the last press, release or key down that was queued; the other
    // events leave that time alone.
    [PlayTest(MaxFrames = 40)]
    public IEnumerator ThePressTheReleaseAndAKeyDownMarkTheLastInputTime()
    {
        var lastInput = typeof(GUIStyle).GetMethod("Internal_GetCursorFlashOffset",
                                                   System.Reflection.BindingFlags.NonPublic |
                                                       System.Reflection.BindingFlags.Static);
        var types = new[] { EventType.MouseDown, EventType.KeyUp, EventType.MouseUp, EventType.ScrollWheel,
                            EventType.KeyDown, EventType.MouseDrag, EventType.MouseMove };
        foreach (EventType type in types)
        {
            float before = (float)lastInput.Invoke(null, null);
            while (Time.realtimeSinceStartup <= before + 0.01f)
                yield return null;
            float queuedFrom = Time.realtimeSinceStartup;
            GuiScript.Queue(type, 150, 150, 0, 0, KeyCode.None, '\0', EventModifiers.None);
            float queuedUntil = Time.realtimeSinceStartup;
            float after = (float)lastInput.Invoke(null, null);
            bool marks = type == EventType.MouseDown || type == EventType.MouseUp || type == EventType.KeyDown;
            if (marks)
                Assert.That(after >= queuedFrom && after <= queuedUntil, type + " at " + after + ", queued from " +
                                                                          queuedFrom + " until " + queuedUntil);
            else
                Assert.AreEqual(before, after, type.ToString());
            yield return null;
        }
    }

    // Ten keys queued in one frame reach the scripts in that frame in the order they came, and a key that a script
    // queues while they are handed out follows them in the same frame.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator QueuedEventsAreAllHandledInOrderWithThoseQueuedMeanwhile()
    {
        string heard = "";
        int frameHeard = -1;
        GuiScript gui = GuiScript.Add(() =>
        {
            Event current = Event.current;
            if (current.type != EventType.KeyDown)
                return;
            heard += current.character;
            frameHeard = Play.frame;
            if (current.character == '0')
                GuiScript.Queue(EventType.KeyDown, 0, 0, 0, 0, KeyCode.None, 'x', EventModifiers.None);
        });
        try
        {
            yield return null;
            for (char key = '0'; key <= '9'; ++key)
                GuiScript.Queue(EventType.KeyDown, 0, 0, 0, 0, KeyCode.None, key, EventModifiers.None);
            int frame = Play.frame;
            yield return null;
            Assert.AreEqual("0123456789x", heard);
            Assert.AreEqual(frame + 1, frameHeard, "all in the next frame");
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // A queued event starts from the mouse use that the last event left: after a repaint with the mouse over a box the
    // GUI counts the mouse as used, after one beside it not.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator AnEventStartsWithTheMouseUseTheRepaintBeforeItLeft()
    {
        var mouseUsed = typeof(GUIUtility).GetProperty(
            "mouseUsed", System.Reflection.BindingFlags.Static | System.Reflection.BindingFlags.NonPublic);
        bool usedAtKey = false;
        GuiScript gui = GuiScript.Add(() =>
        {
            if (Event.current.type == EventType.Repaint)
                GUI.Box(new Rect(0, 0, 200, 200), "");
            else if (Event.current.type == EventType.KeyDown)
                usedAtKey = (bool)mouseUsed.GetValue(null, null);
        });
        try
        {
            foreach (bool over in new[] { true, false, true })
            {
                float at = over ? 50 : 400;
                GuiScript.Queue(EventType.MouseMove, at, at, 0, 0, KeyCode.None, '\0', EventModifiers.None);
                yield return null;
                yield return null;
                GuiScript.Queue(EventType.KeyDown, at, at, 0, 0, KeyCode.None, 'k', EventModifiers.None);
                yield return null;
                Assert.AreEqual(over, usedAtKey, over ? "over the box" : "beside it");
            }
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // The end of a script's pass lays its layout out on the layout event only: within the screen in mode 1, over the
    // whole screen in mode 2, not at all in mode 0 or any other; and on every event it points the layout back at the
    // script's own cache, as a window function may have left another one current.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator TheEndOfAPassLaysOutByItsModeOnTheLayoutEventOnly()
    {
        const System.Reflection.BindingFlags hidden =
            System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static;
        var endGUI = typeof(GUIUtility).GetMethod("EndGUI", hidden);
        var select = typeof(GUILayoutUtility).GetMethod("SelectIDList", hidden);
        var current = typeof(GUILayoutUtility).GetField("current", hidden);
        var topLevel = current.FieldType.GetField(
            "topLevel", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance);
        var rect = topLevel.FieldType.GetField("rect");
        var widths = new System.Collections.Generic.Dictionary<string, float>();
        var heights = new System.Collections.Generic.Dictionary<string, float>();
        bool reselected = true;
        GuiScript gui = GuiScript.Add(() =>
        {
            EventType type = Event.current.type;
            if (type != EventType.Layout && type != EventType.Repaint)
                return;
            GUILayout.Label("", GUILayout.Width(100), GUILayout.Height(20));
            object own = topLevel.GetValue(current.GetValue(null));
            foreach (int mode in new[] { 0, 1, 2, 5 })
            {
                rect.SetValue(own, new Rect(0, 0, -1, -1));
                endGUI.Invoke(null, new object[] { mode });
                widths[type + " " + mode] = ((Rect)rect.GetValue(own)).width;
                heights[type + " " + mode] = ((Rect)rect.GetValue(own)).height;
                select.Invoke(null, new object[] { 424242, true });
                endGUI.Invoke(null, new object[] { mode });
                reselected &= topLevel.GetValue(current.GetValue(null)) == own;
            }
        });
        try
        {
            yield return null;
            yield return null;
            Assert.IsTrue(reselected, "the script's own cache selected again");
            Assert.AreEqual(-1f, widths["Layout 0"]);
            Assert.That(widths["Layout 1"] > 0 && widths["Layout 1"] < Screen.width, "within the screen");
            Assert.AreEqual((float)Screen.width, widths["Layout 2"], "the whole screen");
            Assert.AreEqual(20f, heights["Layout 1"], "as tall as the label");
            Assert.AreEqual((float)Screen.height, heights["Layout 2"], "the whole screen");
            Assert.AreEqual(-1f, widths["Layout 5"]);
            foreach (int mode in new[] { 0, 1, 2, 5 })
                Assert.AreEqual(-1f, widths["Repaint " + mode], "no layout on a repaint, mode " + mode);
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // Without an exception there is no request to leave the pass.
    [Test]
    public void NoExceptionIsNoExitRequest()
    {
        var end = typeof(GUIUtility).GetMethod(
            "EndGUIFromException", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static);
        Assert.AreEqual(false, end.Invoke(null, new object[] { null }));
    }

    // Every form of asking for a control ID hands its hint on: none or an empty text is 0, a text its content's hash,
    // and a rectangle changes nothing. Forms of one hint asked in turn, one form an event, keep one ID.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator EveryFormOfAskingForAControlIDHandsOnItsHint()
    {
        var at = new Rect(1, 2, 3, 4);
        var byHint = new System.Func<int>[][] {
            new System.Func<int>[] {
                () => GUIUtility.GetControlID(0, FocusType.Passive),
                () => GUIUtility.GetControlID(FocusType.Passive),
                () => GUIUtility.GetControlID(new GUIContent(""), FocusType.Passive),
                () => GUIUtility.GetControlID(FocusType.Passive, at),
                () => GUIUtility.GetControlID(0, FocusType.Passive, at),
                () => GUIUtility.GetControlID(new GUIContent(""), FocusType.Passive, at) },
            new System.Func<int>[] {
                () => GUIUtility.GetControlID(7, FocusType.Passive),
                () => GUIUtility.GetControlID(7, FocusType.Passive, at) },
            new System.Func<int>[] {
                () => GUIUtility.GetControlID("play".GetHashCode() * 37, FocusType.Passive),
                () => GUIUtility.GetControlID(new GUIContent("play"), FocusType.Passive),
                () => GUIUtility.GetControlID(new GUIContent("play"), FocusType.Passive, at) },
        };
        var seen = new System.Collections.Generic.List<int>[byHint.Length];
        for (int hint = 0; hint < byHint.Length; ++hint)
            seen[hint] = new System.Collections.Generic.List<int>();
        int turn = 0;
        GuiScript gui = GuiScript.Add(() =>
        {
            for (int hint = 0; hint < byHint.Length; ++hint)
                seen[hint].Add(byHint[hint][turn % byHint[hint].Length]());
            ++turn;
        });
        try
        {
            while (turn < 12)
                yield return null;
            for (int hint = 0; hint < byHint.Length; ++hint)
                Assert.AreEqual(1, new System.Collections.Generic.HashSet<int>(seen[hint]).Count, "hint " + hint);
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // A mouse move is never handed to the scripts, but the next repaint takes place where it went; an ignored event
    // is neither handed on nor moves the repaint.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator AMouseMoveIsNoEventButMovesTheNextRepaint()
    {
        yield return null;
        probe.events = "";
        Vector2 repaintedAt = Vector2.zero;
        GuiScript gui = GuiScript.Add(() =>
        {
            if (GuiScript.repainting)
                repaintedAt = Event.current.mousePosition;
        });
        try
        {
            GuiScript.Queue(EventType.MouseMove, 123, 45, 5, 5, KeyCode.None, '\0', EventModifiers.None);
            yield return null;
            yield return null;
            StringAssert.DoesNotContain("MouseMove", probe.events);
            Assert.AreEqual(new Vector2(123, 45), repaintedAt);

            GuiScript.Queue(EventType.Ignore, 300, 300, 0, 0, KeyCode.None, '\0', EventModifiers.None);
            yield return null;
            yield return null;
            StringAssert.DoesNotContain("Ignore", probe.events);
            Assert.AreEqual(new Vector2(123, 45), repaintedAt, "an ignored event is not where the GUI paints");
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }
}
}
