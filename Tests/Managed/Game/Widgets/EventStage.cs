using System.Collections.Generic;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// Writes every widget message its object receives into one shared log, as "name:Message" or "name:Message(arg)".
public class MessageLog : MonoBehaviour
{
    public static List<string> heard = new List<string>();

    void Note(string text)
    {
        heard.Add(name + ":" + text);
    }

    void OnWidgetHover(bool over) { Note("Hover(" + over + ")"); }
    void OnWidgetPress(bool pressed) { Note("Press(" + pressed + ")"); }
    void OnWidgetSelect(bool selected) { Note("Select(" + selected + ")"); }
    void OnWidgetClick() { Note("Click"); }
    void OnWidgetDoubleClick() { Note("DoubleClick"); }
    void OnWidgetDrag(Vector2 delta) { Note("Drag(" + delta.x + "," + delta.y + ")"); }
    void OnWidgetDrop(GameObject dropped) { Note("Drop(" + (dropped != null ? dropped.name : "null") + ")"); }
    void OnWidgetInput(string text) { Note("Input(" + text + ")"); }
    void OnWidgetScroll(float delta) { Note("Scroll(" + delta + ")"); }
    void OnWidgetKey(KeyCode key) { Note("Key(" + (int)key + ")"); }
    void OnWidgetTooltip(bool shown) { Note("Tooltip(" + shown + ")"); }
}

// The widget stage with an event camera on its camera and buttons that a touch reaches: a quad with a flat trigger
// box over it and a message log. Layout points are the stage's; touches enter the device as the shell's do.
public class EventStage
{
    public WidgetStage stage;
    public UICamera events;
    public Material material;

    public static EventStage Open()
    {
        var opened = new EventStage();
        opened.stage = WidgetStage.Open();
        opened.events = opened.stage.camera.gameObject.AddComponent<UICamera>();
        opened.material = WidgetStage.NewMaterial("Buttons");
        MessageLog.heard.Clear();
        return opened;
    }

    // The event camera's state is the program's: what a test leaves behind must not reach the next one.
    public void Close()
    {
        UICamera.selectedObject = null;
        UICamera.touchPointers.Clear();
        UICamera.hoverHolds.Clear();
        UICamera.hoverTarget = null;
        UICamera.allEventsReceiver = null;
        UICamera.backgroundReceiver = null;
        UICamera.customInputHook = null;
        for (int i = 0; i < UICamera.mouseButtons.Length; ++i)
            UICamera.mouseButtons[i] = new UICamera.MouseOrTouch();
        UICamera.keyPointer = new UICamera.MouseOrTouch();
        stage.Close();
    }

    public TestQuad AddButton(string name, Vector2 centre, Vector2 size, Color color, int depth)
    {
        return AddButton(name, centre, size, color, depth, stage.root.transform);
    }

    public TestQuad AddButton(string name, Vector2 centre, Vector2 size, Color color, int depth, Transform parent)
    {
        TestQuad quad = WidgetStage.AddQuad(name, material, centre, size, color, depth, parent);
        UIKitTools.FitTouchCollider(quad.gameObject);
        quad.gameObject.AddComponent<MessageLog>();
        return quad;
    }

    // Device coordinates of layout point (x, y): from the screen's top left, as touches arrive.
    public static void Touch(int finger, TouchPhase phase, float x, float y)
    {
        Device.Touch(finger, phase, ScreenX(x), ScreenY(y));
    }

    // A touch with the device's own count of taps at that place.
    public static void Tap(int finger, TouchPhase phase, float x, float y, int tapCount)
    {
        Device.TouchAt(finger, phase, ScreenX(x), ScreenY(y), Time.realtimeSinceStartup, tapCount);
    }

    public static void Move(int finger, float fromX, float fromY, float x, float y)
    {
        Device.Touch(finger, TouchPhase.Moved, ScreenX(x), ScreenY(y), ScreenX(fromX), ScreenY(fromY));
    }

    static float ScreenX(float x)
    {
        return WidgetStage.kHalf + x;
    }

    // The device screen is 960 pixels high; the stage's texture takes its bottom left corner.
    static float ScreenY(float y)
    {
        return 960f - (WidgetStage.kHalf + y);
    }
}
}
