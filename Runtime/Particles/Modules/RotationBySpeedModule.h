// The spin of particles over their speed. Not built yet: it reads only its switch and does nothing.
#pragma once

#include "Particles/ParticleSystemModule.h"

#include <cstddef>

class ParticleBuffer;
class ParticleSystem;
struct ParticleMainSettings;
struct ParticleRunState;

class RotationBySpeedModule final : public ParticleSystemModule
{
public:
    RotationBySpeedModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "RotationBySpeedModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        // Not built yet: stays off whatever is stored.
        enabled = false;
    }

    void Validate();
    void AddSpinBySpeed(ParticleBuffer& particles, std::size_t first, std::size_t end) const;
};
