/*
 * Turns a sub-mesh number into a range of indices and vertices, and has the mesh's shared vertex
 * buffer draw it.
 */
#include "Graphics/Meshes/DrawMeshSubMesh.h"

#include "Graphics/Device/VBO.h"
#include "Graphics/Device/VertexChannelBindings.h"
#include "Graphics/Meshes/Mesh.h"

void DrawMeshSubMesh(const VertexChannelBindings& channels, Mesh& mesh, int subMeshIndex)
{
    const std::size_t count = mesh.GetSubMeshCount();
    if (count == 0)
        return;
    VBO* vbo = mesh.GetSharedVBO(channels.GetSourceMask());
    if (vbo == nullptr)
        return;
    // The early return on a count of 0 keeps count - 1 from wrapping; with 3 sub-meshes, -1 and 7
    // both give 2.
    const std::size_t index = subMeshIndex < 0 || static_cast<std::size_t>(subMeshIndex) >= count
                                  ? count - 1
                                  : static_cast<std::size_t>(subMeshIndex);
    const SubMesh& subMesh = mesh.GetSubMesh(index);
    vbo->DrawVBO(channels, subMesh.firstByte, subMesh.indexCount, subMesh.topology, subMesh.firstVertex,
                 subMesh.vertexCount);
}
