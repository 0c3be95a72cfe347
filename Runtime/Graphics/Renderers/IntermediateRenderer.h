// A draw request of the render loops rather than a component: a world matrix, bounds, one material and a layer,
// alive for one frame in the renderer scene's list of such requests. A request that draws a mesh links itself
// into the mesh's list of requests, so that a deleted mesh is dropped from it; the drawing itself is the
// subclass's. Main thread only.
#pragma once

#include "Core/Containers/List.h"
#include "Graphics/Renderers/BaseRenderer.h"

#include <memory>
#include <vector>

class Mesh;

class IntermediateRenderer : public BaseRenderer
{
public:
    IntermediateRenderer() : BaseRenderer(RendererType::Intermediate) {}

    void Initialize(const Matrix4x4f& matrix, const AABB& localAABB, InstanceID material, std::uint32_t layer,
                    bool castShadows, bool receiveShadows);

    void UpdateTransformInfo() override;
    std::uint32_t GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    InstanceID GetMaterialID(int index) const override { return index == 0 ? m_Material : kNoInstanceID; }

    // The mesh's list of requests holds this node.
    ListNode<IntermediateRenderer>& GetMeshNode() { return m_MeshNode; }
    Mesh* GetMesh() const { return m_Mesh; }
    // Joins the mesh's list of requests, or leaves it for null.
    void SetMesh(Mesh* mesh);
    // The mesh is being deleted: draw nothing from now on.
    void OnMeshDeleted() { m_Mesh = nullptr; }
    // The request's bounds were fixed when it was made.
    void OnMeshBoundsChanged() {}

private:
    ListNode<IntermediateRenderer> m_MeshNode{this};
    Mesh* m_Mesh = nullptr;
    InstanceID m_Material = kNoInstanceID;
    std::uint32_t m_Layer = 0;
};

// The requests of the current frame, culled by every camera beside the renderer scene's nodes.
class IntermediateRenderers
{
public:
    void Add(std::unique_ptr<IntermediateRenderer> renderer) { m_Renderers.push_back(std::move(renderer)); }
    const std::vector<std::unique_ptr<IntermediateRenderer>>& Get() const { return m_Renderers; }
    // At the end of a frame.
    void Clear() { m_Renderers.clear(); }

private:
    std::vector<std::unique_ptr<IntermediateRenderer>> m_Renderers;
};

IntermediateRenderers& GetIntermediateRenderers();
