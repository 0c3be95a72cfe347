/*
 * Prepares and drives one collision step for a particle system. BuildPlanes fills the run state's
 * plane list, Collide turns the module's settings into parameters for a CollisionPass, and
 * ReleasePlanes frees the list again. Collide first lets the pass find candidate surfaces and then
 * applies the collisions. It keeps the raycast budget and cursor in the run state, so that a later
 * step goes on where this one stopped.
 */
#include "Particles/Modules/CollisionModule.h"

#include "Core/Math/Quaternionf.h"
#include "Objects/Transform.h"
#include "Particles/Modules/CollisionPass.h"
#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleMainSettings.h"
#include "Particles/ParticleRunState.h"
#include "Physics/IRaycast.h"

#include <cmath>

namespace
{
// Brings `value` into [low, high]; a value that is not a number takes `low`.
float ClampFactor(float value, float low, float high)
{
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}
} // namespace

void CollisionModule::Validate()
{
    dampen = ClampFactor(dampen, 0.0f, 1.0f);
    bounce = ClampFactor(bounce, 0.0f, 2.0f);
    energyLossOnCollision = ClampFactor(energyLossOnCollision, 0.0f, 1.0f);
    if (!(particleRadius >= kMinParticleRadius))
        particleRadius = kMinParticleRadius;
    // Cells of no size would divide by zero; a size that is not finite takes the default.
    if (!std::isfinite(voxelSize))
        voxelSize = CollisionModule().voxelSize;
    else if (voxelSize < kMinVoxelSize)
        voxelSize = kMinVoxelSize;
}

void CollisionModule::BuildPlanes(ParticleRunState& state, const ParticleMainSettings& settings)
{
    const Matrix4x4f& toSimulation = settings.moveWithTransform ? state.worldToLocal : Matrix4x4f::kIdentity;
    state.collisionPlanes.clear_dealloc();
    for (const PPtr<Transform>& reference : planes)
    {
        const Transform* transform = reference.GetIfLoaded();
        if (transform == nullptr)
            continue;
        const Vector3f up = RotateVector(transform->GetRotation(), Vector3f::kYAxis);
        const Vector3f normal = toSimulation.MultiplyVector3(up);
        // Chosen so that Dot(normal, p) + distance is 0 on the plane: up (0, 1, 0) at height 3
        // gives -3, and a point at height 5 then scores 2.
        const float distance = -Dot(normal, toSimulation.MultiplyPoint3(transform->GetPosition()));
        // The matrix may scale the normal, so normal and distance are divided by the same length,
        // which keeps the plane and makes the score a true distance.
        const float length = Magnitude(normal);
        state.collisionPlanes.push_back(
            Vector4f(normal.x / length, normal.y / length, normal.z / length, distance / length));
    }
}

void CollisionModule::ReleasePlanes(ParticleRunState& state)
{
    state.collisionPlanes.clear_dealloc();
}

void CollisionModule::Collide(ParticleSystem& system, const ParticleMainSettings& settings, ParticleRunState& state,
                              ParticleBuffer& particles, std::size_t first, float dt)
{
    const std::size_t count = particles.GetCount();
    if (count <= first)
        return;
    particles.SetLogsHits(collisionMessages);

    CollisionParameters parameters;
    parameters.oneMinusBounce = 1.0f - bounce;
    parameters.energyLoss = energyLossOnCollision;
    parameters.minKillSpeedSquared = minKillSpeed * minKillSpeed;
    parameters.radius = particleRadius;
    parameters.oneMinusDampen = 1.0f - dampen;
    parameters.cache = quality > 0 ? &m_Cache : nullptr;
    parameters.raycast = GetRaycastInterface();
    parameters.budget = static_cast<std::size_t>(std::max(state.stepRaycastBudget, 0));
    const auto cursor = static_cast<std::size_t>(std::max(state.raycastCursor, 0));
    // With 100 particles from 0 and a budget of 30, a cursor at 90 casts for 90..99 when the cache
    // is in use; the stored cursor becomes 120, so the next step starts again at `first` if the
    // count is still 100.
    parameters.windowStart = cursor >= count ? first : std::max(cursor, first);
    parameters.voxelSize = voxelSize;
    parameters.layerMask = collidesWith.m_Bits;

    CollisionPass pass(system, settings, state, particles, parameters, first, dt);
    if (!pass.HasCandidates())
        return;
    if (type == kPlanes)
        pass.FindPlaneCandidates();
    else if (parameters.raycast != nullptr)
        pass.FindWorldCandidates();

    const std::size_t cursorAfter = parameters.windowStart + parameters.budget;
    state.raycastCursor = static_cast<std::int32_t>(std::min<std::size_t>(cursorAfter, INT32_MAX));
    const std::size_t rays = pass.GetRaysCast();
    // Without a cache the rays can outnumber the budget, so the rest is set to 0 rather than
    // letting the unsigned subtraction wrap.
    state.stepRaycastBudget = rays >= parameters.budget ? 0 : static_cast<std::int32_t>(parameters.budget - rays);
    // Also ends a world step that had no raycast interface: no candidate was written then, and
    // ApplyCollisions would read uninitialised slots.
    if (rays + pass.GetLookups() + pass.GetPlaneCandidates() == 0)
        return;
    pass.ApplyCollisions(type != kPlanes);
    if (particles.LogsHits())
        particles.hitLog.SortCurrent();
}
