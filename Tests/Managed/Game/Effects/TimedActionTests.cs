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
            Assert.AreEqual(1f, camera.transform.localPosition.x, "only pushed up: no noise");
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
        Assert.AreEqual(2f - 0.996f * tremor.elapsed, tremor.strength, 2e-5f);
        Assert.Greater(tremor.elapsed, 0f);
        shake.ResetAction();
        shake.UpdateAction(0.1f);
        Assert.AreEqual(0f, tremor.elapsed, "a new shake starts its clock again");
        Assert.AreEqual(2f, tremor.strength, "and its strength");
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
        shake.shakeRotationPush = new Vector3(0f, 0f, 4f);
        shake.CreateAction();
        camera.transform.localPosition = new Vector3(-4f, 0.5f, 7f);
        camera.transform.localEulerAngles = new Vector3(0f, 0f, 30f);
        shake.ResetAction();
        shake.UpdateAction(0.1f);
        CameraTremor tremor = camera.GetComponent<CameraTremor>();
        var springs = new[] { new { motion = tremor.positionMotion, stiffness = 0.4f, damping = 0.8f },
                              new { motion = tremor.angleMotion, stiffness = 0.15f, damping = 0.65f } };
        foreach (var each in springs)
        {
            AssertNear(Vector3.one * each.stiffness, each.motion.stiffness, 1e-6f, "stiffness");
            AssertNear(Vector3.one * each.damping, each.motion.damping, 1e-6f, "damping");
            Assert.AreEqual(0.00001f, each.motion.restThreshold, "rest threshold");
        }
        yield return null;
        float roll = camera.transform.localEulerAngles.z - 30f;
        Assert.IsTrue(roll > 3f && roll < 90f, "rolled by the first push: " + roll);
        while (tremor.enabled)
            yield return null;
        AssertNear(new Vector3(-4f, 0.5f, 7f), camera.transform.localPosition, 1e-3f, "back where it fired");
        AssertNear(new Vector3(0f, 0f, 30f), camera.transform.localEulerAngles, 1e-3f, "and turned as it was");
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
        // No noise for a shake that is not continuous, nor for a tremor that its shake has not set going.
        TimedActionComponent once = Action(TimedActionKind.CameraShake);
        once.shakeContinuous = false;
        TimedActionComponent waiting = Action(TimedActionKind.CameraShake);
        waiting.shakeContinuous = true;
        var quiet = new[] { Shaking(once), Shaking(waiting) };
        quiet[1].active = false;
        for (int frame = 0; frame < 10; ++frame)
            yield return null;
        float side = tremors[0].transform.localPosition.x;
        Assert.AreNotEqual(0f, side, "pushed sideways");
        Assert.AreNotEqual(0f, tremors[0].transform.localPosition.z, "and forwards");
        foreach (CameraTremor still in quiet)
            Assert.AreEqual(Vector3.zero, still.transform.localPosition, still.owner.shakeContinuous.ToString());
        Assert.AreEqual(side, tremors[1].transform.localPosition.x, 1e-5f, "strength 3 and 1.5 alike");
        Assert.AreEqual(side, tremors[2].transform.localPosition.x, 1e-5f, "a curve at 1 once the shake is older");
    }

    // With a position spring that neither pulls nor slows, its speed is the sum of its pushes: each frame the change
    // of the shared noise over the last second pushes it sideways and forwards, and in about three frames of ten a
    // kick of at most 0.35 of the amplitude pushes it up or down towards the rest height, all weighed by the strength
    // up to 1. A strength of 5 shakes for about 5 s, at full weight for the first 4.
    [PlayTest(MaxFrames = 300)]
    public IEnumerator AContinuousShakeKicksTowardsItsRestHeight()
    {
        TimedActionComponent settings = Action(TimedActionKind.CameraShake);
        settings.shakeContinuous = true;
        settings.shakeStrength = 5f;
        settings.shakeAmplitude = 1f;
        settings.shakePositionStiffness = 0f;
        settings.shakePositionDamping = 0f;
        settings.shakeRotationStiffness = 0f;
        settings.shakeRotationDamping = 0f;
        settings.shakeRollFactor = 0.25f;
        CameraTremor tremor = Shaking(settings);
        TransformMotion motion = tremor.positionMotion;
        float spin = tremor.angleMotion.velocity.z;
        int shaking = 0;
        int kicks = 0;
        Vector3 speed = motion.velocity;
        float height = motion.value.y;
        float age = tremor.elapsed;
        for (int frame = 0; frame < 240; ++frame)
        {
            yield return null;
            float kick = motion.velocity.y - speed.y;
            bool shook = tremor.elapsed != age;
            if (shook)
            {
                ++shaking;
                Vector3 push = NoiseSampler.NoiseDelta(1f) * Mathf.Min(tremor.strength, 1f);
                Assert.AreEqual(push.x, motion.velocity.x - speed.x, 1e-4f * (1f + Mathf.Abs(push.x)), "sideways");
                Assert.AreEqual(push.z, motion.velocity.z - speed.z, 1e-4f * (1f + Mathf.Abs(push.z)), "forwards");
                float roll = -2f * push.x * 0.25f;
                Assert.AreEqual(roll, tremor.angleMotion.velocity.z - spin, 1e-4f * (1f + Mathf.Abs(roll)), "rolled");
            }
            spin = tremor.angleMotion.velocity.z;
            if (kick != 0f)
            {
                ++kicks;
                Assert.IsTrue(shook, "kicks only while it shakes");
                Assert.LessOrEqual(Mathf.Abs(kick), 0.35f * Mathf.Min(Mathf.Abs(tremor.strength), 1f) + 1e-5f,
                                   "at strength " + tremor.strength);
                // The last step may take the strength below 0, and its weight with it.
                if (tremor.strength > 0f)
                    Assert.AreEqual((height < motion.rest.y), (kick > 0f), "towards the rest height from " + height);
            }
            speed = motion.velocity;
            height = motion.value.y;
            age = tremor.elapsed;
        }
        Assert.That(shaking, Is.InRange(195, 205), "for 5 s of 40 frames");
        Assert.That(kicks, Is.InRange(30, 90), "about three in ten of " + shaking);
    }

    // A tremor that was never given its springs does nothing, and says nothing.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator ATremorWithoutSpringsDoesNothing()
    {
        CameraTremor bare = new GameObject("Bare", typeof(Camera)).AddComponent<CameraTremor>();
        VeltoEngine.Testing.Play.CaptureLog();
        yield return null;
        yield return null;
        Assert.AreEqual(0, VeltoEngine.Testing.Play.LoggedMessages().Length,
                        string.Join("\n", VeltoEngine.Testing.Play.LoggedMessages()));
        Assert.IsTrue(bare.enabled);
        Assert.AreEqual(Vector3.zero, bare.transform.localPosition);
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

    // Once the first shake has settled, its tremor is free for the second.
    [PlayTest(MaxFrames = 600)]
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
        CameraTremor tremor = camera.GetComponent<CameraTremor>();
        Assert.AreSame(first, tremor.GetOwner());
        Assert.IsTrue(((ShakeCameraAction)second.action).fired, "given up for this play");
        while (tremor.enabled)
            yield return null;
        second.ResetAction();
        Assert.IsFalse(((ShakeCameraAction)second.action).fired);
        second.UpdateAction(0.1f);
        Assert.AreSame(second, tremor.GetOwner());
        Assert.IsTrue(tremor.enabled);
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

        pulse.ResetAction();
        Assert.IsFalse(lamp.gameObject.activeSelf, "a reset puts it out");
        pulse.UpdateAction(2f);
        Assert.IsTrue(lamp.gameObject.activeSelf, "and runs its clock from zero");
    }

    // The window opens after its start time, not at it, and closes after its end time: a light from 0.5 s to 1 s is
    // dark at 0.5 s and still on at 1 s; slow motion over the same window starts only past 0.5 s and at 1 s still
    // measures its slow period; a shake and a sound starting at 0.5 s fire only past it.
    [Test]
    public void TheWindowOpensAfterItsStartAndClosesAfterItsEnd()
    {
        var lamp = new GameObject("Lamp", typeof(Light)).GetComponent<Light>();
        TimedActionComponent pulse = Action(TimedActionKind.Light);
        TimedActionComponent slow = Action(TimedActionKind.SlowMotion);
        TimedActionComponent shake = Action(TimedActionKind.CameraShake);
        TimedActionComponent sound = Action(TimedActionKind.Sound);
        pulse.actionLight = lamp;
        slow.slowTimeScale = 0.5f;
        slow.slowDuration = 100f;
        var all = new[] { pulse, slow, shake, sound };
        foreach (TimedActionComponent settings in all)
        {
            settings.startTime = 0.5f;
            settings.endTime = 1f;
            settings.CreateAction();
        }
        var steps = new[] { new { step = 0.5f, started = false, lit = false, scale = 1f, when = "at the start time" },
                            new { step = 0.5f, started = true, lit = true, scale = 0.5f, when = "at the end time" },
                            new { step = 0.25f, started = true, lit = false, scale = 1f, when = "past it" } };
        foreach (var each in steps)
        {
            foreach (TimedActionComponent settings in all)
                settings.UpdateAction(each.step);
            Assert.AreEqual(each.lit, lamp.gameObject.activeSelf, "light " + each.when);
            Assert.AreEqual(each.scale, Time.timeScale, "time scale " + each.when);
            Assert.AreEqual(each.started, ((ShakeCameraAction)shake.action).fired, "shake " + each.when);
            Assert.AreEqual(each.started, camera.GetComponent<CameraTremor>().enabled, "tremor " + each.when);
            Assert.AreEqual(each.started, ((PlaySoundAction)sound.action).fired, "sound " + each.when);
        }
    }

    // Each kind makes the action of its own class, which knows its kind and its settings.
    [Test]
    public void EachKindMakesItsOwnAction()
    {
        var kinds = new[] { new { kind = TimedActionKind.CameraShake, type = typeof(ShakeCameraAction) },
                            new { kind = TimedActionKind.Sound, type = typeof(PlaySoundAction) },
                            new { kind = TimedActionKind.Light, type = typeof(LightPulseAction) },
                            new { kind = TimedActionKind.PointFocus, type = typeof(PointFocusAction) },
                            new { kind = TimedActionKind.Glow, type = typeof(BloomGlowAction) },
                            new { kind = TimedActionKind.TexturedOverlay, type = typeof(TexturedEffectAction) },
                            new { kind = TimedActionKind.Amount, type = typeof(AmountEffectAction) },
                            new { kind = TimedActionKind.SlowMotion, type = typeof(SlowMotionAction) } };
        VeltoEngine.Testing.Play.CaptureLog();
        foreach (var each in kinds)
        {
            TimedActionComponent settings = Action(each.kind);
            settings.CreateAction();
            Assert.AreEqual(each.type, settings.action.GetType(), each.kind.ToString());
            Assert.AreEqual(each.kind, settings.action.kind, each.kind.ToString());
            Assert.AreSame(settings, settings.action.owner, each.kind.ToString());
        }
    }

    // What the settings of an action hold before a scene or prefab sets any.
    [Test]
    public void FreshSettingsHoldTheirDefaults()
    {
        TimedActionComponent s = new GameObject("Fresh").AddComponent<TimedActionComponent>();
        Assert.AreEqual(TimedActionKind.CameraShake, s.kind);
        var numbers = new[] {
            new { name = "startTime", value = s.startTime, expected = 0f },
            new { name = "endTime", value = s.endTime, expected = 10f },
            new { name = "focusParameter", value = s.focusParameter, expected = 0.3f },
            new { name = "focusStrength", value = s.focusStrength, expected = 1f },
            new { name = "overlaySpeed", value = s.overlaySpeed, expected = 3f },
            new { name = "overlayStrength", value = s.overlayStrength, expected = 5f },
            new { name = "glowIntensity", value = s.glowIntensity, expected = 1.5f },
            new { name = "glowIterations", value = (float)s.glowIterations, expected = 3f },
            new { name = "glowSpread", value = s.glowSpread, expected = 0.7f },
            new { name = "glowFadeTime", value = s.glowFadeTime, expected = 2f },
            new { name = "soundVolume", value = s.soundVolume, expected = 1f },
            new { name = "soundPitch", value = s.soundPitch, expected = 1f },
            new { name = "shakePositionStiffness", value = s.shakePositionStiffness, expected = 0.3f },
            new { name = "shakePositionDamping", value = s.shakePositionDamping, expected = 0.1f },
            new { name = "shakeRotationStiffness", value = s.shakeRotationStiffness, expected = 0.1f },
            new { name = "shakeRotationDamping", value = s.shakeRotationDamping, expected = 0.25f },
            new { name = "shakeAmplitude", value = s.shakeAmplitude, expected = 2f },
            new { name = "shakeStrength", value = s.shakeStrength, expected = 2f },
            new { name = "shakeRollFactor", value = s.shakeRollFactor, expected = 0.1f },
            new { name = "lightIntensity", value = s.lightIntensity, expected = 1f },
            new { name = "lightRange", value = s.lightRange, expected = 10f },
            new { name = "slowTimeScale", value = s.slowTimeScale, expected = 1f },
            new { name = "slowDuration", value = s.slowDuration, expected = 1f },
        };
        foreach (var each in numbers)
            Assert.AreEqual(each.expected, each.value, each.name);
        int[] modes = { s.focusUseCurve, s.overlayUseCurve,    s.glowColorMode,
                        s.shakeUseCurve, s.lightIntensityMode, s.lightRangeMode };
        CollectionAssert.AreEqual(new int[modes.Length], modes, "every mode 0");
        Assert.AreEqual(new Color(0f, 0f, 0f, 0f), s.glowColorFrom);
        Assert.AreEqual(new Color(1f, 1f, 1f, 0f), s.glowColorTo);
        Assert.AreEqual(new Vector3(0f, 6f, 0f), s.shakePositionPush);
        Assert.AreEqual(Vector3.zero, s.shakeRotationPush);
        Assert.IsFalse(s.shakeContinuous);
    }

    // A second shake of a camera finds the tremor that the first one put there.
    [Test]
    public void ShakesOfOneCameraShareItsTremor()
    {
        var shakes =
            new[] { Action(TimedActionKind.CameraShake, "First"), Action(TimedActionKind.CameraShake, "Second") };
        foreach (TimedActionComponent shake in shakes)
        {
            shake.CreateAction();
            Assert.AreSame(camera, ((ShakeCameraAction)shake.action).camera, shake.name);
        }
        Assert.AreEqual(1, camera.GetComponents<CameraTremor>().Length, "one tremor for both");
        Assert.AreSame(((ShakeCameraAction)shakes[0].action).effect, ((ShakeCameraAction)shakes[1].action).effect);
    }

    // A reset rewinds a shake's clock, lets it fire again and keeps its tremor from shaking on until it does.
    [Test]
    public void AResetShakeFiresAgainPastItsStart()
    {
        TimedActionComponent shake = Action(TimedActionKind.CameraShake);
        shake.startTime = 0.5f;
        shake.CreateAction();
        var action = (ShakeCameraAction)shake.action;
        shake.UpdateAction(1f);
        Assert.IsTrue(action.fired);
        Assert.IsTrue(action.effect.active);
        shake.ResetAction();
        Assert.AreEqual(0f, action.elapsed);
        Assert.IsFalse(action.fired);
        Assert.IsFalse(action.effect.active, "no shaking on before it fires again");
        shake.UpdateAction(0.25f);
        Assert.IsFalse(action.fired, "the clock starts from zero");
        shake.UpdateAction(0.5f);
        Assert.IsTrue(action.fired);
        Assert.IsTrue(action.effect.active);
    }

    // A sound plays once a play, past its start time, from a source beside the scene's listener.
    [Test]
    public void ASoundPlaysOncePastItsStartOnEveryPlay()
    {
        var ear = new GameObject("Ear", typeof(AudioListener));
        TimedActionComponent sound = Action(TimedActionKind.Sound);
        sound.soundClip = AudioClip.Create("Beep", 441, 1, 44100, false, false);
        sound.startTime = 0.5f;
        sound.CreateAction();
        sound.UpdateAction(0.5f);
        Assert.IsNull(ear.GetComponent<AudioSource>(), "not at its start time");
        sound.UpdateAction(0.25f);
        AudioSource source = ear.GetComponent<AudioSource>();
        Assert.IsNotNull(source, "past it");
        Assert.IsNull(camera.GetComponent<AudioListener>(), "the listener there is heard");
        Object.DestroyImmediate(source);
        sound.UpdateAction(0.25f);
        Assert.IsNull(ear.GetComponent<AudioSource>(), "once a play");
        sound.ResetAction();
        sound.UpdateAction(0.75f);
        Assert.IsNotNull(ear.GetComponent<AudioSource>(), "and once again in the next");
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
        Assert.AreEqual(glow.glowColorTo, BloomGlowAction.Tint(glow, 2f), "faded in at the fade time");
        glow.glowFadeTime = 4f;
        Assert.AreEqual(quarter, BloomGlowAction.Tint(glow, 1f), "over its own fade time");
        glow.glowFadeTime = 2f;
        Assert.AreEqual(new Color(0f, 0f, 0f, 0f), BloomGlowAction.Tint(glow, 2.5f), "once: then black");
        glow.glowColorMode = BloomGlowAction.kRepeat;
        Assert.AreEqual(quarter, BloomGlowAction.Tint(glow, 2.5f), "again from the start");
        glow.glowColorMode = BloomGlowAction.kThereAndBack;
        Assert.AreEqual(new Color(0.75f, 0.75f, 0.75f, 0.75f), BloomGlowAction.Tint(glow, 2.5f), "back again");
        glow.glowColorMode = BloomGlowAction.kCurve;
        glow.glowColorCurve = AnimationCurve.Linear(0f, 0.5f, 4f, 1f);
        Assert.AreEqual(new Color(0.625f, 0.625f, 0.625f, 0.625f), BloomGlowAction.Tint(glow, 1f), "along its curve");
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
