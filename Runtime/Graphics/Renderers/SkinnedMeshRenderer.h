// The renderer that draws a mesh deformed by a skeleton of bone transforms. Once a frame, before the cameras, the
// visible ones are skinned on the job scheduler into each renderer's own vertex buffer; one that becomes visible
// later is skinned at its first draw. It keeps its bounds in the root bone's space, or follows the bones every
// frame when it updates off-screen, carries blend-shape weights that widen the bounds, and can bake its pose into
// another mesh. Skinning runs on the CPU: the device offers no GPU skinning. Main thread only.
#pragma once

#include "Core/Containers/List.h"
#include "Graphics/Renderers/Renderer.h"

#include <vector>

class Mesh;
class VBO;
struct SkinMeshInfo;

class SkinnedMeshRenderer final : public Renderer
{
    DECLARE_OBJECT_CLASS(SkinnedMeshRenderer, Renderer)

public:
    // UpdateAllSkinnedMeshes: skin the visible renderers; the other mode selects none.
    static constexpr int kUpdateVisible = 1;
    // PrepareSkin flags.
    static constexpr int kNoVertexBufferCreation = 1;
    static constexpr int kAllowGpuSkinning = 8;

    explicit SkinnedMeshRenderer(MemoryLabel label);
    ~SkinnedMeshRenderer() override;

    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(LoadMode mode) override;
    void ResetDefaults() override;
    void Deactivate(DeactivateMode mode) override;
    void UpdateTransformInfo() override;
    void UpdateSceneRegistration() override;
    void Render(int subsetIndex, const VertexChannelBindings& channels) override;

    void SetSharedMesh(Mesh* mesh);
    Mesh* GetMesh() const;
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    void SetBones(std::vector<PPtr<Transform>> bones) { m_Bones = std::move(bones); }
    const std::vector<PPtr<Transform>>& GetBones() const { return m_Bones; }
    void SetRootBone(PPtr<Transform> root) { m_RootBone = root; }
    PPtr<Transform> GetRootBone() const { return m_RootBone; }
    void SetQuality(int quality) { m_Quality = quality; }
    int GetQuality() const { return m_Quality; }
    void SetUpdateWhenOffscreen(bool update);
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen != 0; }
    AABB GetLocalBounds();
    void SetLocalBounds(const AABB& bounds);
    void SetBlendShapeWeight(int index, float weight);
    const std::vector<float>& GetBlendShapeWeights() const { return m_BlendShapeWeights; }
    // Skins the current pose into `target`, which may not be the renderer's own mesh.
    void BakeMesh(Mesh& target);
    Transform* GetRootBoneTransform() const;
    VBO* GetVertexBuffer() const { return m_VBO; }
    bool IsOnVisibleList() const { return m_VisibleNode.IsInList(); }

    bool PrepareSkin(SkinMeshInfo& info, std::uint32_t channelMask, int flags);
    bool PrepareSkinForFrame(SkinMeshInfo& info, std::uint32_t channelMask, int flags);
    void SubmitSkin(SkinMeshInfo& info, bool lastGpu, std::uintptr_t marker);
    bool SkinImmediately(std::uint32_t channelMask);
    static void UpdateAllSkinnedMeshes(int mode, std::vector<SkinnedMeshRenderer*>* output = nullptr);

private:
    void UpdateCachedMesh();
    void UpdateVisibleList(bool active);
    void ResizeBlendShapeWeights();
    int GetBonesPerVertex() const;
    bool CalculateSkinMatrices(SkinMeshInfo& info);
    bool CalculateBoneBounds(const std::vector<Matrix4x4f>& boneMatrices, MinMaxAABB& out);
    void CollectBoneMatrices(const Matrix4x4f& base, std::vector<Matrix4x4f>& out) const;
    bool NeedsEveryFrameBounds() const;

    PPtr<Mesh> m_Mesh;
    Mesh* m_CachedMesh = nullptr;
    std::vector<PPtr<Transform>> m_Bones;
    PPtr<Transform> m_RootBone;
    std::vector<float> m_BlendShapeWeights;
    AABB m_AABB;
    std::int32_t m_Quality = 0;
    std::uint8_t m_UpdateWhenOffscreen = 0;
    std::uint8_t m_DirtyAABB = 1;
    std::uint8_t m_SkinVisible = 0;
    VBO* m_VBO = nullptr;
    std::uint32_t m_AvailableChannels = 0;
    bool m_MeshChanged = false;
    bool m_NeedsSkinning = false;
    // Set once skinning has written the vertex buffer; a buffer never written is never drawn.
    bool m_OutputWritten = false;
    void* m_GpuSkinningInfo = nullptr;
    ListNode<Object> m_MeshNode{this};
    ListNode<SkinnedMeshRenderer> m_VisibleNode{this};
};
