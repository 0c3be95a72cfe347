using VeltoEngine;

namespace Glimmer
{
// Small rules that several parts of the effects share.
public static class EffectMath
{
    // A curve field that was never filled arrives as a curve without keys; both count as missing.
    public static bool HasCurve(AnimationCurve curve)
    {
        return curve != null && curve.length > 0;
    }

    // The magnitude of a modifier: its fixed value for source 0, else its curve at `age`. False when the curve is
    // missing, so that the step is skipped.
    public static bool Magnitude(int source, float magnitude, AnimationCurve curve, float age, out float value)
    {
        if (source == 0)
        {
            value = magnitude;
            return true;
        }
        value = 0f;
        if (!HasCurve(curve))
            return false;
        value = curve.Evaluate(age);
        return true;
    }
}
}
