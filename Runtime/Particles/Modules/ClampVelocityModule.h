// Limits how fast particles move: either the speed is held under one limit curve, or each axis under its own, the
// limits varying over the particle's normalised age. "dampen" is the share of the excess removed in each step. Only
// `motion` changes, so that the total velocity (with the step's `extraMotion`) ends at the limited value. Runs in the
// system's update.
#pragma once

#include "Particles/MinMaxCurve.h"
#include "Particles/ParticleSystemModule.h"

#include <cstddef>
#include <cstdint>

class ParticleBuffer;
struct ParticleMainSettings;
struct ParticleRunState;

class ClampVelocityModule final : public ParticleSystemModule
{
public:
    static constexpr std::uint32_t kLimitSalt = 0x13371337u;

    ClampVelocityModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "ClampVelocityModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(magnitude, "magnitude");
        transfer.Transfer(separateAxis, "separateAxis");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
        transfer.Transfer(dampen, "dampen");
    }

    // "dampen" within 0..1, no negative limits.
    void Validate();
    void ClampVelocities(const ParticleMainSettings& settings, const ParticleRunState& state, ParticleBuffer& particles,
                         std::size_t first, std::size_t end) const;

    // `c` (not negative) held under `limit`, removing the share `dampen` of the excess.
    static float Limit(float c, float limit, float dampen)
    {
        return c > limit ? limit * dampen + c * (1.0f - dampen) : c;
    }

    // Per-axis limits, used with "separateAxis".
    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    // The speed limit, used without "separateAxis".
    MinMaxCurve magnitude;
    bool separateAxis = false;
    // The per-axis limits apply to world axes, else to the system's own.
    bool inWorldSpace = false;
    float dampen = 1.0f;

private:
    void ClampSpeeds(ParticleBuffer& particles, std::size_t first, std::size_t end) const;
    void ClampAxes(const ParticleMainSettings& settings, const ParticleRunState& state, ParticleBuffer& particles,
                   std::size_t first, std::size_t end) const;
};
