// The cubic Hermite segment between two neighbouring keys of an animation curve. Vectors and quaternions are
// worked one component at a time. A segment with an infinite slope at either end holds its left value: in that
// component of a vector, and in every component of a quaternion. Pure functions, for any thread.
#pragma once

#include "Core/Math/Keyframe.h"
#include "Core/Math/Quaternionf.h"

#include <array>

// a, b, c and d of ((a * u + b) * u + c) * u + d.
template <class T>
using CubicCoefficients = std::array<T, 4>;

template <FloatTuple T>
Keyframe GetKeyComponent(const BasicKeyframe<T>& key, int component)
{
    return {key.time, key.value[component], key.inSlope[component], key.outSlope[component]};
}

// Leaves the key's time alone.
template <FloatTuple T>
void SetKeyComponent(BasicKeyframe<T>& key, int component, const Keyframe& from)
{
    key.value[component] = from.value;
    key.inSlope[component] = from.inSlope;
    key.outSlope[component] = from.outSlope;
}

// In the time since the left key. Finite even when the keys share a time.
CubicCoefficients<float> GetSegmentCoefficients(const Keyframe& left, const Keyframe& right);
template <FloatTuple T>
CubicCoefficients<T> GetSegmentCoefficients(const BasicKeyframe<T>& left, const BasicKeyframe<T>& right);

float EvaluateSegment(const Keyframe& left, const Keyframe& right, float time);

// The key at `time` that leaves the segment's shape as it is. Outside the segment it is flat, at the nearer
// key's value.
Keyframe SplitKey(const Keyframe& left, const Keyframe& right, float time);
template <FloatTuple T>
BasicKeyframe<T> SplitKey(const BasicKeyframe<T>& left, const BasicKeyframe<T>& right, float time);
