using VeltoEngine;

namespace Glimmer
{
// Lays the overlay texture over the image at its speed, with a strength from a curve or a constant.
public class TexturedEffectAction : ImageEffectAction
{
    public TexturedImageEffect effect;

    public TexturedEffectAction(TimedActionComponent owner) : base(TimedActionKind.TexturedOverlay, owner)
    {
    }

    protected override ImageEffectComponent Effect
    {
        get { return effect; }
    }

    protected override void Attach()
    {
        effect = AttachTo<TexturedImageEffect>(camera);
        if (effect != null)
            effect.Init(owner.overlayShader);
    }

    protected override bool CheckSupport()
    {
        return effect.CheckSupport();
    }

    protected override void Feed()
    {
        effect.speed = owner.overlaySpeed;
        effect.strength = CurveOr(owner.overlayUseCurve != 0, owner.overlayCurve, elapsed - owner.startTime,
                                  owner.overlayStrength);
        effect.texture = owner.overlayTexture;
    }
}
}
