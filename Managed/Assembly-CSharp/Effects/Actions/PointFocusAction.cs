using VeltoEngine;

namespace Glimmer
{
// Focuses the image around the screen point of the focus target, with a strength from a curve or a constant.
public class PointFocusAction : ImageEffectAction
{
    public const float kMinStrength = 0.05f;
    public const float kMaxStrength = 99f;

    public PointFocusImageEffect effect;

    public PointFocusAction(TimedActionComponent owner) : base(TimedActionKind.PointFocus, owner)
    {
    }

    protected override ImageEffectComponent Effect
    {
        get { return effect; }
    }

    protected override void Attach()
    {
        effect = AttachTo<PointFocusImageEffect>(camera);
        if (effect != null)
            effect.Init(owner.focusShader);
    }

    protected override bool CheckSupport()
    {
        return effect.CheckSupport();
    }

    protected override void Feed()
    {
        if (owner.focusTarget != null)
            effect.centre = camera.WorldToScreenPoint(owner.focusTarget.position);
        float strength = CurveOr(owner.focusUseCurve != 0, owner.focusCurve, elapsed - owner.startTime,
                                 owner.focusStrength);
        effect.strength = Mathf.Clamp(strength, kMinStrength, kMaxStrength);
        effect.spareParameter = owner.focusParameter;
    }
}
}
