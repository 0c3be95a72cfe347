// Merging several meshes into one: each input names a mesh, one of its sub-meshes and a transform. The destination
// receives the vertices of all usable inputs in order, transformed when asked, with defaults for channels an input
// lacks, the merged skin and bind poses, and their triangles as one sub-mesh or one per input. Main thread only.
#pragma once

#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Vector4f.h"

#include <cstdint>
#include <span>

class Mesh;

struct CombineInstance
{
    Mesh* mesh = nullptr;
    std::int32_t subMeshIndex = 0;
    Matrix4x4f transform = Matrix4x4f::kIdentity;
    // Scale x, scale y, offset x, offset y of the second texture coordinates.
    Vector4f lightmapTilingOffset{1.0f, 1.0f, 0.0f, 0.0f};
};

// Logs and leaves the destination as it was when an input may not be read, when the destination is one of the
// inputs, or when the result would have more vertices than 16-bit indices reach.
void CombineMeshes(std::span<const CombineInstance> inputs, Mesh& destination, bool mergeSubMeshes, bool useMatrices);
