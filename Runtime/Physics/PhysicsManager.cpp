#include "Physics/PhysicsManager.h"

#include "Objects/GameObject.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/ObjectClass.h"
#include "Objects/Transfer/Transfers.h"
#include "Physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

PhysicsManager::PhysicsManager(MemoryLabel label) : Super(label)
{
    m_LayerCollisionMatrix.fill(kAllLayers);
}

template <class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity");
    transfer.Transfer(m_BounceThreshold, "m_BounceThreshold");
    transfer.Transfer(m_SleepVelocity, "m_SleepVelocity");
    transfer.Transfer(m_SleepAngularVelocity, "m_SleepAngularVelocity");
    transfer.Transfer(m_MaxAngularVelocity, "m_MaxAngularVelocity");
    transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
    int solverIterations = m_SolverIterationCount;
    transfer.Transfer(solverIterations, "m_SolverIterationCount");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    std::vector<std::uint32_t> matrix(m_LayerCollisionMatrix.begin(), m_LayerCollisionMatrix.end());
    transfer.Transfer(matrix, "m_LayerCollisionMatrix");
    if constexpr (TransferFunction::IsReading())
    {
        m_SolverIterationCount = std::clamp(solverIterations, 1, 100);
        SetLayerCollisionMatrix(matrix);
    }
}

INSTANTIATE_OBJECT_TRANSFER(PhysicsManager);

void PhysicsManager::ResetDefaults()
{
    m_Gravity = {0.0f, -9.81f, 0.0f};
    m_LayerCollisionMatrix.fill(kAllLayers);
    m_SolverIterationCount = 6;
    m_MinPenetrationForPenalty = 0.01f;
}

bool PhysicsManager::GetLayersCollide(int a, int b) const
{
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount)
        return false;
    return (m_LayerCollisionMatrix[std::min(a, b)] >> std::max(a, b) & 1u) != 0;
}

void PhysicsManager::SetLayerCollisionMatrix(const std::vector<std::uint32_t>& matrix)
{
    m_LayerCollisionMatrix.fill(kAllLayers);
    std::copy_n(matrix.begin(), std::min<std::size_t>(matrix.size(), kLayerCount), m_LayerCollisionMatrix.begin());
}

template <class Visit>
void PhysicsManager::VisitHits(const PhysicsRay& ray, float distance, std::uint32_t layerMask, Visit&& visit) const
{
    if (std::isnan(distance))
        return;
    const float maxDistance = std::isinf(distance) ? std::numeric_limits<float>::max() : distance;
    // A copy: a collider may leave the world while its hit is handled.
    const std::vector<Collider*> colliders = Collider::GetWorldColliders();
    for (Collider* collider : colliders)
    {
        const GameObject* gameObject = collider->GetGameObject();
        if (gameObject == nullptr || (layerMask >> (gameObject->GetLayer() & 31u) & 1u) == 0 ||
            collider->IsHiddenFromRaycasts())
            continue;
        RaycastHit hit;
        if (collider->RaycastShape(ray, maxDistance, hit) && !visit(hit))
            return;
    }
}

bool PhysicsManager::Raycast(const PhysicsRay& ray, float distance, RaycastHit& hit, std::uint32_t layerMask) const
{
    bool found = false;
    VisitHits(ray, distance, layerMask, [&](const RaycastHit& candidate) {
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
        return false;
    });
    return found;
}

PhysicsManager* GetPhysicsManager()
{
    return GetManagerSlot<PhysicsManager>(ManagerSlot::PhysicsManager);
}

void RegisterPhysicsClasses()
{
    RegisterObjectClass<Collider>({.initialize = Collider::InitializeClass});
    RegisterObjectClass<BoxCollider>();
    RegisterObjectClass<PhysicsManager>();
}
