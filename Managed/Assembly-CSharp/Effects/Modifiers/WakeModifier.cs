using VeltoEngine;

namespace Glimmer
{
// Pushes nodes with the motion of a moving source plus a flow direction, within a cone around the flow and a distance
// of the source; a node already faster than the push along it is left alone.
public class WakeModifier : NodeModifier
{
    const float kQuarterTurn = 1.5707964f;
    const float kSmallestAttenuation = 1e-6f;

    public Transform source;
    public AnimationCurve curve;
    public Vector3 direction;
    public int magnitudeSource;
    public float magnitude;
    public float attenuation;
    public bool useMaxDistance;
    public float maxDistance;
    public float maxDistanceSquared;
    public bool useSpread;
    public float spread;
    public float inheritVelocity;
    public bool directionFollowsSource;
    public Vector3 lastSourcePosition;

    public WakeModifier(Transform source, Vector3 direction, int magnitudeSource, float magnitude,
                        AnimationCurve curve, float attenuation, bool useMaxDistance, float maxDistance,
                        bool useSpread, float spread, float inheritVelocity, bool directionFollowsSource,
                        ParticleNode node)
        : base(node, ModifierKind.Wake)
    {
        this.source = source;
        this.direction = direction.normalized;
        this.magnitudeSource = magnitudeSource;
        this.magnitude = magnitude;
        this.curve = curve;
        this.attenuation = attenuation;
        this.useMaxDistance = useMaxDistance;
        this.maxDistance = maxDistance;
        maxDistanceSquared = maxDistance * maxDistance;
        this.useSpread = useSpread;
        this.spread = spread;
        this.inheritVelocity = inheritVelocity;
        this.directionFollowsSource = directionFollowsSource;
        if (source != null)
            lastSourcePosition = source.position;
    }

    public override void Reset()
    {
        if (source != null)
            lastSourcePosition = source.position;
    }

    public override void Update(float deltaTime)
    {
        if (source == null)
            return;
        Vector3 w = directionFollowsSource ? source.rotation * direction : direction;
        Vector3 sourcePosition = source.position;
        // A tick of no time has no source speed.
        Vector3 sv = deltaTime > 0f ? (sourcePosition - lastSourcePosition) * inheritVelocity / deltaTime : Vector3.zero;
        lastSourcePosition = sourcePosition;
        float v;
        if (!EffectMath.Magnitude(magnitudeSource, magnitude, curve, node.age, out v))
            return;
        Vector3 flow = sv + w * v;
        float speed = flow.magnitude;
        float threshold = useSpread ? Mathf.Cos(spread * kQuarterTurn) : 0f;
        Vector3 d = node.WorldPosition - sourcePosition;
        float s = d.sqrMagnitude;
        if (useMaxDistance && s >= maxDistanceSquared)
            return;
        Vector3 push = flow;
        if (useSpread)
        {
            Vector3 n = d.normalized;
            if (Vector3.Dot(flow, n) < threshold)
                return;
            push = n * speed;
        }
        if (Vector3.Dot(push, node.velocity - push) >= 0f)
            return;
        float factor = deltaTime;
        if (useMaxDistance && attenuation >= kSmallestAttenuation)
            factor = deltaTime * Mathf.Pow(1f - Mathf.Sqrt(s) / maxDistance, attenuation);
        node.velocity += push * factor;
    }
}
}
