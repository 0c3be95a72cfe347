using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// Windows take their turn among the scripts by depth: a press reaches them after the scripts in front (depth below 1)
// and before those behind; a repaint draws them over the scripts behind and under those in front.
public class GUIWindowTurnTests
{
    string pressed;
    string painted;
    GuiScript[] scripts;

    void Note(string who)
    {
        EventType type = Event.current.type;
        if (type == EventType.MouseDown)
            pressed += who + " ";
        else if (type == EventType.Repaint)
            painted += who + " ";
    }

    GuiScript AddAtDepth(string who, int depth, bool ownsWindow, bool modal = false)
    {
        return GuiScript.Add(() =>
        {
            GUI.depth = depth;
            Note(who);
            if (modal)
                GUI.ModalWindow(8, new Rect(100, 100, 150, 100), id => Note("modal"), "M");
            else if (ownsWindow)
                GUI.Window(7, new Rect(300, 600, 150, 100), id => Note("window"), "W");
        });
    }

    [TearDown]
    public void Remove()
    {
        foreach (GuiScript script in scripts)
            Play.DestroyGameObject(script);
    }

    // Registered out of depth order, so that only the sorting by depth gives the turns. Whichever script declares
    // the window, the windows have one turn in each event.
    [PlayTest(MaxFrames = 16)]
    public IEnumerator WindowsComeBetweenTheScriptsInFrontAndThoseBehind()
    {
        foreach (string owner in new[] { "back2", "back1", "front0" })
        {
            scripts = new[] { AddAtDepth("back2", 2, owner == "back2"), AddAtDepth("front0", 0, owner == "front0"),
                              AddAtDepth("back1", 1, owner == "back1") };
            yield return null;
            pressed = "";
            painted = "";
            Device.Touch(1, TouchPhase.Began, 350, 650);
            yield return null;
            Assert.AreEqual("front0 window back1 back2 ", pressed,
                            "a press: front first, then the windows; by " + owner);
            Assert.AreEqual("back2 back1 window front0 ", painted,
                            "a repaint: the rear first, the windows under the front; by " + owner);
            Device.Touch(1, TouchPhase.Ended, 350, 650);
            yield return null;
            Remove();
        }
        scripts = new GuiScript[0];
    }

    // With every script in front of the windows (depth 0 or less), a press reaches the windows just before the last
    // script, and a repaint paints them right after the rear-most one.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator WithEveryScriptInFrontThePressReachesTheWindowsBeforeTheLast()
    {
        scripts = new[] { AddAtDepth("zero", 0, true), AddAtDepth("minus1", -1, false) };
        yield return null;
        pressed = "";
        painted = "";
        Device.Touch(1, TouchPhase.Began, 350, 650);
        yield return null;
        Assert.AreEqual("minus1 window zero ", pressed);
        Assert.AreEqual("zero window minus1 ", painted);
        Device.Touch(1, TouchPhase.Ended, 350, 650);
        yield return null;
    }

    // A modal window hears a press before every script and keeps it, and is painted last, over every script whatever
    // its depth.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator AModalWindowHearsAPressFirstAndIsPaintedOverEveryScript()
    {
        scripts = new[] { AddAtDepth("front0", 0, false), AddAtDepth("back1", 1, true, true) };
        yield return null;
        pressed = "";
        painted = "";
        Device.Touch(1, TouchPhase.Began, 150, 150);
        yield return null;
        Assert.AreEqual("modal ", pressed, "the window first, and it keeps the press");
        Device.Touch(1, TouchPhase.Ended, 150, 150);
        yield return null;
        painted = "";
        yield return null;
        Assert.AreEqual("back1 front0 modal ", painted);
    }
}
}
