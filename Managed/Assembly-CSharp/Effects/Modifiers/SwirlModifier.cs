using VeltoEngine;

namespace Glimmer
{
// Turns nodes around an axis through a centre, weaker with distance when the layer gives an attenuation exponent.
// The layer's swirl settings other than the constructor's are read on every update.
public class SwirlModifier : NodeModifier
{
    const float kSmallestDistanceSquared = 1e-6f;
    const float kSmallestAttenuation = 1e-4f;

    public AnimationCurve curve;
    public Transform center;
    public Vector3 axis;
    public int magnitudeSource;
    public bool axisFollowsAnchor;
    public float magnitude;

    public SwirlModifier(Transform center, int magnitudeSource, float magnitude, AnimationCurve curve, Vector3 axis,
                         bool axisFollowsAnchor, ParticleNode node)
        : base(node, ModifierKind.Swirl)
    {
        this.center = center;
        this.magnitudeSource = magnitudeSource;
        this.magnitude = magnitude;
        this.curve = curve;
        if (node.layer.swirlRandomAxis)
        {
            float x = Random.Range(-1f, 1f);
            float y = Random.Range(-1f, 1f);
            float z = Random.Range(-1f, 1f);
            axis = new Vector3(x, y, z);
        }
        this.axis = axis.normalized;
        this.axisFollowsAnchor = axisFollowsAnchor;
    }

    public override void Update(float deltaTime)
    {
        if (center == null)
            return;
        ParticleLayer layer = node.layer;
        Vector3 d = node.WorldPosition - center.position;
        float s = d.sqrMagnitude;
        if (s < kSmallestDistanceSquared)
            return;
        if (layer.swirlUseMaxDistance && s > layer.swirlMaxDistance * layer.swirlMaxDistance)
            return;
        Vector3 a = axis;
        if (axisFollowsAnchor && layer.anchor != null)
            a = layer.anchor.rotation * axis;
        Vector3 p = d - Vector3.Dot(a, d) * a;
        Vector3 t = p == Vector3.zero ? Vector3.zero : Vector3.Cross(a, p).normalized;
        float v;
        if (magnitudeSource == 1)
        {
            if (!EffectMath.HasCurve(curve))
                return;
            v = curve.Evaluate(node.age);
        }
        else
        {
            v = magnitude;
        }
        float e = layer.swirlAttenuation;
        if (e >= kSmallestAttenuation)
            t = t * (v * deltaTime / Mathf.Pow(Mathf.Sqrt(s), e));
        else
            t = t * (v * deltaTime);
        if (layer.swirlAffectsVelocity)
            node.velocity += t;
        else
            node.localPosition += t;
    }
}
}
