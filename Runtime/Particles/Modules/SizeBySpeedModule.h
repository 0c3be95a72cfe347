// The size of particles over their speed. Not built yet: it reads only its switch and does nothing.
#pragma once

#include "Particles/MinMaxCurve.h"
#include "Particles/ParticleSystemModule.h"

#include <cstddef>
#include <span>

class ParticleBuffer;
class ParticleSystem;
struct ParticleMainSettings;
struct ParticleRunState;

class SizeBySpeedModule final : public ParticleSystemModule
{
public:
    SizeBySpeedModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "SizeBySpeedModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        // Not built yet: stays off whatever is stored.
        enabled = false;
    }

    void Validate();
    void ScaleSizesBySpeed(const ParticleBuffer& particles, std::span<float> sizes, std::size_t first,
                           std::size_t end) const;

    MinMaxCurve curve;
};
