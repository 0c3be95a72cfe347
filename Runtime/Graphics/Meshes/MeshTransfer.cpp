// The stored form of Mesh, plain or compressed, and the checks that a read must pass before the mesh is used.
#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Graphics/Meshes/CompressedMesh.h"
#include "Graphics/Meshes/Mesh.h"
#include "Objects/Transfer/Transfers.h"

#include <cstring>

namespace
{
// Widening to 64 bits comes before the arithmetic: an indexCount of 0x80000000 would double to 0
// in 32 bits and seem to fit. Indices take two bytes, hence the factor and the even first byte.
bool IsSubMeshInside(const SubMesh& sub, std::size_t indexBytes)
{
    const std::uint64_t end = std::uint64_t{sub.firstByte} + 2 * std::uint64_t{sub.indexCount};
    return sub.firstByte % 2 == 0 && end <= indexBytes && sub.topology >= 0 && sub.topology < kPrimitiveTypeCount;
}

// What a read left that the rest of the engine would index by: each error names what is wrong.
const char* FindMeshDamage(const Mesh& mesh, bool vertexDataDamaged)
{
    // Asked first because the later tests measure indices, bone weights and shape vertices against
    // the vertex count.
    if (vertexDataDamaged)
        return "its vertex data does not match its layout";
    const std::uint32_t vertexCount = mesh.GetVertexCount();
    const std::vector<std::uint8_t>& indexBuffer = mesh.GetIndexBuffer();
    if (indexBuffer.size() % 2 != 0)
        return "its index buffer has an odd byte count";
    for (const SubMesh& sub : mesh.GetSubMeshes())
    {
        if (!IsSubMeshInside(sub, indexBuffer.size()))
            return "a sub-mesh lies outside the index buffer";
        // Runs only after the sub-mesh is known to lie inside the buffer, so the copy below stays
        // within its bytes.
        for (std::uint32_t i = 0; i < sub.indexCount; ++i)
        {
            std::uint16_t index;
            std::memcpy(&index, indexBuffer.data() + sub.firstByte + 2 * i, sizeof(index));
            if (index >= vertexCount)
                return "an index refers to a vertex that does not exist";
        }
    }
    // A mesh without a skin is valid; one with a skin needs an entry for each vertex.
    if (!mesh.GetBoneWeights().empty() && mesh.GetBoneWeights().size() != vertexCount)
        return "its bone weights do not match its vertex count";
    const auto& shapeVertices = mesh.GetBlendShapeVertices();
    for (const MeshBlendShape& shape : mesh.GetBlendShapes())
    {
        // The sum is made in 64 bits, so a large firstVertex cannot wrap round to a small end.
        if (std::uint64_t{shape.firstVertex} + shape.vertexCount > shapeVertices.size())
            return "a blend shape lies outside the shape vertices";
    }
    for (const MeshBlendShapeVertex& vertex : shapeVertices)
    {
        if (vertex.index >= vertexCount)
            return "a blend-shape vertex refers to a vertex that does not exist";
    }
    return nullptr;
}
} // namespace

// The names, order and alignment here are repeated in the compressed branch of Transfer, with
// locals in place of some members. A change to one has to be made in the other, or the two forms
// would no longer share a layout.
template <class TransferFunction>
void Mesh::TransferPlainData(TransferFunction& transfer)
{
    transfer.Transfer(m_IndexBuffer, "m_IndexBuffer", kMetaHidden);
    transfer.Align();
    transfer.Transfer(m_Skin, "m_Skin", kMetaHidden);
    transfer.Transfer(m_BindPose, "m_BindPose", kMetaHidden);
    transfer.Transfer(m_VertexData, "m_VertexData", kMetaHidden);
    transfer.Align();
}

template <class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(8);
    transfer.Transfer(m_SubMeshes, "m_SubMeshes", kMetaHidden);
    transfer.Transfer(m_Shapes, "m_Shapes", kMetaHidden);
    transfer.Align();
    transfer.Transfer(m_ShapeVertices, "m_ShapeVertices", kMetaHidden);
    // Has to be transferred before `plain` is worked out: on a read, the value just loaded picks
    // the branch.
    transfer.Transfer(m_MeshCompression, "m_MeshCompression", kMetaHidden);
    transfer.Transfer(m_StreamCompression, "m_StreamCompression", kMetaHidden);
    transfer.Transfer(m_IsReadable, "m_IsReadable", kMetaHidden);
    transfer.Transfer(m_KeepVertices, "m_KeepVertices", kMetaHidden);
    transfer.Transfer(m_KeepIndices, "m_KeepIndices", kMetaHidden);
    transfer.Align();

    // An in-memory copy always takes the plain form.
    const bool plain = m_MeshCompression == 0 || transfer.HasFlag(kTransferLiveCopy);
    // Stays true on the plain path, which therefore goes straight to ValidateAfterRead.
    bool decompressed = true;
    // Describing and remapping pass over the real members and a compressed record whatever the
    // compression setting, so neither depends on this mesh's data.
    if constexpr (TransferFunction::IsDescribing() || TransferFunction::IsRemapping())
    {
        TransferPlainData(transfer);
        CompressedMesh compressed;
        transfer.Transfer(compressed, "m_CompressedMesh", kMetaHidden);
    }
    else if (plain)
    {
        TransferPlainData(transfer);
        // An empty record keeps the field in place, so both forms hold the same sequence of
        // fields.
        CompressedMesh empty;
        transfer.Transfer(empty, "m_CompressedMesh", kMetaHidden);
    }
    else
    {
        std::vector<std::uint8_t> indexBuffer;
        std::vector<BoneInfluence> skin;
        VertexData vertexData;
        transfer.Transfer(indexBuffer, "m_IndexBuffer", kMetaHidden);
        transfer.Align();
        transfer.Transfer(skin, "m_Skin", kMetaHidden);
        transfer.Transfer(m_BindPose, "m_BindPose", kMetaHidden);
        transfer.Transfer(vertexData, "m_VertexData", kMetaHidden);
        transfer.Align();
        CompressedMesh compressed;
        if constexpr (TransferFunction::IsWriting())
            compressed.CompressFrom(*this, m_MeshCompression);
        transfer.Transfer(compressed, "m_CompressedMesh", kMetaHidden);
        if constexpr (TransferFunction::IsReading())
        {
            // The old contents are dropped before decompression, so none of them can mix with the
            // new. After a failed transfer decompression is not tried at all, and the mesh counts
            // as damaged.
            m_VertexData.Deallocate();
            VertexData empty;
            m_VertexData.Swap(empty);
            m_IndexBuffer.clear();
            m_Skin.clear();
            decompressed = !transfer.HasFailed() && compressed.DecompressInto(*this);
        }
    }
    transfer.Transfer(m_LocalAABB, "m_LocalAABB", kMetaHidden);
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", kMetaHidden);

    if constexpr (TransferFunction::IsReading())
    {
        // What was read replaces whatever the mesh held, its device buffers' contents among it.
        ++m_ContentVersion;
        m_VerticesDirty = true;
        m_IndicesDirty = true;
        // A failed decompression skips ValidateAfterRead: the mesh is emptied at once, so one
        // error is logged and not two.
        if (!decompressed)
        {
            LogError(Format("Mesh '%s' is damaged and was left empty: its compressed data does not hold together.",
                            GetName()),
                     GetInstanceID());
            ResetToEmpty();
        }
        else
        {
            ValidateAfterRead();
        }
    }
}

INSTANTIATE_OBJECT_TRANSFER(Mesh);

// Decompressed meshes pass through here as well as plain ones. One fault empties the whole mesh;
// nothing is repaired or partly kept.
void Mesh::ValidateAfterRead()
{
    const char* damage = FindMeshDamage(*this, m_VertexData.WasDamagedOnRead());
    if (damage == nullptr)
        return;
    LogError(Format("Mesh '%s' is damaged and was left empty: %s.", GetName(), damage), GetInstanceID());
    ResetToEmpty();
}

// Leaves one default sub-mesh, not none. The version and dirty flags change here too, so that a
// caller outside Transfer need not set them. The skin caches go last, after the skin, bind poses
// and positions they derive from.
void Mesh::ResetToEmpty()
{
    ++m_ContentVersion;
    m_VerticesDirty = true;
    m_IndicesDirty = true;
    VertexData empty;
    m_VertexData.Swap(empty);
    m_IndexBuffer.clear();
    m_SubMeshes.assign(1, SubMesh{});
    m_Skin.clear();
    m_BindPose.clear();
    m_Shapes.clear();
    m_ShapeVertices.clear();
    m_LocalAABB = AABB::kZero;
    ClearSkinCaches();
}
