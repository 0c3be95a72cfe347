/*
 * Turns two neighbouring keys into the polynomial a curve caches, a value at one time, or a key
 * that cuts the segment in two. The float forms do the arithmetic; the tuple forms run them on
 * each component and put the results together, with a correction for quaternions, where one
 * stepping component makes the whole rotation hold. Coefficients take the time since the left key,
 * whereas the value and slope helpers take a fraction of the segment and so scale slopes by its
 * length.
 */
#include "Core/Math/CurveSegment.h"

namespace
{
constexpr float kShortestCachedSpan = 0.0001f;
// How far, as a fraction of the segment, a time may lie beyond an end and still count as inside.
constexpr float kEndTolerance = 0.00001f;
// A segment this short or shorter has no usable slope, and is given the steepest.
constexpr float kShortestSlopeSpan = 1.7453293e-7f;
constexpr float kSteepestSlope = 5729578.0f;

bool IsStep(const Keyframe& left, const Keyframe& right)
{
    // Only the two slopes that face each other across the segment count; the outer two shape the
    // neighbouring segments.
    return left.outSlope == kInfinity || right.inSlope == kInfinity;
}

// The components of a rotation mean nothing apart, so a step in one holds them all.
template <FloatTuple T>
bool StepsAsAWhole(const BasicKeyframe<T>& left, const BasicKeyframe<T>& right)
{
    if constexpr (std::same_as<T, Quaternionf>)
    {
        for (int i = 0; i < T::kComponentCount; ++i)
        {
            if (IsStep(GetKeyComponent(left, i), GetKeyComponent(right, i)))
                return true;
        }
    }
    return false;
}

// In these two `s` runs from 0 to 1 over the segment.
float GetValueAt(const Keyframe& left, const Keyframe& right, float s)
{
    const float span = right.time - left.time;
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * left.value + (s3 - 2.0f * s2 + s) * (left.outSlope * span) +
           (s3 - s2) * (right.inSlope * span) + (3.0f * s2 - 2.0f * s3) * right.value;
}

float GetSlopeAt(const Keyframe& left, const Keyframe& right, float s)
{
    const float span = right.time - left.time;
    const float s2 = s * s;
    const float derivative = left.value * (6.0f * s2 - 6.0f * s) +
                             span * left.outSlope * (3.0f * s2 - 4.0f * s + 1.0f) +
                             span * right.inSlope * (3.0f * s2 - 2.0f * s) + right.value * (6.0f * s - 6.0f * s2);
    // The derivative is by s, so dividing by the span turns it into a slope over time:
    // left.outSlope at s = 0, right.inSlope at s = 1.
    return span > kShortestSlopeSpan ? derivative / span : kSteepestSlope;
}

float GetFraction(float start, float end, float time)
{
    return (time - start) / (end - start);
}

bool IsPastEnd(float fraction)
{
    return fraction > 1.0f + kEndTolerance;
}
} // namespace

CubicCoefficients<float> GetSegmentCoefficients(const Keyframe& left, const Keyframe& right)
{
    // Steps must leave before the arithmetic, where an infinite slope would give infinite or NaN
    // terms.
    if (IsStep(left, right))
        return {0.0f, 0.0f, 0.0f, left.value};

    const float span = std::max(right.time - left.time, kShortestCachedSpan);
    const float leftTangent = left.outSlope * span;
    const float rightTangent = right.inSlope * span;
    const float rise = right.value - left.value;
    // Keys at times 0 and 2 with values 0 and 4 and flat slopes give a = -8 / 8 = -1 and b = 12 /
    // 4 = 3, so u = 1 yields 2 and u = 2 yields 4.
    return {(leftTangent + rightTangent - 2.0f * rise) / (span * span * span),
            (3.0f * rise - 2.0f * leftTangent - rightTangent) / (span * span), left.outSlope, left.value};
}

template <FloatTuple T>
CubicCoefficients<T> GetSegmentCoefficients(const BasicKeyframe<T>& left, const BasicKeyframe<T>& right)
{
    if (StepsAsAWhole(left, right))
        return {T{}, T{}, T{}, left.value};

    CubicCoefficients<T> coefficients;
    for (int i = 0; i < T::kComponentCount; ++i)
    {
        const auto component = GetSegmentCoefficients(GetKeyComponent(left, i), GetKeyComponent(right, i));
        for (std::size_t term = 0; term < component.size(); ++term)
            coefficients[term][i] = component[term];
    }
    return coefficients;
}

float EvaluateSegment(const Keyframe& left, const Keyframe& right, float time)
{
    if (left.time == right.time || IsStep(left, right))
        return left.value;
    return GetValueAt(left, right, GetFraction(left.time, right.time, time));
}

Keyframe SplitKey(const Keyframe& left, const Keyframe& right, float time)
{
    const float s = GetFraction(left.time, right.time, time);
    if (s < -kEndTolerance)
        return {time, left.value};
    if (IsPastEnd(s))
        return {time, right.value};
    // Infinite slopes on both sides make both halves hold, as the uncut segment did.
    if (IsStep(left, right))
        return {time, left.value, kInfinity, kInfinity};

    // Both sides share one slope: cutting flat keys of values 0 and 4 at times 0 and 2 at time 1
    // gives value 2 and slope 6 / 2 = 3.
    const float slope = GetSlopeAt(left, right, s);
    return {time, GetValueAt(left, right, s), slope, slope};
}

template <FloatTuple T>
BasicKeyframe<T> SplitKey(const BasicKeyframe<T>& left, const BasicKeyframe<T>& right, float time)
{
    BasicKeyframe<T> key{time, T{}};
    for (int i = 0; i < T::kComponentCount; ++i)
        SetKeyComponent(key, i, SplitKey(GetKeyComponent(left, i), GetKeyComponent(right, i), time));
    // Components that do not step themselves were interpolated above, so all return to the left
    // value. The stepping component keeps its infinite slopes, which make both halves hold.
    if (StepsAsAWhole(left, right) && !IsPastEnd(GetFraction(left.time, right.time, time)))
        key.value = left.value;
    return key;
}

template CubicCoefficients<Vector3f> GetSegmentCoefficients(const BasicKeyframe<Vector3f>&,
                                                            const BasicKeyframe<Vector3f>&);
template CubicCoefficients<Quaternionf> GetSegmentCoefficients(const BasicKeyframe<Quaternionf>&,
                                                               const BasicKeyframe<Quaternionf>&);
template BasicKeyframe<Vector3f> SplitKey(const BasicKeyframe<Vector3f>&, const BasicKeyframe<Vector3f>&, float);
template BasicKeyframe<Quaternionf> SplitKey(const BasicKeyframe<Quaternionf>&, const BasicKeyframe<Quaternionf>&,
                                             float);
