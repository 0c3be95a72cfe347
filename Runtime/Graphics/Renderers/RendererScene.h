// The renderers that cameras cull: one node for each registered Renderer, holding a copy of what culling reads
// (world bounds, layer, LOD fields, whether a script wants OnWillRenderObject) so that culling never calls into
// the renderer. A node is named by its handle, its index; removal moves the last node into the hole and tells
// its renderer. While a camera renders, the scene refuses additions and only marks removals, which are applied
// when the camera is done, so that messages sent during the render cannot move nodes under it.
//
// Beside the renderers it keeps the animations that animate only while a camera sees their box: each camera tells
// those it sees, and after the frame those that no camera saw are told so. Main thread only.
#pragma once

#include "Core/Math/AABB.h"
#include "Core/Math/Intersection.h"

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

// An animation culled by a box: it gives its box in world space and its layer, and hears whether it is seen.
class CulledAnimation
{
public:
    virtual AABB GetWorldBounds() const = 0;
    virtual std::uint32_t GetCullingLayer() const = 0;
    virtual void SetVisible(bool visible) = 0;

protected:
    ~CulledAnimation() = default;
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

    // After all cameras of a frame: the renderers that were visible and no camera saw become invisible, and the
    // animations that no camera saw are told they are not visible.
    void NotifyInvisible();

    // Adding one that is linked, or removing one that is not, does nothing. Either may happen while they are told.
    void AddAnimationForCulling(CulledAnimation& animation);
    void RemoveAnimationForCulling(CulledAnimation& animation);
    bool IsAnimationForCulling(const CulledAnimation& animation) const;
    // One camera's test: each linked animation not yet seen this frame whose layer is in `cullingMask` and whose box
    // lies in the frustum is marked seen and told it is visible.
    void CullAnimations(FrustumPlanes planes, std::uint32_t cullingMask);

private:
    struct CulledAnimationNode
    {
        // Null for one removed while they were told.
        CulledAnimation* animation = nullptr;
        bool seenThisFrame = false;
    };

    void RemoveLeftAnimations();

    void RemoveNow(SceneHandle handle);

    std::vector<SceneNode> m_Nodes;
    std::vector<SceneHandle> m_DirtyList;
    std::vector<SceneHandle> m_PendingRemovals;
    int m_CameraRenderDepth = 0;
    std::vector<CulledAnimationNode> m_CulledAnimations;
    // Above zero while animations are told, which may link or unlink animations.
    int m_AnimationTellDepth = 0;
};

RendererScene& GetRendererScene();
