// The skinning job: linear blend skinning of a skinned mesh's stream 0 with one, two or four bones per vertex,
// from the mesh's vertices into a destination, normally the mapped stream of the renderer's vertex buffer. The
// renderer fills one SkinMeshInfo per frame on the main thread; the device runs SkinMeshCPU on a worker for each.
// A job reads the mesh and its own matrices and writes only inside vertex count x destination stride bytes.
#pragma once

#include "Core/Math/Matrix4x4f.h"

#include <cstdint>

struct SkinMeshInfo
{
    std::int32_t bonesPerVertex = 0;
    const void* influences = nullptr; // Mesh::GetSkinInfluences for that count
    std::int32_t boneCount = 0;       // 0: the vertices are copied
    const void* source = nullptr;
    void* destination = nullptr;
    std::int32_t sourceStride = 0;
    std::int32_t destinationStride = 0;
    std::int32_t passThroughOffset = 0;
    std::int32_t passThroughSize = 0;
    std::int32_t normalOffset = 0;
    std::int32_t tangentOffset = 0;
    bool hasNormals = false;
    bool hasTangents = false;
    std::int32_t vertexCount = 0;
    Matrix4x4f* skinMatrices = nullptr; // boneCount of them, 64-byte aligned, owned by the record
    bool skinOnGpu = false;
    void* gpuSkinningInfo = nullptr;
};

void AllocateSkinMatrices(SkinMeshInfo& info, std::int32_t boneCount);
void FreeSkinMatrices(SkinMeshInfo& info);

// A bone index outside the matrices stands for a bone that does not move. A record that names no supported bone
// count or no influences copies the vertices unchanged, so the destination is never left unwritten.
void SkinMeshCPU(const SkinMeshInfo& info);
