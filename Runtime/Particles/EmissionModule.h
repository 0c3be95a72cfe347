// How many particles a system emits between two moments of its cycle: a rate over time or over the emitter's travel,
// with the remainder carried from step to step, and up to four bursts at fixed cycle times. Settings are read on the
// main thread; counting runs in the system's update job.
#pragma once

#include "Core/Math/Vector3f.h"
#include "Particles/MinMaxCurve.h"
#include "Particles/ParticleSystemModule.h"

#include <cstdint>

// The emission's remainder between steps.
struct EmissionCarry
{
    float interval = 0.0f;
    // In [0, 1).
    float fraction = 0.0f;
};

struct EmissionCount
{
    std::uint32_t total = 0;
    // The part of `total` that the rate gave; the bursts are the rest.
    std::uint32_t fromRate = 0;
};

class EmissionModule final : public ParticleSystemModule
{
public:
    static constexpr int kMaxBursts = 4;

    enum Type : std::int32_t
    {
        kOverTime = 0,
        kOverDistance = 1,
    };

    EmissionModule();

    static constexpr const char* GetTypeString() { return "EmissionModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Clamps what was read: no negative rate or burst time, at most kMaxBursts bursts.
    void Validate();

    // The particles of the cycle stretch [t0, t1), which wrapped when t1 < t0; `cycleLength` is the cycle's duration.
    EmissionCount CountEmission(EmissionCarry& carry, const Vector3f& emitterVelocity, float t0, float t1, float dt,
                                float cycleLength) const;
    // The sum of the bursts at times in [t0, t1).
    std::uint32_t CountBursts(float t0, float t1) const;

    std::int32_t type = kOverTime;
    MinMaxCurve rate;
    float burstTimes[kMaxBursts] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::uint16_t burstCounts[kMaxBursts] = {30, 30, 30, 30};
    std::uint8_t burstCount = 0;
};

template <class TransferFunction>
void EmissionModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(type, "m_Type");
    transfer.Transfer(rate, "rate");
    transfer.Transfer(burstCounts[0], "cnt0");
    transfer.Transfer(burstCounts[1], "cnt1");
    transfer.Transfer(burstCounts[2], "cnt2");
    transfer.Transfer(burstCounts[3], "cnt3");
    transfer.Transfer(burstTimes[0], "time0");
    transfer.Transfer(burstTimes[1], "time1");
    transfer.Transfer(burstTimes[2], "time2");
    transfer.Transfer(burstTimes[3], "time3");
    transfer.Transfer(burstCount, "m_BurstCount");
    transfer.Align();
}
