using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// Pointer feedback (tints, nudges, turns, zooms) driven by touches through the event camera.
public class FeedbackTests
{
    static readonly Color kRest = new Color(0f, 0f, 1f, 1f);
    static readonly Color kHover = new Color(0f, 1f, 0f, 1f);
    static readonly Color kPressed = new Color(1f, 0f, 0f, 1f);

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

    UIPointerTint AddTinted(System.Type kind)
    {
        TestQuad button = scene.AddButton("Button", Vector2.zero, new Vector2(16f, 16f), kRest, 1);
        var tint = (UIPointerTint)button.gameObject.AddComponent(kind);
        tint.hoverColor = kHover;
        tint.pressedColor = kPressed;
        tint.tintDuration = 0f;
        return tint;
    }

    // A press shows the pressed colour; a release after the finger slid off goes back to rest, a release while the
    // object is still highlighted to the hover colour. Disabling in the middle of a tween snaps to rest.
    [PlayTest(MaxFrames = 14)]
    public IEnumerator ATintFollowsPressAndRelease()
    {
        UIPointerTint tint = AddTinted(typeof(UIPointerTint));
        UIWidget widget = tint.GetComponent<UIWidget>();
        Assert.AreEqual(kRest, tint.defaultColor, "read before the start");
        yield return null;
        Assert.AreEqual(kRest, tint.defaultColor);

        EventStage.Touch(1, TouchPhase.Began, 0f, 0f);
        yield return null;
        Assert.AreEqual(kPressed, widget.color);
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), scene.stage.At(0f, 0f), "pressed");
        EventStage.Move(1, 0f, 0f, 30f, 30f);
        yield return null;
        EventStage.Touch(1, TouchPhase.Ended, 30f, 30f);
        yield return null;
        Assert.AreEqual(kRest, widget.color, "slid off: back to rest");

        UICamera.SetHoverHold(tint.gameObject, true);
        Assert.AreEqual(kHover, widget.color, "the hold's hover message");
        EventStage.Touch(1, TouchPhase.Began, 0f, 0f);
        EventStage.Touch(1, TouchPhase.Ended, 0f, 0f);
        yield return null;
        yield return null;
        Assert.AreEqual(kHover, widget.color, "still highlighted");

        tint.tintDuration = 1f;
        tint.SendMessage("OnWidgetPress", true);
        Assert.AreEqual(1f, tint.GetComponent<UIColorTween>().durationSeconds, "a press tweens for the tint's time");
        yield return null;
        Assert.AreNotEqual(kHover, widget.color, "half way");
        Assert.AreNotEqual(kPressed, widget.color, "half way");
        tint.enabled = false;
        Assert.AreEqual(kRest, widget.color, "disabling snaps to rest");
        Assert.IsFalse(tint.GetComponent<UIColorTween>().enabled);
        UICamera.SetHoverHold(tint.gameObject, false);
    }

    // With its collider off the gated tint ignores touches and shows the disabled colour at once when enabled;
    // switching it on fades back to the resting colour in 0.15 s.
    [PlayTest(MaxFrames = 50)]
    public IEnumerator AGatedTintShowsItsDisabledColour()
    {
        var gated = (UIGatedPointerTint)AddTinted(typeof(UIGatedPointerTint));
        UIWidget widget = gated.GetComponent<UIWidget>();
        yield return null;
        gated.GetComponent<Collider>().enabled = false;
        gated.enabled = false;
        gated.enabled = true;
        Assert.AreEqual(Color.gray, widget.color, "at once");
        gated.SendMessage("OnWidgetPress", true);
        gated.SendMessage("OnWidgetHover", true);
        yield return null;
        yield return null;
        Assert.AreEqual(Color.gray, widget.color, "presses and hovers ignored");

        gated.isEnabled = true;
        Assert.IsTrue(gated.GetComponent<Collider>().enabled);
        Assert.AreEqual(Color.gray, widget.color, "not at once");
        Assert.AreEqual(0.15f, gated.GetComponent<UIColorTween>().durationSeconds);
        int frames = Mathf.RoundToInt(0.15f / VeltoEngine.Testing.Play.frameSeconds);
        for (int i = 0; i < frames + 1; ++i)
            yield return null;
        Assert.AreEqual(kRest, widget.color);

        // Set to what it is, nothing happens.
        widget.color = kPressed;
        gated.isEnabled = true;
        for (int i = 0; i < frames + 1; ++i)
            yield return null;
        Assert.AreEqual(kPressed, widget.color, "already enabled");

        // Enabled, it comes back as a plain tint does: hovered while still under the pointer.
        UICamera.SetHoverHold(gated.gameObject, true);
        Assert.AreEqual(kHover, widget.color);
        gated.enabled = false;
        gated.enabled = true;
        Assert.AreEqual(kHover, widget.color, "still hovered");
        UICamera.SetHoverHold(gated.gameObject, false);
    }

    // A gated tint switched off before its start reads its resting colour first, and goes back to it when on again.
    [PlayTest(MaxFrames = 16)]
    public IEnumerator AGatedTintSwitchedOffBeforeItsStartKeepsItsRestingColour()
    {
        TestQuad button = scene.AddButton("Button", Vector2.zero, new Vector2(16f, 16f), kRest, 1);
        var gated = button.gameObject.AddComponent<UIGatedPointerTint>();
        gated.tintTarget = button.gameObject;
        gated.tintDuration = 0f;
        gated.isEnabled = false;
        Assert.AreEqual(kRest, gated.defaultColor);
        gated.isEnabled = true;

        // One with no target yet, added with its collider off, colours nothing until its start.
        TestQuad off = scene.AddButton("Off", new Vector2(20f, 0f), new Vector2(8f, 8f), kRest, 1);
        off.GetComponent<Collider>().enabled = false;
        off.gameObject.AddComponent<UIGatedPointerTint>();
        Assert.AreEqual(kRest, off.color, "before its start");
        for (int i = 0; i < 12; ++i)
            yield return null;
        Assert.AreEqual(kRest, button.color);
        Assert.AreEqual(Color.gray, off.color, "after its start");
    }

    // Defaults: hover scales to 1.1 times the rest, a press to 1.05 times; the nudge moves by (2, -2) on a press; the
    // angles turn after the resting rotation.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator MotionsTweenFromTheRestValue()
    {
        TestQuad button = scene.AddButton("Button", Vector2.zero, new Vector2(10f, 20f), kRest, 1);
        UIPointerZoom zoom = button.gameObject.AddComponent<UIPointerZoom>();
        zoom.motionDuration = 0f;
        var nudged = new GameObject("nudged");
        nudged.transform.localPosition = new Vector3(5f, 5f, 0f);
        UIPointerNudge nudge = button.gameObject.AddComponent<UIPointerNudge>();
        nudge.motionTarget = nudged.transform;
        nudge.motionDuration = 0f;
        var turned = new GameObject("turned");
        Quaternion rest = Quaternion.Euler(0f, 0f, 90f);
        turned.transform.localRotation = rest;
        UIPointerTurn turn = button.gameObject.AddComponent<UIPointerTurn>();
        turn.motionTarget = turned.transform;
        turn.pressedAngles = new Vector3(90f, 0f, 0f);
        turn.motionDuration = 0f;
        Assert.AreEqual(0.2f, new GameObject("Plain").AddComponent<UIPointerZoom>().motionDuration, "the default time");
        yield return null;

        UICamera.SetHoverHold(button.gameObject, true);
        Assert.AreEqual(new Vector3(11f, 22f, 1.1f).ToString(), button.transform.localScale.ToString());
        EventStage.Touch(1, TouchPhase.Began, 0f, 0f);
        yield return null;
        Assert.AreEqual(new Vector3(10.5f, 21f, 1.05f).ToString(), button.transform.localScale.ToString());
        Assert.AreEqual(new Vector3(7f, 3f, 0f), nudged.transform.localPosition);
        Quaternion expected = rest * Quaternion.Euler(90f, 0f, 0f);
        var probe = new Vector3(1f, 2f, 3f);
        Vector3 turnedProbe = turned.transform.localRotation * probe;
        Assert.Less((expected * probe - turnedProbe).magnitude, 1e-4f, "rest on the left");
        Assert.Greater((Quaternion.Euler(90f, 0f, 0f) * rest * probe - turnedProbe).magnitude, 0.1f);
        EventStage.Touch(1, TouchPhase.Ended, 0f, 0f);
        yield return null;
        Assert.AreEqual(new Vector3(11f, 22f, 1.1f).ToString(), button.transform.localScale.ToString(), "still hovered");
        Assert.AreEqual(new Vector3(5f, 5f, 0f), nudged.transform.localPosition);
        UICamera.SetHoverHold(button.gameObject, false);
        Assert.AreEqual(new Vector3(10f, 20f, 1f), button.transform.localScale);

        // Hover values of their own: the nudge moves by its hover offset, the turn by its hover angles.
        nudge.hoverOffset = new Vector3(0f, 3f, 0f);
        turn.hoverAngles = new Vector3(0f, 0f, 45f);
        nudge.SendMessage("OnWidgetHover", true);
        Assert.AreEqual(new Vector3(5f, 8f, 0f), nudged.transform.localPosition);
        Vector3 hoverTurned = turned.transform.localRotation * probe;
        Assert.Less(((rest * Quaternion.Euler(0f, 0f, 45f)) * probe - hoverTurned).magnitude, 1e-4f, "the hover angles");
    }

    // The resting colour comes from a renderer's material or a light when there is no widget; the default hover
    // colour is a light green. Enabled again, a tint shows the hover colour only while its object is still hovered.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator ATintReadsItsSourceAndLooksRightWhenEnabledAgain()
    {
        var painted = new GameObject("Painted");
        var renderer = painted.AddComponent<MeshRenderer>();
        renderer.material = WidgetStage.NewMaterial("Painted");
        renderer.material.color = Color.red;
        UIPointerTint byRenderer = painted.AddComponent<UIPointerTint>();
        var lamp = new GameObject("Lamp");
        lamp.AddComponent<Light>().color = Color.blue;
        UIPointerTint byLight = lamp.AddComponent<UIPointerTint>();
        UIPointerTint tint = AddTinted(typeof(UIPointerTint));
        TestQuad plainButton = scene.AddButton("Plain", new Vector2(20f, 0f), new Vector2(8f, 8f), kRest, 1);
        UIPointerTint plain = plainButton.gameObject.AddComponent<UIPointerTint>();
        plain.tintDuration = 0f;
        yield return null;
        Assert.AreEqual(Color.red, byRenderer.defaultColor);
        Assert.AreEqual(Color.blue, byLight.defaultColor);
        plain.SendMessage("OnWidgetHover", true);
        Assert.AreEqual(new Color(0.6f, 1f, 0.2f, 1f), plain.GetComponent<UIWidget>().color, "the default hover colour");
        plain.SendMessage("OnWidgetPress", true);
        Assert.AreEqual(Color.gray, plain.GetComponent<UIWidget>().color, "the default pressed colour");
        Assert.AreEqual(0.2f, byLight.tintDuration, "the default time");
        byLight.SendMessage("OnWidgetHover", true);
        Assert.AreEqual(0.2f, lamp.GetComponent<UIColorTween>().durationSeconds, "a hover tweens for the tint's time");

        UIWidget widget = tint.GetComponent<UIWidget>();
        UICamera.SetHoverHold(tint.gameObject, true);
        Assert.AreEqual(kHover, widget.color);
        tint.enabled = false;
        tint.enabled = true;
        Assert.AreEqual(kHover, widget.color, "still hovered");
        tint.enabled = false;
        UICamera.SetHoverHold(tint.gameObject, false);
        tint.enabled = true;
        Assert.AreEqual(kRest, widget.color, "the pointer left while it was off");

        // Not highlighted when switched off, it leaves the colour alone when on again.
        tint.enabled = false;
        widget.color = kPressed;
        tint.enabled = true;
        Assert.AreEqual(kPressed, widget.color, "not highlighted");

        // Read again while highlighted, the resting colour is the target's, and the hover colour shows again.
        UICamera.SetHoverHold(tint.gameObject, true);
        widget.color = kRest;
        tint.CaptureDefaultColor();
        Assert.AreEqual(kRest, tint.defaultColor);
        Assert.AreEqual(kHover, widget.color, "hovered again");
        UICamera.SetHoverHold(tint.gameObject, false);
    }

    // A press that comes before the start starts the tint first, and the start that follows reads nothing again. A
    // switched-off tint ignores the pointer.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator APressBeforeTheStartStartsTheTint()
    {
        UIPointerTint tint = AddTinted(typeof(UIPointerTint));
        UIWidget widget = tint.GetComponent<UIWidget>();
        tint.SendMessage("OnWidgetPress", true);
        Assert.AreEqual(kPressed, widget.color);
        Assert.AreEqual(kRest, tint.defaultColor);
        yield return null;
        tint.SendMessage("OnWidgetPress", false);
        Assert.AreEqual(kRest, widget.color, "the resting colour read before the press");

        tint.enabled = false;
        tint.SendMessage("OnWidgetHover", true);
        Assert.AreEqual(kRest, widget.color, "a hover while off");
        tint.SendMessage("OnWidgetPress", true);
        Assert.AreEqual(kRest, widget.color, "a press while off");
    }

    // Disabled in the middle of a tween, a zoom and a turn snap to rest; while off they ignore the pointer; enabled
    // again under the pointer, a zoom shows its hover scale.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator AMotionSnapsToRestWhenOffAndComesBackHovered()
    {
        TestQuad button = scene.AddButton("Button", Vector2.zero, new Vector2(10f, 20f), kRest, 1);
        UIPointerZoom zoom = button.gameObject.AddComponent<UIPointerZoom>();
        zoom.motionDuration = 1f;
        var turned = new GameObject("turned");
        Quaternion rest = Quaternion.Euler(0f, 0f, 30f);
        turned.transform.localRotation = rest;
        UIPointerTurn turn = button.gameObject.AddComponent<UIPointerTurn>();
        turn.motionTarget = turned.transform;
        turn.pressedAngles = new Vector3(0f, 0f, 60f);
        turn.motionDuration = 1f;
        var nudged = new GameObject("nudged");
        nudged.transform.localPosition = new Vector3(5f, 5f, 0f);
        UIPointerNudge nudge = button.gameObject.AddComponent<UIPointerNudge>();
        nudge.motionTarget = nudged.transform;
        nudge.motionDuration = 1f;
        yield return null;

        button.gameObject.SendMessage("OnWidgetPress", true);
        Assert.AreEqual(1f, button.GetComponent<UIScaleTween>().durationSeconds, "each tweens for its own time");
        Assert.AreEqual(1f, turned.GetComponent<UIRotationTween>().durationSeconds);
        Assert.AreEqual(1f, nudged.GetComponent<UIPositionTween>().durationSeconds);
        yield return null;
        Assert.AreNotEqual(new Vector3(10f, 20f, 1f), button.transform.localScale, "under way");
        Assert.AreNotEqual(new Vector3(5f, 5f, 0f), nudged.transform.localPosition, "under way");
        zoom.enabled = false;
        turn.enabled = false;
        nudge.enabled = false;
        Assert.AreEqual(new Vector3(10f, 20f, 1f), button.transform.localScale, "snapped to rest");
        Assert.AreEqual(new Vector3(5f, 5f, 0f), nudged.transform.localPosition, "snapped to rest");
        var probe = new Vector3(1f, 2f, 3f);
        Assert.Less((rest * probe - turned.transform.localRotation * probe).magnitude, 1e-4f, "snapped to rest");
        foreach (UITweener stopped in new UITweener[] { button.GetComponent<UIScaleTween>(),
                                                        turned.GetComponent<UIRotationTween>(),
                                                        nudged.GetComponent<UIPositionTween>() })
            Assert.IsFalse(stopped.enabled, stopped.GetType().Name + " stopped");
        button.gameObject.SendMessage("OnWidgetHover", true);
        button.gameObject.SendMessage("OnWidgetPress", true);
        yield return null;
        Assert.AreEqual(new Vector3(10f, 20f, 1f), button.transform.localScale, "ignored while off");
        Assert.AreEqual(new Vector3(5f, 5f, 0f), nudged.transform.localPosition, "ignored while off");

        zoom.motionDuration = 0f;
        zoom.enabled = true;
        UICamera.SetHoverHold(button.gameObject, true);
        zoom.enabled = false;
        zoom.enabled = true;
        Assert.AreEqual(new Vector3(11f, 22f, 1.1f).ToString(), button.transform.localScale.ToString(), "hovered");

        // The pointer gone while it was off, it comes back at rest; not highlighted, it leaves the scale alone.
        zoom.enabled = false;
        UICamera.SetHoverHold(button.gameObject, false);
        button.transform.localScale = new Vector3(12f, 24f, 1f);
        zoom.enabled = true;
        Assert.AreEqual(new Vector3(10f, 20f, 1f), button.transform.localScale, "the pointer left while it was off");
        zoom.enabled = false;
        button.transform.localScale = new Vector3(12f, 24f, 1f);
        zoom.enabled = true;
        Assert.AreEqual(new Vector3(12f, 24f, 1f), button.transform.localScale, "not highlighted");
    }

    // A tint with nothing to colour says so once and switches itself off.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ATintWithNothingToColourDisablesItself()
    {
        VeltoEngine.Testing.Play.CaptureLog();
        var bare = new GameObject("Bare");
        UIPointerTint tint = bare.AddComponent<UIPointerTint>();
        yield return null;
        Assert.IsFalse(tint.enabled);
        string[] logged = VeltoEngine.Testing.Play.LoggedMessages();
        Assert.AreEqual(1, logged.Length);
        StringAssert.EndsWith(UIKitLiterals.kNothingToTintWarning, logged[0]);
        StringAssert.Contains("Bare", logged[0]);
    }
}
}
