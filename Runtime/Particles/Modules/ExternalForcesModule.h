// The world's force sources acting on particles: directional sources push every particle along their forward axis,
// spherical ones pull particles toward their centre, weaker toward their rim. The sources are copied from the wind-zone
// list on the main thread at the start of a step, so the update job reads only that copy. Runs in the system's update.
#pragma once

#include "Particles/ParticleSystemModule.h"

#include <cstddef>

class ParticleBuffer;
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
        transfer.Transfer(multiplier, "multiplier");
    }

    // Copies the listed sources, with their pulse at the current time, into the step's table. Main thread.
    void GatherSources(const ParticleMainSettings& settings, ParticleRunState& state);
    // Frees the step's table.
    static void ReleaseSources(ParticleRunState& state);
    // Applies the step's sources to the motion of particles [first, end).
    void AddForces(const ParticleMainSettings& settings, const ParticleRunState& state, ParticleBuffer& particles,
                   std::size_t first, std::size_t end, float dt) const;

    // Scales every source's strength.
    float multiplier = 1.0f;
};
