namespace Glimmer
{
public enum ModifierKind
{
    Spin = 0,
    Frames = 1,
    TexScroll = 2,
    Size = 3,
    Tint = 4,
    Pull = 5,
    FieldForce = 6,
    Wake = 7,
    Thrust = 8,
    Swirl = 9,
    Jitter = 10,
    Damp = 11,
}

// One small per-particle change, run by its node on every tick before the node moves, and reset when the node is
// recycled. A modifier belongs to one node for the life of the effect. Main thread only.
public class NodeModifier
{
    public ParticleNode node;
    public ModifierKind kind;

    public NodeModifier(ParticleNode node, ModifierKind kind)
    {
        this.node = node;
        this.kind = kind;
    }

    public virtual void Reset()
    {
    }

    public virtual void Update(float deltaTime)
    {
    }
}
}
