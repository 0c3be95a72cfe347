#include "Physics/Collider.h"

#include "Core/Log/Log.h"
#include "Objects/GameObject.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transform.h"
#include "Physics/PhysicsManager.h"

#include <algorithm>

namespace
{
std::vector<Collider*> s_WorldColliders;
} // namespace

template <class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Align();
}

INSTANTIATE_OBJECT_TRANSFER(Collider);

void Collider::InitializeClass() {}

Collider::~Collider()
{
    Cleanup();
}

const std::vector<Collider*>& Collider::GetWorldColliders()
{
    return s_WorldColliders;
}

Transform* Collider::GetTransform() const
{
    const GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

bool Collider::IsGameObjectActive() const
{
    const GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

void Collider::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    if (!IsGameObjectActive() || !m_Enabled)
    {
        Cleanup();
        return;
    }
    if (m_HasShape)
        SetIsTrigger(m_IsTrigger);
    CreateIfNeeded();
}

void Collider::Deactivate(DeactivateMode mode)
{
    Super::Deactivate(mode);
    Cleanup();
}

void Collider::WillDestroy()
{
    Cleanup();
}

void Collider::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    Cleanup();
    CreateIfNeeded();
}

void Collider::SetIsTrigger(bool isTrigger)
{
    m_IsTrigger = isTrigger;
    if (m_HasShape)
    {
        const PhysicsManager* manager = GetPhysicsManager();
        m_HiddenFromRaycasts = isTrigger && manager != nullptr && !manager->GetRaycastsHitTriggers();
    }
}

void Collider::CreateIfNeeded()
{
    if (m_HasShape || !IsGameObjectActive() || !m_Enabled)
        return;
    if (!IsShapeValid())
    {
        LogError("This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.",
                 GetInstanceID());
        return;
    }
    const PhysicsManager* manager = GetPhysicsManager();
    m_HiddenFromRaycasts = m_IsTrigger && manager != nullptr && !manager->GetRaycastsHitTriggers();
    m_HasShape = true;
    s_WorldColliders.push_back(this);
}

void Collider::Cleanup()
{
    if (!m_HasShape)
        return;
    m_HasShape = false;
    std::erase(s_WorldColliders, this);
}

AABB Collider::GetBounds() const
{
    if (m_HasShape)
        return GetShapeBounds();
    const Transform* transform = GetTransform();
    return {transform != nullptr ? transform->GetPosition() : Vector3f::kZero, Vector3f::kZero};
}
