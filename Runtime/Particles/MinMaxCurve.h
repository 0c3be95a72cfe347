// A float that varies over a particle's normalised age: a constant, a curve, a random choice between two curves or
// between two constants, all times `scalar`. Curves that qualify are evaluated through their two-segment closed
// forms. Plain data: read and built on the main thread, evaluated on any thread.
#pragma once

#include "Core/Math/AnimationCurve.h"
#include "Particles/SegmentedCubic.h"
#include "Particles/TwoSegmentCubic.h"

#include <cstdint>

enum MinMaxCurveState : std::int16_t
{
    kMinMaxConstant = 0,
    kMinMaxCurve = 1,
    kMinMaxRandomBetweenCurves = 2,
    kMinMaxRandomBetweenConstants = 3,
};

// The lowest and highest value of something over 0..1.
struct ParticleRange
{
    float lowest = 0.0f;
    float highest = 0.0f;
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
    // Whether the curves in use fit the segmented form.
    bool CanUseSegmentedForm() const;
    // The segmented forms of the max and the min curve in use, times `scalar`; false when one does not fit.
    bool BuildSegmentedForms(SegmentedCubic& maxForm, SegmentedCubic& minForm) const;

    // The value's range over 0..1 (a curve without keys counts as 0).
    ParticleRange GetRange() const;
    // The ranges over 0..1 of the first and the second integral of the value.
    ParticleRange GetIntegralRange() const;
    ParticleRange GetDoubleIntegralRange() const;
    const TwoSegmentCubic& GetMaxForm() const { return m_MaxForm; }
    const TwoSegmentCubic& GetMinForm() const { return m_MinForm; }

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
