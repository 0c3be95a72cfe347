/*
 * Fills in a frame's draw request, links it to the mesh it draws, and holds the one list of
 * requests that every caller shares.
 */
#include "Graphics/Renderers/IntermediateRenderer.h"

#include "Graphics/Meshes/Mesh.h"

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localAABB, InstanceID material,
                                      std::uint32_t layer, bool castShadows, bool receiveShadows)
{
    m_WorldMatrix = matrix;
    m_LocalAABB = localAABB;
    m_Material = material;
    m_Layer = layer;
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows;
    // Without the flags, a request initialized again would keep answering with its earlier world
    // bounds.
    m_TransformDirty = 1;
    m_BoundsDirty = 1;
}

void IntermediateRenderer::SetMesh(Mesh* mesh)
{
    m_Mesh = mesh;
    if (mesh != nullptr)
        mesh->AddIntermediateUser(m_MeshNode);
    else
        m_MeshNode.RemoveFromList();
}

void IntermediateRenderer::UpdateTransformInfo()
{
    TransformAABB(m_LocalAABB, m_WorldMatrix, m_WorldAABB);
}

IntermediateRenderers& GetIntermediateRenderers()
{
    // Built on the first call.
    static IntermediateRenderers s_Renderers;
    return s_Renderers;
}
