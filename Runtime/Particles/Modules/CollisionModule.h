// Particles bouncing off up to six planes given by scene transforms, or off the colliders of the physics world. Once
// per sub-step, after the particles have moved, each particle gets at most one candidate surface; a particle that
// reaches it is reflected with the module's dampen and bounce, loses a share of its life, fires the collision
// sub-emitters and dies when it became too slow or ran out of life. World collision raycasts from a per-frame budget
// and, at qualities above 0, remembers the planes it hit per cell of space, so that the particles not raycast in a
// step still collide with what was found before. World hits are logged for the collision message.
//
// The planes are built on the main thread before the step and freed after it; the collision itself runs in the
// system's update job and touches only this system's particles, run state and plane cache.
#pragma once

#include "Core/Containers/CollisionPlaneCache.h"
#include "Objects/BitField.h"
#include "Objects/PPtr.h"
#include "Objects/Transform.h"
#include "Particles/ParticleSystemModule.h"

#include <array>
#include <cstddef>
#include <cstdint>

class ParticleBuffer;
class ParticleSystem;
struct ParticleMainSettings;
struct ParticleRunState;

class CollisionModule final : public ParticleSystemModule
{
public:
    static constexpr int kPlaneCount = 6;
    static constexpr float kMinParticleRadius = 0.01f;
    // The plane cache's cells are never smaller than this.
    static constexpr float kMinVoxelSize = 1e-4f;

    enum Type : std::int32_t
    {
        kPlanes = 0,
        kWorld = 1,
    };

    CollisionModule() : ParticleSystemModule(false) { collidesWith.m_Bits = ~0u; }

    static constexpr const char* GetTypeString() { return "CollisionModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(type, "type");
        transfer.Transfer(planes[0], "plane0");
        transfer.Transfer(planes[1], "plane1");
        transfer.Transfer(planes[2], "plane2");
        transfer.Transfer(planes[3], "plane3");
        transfer.Transfer(planes[4], "plane4");
        transfer.Transfer(planes[5], "plane5");
        transfer.Transfer(dampen, "dampen");
        transfer.Transfer(bounce, "bounce");
        transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
        transfer.Transfer(minKillSpeed, "minKillSpeed");
        transfer.Transfer(particleRadius, "particleRadius");
        transfer.Align();
        transfer.Transfer(collidesWith, "collidesWith");
        transfer.Transfer(quality, "quality");
        transfer.Align();
        transfer.Transfer(voxelSize, "voxelSize");
        transfer.Transfer(collisionMessages, "collisionMessages");
    }

    // Brings the factors into range and keeps the cache's cells from vanishing; run after every read.
    void Validate();
    // The step's plane equations from the plane transforms that are loaded, in simulation space. Main thread.
    void BuildPlanes(ParticleRunState& state, const ParticleMainSettings& settings);
    static void ReleasePlanes(ParticleRunState& state);
    // Collides particles [first, count) that moved by their velocity over `dt`.
    void Collide(ParticleSystem& system, const ParticleMainSettings& settings, ParticleRunState& state,
                 ParticleBuffer& particles, std::size_t first, float dt);

    const CollisionPlaneCache& GetPlaneCache() const { return m_Cache; }

    std::int32_t type = kPlanes;
    // Each plane passes through its transform's position with the transform's up axis as normal.
    std::array<PPtr<Transform>, kPlaneCount> planes;
    // Share of the velocity lost at every collision.
    float dampen = 0.0f;
    // Factor of the normal velocity kept, reversed, at every collision.
    float bounce = 1.0f;
    // Share of the start lifetime taken from the remaining life at every collision.
    float energyLossOnCollision = 0.0f;
    float minKillSpeed = 0.0f;
    // Distance from a plane at which a particle collides.
    float particleRadius = kMinParticleRadius;
    BitField collidesWith;
    // 0 raycasts every particle each step; above, the budget, the plane cache and static colliders only.
    std::int32_t quality = 0;
    float voxelSize = 0.5f;
    bool collisionMessages = false;

private:
    CollisionPlaneCache m_Cache;
};
