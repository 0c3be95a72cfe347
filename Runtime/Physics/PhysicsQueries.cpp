// The questions scripts and widgets put to the physics world: rays and swept capsules, each tested against every
// collider's exact shape at its pose of this moment.
#include "Physics/PhysicsManager.h"

#include "Objects/GameObject.h"
#include "Physics/Collider.h"

#include <cmath>
#include <limits>

namespace
{
// How far a capsule sweep of unbounded distance goes.
constexpr float kUnboundedSweep = 1000000.0f;

// A collider without a game object has no layer and is never met. The layer number picks one bit
// of the mask: layer 5 with mask 0x20 shifts to 1 and passes, layer 4 shifts to 2, whose lowest
// bit is 0, and fails. The `& 31u` keeps the shift below the width of the mask.
bool InLayerMask(const Collider& collider, std::uint32_t layerMask)
{
    const GameObject* gameObject = collider.GetGameObject();
    return gameObject != nullptr && (layerMask >> (gameObject->GetLayer() & 31u) & 1u) != 0 &&
           !collider.IsHiddenFromRaycasts();
}
} // namespace

// Hands `visit` one hit for each collider the ray meets, in world order and not by distance.
// `visit` returns true to go on and false to end the walk.
template <class Visit>
void PhysicsManager::VisitHits(const PhysicsRay& ray, float distance, std::uint32_t layerMask, Visit&& visit) const
{
    if (std::isnan(distance))
        return;
    // The shape tests get a finite number even for an unbounded ray.
    const float maxDistance = std::isinf(distance) ? std::numeric_limits<float>::max() : distance;
    // A copy: a collider may leave the world while its hit is handled.
    const std::vector<Collider*> colliders = Collider::GetWorldColliders();
    for (Collider* collider : colliders)
    {
        if (!InLayerMask(*collider, layerMask))
            continue;
        // Made afresh for each collider, so no field of an earlier hit carries over.
        RaycastHit hit;
        if (collider->RaycastShape(ray, maxDistance, hit) && !visit(hit))
            return;
    }
}

bool PhysicsManager::Raycast(const PhysicsRay& ray, float distance, RaycastHit& hit, std::uint32_t layerMask) const
{
    bool found = false;
    VisitHits(ray, distance, layerMask, [&](const RaycastHit& candidate) {
        // The strict comparison keeps the earlier collider when two hits are equally far. `hit`
        // stays as the caller left it when nothing is met.
        if (!found || candidate.distance < hit.distance)
            hit = candidate;
        found = true;
        return true;
    });
    return found;
}

const std::vector<RaycastHit>& PhysicsManager::RaycastAll(const PhysicsRay& ray, float distance,
                                                          std::uint32_t layerMask)
{
    m_RaycastAllHits.clear();
    VisitHits(ray, distance, layerMask, [&](const RaycastHit& candidate) {
        m_RaycastAllHits.push_back(candidate);
        return true;
    });
    return m_RaycastAllHits;
}

bool PhysicsManager::RaycastAny(const PhysicsRay& ray, float distance, std::uint32_t layerMask) const
{
    bool found = false;
    VisitHits(ray, distance, layerMask, [&](const RaycastHit&) {
        found = true;
        // One hit settles the answer, so the remaining colliders are not tested.
        return false;
    });
    return found;
}

bool PhysicsManager::CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius,
                                 const Vector3f& direction, float distance, RaycastHit& hit,
                                 std::uint32_t layerMask) const
{
    if (std::isnan(distance) || !std::isfinite(radius) || radius < 0.0f)
        return false;
    const CapsuleSweep sweep{point1, point2, radius, direction, std::isinf(distance) ? kUnboundedSweep : distance};
    bool found = false;
    const std::vector<Collider*> colliders = Collider::GetWorldColliders();
    for (const Collider* collider : colliders)
    {
        RaycastHit candidate;
        // The layer test comes first because it costs far less than the sweep.
        if (!InLayerMask(*collider, layerMask) || !collider->SweepCapsule(sweep, candidate))
            continue;
        if (!found || candidate.distance < hit.distance)
            hit = candidate;
        found = true;
    }
    return found;
}
