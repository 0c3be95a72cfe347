using VeltoEngine;

namespace Glimmer
{
// Makes the image glow, its tint fading over the fade time once, repeatedly, there and back, or along a curve.
public class BloomGlowAction : ImageEffectAction
{
    public const int kOnce = 0;
    public const int kRepeat = 1;
    public const int kThereAndBack = 2;
    public const int kCurve = 3;

    public BloomGlowImageEffect effect;

    public BloomGlowAction(TimedActionComponent owner) : base(TimedActionKind.Glow, owner)
    {
    }

    protected override ImageEffectComponent Effect
    {
        get { return effect; }
    }

    protected override void Attach()
    {
        effect = AttachTo<BloomGlowImageEffect>(camera);
        if (effect != null)
            effect.Init(owner);
    }

    protected override bool CheckSupport()
    {
        return effect.CheckSupport();
    }

    protected override void Feed()
    {
        effect.tint = Tint(owner, elapsed - owner.startTime);
    }

    // The glow's colour `sinceStart` seconds into its window.
    public static Color Tint(TimedActionComponent settings, float sinceStart)
    {
        Color from = settings.glowColorFrom;
        Color to = settings.glowColorTo;
        if (settings.glowColorMode == kCurve)
        {
            if (!TimedActionComponent.HasKeys(settings.glowColorCurve))
                return from;
            return Color.Lerp(from, to, settings.glowColorCurve.Evaluate(sinceStart));
        }
        float t = sinceStart / settings.glowFadeTime;
        if (t <= 1f)
            return Color.Lerp(from, to, t);
        switch (settings.glowColorMode)
        {
        case kRepeat:
            return Color.Lerp(from, to, t - 1f);
        case kThereAndBack:
            return Color.Lerp(to, from, t - 1f);
        default:
            return new Color(0f, 0f, 0f, 0f);
        }
    }
}
}
