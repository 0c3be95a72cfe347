// Transform: its life as an object, from defaults and stored fields to the repair of what a file held.
#include "Objects/Transform.h"

#include "Core/Log/Log.h"
#include "Objects/GameObject.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Transfer/Transfers.h"

#include <unordered_set>

Transform::Transform(MemoryLabel label) : Component(label), m_Children(MemoryLabel::Transform) {}

template <class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", kMetaScriptField);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", kMetaScriptField);
    transfer.Transfer(m_LocalScale, "m_LocalScale", kMetaScriptField);
    if constexpr (TransferFunction::IsReading())
        RecalculateScaleKind();

    if (transfer.HasFlag(kTransferLiveCopy))
        return;
    transfer.Transfer(m_Children, "m_Children", kMetaHidden | kMetaHierarchyLink | kMetaStrongReference);
    transfer.Transfer(m_Father, "m_Father", kMetaHidden | kMetaHierarchyLink);
}

INSTANTIATE_OBJECT_TRANSFER(Transform);

void Transform::ResetDefaults()
{
    Super::ResetDefaults();
    m_LocalRotation = Quaternionf::kIdentity;
    m_LocalPosition = Vector3f::kZero;
    m_LocalScale = Vector3f::kOne;
    RecalculateScaleKind();
    MarkChanged();
    if (GetGameObject())
        SendTransformChanged(kAllValuesChanged | kParentChanged);
}

void Transform::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    if (HasAnyFlag(mode, LoadMode::FromFile))
    {
        InvalidateTransformCache();
        return;
    }
    RecalculateScaleKind();
    SendTransformChanged(kAllValuesChanged);
}

std::uint32_t Transform::GetWantedMessageMask() const
{
    const GameObject* gameObject = GetGameObject();
    return gameObject && gameObject->WillHandleMessage(Messages::kOnTransformChanged) ? kWantsTransformChanged : 0;
}

void Transform::SetGameObjectMessageMask(std::uint32_t mask)
{
    m_WantsChangeMessage = (mask & kWantsTransformChanged) != 0;
}

void Transform::CheckConsistency()
{
    // A game object that lost its transform from its list is given a new one, and the lost one may turn up after.
    // Destroying a game object that held two would leave the children of the second with a freed parent.
    if (const GameObject* gameObject = GetGameObject();
        gameObject && gameObject->GetComponentIndex(*this) == GameObject::kNotListed && gameObject->GetTransform())
    {
        LogError("CheckConsistency: GameObject has a Transform already. Removing this one.",
                 gameObject->GetInstanceID());
        DiscardAsSurplus();
        return;
    }

    // The links come first: the component's own repair may attach it, which walks the hierarchy.
    RepairValues();
    CutParentCycle();
    if (Transform* parent = GetParent(); parent && !parent->ListsChild(*this))
        parent->LinkChild(*this);
    RemoveBrokenChildren();
    Super::CheckConsistency();
}

// Two walkers climb at different speeds. They can only meet inside a cycle, and where they do it is cut.
void Transform::CutParentCycle()
{
    Transform* slow = this;
    Transform* fast = this;
    do
    {
        const Transform* next = fast->GetParent();
        fast = next ? next->GetParent() : nullptr;
        if (!fast)
            return;
        slow = slow->GetParent();
    } while (slow != fast);

    LogError("CheckConsistency: Transform is its own ancestor", slow->GetInstanceID());
    slow->Relink(nullptr);
}

void Transform::RemoveBrokenChildren()
{
    std::unordered_set<const Transform*> seen;
    const auto isSound = [&](const Transform* child) {
        if (!child)
            LogError("CheckConsistency: Transform child can't be loaded", GetInstanceID());
        else if (child->GetParent() != this)
            LogError("CheckConsistency: Transform child has another parent", child->GetInstanceID());
        else if (!seen.insert(child).second)
            LogError("CheckConsistency: Transform child is listed twice", child->GetInstanceID());
        else
            return true;
        return false;
    };

    // Loaded first, by ID: the repair of a child that is loaded now may add it to the list or take it out.
    std::vector<InstanceID> listed;
    for (const CachedObjectReference<Transform>& child : m_Children)
        listed.push_back(child.GetInstanceID());
    for (const InstanceID child : listed)
        InstanceIDToObject(child);

    for (std::size_t slot = 0; slot < m_Children.size();)
    {
        if (isSound(m_Children[slot].Get()))
            ++slot;
        else
            m_Children.erase(m_Children.begin() + slot);
    }
}
