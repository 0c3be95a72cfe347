// What the modules driven by three per-axis curves (x, y, z) share: the turn from the curves' space into the
// simulation's, each particle's three fixed randoms, one curve path for all three axes, the integrals of the curves'
// closed forms and the bounds brought back from world space. Pure functions; any thread.
#pragma once

#include "Core/Math/AABB.h"
#include "Core/Math/Matrix4x4f.h"
#include "Particles/MinMaxCurve.h"
#include "Particles/Modules/ModuleCurve.h"
#include "Particles/ParticleRandom.h"
#include "Particles/ParticleRunState.h"
#include "Particles/SegmentedCubic.h"

#include <array>
#include <cstdint>

// The turn from the curves' space into the simulation's, or null when they agree.
inline const Matrix4x4f* AxisCurveConversion(bool moveWithTransform, bool inWorldSpace, const ParticleRunState& state)
{
    if (!moveWithTransform && !inWorldSpace)
        return &state.localToWorld;
    if (moveWithTransform && inWorldSpace)
        return &state.worldToLocal;
    return nullptr;
}

// The particle's three fixed randoms, for x, y and z, from its seed and the module's salt.
inline std::array<float, 3> AxisRandoms(std::uint32_t seed, std::uint32_t salt)
{
    ParticleRandom random(seed + salt);
    const float rx = random.NextFloat();
    const float ry = random.NextFloat();
    const float rz = random.NextFloat();
    return {rx, ry, rz};
}

// One way of reading all three curves for a whole range; `kCurves` when they have no common path, and then each axis
// goes its own way.
inline CurvePath ChooseAxesPath(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z)
{
    if (x.minMaxState == kMinMaxConstant && y.minMaxState == kMinMaxConstant && z.minMaxState == kMinMaxConstant)
        return CurvePath::kConstant;
    if (x.IsOptimized() && y.IsOptimized() && z.IsOptimized())
        return IsRandomState(x) && IsRandomState(y) && IsRandomState(z) ? CurvePath::kBlendedForms
                                                                        : CurvePath::kMaxForm;
    return CurvePath::kCurves;
}

// The first integral of one axis's two forms, blended by the particle's random.
template <class Form>
struct FirstIntegralAxis
{
    Form minForm;
    Form maxForm;

    FirstIntegralAxis(const Form& min, const Form& max) : minForm(min), maxForm(max)
    {
        minForm.Integrate();
        maxForm.Integrate();
    }

    float Value(float t, float r) const
    {
        return (1.0f - r) * minForm.EvaluateIntegral(t) + r * maxForm.EvaluateIntegral(t);
    }
};

// The second integral of one axis's two forms, blended by the particle's random.
template <class Form>
struct SecondIntegralAxis
{
    Form minForm;
    Form maxForm;

    SecondIntegralAxis(const Form& min, const Form& max) : minForm(min), maxForm(max)
    {
        minForm.DoubleIntegrate();
        maxForm.DoubleIntegrate();
    }

    float Value(float t, float r) const
    {
        return (1.0f - r) * minForm.EvaluateDoubleIntegral(t) + r * maxForm.EvaluateDoubleIntegral(t);
    }
};

// Calls `apply` with the three axes `Axis<Form>` built from the curves' closed forms: the two-segment forms when all
// three curves have them, else the segmented forms built from the curves.
template <template <class> class Axis, class Apply>
void WithIntegratedAxes(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z, Apply&& apply)
{
    if (x.IsOptimized() && y.IsOptimized() && z.IsOptimized())
    {
        const auto axis = [](const MinMaxCurve& curve) {
            return Axis<TwoSegmentCubic>(curve.GetMinForm(), curve.GetMaxForm());
        };
        apply(std::array<Axis<TwoSegmentCubic>, 3>{axis(x), axis(y), axis(z)});
        return;
    }
    const auto axis = [](const MinMaxCurve& curve) {
        SegmentedCubic maxForm;
        SegmentedCubic minForm;
        curve.BuildSegmentedForms(maxForm, minForm);
        return Axis<SegmentedCubic>(minForm, maxForm);
    };
    apply(std::array<Axis<SegmentedCubic>, 3>{axis(x), axis(y), axis(z)});
}

// Brings a box of world-space travel [min, max] into the system's space; `systemMatrix` brings the system's space
// into world space.
inline void WorldBoundsToSystem(Vector3f& min, Vector3f& max, const Matrix4x4f& systemMatrix)
{
    Matrix4x4f inverse;
    Matrix4x4f::InvertGeneral3D(systemMatrix, inverse);
    AABB box;
    TransformAABB(MinMaxAABB{min, max}.ToAABB(), inverse, box);
    min = box.GetMin();
    max = box.GetMax();
}
