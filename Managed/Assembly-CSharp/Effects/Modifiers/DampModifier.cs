using VeltoEngine;

namespace Glimmer
{
// Slows nodes down by a share of their velocity per second: a plain drag, or one weakened with distance from the
// centre and, along a direction, one that speeds up nodes moving against it.
public class DampModifier : NodeModifier
{
    public Transform center;
    public bool useDirection;
    public Vector3 direction;
    public float strength;
    public bool useMaxDistance;
    public float maxDistance;
    public float attenuation;

    public DampModifier(Transform center, bool useDirection, Vector3 direction, float strength, bool useMaxDistance,
                        float maxDistance, float attenuation, ParticleNode node)
        : base(node, ModifierKind.Damp)
    {
        this.center = center;
        this.useDirection = useDirection;
        this.direction = direction;
        this.strength = strength;
        this.useMaxDistance = useMaxDistance;
        this.maxDistance = maxDistance;
        this.attenuation = attenuation;
    }

    public override void Update(float deltaTime)
    {
        if (!useDirection && attenuation == 0f)
        {
            float plain = strength * deltaTime;
            if (!useMaxDistance)
            {
                Apply(plain);
            }
            else if (plain != 0f && center != null &&
                     (node.WorldPosition - center.position).sqrMagnitude <= maxDistance * maxDistance)
            {
                Apply(plain);
            }
            return;
        }
        if (center == null)
            return;
        Vector3 g = new Vector3(1f, 1f, 1f);
        if (useDirection && direction != Vector3.zero)
            g = (center.rotation * direction).normalized;
        float r = Vector3.Distance(center.position, node.WorldPosition);
        if (useMaxDistance && r > maxDistance)
            return;
        float f = 1f;
        if (useDirection)
            f = Vector3.Dot(node.velocity.normalized, g);
        Apply(strength * deltaTime * f / (r * attenuation + 1f));
    }

    void Apply(float k)
    {
        if (k >= 1f)
            node.velocity = Vector3.zero;
        else
            node.velocity = node.velocity - k * node.velocity;
    }
}
}
