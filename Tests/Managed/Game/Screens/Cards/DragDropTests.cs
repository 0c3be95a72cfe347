using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using Game.Tests.Widgets;

namespace Game.Tests.Screens
{
// Hears the drop that a drop target hands on.
public class DropRecorder : MonoBehaviour
{
    public GameObject dropped;

    void OnCardDropped(GameObject item)
    {
        dropped = item;
    }
}

// A card held on the widget stage by a real touch, dragged as an icon and let go over a drop target.
public class DragDropTests : ScreenTest
{
    EventStage scene;
    HoldToDragTrigger card;
    DragIconController controller;
    DropRecorder screen;
    Texture2D picture;

    [SetUp]
    public void SetUp()
    {
        scene = EventStage.Open();
        scene.stage.camera.gameObject.tag = "MainCamera";
        TestQuad item = scene.AddButton("Card", new Vector2(-15f, 0f), new Vector2(10f, 10f), Color.gray, 1);
        item.gameObject.AddComponent<UIMessageTrigger>();
        item.gameObject.AddComponent<UIScrollRelay>();
        card = item.gameObject.AddComponent<HoldToDragTrigger>();
        card.iconWidget = new GameObject("Icon").AddComponent<UITextureWidget>();
        card.iconWidget.transform.parent = item.transform;
        picture = new Texture2D(4, 4);
        card.iconWidget.texture = picture;

        var icon = new GameObject("DragIcon");
        icon.transform.parent = scene.stage.root.transform;
        icon.transform.localPosition = new Vector3(0f, 0f, -3f);
        icon.AddComponent<UITextureWidget>();
        controller = icon.AddComponent<DragIconController>();
        controller.coordinateSpace = scene.stage.root.transform;
        card.dragController = controller;

        screen = new GameObject("Screen").AddComponent<DropRecorder>();
        TestQuad zone = scene.AddButton("Materials", new Vector2(15f, 0f), new Vector2(12f, 12f), Color.gray, 1);
        zone.gameObject.AddComponent<DropTarget>().target = screen.gameObject;
    }

    [TearDown]
    public void TearDown()
    {
        Object.DestroyImmediate(screen.gameObject);
        Object.DestroyImmediate(controller.gameObject);
        Object.DestroyImmediate(picture);
        scene.Close();
    }

    static IEnumerable Hold(float seconds)
    {
        float until = Time.time + seconds;
        while (Time.time < until)
            yield return null;
    }

    [PlayTest(MaxFrames = 2000)]
    public IEnumerator AHeldCardFollowsTheFingerAndLandsOnTheDropTarget()
    {
        yield return null;
        EventStage.Touch(0, TouchPhase.Began, -15f, 0f);
        foreach (object frame in Hold(0.2f))
            yield return frame;
        Assert.IsFalse(controller.icon.enabled, "not held long enough yet");
        Assert.AreEqual(new Vector3(0f, 0f, -3f), controller.transform.localPosition, "an idle icon stays put");
        Assert.IsTrue(card.holdRunning);
        foreach (object frame in Hold(0.15f))
            yield return frame;
        yield return null;
        Assert.IsTrue(controller.icon.enabled);
        Assert.AreSame(picture, controller.icon.texture);
        Assert.AreEqual(255, controller.icon.depth);
        Assert.AreSame(card, controller.Dragged);
        Assert.IsFalse(card.GetComponent<UIMessageTrigger>().enabled, "the item's tap rests during the drag");
        Assert.IsFalse(card.GetComponent<UIScrollRelay>().enabled, "and so does its scroll");

        EventStage.Move(0, -15f, 0f, 15f, 2f);
        yield return null;
        yield return null;
        Assert.AreEqual(15f, controller.transform.localPosition.x, 0.6f);
        Assert.AreEqual(2f, controller.transform.localPosition.y, 0.6f);
        Assert.AreEqual(-3f, controller.transform.localPosition.z, "keeps its depth");

        EventStage.Touch(0, TouchPhase.Ended, 15f, 2f);
        yield return null;
        yield return null;
        Assert.AreSame(card.gameObject, screen.dropped);
        Assert.IsFalse(controller.icon.enabled);
        Assert.IsNull(controller.icon.texture);
        Assert.IsNull(controller.Dragged);
        Assert.IsTrue(card.GetComponent<UIMessageTrigger>().enabled);
        Assert.IsTrue(card.GetComponent<UIScrollRelay>().enabled);
    }

    [PlayTest(MaxFrames = 2000)]
    public IEnumerator AShortPressOrAMoveStartsNoDragAndEmptySpaceTakesNoDrop()
    {
        yield return null;
        EventStage.Touch(0, TouchPhase.Began, -15f, 0f);
        foreach (object frame in Hold(0.2f))
            yield return frame;
        EventStage.Touch(0, TouchPhase.Ended, -15f, 0f);
        foreach (object frame in Hold(0.3f))
            yield return frame;
        Assert.IsFalse(controller.icon.enabled, "released too early");
        Assert.IsFalse(card.holdRunning);

        card.SendMessage("OnWidgetPress", true);
        card.SendMessage("OnWidgetDrag", new Vector2(1f, 0f));
        foreach (object frame in Hold(0.4f))
            yield return frame;
        Assert.IsFalse(controller.icon.enabled, "moved before the hold time");

        controller.enabled = false;
        card.SendMessage("OnWidgetPress", true);
        Assert.IsFalse(card.holdRunning, "a disabled controller takes no drag");
        controller.enabled = true;

        EventStage.Touch(0, TouchPhase.Began, -15f, 0f);
        foreach (object frame in Hold(0.4f))
            yield return frame;
        Assert.IsTrue(controller.icon.enabled);
        EventStage.Move(0, -15f, 0f, -28f, 25f);
        yield return null;
        EventStage.Touch(0, TouchPhase.Ended, -28f, 25f);
        yield return null;
        yield return null;
        Assert.IsNull(screen.dropped, "nothing under the finger");
        Assert.IsFalse(controller.icon.enabled);
        Assert.IsTrue(card.GetComponent<UIMessageTrigger>().enabled);
    }

    // A drop reaches what lies up to a thousand units from the camera along the pointer's ray, and nothing further;
    // what it hits need not take the message.
    [PlayTest(MaxFrames = 40)]
    public IEnumerator ADropReachesWhatLiesWithinAThousandUnitsAndNeedsNoReceiver()
    {
        yield return null;
        EventStage.Touch(0, TouchPhase.Began, -28f, 25f);
        yield return null;
        EventStage.Touch(0, TouchPhase.Ended, -28f, 25f);
        yield return null;
        Ray ray = Camera.main.ScreenPointToRay(Input.mousePosition);
        // The last: a drag whose trigger was taken away in the meantime drops nothing.
        var cases = new[] { new { distance = 999.95f, listens = true, dragged = true },
                            new { distance = 1000.05f, listens = true, dragged = true },
                            new { distance = 500f, listens = false, dragged = true },
                            new { distance = 500f, listens = true, dragged = false } };
        foreach (var wall in cases)
        {
            const float thickness = 0.002f;
            var hit = new GameObject("Wall");
            hit.transform.position = ray.origin + ray.direction * (wall.distance + thickness / 2);
            hit.transform.rotation = Quaternion.LookRotation(ray.direction);
            hit.AddComponent<BoxCollider>().size = new Vector3(1f, 1f, thickness);
            DropRecorder heard = wall.listens ? hit.AddComponent<DropRecorder>() : null;
            yield return null;
            Play.CaptureLog();
            controller.BeginDrag(card);
            if (!wall.dragged)
                controller.Dragged = null;
            yield return null;
            yield return null;
            Assert.IsNull(controller.Dragged, "let go");
            if (heard != null)
                Assert.AreEqual(wall.distance < 1000f && wall.dragged ? controller.gameObject : null, heard.dropped,
                                "at " + wall.distance);
            CollectionAssert.IsEmpty(Play.LoggedMessages(), "at " + wall.distance);
            Object.DestroyImmediate(hit);
        }
    }

    [Test]
    public void ADropTargetForwardsOnlyADraggedCard()
    {
        var target = new GameObject("Target").AddComponent<DropTarget>();
        target.target = screen.gameObject;
        var stranger = new GameObject("Stranger");
        target.SendMessage(CardTexts.DropMessage, stranger);
        Assert.IsNull(screen.dropped, "no drag icon");
        target.SendMessage(CardTexts.DropMessage, controller.gameObject);
        Assert.IsNull(screen.dropped, "nothing dragged");
        controller.Dragged = card;
        target.SendMessage(CardTexts.DropMessage, controller.gameObject);
        Assert.AreSame(card.gameObject, screen.dropped);
        Object.DestroyImmediate(stranger);
        Object.DestroyImmediate(target.gameObject);
    }

    // An item in a list: vertical drags and presses go to the list, horizontal ones stay with the item.
    [Test]
    public void APassThroughItemHandsVerticalDragsToTheList()
    {
        var list = new GameObject("List");
        list.AddComponent<BoxCollider>();
        list.AddComponent<MessageLog>();
        var item = new GameObject("Item");
        item.transform.parent = list.transform;
        item.AddComponent<BoxCollider>();
        UIDraggableItem own = item.AddComponent<UIDraggableItem>();
        var pass = item.AddComponent<TouchEventPassThrough>();
        pass.useParent = true;
        MessageLog.heard.Clear();

        pass.SendMessage("OnWidgetDrag", new Vector2(3f, 10f));
        Assert.IsFalse(own.enabled);
        pass.SendMessage("OnWidgetDrag", new Vector2(10f, 3f));
        Assert.IsTrue(own.enabled);
        pass.SendMessage("OnWidgetDrag", new Vector2(5f, 5f));
        pass.SendMessage("OnWidgetScroll", 2f);
        pass.SendMessage("OnWidgetDrag", new Vector2(0f, -4f));
        pass.SendMessage("OnWidgetPress", false);
        Assert.IsTrue(own.enabled, "a release gives the item back its drag");
        CollectionAssert.AreEqual(new[] { "List:Drag(3,10)", "List:Scroll(2)", "List:Drag(0,-4)", "List:Press(False)" },
                                  MessageLog.heard);
        Assert.AreEqual(1, pass.GetTargets().Length);
        Object.DestroyImmediate(list);
    }

    // A release after a vertical drag also ends the item's own press, once, so that it does not stay pressed.
    [Test]
    public void AReleaseAfterAVerticalDragEndsTheItemsOwnPress()
    {
        var list = new GameObject("List");
        list.AddComponent<BoxCollider>();
        var item = new GameObject("Item");
        item.transform.parent = list.transform;
        item.AddComponent<BoxCollider>();
        UIDraggableItem own = item.AddComponent<UIDraggableItem>();
        item.AddComponent<MessageLog>();
        var pass = item.AddComponent<TouchEventPassThrough>();
        pass.useParent = true;
        try
        {
            pass.SendMessage("OnWidgetDrag", new Vector2(0f, 10f));
            Assert.IsFalse(own.enabled);
            MessageLog.heard.Clear();
            pass.SendMessage("OnWidgetPress", false);
            Assert.IsTrue(own.enabled);
            CollectionAssert.AreEqual(new[] { "Item:Press(False)", "Item:Press(False)" }, MessageLog.heard,
                                      "the release itself, then the one handed back to the item");
        }
        finally
        {
            Object.DestroyImmediate(list);
        }
    }
}
}
