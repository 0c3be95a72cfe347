using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// A clipped list of six items, dragged and flicked by a finger through the event camera: the items carry the scroll
// relays, the list's panel the momentum scroller.
public class ScrollViewTests
{
    static readonly Color[] kItemColors = {
        new Color(1f, 0f, 0f, 1f), new Color(0f, 1f, 0f, 1f), new Color(0f, 0f, 1f, 1f),
        new Color(1f, 1f, 0f, 1f), new Color(0f, 1f, 1f, 1f), new Color(1f, 0f, 1f, 1f),
    };

    EventStage scene;
    UIPanelClip list;
    UIMomentumScroller scroller;
    Transform content;
    UIImageAtlas atlas;
    int settled;

    [SetUp]
    public void Open()
    {
        scene = EventStage.Open();
        scene.events.touchDragStartDistance = 2f;
        atlas = SpritePage.Make();
        var listObject = new GameObject("List");
        listObject.transform.parent = scene.stage.root.transform;
        listObject.transform.localPosition = Vector3.zero;
        listObject.transform.localScale = Vector3.one;
        list = listObject.AddComponent<UIPanelClip>();
        list.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        list.clipRect = new Vector4(0f, 0f, 40f, 40f);
        scroller = listObject.AddComponent<UIMomentumScroller>();
        scroller.dragScale = new Vector3(0f, 1f, 0f);
        scroller.smoothDragStart = false;
        settled = 0;
        scroller.dragFinished = () => ++settled;
        content = new GameObject("Content").transform;
        content.parent = listObject.transform;
        content.localPosition = Vector3.zero;
        content.localScale = Vector3.one;
        // Item i's centre is at y = 14 - 14 i, 12 units high: the list spans 20 .. -62, the window 20 .. -20.
        for (int i = 0; i < kItemColors.Length; ++i)
        {
            TestQuad item = scene.AddButton("Item" + i, new Vector2(0f, 14f - 14f * i), new Vector2(30f, 12f),
                                            kItemColors[i], 1, content);
            item.gameObject.AddComponent<UIScrollRelay>();
        }
    }

    [TearDown]
    public void Close()
    {
        SpritePage.Destroy(atlas);
        scene.Close();
    }

    float offset
    {
        get { return list.transform.localPosition.y; }
    }

    // The window stays where it is: the clip rectangle moves back by as much as the panel moved.
    void AssertWindowStays()
    {
        Assert.AreEqual(0f, offset + list.clipRect.y, 1e-3f, "clip centre and panel move apart");
        Assert.AreEqual(0f, list.transform.localPosition.x, "x is locked");
    }

    // A finger moving from (x, y0) to (x, y1) in steps of `step`, one a frame.
    static IEnumerable Drag(float x, float y0, float y1, float step)
    {
        EventStage.Touch(1, TouchPhase.Began, x, y0);
        yield return null;
        foreach (object frame in MoveOn(x, y0, y1, step))
            yield return frame;
    }

    // The same finger, already down.
    static IEnumerable MoveOn(float x, float y0, float y1, float step)
    {
        float y = y0;
        while (Mathf.Abs(y1 - y) > 0.001f)
        {
            float next = y0 < y1 ? Mathf.Min(y + step, y1) : Mathf.Max(y - step, y1);
            EventStage.Move(1, x, y, x, next);
            y = next;
            yield return null;
        }
    }

    // An item configured with the older link to its list's panel gets the scroller on that panel's object, or a new
    // one there when the panel has none.
    [Test]
    public void AnOldPanelLinkBecomesThePanelsScroller()
    {
        var bare = new GameObject("BarePanel").AddComponent<UIPanelClip>();
        var item = new GameObject("Item");
        try
        {
            foreach (UIPanelClip panel in new[] { list, bare })
            {
                item.SetActive(false);
                var relay = item.AddComponent<UIScrollRelay>();
                relay.legacyPanelLink = panel;
                item.SetActive(true);
                Assert.IsNotNull(relay.targetScroller, panel.name);
                Assert.AreSame(panel.GetComponent<UIMomentumScroller>(), relay.targetScroller, panel.name);
                Assert.IsNull(relay.legacyPanelLink);
                Object.DestroyImmediate(relay);
            }
            Assert.AreSame(scroller, list.GetComponent<UIMomentumScroller>(), "the list's own scroller is kept");
            item.SetActive(false);
            var keeping = item.AddComponent<UIScrollRelay>();
            keeping.targetScroller = scroller;
            keeping.legacyPanelLink = bare;
            item.SetActive(true);
            Assert.AreSame(scroller, keeping.targetScroller, "a relay that names its scroller keeps it");
            Assert.IsNull(keeping.legacyPanelLink);
        }
        finally
        {
            Object.DestroyImmediate(item);
            Object.DestroyImmediate(bare.gameObject);
        }
    }

    // Dragging up by 14 slides the second item under the window's top while the window stays put; beyond the end
    // the contents move half as far as the finger, and after release the spring pulls them back until the last item
    // sits on the window's bottom edge. Both the release and the end of the glide report a settled drag.
    [PlayTest(MaxFrames = 200)]
    public IEnumerator ADragSlidesTheContentsUnderAFixedWindowAndSpringsBack()
    {
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), scene.stage.At(0f, 15f), "first item at the top");
        WidgetStage.AssertColor(WidgetStage.kBackground, scene.stage.At(0f, 23f), "nothing above the window");

        foreach (object frame in Drag(0f, 0f, 14f, 2f))
            yield return frame;
        Assert.AreEqual(14f, offset, 0.01f);
        AssertWindowStays();
        yield return new WaitForEndOfFrame();
        scene.stage.Save("scroll-dragged");
        WidgetStage.AssertColor(new Color32(0, 255, 0, 255), scene.stage.At(0f, 15f), "the second item moved up");
        WidgetStage.AssertColor(WidgetStage.kBackground, scene.stage.At(0f, 23f), "the first is clipped");

        // The contents end 42 units further down: from 42 on the finger pulls them at half speed.
        foreach (object frame in MoveOn(0f, 14f, 50f, 2f))
            yield return frame;
        float pulled = offset;
        Assert.AreEqual(47f, pulled, 0.01f, "a step that starts inside goes all the way to 44, three more go half way");
        AssertWindowStays();
        Assert.AreEqual(0, settled);
        EventStage.Touch(1, TouchPhase.Ended, 0f, 50f);
        yield return null;
        Assert.AreEqual(1, settled, "the release");
        Assert.IsTrue(scroller.GetComponent<UIPanelScrollSpring>().enabled, "the spring pulls back");
        Assert.AreEqual(13f, scroller.GetComponent<UIPanelScrollSpring>().stiffness, "at the scroller's strength");
        for (int i = 0; i < 150 && scroller.GetComponent<UIPanelScrollSpring>().enabled; ++i)
            yield return null;
        Assert.AreEqual(42f, offset, 0.05f, "the last item on the window's bottom edge");
        AssertWindowStays();
        yield return new WaitForEndOfFrame();
        scene.stage.Save("scroll-sprung");
        WidgetStage.AssertColor(new Color32(255, 0, 255, 255), scene.stage.At(0f, -15f), "the last item at the bottom");
        Assert.GreaterOrEqual(settled, 1);
    }

    // A list that scrolls only up and down follows the finger's vertical share of a slanted drag and none of a
    // sideways one.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator ALockedAxisTakesNoneOfTheDrag()
    {
        EventStage.Touch(1, TouchPhase.Began, 0f, 0f);
        yield return null;
        for (int i = 1; i <= 3; ++i)
        {
            EventStage.Move(1, 2f * (i - 1), 2f * (i - 1), 2f * i, 2f * i);
            yield return null;
        }
        for (int i = 4; i <= 6; ++i)
        {
            EventStage.Move(1, 2f * (i - 1), 6f, 2f * i, 6f);
            yield return null;
        }
        EventStage.Touch(1, TouchPhase.Ended, 12f, 6f);
        scroller.currentMomentum = Vector3.zero;
        yield return null;
        Assert.AreEqual(6f, offset, 0.01f, "up with the finger");
        AssertWindowStays();
    }

    // A horizontal bar shows the window's share of contents wider than it, and where the window sits in them.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AHorizontalBarShowsTheWindowsShareOfWideContents()
    {
        content.localScale = new Vector3(2f, 1f, 1f);
        UIScrollBar bar = AddVerticalBar();
        bar.orientation = UIBarAxis.Horizontal;
        scroller.horizontalBar = bar;
        yield return null;
        Assert.AreEqual(40f / 60f, bar.handleFraction, 1e-4f, "40 of 60 units");
        Assert.AreEqual(0.5f, bar.scrollPosition, 1e-4f, "the window in the middle");
    }

    // A bar shown only when needed starts hidden over contents that fit, and follows them when they grow past the
    // window: a change of the panel's contents reaches the bar.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator ABarShownIfNeededStartsHiddenAndFollowsTheContents()
    {
        for (int i = 2; i < content.childCount; ++i)
            content.GetChild(i).gameObject.SetActive(false);
        UIScrollBar bar = AddVerticalBar();
        scroller.verticalBar = bar;
        yield return null;
        Assert.AreEqual(0f, bar.alpha, "two items fit the window");
        Assert.AreEqual(1f, bar.handleFraction);
        for (int i = 2; i < content.childCount; ++i)
            content.GetChild(i).gameObject.SetActive(true);
        yield return null;
        yield return null;
        Assert.AreEqual(1f - 42f / 82f, bar.handleFraction, 1e-4f, "all six: the window's share of them");
    }

    // A quick flick keeps the contents gliding after the finger has gone, slower each frame, until the momentum
    // dies and the settled report comes a second time.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator AFlickGlidesOnItsMomentum()
    {
        yield return null;
        foreach (object frame in Drag(0f, -10f, 2f, 4f))
            yield return frame;
        EventStage.Touch(1, TouchPhase.Ended, 0f, 2f);
        yield return null;
        float released = offset;
        Assert.AreEqual(1, settled);
        yield return null;
        float first = offset - released;
        yield return null;
        float second = offset - released - first;
        Assert.Greater(first, 0f, "it glides on");
        Assert.Less(second, first, "slowing down");
        int frames = 0;
        while (settled < 2 && frames < 350)
        {
            ++frames;
            yield return null;
        }
        Assert.AreEqual(2, settled, "the glide's end");
        Assert.Greater(offset, released + first + second);
        Assert.LessOrEqual(offset, 42.05f, "kept inside");
        AssertWindowStays();
    }

    // A wheel turn down glides the list on, as far again for twice the wheel factor; a turn the other way first
    // forgets the speed of the one before.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator TheWheelGlidesTheListByItsFactor()
    {
        yield return null;
        var travels = new List<float>();
        foreach (float factor in new[] { 0.1f, 0.2f })
        {
            scroller.ResetPosition();
            scroller.scrollWheelFactor = factor;
            float start = offset;
            if (factor == 0.1f)
                scroller.Scroll(1f);
            scroller.Scroll(-1f);
            float last = float.NaN;
            for (int i = 0; i < 150 && offset != last; ++i)
            {
                last = offset;
                yield return null;
            }
            travels.Add(offset - start);
            AssertWindowStays();
        }
        Assert.Greater(travels[0], 0f, "down into the list");
        Assert.AreEqual(2f * travels[0], travels[1], 0.1f * travels[0], "twice the factor");
        Assert.Less(travels[1], 42f, "short of the end");
    }

    // An item's relay hands the wheel on to the scroller above it, and nothing while it is switched off.
    [PlayTest(MaxFrames = 30)]
    public IEnumerator AnItemsRelayHandsOnTheWheelUnlessSwitchedOff()
    {
        scroller.scrollWheelFactor = 0.2f;
        GameObject item = content.GetChild(0).gameObject;
        UIScrollRelay relay = item.GetComponent<UIScrollRelay>();
        yield return null;
        Assert.AreSame(scroller, relay.targetScroller, "found above the item");
        relay.enabled = false;
        item.SendMessage("OnWidgetScroll", -1f);
        for (int i = 0; i < 10; ++i)
            yield return null;
        Assert.AreEqual(0f, offset, "a switched-off relay hands nothing on");
        relay.enabled = true;
        item.SendMessage("OnWidgetScroll", -1f);
        for (int i = 0; i < 10; ++i)
            yield return null;
        Assert.Greater(offset, 0.1f, "the wheel reached the list");
    }

    // A finger that stops a glide and lets go leaves the list where it stopped; a drag on an item past the
    // click-cancel distance does not click it.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator ATouchStopsAGlideAndADragClicksNoItem()
    {
        scene.events.touchClickCancelDistance = 6f;
        yield return null;
        foreach (object frame in Drag(0f, -10f, 2f, 4f))
            yield return frame;
        EventStage.Touch(1, TouchPhase.Ended, 0f, 2f);
        yield return null;
        yield return null;
        EventStage.Touch(1, TouchPhase.Began, 0f, 0f);
        yield return null;
        EventStage.Touch(1, TouchPhase.Ended, 0f, 0f);
        yield return null;
        float stopped = offset;
        for (int i = 0; i < 3; ++i)
            yield return null;
        Assert.Greater(stopped, 0f, "it had glided");
        Assert.AreEqual(stopped, offset, 1e-4f, "no glide after the stop");

        MessageLog.heard.Clear();
        foreach (object frame in Drag(0f, 0f, 10f, 2f))
            yield return frame;
        EventStage.Touch(1, TouchPhase.Ended, 0f, 10f);
        yield return null;
        string heard = string.Join(" ", MessageLog.heard.ToArray());
        StringAssert.Contains(":Drag(", heard);
        StringAssert.DoesNotContain(":Click", heard);
    }

    // With a smooth start the contents follow only the finger's movement after the drag began, not the distance it
    // took to begin it; without one they catch up with the finger at once.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator ASmoothStartLeavesOutTheMovementThatBeganTheDrag()
    {
        scene.events.touchDragStartDistance = 10f;
        yield return null;
        // The finger travels 20: the drag begins once it has gone 12.
        foreach (var each in new[] { new { smooth = true, moved = 8f }, new { smooth = false, moved = 20f } })
        {
            scroller.smoothDragStart = each.smooth;
            foreach (object frame in Drag(0f, -10f, 10f, 2f))
                yield return frame;
            Assert.AreEqual(each.moved, offset, 0.01f, each.smooth ? "smooth" : "not smooth");
            AssertWindowStays();
            EventStage.Touch(1, TouchPhase.Ended, 0f, 10f);
            yield return null;
            scroller.currentMomentum = Vector3.zero;
            scroller.ResetPosition();
            yield return null;
            Assert.AreEqual(0f, offset, 1e-3f, "back at the top");
        }
    }

    // Contents that fit with disableDragIfFits do not move; with dragEffect Momentum a drag past the start is put
    // back in the same frame, so no spring is needed.
    [PlayTest(MaxFrames = 40)]
    public IEnumerator FittingContentsStayAndMomentumCorrectsAtOnce()
    {
        scroller.dragEffect = UIMomentumScroller.DragEffect.Momentum;
        foreach (object frame in Drag(0f, 0f, -10f, 2f))
            yield return frame;
        Assert.AreEqual(0f, offset, 1e-3f, "the top cannot be pulled down");
        EventStage.Touch(1, TouchPhase.Ended, 0f, -10f);
        yield return null;
        Assert.IsNull(scroller.GetComponent<UIPanelScrollSpring>());

        for (int i = 2; i < content.childCount; ++i)
            content.GetChild(i).gameObject.SetActive(false);
        scroller.disableDragIfFits = true;
        scroller.dragEffect = UIMomentumScroller.DragEffect.MomentumAndSpring;
        scroller.UpdateScrollbars(true);
        foreach (object frame in Drag(0f, 10f, 18f, 2f))
            yield return frame;
        EventStage.Touch(1, TouchPhase.Ended, 0f, 18f);
        for (int i = 0; i < 10; ++i)
            yield return null;
        Assert.AreEqual(0f, offset, "the two items fit");
        Assert.IsFalse(scroller.shouldMove);
    }

    // A list shorter than its window comes back to its top after every gesture: quick flicks down and up, slow drags
    // down and up, and a drag that turns back; the glide of a flick away from the top does not leave it there.
    [PlayTest(MaxFrames = 1200)]
    public IEnumerator AShortListRestsAtItsTopAfterFlicksAndDrags()
    {
        for (int i = 2; i < content.childCount; ++i)
            content.GetChild(i).gameObject.SetActive(false);
        scroller.UpdateScrollbars(true);
        var gestures = new[] {
            new[] { 10f, -14f, 12f }, new[] { -10f, 14f, 12f }, new[] { 10f, -14f, 1f }, new[] { -10f, 14f, 1f },
        };
        foreach (float[] gesture in gestures)
        {
            foreach (object frame in Drag(0f, gesture[0], gesture[1], gesture[2]))
                yield return frame;
            EventStage.Touch(1, TouchPhase.Ended, 0f, gesture[1]);
            for (int i = 0; i < 200; ++i)
                yield return null;
            Assert.AreEqual(0f, offset, 0.05f, "back at the top after " + gesture[0] + " to " + gesture[1]);
            AssertWindowStays();
        }
        foreach (object frame in Drag(0f, 0f, -12f, 1f))
            yield return frame;
        foreach (object frame in MoveOn(0f, -12f, 6f, 1f))
            yield return frame;
        EventStage.Touch(1, TouchPhase.Ended, 0f, 6f);
        for (int i = 0; i < 200; ++i)
            yield return null;
        Assert.AreEqual(0f, offset, 0.05f, "back at the top after a drag that turned");
    }

    // The snapper springs the panel so that the child nearest to the window's centre lands there; a flick leads
    // the aim by its momentum.
    [PlayTest(MaxFrames = 300)]
    public IEnumerator SnappingCentresTheNearestChild()
    {
        UISnapToNearestChild snap = content.gameObject.AddComponent<UISnapToNearestChild>();
        bool arrived = false;
        snap.snapFinished = () => arrived = true;
        yield return null;
        Assert.AreEqual("Item1", snap.centeredObject.name, "enabling snaps: item 1 is at 0, the window's centre");
        for (int i = 0; i < 100 && !arrived; ++i)
            yield return null;
        Assert.AreEqual(0f, offset, 0.05f, "already centred");

        scroller.currentMomentum = Vector3.zero;
        foreach (object frame in Drag(0f, 0f, 9f, 3f))
            yield return frame;
        EventStage.Touch(1, TouchPhase.Ended, 0f, 9f);
        arrived = false;
        yield return null;
        string chosen = snap.centeredObject.name;
        for (int i = 0; i < 200 && !arrived; ++i)
            yield return null;
        Assert.IsTrue(arrived);
        int index = int.Parse(chosen.Substring(4));
        Assert.AreEqual(14f * (index - 1), offset, 0.05f, "the chosen item in the centre");
        Assert.GreaterOrEqual(index, 2, "9 units of drag and the flick's lead pass item 2's half way");
        AssertWindowStays();
    }
    // Without a scroll view above it a snapper says so and switches itself off. On one, a bar's release settles it
    // too; of two children as near the centre the first is chosen, and a locked axis keeps its place; the glide is
    // stopped; with its children gone nothing is centred.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator SnappingTiesLockedAxesAndNoScroller()
    {
        VeltoEngine.Testing.Play.CaptureLog();
        UISnapToNearestChild stray = new GameObject("Stray").AddComponent<UISnapToNearestChild>();
        Assert.IsFalse(stray.enabled, "no scroll view above it");
        StringAssert.Contains("UISnapToNearestChild" + UIKitLiterals.kSnapNeedsScrollerWarning + "UIMomentumScroller" +
                                  UIKitLiterals.kSnapNeedsScrollerWarningEnd,
                              string.Join("\n", VeltoEngine.Testing.Play.LoggedMessages()));

        UIScrollBar bar = AddVerticalBar();
        scroller.verticalBar = bar;
        UIScrollBar across = AddVerticalBar();
        scroller.horizontalBar = across;
        UISnapToNearestChild snap = content.gameObject.AddComponent<UISnapToNearestChild>();
        yield return null;
        settled = 0;
        scroller.dragFinished();
        Assert.AreEqual(0, settled, "the snapper's callback replaced the one the scroller had");
        scroller.DisableSpring();
        scroller.MoveRelative(new Vector3(0f, 7f, 0f));
        scroller.currentMomentum = Vector3.zero;
        bar.releaseCallback();
        Assert.AreEqual("Item1", snap.centeredObject.name, "halfway between items 1 and 2: the first");
        UIPanelScrollSpring spring = list.GetComponent<UIPanelScrollSpring>();
        Assert.AreEqual(0f, spring.destination.y, 1e-4f, "item 1 to the centre");
        Assert.AreEqual(8f, spring.stiffness, "the snapper's strength");
        scroller.MoveRelative(new Vector3(0f, 7f, 0f));
        across.releaseCallback();
        Assert.AreEqual("Item2", snap.centeredObject.name, "the other bar's release settles it too");
        scroller.MoveRelative(new Vector3(0f, -14f, 0f));

        // A glide leads the aim against its momentum by a tenth of the scroller's momentum amount: item 1 in the
        // centre, a lead just short of half way to item 2 keeps it, one just past or well past chooses item 2.
        float half = (content.GetChild(1).position.y - content.GetChild(2).position.y) / 2f;
        snap.springStrength = 12f;
        foreach (float share in new[] { 1.5f, 1f - 5e-5f, 1f + 5e-5f })
        {
            scroller.currentMomentum = new Vector3(0f, share * half / (scroller.momentumAmount * 0.1f), 0f);
            snap.Recenter();
            Assert.AreEqual(share < 1f ? "Item1" : "Item2", snap.centeredObject.name, "a lead of " + share);
        }
        Assert.AreEqual(12f, spring.stiffness);
        scroller.MoveRelative(new Vector3(0f, 7f, 0f));

        // The window's centre across comes from the clip rectangle too; an axis the scroller does not drag keeps
        // its place, depth included.
        Vector4 clip = list.clipRect;
        list.clipRect = new Vector4(clip.x + 5f, clip.y, clip.z, clip.w);
        content.localPosition = new Vector3(0f, 0f, 2f);
        scroller.currentMomentum = Vector3.zero;
        snap.Recenter();
        Assert.AreEqual(0f, spring.destination.x, 1e-4f, "across is locked");
        Assert.AreEqual(0f, spring.destination.z, 1e-4f, "depth is locked");

        scroller.dragScale = new Vector3(1f, 0f, 0f);
        scroller.currentMomentum = new Vector3(0f, 0.01f, 0f);
        snap.Recenter();
        Assert.AreEqual(7f, spring.destination.y, 1e-4f, "the locked axis stays");
        Assert.AreEqual(5f, spring.destination.x, 1e-4f, "the item under the window's centre across");
        Assert.AreEqual("Item2", snap.centeredObject.name, "led by the glide");
        Assert.AreEqual(Vector3.zero, scroller.currentMomentum, "the glide stops");
        snap.enabled = false;
        scroller.MoveRelative(new Vector3(0f, 3f, 0f));
        scroller.dragFinished();
        Assert.AreEqual(7f, spring.destination.y, 1e-4f, "a switched-off snapper lets a settled drag be");

        while (content.childCount > 0)
            content.GetChild(0).parent = null;
        snap.Recenter();
        Assert.IsNull(snap.centeredObject, "no children");
    }

    // Feathered edges widen what must fit, both of them; without clipping, the whole screen width stands for half the
    // window, with it half the window's width does; a requested reset is done once.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator WhatMustFitAndAResetOnRequest()
    {
        list.clipMode = UIDrawBatch.ClipMode.ClipFeathered;
        list.clipFeather = new Vector2(6f, 0f);
        Assert.IsTrue(scroller.shouldMoveHorizontally, "30 wide with two edges of 6 exceeds 40");
        list.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        Assert.IsFalse(scroller.shouldMoveHorizontally, "30 wide within 40");

        scroller.disableDragIfFits = true;
        scroller.dragScale = new Vector3(1f, 0f, 0f);
        var window = new Vector4(0f, 0f, 40f, 40f);
        // The items are 30 wide: at x = 4 they reach 19 of the window's 20, at x = 8 they pass it.
        foreach (var each in new[] { new { clip = Vector4.zero, x = Screen.width * 0.75f, moves = false },
                                     new { clip = Vector4.zero, x = Screen.width * 1.5f, moves = true },
                                     new { clip = window, x = 4f, moves = false },
                                     new { clip = window, x = 8f, moves = true } })
        {
            list.clipRect = each.clip;
            content.localPosition = new Vector3(each.x, 0f, 0f);
            scroller.UpdateScrollbars(true);
            Assert.AreEqual(each.moves, scroller.shouldMove, "clip " + each.clip + ", contents at x = " + each.x);
        }
        content.localPosition = Vector3.zero;
        list.clipRect = new Vector4(0f, 0f, 40f, 40f);
        scroller.UpdateScrollbars(true);
        scroller.disableDragIfFits = false;
        scroller.dragScale = new Vector3(0f, 1f, 0f);

        scroller.resetRequested = true;
        yield return new WaitForEndOfFrame();
        Assert.IsFalse(scroller.resetRequested, "done once");
        Assert.AreEqual(0f, offset, 1e-3f, "at the top");
    }

    UIScrollBar AddVerticalBar()
    {
        var holder = new GameObject("Bar");
        holder.transform.parent = scene.stage.root.transform;
        holder.transform.localPosition = new Vector3(26f, 20f, 0f);
        holder.transform.localScale = Vector3.one;
        UIScrollBar bar = holder.AddComponent<UIScrollBar>();
        bar.orientation = UIBarAxis.Vertical;
        bar.trackSprite = AddBarSprite(holder.transform, "Track", new Vector2(6f, 40f), new Color(0.5f, 0.5f, 0.5f, 1f), 0);
        bar.handleSprite = AddBarSprite(holder.transform, "Handle", new Vector2(6f, 8f), Color.white, 1);
        return bar;
    }

    UISpriteWidget AddBarSprite(Transform parent, string name, Vector2 size, Color color, int depth)
    {
        var holder = new GameObject(name);
        holder.transform.parent = parent;
        holder.transform.localPosition = Vector3.zero;
        holder.transform.localScale = new Vector3(size.x, size.y, 1f);
        UISpriteWidget sprite = holder.AddComponent<UINineSliceSprite>();
        sprite.atlas = atlas;
        sprite.spriteName = "Solid";
        sprite.color = color;
        sprite.depth = depth;
        return sprite;
    }

    // The bar's handle is the window's share of the contents and sits at the top; a drag moves it down, and moving
    // the bar to its end moves the contents to theirs. Bars shown only while dragging fade out when idle and in
    // again under a finger.
    [PlayTest(MaxFrames = 120)]
    public IEnumerator TheBarFollowsTheListAndTheListTheBar()
    {
        UIScrollBar bar = AddVerticalBar();
        scroller.verticalBar = bar;
        yield return null;
        Assert.AreEqual(1f - 42f / 82f, bar.handleFraction, 1e-4f, "40 of 82 units, with the 42 below the window");
        Assert.AreEqual(0f, bar.scrollPosition, 1e-4f);
        Assert.AreEqual(1f, bar.alpha, "the contents exceed the window");
        yield return new WaitForEndOfFrame();
        scene.stage.Save("scroll-bar-top");
        WidgetStage.AssertColor(new Color32(255, 255, 255, 255), scene.stage.At(26f, 18f), "the handle at the top");
        WidgetStage.AssertColor(new Color32(127, 127, 127, 255), scene.stage.At(26f, -18f), "the track below it");

        foreach (object frame in Drag(0f, 0f, 14f, 2f))
            yield return frame;
        EventStage.Touch(1, TouchPhase.Ended, 0f, 14f);
        yield return null;
        scroller.currentMomentum = Vector3.zero;
        yield return null;
        Assert.AreEqual(1f - 28f / 42f, bar.scrollPosition, 0.01f, "28 of the 42 hidden units below");

        bar.scrollPosition = 1f;
        Assert.AreEqual(42f, offset, 1e-3f, "the bar's end is the list's end");
        AssertWindowStays();
        Assert.AreEqual(1f, bar.scrollPosition, "the list's own update did not move the bar back");
        yield return null;
        yield return new WaitForEndOfFrame();
        scene.stage.Save("scroll-bar-end");
        WidgetStage.AssertColor(new Color32(255, 0, 255, 255), scene.stage.At(0f, -15f), "the last item");
        WidgetStage.AssertColor(new Color32(255, 255, 255, 255), scene.stage.At(26f, -18f), "the handle at the bottom");

        scroller.barVisibility = UIMomentumScroller.BarVisibility.WhenDragging;
        for (int i = 0; i < 30; ++i)
            yield return null;
        Assert.AreEqual(0f, bar.alpha, "faded out in about a third of a second");
        EventStage.Touch(1, TouchPhase.Began, 0f, 0f);
        yield return null;
        EventStage.Move(1, 0f, 0f, 0f, -4f);
        yield return null;
        // A frame's fading comes in its late update, after the test has resumed.
        EventStage.Move(1, 0f, -4f, 0f, -6f);
        yield return null;
        float shown = bar.alpha;
        EventStage.Move(1, 0f, -6f, 0f, -8f);
        yield return null;
        Assert.Greater(shown, 0f, "fading in under the finger");
        Assert.Greater(bar.alpha, shown);
        EventStage.Touch(1, TouchPhase.Ended, 0f, -8f);
    }
    // With a feathered window, an item across its edge is drawn in part, fading out towards the edge; one wholly
    // outside is neither drawn nor touched, while one inside is.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator TheWindowCutsItsItems()
    {
        list.clipMode = UIDrawBatch.ClipMode.ClipFeathered;
        list.clipFeather = new Vector2(2f, 2f);
        yield return null;
        scroller.MoveRelative(new Vector3(0f, 7f, 0f));
        AssertWindowStays();
        yield return null;
        yield return new WaitForEndOfFrame();
        scene.stage.Save("scroll-window");
        // Item 0 now spans 15 .. 27 and item 3 -27 .. -15 across the window's edges at 20 and -20; item 4 lies
        // at -41 .. -29, below the window.
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), scene.stage.At(0f, 16f), "inside, before the feather");
        Color32 fading = scene.stage.At(0f, 19f);
        Assert.Greater(fading.r, 0, "in the feather");
        Assert.Less(fading.r, 255, "fading");
        WidgetStage.AssertColor(WidgetStage.kBackground, scene.stage.At(0f, 23f), "item 0 beyond the edge");
        WidgetStage.AssertColor(new Color32(255, 255, 0, 255), scene.stage.At(0f, -16f), "item 3 inside");
        WidgetStage.AssertColor(WidgetStage.kBackground, scene.stage.At(0f, -23f), "item 3 beyond the edge");
        WidgetStage.AssertColor(WidgetStage.kBackground, scene.stage.At(0f, -30f), "item 4 not drawn");

        MessageLog.heard.Clear();
        EventStage.Touch(1, TouchPhase.Began, 0f, -30f);
        yield return null;
        CollectionAssert.IsEmpty(MessageLog.heard, "item 4 is out of the window");
        EventStage.Touch(1, TouchPhase.Ended, 0f, -30f);
        EventStage.Touch(2, TouchPhase.Began, 0f, -17f);
        yield return null;
        yield return null;
        CollectionAssert.Contains(MessageLog.heard, "Item3:Press(True)");
    }

    // A panel spring moves the bar along with the list at every step, not only when the list is dragged.
    [PlayTest(MaxFrames = 200)]
    public IEnumerator TheBarFollowsAPanelSpring()
    {
        UIScrollBar bar = AddVerticalBar();
        scroller.verticalBar = bar;
        yield return null;
        Assert.AreEqual(0f, bar.scrollPosition, 1e-4f);
        UIPanelScrollSpring spring = UIPanelScrollSpring.Begin(list.gameObject, new Vector3(0f, 42f, 0f), 10f);
        int frames = 0;
        bool sawMidway = false;
        while (spring.enabled && frames++ < 150)
        {
            yield return null;
            AssertWindowStays();
            Assert.AreEqual(offset / 42f, bar.scrollPosition, 0.01f, "the bar at the list's share");
            sawMidway |= bar.scrollPosition > 0.2f && bar.scrollPosition < 0.8f;
        }
        Assert.IsFalse(spring.enabled, "arrived");
        Assert.IsTrue(sawMidway);
        Assert.AreEqual(1f, bar.scrollPosition, 1e-4f);
        yield return new WaitForEndOfFrame();
        scene.stage.Save("scroll-spring-bar");
        WidgetStage.AssertColor(new Color32(255, 255, 255, 255), scene.stage.At(26f, -18f), "the handle at the bottom");
        WidgetStage.AssertColor(new Color32(255, 0, 255, 255), scene.stage.At(0f, -15f), "the last item");
    }
}
}
