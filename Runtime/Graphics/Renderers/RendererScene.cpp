/*
 * Keeps the nodes in one dense vector and answers both cameras and renderers through it. Between
 * renders a removal fills the hole with the last node at once; between BeginCameraRender and the
 * outermost EndCameraRender it only nulls the node's renderer and queues the handle, so indices
 * and references into the vector hold. SetDirty gathers handles and RecalculateDirtyBounds
 * refreshes their boxes. CullAnimations marks what each camera sees, and NotifyInvisible, run once
 * after the cameras, consumes those marks and resets them for the next frame.
 */
#include "Graphics/Renderers/RendererScene.h"

#include "Core/Log/Log.h"
#include "Graphics/Renderers/Renderer.h"

#include <algorithm>
#include <functional>
#include <utility>

RendererScene& GetRendererScene()
{
    static RendererScene s_Scene;
    return s_Scene;
}

RendererScene::SceneHandle RendererScene::AddRenderer(Renderer& renderer)
{
    if (IsRefusingAdditions())
        return kInvalidHandle;
    // The node starts with dirty false, so its box is the one read here until SetDirty is called
    // for it.
    SceneNode node;
    node.renderer = &renderer;
    node.worldAABB = renderer.GetWorldAABB();
    node.layer = renderer.GetLayer();
    m_Nodes.push_back(node);
    return static_cast<SceneHandle>(m_Nodes.size() - 1);
}

void RendererScene::RemoveRenderer(SceneHandle handle)
{
    if (!IsValidHandle(handle))
    {
        LogError("Invalid SceneHandle");
        return;
    }
    if (IsRefusingAdditions())
    {
        // Nulling the pointer also guards the queue: a second removal of the same handle finds
        // null and is not queued again, so RemoveNow runs once for it.
        SceneNode& node = GetNode(handle);
        if (node.renderer != nullptr)
        {
            node.renderer = nullptr;
            m_PendingRemovals.push_back(handle);
        }
        return;
    }
    RemoveNow(handle);
}

// With five nodes, removing handle 1 copies node 4 into slot 1, turns a dirty entry 4 into 1 and
// gives that renderer handle 1. A handle held elsewhere for the moved node is stale afterwards.
void RendererScene::RemoveNow(SceneHandle handle)
{
    const SceneHandle last = static_cast<SceneHandle>(m_Nodes.size()) - 1;
    // Must come before the replace below, or the removed node's own entry would survive and name
    // the moved node, or a slot past the end.
    std::erase(m_DirtyList, handle);
    if (handle != last)
    {
        m_Nodes[static_cast<std::size_t>(handle)] = m_Nodes.back();
        std::replace(m_DirtyList.begin(), m_DirtyList.end(), last, handle);
        if (Renderer* moved = m_Nodes[static_cast<std::size_t>(handle)].renderer)
            moved->SetSceneHandle(handle);
    }
    m_Nodes.pop_back();
}

void RendererScene::SetDirty(SceneHandle handle)
{
    if (!IsValidHandle(handle))
        return;
    SceneNode& node = GetNode(handle);
    if (node.dirty)
        return;
    // The flag mirrors membership in the dirty list, which spares a search; the two must change
    // together.
    node.dirty = true;
    m_DirtyList.push_back(handle);
}

void RendererScene::RecalculateDirtyBounds()
{
    for (const SceneHandle handle : m_DirtyList)
    {
        SceneNode& node = GetNode(handle);
        if (node.renderer != nullptr)
            node.worldAABB = node.renderer->GetWorldAABB();
        node.dirty = false;
    }
    m_DirtyList.clear();
}

void RendererScene::BeginCameraRender()
{
    ++m_CameraRenderDepth;
}

void RendererScene::EndCameraRender()
{
    // An end without a begin stops at the zero test, before the decrement. At depth 2 the count
    // drops to 1 and returns; at depth 1 it drops to 0 and the removals follow.
    if (m_CameraRenderDepth == 0 || --m_CameraRenderDepth > 0)
        return;
    // From the highest handle down, so that the last node, which fills each hole, is never one still to go.
    std::sort(m_PendingRemovals.begin(), m_PendingRemovals.end(), std::greater<>());
    // With five nodes and removals 1 and 4, handle 4 is popped first, then node 3 fills slot 1. In
    // rising order node 4 would move into slot 1 and handle 4 would no longer exist.
    for (const SceneHandle handle : m_PendingRemovals)
        RemoveNow(handle);
    m_PendingRemovals.clear();
}

void RendererScene::NotifyInvisible()
{
    // A renderer's message may remove nodes, so refuse changes while they are sent.
    BeginCameraRender();
    for (std::size_t index = 0; index < m_Nodes.size(); ++index)
    {
        SceneNode& node = m_Nodes[index];
        const bool seen = std::exchange(node.seenThisFrame, false);
        if (!seen && node.renderer != nullptr && node.renderer->IsVisible())
            node.renderer->BecameInvisible();
    }
    EndCameraRender();

    ++m_AnimationTellDepth;
    // Animations linked while they are told are not looked at until the next frame.
    const std::size_t count = m_CulledAnimations.size();
    for (std::size_t index = 0; index < count; ++index)
    {
        // SetVisible may link an animation and reallocate the vector, so this reference is not
        // used after that call.
        CulledAnimationNode& node = m_CulledAnimations[index];
        const bool seen = std::exchange(node.seenThisFrame, false);
        if (!seen && node.animation != nullptr)
            node.animation->SetVisible(false);
    }
    --m_AnimationTellDepth;
    RemoveLeftAnimations();
}

void RendererScene::AddAnimationForCulling(CulledAnimation& animation)
{
    if (!IsAnimationForCulling(animation))
        m_CulledAnimations.push_back({&animation, false});
}

void RendererScene::RemoveAnimationForCulling(CulledAnimation& animation)
{
    // Nulling rather than erasing keeps the indices of a running walk valid; the erase waits for
    // depth zero.
    for (CulledAnimationNode& node : m_CulledAnimations)
    {
        if (node.animation == &animation)
            node.animation = nullptr;
    }
    RemoveLeftAnimations();
}

bool RendererScene::IsAnimationForCulling(const CulledAnimation& animation) const
{
    return std::ranges::any_of(m_CulledAnimations,
                               [&](const CulledAnimationNode& node) { return node.animation == &animation; });
}

void RendererScene::RemoveLeftAnimations()
{
    if (m_AnimationTellDepth == 0)
        std::erase_if(m_CulledAnimations, [](const CulledAnimationNode& node) { return node.animation == nullptr; });
}

void RendererScene::CullAnimations(FrustumPlanes planes, std::uint32_t cullingMask)
{
    // Seen ones are told after the walk: a newly visible animation catches up at once, and its events may run
    // scripts.
    std::vector<CulledAnimation*> seen;
    for (CulledAnimationNode& node : m_CulledAnimations)
    {
        // The layer is wrapped to 0 to 31 before the shift, so layer 33 tests bit 1. One already
        // seen by an earlier camera this frame is skipped and not told twice.
        if (node.animation == nullptr || node.seenThisFrame ||
            (cullingMask & (1u << (node.animation->GetCullingLayer() & 31u))) == 0)
            continue;
        if (!IntersectAABBFrustum(node.animation->GetWorldBounds(), planes))
            continue;
        node.seenThisFrame = true;
        seen.push_back(node.animation);
    }
    ++m_AnimationTellDepth;
    for (CulledAnimation* animation : seen)
    {
        // One told before it may have unlinked this one.
        if (IsAnimationForCulling(*animation))
            animation->SetVisible(true);
    }
    --m_AnimationTellDepth;
    RemoveLeftAnimations();
}
