// Rotation over a particle's speed: a rotational speed from a curve over the particle's speed mapped from "range"
// into 0..1, added to its spin in every step. Runs in the system's update, last in the module pass.
#pragma once

#include "Core/Math/Vector2f.h"
#include "Particles/MinMaxCurve.h"
#include "Particles/ParticleSystemModule.h"

#include <cstddef>
#include <cstdint>

class ParticleBuffer;

class RotationBySpeedModule final : public ParticleSystemModule
{
public:
    static constexpr std::uint32_t kCurveSalt = 0xDEC4AEA1u;
    static constexpr float kMinRangeWidth = 0.001f;

    RotationBySpeedModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "RotationBySpeedModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range");
    }

    // Keeps the range's high end above its low end.
    void Validate();
    // Adds to the spin of particles [first, end); nothing when the buffer keeps no spin.
    void AddSpinBySpeed(ParticleBuffer& particles, std::size_t first, std::size_t end) const;

    MinMaxCurve curve;
    Vector2f range{0.0f, 1.0f};
};
