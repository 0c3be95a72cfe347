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
            Device.Touch(1, TouchPhase.Ended, 150, 150);
            yield return null;
            if (wrapping < 2)
                Assert.AreEqual(++clicks, probe.clicks, "wrapped " + wrapping + " deep");
        }
    }

    // A mouse move is never handed to the scripts, but the next repaint takes place where it went.
    [PlayTest(MaxFrames = 4)]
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
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }
}
}
