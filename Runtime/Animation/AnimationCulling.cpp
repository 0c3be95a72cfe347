// When the animation component animates: always, while one of its renderers is seen, or while a camera sees a box
// made from its clips or given by a script. Visibility only moves it in and out of the manager's lists.
#include "Animation/Animation.h"

#include "Animation/AnimationManager.h"
#include "Animation/RendererWalk.h"
#include "Graphics/Renderers/Renderer.h"
#include "Objects/GameObject.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Transform.h"

#include <algorithm>

// Drops the old list first, so a second call leaves no renderer with two listeners. The visibility
// is worked out once at the end, because listeners report later changes and not the state at the
// time of joining.
void Animation::CollectRenderers()
{
    ClearCachedRenderers();
    ForEachRendererBelow(GetGameObject(), [this](Renderer& renderer) {
        renderer.AddListener(OnRendererEvent, this);
        m_CachedRenderers.emplace_back(&renderer);
    });
    RecomputeVisibility();
}

// A renderer may be gone by now, so each reference is resolved and skipped when null. The
// listeners must go before the list is cleared, as the list is the record of where they were
// added.
void Animation::ClearCachedRenderers()
{
    for (const PPtr<Renderer>& reference : m_CachedRenderers)
        if (Renderer* renderer = reference.Get())
            renderer->RemoveListener(OnRendererEvent, this);
    m_CachedRenderers.clear();
}

// One visible renderer is enough. An empty list counts as not visible.
void Animation::RecomputeVisibility()
{
    SetVisible(std::ranges::any_of(m_CachedRenderers, [](const PPtr<Renderer>& reference) {
        const Renderer* renderer = reference.Get();
        return renderer != nullptr && renderer->IsVisible();
    }));
}

void Animation::OnRendererEvent(void* userData, Object* sender, ObjectEvent event)
{
    auto& animation = *static_cast<Animation*>(userData);
    switch (event)
    {
    case ObjectEvent::BecameVisible:
        animation.SetVisible(true);
        break;
    case ObjectEvent::BecameInvisible:
        // Another renderer may still be seen, so losing one means asking all of them again.
        animation.RecomputeVisibility();
        break;
    case ObjectEvent::WillBeDestroyed:
        // The dying renderer leaves the list before the recount, or its last visible state could
        // keep the animation running. Matching by instance ID needs no lookup of the object.
        std::erase_if(animation.m_CachedRenderers, [&](const PPtr<Renderer>& reference) {
            return reference.GetInstanceID() == sender->GetInstanceID();
        });
        animation.RecomputeVisibility();
        break;
    }
}

// Undoes the registrations of the old type while m_CullingType still holds it, then sets up those
// of the new one. Swapping these halves would leave old listeners behind.
void Animation::SetCullingType(int type)
{
    if (type == m_CullingType)
        return;
    if (m_CullingType == kBasedOnRenderers)
        ClearCachedRenderers();
    if (IsBoxCulled())
        GetRendererScene().RemoveAnimationForCulling(*this);
    if (m_CullingType == kAlwaysAnimate)
        RemoveFromManager();
    m_CullingType = type;
    // Without states there is nothing to play, so no renderers are watched yet.
    if (type == kBasedOnRenderers && !m_States.empty())
        CollectRenderers();
    if (type == kBasedOnClipBounds)
        ComputeClipBounds();
    if (IsBoxCulled())
        GetRendererScene().AddAnimationForCulling(*this);
    AnimationManager* manager = GetAnimationManager();
    if (type == kAlwaysAnimate && IsRegistered() && manager != nullptr && !manager->Contains(*this))
        AddToManager();
}

// Rebuilds the registrations for the current type from nothing, so it may be called again after
// the states or clips have changed.
void Animation::SetUpCulling()
{
    ClearCachedRenderers();
    GetRendererScene().RemoveAnimationForCulling(*this);
    if (m_CullingType == kBasedOnClipBounds)
        ComputeClipBounds();
    if (IsBoxCulled())
        GetRendererScene().AddAnimationForCulling(*this);
    if (m_CullingType == kBasedOnRenderers && !m_States.empty())
        CollectRenderers();
}

void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    if (!IsPlayingFlagSet() || !IsRegistered())
        return;
    AnimationManager* manager = GetAnimationManager();
    const bool wasIn = manager != nullptr && manager->Contains(*this);
    AddToManager();
    // A component that has just joined the manager is stepped at once, so its pose catches up now
    // and not at the manager's next pass.
    if (!wasIn && manager != nullptr && manager->Contains(*this))
        UpdateAnimation(GetAnimationGlobalTime());
}

AABB Animation::GetLocalBounds() const
{
    if (m_CullingType == kBasedOnUserBounds)
        return m_UserAABB;
    if (m_CullingType == kBasedOnClipBounds)
        return m_ClipBounds;
    return AABB::kZero;
}

// The union of the clips' boxes: on one axis, -1 to 1 and 0 to 3 give -1 to 3. Null references are
// skipped, and with no clip left the box is zero, not an unfilled min-max pair.
void Animation::ComputeClipBounds()
{
    MinMaxAABB box;
    bool any = false;
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        if (const AnimationClip* clip = reference.Get())
        {
            box.Encapsulate(clip->GetBounds().GetMin());
            box.Encapsulate(clip->GetBounds().GetMax());
            any = true;
        }
    }
    m_ClipBounds = any ? box.ToAABB() : AABB::kZero;
}

// Without a transform the local box is returned as it is.
AABB Animation::GetWorldBounds() const
{
    const AABB local = GetLocalBounds();
    const GameObject* gameObject = GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    if (transform == nullptr)
        return local;
    Matrix4x4f matrix;
    transform->GetLocalToWorldMatrix(matrix);
    AABB world;
    TransformAABB(local, matrix, world);
    return world;
}

std::uint32_t Animation::GetCullingLayer() const
{
    const GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetLayer() : 0;
}

// The box is stored before the type changes, so that the switch already finds the new one. If the
// type is set already, only the box changes.
void Animation::SetLocalBounds(const AABB& bounds)
{
    m_UserAABB = bounds;
    SetCullingType(kBasedOnUserBounds);
}
