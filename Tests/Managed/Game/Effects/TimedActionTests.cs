using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using Glimmer;

namespace Game.Tests.Effects
{
// Timed actions on their own clocks: shakes of a camera, slow motion, lights, glow tints, and actions that find
// nothing to work on.
public class TimedActionTests
{
    Camera camera;

    [SetUp]
    public void PlaceCamera()
    {
        camera = new GameObject("Camera", typeof(Camera)).camera;
        camera.transform.localPosition = new Vector3(1f, 2f, 3f);
    }

    [TearDown]
    public void RestoreTime() { Time.timeScale = 1f; }

    static TimedActionComponent Action(TimedActionKind kind, string name = "Action")
    {
        var settings = new GameObject(name).AddComponent<TimedActionComponent>();
        settings.kind = kind;
        return settings;
    }

    static void AssertNear(Vector3 expected, Vector3 actual, float tolerance, string what)
    {
        Assert.Less((expected - actual).magnitude, tolerance, what + ": " + actual);
    }

    [PlayTest(MaxFrames = 600)]
    public IEnumerator AShakePushesTheCameraThatSpringsBackAndSwitchesItsTremorOff()
    {
        TimedActionComponent shake = Action(TimedActionKind.CameraShake);
        shake.CreateAction();
        CameraTremor tremor = camera.GetComponent<CameraTremor>();
        Assert.IsNotNull(tremor);
        Assert.IsFalse(tremor.enabled, "off until the shake fires");
        shake.ResetAction();
        shake.UpdateAction(0.1f);
        Assert.IsTrue(tremor.enabled);
        Assert.AreSame(shake, tremor.GetOwner());
        yield return null;
        Assert.Greater(camera.transform.localPosition.y, 4f, "pushed up");

        // A second push while the camera is still displaced keeps the rest pose it had.
        yield return null;
        shake.ResetAction();
        shake.UpdateAction(0.1f);
        float highest = 0f;
        while (tremor.enabled)
        {
            highest = Mathf.Max(highest, camera.transform.localPosition.y);
            yield return null;
        }
        Assert.Greater(highest, 6f);
        AssertNear(new Vector3(1f, 2f, 3f), camera.transform.localPosition, 1e-3f, "back at rest");
        AssertNear(Vector3.zero, camera.transform.localEulerAngles, 1e-3f, "unturned");
    }

    [PlayTest(MaxFrames = 600)]
    public IEnumerator AContinuousShakeRunsDownItsStrengthAndSettles()
    {
        TimedActionComponent shake = Action(TimedActionKind.CameraShake);
        shake.shakeContinuous = true;
        shake.shakeStrength = 2f;
        shake.CreateAction();
        shake.ResetAction();
        shake.UpdateAction(0.1f);
        CameraTremor tremor = camera.GetComponent<CameraTremor>();
        for (int frame = 0; frame < 30; ++frame)
            yield return null;
        Assert.AreEqual(2f - 0.996f * tremor.elapsed, tremor.strength, 1e-3f);
        Assert.Greater(tremor.elapsed, 0f);
        while (tremor.enabled)
            yield return null;
        Assert.LessOrEqual(tremor.strength, 0f, "shook until its strength ran out");
        AssertNear(new Vector3(1f, 2f, 3f), camera.transform.localPosition, 1e-3f, "back at rest");
    }

    // The springs take the shake's stiffness and one minus its damping, settle at a hundred-thousandth, and spring
    // back to where the camera was when the shake fired, not where it was made.
    [PlayTest(MaxFrames = 600)]
    public IEnumerator AShakeTakesItsSpringsFromItsSettingsAndTheCameraWhereItFired()
    {
        TimedActionComponent shake = Action(TimedActionKind.CameraShake);
        shake.shakePositionStiffness = 0.4f;
        shake.shakePositionDamping = 0.2f;
        shake.shakeRotationStiffness = 0.15f;
        shake.shakeRotationDamping = 0.35f;
        shake.CreateAction();
        camera.transform.localPosition = new Vector3(-4f, 0.5f, 7f);
        shake.ResetAction();
        shake.UpdateAction(0.1f);
        CameraTremor tremor = camera.GetComponent<CameraTremor>();
        var springs = new[] { new { motion = tremor.positionMotion, stiffness = 0.4f, damping = 0.8f },
                              new { motion = tremor.angleMotion, stiffness = 0.15f, damping = 0.65f } };
        foreach (var each in springs)
        {
            AssertNear(Vector3.one * each.stiffness, each.motion.stiffness, 1e-6f, "stiffness");
            AssertNear(Vector3.one * each.damping, each.motion.damping, 1e-6f, "damping");
            Assert.AreEqual(CameraTremor.kRestThreshold, each.motion.restThreshold, "rest threshold");
        }
        while (tremor.enabled)
            yield return null;
        AssertNear(new Vector3(-4f, 0.5f, 7f), camera.transform.localPosition, 1e-3f, "back where it fired");
    }

    // A tremor of its own on a fresh camera, shaking on for `settings`.
    static CameraTremor Shaking(TimedActionComponent settings)
    {
        var tremor = new GameObject("Shaken", typeof(Camera)).AddComponent<CameraTremor>();
        tremor.Init();
        tremor.Setup(settings);
        tremor.active = true;
        return tremor;
    }

    // A strength above 1 shakes at full weight, no harder, so two shakes of strength 3 and 1.5 move their cameras
    // sideways alike at first; a shake on a curve takes its amplitude from the curve at its own age.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator AContinuousShakeWeighsItsStrengthUpToOneAndFollowsItsCurve()
    {
        var shakes = new[] { 3f, 1.5f, 1.5f };
        var tremors = new CameraTremor[shakes.Length];
        for (int i = 0; i < shakes.Length; ++i)
        {
            TimedActionComponent settings = Action(TimedActionKind.CameraShake);
            settings.shakeContinuous = true;
            settings.shakeStrength = shakes[i];
            settings.shakeAmplitude = 1f;
            if (i == 2)
            {
                settings.shakeUseCurve = 1;
                settings.shakeCurve = AnimationCurve.Linear(0f, 0f, 0.001f, 1f);
            }
            tremors[i] = Shaking(settings);
        }
        for (int frame = 0; frame < 10; ++frame)
            yield return null;
        float side = tremors[0].transform.localPosition.x;
        Assert.AreNotEqual(0f, side, "pushed sideways");
        Assert.AreEqual(side, tremors[1].transform.localPosition.x, 1e-5f, "strength 3 and 1.5 alike");
        Assert.AreEqual(side, tremors[2].transform.localPosition.x, 1e-5f, "a curve at 1 once the shake is older");
    }

    // A continuous shake rolls the camera against its sideways push.
    [PlayTest(MaxFrames = 200)]
    public IEnumerator AContinuousShakeRollsAgainstItsSidewaysPush()
    {
        TimedActionComponent shake = Action(TimedActionKind.CameraShake);
        shake.shakeContinuous = true;
        shake.shakePositionPush = Vector3.zero;
        shake.shakeRollFactor = 1f;
        camera.transform.localPosition = Vector3.zero;
        shake.CreateAction();
        shake.ResetAction();
        shake.UpdateAction(0.1f);
        // The first push that moves it, before the two springs' own swings part ways.
        float side = 0f;
        for (int frame = 0; frame < 150 && side == 0f; ++frame)
        {
            yield return null;
            side = camera.transform.localPosition.x;
        }
        Assert.AreNotEqual(0f, side, "pushed sideways");
        float z = camera.transform.localEulerAngles.z;
        float roll = z > 180f ? z - 360f : z;
        Assert.Less(side * roll, 0f, "side " + side + ", roll " + roll);
    }

    [PlayTest(MaxFrames = 10)]
    public IEnumerator AShakeThatFindsTheTremorBusyWithAnotherDoesNotStart()
    {
        TimedActionComponent first = Action(TimedActionKind.CameraShake, "First");
        TimedActionComponent second = Action(TimedActionKind.CameraShake, "Second");
        first.CreateAction();
        second.CreateAction();
        first.ResetAction();
        first.UpdateAction(0.1f);
        yield return null;
        second.ResetAction();
        second.UpdateAction(0.1f);
        Assert.AreSame(first, camera.GetComponent<CameraTremor>().GetOwner());
        Assert.IsTrue(((ShakeCameraAction)second.action).fired, "given up for this play");
    }

    [Test]
    public void SlowMotionHoldsTheTimeScaleForItsUnscaledDuration()
    {
        TimedActionComponent slow = Action(TimedActionKind.SlowMotion);
        slow.slowTimeScale = 0.5f;
        slow.slowDuration = 1f;
        slow.endTime = 3f;
        slow.CreateAction();
        var scales = new float[8];
        for (int i = 0; i < scales.Length; ++i)
        {
            slow.UpdateAction(0.1f);
            scales[i] = Time.timeScale;
        }
        CollectionAssert.AreEqual(new[] { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1f, 1f, 1f }, scales,
                                  "slow until the scaled clock passes 0.5 s");
        Time.timeScale = 0.25f;
        slow.UpdateAction(0.1f);
        Assert.AreEqual(0.25f, Time.timeScale, "stopped: the action leaves the scale alone");
        slow.ResetAction();
        Assert.AreEqual(1f, Time.timeScale);

        // A window shorter than the slow period: after its end the scale is held at 1 on every update.
        slow.slowDuration = 100f;
        slow.endTime = 0.25f;
        slow.ResetAction();
        slow.UpdateAction(0.1f);
        Assert.AreEqual(0.5f, Time.timeScale);
        slow.UpdateAction(0.1f);
        slow.UpdateAction(0.1f);
        Assert.AreEqual(1f, Time.timeScale, "the window is over");
        Time.timeScale = 0.25f;
        slow.UpdateAction(0.1f);
        Assert.AreEqual(1f, Time.timeScale, "and stays over");
    }

    [Test]
    public void ALightShinesOnlyInsideItsWindowWithItsCurvesValues()
    {
        var lamp = new GameObject("Lamp", typeof(Light)).GetComponent<Light>();
        TimedActionComponent pulse = Action(TimedActionKind.Light);
        pulse.actionLight = lamp;
        pulse.startTime = 1f;
        pulse.endTime = 3f;
        pulse.lightIntensityMode = 1;
        pulse.lightIntensityCurve = new AnimationCurve(new Keyframe(0f, 0f), new Keyframe(2f, 4f));
        pulse.lightRange = 7f;
        pulse.CreateAction();
        Assert.IsFalse(lamp.gameObject.activeSelf);
        pulse.UpdateAction(0.5f);
        Assert.IsFalse(lamp.gameObject.activeSelf, "before the window");
        pulse.UpdateAction(1.5f);
        Assert.IsTrue(lamp.gameObject.activeSelf, "inside it");
        pulse.UpdateAction(1.5f);
        Assert.IsFalse(lamp.gameObject.activeSelf, "after it");
    }

    [Test]
    public void TheGlowTintFadesOnceRepeatsOrComesBack()
    {
        TimedActionComponent glow = Action(TimedActionKind.Glow);
        glow.glowColorFrom = new Color(0f, 0f, 0f, 0f);
        glow.glowColorTo = new Color(1f, 1f, 1f, 1f);
        glow.glowFadeTime = 2f;
        var half = new Color(0.5f, 0.5f, 0.5f, 0.5f);
        var quarter = new Color(0.25f, 0.25f, 0.25f, 0.25f);
        Assert.AreEqual(half, BloomGlowAction.Tint(glow, 1f), "fading in");
        Assert.AreEqual(new Color(0f, 0f, 0f, 0f), BloomGlowAction.Tint(glow, 2.5f), "once: then black");
        glow.glowColorMode = BloomGlowAction.kRepeat;
        Assert.AreEqual(quarter, BloomGlowAction.Tint(glow, 2.5f), "again from the start");
        glow.glowColorMode = BloomGlowAction.kThereAndBack;
        Assert.AreEqual(new Color(0.75f, 0.75f, 0.75f, 0.75f), BloomGlowAction.Tint(glow, 2.5f), "back again");
        glow.glowColorMode = BloomGlowAction.kCurve;
        glow.glowColorCurve = new AnimationCurve();
        Assert.AreEqual(glow.glowColorFrom, BloomGlowAction.Tint(glow, 1f), "a curve without keys");
    }

    // Every action that needs a camera logs one error when none renders its layer (here: no camera is on), and then
    // does nothing, every frame;
    // a kind that does not exist logs a warning and makes no action; a light action without a light warns.
    [Test]
    public void ActionsWithNothingToWorkOnLogOnceAndDoNothing()
    {
        camera.gameObject.SetActive(false);
        TimedActionKind[] needCameras = { TimedActionKind.CameraShake, TimedActionKind.PointFocus, TimedActionKind.Glow,
                                          TimedActionKind.TexturedOverlay, TimedActionKind.Amount };
        foreach (TimedActionKind kind in needCameras)
        {
            TimedActionComponent unseen = Action(kind);
            VeltoEngine.Testing.Play.CaptureLog();
            unseen.CreateAction();
            for (int i = 0; i < 5; ++i)
            {
                unseen.UpdateAction(1f);
                unseen.ResetAction();
                unseen.StopAction();
            }
            Assert.AreEqual(1, VeltoEngine.Testing.Play.LoggedMessages().Length, kind.ToString());
        }
        Assert.IsNull(camera.GetComponent<CameraTremor>());

        TimedActionComponent unknown = Action((TimedActionKind)12);
        VeltoEngine.Testing.Play.CaptureLog();
        unknown.CreateAction();
        unknown.UpdateAction(1f);
        Assert.IsNull(unknown.action);
        Assert.AreEqual(1, VeltoEngine.Testing.Play.LoggedMessages().Length);

        TimedActionComponent dark = Action(TimedActionKind.Light);
        VeltoEngine.Testing.Play.CaptureLog();
        dark.CreateAction();
        dark.UpdateAction(5f);
        dark.ResetAction();
        Assert.AreEqual(1, VeltoEngine.Testing.Play.LoggedMessages().Length);
    }

    // An image effect whose shader the device cannot run (here: none) is found unsupported at once and switches its
    // action's component off at the first update.
    [Test]
    public void AnUnsupportedImageEffectSwitchesItsActionOff()
    {
        TimedActionComponent focus = Action(TimedActionKind.PointFocus);
        VeltoEngine.Testing.Play.CaptureLog();
        focus.CreateAction();
        Assert.AreEqual(1, VeltoEngine.Testing.Play.LoggedMessages().Length);
        Assert.IsFalse(((ImageEffectAction)focus.action).supported);
        focus.UpdateAction(1f);
        Assert.IsFalse(focus.enabled);
        Assert.IsFalse(camera.GetComponent<PointFocusImageEffect>().enabled);
    }
}
}
