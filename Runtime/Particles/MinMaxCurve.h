// A float that varies over a particle's normalised age: a constant, a curve, a random choice between two curves or
// between two constants, all times `scalar`. Curves that qualify are evaluated through their two-segment closed
// forms. Plain data: read and built on the main thread, evaluated on any thread.
#pragma once

#include "Core/Math/AnimationCurve.h"
#include "Particles/TwoSegmentCubic.h"

#include <cstdint>

enum MinMaxCurveState : std::int16_t
{
    kMinMaxConstant = 0,
    kMinMaxCurve = 1,
    kMinMaxRandomBetweenCurves = 2,
    kMinMaxRandomBetweenConstants = 3,
};

class MinMaxCurve
{
public:
    MinMaxCurve();

    static constexpr const char* GetTypeString() { return "MinMaxCurve"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(scalar, "scalar");
        transfer.Transfer(maxCurve, "maxCurve");
        transfer.Transfer(minCurve, "minCurve");
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
        if constexpr (TransferFunction::IsReading())
            m_IsOptimized = BuildTwoSegmentForms();
    }

    // The value at age `t` with the random `r` in [0, 1].
    float Evaluate(float t, float r) const;
    // Rebuilds both closed forms; true when both curves qualify.
    bool BuildTwoSegmentForms();

    float scalar = 1.0f;
    std::int16_t minMaxState = kMinMaxConstant;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;

    bool IsOptimized() const { return m_IsOptimized; }

private:
    bool UsesMinCurve() const
    {
        return minMaxState == kMinMaxRandomBetweenCurves || minMaxState == kMinMaxRandomBetweenConstants;
    }

    TwoSegmentCubic m_MaxForm;
    TwoSegmentCubic m_MinForm;
    bool m_IsOptimized = false;
};
