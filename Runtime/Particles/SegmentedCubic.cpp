/*
 * Cuts an animation curve into cubic pieces and gives its running integral or double integral at a
 * time from 0 to 1. Build lays the pieces end to end and scales them. Then either Integrate or
 * DoubleIntegrate must run, once, because both rewrite the coefficients in place; the evaluator of
 * the same kind reads the result. The sums up to each piece's start are stored, so an evaluation
 * works on just the piece that holds its time.
 */
#include "Particles/SegmentedCubic.h"

#include "Core/Math/CurveSegment.h"

namespace
{
// The value of `k` as built, integrated over [0, length].
float IntegralOverLength(const std::array<float, 4>& k, float length)
{
    const float l2 = length * length;
    return k[0] * l2 * l2 / 4.0f + k[1] * l2 * length / 3.0f + k[2] * l2 / 2.0f + k[3] * length;
}
} // namespace

bool SegmentedCubic::Qualifies(const AnimationCurve& curve)
{
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return true;
    const std::span<const Keyframe> k = curve.GetKeys();
    // Two keys at 0.2 and 0.8 need three segments: flat, cubic, flat. Nine keys from 0 to 1 need
    // eight, which still fits.
    const int segments = (keys - 1) + (k.front().time != 0.0f ? 1 : 0) + (k.back().time != 1.0f ? 1 : 0);
    return segments <= kMaxSegments;
}

bool SegmentedCubic::Build(const AnimationCurve& curve, float scale)
{
    if (!Qualifies(curve))
        return false;
    *this = SegmentedCubic();
    // The single default segment has zero coefficients, so a curve without keys integrates to 0.
    ends[0] = kLastEnd;
    const std::span<const Keyframe> keys = curve.GetKeys();
    const int keyCount = curve.GetKeyCount();
    if (keyCount == 0)
        return true;
    if (keyCount == 1)
    {
        coefficients[0][3] = scale * keys[0].value;
        return true;
    }
    count = 0;
    if (keys.front().time != 0.0f)
    {
        coefficients[count] = {0.0f, 0.0f, 0.0f, keys.front().value};
        ends[count] = keys.front().time;
        ++count;
    }
    for (int i = 0; i + 1 < keyCount; ++i)
    {
        const CubicCoefficients<float> k = GetSegmentCoefficients(keys[i], keys[i + 1]);
        coefficients[count] = {k[0], k[1], k[2], k[3]};
        ends[count] = keys[i + 1].time;
        ++count;
    }
    if (keys.back().time != 1.0f)
    {
        coefficients[count] = {0.0f, 0.0f, 0.0f, keys.back().value};
        ends[count] = 1.0f;
        ++count;
    }
    ends[count - 1] = kLastEnd;
    for (int i = 0; i < count; ++i)
    {
        for (float& k : coefficients[i])
            k *= scale;
    }
    return true;
}

void SegmentedCubic::ComputeFirstIntegrals()
{
    firstIntegral[0] = 0.0f;
    for (int i = 1; i < count; ++i)
    {
        // Segment i - 1 starts where segment i - 2 ends, or at 0 when it is the first.
        const float start = i >= 2 ? ends[i - 2] : 0.0f;
        firstIntegral[i] = firstIntegral[i - 1] + IntegralOverLength(coefficients[i - 1], ends[i - 1] - start);
    }
}

void SegmentedCubic::Integrate()
{
    // Reads the coefficients as built, so it has to run before the divisions below.
    ComputeFirstIntegrals();
    for (int i = 0; i < count; ++i)
    {
        auto& k = coefficients[i];
        k = {k[0] / 4.0f, k[1] / 3.0f, k[2] / 2.0f, k[3]};
    }
}

void SegmentedCubic::DoubleIntegrate()
{
    ComputeFirstIntegrals();
    for (int i = 0; i < count; ++i)
    {
        auto& k = coefficients[i];
        // Integrated twice, u^3 becomes u^5/20, u^2 becomes u^4/12, u becomes u^3/6 and 1 becomes
        // u^2/2. The evaluator multiplies the powers back in.
        k = {k[0] / 20.0f, k[1] / 12.0f, k[2] / 6.0f, k[3] / 2.0f};
    }
    secondIntegral[0] = 0.0f;
    for (int i = 0; i + 1 < count; ++i)
    {
        const float start = i >= 1 ? ends[i - 1] : 0.0f;
        const float length = ends[i] - start;
        const auto& k = coefficients[i];
        // Besides its own double integral, a segment adds the first integral it started with, held
        // over its whole length.
        secondIntegral[i + 1] = secondIntegral[i] +
                                length * length * (k[3] + length * (k[2] + length * (k[1] + length * k[0]))) +
                                firstIntegral[i] * length;
    }
}

int SegmentedCubic::FindSegment(float t) const
{
    for (int i = 0; i < count; ++i)
    {
        if (ends[i] >= t)
            return i;
    }
    return -1;
}

float SegmentedCubic::EvaluateIntegral(float t) const
{
    const int i = FindSegment(t);
    if (i < 0)
        return 1.0f;
    const float x = t - (i > 0 ? ends[i - 1] : 0.0f);
    const auto& k = coefficients[i];
    return firstIntegral[i] + x * (k[3] + x * (k[2] + x * (k[1] + x * k[0])));
}

float SegmentedCubic::EvaluateDoubleIntegral(float t) const
{
    const int i = FindSegment(t);
    if (i < 0)
        return 1.0f;
    const float x = t - (i > 0 ? ends[i - 1] : 0.0f);
    const auto& k = coefficients[i];
    return secondIntegral[i] + firstIntegral[i] * x + x * x * (k[3] + x * (k[2] + x * (k[1] + x * k[0])));
}
