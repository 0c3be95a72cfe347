// The spin of particles over their life. Not built yet: it reads only its switch and does nothing.
#pragma once

#include "Particles/ParticleSystemModule.h"

#include <cstddef>

class ParticleBuffer;
class ParticleSystem;
struct ParticleMainSettings;
struct ParticleRunState;

class RotationModule final : public ParticleSystemModule
{
public:
    RotationModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "RotationModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        // Not built yet: stays off whatever is stored.
        enabled = false;
    }

    void AddSpin(ParticleBuffer& particles, std::size_t first, std::size_t end) const;
    void AddIntegratedRotation(ParticleBuffer& particles) const;
    bool CanUseSegmentedForm() const;
};
