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

    [PlayTest(MaxFrames = 12)]
    public IEnumerator AModalWindowKeepsPressesFromWhatLiesBehind()
    {
        int clicks = 0;
        int modalClicks = 0;
        GuiScript gui = GuiScript.Add(() =>
        {
            if (GUI.Button(new Rect(10, 10, 100, 40), "Behind"))
                clicks++;
            GUI.ModalWindow(5, new Rect(200, 200, 200, 150), id =>
            {
                if (GUI.Button(new Rect(20, 40, 100, 40), "OK"))
                    modalClicks++;
            }, "Sure?");
        });
        yield return null;

        yield return gui.StartCoroutine(Drag(new Vector2(50, 30), new Vector2(50, 30)));
        Assert.AreEqual(0, clicks);

        yield return gui.StartCoroutine(Drag(new Vector2(250, 260), new Vector2(250, 260)));
        Assert.AreEqual(1, modalClicks);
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
                if (GuiScript.repainting)
                    placed = r;
            }, "Wide");
        });
        yield return null;
        yield return null;
        yield return null;

        Assert.AreEqual(350.0f, placed.width);
        Assert.GreaterOrEqual(window.width, 350.0f, "widened to its content");
    }
}
}
