using VeltoEngine;

// Moves, turns or scales a target while the pointer hovers over or presses its object, with a short tween from the
// resting value captured at the first start. Disabling puts the resting value back at once.
public abstract class UIPointerMotion : MonoBehaviour
{
    public Transform motionTarget;
    public float motionDuration = 0.2f;

    protected bool initialised;
    protected bool highlighted;

    protected abstract void CaptureRest();
    protected abstract void TweenTo(bool hovered, bool pressed);
    protected abstract void RestoreRest();

    protected void Start()
    {
        if (initialised)
            return;
        initialised = true;
        if (motionTarget == null)
            motionTarget = transform;
        CaptureRest();
    }

    protected void OnWidgetHover(bool isOver)
    {
        if (!enabled)
            return;
        Start();
        TweenTo(isOver, false);
        highlighted = isOver;
    }

    protected void OnWidgetPress(bool pressed)
    {
        if (!enabled)
            return;
        Start();
        TweenTo(!pressed && UICamera.IsListed(gameObject), pressed);
    }

    protected void OnEnable()
    {
        if (initialised && highlighted)
            OnWidgetHover(UICamera.IsListed(gameObject));
    }

    protected void OnDisable()
    {
        if (initialised && motionTarget != null)
            RestoreRest();
    }
}

public class UIPointerNudge : UIPointerMotion
{
    public Vector3 hoverOffset = Vector3.zero;
    public Vector3 pressedOffset = new Vector3(2f, -2f, 0f);

    Vector3 restPosition;

    protected override void CaptureRest()
    {
        restPosition = motionTarget.localPosition;
    }

    protected override void TweenTo(bool hovered, bool pressed)
    {
        Vector3 to = pressed ? restPosition + pressedOffset : hovered ? restPosition + hoverOffset : restPosition;
        UIPositionTween.Begin(motionTarget.gameObject, motionDuration, to);
    }

    protected override void RestoreRest()
    {
        UIPositionTween tween = motionTarget.GetComponent<UIPositionTween>();
        if (tween == null)
            return;
        tween.currentValue = restPosition;
        tween.enabled = false;
    }
}

// The angles turn after the resting rotation: rest times the rotation of the angles.
public class UIPointerTurn : UIPointerMotion
{
    public Vector3 hoverAngles = Vector3.zero;
    public Vector3 pressedAngles = Vector3.zero;

    Quaternion restRotation = Quaternion.identity;

    protected override void CaptureRest()
    {
        restRotation = motionTarget.localRotation;
    }

    protected override void TweenTo(bool hovered, bool pressed)
    {
        Quaternion to = pressed   ? restRotation * Quaternion.Euler(pressedAngles)
                        : hovered ? restRotation * Quaternion.Euler(hoverAngles)
                                  : restRotation;
        UIRotationTween.Begin(motionTarget.gameObject, motionDuration, to);
    }

    protected override void RestoreRest()
    {
        UIRotationTween tween = motionTarget.GetComponent<UIRotationTween>();
        if (tween == null)
            return;
        tween.currentValue = restRotation;
        tween.enabled = false;
    }
}

public class UIPointerZoom : UIPointerMotion
{
    public Vector3 hoverScale = new Vector3(1.1f, 1.1f, 1.1f);
    public Vector3 pressedScale = new Vector3(1.05f, 1.05f, 1.05f);

    Vector3 restScale = Vector3.one;

    protected override void CaptureRest()
    {
        restScale = motionTarget.localScale;
    }

    protected override void TweenTo(bool hovered, bool pressed)
    {
        Vector3 to = pressed   ? Vector3.Scale(restScale, pressedScale)
                     : hovered ? Vector3.Scale(restScale, hoverScale)
                               : restScale;
        UIScaleTween.Begin(motionTarget.gameObject, motionDuration, to);
    }

    protected override void RestoreRest()
    {
        UIScaleTween tween = motionTarget.GetComponent<UIScaleTween>();
        if (tween == null)
            return;
        tween.currentValue = restScale;
        tween.enabled = false;
    }
}
