// A limit on the speed of particles, with damping. Not built yet: it reads only its switch and does nothing.
#pragma once

#include "Particles/ParticleSystemModule.h"

#include <cstddef>

class ParticleBuffer;
class ParticleSystem;
struct ParticleMainSettings;
struct ParticleRunState;

class ClampVelocityModule final : public ParticleSystemModule
{
public:
    ClampVelocityModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "ClampVelocityModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        // Not built yet: stays off whatever is stored.
        enabled = false;
    }

    void Validate();
    void ClampVelocities(const ParticleMainSettings& settings, const ParticleRunState& state, ParticleBuffer& particles,
                         std::size_t first, std::size_t end) const;
};
