// Particles bouncing off planes or the colliders of the physics world. Not built yet: it reads only its switch and does
// nothing.
#pragma once

#include "Particles/ParticleSystemModule.h"

#include <cstddef>
#include <cstdint>

class ParticleBuffer;
class ParticleSystem;
struct ParticleMainSettings;
struct ParticleRunState;

class CollisionModule final : public ParticleSystemModule
{
public:
    CollisionModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "CollisionModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        // Not built yet: stays off whatever is stored.
        enabled = false;
    }

    void Validate();
    void BuildPlanes(ParticleRunState& state, const ParticleMainSettings& settings);
    static void ReleasePlanes(ParticleRunState& state);
    void Collide(ParticleSystem& system, const ParticleMainSettings& settings, ParticleRunState& state,
                 ParticleBuffer& particles, std::size_t first, float dt);

    std::int32_t type = 0;
    std::int32_t quality = 0;
    bool collisionMessages = false;
};
