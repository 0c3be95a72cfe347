using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using Game.Tests.Widgets;

namespace Game.Tests.Screens
{
// A list camera over content far wider than its view, moved by the widget messages its items hand on, frame by frame
// of the test clock. The paged camera's page is 540 wide and starts at x 0.
public class DragCameraTests : ScreenTest
{
    const int kRestFrames = 400;

    EventStage scene;
    GameObject content;
    GameObject eye;
    LampSelector lamps;

    [SetUp]
    public void SetUp()
    {
        scene = EventStage.Open();
        content = new GameObject("Content");
        WidgetStage.AddQuad("Wide", scene.material, new Vector2(2000f, 0f), new Vector2(10000f, 4000f), Color.white, 0,
                            content.transform);
        lamps = new GameObject("Lamps").AddComponent<LampSelector>();
        lamps.lamps = new IndicatorLamp[3];
        for (int i = 0; i < 3; ++i)
        {
            var lamp = new GameObject("Lamp" + i);
            lamp.transform.parent = lamps.transform;
            lamps.lamps[i] = new IndicatorLamp { lampObject = lamp };
        }
    }

    [TearDown]
    public void TearDown()
    {
        Object.DestroyImmediate(eye);
        Object.DestroyImmediate(content);
        Object.DestroyImmediate(lamps.gameObject);
        scene.Close();
    }

    T MakeCamera<T>() where T : DragCamera
    {
        eye = new GameObject("ListEye");
        eye.SetActive(false);
        Camera view = eye.AddComponent<Camera>();
        view.orthographic = true;
        view.orthographicSize = 480f;
        var camera = eye.AddComponent<T>();
        camera.rootForBounds = content.transform;
        eye.SetActive(true);
        return camera;
    }

    static IEnumerable Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            yield return null;
    }

    static void Drag(DragCamera camera, params float[] deltas)
    {
        camera.OnWidgetPress(true);
        // The first drag of a press only takes up the toolkit's drag threshold.
        camera.OnWidgetDrag(new Vector2(-Mathf.Sign(deltas[0]) * 40f, 0f));
        foreach (float delta in deltas)
            camera.OnWidgetDrag(new Vector2(delta, 0f));
    }

    int LitLamp()
    {
        for (int i = 0; i < lamps.lamps.Length; ++i)
        {
            if (lamps.lamps[i].IsOn)
                return i;
        }
        return -1;
    }

    // Released past a fourth of a page the camera goes on to the next page; short of it, it comes back; just past it,
    // the flick's reach ends short of the next page; dragging back from page 3 past its threshold rests on page 2, or,
    // from just past the threshold, as far as a flick of 54 carries it. A bounce turns the direction round, and near
    // the page it slows to a fifth of the way left; a press alone forgets the last drag's direction and moves nothing.
    // The pages are counted from where the camera started, x 100; positions below are from there.
    [PlayTest(MaxFrames = 5000)]
    public IEnumerator PagedReleasesComeToRestOnPages()
    {
        const float S = 100f;
        var camera = MakeCamera<PagedDragCamera>();
        camera.pageIndicator = lamps;
        eye.transform.localPosition = new Vector3(S, 0f, 0f);
        yield return null;
        Assert.AreEqual(S, camera.startPosition.x);
        var cases = new[] {
            new { from = 0f, drags = new[] { -150f, -150f, 0f }, release = 54f, after = PageDirection.Forward,
                  rest = 540f, lamp = 1 },
            new { from = 0f, drags = new[] { -100f }, release = -54f, after = PageDirection.Back, rest = 0f, lamp = 0 },
            new { from = 0f, drags = new[] { -140f }, release = 54f, after = PageDirection.Forward, rest = 498f,
                  lamp = 0 },
            new { from = 1080f, drags = new[] { 140f, 140f }, release = -54f, after = PageDirection.Back, rest = 540f,
                  lamp = 1 },
            new { from = 1080f, drags = new[] { 140f }, release = -54f, after = PageDirection.Back, rest = 582f,
                  lamp = 1 },
            new { from = 540f, drags = new[] { 100f }, release = 54f, after = PageDirection.Forward, rest = 540f,
                  lamp = 1 },
            new { from = 0f, drags = new[] { -30f }, release = -6f, after = PageDirection.Back, rest = 0f, lamp = 0 },
            new { from = 540f, drags = new float[0], release = 0f, after = PageDirection.None, rest = 540f, lamp = 1 },
        };
        foreach (var each in cases)
        {
            string name = "from " + each.from + " by " +
                          string.Join(" ", System.Array.ConvertAll(each.drags, d => d.ToString()));
            camera.transform.localPosition = new Vector3(S + each.from, 0f, 0f);
            camera.momentum = Vector2.zero;
            camera.currentPage = Mathf.RoundToInt(each.from / 540f) + 1;
            // Left over from an earlier drag; a press forgets it.
            camera.dragDirection = PageDirection.Back;
            lamps.Select(Mathf.RoundToInt(each.from / 540f));
            foreach (object frame in Frames(2))
                yield return frame;
            if (each.drags.Length > 0)
                Drag(camera, each.drags);
            else
                camera.OnWidgetPress(true);
            yield return null;
            if (each.from == 1080f)
                Assert.AreEqual(1, LitLamp(), "dragging back from page 3 shows page 2 at once");
            camera.OnWidgetPress(false);
            Assert.AreEqual(each.release, camera.momentum.x, 1e-3f, name);
            Assert.AreEqual(each.after, camera.dragDirection, name);
            foreach (object frame in Frames(kRestFrames))
                yield return frame;
            Assert.AreEqual(S + each.rest, camera.transform.localPosition.x, 3f, name);
            Assert.AreEqual(each.lamp, LitLamp(), name);
        }

        // Past the next page's position the camera is put back on it and stops.
        camera.dragDirection = PageDirection.None;
        camera.transform.localPosition = new Vector3(S + 1200f, 0f, 0f);
        camera.momentum = new Vector2(5f, 0f);
        yield return null;
        Assert.AreEqual(S + 1080f, camera.transform.localPosition.x, 1e-3f);
        Assert.AreEqual(Vector2.zero, camera.momentum);
    }

    // The first drag of a press is swallowed; the next moves the camera against the finger by the drag scale; with no
    // wheel factor the wheel does nothing.
    [PlayTest(MaxFrames = 100)]
    public IEnumerator DragsMoveTheCameraAgainstTheFinger()
    {
        var camera = MakeCamera<DragCamera>();
        camera.dragScale = new Vector2(1f, 0f);
        yield return null;
        camera.OnWidgetPress(true);
        camera.OnWidgetDrag(new Vector2(-10f, 0f));
        Assert.AreEqual(0f, camera.transform.localPosition.x);
        camera.OnWidgetDrag(new Vector2(-10f, 5f));
        Assert.AreEqual(10f, camera.transform.localPosition.x, 1e-4f);
        Assert.AreEqual(0f, camera.transform.localPosition.y);
        // A third of the way from nothing to 0.35 of the move: 10 x 0.35 x 0.67.
        Assert.AreEqual(2.345f, camera.momentum.x, 1e-4f);
        camera.OnWidgetPress(true);
        Assert.AreEqual(Vector2.zero, camera.momentum, "a press stops the camera");
        camera.OnWidgetPress(false);
        camera.momentum = Vector2.zero;
        camera.OnWidgetScroll(3f);
        foreach (object frame in Frames(20))
            yield return frame;
        Assert.AreEqual(10f, camera.transform.localPosition.x, 1e-4f, "no wheel");
    }

    // The wheel adds its turns times the factor and starts again when it turns the other way; the camera follows it
    // after release.
    [PlayTest(MaxFrames = 100)]
    public IEnumerator TheWheelScrollsByItsFactorAndForgetsTheOtherWay()
    {
        var camera = MakeCamera<DragCamera>();
        camera.dragScale = new Vector2(1f, 0f);
        camera.scrollWheelFactor = 2f;
        yield return null;
        camera.OnWidgetScroll(3f);
        camera.OnWidgetScroll(1f);
        Assert.AreEqual(8f, camera.scroll, 1e-4f);
        camera.OnWidgetScroll(-1f);
        Assert.AreEqual(-2f, camera.scroll, 1e-4f);
        camera.enabled = false;
        camera.OnWidgetScroll(-5f);
        Assert.AreEqual(-2f, camera.scroll, 1e-4f, "a disabled camera ignores the wheel");
        camera.enabled = true;
        foreach (object frame in Frames(20))
            yield return frame;
        Assert.Less(camera.transform.localPosition.x, -1f);
    }

    // Past the content's left edge, 3000 to the left of the start: kept inside at once while dragging unless the
    // camera springs back on release; after release only the first kind is kept inside at once.
    [PlayTest(MaxFrames = 100)]
    public IEnumerator OnlyASpringOnReleaseLetsADragLeaveTheContent()
    {
        foreach (DragEffect effect in new[] { DragEffect.Constrained, DragEffect.MomentumThenSpring,
                                              DragEffect.SpringOnRelease })
        {
            Object.DestroyImmediate(eye);
            var camera = MakeCamera<DragCamera>();
            camera.dragEffect = effect;
            yield return null;
            camera.OnWidgetPress(true);
            camera.scroll = 2f;
            foreach (float delta in new[] { -40f, 1600f, 1600f })
                camera.OnWidgetDrag(new Vector2(delta, 0f));
            bool outside = camera.CalculateConstrainOffset().magnitude > 1f;
            Assert.AreEqual(effect == DragEffect.SpringOnRelease, outside, effect.ToString());
            if (effect != DragEffect.SpringOnRelease)
                Assert.AreEqual(Vector2.zero, camera.momentum, effect.ToString());
            Assert.AreEqual(effect == DragEffect.SpringOnRelease ? 2f : 0f, camera.scroll, effect.ToString());
            camera.OnWidgetPress(false);
            // Let go with a flick further out: only the first kind stays inside at once, with no spring.
            camera.momentum = new Vector2(-200f, 0f);
            yield return null;
            outside = camera.CalculateConstrainOffset().magnitude > 1f;
            Assert.AreEqual(effect != DragEffect.Constrained, outside, effect + ", flicked out");
        }
    }

    // Dragged beyond the content's edge, the camera springs back on release so that the content fills the view again.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator ACameraDraggedOffTheContentSpringsBack()
    {
        Object.DestroyImmediate(content.transform.GetChild(0).gameObject);
        WidgetStage.AddQuad("Narrow", scene.material, Vector2.zero, new Vector2(800f, 4000f), Color.white, 0,
                            content.transform);
        var camera = MakeCamera<DragCamera>();
        yield return null;
        Vector3 start = camera.transform.position;
        Drag(camera, -300f);
        Assert.AreEqual(start.x + 300f, camera.transform.position.x, 1f);
        camera.OnWidgetPress(false);
        yield return null;
        // A spring of strength 13 towards the content, in world space, on real time.
        SpringPosition spring = eye.GetComponent<SpringPosition>();
        Assert.IsNotNull(spring);
        Assert.AreEqual(13f, spring.stiffness);
        Assert.IsTrue(spring.inWorldSpace);
        Assert.IsTrue(spring.useRealTime);
        foreach (object frame in Frames(300))
            yield return frame;
        Assert.AreEqual(0f, camera.CalculateConstrainOffset().magnitude, 1f, "back inside");
        Assert.Less(camera.transform.position.x, start.x + 100f);
    }

    // What the camera keeps the content in: the screen through the camera, as it stands.
    static Rect View(Camera view)
    {
        Vector3 bottomLeft = view.ScreenToWorldPoint(Vector3.zero);
        Vector3 topRight = view.ScreenToWorldPoint(new Vector3(Screen.width, Screen.height, 0f));
        return Rect.MinMaxRect(bottomLeft.x, bottomLeft.y, topRight.x, topRight.y);
    }

    // Rows a tenth of the view tall and half of it wide under a grid, one to a line, the first at the top of the view.
    UIGridLayout MakeRows(int count, Rect view)
    {
        var grid = new GameObject("Grid").AddComponent<UIGridLayout>();
        grid.transform.parent = content.transform;
        grid.transform.localPosition = new Vector3((view.xMin + view.xMax) * 0.5f, view.yMax - view.height * 0.05f, 0f);
        grid.perLine = 1;
        grid.cellStepY = view.height * 0.1f;
        for (int i = 0; i < count; ++i)
            WidgetStage.AddQuad("Row" + i, scene.material, Vector2.zero,
                                new Vector2(view.width * 0.5f, view.height * 0.1f), Color.white, 0, grid.transform);
        return grid;
    }

    // With its grid, a list shorter than the view comes to rest with its first row at the view's top wherever it was
    // let go, though it lay wholly in view; a list taller than the view rests wherever it is let go within the view,
    // and comes back only from past its last row, which then rests at the view's bottom. Heights are in views.
    [PlayTest(MaxFrames = 3000)]
    public IEnumerator AGridKeepsAShortListAtTheTopAndLetsALongOneScroll()
    {
        Object.DestroyImmediate(content.transform.GetChild(0).gameObject);
        var camera = MakeCamera<DragCamera>();
        // A camera that draws into the stage's texture, as large as the test's screen, as the game's draw on the screen.
        OffscreenDevice.SetTargetTexture(camera.cachedCamera, scene.stage.target);
        yield return null;
        Rect view = View(camera.cachedCamera);
        Assert.Greater(view.height, 0f);
        var cases = new[] {
            new { rows = 3, from = 0.2f, rest = 0f },
            new { rows = 3, from = -0.1f, rest = 0f },
            new { rows = 15, from = -0.3f, rest = -0.3f },
            new { rows = 15, from = -0.8f, rest = -0.5f },
        };
        foreach (var each in cases)
        {
            UIGridLayout grid = MakeRows(each.rows, view);
            camera.contentGrid = grid;
            yield return null;
            camera.transform.localPosition = new Vector3(0f, each.from * view.height, 0f);
            camera.OnWidgetPress(true);
            camera.OnWidgetPress(false);
            camera.momentum = Vector2.zero;
            foreach (object frame in Frames(kRestFrames))
                yield return frame;
            Assert.AreEqual(each.rest * view.height, camera.transform.localPosition.y, view.height * 0.005f,
                            each.rows + " rows let go at " + each.from);
            Assert.AreEqual(0f, camera.transform.localPosition.x, view.height * 0.005f);
            Object.DestroyImmediate(grid.gameObject);
        }
    }

    // Under a screen root a drag is in the root's units, pixels times its pixel size, on both axes; unsmoothed, the
    // first drag of a press counts.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator UnderAScreenRootADragMovesByItsPixelSize()
    {
        var root = new GameObject("Root").AddComponent<UIScreenRoot>();
        root.fixedHeight = 2 * Screen.height;
        var camera = MakeCamera<DragCamera>();
        eye.transform.parent = root.transform;
        camera.smoothDragStart = false;
        yield return null;
        Assert.AreEqual(2f, root.pixelSizeAdjustment, 1e-4f);
        Vector3 start = eye.transform.localPosition;
        camera.OnWidgetPress(true);
        camera.OnWidgetDrag(new Vector2(-10f, 5f));
        Assert.AreEqual(start.x + 20f, eye.transform.localPosition.x, 1e-3f);
        Assert.AreEqual(start.y - 10f, eye.transform.localPosition.y, 1e-3f);
        // Let go, it glides on along both axes.
        camera.OnWidgetPress(false);
        foreach (object frame in Frames(5))
            yield return frame;
        Assert.Less(eye.transform.localPosition.y, start.y - 10.5f);
        eye.transform.parent = null;
    }

    // A press stops the wheel's pending turns and a spring under way, and while held they stay stopped; content with
    // nothing in it is never out of view.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator APressStopsTheWheelAndTheSpring()
    {
        var camera = MakeCamera<DragCamera>();
        yield return null;
        camera.scroll = 4f;
        SpringPosition spring = SpringPosition.Begin(eye, eye.transform.position + new Vector3(100f, 0f, 0f), 13f);
        camera.OnWidgetPress(true);
        Assert.AreEqual(0f, camera.scroll);
        Assert.IsFalse(spring.enabled);
        spring.enabled = true;
        camera.scroll = 3f;
        yield return null;
        Assert.IsFalse(spring.enabled, "held, the camera keeps the spring off");
        Assert.AreEqual(0f, camera.scroll);
        camera.OnWidgetPress(false);

        Object.DestroyImmediate(content.transform.GetChild(0).gameObject);
        eye.transform.localPosition = new Vector3(50000f, 0f, 0f);
        Assert.AreEqual(Vector3.zero, camera.CalculateConstrainOffset());
    }

    // Without a root for its bounds the camera says where it is and stops.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator ACameraWithoutContentStops()
    {
        Play.CaptureLog();
        eye = new GameObject("Rootless", typeof(Camera));
        var camera = eye.AddComponent<DragCamera>();
        yield return null;
        Assert.IsFalse(camera.enabled);
        StringAssert.Contains("Rootless", string.Join("\n", Play.LoggedMessages()));
    }

    // A paged camera's forwarder finds the camera above it, or through a component of the camera's object named in
    // an old configuration, and hands on presses and drags only while it is enabled.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator ForwardersHandTheirMessagesToThePagedCamera()
    {
        var camera = MakeCamera<PagedDragCamera>();
        var item = new GameObject("Item");
        item.transform.parent = eye.transform;
        var forwarder = item.AddComponent<DragCameraForwarder>();
        var legacy = new GameObject("Legacy");
        legacy.SetActive(false);
        var converted = legacy.AddComponent<DragCameraForwarder>();
        converted.legacyTarget = eye.GetComponent<Camera>();
        legacy.SetActive(true);
        var bareObject = new GameObject("NoCamera");
        var bare = new GameObject("Bare").AddComponent<DragCameraForwarder>();
        bare.legacyTarget = bareObject.transform;
        try
        {
            yield return null;
            Assert.AreSame(camera, forwarder.target);
            Assert.AreSame(camera, converted.target);
            Assert.IsNull(converted.legacyTarget);
            Assert.AreEqual(1, eye.GetComponents<PagedDragCamera>().Length, "the camera there is taken, not a new one");
            Assert.IsNotNull(bare.target, "an object without a paged camera gets one");
            Assert.AreSame(bareObject, bare.target.gameObject);

            forwarder.enabled = false;
            item.SendMessage("OnWidgetPress", true);
            Assert.IsFalse(camera.pressed, "a disabled forwarder ignores the press");
            forwarder.enabled = true;
            item.SendMessage("OnWidgetPress", true);
            item.SendMessage("OnWidgetDrag", new Vector2(-5f, 0f));
            item.SendMessage("OnWidgetDrag", new Vector2(-20f, 0f));
            Assert.IsTrue(camera.pressed);
            Assert.AreEqual(PageDirection.Forward, camera.dragDirection);
            Assert.AreEqual(20f, camera.transform.localPosition.x, 1e-3f);
            converted.SendMessage("OnWidgetPress", false);
            Assert.IsFalse(camera.pressed);
            camera.scrollWheelFactor = 2f;
            item.SendMessage("OnWidgetScroll", 3f);
            Assert.AreEqual(6f, camera.scroll, 1e-4f, "the wheel too");
        }
        finally
        {
            Object.DestroyImmediate(legacy);
        }
    }

    // A list item's relay hands the toolkit's messages to the camera above it, and an old configuration that names
    // the camera's panel gets the camera from that panel's object.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator ItemRelaysReachTheCamera()
    {
        var camera = MakeCamera<DragCamera>();
        var item = new GameObject("Item");
        item.transform.parent = eye.transform;
        var relay = item.AddComponent<UIGameScrollRelay>();
        var legacy = new GameObject("Legacy");
        legacy.SetActive(false);
        var converted = legacy.AddComponent<UIGameScrollRelay>();
        var oldPanel = new GameObject("OldPanel").AddComponent<UIPanelClip>();
        converted.legacyPanelLink = oldPanel;
        legacy.SetActive(true);
        yield return null;
        Assert.AreSame(camera, relay.targetScroller);
        item.SendMessage("OnWidgetPress", true);
        item.SendMessage("OnWidgetDrag", new Vector2(-5f, 0f));
        item.SendMessage("OnWidgetDrag", new Vector2(-20f, 0f));
        Assert.IsTrue(camera.pressed);
        Assert.AreEqual(20f, camera.transform.localPosition.x, 1e-3f);
        item.SendMessage("OnWidgetPress", false);
        Assert.IsFalse(camera.pressed, "the release too");
        camera.scrollWheelFactor = 2f;
        item.SendMessage("OnWidgetScroll", 3f);
        Assert.AreEqual(6f, camera.scroll, 1e-4f, "the wheel too");
        relay.enabled = false;
        item.SendMessage("OnWidgetDrag", new Vector2(-20f, 0f));
        Assert.AreEqual(20f, camera.transform.localPosition.x, 1e-3f, "a disabled relay hands nothing on");
        item.SendMessage("OnWidgetScroll", 3f);
        Assert.AreEqual(6f, camera.scroll, 1e-4f, "nor the wheel");
        Assert.IsNotNull(converted.targetScroller);
        Assert.AreSame(oldPanel.gameObject, converted.targetScroller.gameObject);
        Assert.IsNull(converted.legacyPanelLink);

        // A relay that names its camera keeps it; one whose old panel has a camera by now takes that one.
        var named = new GameObject("Named");
        named.SetActive(false);
        var keeper = named.AddComponent<UIGameScrollRelay>();
        keeper.targetScroller = camera;
        keeper.legacyPanelLink = oldPanel;
        var again = new GameObject("Again");
        again.SetActive(false);
        var second = again.AddComponent<UIGameScrollRelay>();
        second.legacyPanelLink = oldPanel;
        named.SetActive(true);
        again.SetActive(true);
        yield return null;
        Assert.AreSame(camera, keeper.targetScroller, "its own camera");
        Assert.IsNull(keeper.legacyPanelLink);
        Assert.AreSame(converted.targetScroller, second.targetScroller, "the camera already on the old panel");
        Object.DestroyImmediate(named);
        Object.DestroyImmediate(again);
        Object.DestroyImmediate(legacy);
        Object.DestroyImmediate(oldPanel.gameObject);
    }
}
}
