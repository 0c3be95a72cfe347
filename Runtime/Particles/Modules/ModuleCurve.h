// How the modules read a curve in their per-particle loops: a constant, both closed forms blended by the particle's
// random, the largest form alone, or the curves themselves. The path depends only on the curve's state and whether
// its closed forms are valid, so a loop chooses it once for its whole range. Pure functions; any thread.
#pragma once

#include "Particles/MinMaxCurve.h"

enum class CurvePath
{
    kConstant,
    kBlendedForms,
    kMaxForm,
    kCurves,
};

inline bool IsRandomState(const MinMaxCurve& curve)
{
    return curve.minMaxState == kMinMaxRandomBetweenCurves || curve.minMaxState == kMinMaxRandomBetweenConstants;
}

inline CurvePath ChooseCurvePath(const MinMaxCurve& curve)
{
    if (curve.minMaxState == kMinMaxConstant)
        return CurvePath::kConstant;
    if (!curve.IsOptimized())
        return CurvePath::kCurves;
    return IsRandomState(curve) ? CurvePath::kBlendedForms : CurvePath::kMaxForm;
}

// The value at age `t` with the particle's random `r`, along `path`.
inline float EvaluateCurvePath(const MinMaxCurve& curve, CurvePath path, float t, float r)
{
    switch (path)
    {
    case CurvePath::kConstant:
        return curve.scalar;
    case CurvePath::kBlendedForms:
        return (1.0f - r) * curve.GetMinForm().Evaluate(t) + r * curve.GetMaxForm().Evaluate(t);
    case CurvePath::kMaxForm:
        return curve.GetMaxForm().Evaluate(t);
    case CurvePath::kCurves:
        break;
    }
    if (curve.minMaxState == kMinMaxRandomBetweenCurves)
        return r * curve.scalar * curve.maxCurve.Evaluate(t) + (1.0f - r) * curve.scalar * curve.minCurve.Evaluate(t);
    return curve.scalar * curve.maxCurve.Evaluate(t);
}

inline float EvaluateModuleCurve(const MinMaxCurve& curve, float t, float r)
{
    return EvaluateCurvePath(curve, ChooseCurvePath(curve), t, r);
}

// A speed mapped into 0..1 by `scale` and `offset` (see RangeToUnit): below 0 gives 0, above 1 gives 1.
inline float MapSpeed(float speed, float scale, float offset)
{
    const float t = offset + scale * speed;
    return t < 0.0f ? 0.0f : (t < 1.0f ? t : 1.0f);
}
