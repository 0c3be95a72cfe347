/*
 * Finds at most one surface per particle and bounces the particles that reach it.
 * FindPlaneCandidates or FindWorldCandidates has to fill `m_Candidates` from `m_First` on before
 * ApplyCollisions reads it; its slots run parallel to the particles. World candidates come from
 * raycasts for a window of particles and from the plane cache for the rest. ApplyCollisions checks
 * each candidate, hands real collisions to RespondToCollision and removes particles left too slow
 * or out of life. Planes and particles are in simulation space, while rays and cache lookups use
 * world space.
 */
#include "Particles/Modules/CollisionPass.h"

#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleHitLog.h"
#include "Particles/ParticleMainSettings.h"
#include "Particles/ParticleRunState.h"
#include "Particles/ParticleSystem.h"
#include "Physics/IRaycast.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace
{
constexpr float kNoCandidate = std::numeric_limits<float>::max();
constexpr float kWorldOffset = 1e-5f;
// A collision sub-emission is a burst of one tiny step.
constexpr float kCollisionEmissionStep = 0.0001f;
constexpr float kCollisionEmissionLength = 1.0f;
// Cached rays reach this many cells ahead, so that one hit serves the following steps.
constexpr float kCachedRayCells = 4.0f;

CollisionCandidate NoCandidate(bool collidesAlways, std::int32_t id)
{
    return {Vector3f::kZero, kNoCandidate, collidesAlways, id, id};
}
} // namespace

CollisionPass::CollisionPass(ParticleSystem& system, const ParticleMainSettings& settings, ParticleRunState& state,
                             ParticleBuffer& particles, const CollisionParameters& parameters, std::size_t first,
                             float dt)
    : m_System(system), m_Settings(settings), m_State(state), m_Particles(particles), m_Parameters(parameters),
      m_First(first), m_Dt(dt), m_Candidates(MemoryLabel::Particles)
{
    m_HasCandidates = m_Candidates.resize_uninitialized(particles.GetCount());
}

Vector3f CollisionPass::SegmentStart(std::size_t i) const
{
    // Steps back from where the particle is now, so it holds only after the particle has moved by
    // its total velocity over `m_Dt` and before a collision changes either.
    return m_Particles.place[i] - (m_Particles.motion[i] + m_Particles.extraMotion[i]) * m_Dt;
}

void CollisionPass::FindPlaneCandidates()
{
    const std::size_t count = m_Particles.GetCount();
    for (std::size_t i = m_First; i < count; ++i)
    {
        m_Candidates[i] = NoCandidate(false, 0);
        // The first plane within the radius wins, not the nearest.
        for (const Vector4f& plane : m_State.collisionPlanes)
        {
            const Vector3f normal(plane.x, plane.y, plane.z);
            // The distance is signed, so particles behind the plane count too. With normal (0, 1,
            // 0), w = -3 and radius 0.5, height 3.4 gives 0.4 and becomes a candidate, while
            // height 3.6 gives 0.6 and does not.
            if (Dot(normal, m_Particles.place[i]) + plane.w > m_Parameters.radius)
                continue;
            m_Candidates[i] = {normal, plane.w, false, 0, 0};
            ++m_PlaneCandidates;
            break;
        }
    }
}

void CollisionPass::FindWorldCandidates()
{
    const std::size_t count = m_Particles.GetCount();
    CollisionPlaneCache* cache = m_Parameters.cache;
    const std::size_t windowStart = cache != nullptr ? m_Parameters.windowStart : m_First;
    // With `m_First` 10, count 100, start 40 and budget 30, particles 40..69 get rays and the
    // other 60 are looked up. Capping the budget at the count keeps the sum from overflowing.
    const std::size_t windowEnd =
        cache != nullptr ? std::min(count, windowStart + std::min(m_Parameters.budget, count)) : count;
    m_RaysCast = windowEnd - windowStart;
    m_Lookups = (windowStart - m_First) + (count - windowEnd);

    if (windowEnd > windowStart)
    {
        const bool local = m_Settings.moveWithTransform;
        const float rayLength = std::max(m_Parameters.voxelSize, kCachedRayCells * m_Parameters.voxelSize);
        std::vector<RaycastSegment> rays(m_RaysCast);
        std::vector<SegmentHit> hits(m_RaysCast);
        for (std::size_t i = windowStart; i < windowEnd; ++i)
        {
            const Vector3f start = SegmentStart(i);
            Vector3f end = m_Particles.place[i];
            if (cache != nullptr)
            {
                const Vector3f travel = end - start;
                const float length = Magnitude(travel);
                // The ray is stretched to a fixed length along the travel, 2 units for cells of
                // 0.5; a particle that did not move gets a ray of no length, which avoids dividing
                // by 0.
                end = length > 0.0f ? start + travel * (rayLength / length) : start;
            }
            RaycastSegment& ray = rays[i - windowStart];
            ray.userData = static_cast<std::uint32_t>(i);
            ray.start = local ? m_State.localToWorld.MultiplyPoint3(start) : start;
            ray.end = local ? m_State.localToWorld.MultiplyPoint3(end) : end;
            // An uncached ray spans just this step's travel, so a hit on it is a collision by
            // itself. A longer cached ray may hit something further ahead, so ApplyCollisions has
            // to test for the crossing.
            m_Candidates[i] = NoCandidate(cache == nullptr, -1);
        }
        const int hitCount =
            m_Parameters.raycast->RaycastBatch(rays, hits.data(), m_Parameters.layerMask, cache != nullptr);
        for (int h = 0; h < std::clamp(hitCount, 0, static_cast<int>(hits.size())); ++h)
        {
            SegmentHit hit = hits[static_cast<std::size_t>(h)];
            if (hit.segmentIndex < 0 || static_cast<std::size_t>(hit.segmentIndex) >= rays.size())
                continue;
            if (local)
            {
                hit.point = m_State.worldToLocal.MultiplyPoint3(hit.point);
                hit.normal = m_State.worldToLocal.MultiplyVector3(hit.normal);
            }
            const RaycastSegment& ray = rays[static_cast<std::size_t>(hit.segmentIndex)];
            CollisionCandidate& candidate = m_Candidates[ray.userData];
            candidate.normal = hit.normal;
            candidate.distance = -Dot(hit.normal, hit.point);
            candidate.collider = hit.collider;
            candidate.body = hit.body;
            if (cache != nullptr)
            {
                const CollisionPlaneCache::Entry entry{
                    {candidate.normal.x, candidate.normal.y, candidate.normal.z, candidate.distance},
                    candidate.collider,
                    candidate.body};
                cache->Insert(ray.start, ray.end - ray.start, entry, m_Parameters.voxelSize);
            }
        }
    }
    // Done after the rays' hits were inserted, so planes found in this step can already serve the
    // other particles.
    if (windowStart != m_First)
        LookupCachedPlanes(m_First, windowStart);
    if (windowEnd != count)
        LookupCachedPlanes(windowEnd, count);
}

void CollisionPass::LookupCachedPlanes(std::size_t from, std::size_t to)
{
    const bool local = m_Settings.moveWithTransform;
    for (std::size_t i = from; i < to; ++i)
    {
        m_Candidates[i] = NoCandidate(false, -1);
        if (m_Parameters.cache == nullptr)
            continue;
        Vector3f start = SegmentStart(i);
        Vector3f end = m_Particles.place[i];
        if (local)
        {
            start = m_State.localToWorld.MultiplyPoint3(start);
            end = m_State.localToWorld.MultiplyPoint3(end);
        }
        if (const CollisionPlaneCache::Entry* entry =
                m_Parameters.cache->Find(start, end - start, m_Parameters.voxelSize))
        {
            m_Candidates[i] = {Vector3f(entry->plane[0], entry->plane[1], entry->plane[2]), entry->plane[3], false,
                               entry->collider, entry->body};
        }
    }
}

void CollisionPass::ApplyCollisions(bool isWorld)
{
    const float offset = isWorld ? kWorldOffset : m_Parameters.radius;
    std::size_t count = m_Particles.GetCount();
    for (std::size_t i = m_First; i < count;)
    {
        const CollisionCandidate candidate = m_Candidates[i];
        if (candidate.distance == kNoCandidate)
        {
            ++i;
            continue;
        }
        const Vector3f& n = candidate.normal;
        const Vector3f velocity = m_Particles.motion[i] + m_Particles.extraMotion[i];
        const Vector3f travel = velocity * m_Dt;
        Vector3f contact;
        if (isWorld)
        {
            const float approach = Dot(n, travel);
            // Moving away from the plane or along it: no crossing, and no point to divide by.
            if ((!candidate.collidesAlways && approach >= 0.0f) || approach == 0.0f)
            {
                ++i;
                continue;
            }
            const Vector3f start = m_Particles.place[i] - travel;
            // The share of the travel at which the plane is crossed: start height 2, travel -4 and
            // a plane at height 1 give -(2 - 1) / -4 = 0.25.
            const float t = -(Dot(n, start) + candidate.distance) / approach;
            if (!candidate.collidesAlways && (t < 0.0f || t > 1.0f))
            {
                ++i;
                continue;
            }
            contact = start + travel * t + n * offset;
        }
        else
        {
            const float s = Dot(n, m_Particles.place[i]) + candidate.distance;
            const float approach = Dot(n, velocity);
            if (s > offset || approach == 0.0f)
            {
                ++i;
                continue;
            }
            // Time along the velocity to where the particle touches at its radius, negative when
            // that lies behind it: s = 0.2, offset 0.5 and approach -3 give -0.1.
            const float t = -(s - offset) / approach;
            contact = m_Particles.place[i] + velocity * t;
        }
        RespondToCollision(i, contact, candidate, velocity);

        const Vector3f after = m_Particles.motion[i] + m_Particles.extraMotion[i];
        // Checked after the response, so a particle that dies here has already queued its
        // sub-emissions and logged its hit. With a kill speed of 0 the speed test never holds.
        if (m_Particles.remainingLife[i] < 0.0f || SqrMagnitude(after) < m_Parameters.minKillSpeedSquared)
        {
            // Mirrors the kill, which is expected to move the last particle into slot `i`; without
            // this the moved particle would be tested against the dead one's candidate.
            m_Candidates[i] = m_Candidates[count - 1];
            m_System.KillParticle(m_Particles, i);
            const std::size_t left = m_Particles.GetCount();
            // Killing always takes one particle; anything else would repeat this slot for ever.
            if (left >= count)
                break;
            count = left;
            continue;
        }
        ++i;
    }
    m_Particles.Resize(count);
}

void CollisionPass::RespondToCollision(std::size_t i, const Vector3f& contact, const CollisionCandidate& candidate,
                                       const Vector3f& velocity)
{
    const Vector3f& n = candidate.normal;
    const float k = m_Parameters.oneMinusDampen;
    const float keptBack = m_Parameters.oneMinusBounce;

    // The way past the contact is treated by the same rule as the velocity below, so position and
    // motion agree after the bounce.
    const Vector3f fromContact = m_Particles.place[i] - contact;
    const Vector3f reflected = (fromContact - n * (2.0f * Dot(n, fromContact))) * k;
    m_Particles.place[i] = contact + reflected - n * (keptBack * Dot(n, reflected));

    // Reflects, scales by dampen, then reduces the normal part: velocity (2, -4, 0) on normal (0,
    // 1, 0) with dampen 0.25 becomes (1.5, 3, 0), and bounce 0.5 makes it (1.5, 1.5, 0).
    const Vector3f bounced = (velocity - n * (2.0f * Dot(n, velocity))) * k;
    m_Particles.motion[i] = bounced - n * (keptBack * Dot(n, bounced)) - m_Particles.extraMotion[i];

    for (std::size_t slot = 0; slot < m_State.collisionSlots.size(); ++slot)
    {
        EmissionCarry carry;
        m_System.QueueSubEmission(carry, m_State.collisionSlots[slot], m_Particles, i, kSubEmitterCollision,
                                  static_cast<int>(slot), 0.0f, kCollisionEmissionStep, kCollisionEmissionLength);
    }

    // A share of the whole lifetime: with `totalLife` 5 and a loss of 0.2 each hit takes 1,
    // however little is left.
    m_Particles.remainingLife[i] -= m_Particles.totalLife[i] * m_Parameters.energyLoss;

    // Candidates from transform planes carry collider 0 and are not logged; the record holds the
    // velocity from before the bounce.
    if (m_Particles.LogsHits() && candidate.collider != 0)
    {
        ParticleHitRecord record{contact, n, velocity, candidate.collider, candidate.body};
        if (m_Settings.moveWithTransform)
        {
            record.position = m_State.localToWorld.MultiplyPoint3(record.position);
            record.normal = m_State.localToWorld.MultiplyVector3(record.normal);
            record.velocity = m_State.localToWorld.MultiplyVector3(record.velocity);
        }
        m_Particles.hitLog.Add(record);
    }
}
