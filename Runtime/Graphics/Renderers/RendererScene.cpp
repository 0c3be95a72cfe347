#include "Graphics/Renderers/RendererScene.h"

#include "Core/Log/Log.h"
#include "Graphics/Renderers/Renderer.h"

#include <algorithm>
#include <functional>

RendererScene& GetRendererScene()
{
    static RendererScene s_Scene;
    return s_Scene;
}

RendererScene::SceneHandle RendererScene::AddRenderer(Renderer& renderer)
{
    if (IsRefusingAdditions())
        return kInvalidHandle;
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

void RendererScene::RemoveNow(SceneHandle handle)
{
    const SceneHandle last = static_cast<SceneHandle>(m_Nodes.size()) - 1;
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
    if (m_CameraRenderDepth == 0 || --m_CameraRenderDepth > 0)
        return;
    // From the highest handle down, so that the last node, which fills each hole, is never one still to go.
    std::sort(m_PendingRemovals.begin(), m_PendingRemovals.end(), std::greater<>());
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
}
