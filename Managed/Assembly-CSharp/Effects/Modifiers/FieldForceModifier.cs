using VeltoEngine;

namespace Glimmer
{
public enum FieldShape
{
    Plane = 0,
    Sphere = 1,
    Cylinder = 2,
}

public enum FieldFalloff
{
    None = 0,
    Linear = 1,
    Exponential = 2,
}

// A burst from a centre, away from a plane, a point or an axis line, whose strength falls with the square of the time
// since the modifier was reset. With a falloff it reaches only `radius`.
public class FieldForceModifier : NodeModifier
{
    public AnimationCurve curve;
    public Transform center;
    public FieldShape shape;
    public int magnitudeSource;
    public FieldFalloff falloff;
    public float magnitude;
    public float radius;
    public Vector3 axis;
    public float elapsed;

    public FieldForceModifier(Transform center, int shape, int magnitudeSource, int falloff, float magnitude,
                              AnimationCurve curve, float radius, Vector3 axis, ParticleNode node)
        : base(node, ModifierKind.FieldForce)
    {
        this.center = center;
        this.shape = (FieldShape)shape;
        this.magnitudeSource = magnitudeSource;
        this.falloff = (FieldFalloff)falloff;
        this.magnitude = magnitude;
        this.curve = curve;
        this.radius = radius;
        this.axis = axis.normalized;
    }

    public override void Reset()
    {
        elapsed = 0f;
    }

    public override void Update(float deltaTime)
    {
        if (center == null)
            return;
        float v;
        if (!EffectMath.Magnitude(magnitudeSource, magnitude, curve, node.age, out v))
            return;
        Vector3 a = center.rotation * axis;
        Vector3 d = node.WorldPosition - center.position;
        float r = d.magnitude;
        if (falloff != FieldFalloff.None && r > radius)
            return;
        Vector3 u = Direction(a, d, r);
        float f = 1f;
        if (falloff == FieldFalloff.Linear)
            f = (radius - r) / radius;
        else if (falloff == FieldFalloff.Exponential)
            f = Mathf.Exp(-r / radius);
        elapsed += deltaTime;
        float strength = v / (elapsed * elapsed);
        // The first update of a tick of no time has no strength to give.
        if (float.IsInfinity(strength) || float.IsNaN(strength))
            return;
        node.velocity += u * (f * strength * deltaTime);
    }

    Vector3 Direction(Vector3 a, Vector3 d, float r)
    {
        switch (shape)
        {
        case FieldShape.Plane:
            return Vector3.Dot(a, d) >= 0f ? a : -a;
        case FieldShape.Sphere:
            // A node at the centre has no way out.
            return r > 0f ? d / r : Vector3.zero;
        case FieldShape.Cylinder:
        {
            Vector3 q = d - Vector3.Dot(a, d) * a;
            float length = q.magnitude;
            return length != 0f ? q / length : Vector3.zero;
        }
        default:
            if (!node.layer.reportedFieldShape)
                DebugLog.LogError("Unknown field shape " + (int)shape + " on " + node.layer.name);
            node.layer.reportedFieldShape = true;
            return Vector3.zero;
        }
    }
}
}
