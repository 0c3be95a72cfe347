using VeltoEngine;

namespace Glimmer
{
// Adds a random kick to the velocity on every update (not scaled by the tick), weaker with distance from the centre
// when an attenuation is given.
public class JitterModifier : NodeModifier
{
    const float kSmallestAttenuation = 1e-6f;

    public AnimationCurve curve;
    public Transform center;
    public int magnitudeSource;
    public float magnitude;
    public float attenuation;
    public bool useMaxDistance;
    public float maxDistance;
    public float maxDistanceSquared;

    public JitterModifier(Transform center, int magnitudeSource, float magnitude, AnimationCurve curve,
                          float attenuation, bool useMaxDistance, float maxDistance, ParticleNode node)
        : base(node, ModifierKind.Jitter)
    {
        this.center = center;
        this.magnitudeSource = magnitudeSource;
        this.magnitude = magnitude;
        this.curve = curve;
        this.attenuation = attenuation;
        this.useMaxDistance = useMaxDistance;
        this.maxDistance = maxDistance;
        maxDistanceSquared = maxDistance * maxDistance;
    }

    public override void Update(float deltaTime)
    {
        if (center == null)
            return;
        Vector3 d = node.WorldPosition - center.position;
        float v;
        if (attenuation >= kSmallestAttenuation)
        {
            float r = d.magnitude;
            if (!EffectMath.Magnitude(magnitudeSource, magnitude, curve, node.age, out v))
                return;
            if (!useMaxDistance || r <= maxDistance)
                node.velocity += RandomKick() * (v / (r * attenuation + 1f));
        }
        else
        {
            float s = d.sqrMagnitude;
            if (!EffectMath.Magnitude(magnitudeSource, magnitude, curve, node.age, out v))
                return;
            if (!useMaxDistance || s <= maxDistanceSquared)
                node.velocity += RandomKick() * v;
        }
    }

    static Vector3 RandomKick()
    {
        float x = Random.Range(-1f, 1f);
        float y = Random.Range(-1f, 1f);
        float z = Random.Range(-1f, 1f);
        return new Vector3(x, y, z);
    }
}
}
