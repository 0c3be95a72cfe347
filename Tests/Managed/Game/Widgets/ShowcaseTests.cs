using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// The showcase level (Tests/Content/Scripted/Showcase), loaded from its file and driven only by touches entered as the
// device's, checked by its pixels. Its pictures go to /tmp/widgets-showcase-*.png.
public class ShowcaseTests
{
    static readonly Color32 kBackground = new Color32(15, 17, 30, 255);
    static readonly Color32 kButton = new Color32(89, 140, 242, 255);
    static readonly Color32 kButtonRim = new Color32(49, 81, 159, 255);
    static readonly Color32 kAmber = new Color32(224, 160, 48, 255);
    static readonly Color32 kTileDark = new Color32(32, 48, 80, 255);
    static readonly Color32 kOrange = new Color32(255, 127, 51, 255);
    static readonly Color32 kFill = new Color32(76, 229, 127, 255);
    static readonly Color32 kTrack = new Color32(38, 51, 76, 255);
    static readonly Color32 kMark = new Color32(76, 255, 127, 255);
    static readonly Color32 kKnob = new Color32(102, 114, 140, 255);
    static readonly Color32 kWhite = new Color32(255, 255, 255, 255);

    ShowcaseStage stage;

    [SetUp]
    public void Open()
    {
        stage = ShowcaseStage.Open();
    }

    [TearDown]
    public void Close()
    {
        stage.Close();
    }

    // Every kind of widget in its place: the root scales 160 units to the view, the anchor holds the labels at the top
    // left, the button's corners keep their size, the tiles repeat, the ring is filled three quarters; the labels
    // wrap, print their tags' colours and their outlines in both fonts.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator TheShowcaseDrawsEveryKindOfWidget()
    {
        foreach (object frame in stage.Loaded())
            yield return frame;
        yield return null;
        yield return new WaitForEndOfFrame();
        stage.Save("start");

        Assert.AreEqual(2f / 160f, stage.showcase.transform.localScale.y, 1e-6f, "the scaled root");
        Vector3 corner = stage.showcase.transform.Find("TopLeft").localPosition;
        Assert.AreEqual(-80f, corner.x, 1e-3f, "anchored to the view's left");
        Assert.AreEqual(80f, corner.y, 1e-3f, "and top");
        UINineSliceSprite row = stage.Find<UINineSliceSprite>("List/Row3");
        Assert.AreEqual("Frame", row.spriteName, "the row prefab's sprite");
        Assert.AreEqual(new Color(0.4f, 1f, 0.5f, 1f), row.color, "the level's colour for its clone");

        // The button is 56 x 18 at (-48, 28): its rim keeps 2 units (stretched, it would take 4.7 across).
        stage.AssertNear(kButtonRim, -75f, 28f, "the button's left rim");
        stage.AssertNear(kButton, -72.5f, 28f, "inside the rim");
        stage.AssertNear(kButtonRim, -48f, 36f, "the top rim");
        stage.AssertNear(kButton, -48f, 33.5f, "below the top rim");
        stage.AssertNear(kBackground, -75.8f, 36.8f, "the rounded corner");
        // Tiles of 8 units from the strip's top left (-80, 16), amber top left and bottom right; the last one cut.
        for (int column = 0; column < 8; ++column)
        {
            float x = -80f + 8f * column;
            stage.AssertNear(kAmber, x + 2f, 14f, "tile " + column + " top left");
            stage.AssertNear(kTileDark, x + 6f, 14f, "tile " + column + " top right");
            stage.AssertNear(kAmber, x + 6f, 10f, "tile " + column + " bottom right");
        }
        stage.AssertNear(kBackground, -15f, 12f, "after the strip");
        // The ring's middle circle, at 45 degrees in each quadrant: filled from the top anticlockwise, three quarters.
        stage.AssertNear(kOrange, -66f - 5.3f, -6f + 5.3f, "the top left quadrant");
        stage.AssertNear(kOrange, -66f - 5.3f, -6f - 5.3f, "the bottom left quadrant");
        stage.AssertNear(kOrange, -66f + 5.3f, -6f - 5.3f, "the bottom right quadrant");
        stage.AssertNear(kBackground, -66f + 5.3f, -6f + 5.3f, "the empty quadrant");
        stage.AssertNear(kFill, -40f, -6f, "the slider's fill up to its value");
        stage.AssertNear(kTrack, -16f, -6f, "and its track beyond");
        stage.AssertNear(kMark, -66f, -26f, "the toggle that is on");
        stage.AssertNear(kKnob, -46f, -26f, "the toggle that is off");

        // The title wraps at 80 units: "them all" on the second line, nothing past x 8 on the first.
        Assert.Greater(stage.CountNear(new Color32(255, 192, 64, 255), 40, -77f, 69f, -50f, 78f), 20, "Morik");
        Assert.Greater(stage.CountNear(new Color32(96, 255, 144, 255), 40, -40f, 69f, 10f, 78f), 10, "tap");
        Assert.Greater(stage.CountNear(new Color32(25, 63, 178, 255), 30, -78f, 60f, 10f, 78f), 30, "outline");
        Assert.Greater(stage.CountNear(kWhite, 40, -77f, 60f, -40f, 69f), 20, "the second line");
        Assert.AreEqual(0, stage.CountNear(kWhite, 40, 2f, 70f, 8f, 78f), "nothing past the width");
        Assert.Greater(stage.CountNear(new Color32(128, 200, 255, 255), 40, -40f, 47f, 2f, 56f), 10, "engine font tag");
        Assert.Greater(stage.CountNear(new Color32(153, 25, 89, 255), 30, -78f, 36f, 10f, 56f), 30, "outline");
        Assert.Greater(stage.CountNear(kWhite, 40, -77f, 37f, -20f, 46f), 20, "the engine font's second line");
    }

    // The layout point of the open menu's item that prints `text`.
    Vector3 MenuItem(string text)
    {
        foreach (Object found in Object.FindObjectsOfType(typeof(UITextWidget)))
        {
            var label = (UITextWidget)found;
            if (label.text == text && label.transform.parent != null && label.transform.parent.name != "Showcase")
                return stage.showcase.transform.InverseTransformPoint(label.transform.position);
        }
        Assert.Fail("no open menu item " + text);
        return Vector3.zero;
    }

    // The controls answer touches alone: the radio pair swaps, the slider follows the finger, the text field takes
    // the keyboard's text, the difficulty menu opens and chooses, and the language menu changes the greeting.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator TouchesWorkTheControls()
    {
        foreach (object frame in stage.Loaded())
            yield return frame;
        yield return null;

        foreach (object frame in ShowcaseStage.Tap(-46f, -26f))
            yield return frame;
        Assert.IsTrue(stage.Find<UIToggleControl>("Toggles/Right").isOn);
        Assert.IsFalse(stage.Find<UIToggleControl>("Toggles/Left").isOn, "the group keeps one on");

        foreach (object frame in ShowcaseStage.Drag(-28f, -6f, -18f, -6f, 4))
            yield return frame;
        Assert.AreEqual(0.75f, stage.Find<UIValueSlider>("Slider").value, 0.02f, "the finger's place on the slider");

        foreach (object frame in ShowcaseStage.Tap(-40f, -46f))
            yield return frame;
        UITextInput field = stage.Find<UITextInput>("Field");
        Assert.IsTrue(field.selected);
        Assert.IsNotNull(field.openKeyboard, "the keyboard opens");
        Device.Type("Mio");
        yield return null;
        Device.PressKey(Device.Return);
        yield return null;
        Assert.AreEqual("Mio", field.text);
        Assert.IsFalse(field.selected, "Return lets go");

        UIChoiceMenu difficulty = stage.Find<UIChoiceMenu>("Difficulty");
        foreach (object frame in ShowcaseStage.Tap(40f, 66f))
            yield return frame;
        Assert.IsTrue(difficulty.isOpen);
        yield return new WaitForEndOfFrame();
        stage.Save("menu");
        Vector3 hard = MenuItem("Hard");
        foreach (object frame in ShowcaseStage.Tap(hard.x, hard.y))
            yield return frame;
        Assert.AreEqual("Hard", difficulty.choice);
        Assert.IsFalse(difficulty.isOpen);

        UITextWidget greeting = stage.Find<UITextWidget>("Greeting");
        Assert.AreEqual("Hi", greeting.text);
        Assert.AreEqual(0, stage.CountNear(kWhite, 40, -30f, -70f, -20f, -62f), "nothing beside Hi");
        foreach (object frame in ShowcaseStage.Tap(-60f, -66f))
            yield return frame;
        Vector3 german = MenuItem("German");
        foreach (object frame in ShowcaseStage.Tap(german.x, german.y))
            yield return frame;
        Assert.AreEqual("German", LanguageTable.instance.currentLanguage);
        Assert.AreEqual("Hallo", greeting.text);
        yield return new WaitForEndOfFrame();
        stage.Save("touched");

        stage.AssertNear(kMark, -46f, -26f, "the other toggle is on");
        stage.AssertNear(kKnob, -66f, -26f, "and the first off");
        stage.AssertNear(kFill, -20f, -6f, "the fill up to three quarters");
        stage.AssertNear(kTrack, -12f, -6f, "the track after it");
        Assert.Greater(stage.CountNear(kWhite, 40, -72f, -50f, -60f, -42f), 10, "the typed name");
        Assert.Greater(stage.CountNear(kWhite, 40, 28f, 62f, 52f, 70f), 10, "the caption");
        Assert.Greater(stage.CountNear(kWhite, 40, -30f, -70f, -20f, -62f), 10, "the longer greeting");
    }

    // The list flicks on after the finger lets go, springs back when pulled past its top, comes to rest with a row
    // in the window's centre, and its bar follows. A row across the window's lower edge shows its upper part; one
    // wholly outside the window is neither drawn nor touched.
    [PlayTest(MaxFrames = 200)]
    public IEnumerator TheListFlicksSpringsBackSnapsAndMovesItsBar()
    {
        foreach (object frame in stage.Loaded())
            yield return frame;
        for (int i = 0; i < 20; ++i)
            yield return null;
        yield return new WaitForEndOfFrame();
        stage.Save("list");
        Transform list = stage.Find<Transform>("List");
        UIScrollBar bar = stage.Find<UIScrollBar>("Bar");
        float top = list.localPosition.y;

        var row4 = new Color32(102, 229, 255, 255);
        stage.AssertNear(row4, 48f, -52f, "Row4's inner half");
        stage.AssertNear(kBackground, 61f, -52f, "Row4's outer half, cut at the window's edge");
        stage.AssertNear(kBackground, 34f, -68f, "Row5, below the window");
        stage.Find<Transform>("List/Row5").gameObject.AddComponent<MessageLog>();
        stage.Find<Transform>("List/Row4").gameObject.AddComponent<MessageLog>();
        MessageLog.heard.Clear();
        foreach (object frame in ShowcaseStage.Tap(34f, -68f))
            yield return frame;
        foreach (object frame in ShowcaseStage.Tap(48f, -52f))
            yield return frame;
        CollectionAssert.DoesNotContain(MessageLog.heard, "Row5:Press(True)", "a row outside the window");
        CollectionAssert.Contains(MessageLog.heard, "Row4:Press(True)", "a row inside it");

        // Pulled down past its top (half as far as the finger), held, and let go, it springs back.
        foreach (object frame in ShowcaseStage.Drag(34f, 0f, 34f, -10f, 5, 10))
            yield return frame;
        Assert.Less(list.localPosition.y, top - 2f, "pulled down");
        for (int i = 0; i < 40; ++i)
            yield return null;
        Assert.AreEqual(top, list.localPosition.y, 0.05f, "sprung back");

        // A quick flick up: it glides on after the release, then rests with a row in the window's centre.
        foreach (object frame in ShowcaseStage.Drag(34f, -40f, 34f, -16f, 3))
            yield return frame;
        float released = list.localPosition.y;
        yield return null;
        yield return null;
        Assert.Greater(list.localPosition.y, released + 1f, "it glides on");
        for (int i = 0; i < 60; ++i)
            yield return null;
        float rest = list.localPosition.y;
        // Rows lie at 32 - 16 i in the list; the window's centre is the list's own origin less its offset.
        float offset = rest - top;
        float nearest = float.MaxValue;
        for (int i = 0; i < 8; ++i)
            nearest = Mathf.Min(nearest, Mathf.Abs(32f - 16f * i + offset));
        Assert.AreEqual(0f, nearest, 0.05f, "a row in the centre");
        Assert.Greater(offset, 8f, "moved up");
        Assert.Greater(bar.scrollPosition, 0.2f, "the bar followed");
        yield return new WaitForEndOfFrame();
        stage.Save("list-flicked");
        // The handle moved down the 80-unit track with the position.
        float handleTop = 20f - (80f - 80f * bar.handleFraction) * bar.scrollPosition;
        stage.AssertNear(new Color32(178, 204, 255, 255), 66f, handleTop - 2f, "the handle's top");
        stage.AssertNear(kTrack, 66f, handleTop + 2f, "the track above it");
    }

    // Each panel draws each of its materials in one batch, one draw call each; a frame in which nothing moves
    // uploads no mesh, and a change uploads again.
    [PlayTest(MaxFrames = 30)]
    public IEnumerator OneBatchAMaterialAndAnIdleFrameUploadsNothing()
    {
        foreach (object frame in stage.Loaded())
            yield return frame;
        UIPositionTween tween = stage.Find<UIPositionTween>("Swinger");
        tween.enabled = false;
        for (int i = 0; i < 10; ++i)
            yield return null;
        yield return new WaitForEndOfFrame();

        var materials = new Dictionary<UIPanelClip, List<Material>>();
        foreach (UIWidget widget in stage.showcase.GetComponentsInChildren<UIWidget>())
        {
            if (widget.panel == null || !widget.isDrawn)
                continue;
            if (!materials.ContainsKey(widget.panel))
                materials[widget.panel] = new List<Material>();
            if (!materials[widget.panel].Contains(widget.material))
                materials[widget.panel].Add(widget.material);
        }
        Assert.AreEqual(2, materials.Count, "the root's panel and the list's");
        int batches = 0;
        foreach (KeyValuePair<UIPanelClip, List<Material>> panel in materials)
        {
            var batched = new List<Material>();
            for (int i = 0; i < panel.Key.drawBatches.count; ++i)
                batched.Add(panel.Key.drawBatches[i].material);
            CollectionAssert.AreEquivalent(panel.Value, batched, panel.Key.name + ": a batch for each material");
            batches += batched.Count;
        }
        Assert.AreEqual(4, batches, "atlas, bitmap font and engine font at the root; the atlas in the list");
        Assert.AreEqual(batches, OffscreenDevice.GetDrawCalls(), "one draw call a batch");

        long uploads = OffscreenDevice.GetMeshUploads();
        yield return null;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(uploads, OffscreenDevice.GetMeshUploads(), "an idle frame uploads nothing");
        Assert.AreEqual(batches, OffscreenDevice.GetDrawCalls(), "and draws as much");

        tween.enabled = true;
        yield return null;
        yield return new WaitForEndOfFrame();
        Assert.Greater(OffscreenDevice.GetMeshUploads(), uploads, "the moving knob's batch uploads");
    }

    // A tween runs on real time while the game's time stands: the knob's x follows the smooth start and stop of its
    // easing over its second, back and forth.
    [PlayTest(MaxFrames = 80)]
    public IEnumerator TweensEaseOnRealTimeAtTimeScaleZero()
    {
        foreach (object frame in stage.Loaded())
            yield return frame;
        Time.timeScale = 0f;
        UIPositionTween tween = stage.Find<UIPositionTween>("Swinger");
        Assert.AreEqual(UITweenEasing.SineInOut, tween.easing);
        Transform knob = tween.transform;
        int seen = 0;
        float lastProgress = tween.progress;
        for (int i = 0; i < 70; ++i)
        {
            yield return null;
            Assert.AreEqual(0f, Time.deltaTime, "the game's time stands");
            float v = tween.progress;
            float eased = v - (float)(System.Math.Sin(v * 2.0 * System.Math.PI) / (2.0 * System.Math.PI));
            Assert.AreEqual(16f + 48f * eased, knob.localPosition.x, 0.01f, "at progress " + v);
            if (v != lastProgress)
                ++seen;
            lastProgress = v;
        }
        Assert.Greater(seen, 60, "it moved every frame");
        yield return new WaitForEndOfFrame();
        stage.Save("tween");
        float x = knob.localPosition.x;
        Assert.Greater(stage.CountNear(new Color32(255, 204, 76, 255), 10, x - 3f, 45f, x + 3f, 51f), 40, "drawn there");
    }
}
}
