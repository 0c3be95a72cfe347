// Whether a game object is active in the hierarchy, and the pass that tells its components of a change.
#include "Objects/GameObject.h"

#include "Core/Log/Log.h"
#include "Objects/ActiveGameObjectLists.h"
#include "Objects/ComponentCursor.h"
#include "Objects/LoadedObjectLists.h"
#include "Objects/Managers/Tags.h"
#include "Objects/Transform.h"

namespace
{
// The visitor must leave the list of children as it is.
template <class Visitor>
void ForEachChild(const GameObject& parent, Visitor visit)
{
    const Transform* transform = parent.GetTransform();
    for (std::size_t index = 0; transform && index < transform->GetChildCount(); ++index)
    {
        const Transform* child = transform->GetChild(index);
        if (GameObject* gameObject = child ? child->GetGameObject() : nullptr)
            visit(*gameObject);
    }
}
} // namespace

GameObject* GameObject::GetParent() const
{
    const Transform* transform = GetTransform();
    const Transform* parent = transform ? transform->GetParent() : nullptr;
    return parent ? parent->GetGameObject() : nullptr;
}

bool GameObject::IsActive() const
{
    if (m_ActiveCache == ActiveCache::Unknown)
    {
        // Filled before the parent is asked, which ends the recursion should a damaged file hold a cycle.
        const bool mayBeActive = m_IsActive && !m_IsDestroying && !IsPersistent() && !GetEditorOnlyData();
        m_ActiveCache = mayBeActive ? ActiveCache::Active : ActiveCache::Inactive;

        const GameObject* parent = GetParent();
        if (parent && !parent->IsActive())
            m_ActiveCache = ActiveCache::Inactive;
    }
    return m_ActiveCache == ActiveCache::Active;
}

void GameObject::Activate()
{
    if (IsActive())
        return;
    m_IsActive = true;
    RunActivationPass(DeactivateMode::Normal);
}

void GameObject::Deactivate(DeactivateMode mode)
{
    const bool wasActive = IsActive();
    m_IsActive = false;
    if (wasActive)
        RunActivationPass(mode);
}

void GameObject::SetActiveRecursively(bool active)
{
    SetOwnFlagRecursively(active);
    RunActivationPass(DeactivateMode::Normal);
}

void GameObject::SetOwnFlagRecursively(bool active)
{
    m_IsActive = active;
    ForEachChild(*this, [=](GameObject& child) { child.SetOwnFlagRecursively(active); });
}

void GameObject::RefreshActivation()
{
    if (m_ActiveCache != ActiveCache::Unknown)
        RunActivationPass(DeactivateMode::Normal);
}

void GameObject::RunActivationPass(DeactivateMode mode)
{
    LoadedObjectLists wakeQueue(MemoryLabel::SerializationTemp);
    UpdateActivation(mode, wakeQueue);
    wakeQueue.AwakeInScriptOrder(LoadMode::Activated);
}

// While m_IsActivating is set, this object, its components and its children can be neither destroyed nor, in the case
// of the children, moved. That is what keeps them valid across the components' callbacks.
void GameObject::UpdateActivation(DeactivateMode mode, LoadedObjectLists& wakeQueue)
{
    if (m_IsActivating)
    {
        LogError("GameObject is already being activated or deactivated.", GetInstanceID());
        return;
    }
    m_IsActivating = true;

    const ActiveCache oldCache = m_ActiveCache;
    m_ActiveCache = ActiveCache::Unknown;
    const bool active = IsActive();
    const bool changed = m_ActiveCache != oldCache;

    ForEachChild(*this, [&](GameObject& child) { child.UpdateActivation(mode, wakeQueue); });

    if (changed)
    {
        if (active)
            QueueComponents(wakeQueue);
        else
            DeactivateComponents(mode);
        RelinkActiveNode();
    }
    m_IsActivating = false;
}

void GameObject::QueueComponents(LoadedObjectLists& wakeQueue)
{
    for (ComponentCursor cursor(*this); Component* component = cursor.Next();)
    {
        component->m_GameObject = this;
        wakeQueue.Add(*component);
    }
}

void GameObject::DeactivateComponents(DeactivateMode mode)
{
    for (ComponentCursor cursor(*this); Component* component = cursor.Next();)
        component->Deactivate(mode);
}

void GameObject::RelinkActiveNode()
{
    m_ActiveNode.RemoveFromList();
    if (!IsActive())
        return;

    ActiveGameObjectLists& lists = GetActiveGameObjectLists();
    (m_Tag != kUntagged ? lists.tagged : lists.untagged).push_back(m_ActiveNode);
}
