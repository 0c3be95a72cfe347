// Transform: parents and children, and the notifications that travel down the tree.
#include "Objects/Transform.h"

#include "Core/Log/Log.h"
#include "Objects/GameObject.h"
#include "Objects/Messages/EngineMessages.h"

#include <algorithm>

namespace
{
// Receivers may destroy or move anything, so a walk first lists whom it will call and looks each one up at its turn.
using Recipients = dynamic_array<PPtr<Transform>>;

// Null is accepted, so the checks below can be asked about a parent that may not exist, such as
// the new parent in a move to the root.
const GameObject* GameObjectOf(const Transform* transform)
{
    return transform ? transform->GetGameObject() : nullptr;
}

bool IsBeingDestroyed(const Transform* transform)
{
    const GameObject* gameObject = GameObjectOf(transform);
    return gameObject && gameObject->IsDestroying();
}

bool IsBeingActivated(const Transform* transform)
{
    const GameObject* gameObject = GameObjectOf(transform);
    return gameObject && gameObject->IsActivating();
}
} // namespace

// Parents come before their children. The visitor must leave the hierarchy as it is.
template <class Visitor>
void Transform::VisitSubtree(const Visitor& visit)
{
    // The visitor runs before the child list is read, and the list is read live, by index. A
    // visitor that attached or detached something here would make the walk skip or repeat
    // children.
    visit(*this);
    for (std::size_t slot = 0; slot < m_Children.size(); ++slot)
    {
        if (Transform* child = GetChild(slot))
            child->VisitSubtree(visit);
    }
}

std::size_t Transform::FindChildSlot(const Transform& child) const
{
    // Compares loaded pointers only, so the search does not load siblings. With no match `found`
    // is the end, and the difference is the child count.
    const auto found = std::ranges::find(m_Children, &child, &CachedObjectReference<Transform>::GetIfLoaded);
    return found - m_Children.begin();
}

Transform& Transform::GetRoot()
{
    Transform* root = this;
    while (Transform* parent = root->GetParent())
        root = parent;
    return *root;
}

int Transform::GetDepth() const
{
    int depth = 0;
    for (const Transform* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent())
        ++depth;
    return depth;
}

bool Transform::IsChildOf(const Transform& other) const
{
    // The climb starts at this transform, which is why it counts as its own child. Climbing past
    // the root leaves `level` null.
    const Transform* level = this;
    while (level && level != &other)
        level = level->GetParent();
    return level != nullptr;
}

bool Transform::SetParent(Transform* newParent, ReparentMode mode)
{
    if (!CanMoveUnder(newParent))
        return false;

    if (mode == ReparentMode::KeepWorldValues)
    {
        RelinkKeepingWorldValues(newParent);
    }
    else
    {
        // The local values stay, so the world values may all change with the parent. That is why
        // one notification carries every flag.
        Relink(newParent);
        SendTransformChanged(kAllValuesChanged | kParentChanged);
    }
    return true;
}

bool Transform::CanMoveUnder(const Transform* newParent) const
{
    if (IsBeingDestroyed(this) || IsBeingDestroyed(newParent))
        return false;
    if (IsBeingActivated(GetParent()) || IsBeingActivated(newParent))
    {
        LogError("Cannot change GameObject hierarchy while activating or deactivating the parent.", GetInstanceID());
        return false;
    }
    // IsChildOf climbs from the new parent. With A above B above C, moving A under C meets A on
    // the way up and is refused, as is moving A under itself.
    return !newParent || !newParent->IsChildOf(*this);
}

void Transform::Relink(Transform* newParent)
{
    // The old parent's list is found through m_Father, so the link is cleared only afterwards.
    // Caches are not touched here; SetParent's two paths notify once the link is made.
    RemoveFromParent();
    m_Father = nullptr;
    if (newParent)
        newParent->LinkChild(*this);
}

void Transform::RelinkKeepingWorldValues(Transform* newParent)
{
    // These depend on the old ancestors and must be read before the link changes.
    const Vector3f position = GetPosition();
    const Quaternionf rotation = GetRotation();
    const Matrix3x3f rotationAndScale = GetWorldRotationAndScale();
    Relink(newParent);

    // Each step notifies, and a receiver may destroy this transform.
    const PPtr<Transform> self(this);
    // Rotation goes before scale, because SetWorldRotationAndScale solves the scale against the
    // rotation in place. These setters leave out kParentChanged, so activation is refreshed once,
    // by the last step.
    SetRotation(rotation);
    if (self.GetIfLoaded())
        SetPosition(position);
    if (self.GetIfLoaded())
        SetWorldRotationAndScale(rotationAndScale);
    if (self.GetIfLoaded())
        SendTransformChanged(kParentChanged);
}

void Transform::DetachChildren()
{
    const PPtr<Transform> self(this);
    while (self.GetIfLoaded() && !m_Children.empty())
    {
        // A detached child leaves the list, so the next one moves into slot 0. A refused child
        // would stay there, and without the return the loop would try it forever.
        Transform* child = GetChild(0);
        if (!child || !child->SetParent(nullptr))
            return;
    }
}

void Transform::RemoveFromParent()
{
    Transform* parent = GetParent();
    if (!parent)
        return;

    // The last child is tried first, which spares the search when children are removed from the
    // back. Erasing keeps the others in order.
    auto& siblings = parent->m_Children;
    if (!siblings.empty() && siblings.back().GetIfLoaded() == this)
        siblings.pop_back();
    else if (const std::size_t slot = parent->FindChildSlot(*this); slot < siblings.size())
        siblings.erase(siblings.begin() + slot);
}

void Transform::LinkChild(Transform& child)
{
    // Does not look for duplicates. Relink takes the child out of its old list first, and
    // CheckConsistency asks ListsChild before it calls this.
    m_Children.push_back(&child);
    child.m_Father = this;
}

void Transform::DiscardAsSurplus()
{
    RemoveFromParent();
    // A child that is not loaded yet finds no parent when it is.
    for (const CachedObjectReference<Transform>& listed : m_Children)
    {
        // The stored list may name a child that has another parent, and that link must survive.
        if (Transform* child = PPtr<Transform>(listed.GetInstanceID()).GetIfLoaded();
            child && child->GetParent() == this)
            child->ForgetParent();
    }
    m_Children.clear();
    GameObject::ForgetListedComponent(*this);
    // Nothing may touch this object after the call.
    DestroySingleObject(this);
}

void Transform::MarkChanged()
{
    m_CacheValid = false;
    m_HasChanged = true;
}

void Transform::InvalidateTransformCache()
{
    VisitSubtree([](Transform& transform) { transform.MarkChanged(); });
}

void Transform::SendTransformChanged(ChangeFlags flags)
{
    // What a script's move of a transform without children and listeners comes to, once for each of its sets.
    if (m_Children.empty() && !m_WantsChangeMessage && !(flags & kParentChanged))
    {
        MarkChanged();
        return;
    }
    Recipients recipients(MemoryLabel::TransformTemp);
    // The whole subtree is marked before the first delivery, so a receiver that asks for a world
    // matrix of any transform in it gets a fresh one.
    VisitSubtree([&](Transform& transform) {
        transform.MarkChanged();
        if (transform.m_WantsChangeMessage || (flags & kParentChanged))
            recipients.push_back(&transform);
    });

    const PPtr<Transform> top(this);
    for (const PPtr<Transform> recipient : recipients)
    {
        // A rotated parent carries its children around: kRotationChanged (2) reaches this
        // transform as 2 and a descendant as 2 | 1 = 3.
        if (Transform* transform = recipient.GetIfLoaded())
            transform->DeliverChange(recipient == top ? flags : flags | kPositionChanged);
    }
}

void Transform::DeliverChange(ChangeFlags flags)
{
    // Taken before the message, whose receivers may destroy this transform. After the message no
    // field is read.
    const PPtr<GameObject> owner(GetGameObject());
    if (m_WantsChangeMessage)
        SendMessageToGameObject(Messages::kOnTransformChanged, MessageArgument::FromInt(flags));
    if (!(flags & kParentChanged))
        return;
    if (GameObject* gameObject = owner.GetIfLoaded())
        gameObject->RefreshActivation();
}

void Transform::BroadcastMessageToHierarchy(const MessageDefinition& message, const MessageArgument& argument)
{
    Recipients recipients(MemoryLabel::TransformTemp);
    // The list is fixed before the first send. A transform that a receiver attaches later is not
    // called, and one that it moves away still is.
    VisitSubtree([&](Transform& transform) { recipients.push_back(&transform); });

    for (const PPtr<Transform> recipient : recipients)
    {
        if (Transform* transform = recipient.GetIfLoaded())
            transform->SendMessageToGameObject(message, argument);
    }
}
