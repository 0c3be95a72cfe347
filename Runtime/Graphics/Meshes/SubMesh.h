// The records a mesh keeps besides its vertices: the sub-meshes that cut its index buffer into draws, and the blend
// shapes with their per-vertex deltas. Plain values in their stored field order.
#pragma once

#include "Core/Math/AABB.h"
#include "Graphics/Device/VertexChannelLayout.h"

#include <cstdint>
#include <string>

inline constexpr int kPrimitiveTypeCount = 6;

struct SubMesh
{
    std::uint32_t firstByte = 0; // always even: indices are 16-bit
    std::uint32_t indexCount = 0;
    std::int32_t topology = kPrimitiveTriangles;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    AABB localAABB;

    static constexpr const char* GetTypeString() { return "SubMesh"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        transfer.Transfer(topology, "topology");
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(localAABB, "localAABB");
    }
};

struct MeshBlendShape
{
    std::string name;
    std::uint32_t firstVertex = 0; // a range of the mesh's shape vertices
    std::uint32_t vertexCount = 0;
    Vector3f aabbMinDelta;
    Vector3f aabbMaxDelta;
    bool hasNormals = false;
    bool hasTangents = false;

    static constexpr const char* GetTypeString() { return "MeshBlendShape"; }

    // No padding after the two flags: only the end of the whole list is aligned.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(aabbMinDelta, "aabbMinDelta");
        transfer.Transfer(aabbMaxDelta, "aabbMaxDelta");
        transfer.Transfer(hasNormals, "hasNormals");
        transfer.Transfer(hasTangents, "hasTangents");
    }
};

struct MeshBlendShapeVertex
{
    Vector3f vertex;
    Vector3f normal;
    Vector3f tangent;
    std::uint32_t index = 0;

    static constexpr const char* GetTypeString() { return "MeshBlendShapeVertex"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(vertex, "vertex");
        transfer.Transfer(normal, "normal");
        transfer.Transfer(tangent, "tangent");
        transfer.TransferWithTypeName(index, "index", "int");
    }
};
