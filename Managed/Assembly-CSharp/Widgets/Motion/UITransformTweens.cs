using VeltoEngine;

// Tweens of a transform's position, rotation, scale, or its whole pose between two transforms.

// A tween of one part of its own object's transform.
public abstract class UITransformPartTween : UITweener
{
    Transform cachedTransform;

    protected Transform target
    {
        get
        {
            if (cachedTransform == null)
                cachedTransform = transform;
            return cachedTransform;
        }
    }
}

public class UIPositionTween : UITransformPartTween
{
    public Vector3 tweenFrom = Vector3.zero;
    public Vector3 tweenTo = Vector3.zero;

    public Vector3 currentValue
    {
        get { return target.localPosition; }
        set { target.localPosition = value; }
    }

    protected override void ApplyValue(float value, bool finished)
    {
        currentValue = tweenFrom * (1f - value) + tweenTo * value;
    }

    public static UIPositionTween Begin(GameObject target, float duration, Vector3 position)
    {
        UIPositionTween tween = Begin<UIPositionTween>(target, duration);
        tween.tweenFrom = tween.currentValue;
        tween.tweenTo = position;
        EndAtOnceWhenInstant(tween, duration);
        return tween;
    }
}

// Blends rotations, so it turns the short way between its Euler angles.
public class UIRotationTween : UITransformPartTween
{
    public Vector3 tweenFrom = Vector3.zero;
    public Vector3 tweenTo = Vector3.zero;

    public Quaternion currentValue
    {
        get { return target.localRotation; }
        set { target.localRotation = value; }
    }

    protected override void ApplyValue(float value, bool finished)
    {
        currentValue = Quaternion.Slerp(Quaternion.Euler(tweenFrom), Quaternion.Euler(tweenTo), value);
    }

    public static UIRotationTween Begin(GameObject target, float duration, Quaternion rotation)
    {
        UIRotationTween tween = Begin<UIRotationTween>(target, duration);
        tween.tweenFrom = tween.currentValue.eulerAngles;
        tween.tweenTo = rotation.eulerAngles;
        EndAtOnceWhenInstant(tween, duration);
        return tween;
    }
}

// Scales; with relayoutTable it asks the table it belongs to for a new layout at every step.
public class UIScaleTween : UITransformPartTween
{
    public Vector3 tweenFrom = Vector3.one;
    public Vector3 tweenTo = Vector3.one;
    public bool relayoutTable;

    UITableLayout ownerTable;

    public Vector3 currentValue
    {
        get { return target.localScale; }
        set { target.localScale = value; }
    }

    protected override void ApplyValue(float value, bool finished)
    {
        currentValue = tweenFrom * (1f - value) + tweenTo * value;
        if (!relayoutTable)
            return;
        if (ownerTable == null)
            ownerTable = UIKitTools.FindInParents<UITableLayout>(gameObject);
        if (ownerTable == null)
        {
            relayoutTable = false;
            return;
        }
        ownerTable.layoutRequested = true;
    }

    public static UIScaleTween Begin(GameObject target, float duration, Vector3 scale)
    {
        UIScaleTween tween = Begin<UIScaleTween>(target, duration);
        tween.tweenFrom = tween.currentValue;
        tween.tweenTo = scale;
        EndAtOnceWhenInstant(tween, duration);
        return tween;
    }
}

// Moves, turns and scales between two transforms, or from the pose it had at its first application to one.
public class UITransformTween : UITweener
{
    public Transform fromTransform;
    public Transform toTransform;
    public bool parentOnFinish;

    Transform cachedTransform;
    Vector3 startPosition;
    Quaternion startRotation;
    Vector3 startScale;

    protected override void ApplyValue(float value, bool finished)
    {
        if (toTransform == null)
            return;
        if (cachedTransform == null)
        {
            cachedTransform = transform;
            startPosition = cachedTransform.position;
            startRotation = cachedTransform.rotation;
            startScale = cachedTransform.localScale;
        }
        Vector3 fromPosition = fromTransform != null ? fromTransform.position : startPosition;
        Vector3 fromScale = fromTransform != null ? fromTransform.localScale : startScale;
        Quaternion fromRotation = fromTransform != null ? fromTransform.rotation : startRotation;
        cachedTransform.position = fromPosition * (1f - value) + toTransform.position * value;
        cachedTransform.localScale = fromScale * (1f - value) + toTransform.localScale * value;
        cachedTransform.rotation = Quaternion.Slerp(fromRotation, toTransform.rotation, value);
        if (parentOnFinish && finished)
            cachedTransform.parent = toTransform;
    }

    public static UITransformTween Begin(GameObject target, float duration, Transform to)
    {
        return Begin(target, duration, null, to);
    }

    public static UITransformTween Begin(GameObject target, float duration, Transform from, Transform to)
    {
        UITransformTween tween = Begin<UITransformTween>(target, duration);
        tween.fromTransform = from;
        tween.toTransform = to;
        EndAtOnceWhenInstant(tween, duration);
        return tween;
    }
}
