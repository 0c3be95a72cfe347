// The world collider of the older particle path: particles that would pass through a collider this frame bounce off
// it, lose energy, and die when they become too slow; hits can send "OnParticleCollision". Main thread.
#pragma once

#include "Core/Containers/dynamic_array.h"
#include "Objects/Component.h"
#include "Particles/Modules/Legacy/LegacyParticle.h"

#include <cstdint>

class WorldParticleCollider final : public Component
{
    DECLARE_OBJECT_CLASS_WITH_ID(WorldParticleCollider, Component, static_cast<ClassID>(76), false)

public:
    explicit WorldParticleCollider(MemoryLabel label) : Super(label) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    void Collide(dynamic_array<LegacyParticle>& particles, LegacyParticleState& state, float dt);

    // A particle slower than this after a bounce dies.
    float minKillVelocity = 0.0f;
    float bounceFactor = 1.0f;
    float collisionEnergyLoss = 0.0f;
    std::uint32_t collidesWith = ~0u;
    bool sendCollisionMessage = false;
};
