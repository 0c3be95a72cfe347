using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// A card dragged by a finger inside a clipped box: it follows the finger, glides, and is kept inside the box.
public class DraggableTests
{
    EventStage scene;
    UIDraggableItem card;

    [SetUp]
    public void Open()
    {
        scene = EventStage.Open();
        scene.events.touchDragStartDistance = 2f;
        var box = new GameObject("Box");
        box.transform.parent = scene.stage.root.transform;
        box.transform.localPosition = Vector3.zero;
        box.transform.localScale = Vector3.one;
        UIPanelClip panel = box.AddComponent<UIPanelClip>();
        panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        panel.clipRect = new Vector4(0f, 0f, 40f, 40f);
        TestQuad quad = scene.AddButton("Card", Vector2.zero, new Vector2(10f, 10f), Color.white, 1, box.transform);
        card = quad.gameObject.AddComponent<UIDraggableItem>();
        card.dragTarget = quad.transform;
        card.restrictWithinPanel = true;
    }

    [TearDown]
    public void Close()
    {
        scene.Close();
    }

    Vector3 at
    {
        get { return card.dragTarget.localPosition; }
    }

    static IEnumerable DragBy(float dx, float dy, int steps)
    {
        EventStage.Touch(1, TouchPhase.Began, 0f, 0f);
        yield return null;
        for (int i = 1; i <= steps; ++i)
        {
            EventStage.Move(1, dx * (i - 1) / steps, dy * (i - 1) / steps, dx * i / steps, dy * i / steps);
            yield return null;
        }
    }

    // Dragged 24 units right, the card's edge passes the box's (20) by 9; let go, a spring brings it back to 15.
    [PlayTest(MaxFrames = 200)]
    public IEnumerator ACardDraggedOutSpringsBackInside()
    {
        foreach (object frame in DragBy(24f, 6f, 6))
            yield return frame;
        Assert.AreEqual(24f, at.x, 0.01f);
        Assert.AreEqual(6f, at.y, 0.01f);
        EventStage.Touch(1, TouchPhase.Ended, 24f, 6f);
        yield return null;
        CollectionAssert.DoesNotContain(MessageLog.heard, "Card:Click", "a drag is no click");
        SpringPosition spring = card.dragTarget.GetComponent<SpringPosition>();
        Assert.IsNotNull(spring);
        Assert.IsTrue(spring.useRealTime);
        for (int i = 0; i < 150 && spring.enabled; ++i)
            yield return null;
        Assert.IsFalse(spring.enabled);
        Assert.AreEqual(15f, at.x, 0.05f, "its right edge on the box's");
        Assert.Greater(at.y, 6.5f, "the momentum carried it on upwards");
        Assert.LessOrEqual(at.y, 15.05f, "inside");
        yield return new WaitForEndOfFrame();
        scene.stage.Save("card");
        WidgetStage.AssertColor(new Color32(255, 255, 255, 255), scene.stage.At(19f, 6f), "inside the box");
    }

    // A wheel turn up pushes the card down and left; a turn the other way in the same frame first cancels what was
    // left of the first, so the card goes up and right.
    [PlayTest(MaxFrames = 40)]
    public IEnumerator TheWheelPushesTheCardAndATurnBackCancelsIt()
    {
        card.scrollWheelFactor = 20f;
        var turns = new[] { new[] { 1f }, new[] { 1f, -1f } };
        var signs = new[] { -1f, 1f };
        for (int t = 0; t < turns.Length; ++t)
        {
            card.dragTarget.localPosition = Vector3.zero;
            foreach (float turn in turns[t])
                card.SendMessage("OnWidgetScroll", turn);
            for (int i = 0; i < 15; ++i)
                yield return null;
            Assert.AreEqual(signs[t], Mathf.Sign(at.y), "turns " + string.Join(", ", System.Array.ConvertAll(turns[t], x => x.ToString())) + ": " + at);
            Assert.AreEqual(signs[t], Mathf.Sign(at.x), "turns " + t + ": " + at);
            Assert.Greater(Mathf.Abs(at.y), 0.5f, "moved");
        }
    }

    // With Momentum the card is stopped at the edge in the very frame it would cross it, and no spring is needed;
    // with None it stays where the finger lifts, and a locked axis never moves.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator EffectsAndLockedAxes()
    {
        card.dragEffect = UIDraggableItem.DragEffect.Momentum;
        foreach (object frame in DragBy(24f, 0f, 6))
            yield return frame;
        Assert.AreEqual(15f, at.x, 0.01f, "corrected at once");
        EventStage.Touch(1, TouchPhase.Ended, 24f, 0f);
        yield return null;
        Assert.IsNull(card.dragTarget.GetComponent<SpringPosition>());

        card.dragTarget.localPosition = Vector3.zero;
        card.dragEffect = UIDraggableItem.DragEffect.None;
        card.dragScale = new Vector3(1f, 0f, 1f);
        foreach (object frame in DragBy(-8f, 8f, 4))
            yield return frame;
        EventStage.Touch(1, TouchPhase.Ended, -8f, 8f);
        yield return null;
        Vector3 lifted = at;
        for (int i = 0; i < 10; ++i)
            yield return null;
        Assert.AreEqual(-8f, lifted.x, 0.01f);
        Assert.AreEqual(0f, lifted.y, "y is locked");
        Assert.AreEqual(lifted, at, "no glide without momentum");
    }
    // Let go, the card glides on the momentum of its drag: each drag step blends 0.35 of its move (0.01 per unit of
    // the default momentum amount 35) into the momentum by two thirds, the momentum decays at strength 9 on the real-time
    // clock while held and while gliding, and the glide stops once it has fallen to 0.0001.
    [PlayTest(MaxFrames = 300)]
    public IEnumerator ACardGlidesOnTheMomentumOfItsDrag()
    {
        card.restrictWithinPanel = false;
        Transform target = card.dragTarget;
        var momentum = Vector3.zero;
        EventStage.Touch(1, TouchPhase.Began, 0f, 0f);
        yield return new WaitForEndOfFrame();
        Vector3 last = target.position;
        for (int i = 1; i <= 4; ++i)
        {
            EventStage.Move(1, 3f * (i - 1), 2f * (i - 1), 3f * i, 2f * i);
            yield return new WaitForEndOfFrame();
            Vector3 offset = target.position - last;
            last = target.position;
            momentum = Vector3.Lerp(momentum, momentum + offset * (0.01f * 35f), 0.67f);
            UIKitMath.DampenMomentum(ref momentum, 9f, card.clockDelta);
        }
        Assert.Greater(momentum.magnitude, 0.001f, "a drag builds momentum");

        EventStage.Touch(1, TouchPhase.Ended, 12f, 8f);
        Vector3 expected = last;
        int frames = 0;
        while (momentum.magnitude > 0.0001f)
        {
            yield return new WaitForEndOfFrame();
            expected += UIKitMath.DampenMomentum(ref momentum, 9f, card.clockDelta);
            Assert.Less((target.position - expected).magnitude, 5e-6f, "glide frame " + ++frames);
        }
        Assert.Greater(frames, 5);
        for (int i = 0; i < 3; ++i)
            yield return new WaitForEndOfFrame();
        Assert.Less((target.position - expected).magnitude, 5e-6f, "stopped");
    }

    // A wheel turn pushes the card along every axis of its drag scale, against the turn: 0.05 of the wheel speed a
    // frame, the speed falling by a spring of strength 20; the momentum glides as a drag's does.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator AWheelTurnPushesTheCardOnEveryAxis()
    {
        card.restrictWithinPanel = false;
        card.scrollWheelFactor = 2f;
        Transform target = card.dragTarget;
        yield return new WaitForEndOfFrame();
        Vector3 expected = target.position;
        float wheel = 0.5f * 2f;
        var momentum = Vector3.zero;
        card.SendMessage("OnWidgetScroll", 0.5f);
        for (int frame = 1; frame <= 10; ++frame)
        {
            yield return new WaitForEndOfFrame();
            momentum += Vector3.one * (-wheel * 0.05f);
            wheel = UIKitMath.SpringLerp(wheel, 0f, 20f, card.clockDelta);
            expected += UIKitMath.DampenMomentum(ref momentum, 9f, card.clockDelta);
            Assert.Less((target.position - expected).magnitude, 5e-6f, "frame " + frame);
        }
        Assert.Less(target.position.z, expected.z + 5e-6f, "pushed along z too");
        Assert.Less(expected.z, -1e-4f);
    }

    // A card under no panel is dragged freely and is no longer kept inside one; one switched off is not dragged.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator ACardUnderNoPanelIsDraggedFreely()
    {
        // Not a widget, which would make a panel on its root.
        var loose = new GameObject("Loose card", typeof(BoxCollider));
        var quad = loose;
        quad.transform.localScale = card.transform.lossyScale;
        quad.transform.position = card.transform.position;
        Object.Destroy(card.gameObject);
        UIDraggableItem free = quad.AddComponent<UIDraggableItem>();
        free.dragTarget = quad.transform;
        free.restrictWithinPanel = true;
        free.enabled = false;
        Vector3 start = quad.transform.position;
        EventStage.Touch(1, TouchPhase.Began, 0f, 0f);
        yield return null;
        EventStage.Move(1, 0f, 0f, 6f, 0f);
        yield return null;
        Assert.AreEqual(start, quad.transform.position, "switched off");
        Assert.IsTrue(free.restrictWithinPanel, "nor looked for a panel");
        EventStage.Touch(1, TouchPhase.Ended, 6f, 0f);
        yield return null;

        free.enabled = true;
        EventStage.Touch(1, TouchPhase.Began, 0f, 0f);
        yield return null;
        Assert.IsFalse(free.restrictWithinPanel, "no panel to keep it in");
        Assert.IsNull(loose.GetComponent<UIPanelClip>(), "none made");
        EventStage.Move(1, 0f, 0f, 6f, 0f);
        yield return null;
        Assert.Greater(quad.transform.position.x, start.x, "dragged");
        EventStage.Touch(1, TouchPhase.Ended, 6f, 0f);
        yield return null;
        Vector3 lifted = quad.transform.position;
        for (int i = 0; i < 3; ++i)
            yield return null;
        Assert.AreEqual(lifted, quad.transform.position, "no glide outside a panel");
    }

    // A drag past the distance that cancels a touch's click is no click, though it ends over the card.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator ADragEndingOverTheCardIsNoClick()
    {
        scene.events.touchClickCancelDistance = 5f;
        card.dragEffect = UIDraggableItem.DragEffect.None;
        foreach (object frame in DragBy(10f, 0f, 5))
            yield return frame;
        Assert.AreEqual(10f, at.x, 0.01f);
        EventStage.Touch(1, TouchPhase.Ended, 10f, 0f);
        yield return null;
        CollectionAssert.Contains(MessageLog.heard, "Card:Press(False)");
        CollectionAssert.DoesNotContain(MessageLog.heard, "Card:Click");
    }

    // A press stops a glide: the card pressed while it glides and let go without a move stays where it is.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator APressStopsTheGlide()
    {
        card.restrictWithinPanel = false;
        foreach (object frame in DragBy(12f, 8f, 4))
            yield return frame;
        EventStage.Touch(1, TouchPhase.Ended, 12f, 8f);
        yield return null;
        Vector3 first = at;
        for (int i = 0; i < 20 && (at - first).magnitude <= 1e-3f; ++i)
            yield return null;
        Assert.Greater((at - first).magnitude, 1e-3f, "gliding");
        Vector3 pressed = at;
        EventStage.Touch(2, TouchPhase.Began, pressed.x, pressed.y);
        yield return null;
        EventStage.Touch(2, TouchPhase.Ended, pressed.x, pressed.y);
        yield return null;
        Vector3 released = at;
        for (int i = 0; i < 5; ++i)
            yield return null;
        Assert.AreEqual(released, at, "nothing left to glide on");
    }

    // A card kept in a panel turned away from the camera is dragged along the panel's own plane.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator ACardMovesInThePlaneOfItsPanel()
    {
        card.dragEffect = UIDraggableItem.DragEffect.None;
        card.transform.parent.localRotation = Quaternion.Euler(0f, 40f, 0f);
        yield return null;
        foreach (object frame in DragBy(6f, 0f, 3))
            yield return frame;
        Assert.Greater(at.x, 1f, "dragged");
        Assert.AreEqual(0f, at.z, 1e-3f, "in the panel's plane");
    }

    // Without restricting, even an effect that corrects at once leaves the card where the finger takes it, also once
    // a glide has found its panel; a panel that does not clip springs nothing back.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator OnlyARestrictedCardInAClippingPanelIsKeptInside()
    {
        card.restrictWithinPanel = false;
        card.dragEffect = UIDraggableItem.DragEffect.Momentum;
        foreach (object frame in DragBy(4f, 0f, 2))
            yield return frame;
        EventStage.Touch(1, TouchPhase.Ended, 4f, 0f);
        for (int i = 0; i < 3; ++i)
            yield return null;
        card.dragTarget.localPosition = Vector3.zero;
        foreach (object frame in DragBy(24f, 0f, 6))
            yield return frame;
        Assert.Greater(at.x, 20f, "not corrected");
        EventStage.Touch(1, TouchPhase.Ended, 24f, 0f);
        yield return null;

        card.dragTarget.localPosition = Vector3.zero;
        card.restrictWithinPanel = true;
        card.dragEffect = UIDraggableItem.DragEffect.MomentumAndSpring;
        card.transform.parent.GetComponent<UIPanelClip>().clipMode = UIDrawBatch.ClipMode.ClipNone;
        foreach (object frame in DragBy(24f, 0f, 6))
            yield return frame;
        EventStage.Touch(1, TouchPhase.Ended, 24f, 0f);
        yield return null;
        Assert.IsNull(card.dragTarget.GetComponent<SpringPosition>(), "no spring back");
        Assert.GreaterOrEqual(at.x, 24f - 0.01f);
    }

    // A switched-off card ignores the wheel; a wheel turn pushes a card only along the axes its drag scale keeps.
    [PlayTest(MaxFrames = 30)]
    public IEnumerator TheWheelSparesASwitchedOffCardAndALockedAxis()
    {
        card.restrictWithinPanel = false;
        card.scrollWheelFactor = 20f;
        card.enabled = false;
        card.SendMessage("OnWidgetScroll", 1f);
        card.enabled = true;
        for (int i = 0; i < 5; ++i)
            yield return null;
        Assert.AreEqual(Vector3.zero, at, "the turn was ignored");

        card.dragScale = new Vector3(1f, 0f, 1f);
        card.SendMessage("OnWidgetScroll", 1f);
        for (int i = 0; i < 15; ++i)
            yield return null;
        Assert.Less(at.x, -0.5f, "pushed along x");
        Assert.AreEqual(0f, at.y, 1e-6f, "not along the locked y");
    }

    // The panel puts a target back inside at once, or reports that it was inside and leaves it.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ThePanelConstrainsATarget()
    {
        yield return null;
        UIPanelClip panel = card.transform.parent.GetComponent<UIPanelClip>();
        card.transform.localPosition = new Vector3(-30f, 2f, 0f);
        Assert.IsTrue(panel.ConstrainTarget(card.transform, true));
        Assert.AreEqual(new Vector3(-15f, 2f, 0f), card.transform.localPosition);
        Assert.IsFalse(panel.ConstrainTarget(card.transform, true));
        Assert.AreEqual(new Vector3(-15f, 2f, 0f), card.transform.localPosition, "inside: not moved");
        Assert.IsNull(card.GetComponent<SpringPosition>());
    }
}
}
