using System;
using VeltoEngine;

// The base of every tween: timing, direction, repeat, easing with an optional designer curve on top, and the finish
// protocol (a callback, then a named message). A concrete tween only says what an eased value between 0 and 1 means
// for its property (ApplyValue). Main thread only; the tick works on fields and allocates nothing.
public abstract class UITweener : RealTimeBehaviour
{
    const float kHalfPi = 1.5707964f;
    const float kTwoPi = 6.2831855f;

    [NonSerialized] public UITweenerFinished finishedHandler;
    public AnimationCurve shapeCurve = NewShapeCurve();
    public GameObject finishTarget;
    public string finishMessage;
    public UITweenEasing easing = UITweenEasing.Linear;
    public UITweenRepeat repeatMode = UITweenRepeat.PlayOnce;
    public bool useRealTime = true;
    public float startDelay;
    public float durationSeconds = 1f;
    public bool sharperCurve;
    public int group;

    bool hasBegun;
    float beginTime;
    // No duration yet: the first read derives the rate, also for a duration of 0 set before it.
    float rateDuration = float.NaN;
    float tweenRate = 1f;
    float tweenProgress;

    // Signed progress per second; derived again whenever the duration changed, which also turns the tween forwards.
    public float rate
    {
        get
        {
            if (rateDuration != durationSeconds)
            {
                rateDuration = durationSeconds;
                tweenRate = durationSeconds > 0f ? Mathf.Abs(1f / durationSeconds) : 1000f;
            }
            return tweenRate;
        }
    }

    public float progress
    {
        get { return tweenProgress; }
    }

    public UIPlayDirection direction
    {
        get { return tweenRate < 0f ? UIPlayDirection.Backward : UIPlayDirection.Forward; }
    }

    static AnimationCurve NewShapeCurve()
    {
        return new AnimationCurve(new Keyframe(0f, 0f, 0f, 1f), new Keyframe(1f, 1f, 1f, 0f));
    }

    // Writes the property for the eased value, which the designer curve may take outside 0..1.
    protected abstract void ApplyValue(float value, bool finished);

    protected virtual void Start()
    {
        Tick();
    }

    protected virtual void Update()
    {
        Tick();
    }

    protected virtual void OnDisable()
    {
        hasBegun = false;
    }

    public void Tick()
    {
        float delta = useRealTime ? UpdateRealTimeDelta() : Time.deltaTime;
        float now = useRealTime ? clockNow : Time.time;
        if (!hasBegun)
        {
            hasBegun = true;
            beginTime = now + startDelay;
        }
        if (now < beginTime)
            return;

        tweenProgress += rate * delta;
        if (repeatMode == UITweenRepeat.Repeat)
        {
            if (tweenProgress > 1f)
                tweenProgress -= Mathf.Floor(tweenProgress);
        }
        else if (repeatMode == UITweenRepeat.BackAndForth)
        {
            if (tweenProgress > 1f)
            {
                tweenProgress = 1f - (tweenProgress - Mathf.Floor(tweenProgress));
                tweenRate = -tweenRate;
            }
            else if (tweenProgress < 0f)
            {
                tweenProgress = -tweenProgress;
                tweenProgress -= Mathf.Floor(tweenProgress);
                tweenRate = -tweenRate;
            }
        }

        if (repeatMode != UITweenRepeat.PlayOnce || (tweenProgress >= 0f && tweenProgress <= 1f))
        {
            ApplyProgress(tweenProgress, false);
            return;
        }
        tweenProgress = Mathf.Clamp01(tweenProgress);
        ApplyProgress(tweenProgress, true);
        NotifyFinished();
        if ((tweenProgress == 1f && tweenRate > 0f) || (tweenProgress == 0f && tweenRate < 0f))
            enabled = false;
    }

    void NotifyFinished()
    {
        if (finishedHandler != null)
            finishedHandler(this);
        if (finishTarget != null && !string.IsNullOrEmpty(finishMessage))
            finishTarget.SendMessage(finishMessage, this, SendMessageOptions.DontRequireReceiver);
    }

    public void ApplyProgress(float value, bool finished)
    {
        float v = Mathf.Clamp01(value);
        switch (easing)
        {
            case UITweenEasing.SineIn:
                v = 1f - Mathf.Sin((1f - v) * kHalfPi);
                if (sharperCurve)
                    v = v * v;
                break;
            case UITweenEasing.SineOut:
                v = Mathf.Sin(v * kHalfPi);
                if (sharperCurve)
                    v = 1f - (1f - v) * (1f - v);
                break;
            case UITweenEasing.SineInOut:
                v = v - Mathf.Sin(v * kTwoPi) / kTwoPi;
                if (sharperCurve)
                {
                    float t = v * 2f - 1f;
                    float sign = t < 0f ? -1f : 1f;
                    float rest = 1f - Mathf.Abs(t);
                    v = sign * (1f - rest * rest) * 0.5f + 0.5f;
                }
                break;
            case UITweenEasing.BounceAtEnd:
                v = BounceCurve(v);
                break;
            case UITweenEasing.BounceAtStart:
                v = 1f - BounceCurve(1f - v);
                break;
        }
        if (shapeCurve != null)
            v = shapeCurve.Evaluate(v);
        ApplyValue(v, finished);
    }

    // Four parabolic arcs.
    public static float BounceCurve(float v)
    {
        if (v < 0.363636f)
            return 7.5625f * v * v;
        if (v < 0.727272f)
        {
            v -= 0.545454f;
            return 7.5625f * v * v + 0.75f;
        }
        if (v < 0.90909f)
        {
            v -= 0.818181f;
            return 7.5625f * v * v + 0.9375f;
        }
        v -= 0.9545454f;
        return 7.5625f * v * v + 0.984375f;
    }

    public void Play(bool forward)
    {
        tweenRate = Mathf.Abs(rate);
        if (!forward)
            tweenRate = -tweenRate;
        enabled = true;
        Tick();
    }

    // The start delay is measured again from the next update.
    public void Reset()
    {
        hasBegun = false;
        tweenProgress = tweenRate < 0f ? 1f : 0f;
        ApplyProgress(tweenProgress, false);
    }

    public void Flip()
    {
        if (tweenProgress > 0f)
            tweenRate = -rate;
        else
            tweenRate = Mathf.Abs(rate);
        enabled = true;
    }

    // Finds or adds the tween on the target and sets it going forwards from the start; designer values (easing,
    // delay, clock, group) survive.
    public static T Begin<T>(GameObject target, float duration) where T : UITweener
    {
        T tween = target.GetComponent<T>();
        if (tween == null)
            tween = target.AddComponent<T>();
        tween.hasBegun = false;
        tween.durationSeconds = duration;
        tween.tweenProgress = 0f;
        tween.tweenRate = Mathf.Abs(tween.tweenRate);
        tween.repeatMode = UITweenRepeat.PlayOnce;
        tween.shapeCurve = NewShapeCurve();
        tween.finishTarget = null;
        tween.finishMessage = null;
        tween.finishedHandler = null;
        tween.enabled = true;
        return tween;
    }

    // What every typed Begin does after setting its values: a zero duration lands on the end value at once, without
    // the finish protocol.
    protected static void EndAtOnceWhenInstant(UITweener tween, float duration)
    {
        if (duration > 0f)
            return;
        tween.ApplyProgress(1f, true);
        tween.enabled = false;
    }
}
