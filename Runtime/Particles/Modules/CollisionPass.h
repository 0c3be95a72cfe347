// One collision pass of a system over the particles of one sub-step: at most one candidate surface per particle,
// found against the step's planes or by raycasts and the plane cache, then the response of every particle that
// reaches its candidate. Lives for the pass only; runs where the system's update runs.
#pragma once

#include "Core/Containers/CollisionPlaneCache.h"
#include "Core/Containers/dynamic_array.h"
#include "Core/Math/Vector3f.h"

#include <cstddef>
#include <cstdint>

class IRaycast;
class ParticleBuffer;
class ParticleSystem;
struct ParticleMainSettings;
struct ParticleRunState;

struct CollisionParameters
{
    float oneMinusBounce = 0.0f;
    float energyLoss = 0.0f;
    float minKillSpeedSquared = 0.0f;
    float radius = 0.0f;
    float oneMinusDampen = 1.0f;
    // Null without a cache (quality 0).
    CollisionPlaneCache* cache = nullptr;
    IRaycast* raycast = nullptr;
    std::size_t budget = 0;
    std::size_t windowStart = 0;
    float voxelSize = 0.5f;
    std::uint32_t layerMask = ~0u;
};

struct CollisionCandidate
{
    Vector3f normal;
    // The largest float: no candidate.
    float distance = 0.0f;
    // The particle collides whenever it has the candidate, not only when it crosses the plane in this step.
    bool collidesAlways = false;
    std::int32_t collider = 0;
    std::int32_t body = 0;
};

class CollisionPass
{
public:
    CollisionPass(ParticleSystem& system, const ParticleMainSettings& settings, ParticleRunState& state,
                  ParticleBuffer& particles, const CollisionParameters& parameters, std::size_t first, float dt);

    // False when there was no memory for the candidates: then the pass must not run.
    bool HasCandidates() const { return m_HasCandidates; }
    void FindPlaneCandidates();
    void FindWorldCandidates();
    void ApplyCollisions(bool isWorld);

    std::size_t GetRaysCast() const { return m_RaysCast; }
    std::size_t GetLookups() const { return m_Lookups; }
    std::size_t GetPlaneCandidates() const { return m_PlaneCandidates; }

private:
    // Where particle i was at the start of the step, and where it is now.
    Vector3f SegmentStart(std::size_t i) const;
    void LookupCachedPlanes(std::size_t from, std::size_t to);
    void RespondToCollision(std::size_t i, const Vector3f& contact, const CollisionCandidate& candidate,
                            const Vector3f& velocity);

    ParticleSystem& m_System;
    const ParticleMainSettings& m_Settings;
    ParticleRunState& m_State;
    ParticleBuffer& m_Particles;
    const CollisionParameters& m_Parameters;
    std::size_t m_First;
    float m_Dt;
    dynamic_array<CollisionCandidate> m_Candidates;
    bool m_HasCandidates = false;
    std::size_t m_RaysCast = 0;
    std::size_t m_Lookups = 0;
    std::size_t m_PlaneCandidates = 0;
};
