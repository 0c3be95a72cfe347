// The component base of everything that draws a game object's geometry. It keeps the materials (and, for a
// statically batched renderer, the sub-mesh of each), the lightmap and shadow settings, and its registration in
// the renderer scene. A change of state does not register or unregister at once: the renderer joins a pending
// list that UpdatePendingRenderers works off once a frame, before the cameras render.
// Main thread only.
#pragma once

#include "Core/Containers/List.h"
#include "Graphics/Renderers/BaseRenderer.h"
#include "Graphics/Renderers/MaterialReference.h"
#include "Graphics/Renderers/RendererScene.h"
#include "Objects/Component.h"
#include "Objects/PPtr.h"

#include <vector>

class LODGroup;
class Material;
class Transform;

class Renderer : public Component, public BaseRenderer
{
    DECLARE_ABSTRACT_OBJECT_CLASS(Renderer, Component)

public:
    // Set in the game object's message mask when one of its scripts has OnWillRenderObject.
    static constexpr std::uint32_t kWillRenderObjectBit = 0x10;

    Renderer(MemoryLabel label, RendererType type);
    ~Renderer() override;

    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(LoadMode mode) override;
    void CheckConsistency() override;
    void ResetFromContext() override;
    void SetGameObjectMessageMask(std::uint32_t mask) override;
    void Deactivate(DeactivateMode mode) override;
    void WillDestroy() override;

    void BecameVisible() override;
    void BecameInvisible() override;
    std::uint32_t GetLayer() const override;
    void UpdateTransformInfo() override;
    // Recomputes the local bounds; nothing in the base.
    virtual void UpdateLocalAABB() {}
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    InstanceID GetMaterialID(int index) const override;
    int GetSubsetIndex(int materialIndex) const override;
    virtual void UpdateSceneRegistration();

    // Materials. New entries are empty references.
    void SetMaterialCount(int count);
    void SetMaterialAt(InstanceID material, int index);
    // This renderer's own copy of the material at `index` (of the default material past the end), stored there in
    // place of the shared one, the list grown to hold it. Null when there is no material to copy.
    Material* GetMaterial(int index, bool quiet);
    const std::vector<MaterialReference>& GetMaterials() const { return m_Materials; }
    const std::vector<std::uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }
    void SetSubsetIndices(std::vector<std::uint32_t> indices);
    void ClearSubsetIndices();
    bool IsStaticBatched() const { return !m_SubsetIndices.empty(); }

    bool IsRendererEnabled() const { return m_Enabled != 0; }
    void SetRendererEnabled(bool enabled);
    // The owner's switch, beside the stored enabled flag.
    void SetVisible(bool visible);
    bool GetVisibleSwitch() const { return m_VisibleSwitch; }
    bool IsVisibleInScene() const { return IsVisible(); }

    // Its own transform, or for a static batch the batch's root (the identity transform when that is gone).
    Transform* GetRenderingTransform() const;
    void SetTransformDirty();
    void SetBoundsDirty();
    void SetStaticBatchRoot(PPtr<Transform> root) { m_StaticBatchRoot = root; }

    RendererScene::SceneHandle GetSceneHandle() const { return m_SceneHandle; }
    void SetSceneHandle(RendererScene::SceneHandle handle) { m_SceneHandle = handle; }
    bool IsInScene() const { return m_SceneHandle != RendererScene::kInvalidHandle; }

    LODGroup* GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(LODGroup* group) { m_LODGroup = group; }

    // Where light probes are sampled for this renderer; never a non-finite point.
    Vector3f GetLightProbeInterpolationPosition(const SceneNode* node = nullptr);
    void SetLightProbeAnchor(PPtr<Transform> anchor) { m_LightProbeAnchor = anchor; }

    // Registers, refreshes or unregisters every renderer on the pending list. Once a frame.
    static void UpdatePendingRenderers();
    bool IsOnPendingList() const { return m_PendingNode.IsInList(); }

protected:
    bool ShouldBeInScene() const;
    void RemoveFromScene();
    void UpdateSceneNode();
    void SetInGlobalList(bool in);

private:
    void FitSubsetIndices();

    RendererScene::SceneHandle m_SceneHandle = RendererScene::kInvalidHandle;
    ListNode<Renderer> m_PendingNode{this};
    std::vector<MaterialReference> m_Materials;
    std::vector<std::uint32_t> m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    LODGroup* m_LODGroup = nullptr;
    std::uint8_t m_Enabled = 1;
    bool m_VisibleSwitch = true;
    std::uint8_t m_UseLightProbes = 0;
    PPtr<Transform> m_LightProbeAnchor;
};
