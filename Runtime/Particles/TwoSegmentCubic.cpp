/*
 * Fits a curve into two cubics and evaluates it, its integral or its double integral without
 * searching for a segment. Evaluate reads the coefficients as Build leaves them, while Integrate
 * and DoubleIntegrate overwrite them. One form therefore serves one purpose: after Build, either
 * it is evaluated directly, or one of the two runs once and its own evaluator follows.
 */
#include "Particles/TwoSegmentCubic.h"

#include "Core/Math/CurveSegment.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kEndTolerance = 1e-4f;
constexpr int kMaxKeys = 3;

float Horner(const std::array<float, 4>& k, float u)
{
    return u * (u * (u * k[0] + k[1]) + k[2]) + k[3];
}
} // namespace

bool TwoSegmentCubic::Build(const AnimationCurve& curve, float scale)
{
    const std::span<const Keyframe> keys = curve.GetKeys();
    const int count = curve.GetKeyCount();
    if (count > kMaxKeys)
        return false;
    // A single key passes whatever its time, since its curve is constant.
    if (count >= 2 &&
        (std::abs(keys.front().time) > kEndTolerance || std::abs(keys.back().time - 1.0f) > kEndTolerance))
        return false;

    segments = {};
    split = 1.0f;
    if (count == 0)
        return true;
    if (count == 1)
    {
        segments[0][3] = scale * keys[0].value;
        segments[1][3] = segments[0][3];
        return true;
    }
    // With two keys the second segment repeats the first and starts at 1, so it is never reached.
    const CubicCoefficients<float> first = GetSegmentCoefficients(keys[0], keys[1]);
    segments[0] = {first[0], first[1], first[2], first[3]};
    segments[1] = segments[0];
    if (count == kMaxKeys)
    {
        const CubicCoefficients<float> second = GetSegmentCoefficients(keys[1], keys[2]);
        segments[1] = {second[0], second[1], second[2], second[3]};
        split = keys[1].time;
    }
    for (auto& segment : segments)
    {
        for (float& k : segment)
            k *= scale;
    }
    return true;
}

float TwoSegmentCubic::Evaluate(float t) const
{
    return t <= split ? Horner(segments[0], t) : Horner(segments[1], t - split);
}

void TwoSegmentCubic::Integrate()
{
    for (auto& k : segments)
        k = {k[0] / 4.0f, k[1] / 3.0f, k[2] / 2.0f, k[3]};
}

void TwoSegmentCubic::DoubleIntegrate()
{
    const auto& k = segments[0];
    // Has to be taken before the loop below divides the coefficients it reads.
    integralConstant = split * (k[3] + split * (k[2] / 2.0f + split * (k[1] / 3.0f + split * k[0] / 4.0f)));
    for (auto& s : segments)
        s = {s[0] / 20.0f, s[1] / 12.0f, s[2] / 6.0f, s[3] / 2.0f};
}

float TwoSegmentCubic::EvaluateIntegral(float t) const
{
    // Splits t into the time spent in each segment. With split at 0.4, t = 0.7 gives p = 0.4 and q
    // = 0.3; t = 0.3 gives p = 0.3 and q = 0, and the second segment adds nothing.
    const float p = std::min(t, split);
    const float q = std::max(t - split, 0.0f);
    const auto& a = segments[0];
    const auto& b = segments[1];
    return p * (a[3] + p * (a[2] + p * (a[1] + p * a[0]))) + q * (b[3] + q * (b[2] + q * (b[1] + q * b[0])));
}

float TwoSegmentCubic::EvaluateDoubleIntegral(float t) const
{
    const float p = std::min(t, split);
    const float q = std::max(t - split, 0.0f);
    const auto& a = segments[0];
    const auto& b = segments[1];
    // The last term carries the first segment's whole integral on through q, as speed gained
    // before the split keeps moving a particle after it.
    return p * p * (a[3] + p * (a[2] + p * (a[1] + p * a[0]))) + q * q * (b[3] + q * (b[2] + q * (b[1] + q * b[0]))) +
           q * integralConstant;
}
