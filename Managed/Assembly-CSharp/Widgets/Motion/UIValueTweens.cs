using VeltoEngine;

// Tweens of a widget's or panel's alpha, of colours and of a camera's view.

// A widget's alpha, or the panel's on the same object.
public class UIAlphaTween : UITweener
{
    public float tweenFrom = 1f;
    public float tweenTo = 1f;

    UIPanelClip targetPanel;
    UIWidget targetWidget;

    protected virtual void Awake()
    {
        targetPanel = GetComponent<UIPanelClip>();
        if (targetPanel == null)
            targetWidget = GetComponentInChildren<UIWidget>();
    }

    public float currentValue
    {
        get
        {
            if (targetWidget != null)
                return targetWidget.alpha;
            return targetPanel != null ? targetPanel.alpha : 0f;
        }
        set
        {
            if (targetWidget != null)
                targetWidget.alpha = value;
            else if (targetPanel != null)
                targetPanel.alpha = value;
        }
    }

    protected override void ApplyValue(float value, bool finished)
    {
        currentValue = Mathf.Lerp(tweenFrom, tweenTo, value);
    }

    public static UIAlphaTween Begin(GameObject target, float duration, float alpha)
    {
        UIAlphaTween tween = Begin<UIAlphaTween>(target, duration);
        tween.tweenFrom = tween.currentValue;
        tween.tweenTo = alpha;
        EndAtOnceWhenInstant(tween, duration);
        return tween;
    }
}

// The colour of a widget, the object's material and its light together; a light tweened to black switches off.
public class UIColorTween : UITweener
{
    const float kLightOnSum = 0.01f;

    public Color tweenFrom = Color.white;
    public Color tweenTo = Color.white;

    UIWidget targetWidget;
    Material targetMaterial;
    Light targetLight;

    protected virtual void Awake()
    {
        targetWidget = GetComponentInChildren<UIWidget>();
        Renderer renderer = GetComponent<Renderer>();
        if (renderer != null)
            targetMaterial = renderer.material;
        targetLight = GetComponent<Light>();
    }

    public Color currentValue
    {
        get
        {
            if (targetWidget != null)
                return targetWidget.color;
            if (targetLight != null)
                return targetLight.color;
            return targetMaterial != null ? targetMaterial.color : Color.black;
        }
        set
        {
            if (targetWidget != null)
                targetWidget.color = value;
            if (targetMaterial != null)
                targetMaterial.color = value;
            if (targetLight != null)
            {
                targetLight.color = value;
                targetLight.enabled = value.r + value.g + value.b > kLightOnSum;
            }
        }
    }

    protected override void ApplyValue(float value, bool finished)
    {
        currentValue = Color.Lerp(tweenFrom, tweenTo, value);
    }

    public static UIColorTween Begin(GameObject target, float duration, Color color)
    {
        UIColorTween tween = Begin<UIColorTween>(target, duration);
        tween.tweenFrom = tween.currentValue;
        tween.tweenTo = color;
        EndAtOnceWhenInstant(tween, duration);
        return tween;
    }
}

// A value of the camera on the tween's object, blended linearly from `tweenFrom` to `tweenTo`.
public abstract class UICameraValueTween : UITweener
{
    public float tweenFrom;
    public float tweenTo;

    Camera cachedCamera;

    protected Camera viewCamera
    {
        get
        {
            if (cachedCamera == null)
                cachedCamera = GetComponent<Camera>();
            return cachedCamera;
        }
    }

    public abstract float currentValue { get; set; }

    protected override void ApplyValue(float value, bool finished)
    {
        currentValue = tweenFrom * (1f - value) + tweenTo * value;
    }

    protected static T BeginTo<T>(GameObject target, float duration, float to) where T : UICameraValueTween
    {
        T tween = Begin<T>(target, duration);
        tween.tweenFrom = tween.currentValue;
        tween.tweenTo = to;
        EndAtOnceWhenInstant(tween, duration);
        return tween;
    }
}

public class UIFieldOfViewTween : UICameraValueTween
{
    public override float currentValue
    {
        get { return viewCamera.fieldOfView; }
        set { viewCamera.fieldOfView = value; }
    }

    public static UIFieldOfViewTween Begin(GameObject target, float duration, float fieldOfView)
    {
        return BeginTo<UIFieldOfViewTween>(target, duration, fieldOfView);
    }
}

public class UIOrthoSizeTween : UICameraValueTween
{
    public override float currentValue
    {
        get { return viewCamera.orthographicSize; }
        set { viewCamera.orthographicSize = value; }
    }

    public static UIOrthoSizeTween Begin(GameObject target, float duration, float size)
    {
        return BeginTo<UIOrthoSizeTween>(target, duration, size);
    }
}

// An audio source's volume; the source is on only while its volume is above 0.01.
public class UIVolumeTween : UITweener
{
    const float kAudibleVolume = 0.01f;

    public float tweenFrom;
    public float tweenTo = 1f;

    AudioSource cachedAudio;

    AudioSource audioTarget
    {
        get
        {
            if (cachedAudio == null)
            {
                cachedAudio = GetComponent<AudioSource>();
                if (cachedAudio == null)
                    cachedAudio = GetComponentInChildren<AudioSource>();
                if (cachedAudio == null)
                {
                    DebugLog.LogErrorWithObject(UIKitLiterals.kNoAudioSourceError, this);
                    enabled = false;
                }
            }
            return cachedAudio;
        }
    }

    public float currentValue
    {
        get
        {
            AudioSource source = audioTarget;
            return source != null ? source.volume : 0f;
        }
        set
        {
            AudioSource source = audioTarget;
            if (source == null)
                return;
            source.volume = value;
            source.enabled = source.volume > kAudibleVolume;
        }
    }

    protected override void ApplyValue(float value, bool finished)
    {
        currentValue = tweenFrom * (1f - value) + tweenTo * value;
    }

    public static UIVolumeTween Begin(GameObject target, float duration, float volume)
    {
        UIVolumeTween tween = Begin<UIVolumeTween>(target, duration);
        tween.tweenFrom = tween.currentValue;
        tween.tweenTo = volume;
        EndAtOnceWhenInstant(tween, duration);
        return tween;
    }
}
