using VeltoEngine;

// Keeping a target inside the panel's clip area: at once, or with a spring on the real-time clock.
public partial class UIPanelClip
{
    const float kConstrainSpringStrength = 13f;

    // The bounds are the target's widgets in this panel's space; an immediate correction moves them along.
    public bool ConstrainToBounds(Transform target, ref Bounds targetBounds, bool immediate)
    {
        Vector3 shift = GetConstrainShift(new Vector2(targetBounds.min.x, targetBounds.min.y),
                                          new Vector2(targetBounds.max.x, targetBounds.max.y));
        if (!(shift.magnitude > 0f))
            return false;
        if (immediate)
        {
            target.localPosition += shift;
            targetBounds.center += shift;
            SpringPosition spring = target.GetComponent<SpringPosition>();
            if (spring != null)
                spring.enabled = false;
            return true;
        }
        SpringPosition started =
            SpringPosition.Begin(target.gameObject, target.localPosition + shift, kConstrainSpringStrength);
        started.useRealTime = true;
        started.inWorldSpace = false;
        return true;
    }

    public bool ConstrainTarget(Transform target, bool immediate)
    {
        Bounds bounds = UIKitMath.CalculateRelativeBounds(cachedTransform, target);
        return ConstrainToBounds(target, ref bounds, immediate);
    }
}
