using VeltoEngine;

namespace Glimmer
{
// Turns the node: by a curve over its age, in whole degrees, or by a speed in degrees per second.
public class SpinModifier : NodeModifier
{
    public const int kBySpeed = 1;
    public const int kByCurve = 2;

    public AnimationCurve curve;
    public int mode;
    public float speed;

    public SpinModifier(AnimationCurve curve, ParticleNode node) : base(node, ModifierKind.Spin)
    {
        this.curve = curve;
        mode = kByCurve;
    }

    public SpinModifier(float speed, ParticleNode node) : base(node, ModifierKind.Spin)
    {
        this.speed = speed;
        mode = kBySpeed;
    }

    public override void Update(float deltaTime)
    {
        if (mode == kByCurve)
        {
            if (EffectMath.HasCurve(curve))
                node.spin = (float)(int)curve.Evaluate(node.age);
        }
        else if (mode == kBySpeed)
        {
            node.spin += speed * deltaTime;
        }
    }
}
}
