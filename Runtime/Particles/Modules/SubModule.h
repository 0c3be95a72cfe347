// The particle systems this one drives from its particles: at birth, on collision and at death. Not built yet: it reads
// only its switch and does nothing.
#pragma once

#include "Particles/ParticleSubEmitters.h"
#include "Particles/ParticleSystemModule.h"

#include <cstddef>

class ParticleBuffer;
class ParticleSystem;
struct ParticleMainSettings;
struct ParticleRunState;

class SubModule final : public ParticleSystemModule
{
public:
    SubModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "SubModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        // Not built yet: stays off whatever is stored.
        enabled = false;
    }

    int GetBirthSubEmitters(SubEmitterList& out) const;
    int GetCollisionSubEmitters(SubEmitterList& out) const;
    int GetDeathSubEmitters(SubEmitterList& out) const;
    int GetAllSubEmitters(SubEmitterList6& out) const;
    int CountSubEmitters(int kind) const;
    void EmitFromLivingParticles(ParticleSystem& system, const ParticleMainSettings& settings, ParticleRunState& state,
                                 ParticleBuffer& particles, std::size_t first, std::size_t end, float dt);
};
