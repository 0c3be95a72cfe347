using VeltoEngine;

namespace Glimmer
{
// Speeds the node up, or brakes it, along its own direction of travel; a brake that would reverse it stops it.
public class ThrustModifier : NodeModifier
{
    public AnimationCurve curve;
    public float magnitude;
    public int magnitudeSource;

    public ThrustModifier(float magnitude, int magnitudeSource, AnimationCurve curve, ParticleNode node)
        : base(node, ModifierKind.Thrust)
    {
        this.magnitude = magnitude;
        this.magnitudeSource = magnitudeSource;
        this.curve = curve;
    }

    public override void Update(float deltaTime)
    {
        Vector3 n = node.velocity.normalized;
        Vector3 change;
        if (magnitudeSource == 0)
            change = n * magnitude * deltaTime;
        else if (EffectMath.HasCurve(curve))
            change = n * curve.Evaluate(node.age);
        else
            return;
        Vector3 candidate = node.velocity + change;
        node.velocity = Vector3.Dot(candidate, node.velocity) > 0f ? candidate : Vector3.zero;
    }
}
}
