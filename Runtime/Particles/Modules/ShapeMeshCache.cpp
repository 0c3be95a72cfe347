// The shape module's copy of its mesh: vertices with normals and colours, and triangles with their areas, largest
// first, so that an area-weighted pick usually stops early.
#include "Core/Math/Polygon.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Meshes/TriangleStrips.h"
#include "Particles/Modules/ShapeModule.h"

#include <algorithm>

namespace
{
// The first sub-mesh's triangles as index triples; false when it is neither a triangle list nor a strip.
bool GetFirstSubMeshTriangles(const Mesh& mesh, std::vector<std::uint16_t>& triangles)
{
    triangles.clear();
    if (mesh.GetSubMeshCount() == 0)
        return true;
    const SubMesh& subMesh = mesh.GetSubMesh(0);
    const std::uint16_t* indices = mesh.GetSubMeshIndices(0);
    if (subMesh.topology == kPrimitiveTriangles)
    {
        if (indices != nullptr)
            triangles.assign(indices, indices + subMesh.indexCount / 3 * 3);
        return true;
    }
    if (subMesh.topology == kPrimitiveTriangleStripDeprecated)
    {
        if (indices != nullptr)
        {
            triangles.resize(3 * CountTrianglesInStrip(indices, subMesh.indexCount));
            DestripifyIndices(indices, subMesh.indexCount, triangles.data());
        }
        return true;
    }
    return false;
}
} // namespace

void ShapeModule::BuildMeshCache()
{
    m_Vertices.clear();
    m_Triangles.clear();
    m_TotalArea = 0.0f;
    m_MeshBounds = AABB::kZero;
    if (m_CachedMesh == nullptr)
        return;
    std::vector<std::uint16_t> indices;
    if (!GetFirstSubMeshTriangles(*m_CachedMesh, indices))
    {
        m_CachedMesh = nullptr;
        return;
    }
    if (m_CachedMesh->GetSubMeshCount() > 0)
        m_MeshBounds = m_CachedMesh->GetSubMesh(0).localAABB;

    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<ColorRGBA> colors;
    m_CachedMesh->GetVertices(positions);
    m_CachedMesh->GetNormals(normals);
    m_CachedMesh->GetColors32(colors);
    m_Vertices.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
    {
        m_Vertices[i].position = positions[i];
        m_Vertices[i].normal = i < normals.size() ? normals[i] : Vector3f::kZero;
        m_Vertices[i].color = i < colors.size() ? colors[i] : ColorRGBA{255, 255, 255, 255};
    }

    m_Triangles.reserve(indices.size() / 3);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        ShapeMeshTriangle triangle;
        std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(i), 3, triangle.indices);
        // A triangle that names a vertex the mesh does not have is left out rather than read past the vertices.
        if (std::ranges::any_of(triangle.indices, [&](std::uint16_t index) { return index >= positions.size(); }))
            continue;
        triangle.area = TriangleArea3D(positions[triangle.indices[0]], positions[triangle.indices[2]],
                                       positions[triangle.indices[1]]);
        m_TotalArea += triangle.area;
        m_Triangles.push_back(triangle);
    }
    std::sort(m_Triangles.begin(), m_Triangles.end(),
              [](const ShapeMeshTriangle& a, const ShapeMeshTriangle& b) { return a.area > b.area; });
}
