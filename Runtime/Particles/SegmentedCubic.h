// The general closed form of a curve: up to eight cubic segments, which can be integrated once or twice to move
// particles by velocity and force curves and to bound their travel. Built on the main thread; evaluated anywhere.
#pragma once

#include "Core/Math/AnimationCurve.h"

#include <array>

struct SegmentedCubic
{
    static constexpr int kMaxSegments = 8;
    // The end of the last segment, a little past 1 so that t = 1 falls inside it.
    static constexpr float kLastEnd = 1.01f;

    // a, b, c and d of each segment, u counted from the segment's start.
    std::array<std::array<float, 4>, kMaxSegments> coefficients{};
    std::array<float, kMaxSegments> firstIntegral{};
    std::array<float, kMaxSegments> secondIntegral{};
    std::array<float, kMaxSegments> ends{};
    int count = 1;

    // Whether `curve` fits in kMaxSegments segments, counting the flat ones before its first and after its last key.
    static bool Qualifies(const AnimationCurve& curve);
    // False, with the form unchanged, when the curve does not qualify.
    bool Build(const AnimationCurve& curve, float scale);
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;

private:
    void ComputeFirstIntegrals();
    int FindSegment(float t) const;
};
