using VeltoEngine;

namespace Glimmer
{
// Sizes the node: by two curves over its age (an axis without a curve is left alone), or by two speeds, which never
// take an axis to zero or across it.
public class SizeModifier : NodeModifier
{
    public const int kBySpeed = 1;
    public const int kByCurve = 2;

    public AnimationCurve curveX;
    public AnimationCurve curveY;
    public int mode;
    public float speedX;
    public float speedY;

    public SizeModifier(AnimationCurve curveX, AnimationCurve curveY, ParticleNode node) : base(node, ModifierKind.Size)
    {
        this.curveX = curveX;
        this.curveY = curveY;
        mode = kByCurve;
    }

    public SizeModifier(float speedX, float speedY, ParticleNode node) : base(node, ModifierKind.Size)
    {
        this.speedX = speedX;
        this.speedY = speedY;
        mode = kBySpeed;
    }

    public override void Update(float deltaTime)
    {
        if (mode == kByCurve)
        {
            if (EffectMath.HasCurve(curveX))
                node.scale.x = curveX.Evaluate(node.age);
            if (EffectMath.HasCurve(curveY))
                node.scale.y = curveY.Evaluate(node.age);
        }
        else if (mode == kBySpeed)
        {
            node.scale.x = KeepSign(node.scale.x, speedX * deltaTime);
            node.scale.y = KeepSign(node.scale.y, speedY * deltaTime);
        }
    }

    static float KeepSign(float current, float change)
    {
        float candidate = current + change;
        return candidate * current > 0f ? candidate : current;
    }
}
}
