// Rotation over a particle's life: a rotational speed from a curve over the particle's normalised age, added to its
// spin in every step (the step clears spin first, so the value is a speed, not a sum). For a system replayed from its
// start, the integral of the curve over the particle's life so far is added to its angle instead. Runs in the
// system's update.
#pragma once

#include "Particles/MinMaxCurve.h"
#include "Particles/ParticleSystemModule.h"

#include <cstddef>
#include <cstdint>

class ParticleBuffer;

class RotationModule final : public ParticleSystemModule
{
public:
    static constexpr std::uint32_t kCurveSalt = 0x6AED452Eu;

    RotationModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "RotationModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(curve, "curve");
    }

    // Adds to the spin of particles [first, end); nothing when the buffer keeps no spin.
    void AddSpin(ParticleBuffer& particles, std::size_t first, std::size_t end) const;
    // Adds to every particle's angle the rotation it has gained since its birth.
    void AddIntegratedRotation(ParticleBuffer& particles) const;
    // Whether the replay can integrate the curve.
    bool CanUseSegmentedForm() const { return curve.IsOptimized() || curve.CanUseSegmentedForm(); }

    MinMaxCurve curve;
};
