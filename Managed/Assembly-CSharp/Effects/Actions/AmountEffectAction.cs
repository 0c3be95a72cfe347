using VeltoEngine;

namespace Glimmer
{
// Runs the one-parameter effect with the amount its curve gives.
public class AmountEffectAction : ImageEffectAction
{
    public AmountImageEffect effect;

    public AmountEffectAction(TimedActionComponent owner) : base(TimedActionKind.Amount, owner)
    {
    }

    protected override ImageEffectComponent Effect
    {
        get { return effect; }
    }

    protected override void Attach()
    {
        effect = AttachTo<AmountImageEffect>(camera);
        if (effect != null)
            effect.Init(owner.amountShader);
    }

    protected override bool CheckSupport()
    {
        return effect.CheckSupport();
    }

    // The amount follows the action's whole clock, not the time since its start. Without a curve there is none to
    // follow, and the effect keeps the amount it has.
    protected override void Feed()
    {
        if (TimedActionComponent.HasKeys(owner.amountCurve))
            effect.amount = owner.amountCurve.Evaluate(elapsed);
    }
}
}
