using VeltoEngine;

public enum DragEffect
{
    // The camera stays inside the content at once, every frame, with no spring.
    Constrained,
    // Pushed back inside at once while dragging; after release momentum and the spring act.
    MomentumThenSpring,
    // May leave the content while dragging; springs back on release.
    SpringOnRelease,
}

// A menu list is content in the scene looked at by a camera of its own. This sits on that camera and moves it with
// the player's drags: it keeps the momentum of a flick, eases it out and springs back when the content would leave
// the view. Time is the real-time clock, so the list moves on while the game's time scale is 0. Main thread only.
public class DragCamera : RealTimeBehaviour
{
    const float kSpringStrength = 13f;
    const float kMomentumDampening = 9f;
    const float kMomentumBlend = 0.67f;
    const float kScrollGain = 20f;
    const float kScrollEase = 20f;
    const float kRestingMomentum = 0.01f;
    const string kMissingRootText = ": the drag camera has no root for its bounds and stops.";

    public Transform rootForBounds;
    public UIGridLayout contentGrid;
    [System.NonSerialized] public Camera cachedCamera;
    [System.NonSerialized] public Transform cachedTransform;
    [System.NonSerialized] public UIScreenRoot uiRoot;
    public Vector2 dragScale = Vector2.one;
    public float scrollWheelFactor;
    public DragEffect dragEffect = DragEffect.SpringOnRelease;
    public bool smoothDragStart = true;
    public float momentumAmount = 35f;
    [System.NonSerialized] public bool pressed;
    [System.NonSerialized] public Vector2 momentum = Vector2.zero;
    [System.NonSerialized] public Bounds bounds;
    [System.NonSerialized] public float scroll;
    [System.NonSerialized] public bool firstDragSeen;

    public Vector2 currentMomentum
    {
        get { return momentum; }
        set { momentum = value; }
    }

    protected virtual void Awake()
    {
        cachedCamera = GetComponent<Camera>();
        cachedTransform = transform;
        if (rootForBounds == null)
        {
            DebugLog.LogErrorWithObject(UIKitTools.GetHierarchyPath(gameObject) + kMissingRootText, this);
            enabled = false;
        }
    }

    protected virtual void Start()
    {
        uiRoot = UIKitTools.FindInParents<UIScreenRoot>(gameObject);
    }

    // Also called by screens with true to stop all motion.
    public virtual void OnWidgetPress(bool isPressed)
    {
        if (isPressed)
            firstDragSeen = false;
        if (rootForBounds == null)
            return;
        pressed = isPressed;
        if (isPressed)
        {
            bounds = UIKitMath.CalculateWorldBounds(rootForBounds);
            momentum = Vector2.zero;
            scroll = 0f;
            StopSpring();
        }
        else if (dragEffect == DragEffect.SpringOnRelease)
        {
            ConstrainToBounds(false);
        }
    }

    // The delta is in screen pixels. The first drag of a press is swallowed: it holds the jump of the toolkit's drag
    // threshold.
    public virtual void OnWidgetDrag(Vector2 delta)
    {
        if (smoothDragStart && !firstDragSeen)
        {
            firstDragSeen = true;
            return;
        }
        if (UICamera.activePointer != null)
            UICamera.activePointer.clickMode = UIClickMode.UnlessMoved;
        if (uiRoot != null)
            delta *= uiRoot.pixelSizeAdjustment;
        var offset = Vector2.Scale(delta, -dragScale);
        cachedTransform.localPosition += new Vector3(offset.x, offset.y, 0f);
        momentum = Vector2.Lerp(momentum, momentum + offset * (0.01f * momentumAmount), kMomentumBlend);
        if (dragEffect != DragEffect.SpringOnRelease && ConstrainToBounds(true))
        {
            momentum = Vector2.zero;
            scroll = 0f;
        }
    }

    public void OnWidgetScroll(float delta)
    {
        if (!enabled || !UIKitTools.GetActive(gameObject))
            return;
        if (Mathf.Sign(scroll) != Mathf.Sign(delta))
            scroll = 0f;
        scroll += delta * scrollWheelFactor;
    }

    // The offset by which the content lies outside the view, in world units. A grid shorter than the view counts as
    // a view as tall as its rows, anchored at the view's top, so that a short list rests at the top; a grid taller
    // than the view scrolls within the view itself.
    public Vector3 CalculateConstrainOffset()
    {
        if (rootForBounds == null || rootForBounds.childCount == 0)
            return Vector3.zero;
        Rect rect = cachedCamera.rect;
        Vector3 bottomLeft = cachedCamera.ScreenToWorldPoint(
            new Vector3(rect.xMin * Screen.width, rect.yMin * Screen.height, 0f));
        Vector3 topRight = cachedCamera.ScreenToWorldPoint(
            new Vector3((rect.xMin + rect.width) * Screen.width, (rect.yMin + rect.height) * Screen.height, 0f));
        if (contentGrid != null)
        {
            float height = GameUtil.GridWorldHeight(contentGrid);
            if (topRight.y - bottomLeft.y > height)
                bottomLeft.y = topRight.y - height;
        }
        Vector2 fit = UIKitMath.FitOffset(new Vector2(bounds.min.x, bounds.min.y), new Vector2(bounds.max.x, bounds.max.y),
                                          new Vector2(bottomLeft.x, bottomLeft.y), new Vector2(topRight.x, topRight.y));
        return new Vector3(fit.x, fit.y, 0f);
    }

    // Moves the camera (at once, or by a spring on real time) so that the content is back in view. True when the
    // content was out of view.
    public bool ConstrainToBounds(bool immediate)
    {
        if (cachedTransform == null || rootForBounds == null)
            return false;
        Vector3 offset = CalculateConstrainOffset();
        if (offset.magnitude <= 0f)
            return false;
        if (immediate)
        {
            cachedTransform.position -= offset;
        }
        else
        {
            SpringPosition spring = SpringPosition.Begin(gameObject, cachedTransform.position - offset, kSpringStrength);
            spring.inWorldSpace = true;
            spring.useRealTime = true;
        }
        return true;
    }

    void StopSpring()
    {
        SpringPosition spring = GetComponent<SpringPosition>();
        if (spring != null)
            spring.enabled = false;
    }

    protected virtual void Update()
    {
        float delta = UpdateRealTimeDelta();
        if (pressed)
        {
            StopSpring();
            scroll = 0f;
            UIKitMath.DampenMomentum(ref momentum, kMomentumDampening, delta);
            return;
        }
        momentum += dragScale * (scroll * kScrollGain);
        scroll = UIKitMath.SpringLerp(scroll, 0f, kScrollEase, delta);
        if (momentum.magnitude > kRestingMomentum)
        {
            Vector2 step = UIKitMath.DampenMomentum(ref momentum, kMomentumDampening, delta);
            cachedTransform.localPosition += new Vector3(step.x, step.y, 0f);
            bounds = UIKitMath.CalculateWorldBounds(rootForBounds);
            if (!ConstrainToBounds(dragEffect == DragEffect.Constrained))
                StopSpring();
        }
        else
        {
            scroll = 0f;
            UIKitMath.DampenMomentum(ref momentum, kMomentumDampening, delta);
        }
    }
}
