using VeltoEngine;

// The scroll view's input: press, drag and wheel, which the scroll relays of its items call from their widget
// messages. A drag reads the event camera's active pointer and follows it on a plane through the pressed point.
public partial class UIMomentumScroller
{
    const float kMomentumBlend = 0.67f;
    const float kMomentumPerUnit = 0.01f;

    public void Press(bool pressed)
    {
        if (smoothDragStart && pressed)
        {
            dragBegun = false;
            dragStartOffset = Vector2.zero;
        }
        if (!enabled || !UIKitTools.GetActive(gameObject))
            return;
        if (!pressed && dragPointerId == UICamera.activePointerId)
            dragPointerId = kNoPointer;
        boundsValid = false;
        canMove = shouldMove;
        if (!canMove)
            return;
        isPressed = pressed;
        if (pressed)
        {
            NoteLaidOutGap();
            momentum = Vector3.zero;
            wheelSpeed = 0f;
            DisableSpring();
            lastDragPoint = UICamera.lastRayHit.point;
            dragPlane = new Plane(ownTransform.rotation * Vector3.back, lastDragPoint);
            return;
        }
        if (restrictWithinPanel && clipping && dragEffect == DragEffect.MomentumAndSpring)
            RestrictWithinBounds(false);
        if (dragFinished != null)
            dragFinished();
    }

    // The delta is not used: the pointer's screen position is.
    public void Drag(Vector2 delta)
    {
        if (!enabled || !UIKitTools.GetActive(gameObject) || !canMove)
            return;
        if (dragPointerId == kNoPointer)
            dragPointerId = UICamera.activePointerId;
        UICamera.MouseOrTouch pointer = UICamera.activePointer;
        if (pointer == null || UICamera.activeCamera == null)
            return;
        pointer.clickMode = UIClickMode.UnlessMoved;
        if (smoothDragStart && !dragBegun)
        {
            dragBegun = true;
            dragStartOffset = pointer.accumulatedDelta;
        }
        Vector2 screenPoint = smoothDragStart ? pointer.screenPos - dragStartOffset : pointer.screenPos;
        Ray ray = UICamera.activeCamera.ScreenPointToRay(screenPoint);
        float distance;
        if (!dragPlane.Raycast(ray, out distance))
            return;
        Vector3 point = ray.GetPoint(distance);
        Vector3 offset = point - lastDragPoint;
        lastDragPoint = point;
        if (offset.x != 0f || offset.y != 0f)
        {
            offset = ownTransform.InverseTransformDirection(offset);
            offset.Scale(dragScale);
            offset = ownTransform.TransformDirection(offset);
        }
        momentum = Vector3.Lerp(momentum, momentum + offset * (kMomentumPerUnit * momentumAmount), kMomentumBlend);
        if (!halfSpeedOutside || ownPanel == null)
        {
            MoveAbsolute(offset);
        }
        else
        {
            Vector2 outside = ConstrainShift();
            if (outside.magnitude > kNoShift)
            {
                MoveAbsolute(offset * 0.5f);
                momentum *= 0.5f;
            }
            else
            {
                MoveAbsolute(offset);
            }
        }
        if (restrictWithinPanel && clipping && dragEffect != DragEffect.MomentumAndSpring)
            RestrictWithinBounds(true);
    }

    // A turn against the present wheel motion first cancels it.
    public void Scroll(float delta)
    {
        if (!enabled || !UIKitTools.GetActive(gameObject) || scrollWheelFactor == 0f)
            return;
        DisableSpring();
        canMove = shouldMove;
        if (Mathf.Sign(wheelSpeed) != Mathf.Sign(delta))
            wheelSpeed = 0f;
        wheelSpeed += delta * scrollWheelFactor;
    }
}
