/*
 * Skins the vertices of one job on the CPU, by the fastest route its layout allows. SkinMeshCPU
 * first turns away jobs with nothing to write, then falls back to a plain copy when bones or
 * influences cannot be used. Otherwise FitsKernels decides between the packed kernels and
 * SkinPortable, which blends a matrix per vertex and takes whatever offsets and strides the record
 * gives. The matrices belong to the record: AllocateSkinMatrices must run before they are filled,
 * and FreeSkinMatrices once the job no longer reads them.
 */
#include "Graphics/Meshes/SkinMeshInfo.h"

#include "Core/Math/SkinningKernels.h"
#include "Core/Math/Vector4f.h"
#include "Core/Memory/MemoryManager.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::size_t kMatrixAlignment = 64;
constexpr std::int32_t kPositionBytes = 12;
constexpr std::int32_t kNormalBytes = 12;
constexpr std::int32_t kTangentBytes = 16;

// Copies the smaller of the two strides per vertex, so neither side is overrun. With a 40-byte
// source and a 48-byte destination, the last 8 bytes of a destination vertex keep what they held.
void CopyVertices(const SkinMeshInfo& info)
{
    const auto* in = static_cast<const std::uint8_t*>(info.source);
    auto* out = static_cast<std::uint8_t*>(info.destination);
    const std::size_t bytes = static_cast<std::size_t>(std::min(info.sourceStride, info.destinationStride));
    for (std::int32_t vertex = 0; vertex < info.vertexCount; ++vertex)
        std::memcpy(out + static_cast<std::size_t>(vertex) * info.destinationStride,
                    in + static_cast<std::size_t>(vertex) * info.sourceStride, bytes);
}

// The range test keeps a bad index from reading past the matrices; identity then leaves the vertex
// where the mesh has it.
const Matrix4x4f& GetBone(const SkinMeshInfo& info, std::int32_t index)
{
    return index >= 0 && index < info.boneCount ? info.skinMatrices[index] : Matrix4x4f::kIdentity;
}

// Sums the bone matrices element by element, scaled by their weights: weights 0.75 and 0.25 on
// bones moved by 4 and 8 along x give a move of 5. The weights are used as stored, so they must
// already add up to one.
Matrix4x4f BlendBones(const SkinMeshInfo& info, std::int32_t vertex)
{
    const auto blend = [&](const float* weights, const std::int32_t* bones, int count) {
        Matrix4x4f matrix;
        for (int i = 0; i < count; ++i)
        {
            const Matrix4x4f& bone = GetBone(info, bones[i]);
            for (int element = 0; element < Matrix4x4f::kElementCount; ++element)
                matrix[element] += weights[i] * bone[element];
        }
        return matrix;
    };
    // With one bone the influences are bare indices without weights, so the matrix is taken whole
    // and nothing is blended.
    if (info.bonesPerVertex == 1)
        return GetBone(info, static_cast<const std::int32_t*>(info.influences)[vertex]);
    if (info.bonesPerVertex == 2)
    {
        const BoneInfluence2& two = static_cast<const BoneInfluence2*>(info.influences)[vertex];
        return blend(two.weight, two.boneIndex, 2);
    }
    const BoneInfluence& four = static_cast<const BoneInfluence*>(info.influences)[vertex];
    return blend(four.weight, four.boneIndex, 4);
}

// Reads through memcpy because the offsets come from the record and need not suit the alignment of
// T.
template <class T>
T Load(const std::uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

// Any layout: each vertex is copied whole, then its skinned channels are written over it. Tangents without normals
// keep their copied values.
void SkinPortable(const SkinMeshInfo& info)
{
    // The copy comes first so that channels which are not skinned reach the destination too; run
    // later, it would overwrite the skinned ones.
    CopyVertices(info);
    const auto* in = static_cast<const std::uint8_t*>(info.source);
    auto* out = static_cast<std::uint8_t*>(info.destination);
    for (std::int32_t vertex = 0; vertex < info.vertexCount; ++vertex)
    {
        const std::uint8_t* from = in + static_cast<std::size_t>(vertex) * info.sourceStride;
        std::uint8_t* to = out + static_cast<std::size_t>(vertex) * info.destinationStride;
        const Matrix4x4f matrix = BlendBones(info, vertex);
        const Vector3f position = matrix.MultiplyPoint3(Load<Vector3f>(from));
        std::memcpy(to, &position, sizeof(position));
        if (!info.hasNormals)
            continue;
        const Vector3f normal = matrix.MultiplyVector3(Load<Vector3f>(from + info.normalOffset));
        std::memcpy(to + info.normalOffset, &normal, sizeof(normal));
        if (!info.hasTangents)
            continue;
        const Vector4f tangent = Load<Vector4f>(from + info.tangentOffset);
        const Vector3f direction = matrix.MultiplyVector3({tangent.x, tangent.y, tangent.z});
        // Only x, y and z are a direction; w is carried over untouched, since a bone must not
        // rotate or scale it.
        const Vector4f skinned{direction.x, direction.y, direction.z, tangent.w};
        std::memcpy(to + info.tangentOffset, &skinned, sizeof(skinned));
    }
}

// The kernels read and write packed vertices of positions, normals and tangents, nothing else.
bool FitsKernels(const SkinMeshInfo& info)
{
    // The kernel sets are positions, positions with normals, and both with tangents, so tangents
    // alone have no kernel.
    if (info.hasTangents && !info.hasNormals)
        return false;
    // The running stride is also the offset the next channel must have: normals at 12, tangents at
    // 24, and a full vertex of 40 bytes. A gap or another order sends the job to SkinPortable.
    std::int32_t stride = kPositionBytes;
    if (info.hasNormals)
    {
        if (info.normalOffset != stride)
            return false;
        stride += kNormalBytes;
    }
    if (info.hasTangents)
    {
        if (info.tangentOffset != stride)
            return false;
        stride += kTangentBytes;
    }
    // Both strides must equal the packed size, because SkinWithKernels hands over no stride at
    // all.
    return info.sourceStride == stride && info.destinationStride == stride && info.passThroughSize == 0;
}

void SkinWithKernels(const SkinMeshInfo& info)
{
    const BonePalette palette(info.skinMatrices, static_cast<std::size_t>(info.boneCount));
    const void* begin = info.source;
    // One past the last source vertex; the kernels get this range in place of a count.
    const void* end = static_cast<const std::uint8_t*>(begin) +
                      static_cast<std::size_t>(info.sourceStride) * static_cast<std::size_t>(info.vertexCount);
    void* out = info.destination;
    // Index into the three kernel tables below, whose entries must stay in this order. FitsKernels
    // has ruled out tangents without normals, so 2 means both are present.
    const int set = info.hasTangents ? 2 : info.hasNormals ? 1 : 0;
    if (info.bonesPerVertex == 1)
    {
        const auto* skin = static_cast<const std::int32_t*>(info.influences);
        const decltype(&SkinVertices1BoneP) kernels[] = {SkinVertices1BoneP, SkinVertices1BonePN, SkinVertices1BonePNT};
        kernels[set](palette, begin, end, skin, out);
    }
    else if (info.bonesPerVertex == 2)
    {
        const auto* skin = static_cast<const BoneInfluence2*>(info.influences);
        const decltype(&SkinVertices2BonesP) kernels[] = {SkinVertices2BonesP, SkinVertices2BonesPN,
                                                          SkinVertices2BonesPNT};
        kernels[set](palette, begin, end, skin, out);
    }
    else
    {
        const auto* skin = static_cast<const BoneInfluence*>(info.influences);
        const decltype(&SkinVertices4BonesP) kernels[] = {SkinVertices4BonesP, SkinVertices4BonesPN,
                                                          SkinVertices4BonesPNT};
        kernels[set](palette, begin, end, skin, out);
    }
}
} // namespace

// Frees the record's earlier matrices first, so the pointer must be null or come from a previous
// call. A count of zero or less leaves it null, and SkinMeshCPU then copies the vertices.
void AllocateSkinMatrices(SkinMeshInfo& info, std::int32_t boneCount)
{
    FreeSkinMatrices(info);
    info.boneCount = boneCount;
    if (boneCount <= 0)
        return;
    void* block = MemoryManager::AllocateAligned(static_cast<std::size_t>(boneCount) * sizeof(Matrix4x4f),
                                                 kMatrixAlignment, MemoryLabel::Geometry);
    info.skinMatrices = static_cast<Matrix4x4f*>(block);
    // The block is raw memory, so the matrices are constructed in place; a bone the caller does
    // not fill stays at identity. The null test skips the loop when the allocation gave nothing.
    for (std::int32_t i = 0; info.skinMatrices != nullptr && i < boneCount; ++i)
        new (&info.skinMatrices[i]) Matrix4x4f(Matrix4x4f::kIdentity);
}

// Clearing the pointer makes a second call harmless. The bone count stays as it was, which is why
// SkinMeshCPU tests the pointer as well.
void FreeSkinMatrices(SkinMeshInfo& info)
{
    if (info.skinMatrices != nullptr)
        MemoryManager::DeallocateLabelled(info.skinMatrices, MemoryLabel::Geometry);
    info.skinMatrices = nullptr;
}

void SkinMeshCPU(const SkinMeshInfo& info)
{
    if (info.vertexCount <= 0 || info.source == nullptr || info.destination == nullptr)
        return;
    const bool supported = info.bonesPerVertex == 1 || info.bonesPerVertex == 2 || info.bonesPerVertex == 4;
    // These tests must precede the skinning routes: both take a bone count other than 1 or 2 to
    // mean four, and both read influences and matrices without a null check.
    if (info.boneCount <= 0 || !supported || info.influences == nullptr || info.skinMatrices == nullptr)
    {
        CopyVertices(info);
        return;
    }
    if (FitsKernels(info))
        SkinWithKernels(info);
    else
        SkinPortable(info);
}
