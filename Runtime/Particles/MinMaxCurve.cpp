/*
 * Evaluates a scaled constant or curve, optionally blended between a minimum and a maximum, and
 * bounds its values and its first and second integrals. Two polynomial forms serve the integrals:
 * the stored two-segment one when m_IsOptimized is set, otherwise a segmented one built on demand.
 * Both are built with the scalar included, so the stored forms must be rebuilt after a change to
 * the scalar, the keys or the state. Value and integral bounds come from turning points, whereas
 * double integrals are sampled.
 */
#include "Particles/MinMaxCurve.h"

#include "Core/Math/CurveSegment.h"
#include "Particles/CubicRoots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

namespace
{
constexpr float kSmallDerivative = 1e-5f;
// The double integral's range is sampled at 0.05, 0.10, ..., 1.00.
constexpr int kDoubleIntegralSamples = 20;
constexpr float kDoubleIntegralSampleStep = 0.05f;

void Take(ParticleRange& range, float value)
{
    range.lowest = std::min(range.lowest, value);
    range.highest = std::max(range.highest, value);
}

ParticleRange Union(const ParticleRange& a, const ParticleRange& b)
{
    return {std::min(a.lowest, b.lowest), std::max(a.highest, b.highest)};
}

// Coefficients run from the highest power down: {1, 2, 3, 4} at u = 2 gives 2 * (2 * (2 * 1 + 2) +
// 3) + 4 = 26.
float Horner(const CubicCoefficients<float>& k, float u)
{
    return u * (u * (u * k[0] + k[1]) + k[2]) + k[3];
}

// The first key, every segment's end, and the turning points inside each segment.
void AddCurveRange(const AnimationCurve& curve, ParticleRange& range)
{
    const std::span<const Keyframe> keys = curve.GetKeys();
    if (keys.empty())
        return;
    Take(range, keys[0].value);
    for (std::size_t i = 0; i + 1 < keys.size(); ++i)
    {
        const CubicCoefficients<float> k = GetSegmentCoefficients(keys[i], keys[i + 1]);
        // Here u is time since the segment's first key, not a share of the segment, so roots are
        // compared with this length.
        const float length = keys[i + 1].time - keys[i].time;
        Take(range, keys[i + 1].value);
        // Roots of the derivative 3a u^2 + 2b u + c.
        const float a = 3.0f * k[0];
        const float b = 2.0f * k[1];
        const float c = k[2];
        std::array<float, 2> roots{};
        int count = 0;
        // The derivative is nearly a line. For k = {0, -1, 1, 0}, b = -2 and c = 1 give a root at
        // 0.5 with value 0.25, above the 0 at both ends of a segment of length 1. If b is nearly
        // zero too, the ends are enough.
        if (std::abs(a) < kSmallDerivative)
        {
            if (std::abs(b) > kSmallDerivative)
                roots[count++] = -c / b;
        }
        else
        {
            const float discriminant = b * b - 4.0f * a * c;
            // A negative discriminant means the segment only rises or only falls, so its ends
            // bound it.
            if (discriminant >= 0.0f)
            {
                const float root = std::sqrt(discriminant);
                roots[count++] = (-b + root) / (2.0f * a);
                roots[count++] = (-b - root) / (2.0f * a);
            }
        }
        for (int r = 0; r < count; ++r)
        {
            // A root at the very end is left out because the next key's value is already taken.
            if (roots[r] >= 0.0f && roots[r] < length)
                Take(range, Horner(k, roots[r]));
        }
    }
}

// The range of a once-integrated form: the value at 0, at every segment's end, and at the roots of the integrand
// inside each segment. `built` is the form before integration, whose cubic is the integrand.
template <class Form>
ParticleRange IntegralRangeOver(const Form& integrated, std::span<const std::array<float, 4>> integrands,
                                std::span<const float> starts, std::span<const float> ends)
{
    // The loop does not take the value at 0, so the range has to start out holding it.
    ParticleRange range;
    for (std::size_t i = 0; i < integrands.size(); ++i)
    {
        const auto& k = integrands[i];
        // An integral turns where its integrand is zero. Roots are relative to the segment's
        // start, so the start is added before they are tested and evaluated.
        const CubicRoots roots = SolveCubic(k[0], k[1], k[2], k[3]);
        for (int r = 0; r < roots.count; ++r)
        {
            const float t = starts[i] + roots.values[static_cast<std::size_t>(r)];
            if (t >= starts[i] && t < ends[i])
                Take(range, integrated.EvaluateIntegral(t));
        }
        Take(range, integrated.EvaluateIntegral(ends[i]));
    }
    return range;
}

ParticleRange IntegralRange(const TwoSegmentCubic& integrated, const TwoSegmentCubic& built)
{
    // Needs the form from before integration, since integrating changes the coefficients in place.
    const std::array<std::array<float, 4>, 2> integrands = {built.segments[0], built.segments[1]};
    const std::array<float, 2> starts = {0.0f, built.split};
    const std::array<float, 2> ends = {built.split, 1.0f};
    return IntegralRangeOver(integrated, integrands, starts, ends);
}

ParticleRange IntegralRange(const SegmentedCubic& integrated, const SegmentedCubic& built)
{
    const auto count = static_cast<std::size_t>(built.count);
    // A segment starts where the previous one ends, and the first at 0. The spans stop at `count`,
    // which keeps unused slots out of the range.
    std::array<float, SegmentedCubic::kMaxSegments> starts{};
    for (std::size_t i = 1; i < count; ++i)
        starts[i] = built.ends[i - 1];
    return IntegralRangeOver(integrated, std::span(built.coefficients.data(), count), std::span(starts.data(), count),
                             std::span(built.ends.data(), count));
}

// The turning points of a double integral are roots of a quartic, beyond what SolveCubic handles.
// The result is therefore approximate: a peak between two samples counts only through its
// neighbours.
template <class Form>
ParticleRange SampledDoubleIntegralRange(const Form& integrated)
{
    ParticleRange range;
    // Multiplying a whole index avoids the rounding error that repeated addition would pile up.
    for (int i = 1; i <= kDoubleIntegralSamples; ++i)
        Take(range, integrated.EvaluateDoubleIntegral(static_cast<float>(i) * kDoubleIntegralSampleStep));
    return range;
}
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

// Both builds run even if the first fails, so neither form stays behind. Without a minimum curve
// the two forms are equal, and blending them gives the same value for any r, up to rounding.
bool MinMaxCurve::BuildTwoSegmentForms()
{
    const bool maxBuilt = m_MaxForm.Build(maxCurve, scalar);
    const bool minBuilt = m_MinForm.Build(UsesMinCurve() ? minCurve : maxCurve, scalar);
    return maxBuilt && minBuilt;
}

// r = 0 gives the minimum and r = 1 the maximum. Between constants 0.2 and 0.6 with scalar 10, r =
// 0.25 gives 0.75 * 2 + 0.25 * 6 = 3.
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
    // The scalar is already in the forms; multiplying here would apply it twice.
    if (m_IsOptimized)
        return (1.0f - r) * m_MinForm.Evaluate(t) + r * m_MaxForm.Evaluate(t);
    if (minMaxState == kMinMaxRandomBetweenCurves)
        return r * scalar * maxCurve.Evaluate(t) + (1.0f - r) * scalar * minCurve.Evaluate(t);
    return scalar * maxCurve.Evaluate(t);
}

// An unused minimum curve cannot disqualify the pair.
bool MinMaxCurve::CanUseSegmentedForm() const
{
    return SegmentedCubic::Qualifies(maxCurve) && (!UsesMinCurve() || SegmentedCubic::Qualifies(minCurve));
}

bool MinMaxCurve::BuildSegmentedForms(SegmentedCubic& maxForm, SegmentedCubic& minForm) const
{
    const bool maxBuilt = maxForm.Build(maxCurve, scalar);
    const bool minBuilt = minForm.Build(UsesMinCurve() ? minCurve : maxCurve, scalar);
    return maxBuilt && minBuilt;
}

ParticleRange MinMaxCurve::GetRange() const
{
    // Starts inverted so that the first value taken sets both ends; a range still inverted
    // afterwards shows that there were no keys.
    ParticleRange range{std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    AddCurveRange(maxCurve, range);
    if (UsesMinCurve())
        AddCurveRange(minCurve, range);
    // Curves without keys evaluate as 0.
    if (range.lowest > range.highest)
        range = {0.0f, 0.0f};
    // A curve range of 0 to 1 with scalar -2 gives 0 and -2, returned as -2 to 0.
    const float a = range.lowest * scalar;
    const float b = range.highest * scalar;
    // A negative scalar turns the range over.
    return {std::min(a, b), std::max(a, b)};
}

// A random blend lies between its two curves at any moment, so the union of both integral ranges
// bounds it.
ParticleRange MinMaxCurve::GetIntegralRange() const
{
    if (m_IsOptimized)
    {
        // Copies, because integration works in place and the stored forms are still needed for
        // evaluation and as integrands.
        TwoSegmentCubic maxForm = m_MaxForm;
        TwoSegmentCubic minForm = m_MinForm;
        maxForm.Integrate();
        minForm.Integrate();
        return Union(IntegralRange(maxForm, m_MaxForm), IntegralRange(minForm, m_MinForm));
    }
    SegmentedCubic maxForm;
    SegmentedCubic minForm;
    // If either curve cannot be built, the caller gets a default range rather than a partial one.
    if (!BuildSegmentedForms(maxForm, minForm))
        return {};
    const SegmentedCubic maxBuilt = maxForm;
    const SegmentedCubic minBuilt = minForm;
    maxForm.Integrate();
    minForm.Integrate();
    return Union(IntegralRange(maxForm, maxBuilt), IntegralRange(minForm, minBuilt));
}

// No form from before integration is kept here, as sampling reads only the integrated one.
ParticleRange MinMaxCurve::GetDoubleIntegralRange() const
{
    if (m_IsOptimized)
    {
        TwoSegmentCubic maxForm = m_MaxForm;
        TwoSegmentCubic minForm = m_MinForm;
        maxForm.DoubleIntegrate();
        minForm.DoubleIntegrate();
        return Union(SampledDoubleIntegralRange(maxForm), SampledDoubleIntegralRange(minForm));
    }
    SegmentedCubic maxForm;
    SegmentedCubic minForm;
    if (!BuildSegmentedForms(maxForm, minForm))
        return {};
    maxForm.DoubleIntegrate();
    minForm.DoubleIntegrate();
    return Union(SampledDoubleIntegralRange(maxForm), SampledDoubleIntegralRange(minForm));
}
