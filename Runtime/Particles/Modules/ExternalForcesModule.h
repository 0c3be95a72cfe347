// The force sources of the world acting on particles. Not built yet: it reads only its switch and does nothing.
#pragma once

#include "Particles/ParticleSystemModule.h"

#include <cstddef>

class ParticleBuffer;
class ParticleSystem;
struct ParticleMainSettings;
struct ParticleRunState;

class ExternalForcesModule final : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "ExternalForcesModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        // Not built yet: stays off whatever is stored.
        enabled = false;
    }

    void GatherSources(const ParticleMainSettings& settings, ParticleRunState& state);
    static void ReleaseSources(ParticleRunState& state);
    void AddForces(const ParticleMainSettings& settings, const ParticleRunState& state, ParticleBuffer& particles,
                   std::size_t first, std::size_t end, float dt) const;
};
