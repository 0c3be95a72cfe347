using System;
using VeltoEngine;

namespace Glimmer
{
// The stored settings of one timed action of an effect: a camera shake, a sound, a light, a full-screen effect or a
// slow-motion period between a start and an end time on the effect's clock. It sits on a child of the effect, which
// calls CreateAction once when it initialises and forwards reset, stop and per-frame update. Only the settings are
// stored; the action object is made again by every copy.
public class TimedActionComponent : MonoBehaviour
{
    public Shader focusShader;
    public Transform focusTarget;
    public AnimationCurve focusCurve;
    public Shader overlayShader;
    public Texture overlayTexture;
    public AnimationCurve overlayCurve;
    public Shader glowCompositeShader;
    public Shader glowBlurShader;
    public Shader glowDownsampleShader;
    public AnimationCurve glowColorCurve;
    public Shader amountShader;
    public AnimationCurve amountCurve;
    public AudioClip soundClip;
    public AnimationCurve shakeCurve;
    public Light actionLight;
    public AnimationCurve lightIntensityCurve;
    public AnimationCurve lightRangeCurve;
    [NonSerialized] public TimedAction action;
    public TimedActionKind kind = TimedActionKind.CameraShake;
    public float startTime;
    public float endTime = 10f;
    public float focusParameter = 0.3f;
    public int focusUseCurve;
    public float focusStrength = 1f;
    public float overlaySpeed = 3f;
    public int overlayUseCurve;
    public float overlayStrength = 5f;
    public float glowIntensity = 1.5f;
    public int glowIterations = 3;
    public float glowSpread = 0.7f;
    public Color glowColorFrom = new Color(0f, 0f, 0f, 0f);
    public Color glowColorTo = new Color(1f, 1f, 1f, 0f);
    public int glowColorMode;
    public float glowFadeTime = 2f;
    public float soundVolume = 1f;
    public float soundPitch = 1f;
    public Vector3 shakePositionPush = new Vector3(0f, 6f, 0f);
    public Vector3 shakeRotationPush = Vector3.zero;
    public float shakePositionStiffness = 0.3f;
    public float shakePositionDamping = 0.1f;
    public float shakeRotationStiffness = 0.1f;
    public float shakeRotationDamping = 0.25f;
    public bool shakeContinuous;
    public float shakeAmplitude = 2f;
    public int shakeUseCurve;
    public float shakeStrength = 2f;
    public float shakeRollFactor = 0.1f;
    public float lightIntensity = 1f;
    public int lightIntensityMode;
    public float lightRange = 10f;
    public int lightRangeMode;
    public float slowTimeScale = 1f;
    public float slowDuration = 1f;

    // A loaded or cloned curve field is never null but may have no keys; either way there is nothing to evaluate.
    public static bool HasKeys(AnimationCurve curve)
    {
        return curve != null && curve.length > 0;
    }

    public void CreateAction()
    {
        action = NewAction();
        if (action == null)
        {
            DebugLog.LogWarning("Timed action " + name + ": no action of kind " + (int)kind);
            return;
        }
        action.Initialize();
    }

    TimedAction NewAction()
    {
        switch (kind)
        {
        case TimedActionKind.CameraShake:
            return new ShakeCameraAction(this);
        case TimedActionKind.Sound:
            return new PlaySoundAction(this);
        case TimedActionKind.Light:
            return new LightPulseAction(this);
        case TimedActionKind.PointFocus:
            return new PointFocusAction(this);
        case TimedActionKind.Glow:
            return new BloomGlowAction(this);
        case TimedActionKind.TexturedOverlay:
            return new TexturedEffectAction(this);
        case TimedActionKind.Amount:
            return new AmountEffectAction(this);
        case TimedActionKind.SlowMotion:
            return new SlowMotionAction(this);
        default:
            return null;
        }
    }

    public void ResetAction()
    {
        if (action != null)
            action.Reset();
    }

    public void StopAction()
    {
        if (action != null)
            action.Stop();
    }

    public void UpdateAction(float deltaTime)
    {
        if (action != null)
            action.Update(deltaTime);
    }
}
}
