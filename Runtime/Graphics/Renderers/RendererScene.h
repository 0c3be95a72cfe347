// The renderers that cameras cull: one node for each registered Renderer, holding a copy of what culling reads
// (world bounds, layer, LOD fields, whether a script wants OnWillRenderObject) so that culling never calls into
// the renderer. A node is named by its handle, its index; removal moves the last node into the hole and tells
// its renderer. While a camera renders, the scene refuses additions and only marks removals, which are applied
// when the camera is done, so that messages sent during the render cannot move nodes under it.
// Main thread only.
#pragma once

#include "Core/Math/AABB.h"

#include <cstdint>
#include <vector>

class Renderer;

struct SceneNode
{
    // Null for a node whose renderer left while a camera rendered.
    Renderer* renderer = nullptr;
    AABB worldAABB;
    std::uint32_t layer = 0;
    std::uint16_t lodGroupIndex = 0;
    std::uint8_t lodLevelMask = 0;
    bool dirty = false;
    bool wantsWillRenderObject = false;
    // Seen by a camera in the current frame.
    bool seenThisFrame = false;
};

class RendererScene
{
public:
    using SceneHandle = int;
    static constexpr SceneHandle kInvalidHandle = -1;

    // kInvalidHandle while additions are refused.
    SceneHandle AddRenderer(Renderer& renderer);
    void RemoveRenderer(SceneHandle handle);
    // Puts the node on the dirty list, once, for culling to refresh its bounds.
    void SetDirty(SceneHandle handle);
    // Refreshes the world bounds of every node on the dirty list and empties it.
    void RecalculateDirtyBounds();

    bool IsValidHandle(SceneHandle handle) const
    {
        return handle >= 0 && handle < static_cast<SceneHandle>(m_Nodes.size());
    }
    SceneNode& GetNode(SceneHandle handle) { return m_Nodes[static_cast<std::size_t>(handle)]; }
    const std::vector<SceneNode>& GetNodes() const { return m_Nodes; }
    int GetNodeCount() const { return static_cast<int>(m_Nodes.size()); }
    const std::vector<SceneHandle>& GetDirtyList() const { return m_DirtyList; }

    // Bracket one camera's render. They nest; the outermost end applies the marked removals.
    void BeginCameraRender();
    void EndCameraRender();
    bool IsRefusingAdditions() const { return m_CameraRenderDepth > 0; }

    // After all cameras of a frame: the renderers that were visible and no camera saw become invisible.
    void NotifyInvisible();

private:
    void RemoveNow(SceneHandle handle);

    std::vector<SceneNode> m_Nodes;
    std::vector<SceneHandle> m_DirtyList;
    std::vector<SceneHandle> m_PendingRemovals;
    int m_CameraRenderDepth = 0;
};

RendererScene& GetRendererScene();
