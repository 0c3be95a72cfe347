using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using VeltoEngine.Tests;

namespace Game.Tests.Widgets
{
// The example behaviours: carrying by touch, followers, reveals, colours, spins and a downloaded image.
public class ExampleTests
{
    EventStage scene;

    [SetUp]
    public void Open()
    {
        scene = EventStage.Open();
        scene.events.touchDragStartDistance = 2f;
    }

    [TearDown]
    public void Close()
    {
        Time.timeScale = 1f;
        scene.Close();
    }

    // The layer a carried item rides on, in front of the stage.
    GameObject AddDragLayer()
    {
        var layer = new GameObject("Drag layer");
        layer.transform.parent = scene.stage.root.transform;
        layer.transform.localPosition = new Vector3(0f, 0f, -5f);
        layer.transform.localScale = Vector3.one;
        layer.AddComponent<UICarryLayer>();
        return layer;
    }

    // A finger lifts the item onto the drag layer and drops it into the container under it; a tap without a drag
    // leaves it where it is.
    [PlayTest(MaxFrames = 40)]
    public IEnumerator AnItemIsCarriedIntoAContainer()
    {
        GameObject layer = AddDragLayer();
        scene.events.pressStaysOnTarget = false;
        var shelf = new GameObject("Shelf");
        shelf.transform.parent = scene.stage.root.transform;
        shelf.transform.localPosition = Vector3.zero;
        shelf.transform.localScale = Vector3.one;
        TestQuad box = scene.AddButton("Box", new Vector2(16f, 0f), new Vector2(20f, 20f), Color.blue, 0);
        box.gameObject.AddComponent<UICarryContainer>();
        TestQuad item = scene.AddButton("Item", new Vector2(-16f, 0f), new Vector2(8f, 8f), Color.red, 2,
                                        shelf.transform);
        item.gameObject.AddComponent<UICarryItem>();
        yield return null;

        foreach (object frame in ToggleTests.Tap(-16f, 0f))
            yield return frame;
        Assert.AreSame(shelf.transform, item.transform.parent, "a tap carries nothing");

        EventStage.Touch(1, TouchPhase.Began, -16f, 0f);
        yield return null;
        Assert.IsTrue(scene.events.pressStaysOnTarget, "the item holds the press");
        Assert.IsFalse(item.GetComponent<Collider>().enabled, "so the ray finds what lies below");
        float x = -16f;
        while (x < 16f)
        {
            EventStage.Move(1, x, 0f, x + 4f, 0f);
            x += 4f;
            yield return null;
        }
        Assert.AreSame(layer.transform, item.transform.parent, "on the drag layer");
        Assert.Greater(item.transform.localPosition.x, 0f, "following the finger");
        EventStage.Touch(1, TouchPhase.Ended, 16f, 0f);
        yield return null;
        Assert.AreSame(box.transform, item.transform.parent, "dropped into the box");
        Assert.AreEqual(0f, item.transform.localPosition.z, "level with the box, not the drag layer");
        Assert.IsFalse(scene.events.pressStaysOnTarget);
        Assert.IsTrue(item.GetComponent<Collider>().enabled);
        yield return new WaitForEndOfFrame();
        scene.stage.Save("carried");

        // Carried over the box and on past it: let go over nothing, it goes back where it came from.
        item.transform.parent = shelf.transform;
        item.transform.localPosition = new Vector3(-16f, 0f, 0f);
        UIKitTools.RefreshWidgetParents(item.gameObject);
        yield return null;
        EventStage.Touch(1, TouchPhase.Began, -16f, 0f);
        yield return null;
        x = -16f;
        while (x < 16f)
        {
            EventStage.Move(1, x, 0f, x + 4f, 0f);
            x += 4f;
            yield return null;
        }
        EventStage.Move(1, 16f, 0f, 16f, 28f);
        yield return null;
        EventStage.Touch(1, TouchPhase.Ended, 16f, 28f);
        yield return null;
        Assert.AreSame(shelf.transform, item.transform.parent, "a box it has left does not take it");

        // Mouse buttons other than the left carry nothing.
        UICamera.activePointerId = -2;
        item.gameObject.SendMessage("OnWidgetDrag", new Vector2(4f, 0f));
        item.gameObject.SendMessage("OnWidgetDrag", new Vector2(4f, 0f));
        UICamera.activePointerId = -1;
        Assert.AreSame(shelf.transform, item.transform.parent, "the right button lifts nothing");

        // The first drag of a press lifts the item where it lies; the next ones move it.
        Vector3 before = item.transform.localPosition;
        item.gameObject.SendMessage("OnWidgetDrag", new Vector2(4f, 0f));
        Assert.AreSame(layer.transform, item.transform.parent);
        Assert.AreEqual(before.x, item.transform.localPosition.x, 1e-4f, "lifted, not moved");
        item.gameObject.SendMessage("OnWidgetDrag", new Vector2(4f, 0f));
        Assert.AreEqual(before.x + 4f, item.transform.localPosition.x, 1e-4f, "moved by the drag");
    }

    // A disabled item carries nothing. A press held on its target before the carry stays held after it, and an item
    // let go back into a table takes its cell again.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator ACarryLeavesThePressAndTheTableInOrder()
    {
        GameObject layer = AddDragLayer();
        var table = new GameObject("Table");
        table.transform.parent = scene.stage.root.transform;
        table.transform.localPosition = new Vector3(-16f, 0f, 0f);
        table.transform.localScale = Vector3.one;
        table.AddComponent<UITableLayout>();
        TestQuad item = scene.AddButton("Item", new Vector2(-10f, 6f), new Vector2(8f, 8f), Color.red, 2,
                                        table.transform);
        UICarryItem carry = item.gameObject.AddComponent<UICarryItem>();
        yield return null;
        yield return null;
        Vector3 cell = item.transform.localPosition;
        Vector3 at = scene.stage.root.transform.InverseTransformPoint(item.transform.position);

        carry.enabled = false;
        item.gameObject.SendMessage("OnWidgetDrag", new Vector2(4f, 0f));
        item.gameObject.SendMessage("OnWidgetDrag", new Vector2(4f, 0f));
        Assert.AreSame(table.transform, item.transform.parent, "a disabled item carries nothing");
        carry.enabled = true;

        scene.events.pressStaysOnTarget = true;
        EventStage.Touch(1, TouchPhase.Began, at.x, at.y);
        yield return null;
        for (float y = at.y; y < at.y + 16f; y += 4f)
        {
            EventStage.Move(1, at.x, y, at.x, y + 4f);
            yield return null;
        }
        Assert.AreSame(layer.transform, item.transform.parent, "carried");
        EventStage.Touch(1, TouchPhase.Ended, at.x, at.y + 16f);
        yield return null;
        Assert.IsTrue(scene.events.pressStaysOnTarget, "held before, held after");
        Assert.AreSame(table.transform, item.transform.parent, "back where it came from");
        yield return null;
        Assert.AreEqual(cell.x, item.transform.localPosition.x, 1e-4f, "in its cell again");
        Assert.AreEqual(cell.y, item.transform.localPosition.y, 1e-4f);
    }

    // Let go over a surface, a carried item becomes a copy of its prefab where the touch met the surface, standing
    // on it (its up along the surface's normal, toward the camera); the item itself goes.
    [PlayTest(MaxFrames = 24)]
    public IEnumerator ADropOnASurfacePlacesACopyOfThePrefab()
    {
        AddDragLayer();
        TestQuad table = scene.AddButton("Table", new Vector2(16f, 0f), new Vector2(20f, 20f), Color.blue, 0);
        table.gameObject.AddComponent<UICarrySurface>().rotatePlaced = true;
        var cup = new GameObject("Cup");
        TestQuad item = scene.AddButton("Item", new Vector2(-16f, 0f), new Vector2(8f, 8f), Color.red, 2);
        item.gameObject.AddComponent<UICarryItem>().prefab = cup;
        yield return null;

        EventStage.Touch(1, TouchPhase.Began, -16f, 0f);
        yield return null;
        for (float x = -16f; x < 12f; x += 4f)
        {
            EventStage.Move(1, x, 0f, x + 4f, 2f);
            yield return null;
        }
        EventStage.Touch(1, TouchPhase.Ended, 12f, 2f);
        yield return null;
        yield return null;
        Assert.IsTrue(item == null, "the carried item is gone");
        Assert.AreEqual(1, table.transform.childCount, "one copy placed on the table");
        Transform placed = table.transform.GetChild(0);
        Vector3 at = scene.stage.root.transform.InverseTransformPoint(placed.position);
        Assert.AreEqual(12f, at.x, 0.01f, "where the finger let go");
        Assert.AreEqual(2f, at.y, 0.01f);
        Assert.Less(Vector3.Angle(-scene.stage.camera.transform.forward, placed.up), 0.1f, "standing on the table");

        // Not rotated, a copy lies as the prefab does; what carries no item is left alone.
        table.GetComponent<UICarrySurface>().rotatePlaced = false;
        var second = new GameObject("Second item");
        second.AddComponent<UICarryItem>().prefab = cup;
        var stranger = new GameObject("Stranger");
        table.gameObject.SendMessage("OnWidgetDrop", second);
        Play.CaptureLog();
        table.gameObject.SendMessage("OnWidgetDrop", stranger);
        yield return null;
        CollectionAssert.IsEmpty(Play.LoggedMessages(), "nothing to say about a drop of no item");
        Assert.AreEqual(2, table.transform.childCount, "a copy for the item only");
        Assert.Greater(Vector3.Angle(-scene.stage.camera.transform.forward, table.transform.GetChild(1).up), 45f,
                       "lying as the prefab lies");
        Assert.IsTrue(stranger != null, "not an item: kept");
        Object.DestroyImmediate(stranger);
        Object.DestroyImmediate(cup);
    }

    // A click asks for the scene by its name (here one the build lacks, which the engine reports); without a name
    // it asks for none.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator AClickAsksForItsScene()
    {
        Play.CaptureLog();
        UIClickLoadsScene loader = new GameObject("Loader").AddComponent<UIClickLoadsScene>();
        loader.gameObject.SendMessage("OnWidgetClick");
        loader.sceneName = "Nowhere";
        loader.gameObject.SendMessage("OnWidgetClick");
        yield return null;
        string[] asked = System.Array.FindAll(Play.LoggedMessages(), line => line.Contains("couldn't be loaded"));
        Assert.AreEqual(1, asked.Length, "one request");
        StringAssert.Contains("'Nowhere'", asked[0]);
    }

    // A turn follower turns a share of the way to its turn under the parent each frame; a facer turns toward its
    // target by a share each frame and ends facing it.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator TurnFollowersAndFacersTurnTowardTheirAim()
    {
        var parent = new GameObject("Turning parent");
        var follower = new GameObject("Turn follower");
        follower.transform.parent = parent.transform;
        follower.transform.localRotation = Quaternion.Euler(0f, 0f, 10f);
        UITrailRotation trail = follower.AddComponent<UITrailRotation>();
        var aim = new GameObject("Aim");
        aim.transform.position = new Vector3(5f, 0f, 0f);
        UISmoothFacing facer = new GameObject("Facer").AddComponent<UISmoothFacing>();
        facer.target = aim.transform;
        yield return null;
        parent.transform.rotation = Quaternion.Euler(0f, 0f, 90f);
        yield return null;
        yield return null;
        float turned = follower.transform.rotation.eulerAngles.z;
        Assert.Greater(turned, 10f, "on its way");
        Assert.Less(turned, 99f, "lagging behind");
        float facing = facer.transform.rotation.eulerAngles.y;
        Assert.Greater(facing, 0f, "turning toward the target on its right");
        Assert.Less(facing, 89f, "not there yet");

        trail.speed = 1000f;
        facer.speed = 1000f;
        yield return null;
        Assert.AreEqual(100f, follower.transform.rotation.eulerAngles.z, 0.01f, "its own turn on top of the parent's");
        Assert.Less(Vector3.Angle(facer.transform.forward, Vector3.right), 0.01f, "facing the target");
    }

    // At 50 letters a second a letter waits 0.02 s and one after a full stop or a line break 0.08 s: in test frames
    // of 0.025 s one frame, and four. Then the component goes.
    [PlayTest(MaxFrames = 30)]
    [TestCase("Hi. Yo", new[] { 1, 2, 3, 3, 3, 3, 4, 5, 6, 6 })]
    [TestCase("Hi\nYo", new[] { 1, 2, 3, 3, 3, 3, 4, 5, 5 })]
    [TestCase("Hi! Yo", new[] { 1, 2, 3, 3, 3, 3, 4, 5, 6, 6 })]
    [TestCase("Hi? Yo", new[] { 1, 2, 3, 3, 3, 3, 4, 5, 6, 6 })]
    public IEnumerator LettersAppearOneByOne(string text, int[] expected)
    {
        for (int i = 0; i < 3; ++i)
            yield return null;
        Assert.AreEqual(0.025f, Time.deltaTime, 1e-6f, "the test's frame");
        UIBitmapFont font = TestFonts.MakeBlockFont();
        UITextWidget label = TestFonts.AddLabel(font, scene.stage.root.transform, new Vector2(-30f, 30f), text);
        UILetterReveal reveal = label.gameObject.AddComponent<UILetterReveal>();
        reveal.lettersPerSecond = 50;
        var lengths = new System.Collections.Generic.List<int>();
        for (int i = 0; i < expected.Length; ++i)
        {
            yield return null;
            lengths.Add(label.text.Length);
        }
        CollectionAssert.AreEqual(expected, lengths);
        Assert.IsTrue(reveal == null, "gone after the last letter");
        TestFonts.Destroy(font);
    }

    // By default 40 letters a second: in test frames of 0.025 s one a frame, and four frames after a full stop. A
    // rate below one letter a second counts as one. The label shows its text as it is: no colour codes, no symbols.
    [PlayTest(MaxFrames = 80)]
    public IEnumerator LettersComeAtTheirDefaultRateAndNoSlowerThanOneASecond()
    {
        for (int i = 0; i < 3; ++i)
            yield return null;
        UIBitmapFont font = TestFonts.MakeBlockFont();
        UITextWidget label = TestFonts.AddLabel(font, scene.stage.root.transform, new Vector2(-30f, 30f), "Hi. Yo");
        label.supportEncoding = true;
        label.symbolStyle = UISymbolStyle.Colored;
        UILetterReveal reveal = label.gameObject.AddComponent<UILetterReveal>();
        Assert.AreEqual(40, reveal.lettersPerSecond);
        UITextWidget slow = TestFonts.AddLabel(font, scene.stage.root.transform, new Vector2(-30f, 0f), "Ab");
        UILetterReveal slowReveal = slow.gameObject.AddComponent<UILetterReveal>();
        slowReveal.lettersPerSecond = 0;
        var lengths = new System.Collections.Generic.List<int>();
        for (int i = 0; i < 10; ++i)
        {
            yield return null;
            lengths.Add(label.text.Length);
        }
        CollectionAssert.AreEqual(new[] { 1, 2, 3, 3, 3, 3, 4, 5, 6, 6 }, lengths);
        Assert.IsFalse(label.supportEncoding, "colour codes off");
        Assert.AreEqual(UISymbolStyle.None, label.symbolStyle, "symbols off");
        Assert.AreEqual(1, slowReveal.lettersPerSecond, "at least one a second");
        for (int i = 0; i < 26; ++i)
            yield return null;
        Assert.AreEqual("A", slow.text, "a second for the first letter");
        for (int i = 0; i < 8; ++i)
            yield return null;
        Assert.AreEqual("Ab", slow.text);
        TestFonts.Destroy(font);
    }

    // A colour's name from a choice menu colours the widget; an unknown name changes nothing. The shader level
    // limit follows the quality level once.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator NamesColourWidgetsAndQualityLimitsShaders()
    {
        TestQuad quad = scene.stage.AddQuad("Swatch", scene.material, Vector2.zero, new Vector2(8f, 8f), Color.white, 0);
        quad.gameObject.AddComponent<UIColorByName>();
        UIChoiceMenu menu = quad.gameObject.AddComponent<UIChoiceMenu>();
        menu.notifyTarget = quad.gameObject;
        menu.choices.AddRange(new[] { "Yellow", "Teal" });
        var limiter = new GameObject("Limiter").AddComponent<UIShaderLodByQuality>();
        Assert.AreEqual(600, limiter.currentLimit, "the limit it starts from");
        yield return null;
        Assert.AreEqual(new Color(1f, 0.921569f, 0.015686f, 1f), quad.color, "the first choice at start");
        menu.choice = "Teal";
        Assert.AreEqual(new Color(1f, 0.921569f, 0.015686f, 1f), quad.color);
        string[] names = { "White", "Red", "Green", "Blue", "Cyan", "Magenta" };
        Color[] colours = { new Color(1f, 1f, 1f, 1f), new Color(1f, 0f, 0f, 1f), new Color(0f, 1f, 0f, 1f),
                            new Color(0f, 0f, 1f, 1f), new Color(0f, 1f, 1f, 1f), new Color(1f, 0f, 1f, 1f) };
        for (int i = 0; i < names.Length; ++i)
        {
            quad.gameObject.SendMessage("OnChoiceChanged", names[i]);
            Assert.AreEqual(colours[i], quad.color, names[i]);
        }
        int expected = (QualitySettings.GetQualityLevel() + 1) * 100;
        Assert.AreEqual(expected, limiter.currentLimit);
        limiter.currentLimit = 0;
        yield return null;
        Assert.AreEqual(expected, limiter.currentLimit, "set again only after a change");
    }

    // A follower closes a share of the gap to its place under the parent each frame; a spinner turns by its turns a
    // second; a drag sideways turns the target and clicks nothing.
    [PlayTest(MaxFrames = 16)]
    public IEnumerator FollowersSpinnersAndDragTurns()
    {
        var parent = new GameObject("Parent");
        var follower = new GameObject("Follower");
        follower.transform.parent = parent.transform;
        follower.transform.localPosition = new Vector3(1f, 0f, 0f);
        UITrailPosition trail = follower.AddComponent<UITrailPosition>();
        trail.speed = new Vector3(10f, 10f, 10f);
        var realTimeFollower = new GameObject("Real-time follower");
        realTimeFollower.transform.parent = parent.transform;
        UITrailPosition realTimeTrail = realTimeFollower.AddComponent<UITrailPosition>();
        realTimeTrail.speed = new Vector3(1000f, 1000f, 1000f);
        realTimeTrail.ignoreTimeScale = true;
        UIConstantSpin spin = new GameObject("Spinner").AddComponent<UIConstantSpin>();
        spin.rotationsPerSecond = new Vector3(0f, 0f, 0.25f);
        TestQuad button = scene.AddButton("Turner", Vector2.zero, new Vector2(20f, 20f), Color.white, 1);
        UIDragTurn turner = button.gameObject.AddComponent<UIDragTurn>();
        var turned = new GameObject("Turned");
        turner.target = turned.transform;
        yield return null;
        yield return null;

        parent.transform.position = new Vector3(3f, 2f, 0f);
        yield return null;
        yield return null;
        float y = follower.transform.position.y;
        Assert.Greater(y, 0f, "on its way");
        Assert.Less(y, 2f, "lagging behind");
        Assert.AreEqual(y / 2f, (follower.transform.position.x - 1f) / 3f, 1e-4f, "each axis at its speed");

        Quaternion before = spin.transform.rotation;
        yield return null;
        float angle = (spin.transform.rotation * Quaternion.Inverse(before)).eulerAngles.z;
        Assert.AreEqual(0.25f * 360f * Time.deltaTime, angle, 0.01f);

        EventStage.Touch(1, TouchPhase.Began, -6f, 0f);
        yield return null;
        EventStage.Move(1, -6f, 0f, 6f, 0f);
        yield return null;
        EventStage.Touch(1, TouchPhase.Ended, 6f, 0f);
        yield return null;
        float turnedBy = turned.transform.localRotation.eulerAngles.y;
        Assert.Less(turnedBy > 180f ? turnedBy - 360f : turnedBy, -1f, "a drag to the right turns it to the left");
        CollectionAssert.DoesNotContain(MessageLog.heard, "Turner:Click");

        // Its place under a turned parent turns with it; a follower on real time follows while the game is paused.
        trail.speed = new Vector3(1000f, 1000f, 1000f);
        parent.transform.rotation = Quaternion.Euler(0f, 0f, 90f);
        yield return null;
        Assert.AreEqual(3f, follower.transform.position.x, 1e-3f);
        Assert.AreEqual(3f, follower.transform.position.y, 1e-3f, "one above the parent");
        Time.timeScale = 0f;
        try
        {
            yield return null;
            Assert.AreEqual(0f, Time.deltaTime, "paused");
            parent.transform.position = new Vector3(-3f, 0f, 0f);
            yield return null;
            yield return null;
            Assert.AreEqual(-3f, realTimeFollower.transform.position.x, 1e-3f, "on real time");
            Assert.AreEqual(3f, follower.transform.position.x, 1e-3f, "on the frame clock: paused");
        }
        finally
        {
            Time.timeScale = 1f;
        }
    }

    // With their default speeds each follower and facer closes a fixed share of its gap every frame: a position
    // follower 10 per second on each axis, a turn follower 10, a facer 8 (here in frames of 0.025 s). A turn follower
    // on real time follows while the game is paused; a spinner turns 0.1 turns a second about y, a rigid body too.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator DefaultFollowersCloseTheirShareOfTheGapEachFrame()
    {
        var parent = new GameObject("Parent");
        UITrailPosition trail = new GameObject("Follower").AddComponent<UITrailPosition>();
        UITrailPosition axes = new GameObject("Axes follower").AddComponent<UITrailPosition>();
        axes.speed = new Vector3(4f, 8f, 12f);
        UITrailRotation turn = new GameObject("Turn follower").AddComponent<UITrailRotation>();
        UITrailRotation realTimeTurn = new GameObject("Real-time turn follower").AddComponent<UITrailRotation>();
        realTimeTurn.ignoreTimeScale = true;
        foreach (Component each in new Component[] { trail, axes, turn, realTimeTurn })
            each.transform.parent = parent.transform;
        var aim = new GameObject("Near aim");
        aim.transform.position = new Vector3(0.5f, 0f, 0f);
        UISmoothFacing facer = new GameObject("Facer").AddComponent<UISmoothFacing>();
        facer.target = aim.transform;
        UIConstantSpin spin = new GameObject("Spinner").AddComponent<UIConstantSpin>();
        var body = new GameObject("Spinning body");
        body.AddComponent<Rigidbody>();
        body.AddComponent<UIConstantSpin>();
        for (int frame = 0; frame < 3; ++frame)
            yield return null;
        Assert.AreEqual(0.025f, Time.deltaTime, 1e-6f, "the test's frame");

        parent.transform.position = new Vector3(4f, 4f, 8f);
        parent.transform.rotation = Quaternion.Euler(0f, 0f, 80f);
        float facingBefore = facer.transform.rotation.eulerAngles.y;
        Quaternion spinBefore = spin.transform.rotation;
        yield return null;
        Assert.Less(Vector3.Distance(new Vector3(1f, 1f, 2f), trail.transform.position), 1e-5f, "a quarter of the way");
        Vector3 moved = axes.transform.position;
        Assert.AreEqual(0.4f, moved.x, 1e-5f);
        Assert.AreEqual(0.8f, moved.y, 1e-5f);
        Assert.AreEqual(2.4f, moved.z, 1e-5f);
        Assert.AreEqual(20f, turn.transform.rotation.eulerAngles.z, 1e-3f, "a quarter of the turn");
        float facing = facer.transform.rotation.eulerAngles.y;
        Assert.AreEqual(0.8f, (90f - facing) / (90f - facingBefore), 1e-4f, "a fifth of the rest of its turn");
        float spun = (spin.transform.rotation * Quaternion.Inverse(spinBefore)).eulerAngles.y;
        Assert.AreEqual(0.1f * 360f * 0.025f, spun, 1e-3f);

        Time.timeScale = 0f;
        yield return null;
        Vector3 pausedTurn = turn.transform.up;
        Vector3 pausedRealTimeTurn = realTimeTurn.transform.up;
        parent.transform.rotation = Quaternion.Euler(0f, 0f, -80f);
        yield return null;
        yield return null;
        Assert.Less(Vector3.Angle(pausedTurn, turn.transform.up), 1e-3f, "on the frame clock: paused");
        Assert.Greater(Vector3.Angle(pausedRealTimeTurn, realTimeTurn.transform.up), 1f, "on real time");
        Time.timeScale = 1f;
        for (int frame = 0; frame < 4; ++frame)
            yield return null;
        Assert.Greater(body.transform.rotation.eulerAngles.y, 1f, "the body turns in the physics step");
        foreach (Object each in new Object[] { parent, aim, facer.gameObject, spin.gameObject, body })
            Object.DestroyImmediate(each);
    }

    // A pointer right of the centre turns the object to the right and one above or below it leans its top toward it,
    // by at most its degrees (5 about y, 3 about x).
    [PlayTest(MaxFrames = 20)]
    public IEnumerator APointerTiltLeansTowardThePointer()
    {
        var tilted = new GameObject("Tilted");
        try
        {
            tilted.AddComponent<UIPointerTilt>();
            Vector3 pointer = Vector3.zero;
            for (int frame = 0; frame < 8; ++frame)
            {
                Device.Touch(0, frame == 0 ? TouchPhase.Began : TouchPhase.Stationary, Screen.width - 1f, 1f);
                yield return null;
                pointer = Input.mousePosition;
            }
            Vector3 angles = tilted.transform.localRotation.eulerAngles;
            Device.Touch(0, TouchPhase.Ended, Screen.width - 1f, 1f);
            yield return null;
            Assert.Greater(pointer.x, Screen.width * 0.5f, "the pointer right of the centre");
            Assert.Greater(angles.y, 0f, "turned to the right");
            Assert.LessOrEqual(angles.y, 5f + 1e-3f);
            float aboutX = angles.x > 180f ? angles.x - 360f : angles.x;
            float up = pointer.y - Screen.height * 0.5f;
            Assert.AreNotEqual(0f, up);
            Assert.AreEqual(-Mathf.Sign(up), Mathf.Sign(aboutX), "leaning toward the pointer");
            Assert.LessOrEqual(Mathf.Abs(aboutX), 3f + 1e-3f);
        }
        finally
        {
            Object.DestroyImmediate(tilted);
        }
    }

    // Each frame the tilt closes five times the real-time frame's share of its way to the pointer's place, measured
    // in ranges from the centre (at most one); a range below 0.1 counts as 0.1. The default degrees are 5 about y and
    // 3 about x.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator APointerTiltClosesItsShareOfTheWayEachFrame()
    {
        var tilted = new GameObject("Tilted");
        try
        {
            tilted.transform.localRotation = Quaternion.Euler(0f, 0f, 30f);
            UIPointerTilt tilt = tilted.AddComponent<UIPointerTilt>();
            tilt.range = 0.01f;
            float w = Screen.width * 0.5f;
            float h = Screen.height * 0.5f;
            Vector2 expected = Vector2.zero;
            int moving = 0;
            for (int frame = 0; frame < 10; ++frame)
            {
                Device.Touch(0, frame == 0 ? TouchPhase.Began : TouchPhase.Stationary, w + 0.09f * w, h - 0.02f * h);
                yield return null;
                Vector3 pointer = Input.mousePosition;
                Assert.AreEqual(0.1f, tilt.range, "the smallest range");
                var aim = new Vector2((pointer.x - w) / w / 0.1f, Mathf.Clamp((pointer.y - h) / h / 0.1f, -1f, 1f));
                Assert.Less(Mathf.Abs(aim.x), 1f, "the pointer within the range");
                float share = tilt.clockDelta * 5f;
                if (share > 0f && share < 1f)
                    ++moving;
                expected = Vector2.Lerp(expected, aim, share);
                Quaternion want = Quaternion.Euler(0f, 0f, 30f) * Quaternion.Euler(-expected.y * 3f, expected.x * 5f, 0f);
                Quaternion got = tilted.transform.localRotation;
                Assert.AreEqual(want.x, got.x, 2e-6f, "frame " + frame);
                Assert.AreEqual(want.y, got.y, 2e-6f, "frame " + frame);
                Assert.AreEqual(want.z, got.z, 2e-6f, "frame " + frame);
            }
            Device.Touch(0, TouchPhase.Ended, w, h);
            yield return null;
            Assert.Greater(moving, 0, "some frames part of the way");
            Assert.Greater(Mathf.Abs(expected.y), 0.05f, "tilted about x");
        }
        finally
        {
            Object.DestroyImmediate(tilted);
        }
    }

    // At its default speed a drag turns the object half a degree for each pixel sideways.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ADragTurnsByHalfADegreeAPixel()
    {
        UIDragTurn turner = new GameObject("Default turner").AddComponent<UIDragTurn>();
        turner.transform.localRotation = Quaternion.Euler(20f, 0f, 0f);
        yield return null;
        turner.gameObject.SendMessage("OnWidgetDrag", new Vector2(150f, 40f));
        Quaternion want = Quaternion.Euler(0f, -75f, 0f) * Quaternion.Euler(20f, 0f, 0f);
        Quaternion got = turner.transform.localRotation;
        Assert.AreEqual(want.x, got.x, 1e-5f);
        Assert.AreEqual(want.y, got.y, 1e-5f);
        Assert.AreEqual(want.z, got.z, 1e-5f);
        Assert.AreEqual(want.w, got.w, 1e-5f);
        Object.DestroyImmediate(turner.gameObject);
    }

    // A downloaded image goes onto the texture widget through a material of its own; a failed download leaves the
    // widget as it was.
    [PlayTest(MaxFrames = 3000)]
    public IEnumerator AWebImageShowsOnATextureWidget()
    {
        string root = WebServer.Start();
        WebServer.Serve("/red.png",
                        System.Convert.FromBase64String(
                            "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEUlEQVR4nGP4z8DwH4QZYAwAR8oH+WdZbrcAAAAASUVORK5CYII="),
                        "image/png", 1, 0);
        WebServer.ServeStatus("/missing.png", 404, new byte[0]);
        var good = new GameObject("Good");
        good.SetActive(false);
        good.transform.parent = scene.stage.root.transform;
        good.transform.localPosition = new Vector3(-10f, 0f, 0f);
        UITextureWidget shown = good.AddComponent<UITextureWidget>();
        good.AddComponent<UIWebTextureLoader>().address = root + "/red.png";
        var bad = new GameObject("Bad");
        bad.SetActive(false);
        bad.transform.parent = scene.stage.root.transform;
        bad.transform.localPosition = new Vector3(20f, 20f, 0f);
        bad.transform.localScale = new Vector3(4f, 4f, 1f);
        UITextureWidget kept = bad.AddComponent<UITextureWidget>();
        Material before = scene.material;
        kept.material = before;
        bad.AddComponent<UIWebTextureLoader>().address = root + "/missing.png";
        var tinted = new GameObject("Tinted");
        tinted.SetActive(false);
        tinted.transform.parent = scene.stage.root.transform;
        tinted.transform.localPosition = new Vector3(-20f, -20f, 0f);
        UITextureWidget tintedShown = tinted.AddComponent<UITextureWidget>();
        var tint = new Material(Shader.Find("Effects/Additive"));
        tintedShown.material = tint;
        tinted.AddComponent<UIWebTextureLoader>().address = root + "/red.png";
        good.SetActive(true);
        bad.SetActive(true);
        tinted.SetActive(true);
        foreach (object frame in Wait.Until(() => shown.material != null && shown.material.mainTexture != null &&
                                                  tintedShown.material != tint &&
                                                  tintedShown.material.mainTexture != null,
                                            "the pictures from the local server"))
            yield return frame;
        for (int i = 0; i < 5; ++i)
            yield return null;
        Assert.IsNotNull(shown.material);
        Assert.AreEqual(2, shown.material.mainTexture.width);
        Assert.AreEqual(new Vector3(2f, 2f, 1f), good.transform.localScale, "snapped to the image's pixels");
        Assert.AreSame(before, kept.material, "the failed download changed nothing");
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), scene.stage.At(-10f, 0f), "the red image");
        Material copy = tintedShown.material;
        Assert.AreSame(tint.shader, copy.shader, "a copy of the widget's own material");
        Assert.IsNull(tint.mainTexture, "the widget's material itself untouched");
        Texture image = copy.mainTexture;
        Assert.IsTrue(image != null, "the tinted widget's image arrived");
        Object.Destroy(tinted);
        // The object goes at the next pass of delayed destruction, and what its loader destroys at the pass after:
        // whether a fixed step falls between them depends on how many frames the downloads took.
        for (int i = 0; i < 3 && (copy != null || image != null); ++i)
            yield return null;
        Assert.IsTrue(copy == null, "the loader's material goes with it");
        Assert.IsTrue(image == null, "and so does the image");
        Object.Destroy(tint);
        WebServer.Stop();
    }
    // Return selects the field; a submitted text goes into the log without its colour tags and empties the field;
    // the Return that submitted does not select it again. Sample lines fill the log at start.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator ALogInputAddsSubmittedLines()
    {
        UIBitmapFont font = TestFonts.MakeBlockFont();
        var logObject = new GameObject("Log");
        UITextLog log = logObject.AddComponent<UITextLog>();
        log.label = TestFonts.AddLabel(font, logObject.transform, Vector2.zero, "");
        var fieldObject = new GameObject("Field");
        TestFonts.AddLabel(font, fieldObject.transform, Vector2.zero, "");
        UITextInput field = fieldObject.AddComponent<UITextInput>();
        UITextLogInput logInput = fieldObject.AddComponent<UITextLogInput>();
        logInput.textLog = log;
        logInput.fillWithSampleLines = true;
        Device.SetKey((int)KeyCode.Return, true);
        Device.SetKey((int)KeyCode.Return, false);
        yield return null;
        Assert.AreEqual(30, log.paragraphs.Count);
        StringAssert.DoesNotContain("Another", log.paragraphs[0].text, "even lines");
        StringAssert.Contains("Another", log.paragraphs[1].text, "odd lines");
        Assert.IsTrue(field.selected, "Return selected the field");

        field.AppendTyped("[FF0000]Hello[-]");
        field.AppendTyped("\r");
        Assert.AreEqual("Hello", log.paragraphs[log.paragraphs.Count - 1].text);
        Assert.AreEqual("", field.text);
        Assert.IsFalse(field.selected);
        TestFonts.Destroy(font);
    }
    // Without an animation or without break clips the idler goes.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AnIdlerWithNothingToVaryGoes()
    {
        var bare = new GameObject("Bare idler");
        UIIdleVariety bareIdler = bare.AddComponent<UIIdleVariety>();
        var plain = new GameObject("Plain idler");
        var animation = (Animation)plain.AddComponent(typeof(Animation));
        var clip = new AnimationClip();
        clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, 0f, 0.5f, 1f));
        animation.AddClip(clip, "idle");
        UIIdleVariety plainIdler = plain.AddComponent<UIIdleVariety>();
        yield return null;
        yield return null;
        Assert.IsTrue(bareIdler == null, "no animation");
        Assert.IsTrue(plainIdler == null, "no break clips");
        Object.DestroyImmediate(bare);
        Object.DestroyImmediate(plain);
    }

    // With two break clips the idles alternate between them; the idle clip itself is on the lower layer.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator IdleBreaksAlternate()
    {
        var holder = new GameObject("Idler");
        var animation = (Animation)holder.AddComponent(typeof(Animation));
        foreach (string name in new[] { "idle", "idle_wave", "idle_yawn" })
        {
            var clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, 0f, 0.5f, 1f));
            animation.AddClip(clip, name);
        }
        UIIdleVariety idler = holder.AddComponent<UIIdleVariety>();
        // Breaks come 2 to 8 s apart in game time.
        Time.timeScale = 10f;
        var breaks = new System.Collections.Generic.List<string>();
        string playing = null;
        for (int i = 0; i < 380 && breaks.Count < 4; ++i)
        {
            yield return null;
            string now = animation.IsPlaying("idle_wave") ? "idle_wave" : animation.IsPlaying("idle_yawn") ? "idle_yawn" : null;
            if (now != null && now != playing)
                breaks.Add(now);
            playing = now;
        }
        Time.timeScale = 1f;
        Assert.IsNotNull(idler.idle);
        Assert.AreEqual(4, breaks.Count);
        for (int i = 1; i < breaks.Count; ++i)
            Assert.AreNotEqual(breaks[i - 1], breaks[i], "never the same break twice in a row");
    }
}
}
