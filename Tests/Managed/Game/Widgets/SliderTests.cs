using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
public class SliderListener : MonoBehaviour
{
    public List<float> heard = new List<float>();

    void OnWidgetSliderChange(float value)
    {
        heard.Add(value);
    }
}

// Sliders and scroll bars driven by touches through the event camera, checked by their pixels.
public class SliderTests
{
    static readonly Color32 kShownGreen = new Color32(0, 255, 0, 255);
    static readonly Color32 kShownRed = new Color32(255, 0, 0, 255);
    static readonly Color32 kShownBlue = new Color32(0, 0, 255, 255);

    EventStage scene;

    [SetUp]
    public void Open()
    {
        scene = EventStage.Open();
        scene.events.touchDragStartDistance = 4f;
    }

    [TearDown]
    public void Close()
    {
        scene.Close();
    }

    // A slider over x -20..20 with a green fill from its left edge and a touch box over the whole area.
    UIValueSlider AddSlider(out SliderListener listener)
    {
        var holder = new GameObject("Slider");
        holder.transform.parent = scene.stage.root.transform;
        holder.transform.localPosition = Vector3.zero;
        holder.transform.localScale = Vector3.one;
        var box = holder.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = new Vector3(40f, 8f, 0f);
        TestQuad fill = WidgetStage.AddQuad("Fill", scene.material, new Vector2(-20f, 0f), new Vector2(40f, 8f),
                                            Color.green, 0, holder.transform);
        fill.pivot = UIWidget.PivotPoint.PinLeft;
        // The pivot keeps the quad in place; its left edge goes to the area's.
        fill.cachedTransform.localPosition = new Vector3(-20f, 0f, 0f);
        UIValueSlider slider = holder.AddComponent<UIValueSlider>();
        slider.fillTransform = fill.cachedTransform;
        listener = holder.AddComponent<SliderListener>();
        holder.AddComponent<MessageLog>();
        slider.messageTarget = holder;
        return slider;
    }

    // A touch puts the value where it lands, a drag follows the finger, a confirm-less release selects the slider and
    // the navigation keys then step it; the fill shows each value.
    [PlayTest(MaxFrames = 16)]
    public IEnumerator ASliderFollowsTheTouchAndTheKeys()
    {
        SliderListener listener;
        UIValueSlider slider = AddSlider(out listener);
        slider.stepCount = 5;
        scene.events.acceptKeyboard = true;
        yield return null;
        CollectionAssert.AreEqual(new[] { 1f }, listener.heard, "the start shows and announces the value");
        Assert.AreEqual(new Vector2(40f, 8f), slider.areaSize, "taken from the fill");

        EventStage.Touch(1, TouchPhase.Began, -9f, 0f);
        yield return null;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(0.25f, slider.value, "a quarter of the way, on a step");
        WidgetStage.AssertColor(kShownGreen, scene.stage.At(-11f, 0f), "filled");
        WidgetStage.AssertColor(WidgetStage.kBackground, scene.stage.At(-9f, 0f), "beyond the fill");

        EventStage.Move(1, -9f, 0f, 11f, 0f);
        yield return null;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(0.75f, slider.value);
        scene.stage.Save("slider-dragged");
        WidgetStage.AssertColor(kShownGreen, scene.stage.At(9f, 0f), "filled after the drag");
        WidgetStage.AssertColor(WidgetStage.kBackground, scene.stage.At(11f, 0f), "beyond it");
        EventStage.Touch(1, TouchPhase.Ended, 11f, 0f);
        yield return null;
        Assert.AreSame(slider.gameObject, UICamera.selectedObject, "released on it");
        Assert.IsFalse(MessageLogHeardClick(), "following the pointer cancels the click");

        // A key is down for the rest of the frame in which it went down: the hook runs inside the event camera's pass.
        UICamera.customInputHook = () => Device.SetKey((int)KeyCode.RightArrow, true);
        yield return null;
        UICamera.customInputHook = () => Device.SetKey((int)KeyCode.RightArrow, false);
        Assert.AreEqual(1f, slider.value, "a key moves one step");
        CollectionAssert.AreEqual(new[] { 1f, 0.25f, 0.75f, 1f }, listener.heard);
        yield return null;

        // The confirm key presses the selected slider without pointing anywhere: the value stays.
        UICamera.customInputHook = () => Device.SetKey((int)KeyCode.Return, true);
        yield return null;
        UICamera.customInputHook = () => Device.SetKey((int)KeyCode.Return, false);
        yield return null;
        UICamera.customInputHook = null;
        Assert.AreEqual(1f, slider.value, "the confirm key is no touch");
    }

    static int Logged(string text)
    {
        int count = 0;
        foreach (string line in VeltoEngine.Testing.Play.LoggedMessages())
        {
            if (line.Contains(text))
                ++count;
        }
        return count;
    }

    static bool MessageLogHeardClick()
    {
        return MessageLog.heard.Exists(line => line.EndsWith(":Click"));
    }

    // Snapping, the threshold under which the value is 0 (the fill goes), and a change within one step that sends
    // nothing; a slider without an area warns and keeps its pointer from dividing by nothing.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator StepsSnapTheValueAndASmallValueHidesTheFill()
    {
        SliderListener listener;
        UIValueSlider slider = AddSlider(out listener);
        slider.stepCount = 5;
        yield return null;
        listener.heard.Clear();
        slider.rawValue = 0.3f;
        Assert.AreEqual(0.25f, slider.value);
        slider.value = 0.32f;
        CollectionAssert.IsEmpty(listener.heard, "the same step");
        slider.stepCount = 0;
        slider.value = 0.0005f;
        Assert.AreEqual(0f, slider.rawValue);
        Assert.IsFalse(slider.fillTransform.GetComponent<UIWidget>().enabled, "no fill at 0");
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(WidgetStage.kBackground, scene.stage.At(-19f, 0f), "nothing drawn");

        VeltoEngine.Testing.Play.CaptureLog();
        UIValueSlider bare = new GameObject("Bare").AddComponent<UIValueSlider>();
        bare.Prepare();
        StringAssert.Contains(UIKitLiterals.kSliderWithoutAreaWarning, string.Join("\n", VeltoEngine.Testing.Play.LoggedMessages()));

        slider.areaSize = Vector2.zero;
        slider.value = 0.5f;
        UICamera.activeCamera = scene.stage.camera;
        slider.FollowPointer();
        Assert.AreEqual(0.5f, slider.value, "an area of no size gives no value, and no NaN");
    }

    // A vertical slider takes the touch's height over its area, measured from the area's lower edge: the fill's
    // middle, from its corner. A release is no new place. A new area size shows the value again at once; values
    // clamp to 1, and one just above what is taken as 0 keeps its fill.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator AVerticalSliderTakesTheHeightOverItsArea()
    {
        SliderListener listener;
        UIValueSlider slider = AddSlider(out listener);
        slider.sliderAxis = UISliderAxis.Vertical;
        yield return null;
        Assert.AreEqual(new Vector2(0f, 4f), slider.areaCenter);
        EventStage.Touch(1, TouchPhase.Began, 0f, 2f);
        yield return null;
        Assert.AreEqual(0.25f, slider.value, 1e-5f, "2 above the middle of a height of 8");
        EventStage.Touch(1, TouchPhase.Ended, 0f, 1f);
        yield return null;
        Assert.AreEqual(0.25f, slider.value, 1e-5f, "the release does not move it");

        listener.heard.Clear();
        slider.value = 0.5f;
        slider.areaSize = new Vector2(40f, 16f);
        Assert.AreEqual(new Vector3(40f, 8f, 0f), slider.fillTransform.localScale, "half the new height");
        CollectionAssert.AreEqual(new[] { 0.5f, 0.5f }, listener.heard, "announced again");
        slider.value = 1.5f;
        Assert.AreEqual(1f, slider.rawValue);
        slider.value = 0f;
        slider.value = 0.005f;
        Assert.IsTrue(slider.fillTransform.GetComponent<UIWidget>().enabled, "shown again above 0.001");

        // The callback and the message get the snapped value, the slider names itself only while it tells; an
        // empty message name sends nothing.
        var told = new List<string>();
        slider.valueCallback = changed => told.Add(changed + " " + (UIValueSlider.changingSlider == slider));
        slider.stepCount = 5;
        listener.heard.Clear();
        slider.value = 0.3f;
        CollectionAssert.AreEqual(new[] { "0.25 True" }, told);
        CollectionAssert.AreEqual(new[] { 0.25f }, listener.heard);
        Assert.IsNull(UIValueSlider.changingSlider);
        slider.messageName = "";
        slider.value = 1f;
        CollectionAssert.AreEqual(new[] { 0.25f }, listener.heard, "no message without a name");

        // Without a box collider the slider does not follow the pointer.
        var boxless = new GameObject("Boxless");
        boxless.transform.parent = scene.stage.root.transform;
        boxless.transform.localPosition = Vector3.zero;
        Transform bareFill = new GameObject("Fill").transform;
        bareFill.parent = boxless.transform;
        bareFill.localPosition = new Vector3(-20f, 0f, 0f);
        bareFill.localScale = new Vector3(40f, 8f, 1f);
        UIValueSlider unboxed = boxless.AddComponent<UIValueSlider>();
        unboxed.fillTransform = bareFill;
        unboxed.Prepare();
        UICamera.activeCamera = scene.stage.camera;
        unboxed.FollowPointer();
        Assert.AreEqual(1f, unboxed.value, "where it was");
    }

    // Without a fill the area is the box collider's size and centre; an area size or centre already set stays.
    [Test]
    public void TheAreaComesFromTheFillOrTheBoxUnlessSet()
    {
        var boxed = new GameObject("Boxed");
        BoxCollider box = boxed.AddComponent<BoxCollider>();
        box.size = new Vector3(30f, 6f, 0f);
        box.center = new Vector3(1f, 2f, 0f);
        UIValueSlider fromBox = boxed.AddComponent<UIValueSlider>();
        fromBox.Prepare();
        Assert.AreEqual(1f, fromBox.value, "full until set");
        Assert.AreEqual(new Vector2(30f, 6f), fromBox.areaSize);
        Assert.AreEqual(new Vector2(1f, 2f), fromBox.areaCenter);

        var preset = new GameObject("Preset");
        Transform fill = new GameObject("Fill").transform;
        fill.parent = preset.transform;
        fill.localScale = new Vector3(40f, 8f, 1f);
        UIValueSlider kept = preset.AddComponent<UIValueSlider>();
        kept.fillTransform = fill;
        kept.areaCenter = new Vector2(3f, 4f);
        kept.areaSize = new Vector2(10f, 2f);
        Assert.AreEqual(new Vector2(10f, 2f), kept.areaSize, "not the fill's");
        Assert.AreEqual(new Vector2(3f, 4f), kept.areaCenter);
        Assert.AreEqual(new Vector3(10f, 2f, 0f), fill.localScale, "the fill shows the value over that area");
    }

    // A knob with a touch box takes presses and drags as the slider does.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator TheKnobFollowsTheFinger()
    {
        SliderListener listener;
        UIValueSlider slider = AddSlider(out listener);
        TestQuad knob = scene.AddButton("Knob", new Vector2(0f, 10f), new Vector2(4f, 4f), Color.blue, 2,
                                        slider.transform);
        slider.knob = knob.cachedTransform;
        yield return null;
        slider.value = 0.25f;
        Assert.AreEqual(10f, knob.cachedTransform.localPosition.x);
        EventStage.Touch(1, TouchPhase.Began, 10f, 10f);
        yield return null;
        Assert.AreEqual(0.75f, slider.value, 1e-5f, "30 of the 40 units from the left edge");
        EventStage.Move(1, 10f, 10f, 16f, 10f);
        yield return null;
        Assert.AreEqual(0.9f, slider.value, 1e-5f, "dragged 6 further");
        EventStage.Touch(1, TouchPhase.Ended, 16f, 10f);
        yield return null;
    }

    // A navigation key along the slider's axis moves it one step (an eighth without steps); the other axis's keys
    // leave it; steps round to the nearest; every change reaches the callback as well as the message.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator KeysStepTheValueAlongItsAxis()
    {
        SliderListener listener;
        UIValueSlider slider = AddSlider(out listener);
        var called = new List<float>();
        slider.valueCallback = changed => called.Add(changed);
        yield return null;
        var cases = new[] {
            new { axis = UISliderAxis.Horizontal, steps = 5, key = KeyCode.RightArrow, value = 0.75f },
            new { axis = UISliderAxis.Horizontal, steps = 5, key = KeyCode.LeftArrow, value = 0.25f },
            new { axis = UISliderAxis.Horizontal, steps = 5, key = KeyCode.UpArrow, value = 0.5f },
            new { axis = UISliderAxis.Vertical, steps = 5, key = KeyCode.UpArrow, value = 0.75f },
            new { axis = UISliderAxis.Vertical, steps = 5, key = KeyCode.DownArrow, value = 0.25f },
            new { axis = UISliderAxis.Vertical, steps = 5, key = KeyCode.RightArrow, value = 0.5f },
            new { axis = UISliderAxis.Horizontal, steps = 0, key = KeyCode.RightArrow, value = 0.625f },
            new { axis = UISliderAxis.Vertical, steps = 0, key = KeyCode.DownArrow, value = 0.375f },
        };
        foreach (var one in cases)
        {
            slider.sliderAxis = one.axis;
            slider.stepCount = one.steps;
            slider.value = 0.5f;
            called.Clear();
            UICamera.Notify(slider.gameObject, UIKitLiterals.kKeyMessage, one.key);
            string why = one.axis + " " + one.steps + " steps " + one.key;
            Assert.AreEqual(one.value, slider.value, 1e-6f, why);
            Assert.AreEqual(one.value, slider.rawValue, 1e-6f, why + ": a whole step");
            CollectionAssert.AreEqual(one.value != 0.5f ? new[] { one.value } : new float[0], called, why);
        }

        slider.stepCount = 5;
        slider.rawValue = 0.4f;
        Assert.AreEqual(0.5f, slider.value, "to the nearest step");
        slider.stepCount = 0;
        slider.value = 0.05f;
        Assert.AreEqual(0.05f, slider.value, "well above the value taken as 0");
    }

    // The knob sits at the fill's end, the value's share of the area along the slider's axis, its other coordinate
    // kept; over a filled sprite the fill is the sprite's amount, and an inverted fill puts the knob that far from
    // the area's far end.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator TheKnobSitsAtTheFillsEnd()
    {
        SliderListener listener;
        UIValueSlider slider = AddSlider(out listener);
        Transform knob = new GameObject("Knob").transform;
        knob.parent = slider.transform;
        knob.localPosition = new Vector3(0f, 3f, 0f);
        slider.knob = knob;
        yield return null;
        slider.value = 0.25f;
        Assert.AreEqual(new Vector3(10f, 3f, 0f), knob.localPosition, "a quarter of 40 along");
        slider.sliderAxis = UISliderAxis.Vertical;
        slider.value = 0.5f;
        Assert.AreEqual(new Vector3(10f, 4f, 0f), knob.localPosition, "half of 8 up");

        UIImageAtlas atlas = SpritePage.Make();
        try
        {
            UIFillingSprite bar = SpritePage.AddSprite<UIFillingSprite>(scene.stage, atlas, "Solid", new Vector2(0f, 20f),
                                                                        new Vector2(40f, 8f));
            var holder = new GameObject("Filled slider");
            holder.AddComponent<BoxCollider>();
            UIValueSlider filled = holder.AddComponent<UIValueSlider>();
            filled.fillTransform = bar.cachedTransform;
            Transform thumb = new GameObject("Thumb").transform;
            thumb.parent = holder.transform;
            filled.knob = thumb;
            // Over an area of 40 x 8, a quarter along the slider and its fill, from the far end when inverted; a
            // radial fill has no end to put the knob at.
            var cases = new[] {
                new { mode = UIFillMode.Horizontal, inverted = true, knob = new Vector3(30f, -1f, 0f) },
                new { mode = UIFillMode.Horizontal, inverted = false, knob = new Vector3(10f, -1f, 0f) },
                new { mode = UIFillMode.Vertical, inverted = false, knob = new Vector3(-1f, 2f, 0f) },
                new { mode = UIFillMode.Vertical, inverted = true, knob = new Vector3(-1f, 6f, 0f) },
                new { mode = UIFillMode.FullRadial, inverted = false, knob = new Vector3(-1f, -1f, 0f) },
            };
            VeltoEngine.Testing.Play.CaptureLog();
            foreach (var one in cases)
            {
                string why = one.mode + (one.inverted ? " inverted" : "");
                bar.fillMode = one.mode;
                bar.invertFill = one.inverted;
                filled.sliderAxis = one.mode == UIFillMode.Vertical ? UISliderAxis.Vertical : UISliderAxis.Horizontal;
                thumb.localPosition = new Vector3(-1f, -1f, 0f);
                int warnings = Logged(UIKitLiterals.kSliderKnobFillWarning);
                filled.value = 0f;
                filled.value = 0.25f;
                Assert.AreEqual(0.25f, bar.amount, why + ": the sprite fills a quarter");
                Assert.AreEqual(one.knob, thumb.localPosition, why);
                Assert.AreEqual(new Vector3(40f, 8f, 1f), bar.cachedTransform.localScale, "the sprite keeps its size");
                Assert.AreEqual(one.mode == UIFillMode.FullRadial ? warnings + 2 : warnings,
                                Logged(UIKitLiterals.kSliderKnobFillWarning), why + ": a warning at each change");
            }
        }
        finally
        {
            SpritePage.Destroy(atlas);
        }
    }

    // A vertical bar over y 24..-24 whose handle is a quarter of it: a tap on the track moves the handle's centre to
    // the tap, a drag of the handle keeps the finger's offset, and a reversed bar counts from the bottom.
    [PlayTest(MaxFrames = 16)]
    public IEnumerator AScrollBarHandleFollowsTapsAndDrags()
    {
        UIImageAtlas atlas = SpritePage.Make();
        try
        {
            var holder = new GameObject("Bar");
            holder.transform.parent = scene.stage.root.transform;
            holder.transform.localPosition = new Vector3(0f, 24f, 0f);
            holder.transform.localScale = Vector3.one;
            UIScrollBar bar = holder.AddComponent<UIScrollBar>();
            UISpriteWidget track = AddBarSprite(atlas, holder.transform, "Track", new Vector2(8f, 48f), Color.blue, 0);
            UISpriteWidget handle = AddBarSprite(atlas, holder.transform, "Handle", new Vector2(8f, 8f), Color.red, 1);
            bar.trackSprite = track;
            bar.handleSprite = handle;
            bar.orientation = UIBarAxis.Vertical;
            bar.handleFraction = 0.25f;
            bar.Relayout();
            UIKitTools.FitTouchCollider(track.gameObject);
            UIKitTools.FitTouchCollider(handle.gameObject);
            var changes = new List<float>();
            bar.changeCallback = changed => changes.Add(changed.scrollPosition);
            int releases = 0;
            bar.releaseCallback = () => ++releases;
            yield return new WaitForEndOfFrame();
            WidgetStage.AssertColor(kShownRed, scene.stage.At(0f, 18f), "the handle at the top");
            WidgetStage.AssertColor(kShownBlue, scene.stage.At(0f, 0f), "the track");

            EventStage.Touch(1, TouchPhase.Began, 0f, 0f);
            yield return null;
            Assert.AreEqual(0, releases, "not on the press");
            EventStage.Move(1, 0f, 0f, 0f, -6f);
            yield return null;
            Assert.AreEqual(2f / 3f, bar.scrollPosition, 1e-5f, "a drag on the track moves the handle with it");
            EventStage.Move(1, 0f, -6f, 0f, 0f);
            yield return null;
            EventStage.Touch(1, TouchPhase.Ended, 0f, 0f);
            yield return null;
            yield return new WaitForEndOfFrame();
            Assert.AreEqual(0.5f, bar.scrollPosition, 1e-5f);
            WidgetStage.AssertColor(kShownRed, scene.stage.At(0f, 1f), "the handle round the tap");
            WidgetStage.AssertColor(kShownBlue, scene.stage.At(0f, 9f), "above the handle");
            Assert.AreEqual(1, releases);

            EventStage.Touch(2, TouchPhase.Began, 0f, 3f);
            yield return null;
            EventStage.Move(2, 0f, 3f, 0f, -6f);
            yield return null;
            EventStage.Touch(2, TouchPhase.Ended, 0f, -6f);
            yield return null;
            yield return new WaitForEndOfFrame();
            scene.stage.Save("scroll-bar");
            Assert.AreEqual(0.75f, bar.scrollPosition, 1e-5f, "nine pixels down over a free span of 36");
            WidgetStage.AssertColor(kShownRed, scene.stage.At(0f, -12f), "the handle's lower part");
            WidgetStage.AssertColor(kShownBlue, scene.stage.At(0f, -18f), "below it");
            Assert.AreEqual(2, releases);
            CollectionAssert.AreEqual(new[] { 0.5f, 0.667f, 0.5f, 0.75f },
                                      changes.ConvertAll(change => Mathf.Round(change * 1000f) / 1000f));

            bar.reversed = true;
            yield return new WaitForEndOfFrame();
            WidgetStage.AssertColor(kShownRed, scene.stage.At(0f, 12f), "reversed, a quarter from the top");
            WidgetStage.AssertColor(kShownBlue, scene.stage.At(0f, -12f), "and gone from below");
            EventStage.Touch(3, TouchPhase.Began, 0f, -12f);
            yield return null;
            EventStage.Touch(3, TouchPhase.Ended, 0f, -12f);
            yield return null;
            Assert.AreEqual(1f / 6f, bar.scrollPosition, 1e-5f,
                            "the handle's centre 30 of the 36 pixels down: a sixth, counted from the bottom");

            bar.orientation = UIBarAxis.Horizontal;
            Assert.AreEqual(new Vector3(48f, 8f, 1f), track.cachedTransform.localScale, "the track turns");
            Bounds touched = track.GetComponent<BoxCollider>().bounds;
            Assert.AreEqual(6f, touched.size.x / touched.size.y, 1e-3f, "and its touch box with it");
            bar.reversed = false;
            bar.handleFraction = 1f;
            Assert.AreEqual(6, changes.Count, "a new handle length is a change too");
            bar.Relayout();
            bar.SetFromLocalPoint(40f, 0f);
            Assert.AreEqual(0f, bar.scrollPosition, "a handle as long as the track leaves no span");
        }
        finally
        {
            SpritePage.Destroy(atlas);
        }
    }

    // A horizontal bar of framed sprites (4-pixel borders, the handle tinted magenta so that its centre shows black):
    // the handle's frame sits on the track's inner edge at either end, a tap puts the handle's inner centre under the
    // finger, and the bar's alpha hides both sprites and brings them back.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator AFramedBarKeepsItsHandleInsideTheTrackBorders()
    {
        UIImageAtlas atlas = SpritePage.Make();
        try
        {
            var holder = new GameObject("FramedBar");
            holder.transform.parent = scene.stage.root.transform;
            holder.transform.localPosition = new Vector3(-24f, 0f, 0f);
            holder.transform.localScale = Vector3.one;
            UIScrollBar bar = holder.AddComponent<UIScrollBar>();
            UISpriteWidget track = AddBarSprite(atlas, holder.transform, "Track", new Vector2(48f, 12f), Color.white, 0);
            UISpriteWidget handle = AddBarSprite(atlas, holder.transform, "Handle", new Vector2(12f, 12f),
                                                 Color.magenta, 1);
            track.spriteName = "Frame";
            handle.spriteName = "Frame";
            bar.trackSprite = track;
            bar.handleSprite = handle;
            bar.handleFraction = 0.25f;
            bar.Relayout();
            UIKitTools.FitTouchCollider(track.gameObject);
            UIKitTools.FitTouchCollider(handle.gameObject);
            Assert.AreEqual(new Vector3(18f, 12f, 1f), handle.cachedTransform.localScale,
                            "a quarter of the 40 free pixels, plus the handle's own borders");
            yield return new WaitForEndOfFrame();
            WidgetStage.AssertColor(kShownRed, scene.stage.At(-22f, 0f), "the handle's frame over the track's");
            WidgetStage.AssertColor(WidgetStage.kBackground, scene.stage.At(-15f, 0f), "the handle's centre");
            WidgetStage.AssertColor(kShownRed, scene.stage.At(-8f, 0f), "the handle's right frame");
            WidgetStage.AssertColor(kShownGreen, scene.stage.At(-4f, 0f), "the track's centre");

            EventStage.Touch(1, TouchPhase.Began, 12f, 0f);
            yield return null;
            EventStage.Touch(1, TouchPhase.Ended, 12f, 0f);
            yield return null;
            yield return new WaitForEndOfFrame();
            scene.stage.Save("framed-bar");
            Assert.AreEqual(0.9f, bar.scrollPosition, 1e-5f, "27 of the 30 pixels the handle's centre may travel");
            WidgetStage.AssertColor(kShownGreen, scene.stage.At(2f, 0f), "the track left of the handle");
            WidgetStage.AssertColor(kShownRed, scene.stage.At(5f, 0f), "the handle's left frame");
            WidgetStage.AssertColor(WidgetStage.kBackground, scene.stage.At(12f, 0f), "its centre under the tap");
            WidgetStage.AssertColor(kShownRed, scene.stage.At(19f, 0f), "its right frame");

            bar.scrollPosition = 1f;
            yield return new WaitForEndOfFrame();
            WidgetStage.AssertColor(kShownGreen, scene.stage.At(5f, 0f), "at the end the handle starts 30 in");
            WidgetStage.AssertColor(kShownRed, scene.stage.At(7f, 0f), "with its frame");
            WidgetStage.AssertColor(WidgetStage.kBackground, scene.stage.At(15f, 0f), "its centre");
            WidgetStage.AssertColor(kShownRed, scene.stage.At(22f, 0f), "over the track's right frame");

            bar.alpha = 0f;
            Assert.IsFalse(track.gameObject.activeSelf || handle.gameObject.activeSelf, "nothing left to see");
            yield return new WaitForEndOfFrame();
            WidgetStage.AssertColor(WidgetStage.kBackground, scene.stage.At(-4f, 0f), "the bar is gone");
            bar.alpha = 1f;
            Assert.IsTrue(track.gameObject.activeSelf && handle.gameObject.activeSelf);
            Assert.AreEqual(1f, bar.alpha);
            yield return new WaitForEndOfFrame();
            WidgetStage.AssertColor(kShownGreen, scene.stage.At(-4f, 0f), "and back");
        }
        finally
        {
            SpritePage.Destroy(atlas);
        }
    }

    // A track framed by 4 and a handle framed by 2, along either axis: the handle's length is its share of the
    // track's inner span plus its own borders, and its frame sits 2 inside the track's. The bar lays itself out when
    // it starts, when a sprite changes and, when its axis turns, at once; positions and lengths clamp to 0..1, and
    // the same one again is no change. A screen point meets the bar's plane, turned or not, through the camera of
    // its layer. Without a handle local points are ignored.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator ABarPlacesItsHandleByBothSpritesBorders()
    {
        UIImageAtlas atlas = SpritePage.Make();
        atlas.sprites.Add(SpritePage.Record("Thin", new Rect(0, 0, 12, 12), new Rect(2, 2, 8, 8)));
        try
        {
            var holder = new GameObject("Bar");
            holder.transform.parent = scene.stage.root.transform;
            holder.transform.localPosition = Vector3.zero;
            holder.transform.localScale = Vector3.one;
            holder.SetActive(false);
            UIScrollBar bar = holder.AddComponent<UIScrollBar>();
            UISpriteWidget track = AddBarSprite(atlas, holder.transform, "Track", new Vector2(48f, 12f), Color.white, 0);
            UISpriteWidget handle = AddBarSprite(atlas, holder.transform, "Handle", new Vector2(12f, 12f), Color.white, 1);
            track.spriteName = "Frame";
            handle.spriteName = "Thin";
            bar.trackSprite = track;
            bar.handleSprite = handle;
            bar.handleFraction = 0.25f;
            bar.scrollPosition = 0.5f;
            // As a bar loaded with its scene: nothing is pending when it starts.
            bar.needsLayout = false;
            holder.SetActive(true);
            yield return null;
            Assert.AreEqual(new Vector3(14f, 8f, 1f), handle.cachedTransform.localScale, "a quarter of 40, and 2 + 2");
            Assert.AreEqual(17f, handle.cachedTransform.localPosition.x, 1e-3f, "4 - 2 + half of the 30 free units");
            Assert.AreEqual(UIWidget.PivotPoint.PinLeft, track.pivot);
            Assert.AreEqual(UIWidget.PivotPoint.PinLeft, handle.pivot);
            // Between the ends the handle lands on whole pixels; at an end it keeps its exact place.
            bar.scrollPosition = 0.25f;
            bar.Relayout();
            float between = handle.cachedTransform.localPosition.x;
            Assert.AreEqual(Mathf.Round(between), between, "2 + 7.5, on a pixel");
            track.cachedTransform.localScale = new Vector3(48.5f, 12f, 1f);
            bar.scrollPosition = 1f;
            bar.Relayout();
            Assert.AreEqual(2f + 30.375f, handle.cachedTransform.localPosition.x, 1e-4f, "at the end, as it falls");
            track.cachedTransform.localScale = new Vector3(48f, 12f, 1f);
            bar.scrollPosition = 0.5f;

            Camera view = scene.stage.camera;
            bar.SetFromLocalPoint(10f, 0f);
            float atTen = bar.scrollPosition;
            Assert.AreNotEqual(0.5f, atTen);
            foreach (float turn in new[] { 0f, 40f })
            {
                holder.transform.localRotation = Quaternion.Euler(0f, turn, 0f);
                bar.scrollPosition = 0.5f;
                bar.SetFromScreenPoint(view.WorldToScreenPoint(holder.transform.TransformPoint(10f, 0f, 0f)));
                Assert.AreEqual(atTen, bar.scrollPosition, 1e-4f, "turned by " + turn);
            }
            holder.transform.localRotation = Quaternion.identity;

            int changes = 0;
            bar.changeCallback = changed => ++changes;
            bar.scrollPosition = 1.5f;
            Assert.AreEqual(1f, bar.scrollPosition);
            bar.scrollPosition = 1f;
            bar.handleFraction = -1f;
            Assert.AreEqual(0f, bar.handleFraction);
            bar.handleFraction = 0f;
            Assert.AreEqual(2, changes, "the same position or length again is no change");
            bar.handleFraction = 0.25f;
            bar.scrollPosition = 0.5f;
            Assert.AreEqual(4, changes);

            bar.orientation = UIBarAxis.Vertical;
            Assert.AreEqual(new Vector3(12f, 48f, 1f), track.cachedTransform.localScale, "the track turns");
            Assert.AreEqual(new Vector3(8f, 14f, 1f), handle.cachedTransform.localScale, "and the handle at once");
            Assert.AreEqual(-17f, handle.cachedTransform.localPosition.y, 1e-3f, "2 - 4 - half of the 30 free units");
            Assert.AreEqual(UIWidget.PivotPoint.PinTop, track.pivot);
            Assert.AreEqual(UIWidget.PivotPoint.PinTop, handle.pivot);

            UISpriteWidget longer = AddBarSprite(atlas, holder.transform, "Longer", new Vector2(12f, 88f), Color.white, 0);
            longer.spriteName = "Frame";
            bar.trackSprite = longer;
            yield return null;
            Assert.AreEqual(new Vector3(8f, 24f, 1f), handle.cachedTransform.localScale, "a quarter of 80, and 2 + 2");

            bar.alpha = 0.005f;
            Assert.IsTrue(longer.gameObject.activeSelf && handle.gameObject.activeSelf, "above 0.001 still shown");
            bar.alpha = 1f;
            longer.alpha = 0.5f;
            Assert.AreEqual(1f, bar.alpha, "the handle's first");
            bar.handleSprite = null;
            Assert.AreEqual(0.5f, bar.alpha, "the track's without a handle");
            bar.SetFromLocalPoint(0f, -40f);
            Assert.AreEqual(0.5f, bar.scrollPosition, "no handle, no place");
            bar.trackSprite = null;
            Assert.AreEqual(0f, bar.alpha, "nothing to see");
        }
        finally
        {
            SpritePage.Destroy(atlas);
        }
    }

    UISpriteWidget AddBarSprite(UIImageAtlas atlas, Transform parent, string name, Vector2 size, Color color, int depth)
    {
        var holder = new GameObject(name);
        holder.transform.parent = parent;
        holder.transform.localScale = new Vector3(size.x, size.y, 1f);
        UISpriteWidget sprite = holder.AddComponent<UINineSliceSprite>();
        sprite.atlas = atlas;
        sprite.spriteName = "Solid";
        sprite.color = color;
        sprite.depth = depth;
        return sprite;
    }

    // The tint blends the colours next to the value (the snapped one) and keeps the widget's alpha, from red over
    // yellow to green unless set; the volume slider starts at the saved volume and stores each change.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator TheTintAndTheVolumeFollowTheSlider()
    {
        SliderListener listener;
        UIValueSlider slider = AddSlider(out listener);
        // The volume slider takes the messages.
        slider.messageTarget = null;
        TestQuad tinted = scene.stage.AddQuad("Tinted", scene.material, new Vector2(0f, 20f), new Vector2(8f, 8f),
                                              new Color(1f, 1f, 1f, 0.5f), 0);
        UISliderTint tint = slider.gameObject.AddComponent<UISliderTint>();
        tint.tintTarget = tinted;
        string folder = System.IO.Path.Combine(System.IO.Path.GetTempPath(), "slider-" + System.Guid.NewGuid().ToString("N"));
        System.IO.Directory.CreateDirectory(folder);
        Device.OpenPreferences(System.IO.Path.Combine(folder, "preferences.txt"));
        try
        {
            UIKitTools.effectsVolume = 0.75f;
            slider.gameObject.AddComponent<UIVolumeSlider>();
            yield return null;
            Assert.AreEqual(0.75f, slider.value, "the saved volume");
            yield return null;
            Color expected = Color.Lerp(tint.tintColors[1], tint.tintColors[2], 0.5f);
            Assert.AreEqual(expected.r, tinted.color.r, 1e-5f);
            Assert.AreEqual(expected.g, tinted.color.g, 1e-5f);
            Assert.AreEqual(0.5f, tinted.color.a, "the widget's alpha");
            slider.value = 0.5f;
            Assert.AreEqual(0.5f, PlayerPrefs.GetFloat(UIKitLiterals.kEffectsVolumeKey, 0f));

            var cases = new[] {
                new { value = 0.6f, steps = 0, shown = new Color(0.8f, 0.9372549f, 0.0125490196f) },
                new { value = 0.3f, steps = 5, shown = new Color(1f, 0.46078432f, 0.0078431375f) },
                new { value = 1f, steps = 0, shown = Color.green },
                new { value = 0f, steps = 0, shown = Color.red },
            };
            foreach (var one in cases)
            {
                slider.stepCount = one.steps;
                slider.value = one.value;
                yield return null;
                string why = one.value + " in " + one.steps + " steps";
                Assert.AreEqual(one.shown.r, tinted.color.r, 1e-6f, why);
                Assert.AreEqual(one.shown.g, tinted.color.g, 1e-6f, why);
                Assert.AreEqual(one.shown.b, tinted.color.b, 1e-6f, why);
                Assert.AreEqual(0.5f, tinted.color.a, why);
            }
        }
        finally
        {
            UIKitTools.effectsVolume = 1f;
            Device.ClosePreferences();
            System.IO.Directory.Delete(folder, true);
        }
    }
}
}
