// The renderer that draws a mesh filter's mesh, one sub-mesh per material. It follows the mesh's change messages,
// bakes a non-uniform scale into a private copy of the mesh, and draws runs of entries of one material pass as
// static or dynamic batches through the device. Main thread only.
#pragma once

#include "Core/Containers/List.h"
#include "Core/Math/Matrix4x4f.h"
#include "Graphics/Renderers/Renderer.h"

#include <cstdint>
#include <memory>

class Mesh;
class VBO;
struct SubMesh;

// One draw of a batch: gathered by the render loops for one material pass.
struct RenderBatchEntry
{
    Matrix4x4f worldMatrix;
    BaseRenderer* renderer = nullptr;
    int subsetIndex = 0;
    std::uint32_t transformType = 0;
};

class MeshRenderer final : public Renderer
{
    DECLARE_OBJECT_CLASS(MeshRenderer, Renderer)

public:
    static constexpr int kMaxDynamicBatchVertices = 300;
    static constexpr int kMaxDynamicBatchChannelUnits = 900;
    static constexpr std::uint32_t kMaxDynamicBatchIndices = 32000;
    static constexpr std::uint32_t kMaxDynamicBatchTotalVertices = 65536;

    explicit MeshRenderer(MemoryLabel label);
    ~MeshRenderer() override;

    static void InitializeClass();

    void OnLoaded(LoadMode mode) override;
    void Deactivate(DeactivateMode mode) override;
    void UpdateLocalAABB() override;

    void Render(int subsetIndex, const VertexChannelBindings& channels) override;
    int GetStaticBatchIndex() const override;
    int GetMeshSortKey() const override;

    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMeshPPtr() const { return m_MeshReference; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    // The mesh to draw: the cached mesh, or its copy with a non-uniform scale baked in.
    Mesh* GetMeshForRendering();
    // The private scaled copy; null when the renderer draws the shared mesh.
    Mesh* GetScaledMesh() const;

    // Draws `count` entries of one material pass, merging consecutive ones into batches where the rules allow.
    static void RenderMultiple(const RenderBatchEntry* entries, int count, const VertexChannelBindings& channels);

private:
    struct ScaledMeshRecord;

    void UpdateCachedMesh();
    void DestroyScaledMesh();
    void OnMeshChanged();

    ListNode<Object> m_MeshNode{this};
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_MeshReference;
    std::unique_ptr<ScaledMeshRecord> m_ScaledMesh;
    bool m_ScaledMeshDirty = true;
    bool m_MeshModified = false;
};

// The sub-mesh at `index`, or the last one for an index out of range; null for a mesh without sub-meshes.
const SubMesh* GetSubMeshClamped(const Mesh& mesh, int index);
// Whether a mesh is small enough to be transformed into a dynamic batch on the CPU.
bool CanDynamicBatchMesh(const Mesh& mesh, std::uint32_t channelMask, std::uint32_t vertexCount);
// Draws one sub-mesh (the last for an index out of range) from `vbo`, which need not be the mesh's own.
void DrawSubMeshFromVBO(const Mesh& mesh, VBO& vbo, int subMesh, const VertexChannelBindings& channels);
