using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using Glimmer;

namespace Game.Tests.Effects
{
// Each full-screen effect drawing over the camera's picture: a white square in the middle of a red background.
public class ImageEffectTests
{
    static readonly Color kRed = new Color(1f, 0f, 0f, 1f);

    PictureStage stage;

    [SetUp]
    public void OpenStage()
    {
        stage = PictureStage.Open(kRed);
        stage.AddSquare("Square", Vector3.zero, 1f, Color.white);
    }

    [TearDown]
    public void CloseStage() { stage.Close(); }

    T Attach<T>()
        where T : ImageEffectComponent { return stage.camera.gameObject.AddComponent<T>(); }

    static void AssertNear(Color32 expected, Color32 actual, int tolerance, string where)
    {
        bool near = System.Math.Abs(expected.r - actual.r) <= tolerance &&
                    System.Math.Abs(expected.g - actual.g) <= tolerance &&
                    System.Math.Abs(expected.b - actual.b) <= tolerance;
        Assert.IsTrue(near, where + ": expected about " + expected + " but was " + actual);
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator TheAmountDrainsTheColour()
    {
        AmountImageEffect effect = Attach<AmountImageEffect>();
        effect.Init(Shader.Find("Effects/Amount"));
        Assert.IsTrue(effect.CheckSupport());
        effect.amount = 1f;
        yield return new WaitForEndOfFrame();
        stage.Save("amount");
        AssertNear(new Color32(76, 76, 76, 255), stage.Pixel(4, 4), 2, "red turned grey");
        AssertNear(new Color32(255, 255, 255, 255), stage.Pixel(32, 32), 2, "white stays white");
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator FocusDarkensAwayFromItsCentre()
    {
        PointFocusImageEffect effect = Attach<PointFocusImageEffect>();
        effect.Init(Shader.Find("Effects/Point Focus"));
        effect.strength = 2f;
        effect.centre = new Vector3(16f, 16f, 0f);
        yield return new WaitForEndOfFrame();
        stage.Save("focus");
        Color32 near = stage.Pixel(12, 12);
        Color32 far = stage.Pixel(60, 60);
        Assert.Greater(near.r, 200, "red near the centre");
        Assert.Less(far.r, near.r - 60, "darker far from it");
        Assert.AreEqual(new Color(0.25f, 0.25f, 0f, 0f), effect.GetDrawMaterial().GetColor(ImageEffectComponent.kCentreProperty),
                        "the centre as a share of the screen");
        AssertNear(new Color32(154, 0, 0, 255), stage.Pixel(32, 4), 4, "shaded by the strength");
        Assert.AreEqual(new Vector4(0.5f, 0.5f, 0f, 0f),
                        PointFocusImageEffect.ScreenShare(new Vector3(512f, 384f, 0f), 1024f, 768f));
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator TheOverlayAddsItsTexture()
    {
        TexturedImageEffect effect = Attach<TexturedImageEffect>();
        effect.Init(Shader.Find("Effects/Overlay"));
        // Blue on its left half: at speed 6 it repeats twice across the picture.
        var halves = PictureStage.Plain(new Color(0f, 0f, 1f, 1f));
        for (int y = 0; y < 4; ++y)
        {
            halves.SetPixel(2, y, Color.black);
            halves.SetPixel(3, y, Color.black);
        }
        halves.Apply();
        effect.texture = halves;
        effect.speed = 6f;
        effect.strength = 2.5f;
        yield return new WaitForEndOfFrame();
        stage.Save("overlay");
        AssertNear(new Color32(255, 0, 128, 255), stage.Pixel(4, 4), 2, "half the blue added to the red");
        AssertNear(new Color32(255, 0, 0, 255), stage.Pixel(20, 4), 2, "the black half of the first repeat");
    }

    // The settings of a glow action with the content's three glow shaders.
    static TimedActionComponent GlowSettings()
    {
        var settings = new GameObject("Glow").AddComponent<TimedActionComponent>();
        settings.glowDownsampleShader = Shader.Find("Effects/Glow Downsample");
        settings.glowBlurShader = Shader.Find("Effects/Glow Blur");
        settings.glowCompositeShader = Shader.Find("Effects/Glow Composite");
        return settings;
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator TheGlowSpreadsBrightnessAroundTheSquare()
    {
        TimedActionComponent settings = GlowSettings();
        settings.glowColorFrom = Color.white;
        settings.glowIntensity = 1f;
        BloomGlowImageEffect effect = Attach<BloomGlowImageEffect>();
        effect.Init(settings);
        Assert.IsTrue(effect.CheckSupport());
        yield return new WaitForEndOfFrame();
        stage.Save("glow");
        Color32 beside = stage.Pixel(32, 20);
        Assert.AreEqual(255, beside.r);
        Assert.Greater(beside.g, 30, "white light spilt onto the red next to the square");
        Color32 corner = stage.Pixel(1, 1);
        Assert.Less(corner.g, beside.g, "less of it far away");
        // The four taps lie symmetrically: as much light above as below, left as right.
        Assert.LessOrEqual(System.Math.Abs(beside.g - stage.Pixel(32, 43).g), 3, "below and above");
        Assert.LessOrEqual(System.Math.Abs(stage.Pixel(20, 32).g - stage.Pixel(43, 32).g), 3, "left and right");

        effect.tint = new Color(0f, 0f, 1f, 1f);
        yield return new WaitForEndOfFrame();
        beside = stage.Pixel(32, 20);
        Assert.AreEqual(0, beside.g, "a blue tint spills no green");
        Assert.Greater(beside.b, 30, "but blue");
    }

    // Each blur pass draws its four taps over a cleared target, up to 30 passes however many are asked for; the last
    // pass's result is the one blended back, so one pass at double weight is brighter than none.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator TheGlowDrawsItsPassesAndBlendsTheLast()
    {
        TimedActionComponent settings = GlowSettings();
        settings.glowColorFrom = Color.white;
        settings.glowIntensity = 2f;
        settings.glowIterations = 0;
        BloomGlowImageEffect effect = Attach<BloomGlowImageEffect>();
        effect.Init(settings);
        yield return new WaitForEndOfFrame();
        int none = OffscreenDevice.GetDrawCalls();
        int unblurred = stage.Pixel(32, 21).g;
        effect.iterations = 1;
        yield return new WaitForEndOfFrame();
        int one = OffscreenDevice.GetDrawCalls();
        Assert.Greater(stage.Pixel(32, 21).g, unblurred + 20, "the blurred pass blended back");
        effect.iterations = 3;
        yield return new WaitForEndOfFrame();
        int three = OffscreenDevice.GetDrawCalls();
        effect.iterations = 40;
        yield return new WaitForEndOfFrame();
        int most = OffscreenDevice.GetDrawCalls();
        Assert.AreEqual(new[] { 5, 15, 150 }, new[] { one - none, three - none, most - none });
        Assert.AreEqual(30, effect.iterations, "stored clamped");
    }

    // The action's tint reaches the downsample with a quarter of its alpha, the intensity the blur's weight and the
    // composite's; at intensity 0 the picture is the plain copy of the source, with no light spilt.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator TheGlowFeedsItsShadersTheTintAndIntensity()
    {
        TimedActionComponent settings = GlowSettings();
        settings.glowColorFrom = new Color(0.5f, 1f, 1f, 0.8f);
        settings.glowIntensity = 0.6f;
        BloomGlowImageEffect effect = Attach<BloomGlowImageEffect>();
        effect.Init(settings);
        Assert.AreSame(settings, effect.owner);
        Assert.AreEqual(new[] { settings.glowDownsampleShader, settings.glowBlurShader, settings.glowCompositeShader },
                        new[] { effect.GetDownsampleMaterial().shader, effect.GetBlurMaterial().shader,
                                effect.GetCompositeMaterial().shader });
        effect.spread = 0.2f;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(0.5f, effect.spread, "the drawn spread stored clamped");
        Assert.AreEqual(new Color(0.5f, 1f, 1f, 0.2f), effect.GetDownsampleMaterial().color);
        Assert.AreEqual(0.25f, effect.GetBlurMaterial().color.a, 1e-6f, "no more than a quarter below intensity 1");
        Assert.AreEqual(0.6f, effect.GetCompositeMaterial().color.a, 1e-6f);
        effect.intensity = 2f;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(0.5f, effect.GetBlurMaterial().color.a, 1e-6f);
        Assert.AreEqual(1f, effect.GetCompositeMaterial().color.a, 1e-6f);

        effect.intensity = 0f;
        yield return new WaitForEndOfFrame();
        AssertNear(new Color32(255, 0, 0, 255), stage.Pixel(32, 20), 2, "beside the square, only red");
        AssertNear(new Color32(255, 255, 255, 255), stage.Pixel(32, 32), 2, "the square");
    }

    [Test]
    public void GlowSettingsAreClampedTemporariesAreAQuarterAndTapsSpreadOut()
    {
        BloomGlowImageEffect effect = new GameObject("Glow").AddComponent<BloomGlowImageEffect>();
        effect.intensity = 12f;
        effect.iterations = 40;
        effect.spread = 0.2f;
        effect.ClampSettings();
        Assert.AreEqual(new[] { 10f, 30f, 0.5f }, new[] { effect.intensity, effect.iterations, effect.spread });
        effect.intensity = -1f;
        effect.iterations = -3;
        effect.spread = 1.5f;
        effect.ClampSettings();
        Assert.AreEqual(new[] { 0f, 0f, 1f }, new[] { effect.intensity, effect.iterations, effect.spread },
                        "the other ends");
        Assert.AreEqual(new[] { 256, 192, 1, 1 },
                        new[] { BloomGlowImageEffect.ReducedSide(1024), BloomGlowImageEffect.ReducedSide(768),
                                BloomGlowImageEffect.ReducedSide(3), BloomGlowImageEffect.ReducedSide(0) });
        Assert.AreEqual(new[] { 0.5f, 1.2f, 1.9f },
                        new[] { BloomGlowImageEffect.TapOffset(0, 0.7f), BloomGlowImageEffect.TapOffset(1, 0.7f),
                                BloomGlowImageEffect.TapOffset(2, 0.7f) });
    }

    // On a screen twice as wide as it is tall the focus centre is a share of each side, and the glow's quarter-sized
    // temporaries keep the picture's shape: its light reaches as far above the square as beside it.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator OnAWideScreenEachSideKeepsItsOwnScale()
    {
        Object.DestroyImmediate(stage.camera.gameObject);
        Object.DestroyImmediate(GameObject.Find("Square"));
        stage.Close();
        stage = PictureStage.Open(kRed, 128, 64);
        stage.AddSquare("Square", Vector3.zero, 1f, Color.white);
        TimedActionComponent settings = GlowSettings();
        settings.glowColorFrom = Color.white;
        settings.glowIntensity = 1f;
        Attach<BloomGlowImageEffect>().Init(settings);
        yield return new WaitForEndOfFrame();
        stage.Save("wide-glow");
        int above = stage.Pixel(64, 43).g;
        int beside = stage.Pixel(75, 32).g;
        Assert.Greater(above, 30);
        Assert.LessOrEqual(System.Math.Abs(above - beside), 3, "above " + above + ", beside " + beside);

        PointFocusImageEffect focus = Attach<PointFocusImageEffect>();
        focus.Init(Shader.Find("Effects/Point Focus"));
        focus.centre = new Vector3(32f, 32f, 0f);
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(new Color(0.25f, 0.5f, 0f, 0f), focus.GetDrawMaterial().GetColor(ImageEffectComponent.kCentreProperty));
    }

    // Fresh effects hold their defaults; an effect given only its shader makes its material on first use, once.
    [Test]
    public void FreshEffectsHoldTheirDefaultsAndMakeTheirMaterialOnce()
    {
        BloomGlowImageEffect glow = new GameObject("Glow").AddComponent<BloomGlowImageEffect>();
        Assert.AreEqual(new[] { 1.5f, 3f, 0.7f }, new[] { glow.intensity, glow.iterations, glow.spread });
        Assert.AreEqual(new Color(1f, 1f, 1f, 1f), glow.tint);
        PointFocusImageEffect focus = new GameObject("Focus").AddComponent<PointFocusImageEffect>();
        Assert.AreEqual(new[] { 1f, 1f }, new[] { focus.spareParameter, focus.strength });
        Assert.AreEqual(new Vector3(0.5f, 0.5f, 0f), focus.centre);

        focus.shader = Shader.Find("Effects/Point Focus");
        Material made = focus.GetDrawMaterial();
        Assert.IsNotNull(made);
        Assert.AreSame(focus.shader, made.shader);
        Assert.AreSame(made, focus.GetDrawMaterial());
        focus.Disable();
        glow.Disable();
        Assert.IsFalse(focus.enabled || glow.enabled, "switched off");
    }

    static TimedActionComponent Action(TimedActionKind kind, string name)
    {
        var settings = new GameObject(name).AddComponent<TimedActionComponent>();
        settings.kind = kind;
        return settings;
    }

    // A keyless curve counts as none and a missing focus target leaves the centre where it was: each action inside its
    // window then uses its constants, and nothing is said or thrown.
    [Test]
    public void MissingCurvesAndTargetsFallBackToTheConstants()
    {
        Play.CaptureLog();
        TimedActionComponent focus = Action(TimedActionKind.PointFocus, "Focus");
        focus.focusShader = Shader.Find("Effects/Point Focus");
        focus.focusUseCurve = 1;
        focus.focusCurve = new AnimationCurve();
        focus.focusStrength = 200f;
        TimedActionComponent overlay = Action(TimedActionKind.TexturedOverlay, "Overlay");
        overlay.overlayShader = Shader.Find("Effects/Overlay");
        overlay.overlayUseCurve = 1;
        overlay.overlayCurve = new AnimationCurve();
        TimedActionComponent amount = Action(TimedActionKind.Amount, "Amount");
        amount.amountShader = Shader.Find("Effects/Amount");
        amount.amountCurve = new AnimationCurve();
        TimedActionComponent light = Action(TimedActionKind.Light, "Light");
        light.actionLight = new GameObject("Lamp").AddComponent<Light>();
        light.lightIntensityMode = 1;
        light.lightIntensityCurve = new AnimationCurve();
        light.lightRangeMode = 1;
        foreach (TimedActionComponent settings in new[] { focus, overlay, amount, light })
        {
            settings.CreateAction();
            settings.ResetAction();
            settings.UpdateAction(1f);
            settings.UpdateAction(1f);
        }
        PointFocusImageEffect focusEffect = stage.camera.GetComponent<PointFocusImageEffect>();
        Assert.IsTrue(focusEffect.enabled, "focusing");
        Assert.AreEqual(new Vector3(0.5f, 0.5f, 0f), focusEffect.centre);
        Assert.AreEqual(99f, focusEffect.strength, "the constant, clamped");
        Assert.AreEqual(0.3f, focusEffect.spareParameter);
        Assert.AreEqual(5f, stage.camera.GetComponent<TexturedImageEffect>().strength);
        Assert.IsTrue(stage.camera.GetComponent<AmountImageEffect>().enabled);
        Assert.AreEqual(0f, stage.camera.GetComponent<AmountImageEffect>().amount, "kept");
        Assert.IsTrue(light.actionLight.gameObject.activeSelf, "the light shines on its constants");

        var settingsOfGlow = new GameObject("Glow settings").AddComponent<TimedActionComponent>();
        settingsOfGlow.glowColorMode = BloomGlowAction.kCurve;
        settingsOfGlow.glowColorCurve = new AnimationCurve();
        settingsOfGlow.glowColorFrom = new Color(0.2f, 0.4f, 0.6f, 0.8f);
        Assert.AreEqual(settingsOfGlow.glowColorFrom, BloomGlowAction.Tint(settingsOfGlow, 1f));
        Assert.AreEqual(0, Play.LoggedMessages().Length, string.Join(" | ", Play.LoggedMessages()));
    }

    // An action's effect runs inside its window on the action's own clock, which a stop holds and a reset rewinds;
    // after the window and after a reset the effect is off. The amount follows the whole clock, not the window.
    [Test]
    public void AnActionsEffectRunsInItsWindowOnAClockThatStopsAndRewinds()
    {
        TimedActionComponent amount = Action(TimedActionKind.Amount, "Amount");
        amount.amountShader = Shader.Find("Effects/Amount");
        amount.amountCurve = AnimationCurve.Linear(0f, 0f, 10f, 10f);
        amount.startTime = 1f;
        amount.endTime = 2f;
        amount.CreateAction();
        AmountImageEffect effect = stage.camera.GetComponent<AmountImageEffect>();
        amount.ResetAction();
        amount.UpdateAction(1.5f);
        Assert.IsTrue(effect.enabled, "inside the window");
        Assert.AreEqual(1.5f, effect.amount, 1e-5f, "the curve at the action's clock");
        amount.StopAction();
        amount.UpdateAction(0.3f);
        Assert.AreEqual(1.5f, effect.amount, 1e-5f, "a stopped clock stands");
        amount.ResetAction();
        Assert.IsFalse(effect.enabled, "a reset switches it off");
        amount.UpdateAction(1.2f);
        Assert.AreEqual(1.2f, effect.amount, 1e-5f, "and runs the clock from zero");
        amount.UpdateAction(1f);
        Assert.IsFalse(effect.enabled, "after the window");
    }

    // Inside its window each action feeds its effect on the time since its start: the focus centres on its target's
    // screen point with its curve's strength, no weaker than 0.05; the glow takes its settings and fades its tint; the
    // overlay takes its speed, texture and curve.
    [Test]
    public void EachActionFeedsItsEffectOnTheTimeSinceItsStart()
    {
        Transform target = new GameObject("Target").transform;
        target.position = new Vector3(0.5f, -0.25f, 0f);
        TimedActionComponent focus = Action(TimedActionKind.PointFocus, "Focus");
        focus.focusShader = Shader.Find("Effects/Point Focus");
        focus.focusTarget = target;
        focus.focusUseCurve = 1;
        focus.focusCurve = AnimationCurve.Linear(0f, 0f, 10f, 10f);
        focus.focusStrength = 7f;
        TimedActionComponent glow = Action(TimedActionKind.Glow, "Glow");
        glow.glowDownsampleShader = Shader.Find("Effects/Glow Downsample");
        glow.glowBlurShader = Shader.Find("Effects/Glow Blur");
        glow.glowCompositeShader = Shader.Find("Effects/Glow Composite");
        glow.glowIntensity = 0.6f;
        glow.glowIterations = 5;
        glow.glowSpread = 0.4f;
        glow.glowColorTo = new Color(1f, 1f, 1f, 1f);
        TimedActionComponent overlay = Action(TimedActionKind.TexturedOverlay, "Overlay");
        overlay.overlayShader = Shader.Find("Effects/Overlay");
        overlay.overlayTexture = PictureStage.Plain(new Color(0f, 0f, 1f, 1f));
        overlay.overlaySpeed = 1.25f;
        overlay.overlayUseCurve = 1;
        overlay.overlayCurve = AnimationCurve.Linear(0f, 1f, 1f, 2f);
        var all = new[] { focus, glow, overlay };
        foreach (TimedActionComponent settings in all)
        {
            settings.startTime = 1f;
            settings.CreateAction();
            Assert.IsTrue(((ImageEffectAction)settings.action).supported, settings.name);
        }
        PointFocusImageEffect focusEffect = stage.camera.GetComponent<PointFocusImageEffect>();
        BloomGlowImageEffect glowEffect = stage.camera.GetComponent<BloomGlowImageEffect>();
        TexturedImageEffect overlayEffect = stage.camera.GetComponent<TexturedImageEffect>();
        Assert.AreEqual(0.6f, glowEffect.intensity);
        Assert.AreEqual(5, glowEffect.iterations);
        Assert.AreEqual(0.4f, glowEffect.spread);

        // 1/128 s into the window, then half a second.
        foreach (TimedActionComponent settings in all)
            settings.UpdateAction(1.0078125f);
        Assert.AreEqual(0.05f, focusEffect.strength, "no weaker than 0.05");
        foreach (TimedActionComponent settings in all)
            settings.UpdateAction(0.4921875f);
        Assert.AreEqual(0.5f, focusEffect.strength, 1e-5f);
        Assert.AreEqual(stage.camera.WorldToScreenPoint(target.position), focusEffect.centre);
        Assert.AreNotEqual(new Vector3(0.5f, 0.5f, 0f), focusEffect.centre);
        Assert.AreEqual(new Color(0.25f, 0.25f, 0.25f, 0.25f), glowEffect.tint, "a quarter of its fade");
        Assert.AreEqual(1.25f, overlayEffect.speed);
        Assert.AreSame(overlay.overlayTexture, overlayEffect.texture);
        Assert.AreEqual(1.5f, overlayEffect.strength, 1e-5f);
        // A curve that is not asked for is not used.
        focus.focusUseCurve = 0;
        focus.UpdateAction(0.25f);
        Assert.AreEqual(7f, focusEffect.strength, "the constant");
    }

    // Without a material the picture passes unchanged; a missing shader is not supported.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator WithoutAShaderThePictureIsCopied()
    {
        AmountImageEffect effect = Attach<AmountImageEffect>();
        effect.Init(null);
        Assert.IsFalse(effect.CheckSupport());
        BloomGlowImageEffect glow = Attach<BloomGlowImageEffect>();
        glow.Init(new GameObject("Bare").AddComponent<TimedActionComponent>());
        Play.CaptureLog();
        Assert.IsFalse(glow.CheckSupport());
        Assert.AreEqual(1, Play.LoggedMessages().Length, "the missing downsample shader is told");
        yield return new WaitForEndOfFrame();
        AssertNear(new Color32(255, 0, 0, 255), stage.Pixel(4, 4), 0, "red");
        AssertNear(new Color32(255, 255, 255, 255), stage.Pixel(32, 32), 0, "white");
    }
}
}
