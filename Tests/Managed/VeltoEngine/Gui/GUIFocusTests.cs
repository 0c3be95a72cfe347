using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// Two controls that can take the keyboard, the second asked for with its rectangle, and one that cannot; remembers
// their IDs and what the key events did.
public class FocusProbe : MonoBehaviour
{
    public int first;
    public int second;
    public bool useKeys;
    public bool useClicks;
    public bool focusFirst;

    void OnGUI()
    {
        first = GUIUtility.GetControlID(FocusType.Keyboard);
        GUIUtility.GetControlID(FocusType.Passive);
        second = GUIUtility.GetControlID(FocusType.Keyboard, new Rect(10, 10, 100, 20));
        if (focusFirst)
            GUIUtility.keyboardControl = first;
        focusFirst = false;
        EventType type = Event.current.type;
        if ((useKeys && type == EventType.KeyDown) || (useClicks && type == EventType.MouseDown))
            Event.current.Use();
    }
}

// Tab and Shift+Tab that no script uses move the keyboard focus through the focusable controls of every script.
public class GUIFocusTests
{
    FocusProbe upper;
    FocusProbe lower;

    [SetUp]
    public void Place()
    {
        upper = (FocusProbe)Play.AddScript("upper", typeof(FocusProbe));
        lower = (FocusProbe)Play.AddScript("lower", typeof(FocusProbe));
    }

    [TearDown]
    public void Remove()
    {
        Play.DestroyGameObject(upper);
        Play.DestroyGameObject(lower);
    }

    static void PressTab(bool shift)
    {
        Device.QueueKeyDown('\t', shift ? EventModifiers.Shift : EventModifiers.None);
    }

    [PlayTest(MaxFrames = 10)]
    public IEnumerator TabWalksForwardAcrossScriptsAndShiftTabWalksBack()
    {
        yield return null;
        PressTab(false);
        yield return null;
        Assert.AreEqual(upper.first, GUIUtility.keyboardControl);
        PressTab(false);
        PressTab(false);
        yield return null;
        Assert.AreEqual(lower.first, GUIUtility.keyboardControl, "two tabs in one frame, in order");
        PressTab(true);
        yield return null;
        Assert.AreEqual(upper.second, GUIUtility.keyboardControl);
        PressTab(true);
        PressTab(true);
        yield return null;
        Assert.AreEqual(lower.second, GUIUtility.keyboardControl, "back from the first, around to the last");

        const char kBackTab = (char)25;
        Device.QueueKeyDown(kBackTab, EventModifiers.None);
        yield return null;
        Assert.AreEqual(upper.first, GUIUtility.keyboardControl, "the back-tab character is a tab too");
        Device.QueueKeyDown(kBackTab, EventModifiers.Shift);
        yield return null;
        Assert.AreEqual(lower.second, GUIUtility.keyboardControl, "and with shift goes back");
    }

    [PlayTest(MaxFrames = 8)]
    public IEnumerator AUsedTabOrClickMovesNothingAndAClickOnNothingDropsTheFocus()
    {
        yield return null;
        PressTab(false);
        yield return null;
        int focused = GUIUtility.keyboardControl;
        Assert.AreNotEqual(0, focused);
        upper.useKeys = true;
        PressTab(false);
        yield return null;
        Assert.AreEqual(focused, GUIUtility.keyboardControl);
        Device.UseScreen();
        lower.useClicks = true;
        Device.Touch(1, TouchPhase.Began, 10, 10);
        yield return null;
        Assert.AreEqual(focused, GUIUtility.keyboardControl, "a click that a script takes keeps the focus");
        Device.Touch(1, TouchPhase.Ended, 10, 10);
        yield return null;
        lower.useClicks = false;
        Device.Touch(1, TouchPhase.Began, 10, 10);
        yield return null;
        Assert.AreEqual(0, GUIUtility.keyboardControl);
        Device.Touch(1, TouchPhase.Ended, 10, 10);
    }

    // Without a script that uses the layout system no script takes part in Tab, and the focus stays where it was.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator TabMovesNothingWhenNoScriptUsesTheLayout()
    {
        upper.useGUILayout = false;
        lower.useGUILayout = false;
        upper.focusFirst = true;
        PressTab(false);
        yield return null;
        Assert.AreNotEqual(0, upper.first);
        Assert.AreEqual(upper.first, GUIUtility.keyboardControl);
        PressTab(false);
        yield return null;
        Assert.AreEqual(upper.first, GUIUtility.keyboardControl);
    }

    int outside;
    int first;
    int second;
    string focusName;
    string focusedName;

    // A script with one focusable control, and a window of two; the window's first is named "deep".
    GuiScript AddWindowOfTwo()
    {
        return GuiScript.Add(() =>
        {
            outside = GUIUtility.GetControlID(FocusType.Keyboard);
            GUI.Window(3, new Rect(100, 100, 200, 150), id =>
            {
                GUI.SetNextControlName("deep");
                first = GUIUtility.GetControlID(FocusType.Keyboard);
                second = GUIUtility.GetControlID(FocusType.Keyboard);
            }, "W");
            if (focusName != null)
                GUI.FocusControl(focusName);
            focusName = null;
            focusedName = GUI.GetNameOfFocusedControl();
        });
    }

    // Focused by a press or by the name of one of its controls, a window keeps Tab to its own controls, around and
    // back to its first.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator TabInAWindowFocusedByAPressStaysInsideIt() { return TabStaysInsideTheFocusedWindow(false); }

    [PlayTest(MaxFrames = 12)]
    public IEnumerator TabInAWindowFocusedByTheNameOfAControlStaysInsideIt()
    {
        return TabStaysInsideTheFocusedWindow(true);
    }

    IEnumerator TabStaysInsideTheFocusedWindow(bool byName)
    {
        GuiScript gui = AddWindowOfTwo();
        try
        {
            yield return null;
            yield return null;
            if (byName)
            {
                focusName = "deep";
                yield return null;
                Assert.AreEqual(first, GUIUtility.keyboardControl, "focused by its name");
                Assert.AreEqual("deep", focusedName);
            }
            else
            {
                Device.Touch(1, TouchPhase.Began, 150, 150);
                yield return null;
                Device.Touch(1, TouchPhase.Ended, 150, 150);
                yield return null;
                PressTab(false);
                yield return null;
                Assert.AreEqual(first, GUIUtility.keyboardControl, "the window's first control, not the script's");
            }
            PressTab(false);
            yield return null;
            Assert.AreEqual(second, GUIUtility.keyboardControl);
            PressTab(false);
            yield return null;
            Assert.AreEqual(first, GUIUtility.keyboardControl, "past its last, around to its first");
            Assert.AreNotEqual(outside, first);
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }
}
}
