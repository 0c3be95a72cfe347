using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// Touches entered as the device's reach buttons through the event camera's rays and their trigger boxes.
public class EventCameraTests
{
    EventStage scene;

    [SetUp]
    public void Open()
    {
        scene = EventStage.Open();
    }

    [TearDown]
    public void Close()
    {
        Time.timeScale = 1f;
        scene.Close();
    }

    // A tap is a press, a release, a selection and a click, at time scale 0
    // and on a button moved just before without a physics step.
    [PlayTest(MaxFrames = 5)]
    public IEnumerator ATapPressesSelectsAndClicksTheButtonUnderIt()
    {
        Time.timeScale = 0f;
        TestQuad button = scene.AddButton("Play", new Vector2(-20f, 0f), new Vector2(16f, 16f), Color.red, 1);
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), scene.stage.At(-20f, 0f), "before the move");
        button.cachedTransform.localPosition = new Vector3(10f, 0f, 0f);
        EventStage.Touch(1, TouchPhase.Began, 12f, 3f);
        EventStage.Touch(1, TouchPhase.Ended, 12f, 3f);
        yield return null;
        CollectionAssert.AreEqual(new[] { "Play:Press(True)" }, MessageLog.heard, "the device shows the end a frame later");
        Assert.AreEqual(1, UICamera.pressedPointerCount);
        yield return null;

        CollectionAssert.AreEqual(new[] { "Play:Press(True)", "Play:Press(False)", "Play:Select(True)", "Play:Click" },
                                  MessageLog.heard);
        Assert.AreSame(button.gameObject, UICamera.selectedObject);
        Assert.AreEqual(0, UICamera.pressedPointerCount);
        Assert.IsNull(UICamera.activePointer, "outside the passes");
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), scene.stage.At(12f, 3f), "drawn where it was touched");
    }
    // Two buttons side by side, A over x -12..0 and B over 0..12; a drag starts past 10 pixels, and a touch clicks
    // however far it dragged (its click-cancel distance is 10 too, which only a mouse press obeys). Each case presses
    // at one point, moves in one frame and releases in the next.
    [PlayTest(MaxFrames = 40)]
    public IEnumerator APressMovedAndReleasedClicksDragsOrDrops()
    {
        scene.events.touchDragStartDistance = 10f;
        scene.events.touchClickCancelDistance = 10f;
        scene.AddButton("A", new Vector2(-6f, 0f), new Vector2(12f, 12f), Color.red, 0);
        scene.AddButton("B", new Vector2(6f, 0f), new Vector2(12f, 12f), Color.green, 0);
        var cases = new[] {
            new { from = -9f, to = -3f, heard = "A:Press(True) A:Press(False) A:Select(True) A:Click",
                  why = "a short move on the button clicks without a drag" },
            new { from = -11f, to = -1f + 0.5f, heard = "A:Press(True) A:Drag(10.5,0) A:Press(False) A:Select(True) A:Click",
                  why = "past the start distance it drags, the first step with the whole move, and still clicks" },
            new { from = -2f, to = 3f, heard = "A:Press(True) A:Press(False) A:Select(True) A:Click",
                  why = "released over B after a short move, A clicks" },
            new { from = -10f, to = 10f, heard = "A:Press(True) A:Drag(20,0) A:Press(False) B:Drop(A)",
                  why = "released over B after a drag, B gets A dropped on it and nothing clicks" },
        };
        foreach (var one in cases)
        {
            UICamera.selectedObject = null;
            MessageLog.heard.Clear();
            EventStage.Touch(2, TouchPhase.Began, one.from, 0f);
            yield return null;
            EventStage.Move(2, one.from, 0f, one.to, 0f);
            yield return null;
            EventStage.Touch(2, TouchPhase.Ended, one.to, 0f);
            yield return null;
            Assert.AreEqual(one.heard, string.Join(" ", MessageLog.heard.ToArray()), one.why);
            Assert.AreEqual(0, UICamera.touchPointers.Count, "the record goes with its touch");
        }
    }

    // A finger that presses again while its old press target is still held lets that one go first.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator ANewPressReleasesTheOldTargetFirst()
    {
        scene.AddButton("A", new Vector2(-6f, 0f), new Vector2(12f, 12f), Color.red, 0);
        scene.AddButton("B", new Vector2(6f, 0f), new Vector2(12f, 12f), Color.blue, 0);
        EventStage.Touch(1, TouchPhase.Began, -6f, 0f);
        yield return null;
        EventStage.Touch(1, TouchPhase.Began, 6f, 0f);
        yield return null;
        CollectionAssert.AreEqual(new[] { "A:Press(True)", "A:Press(False)", "B:Press(True)" }, MessageLog.heard);
    }

    // A drag receiver that suppresses the click keeps the release from clicking, while the object is still selected.
    [PlayTest(MaxFrames = 5)]
    public IEnumerator ADragReceiverCanCancelTheClick()
    {
        scene.events.touchDragStartDistance = 4f;
        TestQuad knob = scene.AddButton("Knob", Vector2.zero, new Vector2(20f, 20f), Color.red, 0);
        knob.gameObject.AddComponent<ClickSuppressor>();
        EventStage.Touch(1, TouchPhase.Began, -5f, 0f);
        yield return null;
        EventStage.Move(1, -5f, 0f, 5f, 0f);
        yield return null;
        Assert.AreEqual(1, UICamera.draggingPointerCount);
        EventStage.Touch(1, TouchPhase.Ended, 5f, 0f);
        yield return null;
        CollectionAssert.AreEqual(new[] { "Knob:Press(True)", "Knob:Drag(10,0)", "Knob:Press(False)", "Knob:Select(True)" },
                                  MessageLog.heard);
    }

    // Touch boxes a quarter of a layout unit apart in depth (under a thousandth of a world unit here): the nearer,
    // higher one wins; a part of a button outside its panel's clip area is not touchable, and the touch goes through
    // to what lies below; a button wholly clipped is neither drawn nor touched.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator TheNearestHitInsideItsClipAreaWins()
    {
        scene.AddButton("Low", new Vector2(0f, 0f), new Vector2(40f, 40f), Color.blue, 1);
        var clipped = new GameObject("List");
        clipped.transform.parent = scene.stage.root.transform;
        clipped.transform.localScale = Vector3.one;
        // In front, so that its batch draws over the root panel's.
        clipped.transform.localPosition = new Vector3(0f, 0f, -1f);
        UIPanelClip list = clipped.AddComponent<UIPanelClip>();
        list.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        list.clipRect = new Vector4(0f, 0f, 20f, 20f);
        scene.AddButton("Across", new Vector2(10f, 0f), new Vector2(12f, 8f), Color.red, 2, clipped.transform);
        scene.AddButton("Hidden", new Vector2(0f, 17f), new Vector2(6f, 6f), Color.green, 2, clipped.transform);
        yield return new WaitForEndOfFrame();
        scene.stage.Save("events-clip");
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), scene.stage.At(7f, 0f), "the visible half");
        WidgetStage.AssertColor(new Color32(0, 0, 255, 255), scene.stage.At(13f, 0f), "the clipped half");
        WidgetStage.AssertColor(new Color32(0, 0, 255, 255), scene.stage.At(0f, 17f), "the clipped button");

        var taps = new[] { new Vector2(7f, 0f), new Vector2(13f, 0f), new Vector2(0f, 17f), new Vector2(-15f, -15f) };
        var heard = new[] { "Across", "Low", "Low", "Low" };
        for (int i = 0; i < taps.Length; ++i)
        {
            MessageLog.heard.Clear();
            EventStage.Touch(1, TouchPhase.Began, taps[i].x, taps[i].y);
            yield return null;
            Assert.AreEqual(heard[i] + ":Press(True)", MessageLog.heard[0], "tap " + taps[i]);
            Assert.AreEqual(heard[i], UICamera.lastRayHit.collider.name);
            EventStage.Touch(1, TouchPhase.Ended, taps[i].x, taps[i].y);
            yield return null;
        }
    }

    // Touch boxes a quarter unit apart under a root as fine as the game's (720 units a screen: 0.0007 world units
    // between them) still give the higher widget the touch, though the lower one entered the world first.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator TheHigherOfTwoCloseBoxesWins()
    {
        var fine = new GameObject("Fine");
        fine.transform.parent = scene.stage.root.transform;
        fine.transform.localScale = Vector3.one * (64f / 720f);
        scene.AddButton("Lower", Vector2.zero, new Vector2(200f, 200f), Color.red, 0, fine.transform);
        scene.AddButton("Upper", Vector2.zero, new Vector2(200f, 200f), Color.green, 1, fine.transform);
        BoxCollider upper = GameObject.Find("Upper").GetComponent<BoxCollider>();
        BoxCollider lower = GameObject.Find("Lower").GetComponent<BoxCollider>();
        EventStage.Touch(1, TouchPhase.Began, 3f, 3f);
        yield return null;
        Assert.AreEqual(0.0007f, lower.bounds.center.z - upper.bounds.center.z, 0.00005f, "in world units");
        Assert.AreEqual("Upper:Press(True)", MessageLog.heard[0]);
        EventStage.Touch(1, TouchPhase.Ended, 3f, 3f);
        yield return null;
    }

    // A touch on nothing clears the last hit, goes to the background receiver (else to the all-events receiver) and
    // still clears the selection.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator ATouchOnNothingGoesToTheBackgroundReceiver()
    {
        TestQuad button = scene.AddButton("Button", new Vector2(-20f, 0f), new Vector2(10f, 10f), Color.red, 0);
        var background = new GameObject("Background");
        background.AddComponent<MessageLog>();
        EventStage.Touch(1, TouchPhase.Began, -20f, 0f);
        yield return null;
        EventStage.Touch(1, TouchPhase.Ended, -20f, 0f);
        yield return null;
        Assert.AreSame(button.gameObject, UICamera.selectedObject);
        MessageLog.heard.Clear();

        UICamera.backgroundReceiver = background;
        EventStage.Touch(1, TouchPhase.Began, 20f, 20f);
        yield return null;
        Assert.IsNull(UICamera.lastRayHit.collider, "a missed ray keeps no old hit");
        Assert.AreSame(background, UICamera.pointerHitObject);
        CollectionAssert.AreEqual(new[] { "Background:Press(True)", "Button:Select(False)" }, MessageLog.heard);
        EventStage.Touch(1, TouchPhase.Ended, 20f, 20f);
        yield return null;

        // Without a background receiver the all-events receiver takes the touch on nothing.
        UICamera.backgroundReceiver = null;
        UICamera.allEventsReceiver = background;
        MessageLog.heard.Clear();
        EventStage.Touch(1, TouchPhase.Began, 20f, 20f);
        yield return null;
        Assert.AreSame(background, UICamera.pointerHitObject);
        CollectionAssert.AreEqual(new[] { "Background:Press(True)" }, MessageLog.heard);
        EventStage.Touch(1, TouchPhase.Ended, 20f, 20f);
        yield return null;
    }

    // Every message also reaches the all-events receiver, once when it is the target itself; a receiver that runs
    // after the selection changed in the same pass still sees the pass's event camera.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator TheAllEventsReceiverHearsEverythingOnce()
    {
        TestQuad first = scene.AddButton("First", new Vector2(-15f, 0f), new Vector2(10f, 10f), Color.red, 0);
        TestQuad second = scene.AddButton("Second", new Vector2(15f, 0f), new Vector2(10f, 10f), Color.red, 0);
        second.gameObject.AddComponent<CameraWitness>();
        UICamera.selectedObject = first.gameObject;
        UICamera.allEventsReceiver = first.gameObject;
        MessageLog.heard.Clear();
        EventStage.Touch(1, TouchPhase.Began, 15f, 0f);
        yield return null;
        EventStage.Touch(1, TouchPhase.Ended, 15f, 0f);
        yield return null;
        CollectionAssert.AreEqual(new[] {
            "Second:Press(True)", "First:Press(True)", "First:Select(False)", "Second:Press(False)",
            "First:Press(False)", "Second:Select(True)", "First:Select(True)", "Second:Click", "First:Click"
        }, MessageLog.heard);
        Assert.AreSame(scene.events, CameraWitness.seenOnClick, "the pass's event camera after the selection moved");
    }

    // A finger's record goes with its touch, so a touch double-clicks only when the device counts it as a second tap.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator ATouchDoubleClicksWhenTheDeviceCountsASecondTap()
    {
        scene.AddButton("Twice", Vector2.zero, new Vector2(20f, 20f), Color.red, 0);
        var cases = new[] {
            new { taps = 1, heard = "Twice:Press(True) Twice:Press(False) Twice:Select(True) Twice:Click" },
            new { taps = 2, heard = "Twice:Press(True) Twice:Press(False) Twice:Click Twice:DoubleClick" },
        };
        foreach (var one in cases)
        {
            MessageLog.heard.Clear();
            EventStage.Tap(4, TouchPhase.Began, 0f, 0f, one.taps);
            yield return null;
            EventStage.Tap(4, TouchPhase.Ended, 0f, 0f, one.taps);
            yield return null;
            Assert.AreEqual(one.heard, string.Join(" ", MessageLog.heard.ToArray()), one.taps + " taps");
        }
    }

    // With multi-touch off only the first touch counts, as pointer 1; with it on, each finger is a pointer.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator WithoutMultiTouchOnlyTheFirstFingerCounts()
    {
        scene.events.acceptMultiTouch = false;
        scene.AddButton("Left", new Vector2(-15f, 0f), new Vector2(10f, 10f), Color.red, 0);
        scene.AddButton("Right", new Vector2(15f, 0f), new Vector2(10f, 10f), Color.red, 0);
        EventStage.Touch(7, TouchPhase.Began, -15f, 0f);
        EventStage.Touch(9, TouchPhase.Began, 15f, 0f);
        yield return null;
        CollectionAssert.AreEqual(new[] { "Left:Press(True)" }, MessageLog.heard);
        CollectionAssert.AreEqual(new[] { 1 }, new System.Collections.Generic.List<int>(UICamera.touchPointers.Keys));
        EventStage.Touch(7, TouchPhase.Ended, -15f, 0f);
        EventStage.Touch(9, TouchPhase.Ended, 15f, 0f);
        yield return null;
        yield return null;

        scene.events.acceptMultiTouch = true;
        MessageLog.heard.Clear();
        EventStage.Touch(3, TouchPhase.Began, -15f, 0f);
        EventStage.Touch(7, TouchPhase.Began, 15f, 0f);
        yield return null;
        CollectionAssert.AreEqual(new[] { "Left:Press(True)", "Right:Press(True)", "Left:Select(False)" },
                                  MessageLog.heard, "the tap before selected Left; a press elsewhere lets it go");
        Assert.AreEqual(2, UICamera.pressedPointerCount, "fingers 3 and 7");
        EventStage.Touch(3, TouchPhase.Ended, -15f, 0f);
        EventStage.Touch(7, TouchPhase.Ended, 15f, 0f);
        yield return null;
    }

    // A point on the view's border is cast, one beyond it is not; a ray too short to reach the buttons misses.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator RaysStartOnTheViewAndReachAsFarAsTheyMay()
    {
        scene.AddButton("Edge", new Vector2(28f, 0f), new Vector2(10f, 10f), Color.red, 0);
        yield return null;
        RaycastHit hit;
        Assert.IsTrue(UICamera.CastPointerRay(new Vector3(64f, 32f, 0f), out hit), "on the right border");
        Assert.AreEqual("Edge", hit.collider.name);
        Assert.IsFalse(UICamera.CastPointerRay(new Vector3(64.5f, 32f, 0f), out hit), "beyond it");
        scene.events.rayLength = 5f;
        Assert.IsFalse(UICamera.CastPointerRay(new Vector3(62f, 32f, 0f), out hit), "the buttons are 10 away");
        scene.events.rayLength = 0f;
        Assert.IsTrue(UICamera.CastPointerRay(new Vector3(62f, 32f, 0f), out hit), "0: the camera's depth range");
    }

    // Two holds on one object (the mouse and the keys' selection) highlight it once, and the second release ends
    // it; choosing the selected object again sends nothing.
    [PlayTest(MaxFrames = 1)]
    public IEnumerator HoldsHighlightOnceAndASelectionRepeatedIsSilent()
    {
        TestQuad button = scene.AddButton("Held", Vector2.zero, new Vector2(10f, 10f), Color.red, 0);
        GameObject held = button.gameObject;
        UICamera.SetHoverHold(held, true);
        UICamera.SetHoverHold(held, true);
        UICamera.SetHoverHold(held, false);
        Assert.IsTrue(UICamera.IsListed(held));
        UICamera.SetHoverHold(held, false);
        Assert.IsFalse(UICamera.IsListed(held));
        UICamera.selectedObject = held;
        UICamera.selectedObject = held;
        CollectionAssert.AreEqual(new[] { "Held:Hover(True)", "Held:Hover(False)", "Held:Select(True)" },
                                  MessageLog.heard);

        // Holds on two objects: releasing the one held first ends its highlight and leaves the other's.
        GameObject other = scene.AddButton("Other", new Vector2(20f, 0f), new Vector2(10f, 10f), Color.red, 0).gameObject;
        UICamera.SetHoverHold(held, true);
        UICamera.SetHoverHold(other, true);
        MessageLog.heard.Clear();
        UICamera.SetHoverHold(held, false);
        Assert.IsFalse(UICamera.IsListed(held));
        Assert.IsTrue(UICamera.IsListed(other));
        CollectionAssert.AreEqual(new[] { "Held:Hover(False)" }, MessageLog.heard);
        yield return null;
    }
}

// Over the stage camera with the event camera, a second camera of higher depth draws only layer 8: a touch hits its
// button first; picking lists the widgets under a point, topmost first, only for layers that an event camera draws.
public class EventCameraLayerTests
{
    EventStage scene;

    [SetUp]
    public void Open()
    {
        scene = EventStage.Open();
    }

    [TearDown]
    public void Close()
    {
        scene.Close();
    }

    [PlayTest(MaxFrames = 6)]
    public IEnumerator TheHigherEventCameraIsAskedFirst()
    {
        var overlayEye = (GameObject)Object.Instantiate(Resources.Load("Widgets/UpperEye"));
        overlayEye.transform.position = scene.stage.camera.transform.position;
        Camera overlay = overlayEye.camera;
        overlay.orthographic = true;
        overlay.orthographicSize = 1f;
        Assert.AreEqual(5f, overlay.depth);
        OffscreenDevice.SetTargetTexture(overlay, scene.stage.target);
        overlay.clearFlags = CameraClearFlags.Depth;
        UICamera upper = overlayEye.AddComponent<UICamera>();
        yield return null;
        Assert.AreSame(upper, UICamera.eventCameras[0], "sorted by depth on start");
        Assert.AreSame(upper, UICamera.inputOwner);
        Assert.AreSame(upper, UICamera.FindForLayer(0), "it draws every layer too");

        scene.AddButton("Below", Vector2.zero, new Vector2(20f, 20f), Color.red, 5);
        scene.AddButton("Above", Vector2.zero, new Vector2(20f, 20f), Color.green, 0);
        upper.hitLayers = 1 << 8;
        GameObject above = GameObject.Find("Above");
        above.layer = 8;
        EventStage.Touch(1, TouchPhase.Began, 0f, 0f);
        yield return null;
        Assert.AreEqual("Above:Press(True)", MessageLog.heard[0], "through the upper camera, whatever the depth");
        Assert.AreSame(overlay, UICamera.activeCamera);
        EventStage.Touch(1, TouchPhase.Ended, 0f, 0f);
        yield return null;

        upper.enabled = false;
        Assert.AreSame(scene.events, UICamera.inputOwner, "a disabled camera cannot own input");
        MessageLog.heard.Clear();
        EventStage.Touch(1, TouchPhase.Began, 0f, 0f);
        yield return null;
        Assert.AreEqual("Below:Press(True)", MessageLog.heard[0], "the nearer of the two through the stage camera");
        EventStage.Touch(1, TouchPhase.Ended, 0f, 0f);
        yield return null;
    }

    [PlayTest(MaxFrames = 3)]
    public IEnumerator PickingListsTheWidgetsUnderAPointTopmostFirst()
    {
        scene.stage.AddQuad("Wide", scene.material, Vector2.zero, new Vector2(30f, 10f), Color.red, 1);
        scene.stage.AddQuad("Top", scene.material, new Vector2(5f, 0f), new Vector2(6f, 6f), Color.green, 4);
        scene.stage.AddQuad("Away", scene.material, new Vector2(-20f, 20f), new Vector2(4f, 4f), Color.blue, 9);
        yield return null;
        UIKitList<UIWidget> picked = UIWidget.PickAll(scene.stage.root.gameObject, new Vector2(37f, 32f));
        Assert.AreEqual(2, picked.count);
        Assert.AreEqual("Top", picked[0].name);
        Assert.AreEqual("Wide", picked[1].name);
        Assert.AreEqual(1, UIWidget.PickAll(scene.stage.root.gameObject, new Vector2(24f, 32f)).count);

        Object.DestroyImmediate(scene.events);
        Assert.AreEqual(0, UIWidget.PickAll(scene.stage.root.gameObject, new Vector2(37f, 32f)).count,
                        "no event camera for the layer");
    }

    // With the press not staying on its target, a finger moved onto another object hands the press over.
    [PlayTest(MaxFrames = 5)]
    public IEnumerator APressCanFollowTheFingerOntoAnotherObject()
    {
        scene.events.pressStaysOnTarget = false;
        scene.AddButton("Key1", new Vector2(-10f, 0f), new Vector2(10f, 10f), Color.red, 0);
        scene.AddButton("Key2", new Vector2(10f, 0f), new Vector2(10f, 10f), Color.red, 0);
        EventStage.Touch(1, TouchPhase.Began, -10f, 0f);
        yield return null;
        EventStage.Move(1, -10f, 0f, 10f, 0f);
        yield return null;
        EventStage.Touch(1, TouchPhase.Ended, 10f, 0f);
        yield return null;
        CollectionAssert.AreEqual(new[] { "Key1:Press(True)", "Key1:Press(False)", "Key2:Press(True)", "Key2:Press(False)",
                                          "Key2:Select(True)", "Key2:Click" }, MessageLog.heard,
                                  "a short move: the new holder of the press clicks");
    }
}

public class ClickSuppressor : MonoBehaviour
{
    void OnWidgetDrag(Vector2 delta)
    {
        UICamera.activePointer.clickMode = UIClickMode.Suppressed;
    }
}

// Notes which event camera a click is delivered through.
public class CameraWitness : MonoBehaviour
{
    public static UICamera seenOnClick;

    void OnWidgetClick()
    {
        seenOnClick = UICamera.activeEventCamera;
    }
}
}
