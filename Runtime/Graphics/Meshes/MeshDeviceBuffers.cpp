// Mesh's side of the device: the shared VBO, made on first use and refreshed from the dirty flags, the
// descriptions handed to a VBO, and what loading does, which may drop the system copies of a mesh that scripts
// cannot read once the VBO holds them.
#include "Core/Containers/IndexFreeList.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Meshes/MeshUploads.h"
#include "Objects/Messages/EngineMessages.h"

#include <cstring>

namespace
{
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;
// Counts the vertex uploads of CreateSharedVBO and CopyToVBO together; index uploads are not
// counted and nothing here resets it.
std::uint64_t s_VertexUploads = 0;
} // namespace

std::uint64_t GetMeshVertexUploadCount()
{
    return s_VertexUploads;
}

void Mesh::OnLoadedThreaded()
{
    if (m_CollisionData != nullptr)
        m_CollisionData->Cook(*this);
}

// Order matters here: the layout is refreshed before its channel mask is read, and the system
// copies are freed only after CreateSharedVBO has uploaded them.
void Mesh::OnLoaded(LoadMode mode)
{
    if (m_CollisionData != nullptr)
        m_CollisionData->AwakeFromLoad(static_cast<std::int32_t>(mode));
    ClearSkinCaches();
    RefreshVertexLayout();
    // A skinned mesh gets no shared VBO here, so its system copies must stay for filling the
    // renderers' own.
    const bool mayDropCopies = !m_IsReadable && m_Skin.empty();
    ChannelMask wanted = m_VertexData.GetChannelMask();
    // Colours are asked for while the vertices are still in memory: once they are freed,
    // EnsureColorChannel returns early and the channel could no longer be added.
    if (mayDropCopies && !m_KeepVertices)
        wanted |= ChannelBit(kChannelColor);
    // Skinned meshes are drawn from their renderer's own VBO.
    if (m_Skin.empty())
        CreateSharedVBO(wanted);
    // Without a device or without indices there is no VBO, so nothing else holds the data and both
    // copies stay.
    if (mayDropCopies && m_VBO != nullptr)
    {
        if (!m_KeepVertices && !m_VBO->UsesClientVertexData())
        {
            m_VertexData.Deallocate();
            m_VBO->ReleaseSourceData();
        }
        if (!m_KeepIndices && !m_VBO->UsesClientIndexData())
        {
            // Swapping with a temporary frees the memory, which clear() would keep as capacity.
            // The flag then tells this empty buffer from that of a mesh with no indices, for which
            // CreateSharedVBO would delete the VBO.
            std::vector<std::uint8_t>().swap(m_IndexBuffer);
            m_IndicesDropped = true;
        }
    }
    // An ID is taken once; loading the mesh again keeps the one it has.
    if (m_MeshID == 0)
        m_MeshID = GetMeshIDPool().Allocate();
}

bool Mesh::ReleaseDeviceResources()
{
    ReleaseDeviceMeshResource();
    NotifyObjectUsers(Messages::kOnDidModifyMeshDelete);
    NotifyIntermediateUsersOfDeletion();
    if (m_CollisionData != nullptr)
        m_CollisionData->ReleasePhysicsMeshes();
    DeleteSharedVBO();
    return true;
}

void Mesh::DeleteSharedVBO()
{
    // If the device is already gone there is nothing to delete through, so the pointer is just
    // forgotten.
    if (m_VBO != nullptr && IsGfxDevice())
        GetGfxDevice().DeleteVBO(m_VBO);
    m_VBO = nullptr;
    m_ChannelsInVBO = 0;
    // A new VBO starts with nothing in it.
    m_VerticesDirty = true;
    m_IndicesDirty = true;
}

VBO* Mesh::GetSharedVBO(ChannelMask wanted)
{
    if (wanted == 0)
        wanted = ChannelBit(kChannelPosition);
    // This differs from m_ChannelsInVBO only when a wanted channel was not uploaded yet. With
    // positions and normals in the VBO, asking for positions alone changes nothing, while asking
    // for UV0 leads to a new upload.
    const ChannelMask needed = m_ChannelsInVBO | wanted;
    const bool hasVertexCopy = m_IsReadable || m_KeepVertices || m_VertexData.GetDataPtr() != nullptr;
    if (hasVertexCopy || m_VBO == nullptr)
    {
        // A dynamic buffer whose contents the device lost has to be filled again even though the
        // mesh did not change.
        if (m_IsDynamic && m_VBO != nullptr && m_VBO->IsVertexBufferLost())
            m_VerticesDirty = true;
        if (needed != m_ChannelsInVBO || m_VerticesDirty || m_IndicesDirty)
            CreateSharedVBO(wanted);
    }
    // Without its vertex copy the mesh cannot fill new channels; a layout alone would upload an unfilled block, so
    // the VBO keeps what it has.
    return m_VBO;
}

void Mesh::CreateSharedVBO(ChannelMask wanted)
{
    if (m_IndexBuffer.empty() && !m_IndicesDropped)
    {
        DeleteSharedVBO();
        return;
    }
    if (!IsGfxDevice())
        return;
    if (m_VBO == nullptr)
    {
        m_VBO = GetGfxDevice().CreateVBO();
        m_VBO->m_HideFromRuntimeStats = m_IsInternal;
        m_VerticesDirty = true;
        // Dropped indices cannot be uploaded again, so they are not marked as pending.
        m_IndicesDirty = !m_IndicesDropped;
    }
    if (m_VerticesDirty || (wanted & ~m_ChannelsInVBO) != 0)
    {
        if (m_IsDynamic)
            m_VBO->SetVertexStreamMode(0, kStreamModeDynamic);
        VertexBufferData vertices;
        // The channels already in the VBO are asked for again, so that a user wanting fewer does
        // not take away what another one relies on.
        GetVertexBufferData(vertices, wanted | m_ChannelsInVBO);
        m_VBO->UpdateVertexData(vertices);
        ++s_VertexUploads;
    }
    if (m_IndicesDirty && !m_IndicesDropped)
    {
        if (m_IsDynamic)
            m_VBO->SetIndicesDynamic(true);
        IndexBufferData indices;
        GetIndexBufferData(indices);
        m_VBO->UpdateIndexData(indices);
    }
    m_VerticesDirty = false;
    m_IndicesDirty = false;
    m_ChannelsInVBO |= wanted;
}

void Mesh::GetVertexBufferData(VertexBufferData& out, ChannelMask wanted)
{
    // Must come first: adding the colour channel resizes the vertex data, so the channels, streams
    // and data pointer read below would otherwise describe the old block.
    EnsureColorChannel(wanted);
    out.channels = m_VertexData.GetChannels();
    out.streams = m_VertexData.GetStreams();
    const ChannelInfo& uv0 = out.channels[kChannelUV0];
    if ((wanted & ChannelBit(kChannelUV1)) != 0 && !out.channels[kChannelUV1].IsValid() && uv0.IsValid())
    {
        // The second set reads the first one's data.
        out.channels[kChannelUV1] = uv0;
        // The stream's mask must name the borrowed set too, so that channels and streams agree. No
        // vertex data is copied for it.
        out.streams[uv0.stream].channelMask |= ChannelBit(kChannelUV1);
    }
    out.data = m_VertexData.GetDataPtr();
    out.dataSize = m_VertexData.GetDataSize();
    out.vertexCount = m_VertexData.GetVertexCount();
}

void Mesh::GetIndexBufferData(IndexBufferData& out) const
{
    // Points into the mesh's own buffer, so the description holds only until the indices next
    // change.
    out.indices = m_IndexBuffer.empty() ? nullptr : reinterpret_cast<const std::uint16_t*>(m_IndexBuffer.data());
    out.count = static_cast<std::uint32_t>(m_IndexBuffer.size() / sizeof(std::uint16_t));
    out.topologyMask = 0;
    for (const SubMesh& sub : m_SubMeshes)
    {
        // The range check keeps the shift valid for a stored topology that is out of range.
        // Sub-meshes with topologies 0 and 2 give the mask 5.
        if (sub.topology >= 0 && sub.topology < kPrimitiveTypeCount)
            out.topologyMask |= 1u << sub.topology;
    }
}

// Leaves the dirty flags and m_ChannelsInVBO alone, since they describe the shared VBO. A mesh
// whose indices were dropped on load also returns false.
bool Mesh::CopyToVBO(ChannelMask wanted, VBO& vbo)
{
    if (m_IndexBuffer.empty())
        return false;
    VertexBufferData vertices;
    GetVertexBufferData(vertices, wanted);
    vbo.UpdateVertexData(vertices);
    ++s_VertexUploads;
    IndexBufferData indices;
    GetIndexBufferData(indices);
    vbo.UpdateIndexData(indices);
    return true;
}

void Mesh::EnsureColorChannel(ChannelMask wanted)
{
    if (m_VertexData.GetDataPtr() == nullptr || (wanted & ChannelBit(kChannelColor)) == 0 ||
        m_VertexData.HasChannel(kChannelColor))
        return;
    ResizeVertices(m_VertexData.GetVertexCount(), m_VertexData.GetChannelMask() | ChannelBit(kChannelColor));
    // Fetched after the resize, which may have moved the block. The stride steps over whatever
    // other channels share the stream.
    std::uint8_t* out = m_VertexData.GetChannelPointer(kChannelColor);
    const std::uint32_t stride = m_VertexData.GetChannelStride(kChannelColor);
    for (std::uint32_t vertex = 0; out != nullptr && vertex < m_VertexData.GetVertexCount(); ++vertex)
        std::memcpy(out + static_cast<std::size_t>(vertex) * stride, &kOpaqueWhite, sizeof(kOpaqueWhite));
}
