// The fast closed form of a curve of at most three keys from time 0 to 1: two cubic segments that meet at `split`.
// Built on the main thread when settings are read; evaluated on any thread.
#pragma once

#include "Core/Math/AnimationCurve.h"

#include <array>

struct TwoSegmentCubic
{
    // a, b, c and d of a*u^3 + b*u^2 + c*u + d, u counted from each segment's start.
    std::array<std::array<float, 4>, 2> segments{};
    float split = 1.0f;
    // Set by DoubleIntegrate: the integral of segment 0 over [0, split].
    float integralConstant = 0.0f;

    // False, with the form unchanged, when `curve` has more than three keys or does not span 0 to 1.
    bool Build(const AnimationCurve& curve, float scale);
    float Evaluate(float t) const;

    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;
};
