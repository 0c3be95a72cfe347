using System;
using VeltoEngine;

// Widget corners and bounds, springs and momentum, and the distance from a pointer to a widget's quad.
public static partial class UIKitMath
{
    const float kMaxStepSeconds = 1f;
    const float kStepsPerSecond = 1000f;
    const float kStrengthPerStep = 0.001f;
    const float kMomentumScale = 0.06f;

    // The widget's rectangle with its padding, in world space: top-left, bottom-left, bottom-right, top-right.
    public static Vector3[] GetWidgetWorldCorners(UIWidget widget)
    {
        Vector2 size = widget.unitSize;
        Vector2 shift = widget.pivotShift;
        Vector4 padding = widget.contentPadding;
        float x0 = shift.x * size.x - padding.x;
        float y0 = shift.y * size.y + padding.y;
        float x1 = x0 + size.x + padding.x + padding.z;
        float y1 = y0 - size.y - padding.y - padding.w;
        Transform transform = widget.cachedTransform;
        return new[] {
            transform.TransformPoint(x0, y0, 0f), transform.TransformPoint(x0, y1, 0f),
            transform.TransformPoint(x1, y1, 0f), transform.TransformPoint(x1, y0, 0f)
        };
    }

    // Of every widget on the transform or below it, in world space; a box of size zero at the transform without one.
    public static Bounds CalculateWorldBounds(Transform transform)
    {
        UIWidget[] widgets = transform.GetComponentsInChildren<UIWidget>();
        if (widgets.Length == 0)
            return new Bounds(transform.position, Vector3.zero);
        return BoundsOf(widgets, null);
    }

    // Of every widget on `child` or below it, in the local space of `root`; a box of size zero at the origin without one.
    public static Bounds CalculateRelativeBounds(Transform root, Transform child)
    {
        UIWidget[] widgets = child.GetComponentsInChildren<UIWidget>();
        if (widgets.Length == 0)
            return new Bounds(Vector3.zero, Vector3.zero);
        return BoundsOf(widgets, root);
    }

    public static Bounds CalculateOwnBounds(Transform transform)
    {
        return CalculateRelativeBounds(transform, transform);
    }

    // Padding is left out. With a root, the corners go on from world space into its local space.
    static Bounds BoundsOf(UIWidget[] widgets, Transform root)
    {
        var min = new Vector3(float.MaxValue, float.MaxValue, float.MaxValue);
        var max = new Vector3(-float.MaxValue, -float.MaxValue, -float.MaxValue);
        Matrix4x4 toRoot = root != null ? root.worldToLocalMatrix : Matrix4x4.identity;
        foreach (UIWidget widget in widgets)
        {
            Vector2 size = widget.unitSize;
            Vector2 shift = widget.pivotShift;
            var center = new Vector2((shift.x + 0.5f) * size.x, (shift.y - 0.5f) * size.y);
            Vector2 half = size * 0.5f;
            Transform transform = widget.cachedTransform;
            for (int corner = 0; corner < 4; ++corner)
            {
                float x = corner < 2 ? center.x - half.x : center.x + half.x;
                float y = corner % 2 == 0 ? center.y - half.y : center.y + half.y;
                Vector3 point = transform.TransformPoint(x, y, 0f);
                if (root != null)
                    point = toRoot.MultiplyPoint3x4(point);
                min = Vector3.Min(min, point);
                max = Vector3.Max(max, point);
            }
        }
        var bounds = new Bounds(min, Vector3.zero);
        bounds.Encapsulate(max);
        return bounds;
    }

    static int StepsOf(float delta)
    {
        return Mathf.RoundToInt(Mathf.Min(delta, kMaxStepSeconds) * kStepsPerSecond);
    }

    // How far a spring of this strength goes in `delta` seconds: one step a millisecond, so the motion does not depend
    // on the frame rate; at most a second's worth of steps.
    public static float SpringLerp(float strength, float delta)
    {
        int steps = StepsOf(delta);
        float factor = 0f;
        for (int i = 0; i < steps; ++i)
            factor = Mathf.Lerp(factor, 1f, strength * kStrengthPerStep);
        return factor;
    }

    public static float SpringLerp(float from, float to, float strength, float delta)
    {
        int steps = StepsOf(delta);
        for (int i = 0; i < steps; ++i)
            from = Mathf.Lerp(from, to, strength * kStrengthPerStep);
        return from;
    }

    public static Vector2 SpringLerp(Vector2 from, Vector2 to, float strength, float delta)
    {
        return Vector2.Lerp(from, to, SpringLerp(strength, delta));
    }

    public static Vector3 SpringLerp(Vector3 from, Vector3 to, float strength, float delta)
    {
        return Vector3.Lerp(from, to, SpringLerp(strength, delta));
    }

    public static Quaternion SpringLerp(Quaternion from, Quaternion to, float strength, float delta)
    {
        return Quaternion.Slerp(from, to, SpringLerp(strength, delta));
    }

    // This frame's movement of a momentum that decays by a factor each millisecond; the velocity decays in place.
    // The strength lies strictly between 0 and 1000.
    public static Vector3 DampenMomentum(ref Vector3 velocity, float strength, float delta)
    {
        float total;
        float distance = MomentumDistance(strength, delta, out total);
        Vector3 offset = velocity * distance;
        velocity *= total;
        return offset * kMomentumScale;
    }

    public static Vector2 DampenMomentum(ref Vector2 velocity, float strength, float delta)
    {
        float total;
        float distance = MomentumDistance(strength, delta, out total);
        Vector2 offset = velocity * distance;
        velocity *= total;
        return offset * kMomentumScale;
    }

    // The sum over the frame's milliseconds of a velocity of one decaying by `decay` each; `total` is what is left.
    static float MomentumDistance(float strength, float delta, out float total)
    {
        float decay = 1f - strength * kStrengthPerStep;
        total = Mathf.Pow(decay, StepsOf(delta));
        return (float)((total - 1.0) / Math.Log(decay));
    }

    public static float DistanceToSegment(Vector2 point, Vector2 a, Vector2 b)
    {
        float lengthSquared = (b - a).sqrMagnitude;
        if (lengthSquared == 0f)
            return (point - a).magnitude;
        float t = Vector2.Dot(point - a, b - a) / lengthSquared;
        if (t < 0f)
            return (point - a).magnitude;
        if (t > 1f)
            return (point - b).magnitude;
        return (point - (a + t * (b - a))).magnitude;
    }

    // 0 inside the quadrilateral (even-odd rule); otherwise the distance to its nearest edge.
    public static float DistanceToQuad(Vector2[] corners, Vector2 point)
    {
        bool inside = false;
        for (int i = 0, j = 3; i < 4; j = i++)
        {
            Vector2 a = corners[j];
            Vector2 b = corners[i];
            if ((point.y < a.y) != (point.y < b.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        if (inside)
            return 0f;
        float nearest = -1f;
        for (int i = 0; i < 4; ++i)
        {
            float distance = DistanceToSegment(point, corners[i], corners[CycleIndex(i + 1, 4)]);
            if (distance < nearest || nearest < 0f)
                nearest = distance;
        }
        return nearest;
    }

    // The world corners as the camera sees them on screen.
    public static float DistanceToQuad(Vector3[] worldCorners, Vector2 point, Camera camera)
    {
        var screen = new Vector2[4];
        for (int i = 0; i < 4; ++i)
            screen[i] = camera.WorldToScreenPoint(worldCorners[i]);
        return DistanceToQuad(screen, point);
    }
}
