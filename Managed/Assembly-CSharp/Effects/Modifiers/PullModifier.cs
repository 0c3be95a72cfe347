using VeltoEngine;

namespace Glimmer
{
public enum PullMode
{
    AlongDirection = 0,
    TowardTarget = 1,
}

// Pulls nodes along a direction that turns with the layer's anchor, or towards a target; it changes the velocity or,
// when told so, the position itself.
public class PullModifier : NodeModifier
{
    public AnimationCurve curve;
    public Transform target;
    public PullMode mode;
    public int magnitudeSource;
    public float magnitude;
    public Vector3 direction;
    public bool affectsVelocity;

    public PullModifier(Transform target, int mode, int magnitudeSource, bool affectsVelocity, Vector3 direction,
                        float magnitude, AnimationCurve curve, ParticleNode node)
        : base(node, ModifierKind.Pull)
    {
        this.target = target;
        this.mode = (PullMode)mode;
        this.magnitudeSource = magnitudeSource;
        this.affectsVelocity = affectsVelocity;
        this.direction = direction.normalized;
        this.magnitude = magnitude;
        this.curve = curve;
    }

    public void SetTarget(Transform target)
    {
        this.target = target;
    }

    public override void Update(float deltaTime)
    {
        float v;
        if (!EffectMath.Magnitude(magnitudeSource, magnitude, curve, node.age, out v))
            return;
        Vector3 change;
        if (mode == PullMode.AlongDirection)
        {
            Transform anchor = node.layer.anchor;
            Vector3 g = anchor != null ? anchor.rotation * direction : direction;
            change = g * v * deltaTime;
        }
        else if (mode == PullMode.TowardTarget)
        {
            if (target == null)
                return;
            Vector3 d = target.position - node.WorldPosition;
            change = affectsVelocity ? d * v * deltaTime : d.normalized * v * deltaTime;
        }
        else
        {
            return;
        }
        if (affectsVelocity)
            node.velocity += change;
        else
            node.localPosition += change;
    }
}
}
