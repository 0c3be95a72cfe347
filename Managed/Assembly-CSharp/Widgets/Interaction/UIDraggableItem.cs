using VeltoEngine;

// Lets a finger drag a target on a plane through the pressed point; the target glides on its momentum after
// release and can be kept inside the clip rectangle of the panel above it, at once or with a spring. Runs on the
// real-time clock. Main thread only.
public class UIDraggableItem : RealTimeBehaviour
{
    public enum DragEffect
    {
        None = 0,
        Momentum = 1,
        MomentumAndSpring = 2,
    }

    const float kMomentumBlend = 0.67f;
    const float kMomentumPerUnit = 0.01f;
    const float kMomentumStrength = 9f;
    const float kStillMomentum = 0.0001f;
    const float kWheelToMomentum = 0.05f;
    const float kWheelDamping = 20f;

    public Transform dragTarget;
    public Vector3 dragScale = Vector3.one;
    public float scrollWheelFactor;
    public bool restrictWithinPanel;
    public DragEffect dragEffect = DragEffect.MomentumAndSpring;
    public float momentumAmount = 35f;

    UIPanelClip itemPanel;
    Plane dragPlane;
    Vector3 lastDragPoint;
    bool isPressed;
    Vector3 momentum = Vector3.zero;
    float wheelSpeed;
    Bounds targetBounds;

    bool clipping
    {
        get { return itemPanel != null && itemPanel.clipMode != UIDrawBatch.ClipMode.ClipNone; }
    }

    // A target outside any panel is never restricted again.
    public void FindPanel()
    {
        itemPanel = dragTarget != null ? UIPanelClip.Find(dragTarget, false) : null;
        if (itemPanel == null)
            restrictWithinPanel = false;
    }

    void StopSpring()
    {
        SpringPosition spring = dragTarget.GetComponent<SpringPosition>();
        if (spring != null)
            spring.enabled = false;
    }

    bool handling
    {
        get { return enabled && UIKitTools.GetActive(gameObject) && dragTarget != null; }
    }

    protected virtual void OnWidgetPress(bool pressed)
    {
        if (!handling)
            return;
        isPressed = pressed;
        if (pressed)
        {
            if (restrictWithinPanel && itemPanel == null)
                FindPanel();
            if (restrictWithinPanel)
                targetBounds = UIKitMath.CalculateRelativeBounds(itemPanel.cachedTransform, dragTarget);
            momentum = Vector3.zero;
            wheelSpeed = 0f;
            StopSpring();
            lastDragPoint = UICamera.lastRayHit.point;
            Transform planeSource = itemPanel != null          ? itemPanel.cachedTransform
                                    : UICamera.activeCamera != null ? UICamera.activeCamera.transform
                                                                    : null;
            Quaternion rotation = planeSource != null ? planeSource.rotation : Quaternion.identity;
            dragPlane = new Plane(rotation * Vector3.back, lastDragPoint);
            return;
        }
        if (restrictWithinPanel && clipping && dragEffect == DragEffect.MomentumAndSpring)
            itemPanel.ConstrainToBounds(dragTarget, ref targetBounds, false);
    }

    protected virtual void OnWidgetDrag(Vector2 delta)
    {
        if (!handling)
            return;
        UICamera.MouseOrTouch pointer = UICamera.activePointer;
        if (pointer == null || UICamera.activeCamera == null)
            return;
        pointer.clickMode = UIClickMode.UnlessMoved;
        Ray ray = UICamera.activeCamera.ScreenPointToRay(pointer.screenPos);
        float distance;
        if (!dragPlane.Raycast(ray, out distance))
            return;
        Vector3 point = ray.GetPoint(distance);
        Vector3 offset = point - lastDragPoint;
        lastDragPoint = point;
        if (offset.x != 0f || offset.y != 0f)
        {
            offset = dragTarget.InverseTransformDirection(offset);
            offset.Scale(dragScale);
            offset = dragTarget.TransformDirection(offset);
        }
        if (dragEffect != DragEffect.None)
            momentum = Vector3.Lerp(momentum, momentum + offset * (kMomentumPerUnit * momentumAmount), kMomentumBlend);
        if (!restrictWithinPanel)
        {
            dragTarget.position += offset;
            return;
        }
        Vector3 before = dragTarget.localPosition;
        dragTarget.position += offset;
        targetBounds.center += dragTarget.localPosition - before;
        if (dragEffect != DragEffect.MomentumAndSpring && clipping &&
            itemPanel.ConstrainToBounds(dragTarget, ref targetBounds, true))
        {
            momentum = Vector3.zero;
            wheelSpeed = 0f;
        }
    }

    // Unlike the scroll view, a factor of 0 does not stop the message.
    protected virtual void OnWidgetScroll(float delta)
    {
        if (!enabled || !UIKitTools.GetActive(gameObject))
            return;
        if (Mathf.Sign(wheelSpeed) != Mathf.Sign(delta))
            wheelSpeed = 0f;
        wheelSpeed += delta * scrollWheelFactor;
    }

    protected virtual void LateUpdate()
    {
        float delta = UpdateRealTimeDelta();
        if (dragTarget == null)
            return;
        if (isPressed)
        {
            StopSpring();
            wheelSpeed = 0f;
        }
        else
        {
            momentum += dragScale * (-wheelSpeed * kWheelToMomentum);
            wheelSpeed = UIKitMath.SpringLerp(wheelSpeed, 0f, kWheelDamping, delta);
            if (momentum.magnitude > kStillMomentum)
            {
                if (itemPanel == null)
                    FindPanel();
                if (itemPanel != null)
                {
                    dragTarget.position += UIKitMath.DampenMomentum(ref momentum, kMomentumStrength, delta);
                    if (restrictWithinPanel && clipping)
                    {
                        targetBounds = UIKitMath.CalculateRelativeBounds(itemPanel.cachedTransform, dragTarget);
                        if (!itemPanel.ConstrainToBounds(dragTarget, ref targetBounds, dragEffect == DragEffect.None))
                            StopSpring();
                    }
                    return;
                }
            }
            else
            {
                wheelSpeed = 0f;
            }
        }
        UIKitMath.DampenMomentum(ref momentum, kMomentumStrength, delta);
    }
}
