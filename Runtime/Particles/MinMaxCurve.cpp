#include "Particles/MinMaxCurve.h"

namespace
{
AnimationCurve FlatCurve(float value)
{
    AnimationCurve curve;
    const Keyframe keys[] = {{0.0f, value}, {1.0f, value}};
    curve.SetKeys(keys);
    return curve;
}

// The first key's value; a curve without keys counts as 0.
float FirstValue(const AnimationCurve& curve)
{
    return curve.GetKeyCount() > 0 ? curve.GetKeys()[0].value : 0.0f;
}
} // namespace

MinMaxCurve::MinMaxCurve() : maxCurve(FlatCurve(1.0f)), minCurve(FlatCurve(0.0f))
{
    BuildTwoSegmentForms();
    m_IsOptimized = false;
}

bool MinMaxCurve::BuildTwoSegmentForms()
{
    const bool maxBuilt = m_MaxForm.Build(maxCurve, scalar);
    const bool minBuilt = m_MinForm.Build(UsesMinCurve() ? minCurve : maxCurve, scalar);
    return maxBuilt && minBuilt;
}

float MinMaxCurve::Evaluate(float t, float r) const
{
    switch (minMaxState)
    {
    case kMinMaxConstant:
        return scalar;
    case kMinMaxRandomBetweenConstants:
        return (1.0f - r) * scalar * FirstValue(minCurve) + r * scalar * FirstValue(maxCurve);
    default:
        break;
    }
    if (m_IsOptimized)
        return (1.0f - r) * m_MinForm.Evaluate(t) + r * m_MaxForm.Evaluate(t);
    if (minMaxState == kMinMaxRandomBetweenCurves)
        return r * scalar * maxCurve.Evaluate(t) + (1.0f - r) * scalar * minCurve.Evaluate(t);
    return scalar * maxCurve.Evaluate(t);
}
