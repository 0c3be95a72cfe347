using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// Shows the tooltip window with a text while its object's tooltip is up.
public class TooltipSource : MonoBehaviour
{
    public string hint = "Hint";

    void OnWidgetTooltip(bool shown)
    {
        UITooltipWindow.ShowText(shown ? hint : "");
    }
}

// The mouse, hover, tooltip and key paths of the event camera, which this platform switches off: the tests turn them
// on after the camera woke. The device's fingers make the mouse (button 0 the first finger, the position theirs).
public class EventCameraMouseTests
{
    EventStage scene;

    [SetUp]
    public void Open()
    {
        scene = EventStage.Open();
        Assert.IsFalse(scene.events.acceptMouse, "the handheld platform has no mouse");
        Assert.IsFalse(scene.events.acceptKeyboard);
        Assert.IsFalse(scene.events.acceptController);
        scene.events.acceptMouse = true;
        scene.events.acceptTouch = false;
    }

    [TearDown]
    public void Close()
    {
        scene.Close();
    }

    // A press moved 7 pixels drags after 4 and still clicks; moved 12 it is no click (10 pixels cancel a mouse
    // click) but the object is selected; then the mouse rests on the object and hovers it.
    [PlayTest(MaxFrames = 18)]
    public IEnumerator AMousePressDragsAfterFourPixelsAndClicksUnlessMovedTen()
    {
        scene.AddButton("Wide", Vector2.zero, new Vector2(40f, 10f), Color.red, 0);
        EventStage.Touch(1, TouchPhase.Began, -10f, 0f);
        yield return null;
        EventStage.Move(1, -10f, 0f, -3f, 0f);
        yield return null;
        EventStage.Touch(1, TouchPhase.Ended, -3f, 0f);
        yield return null;
        Assert.AreEqual("Wide:Press(True) Wide:Drag(7,0) Wide:Press(False) Wide:Select(True) Wide:Click Wide:Hover(True)",
                        string.Join(" ", MessageLog.heard.ToArray()));

        MessageLog.heard.Clear();
        EventStage.Touch(1, TouchPhase.Began, -3f, 0f);
        yield return null;
        EventStage.Move(1, -3f, 0f, 9f, 0f);
        yield return null;
        EventStage.Touch(1, TouchPhase.Ended, 9f, 0f);
        yield return null;
        Assert.AreEqual("Wide:Press(True) Wide:Drag(12,0) Wide:Press(False) Wide:Hover(True)",
                        string.Join(" ", MessageLog.heard.ToArray()), "no click; the hover comes back without a hold");
        Assert.AreEqual(1, UICamera.hoverHolds.Count);

        // Two moves of 3 pixels: the second starts the drag and carries the whole 6.
        MessageLog.heard.Clear();
        UICamera.mouseButtons[0].lastClickTime = 0f;
        EventStage.Touch(1, TouchPhase.Began, -10f, 0f);
        yield return null;
        EventStage.Move(1, -10f, 0f, -7f, 0f);
        yield return null;
        EventStage.Move(1, -7f, 0f, -4f, 0f);
        yield return null;
        EventStage.Touch(1, TouchPhase.Ended, -4f, 0f);
        yield return null;
        Assert.AreEqual("Wide:Press(True) Wide:Drag(6,0) Wide:Press(False) Wide:Hover(True) Wide:Click",
                        string.Join(" ", MessageLog.heard.ToArray()));
    }

    // The wheel's axis reaches the object the mouse hovers, with its sign: here the camera reads the vertical axis,
    // which the down key drives below 0.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator TheWheelScrollsTheHoveredObject()
    {
        scene.AddButton("Wheel", Vector2.zero, new Vector2(20f, 20f), Color.red, 0);
        EventStage.Touch(1, TouchPhase.Began, 0f, 0f);
        yield return null;
        EventStage.Touch(1, TouchPhase.Ended, 0f, 0f);
        yield return null;
        MessageLog.heard.Clear();
        scene.events.wheelAxis = UIKitLiterals.kVerticalAxisName;
        Device.SetKey((int)KeyCode.DownArrow, true);
        yield return null;
        yield return null;
        Device.SetKey((int)KeyCode.DownArrow, false);
        Assert.IsNotEmpty(MessageLog.heard);
        foreach (string line in MessageLog.heard)
            StringAssert.StartsWith("Wheel:Scroll(-", line);
    }

    // Two clicks 0.3 s apart are a double click; 0.4 s apart they are two clicks.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator TwoClicksWithinAThirdOfASecondAreADoubleClick()
    {
        scene.AddButton("Twice", Vector2.zero, new Vector2(20f, 20f), Color.red, 0);
        var gaps = new[] { 0.3f, 0.4f };
        var doubles = new[] { 1, 0 };
        for (int g = 0; g < gaps.Length; ++g)
        {
            MessageLog.heard.Clear();
            UICamera.mouseButtons[0].lastClickTime = 0f;
            EventStage.Touch(1, TouchPhase.Began, 0f, 0f);
        yield return null;
            EventStage.Touch(1, TouchPhase.Ended, 0f, 0f);
            yield return null;
            float first = Time.realtimeSinceStartup;
            while (Time.realtimeSinceStartup - first < gaps[g] - 2.5f * VeltoEngine.Testing.Play.frameSeconds)
                yield return null;
            EventStage.Touch(1, TouchPhase.Began, 0f, 0f);
        yield return null;
            EventStage.Touch(1, TouchPhase.Ended, 0f, 0f);
            yield return null;
            Assert.AreEqual(gaps[g], Time.realtimeSinceStartup - first, 0.001f, "the second release's time");
            Assert.AreEqual(doubles[g], MessageLog.heard.FindAll(line => line == "Twice:DoubleClick").Count,
                            gaps[g] + " s apart");
            Assert.AreEqual(2, MessageLog.heard.FindAll(line => line == "Twice:Click").Count);
        }
    }

    // The mouse resting on an object shows its tooltip after the delay, in the tooltip window beside the mouse;
    // a press hides it, and the window fades out but stays active.
    [PlayTest(MaxFrames = 100)]
    public IEnumerator AHoveredObjectShowsItsTooltipAfterTheDelay()
    {
        scene.events.tooltipDelaySeconds = 0.25f;
        TestQuad button = scene.AddButton("Help", new Vector2(-16f, -16f), new Vector2(12f, 12f), Color.red, 0);
        button.gameObject.AddComponent<TooltipSource>();
        UITooltipWindow window = AddWindow();
        EventStage.Touch(1, TouchPhase.Began, -16f, -16f);
        yield return null;
        EventStage.Touch(1, TouchPhase.Ended, -16f, -16f);
        yield return null;
        float hovered = Time.realtimeSinceStartup;
        Assert.AreSame(button.gameObject, UICamera.hoverTarget);
        while (!MessageLog.heard.Contains("Help:Tooltip(True)"))
        {
            Assert.Less(Time.realtimeSinceStartup - hovered, 0.5f, "the tooltip is late");
            yield return null;
        }
        Assert.GreaterOrEqual(Time.realtimeSinceStartup - hovered, 0.25f, "not before the delay");
        Assert.AreEqual("Hint", window.tooltipLabel.text);
        for (int i = 0; i < 30; ++i)
            yield return null;
        yield return new WaitForEndOfFrame();
        scene.stage.Save("tooltip");
        // Its top left corner at the mouse, (-16, -16); its label two units in.
        WidgetStage.AssertColor(new Color32(0, 0, 255, 255), scene.stage.At(-12f, -17f), "the window's background");
        WidgetStage.AssertColor(new Color32(255, 255, 255, 255), scene.stage.At(-12f, -20f), "its text");
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), scene.stage.At(-12f, -15f), "the button above it");
        Assert.AreEqual(1f, window.tooltipBackground.alpha, "faded in");

        EventStage.Touch(1, TouchPhase.Began, 20f, 20f);
        yield return null;
        Assert.Contains("Help:Tooltip(False)", MessageLog.heard);
        for (int i = 0; i < 30; ++i)
            yield return null;
        Assert.AreEqual(0f, window.tooltipBackground.alpha, "faded out");
        Assert.IsTrue(window.gameObject.activeSelf);
        EventStage.Touch(1, TouchPhase.Ended, 20f, 20f);
        yield return null;
    }

    // Text for the selection (here Delete's marker) hides a shown tooltip only when tooltips do not stay while
    // hovered.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator TypingHidesATooltipThatDoesNotStay()
    {
        scene.events.acceptKeyboard = true;
        scene.events.tooltipDelaySeconds = 0.05f;
        scene.AddButton("Help", Vector2.zero, new Vector2(12f, 12f), Color.red, 0);
        foreach (bool stays in new[] { true, false })
        {
            scene.events.tooltipStaysWhileHovered = stays;
            foreach (object frame in ToggleTests.Tap(20f, 20f))
                yield return frame;
            MessageLog.heard.Clear();
            foreach (object frame in ToggleTests.Tap(0f, 0f))
                yield return frame;
            for (int i = 0; i < 10 && !MessageLog.heard.Contains("Help:Tooltip(True)"); ++i)
                yield return null;
            Assert.Contains("Help:Tooltip(True)", MessageLog.heard, "shown");
            MessageLog.heard.Clear();
            foreach (object frame in PressKeys(KeyCode.Delete))
                yield return frame;
            Assert.Contains("Help:Input(\b)", MessageLog.heard);
            Assert.AreEqual(!stays, MessageLog.heard.Contains("Help:Tooltip(False)"), "stays " + stays);
        }
    }

    // Placed beside the mouse with its right and bottom edges kept on the screen; an empty text fades it out and
    // keeps the label's text; without a window, showing does nothing.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator TheTooltipWindowStaysOnTheScreen()
    {
        UITooltipWindow.ShowText("nowhere");
        UITooltipWindow window = AddWindow();
        yield return null;
        var spots = new[] { new Vector2(28f, 0f), new Vector2(0f, -29f) };
        var corners = new[] { new Vector2(8f, 0f), new Vector2(0f, -20f) };
        for (int i = 0; i < spots.Length; ++i)
        {
            EventStage.Touch(1, TouchPhase.Began, spots[i].x, spots[i].y);
            yield return null;
            UITooltipWindow.ShowText("Hint");
            Vector3 placed = window.transform.localPosition;
            Assert.AreEqual(corners[i].x, placed.x, 1e-3f, "top left corner x for the mouse at " + spots[i]);
            Assert.AreEqual(corners[i].y, placed.y, 1e-3f, "top left corner y for the mouse at " + spots[i]);
            EventStage.Touch(1, TouchPhase.Ended, spots[i].x, spots[i].y);
            yield return null;
        }
        UITooltipWindow.ShowText(null);
        Assert.AreEqual("Hint", window.tooltipLabel.text);

        // A window at the top of the hierarchy is placed as if its parent had unit scale; one without a label only
        // hides; a destroyed window is forgotten.
        var loose = new GameObject("Loose");
        UITextWidget label = TestFonts.AddLabel(TestFonts.MakeBlockFont(), loose.transform, new Vector2(2f, -2f), "");
        UITooltipWindow top = loose.AddComponent<UITooltipWindow>();
        top.tooltipLabel = label;
        yield return null;
        Assert.AreSame(top, UITooltipWindow.shownWindow, "the live window is the latest");
        UITooltipWindow.ShowText("Loose");
        Assert.AreEqual("Loose", label.text);
        Vector3 world = loose.transform.position;
        Assert.IsFalse(float.IsNaN(world.x) || float.IsNaN(world.y) || float.IsInfinity(world.x), "placed: " + world);
        top.tooltipLabel = null;
        UITooltipWindow.ShowText("Unlabelled");
        Assert.AreEqual("Loose", label.text);
        Object.Destroy(loose);
        yield return null;
        Assert.IsNull(UITooltipWindow.shownWindow);
        UITooltipWindow.ShowText("gone");
    }

    // Without a camera the window rests in pixels from the screen's centre, its right edge kept on the screen, and
    // slides there: while appearing it is larger (1.5 times at first), a quarter of its size left of and above its
    // place, and its alpha is the square of the transition, so the fade starts slowly.
    [PlayTest(MaxFrames = 40)]
    public IEnumerator WithoutACameraTheWindowSlidesIntoPlace()
    {
        UITooltipWindow window = AddWindow();
        yield return null;
        window.tooltipCamera = null;
        EventStage.Touch(1, TouchPhase.Began, 30f, 0f);
        yield return null;
        Vector3 mouse = Input.mousePosition;
        UITooltipWindow.ShowText("Hint");
        Vector3 size = window.tooltipBackground.cachedTransform.localScale;
        Assert.Greater(mouse.x + size.x, Screen.width, "a mouse this near the right edge");
        var rest = new Vector2(Screen.width / 2f - size.x, mouse.y - Screen.height / 2f);
        yield return null;
        float transition = (1.5f - window.transform.localScale.x) * 2f;
        Assert.That(transition > 0f && transition < 1f, "under way: " + transition);
        Assert.AreEqual(transition * transition, window.tooltipBackground.alpha, 1e-4f, "the square of the transition");
        Vector3 at = window.transform.localPosition;
        Assert.AreEqual(rest.x - size.x * 0.25f * (1f - transition), at.x, 1e-3f, "left of its place");
        Assert.AreEqual(rest.y + size.y * 0.25f * (1f - transition), at.y, 1e-3f, "above its place");
        for (int i = 0; i < 30; ++i)
            yield return null;
        Assert.AreEqual(Vector3.one, window.transform.localScale);
        Assert.AreEqual(rest.x, window.transform.localPosition.x, 1e-3f);
        Assert.AreEqual(rest.y, window.transform.localPosition.y, 1e-3f);
        EventStage.Touch(1, TouchPhase.Ended, 30f, 0f);
        yield return null;
    }

    // A blue background under a label, in layout units round the window's origin.
    UITooltipWindow AddWindow()
    {
        var holder = new GameObject("Tooltip");
        holder.transform.parent = scene.stage.root.transform;
        holder.transform.localScale = Vector3.one;
        holder.transform.localPosition = new Vector3(0f, 0f, -2f);
        TestQuad background = WidgetStage.AddQuad("Back", scene.material, Vector2.zero, Vector2.one, Color.blue, 0,
                                                  holder.transform);
        background.pivot = UIWidget.PivotPoint.PinTopLeft;
        background.cachedTransform.localPosition = Vector3.zero;
        UITextWidget label = TestFonts.AddLabel(TestFonts.MakeBlockFont(), holder.transform, new Vector2(2f, -2f), "");
        label.depth = 1;
        UITooltipWindow window = holder.AddComponent<UITooltipWindow>();
        window.tooltipLabel = label;
        window.tooltipBackground = background;
        return window;
    }

    // With the controller on, an axis held past three quarters steps the selected object once every quarter second.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator AHeldAxisStepsEveryQuarterSecond()
    {
        scene.events.acceptMouse = false;
        scene.events.acceptController = true;
        TestQuad button = scene.AddButton("Stick", Vector2.zero, new Vector2(10f, 10f), Color.red, 0);
        UICamera.selectedObject = button.gameObject;
        UICamera.nextAxisStepTime = 0f;
        // The up key drives the vertical axis, which rises towards 1 over a third of a second.
        Device.SetKey((int)KeyCode.UpArrow, true);
        var steps = new System.Collections.Generic.List<float>();
        for (int frame = 0; frame < 50; ++frame)
        {
            MessageLog.heard.Clear();
            yield return null;
            if (MessageLog.heard.Contains("Stick:Key(273)"))
            {
                Assert.Greater(Input.GetAxis(UIKitLiterals.kVerticalAxisName), 0.75f);
                steps.Add(Time.realtimeSinceStartup);
            }
        }
        Device.SetKey((int)KeyCode.UpArrow, false);
        Assert.GreaterOrEqual(steps.Count, 3);
        for (int i = 1; i < steps.Count; ++i)
        {
            float gap = steps[i] - steps[i - 1];
            Assert.That(gap > 0.25f - 0.001f && gap < 0.25f + VeltoEngine.Testing.Play.frameSeconds + 0.001f, "the first frame after the wait: " + gap);
        }
    }

    // With the keyboard on, a selected object hears the confirm key as a press and a click, and the arrows as
    // navigation keys, Delete as the delete marker; the selection itself holds the highlight once.
    [PlayTest(MaxFrames = 16)]
    public IEnumerator TheKeysDriveTheSelectedObject()
    {
        scene.events.acceptMouse = false;
        scene.events.acceptKeyboard = true;
        TestQuad button = scene.AddButton("Menu", Vector2.zero, new Vector2(10f, 10f), Color.red, 0);
        UICamera.selectedObject = button.gameObject;
        Assert.IsTrue(UICamera.IsListed(button.gameObject));
        int[] keys = { (int)KeyCode.Return, (int)KeyCode.UpArrow, (int)KeyCode.Tab, (int)KeyCode.Escape };
        foreach (int key in keys)
        {
            UICamera.customInputHook = () => Device.SetKey(key, true);
            yield return null;
            UICamera.customInputHook = () => Device.SetKey(key, false);
            yield return null;
        }
        UICamera.customInputHook = null;
        Assert.AreEqual("Menu:Hover(True) Menu:Select(True) Menu:Press(True) Menu:Press(False) Menu:Click " +
                        "Menu:Key(273) Menu:Key(9) Menu:Key(27)", string.Join(" ", MessageLog.heard.ToArray()));

        // Delete comes as the text field's delete marker; without the keyboard neither it nor Tab reaches the object.
        foreach (bool keyboard in new[] { true, false })
        {
            scene.events.acceptKeyboard = keyboard;
            MessageLog.heard.Clear();
            foreach (int key in new[] { (int)KeyCode.Delete, (int)KeyCode.Tab })
            {
                UICamera.customInputHook = () => Device.SetKey(key, true);
                yield return null;
                UICamera.customInputHook = () => Device.SetKey(key, false);
                yield return null;
            }
            UICamera.customInputHook = null;
            Assert.AreEqual(keyboard ? "Menu:Input(\b) Menu:Key(9)" : "", string.Join(" ", MessageLog.heard.ToArray()),
                            "keyboard " + keyboard);
        }
        scene.events.acceptKeyboard = true;
        UICamera.selectedObject = null;
        Assert.IsFalse(UICamera.IsListed(button.gameObject), "the selection's hold went with it");
    }

    IEnumerable PressKeys(params KeyCode[] keys)
    {
        foreach (KeyCode key in keys)
        {
            UICamera.customInputHook = () => Device.SetKey((int)key, true);
            yield return null;
            UICamera.customInputHook = () => Device.SetKey((int)key, false);
            yield return null;
        }
        UICamera.customInputHook = null;
    }

    // W, S, D and A step the selection as the arrows do, but not while a text field has it: there only the arrows
    // navigate. With the mouse on, the cancel key drops the selection, which then hears no key.
    [PlayTest(MaxFrames = 30)]
    public IEnumerator LetterKeysNavigateAndTheCancelKeyDropsTheSelection()
    {
        scene.events.acceptMouse = false;
        scene.events.acceptKeyboard = true;
        TestQuad button = scene.AddButton("Menu", Vector2.zero, new Vector2(10f, 10f), Color.red, 0);
        UICamera.selectedObject = button.gameObject;
        MessageLog.heard.Clear();
        foreach (object frame in PressKeys(KeyCode.W, KeyCode.S, KeyCode.D, KeyCode.A))
            yield return frame;
        Assert.AreEqual("Menu:Key(273) Menu:Key(274) Menu:Key(275) Menu:Key(276)",
                        string.Join(" ", MessageLog.heard.ToArray()));

        var field = new GameObject("Field");
        UIBitmapFont font = TestFonts.MakeBlockFont();
        TestFonts.AddLabel(font, field.transform, Vector2.zero, "");
        field.AddComponent<UITextInput>();
        field.AddComponent<MessageLog>();
        UICamera.selectedObject = field;
        MessageLog.heard.Clear();
        foreach (object frame in PressKeys(KeyCode.W, KeyCode.UpArrow))
            yield return frame;
        CollectionAssert.AreEqual(new[] { "Field:Key(273)" }, MessageLog.heard.FindAll(line => line.Contains("Key")),
                                  "a text field's letters are text");

        scene.events.acceptMouse = true;
        UICamera.selectedObject = button.gameObject;
        MessageLog.heard.Clear();
        foreach (object frame in PressKeys(KeyCode.Escape))
            yield return frame;
        Assert.IsNull(UICamera.selectedObject, "the cancel key drops the selection");
        CollectionAssert.Contains(MessageLog.heard, "Menu:Select(False)");
        CollectionAssert.DoesNotContain(MessageLog.heard, "Menu:Key(27)");
        TestFonts.Destroy(font);
    }
}
}
