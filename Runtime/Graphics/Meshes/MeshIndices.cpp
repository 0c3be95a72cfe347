// The index side of Mesh: setting and reading indices, the sub-mesh table and its vertex ranges.
#include "Core/Log/Log.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Meshes/TriangleStrips.h"

#include <algorithm>
#include <cstring>

namespace
{
// Reads through memcpy, so the source needs no particular alignment. A negative 32-bit index comes
// back as a huge unsigned value: -1 becomes 4294967295.
std::uint32_t ReadIndex(const void* data, std::size_t i, bool is16Bit)
{
    if (is16Bit)
    {
        std::uint16_t index;
        std::memcpy(&index, static_cast<const std::uint8_t*>(data) + i * sizeof(index), sizeof(index));
        return index;
    }
    std::uint32_t index;
    std::memcpy(&index, static_cast<const std::uint8_t*>(data) + i * sizeof(index), sizeof(index));
    return index;
}

bool IsSubMeshIndex(std::int32_t subMesh, std::size_t count)
{
    return subMesh >= 0 && static_cast<std::size_t>(subMesh) < count;
}
} // namespace

bool Mesh::SetIndices(const std::int32_t* data, std::size_t count, std::int32_t subMesh, std::int32_t topology)
{
    return SetIndicesComplex(data, count, subMesh, topology, kIndicesInvalidateCollision);
}

// Every check runs before the index buffer or the table is touched, so a refused call leaves both
// as they were; only the device mesh resource has been released by then. A count of 0 is accepted,
// even with a null pointer, and empties the sub-mesh.
bool Mesh::SetIndicesComplex(const void* data, std::size_t count, std::int32_t subMesh, std::int32_t topology,
                             std::uint32_t options)
{
    ReleaseDeviceMeshResource();
    if (data == nullptr && count != 0)
    {
        LogError("failed setting triangles. triangles is NULL");
        return false;
    }
    if (!IsSubMeshIndex(subMesh, m_SubMeshes.size()))
    {
        LogError("Failed setting triangles. Submesh index is out of bounds.");
        return false;
    }
    // Only plain triangle lists are checked for whole primitives: 7 indices are refused here but
    // accepted for quads, whose incomplete last one AppendTriangles leaves out.
    if (topology == kPrimitiveTriangles && count % 3 != 0)
    {
        LogError("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.");
        return false;
    }
    // A topology the device cannot draw would be stored and drawn as garbage.
    if (topology < 0 || topology >= kPrimitiveTypeCount)
    {
        LogError("Failed setting triangles. The topology is not a known primitive type.");
        return false;
    }
    const bool is16Bit = (options & kIndices16Bit) != 0;
    const std::uint32_t vertexCount = m_VertexData.GetVertexCount();
    for (std::size_t i = 0; i < count; ++i)
    {
        // Also catches negative indices, which read as huge values. As a mesh has at most 65535
        // vertices, an index that passes is at most 65534 and fits the 16 bits it is stored in.
        if (ReadIndex(data, i, is16Bit) >= vertexCount)
        {
            LogError("Failed setting triangles. Some indices are referencing out of bounds vertices.");
            return false;
        }
    }
    SetIndexData(static_cast<std::size_t>(subMesh), data, count, topology, is16Bit);
    // Reads the indices back from the buffer, so it has to follow SetIndexData.
    UpdateSubMeshVertexRange(static_cast<std::size_t>(subMesh));
    RecalculateSubMeshBounds(static_cast<std::size_t>(subMesh));
    NotifyBoundsChanged();
    if ((options & kIndicesInvalidateCollision) != 0 && m_CollisionData != nullptr)
        m_CollisionData->MarkDirty();
    // The mask of 0 says that no vertex channel changed, only the indices.
    SetChannelsDirty(0, true);
    return true;
}

// A table read from a file is used as stored, so its sub-meshes may lie anywhere in the buffer, even over one
// another. Editing one moves those after it as if they lay back to back, which would leave them pointing past the
// buffer: so they are first laid out that way, each keeping its indices.
void Mesh::PackIndexBuffer()
{
    // Indices given to the device on load stay where the device has them.
    if (m_IndicesDropped)
        return;
    // The table is packed when each sub-mesh starts where the ones before it end. Counts of 6 and
    // 3 need starts at bytes 0 and 12 and a buffer of exactly 18 bytes; comparing the size also
    // finds unused bytes at the end.
    std::size_t expected = 0;
    bool packed = true;
    for (const SubMesh& sub : m_SubMeshes)
    {
        packed = packed && sub.firstByte == expected;
        expected += 2 * static_cast<std::size_t>(sub.indexCount);
    }
    if (packed && expected == m_IndexBuffer.size())
        return;
    std::vector<std::uint8_t> buffer;
    buffer.reserve(expected);
    // Ranges that overlap are copied once for each sub-mesh. Two sub-meshes that both name bytes 0
    // to 12 end up at 0 and 12 in a buffer of 24 bytes, so editing one no longer changes the
    // other.
    for (SubMesh& sub : m_SubMeshes)
    {
        const std::size_t begin = sub.firstByte;
        const std::size_t bytes = 2 * static_cast<std::size_t>(sub.indexCount);
        sub.firstByte = static_cast<std::uint32_t>(buffer.size());
        // The read checked every range; one past the buffer can only have come from elsewhere, and is emptied.
        if (begin + bytes > m_IndexBuffer.size())
        {
            sub.indexCount = 0;
            continue;
        }
        buffer.insert(buffer.end(), m_IndexBuffer.begin() + static_cast<std::ptrdiff_t>(begin),
                      m_IndexBuffer.begin() + static_cast<std::ptrdiff_t>(begin + bytes));
    }
    m_IndexBuffer = std::move(buffer);
}

// Resizes the sub-mesh's range in place, moves the starts of those after it, then writes the new
// indices. Growing sub-mesh 0 from 6 to 9 indices inserts 6 bytes at byte 12, and sub-mesh 1 then
// starts at byte 18. The caller has already checked the sub-mesh and the indices.
void Mesh::SetIndexData(std::size_t subMesh, const void* data, std::size_t count, std::int32_t topology, bool is16Bit)
{
    PackIndexBuffer();
    SubMesh& sub = m_SubMeshes[subMesh];
    const std::size_t begin = sub.firstByte;
    const std::size_t oldEnd = begin + 2 * static_cast<std::size_t>(sub.indexCount);
    const std::size_t newSize = 2 * count;
    if (newSize > oldEnd - begin)
        m_IndexBuffer.insert(m_IndexBuffer.begin() + static_cast<std::ptrdiff_t>(oldEnd), newSize - (oldEnd - begin),
                             std::uint8_t{0});
    else
        m_IndexBuffer.erase(m_IndexBuffer.begin() + static_cast<std::ptrdiff_t>(begin + newSize),
                            m_IndexBuffer.begin() + static_cast<std::ptrdiff_t>(oldEnd));
    sub.indexCount = static_cast<std::uint32_t>(count);
    sub.topology = topology;
    // Runs upwards because each start is built from the one before it, and needs the new
    // indexCount that was stored above.
    for (std::size_t i = subMesh + 1; i < m_SubMeshes.size(); ++i)
        m_SubMeshes[i].firstByte = m_SubMeshes[i - 1].firstByte + 2 * m_SubMeshes[i - 1].indexCount;
    for (std::size_t i = 0; i < count; ++i)
    {
        // Loses nothing, since SetIndicesComplex refused any index not below the vertex count.
        const auto index = static_cast<std::uint16_t>(ReadIndex(data, i, is16Bit));
        std::memcpy(m_IndexBuffer.data() + begin + 2 * i, &index, sizeof(index));
    }
}

// Stores the span from the lowest to the highest vertex named, including vertices in between that
// no index uses. Indices 4, 7 and 5 give firstVertex 4 and vertexCount 4.
void Mesh::UpdateSubMeshVertexRange(std::size_t subMesh)
{
    SubMesh& sub = m_SubMeshes[subMesh];
    const std::uint16_t* indices = GetSubMeshIndices(subMesh);
    if (indices == nullptr || sub.indexCount == 0)
    {
        sub.firstVertex = 0;
        sub.vertexCount = 0;
        return;
    }
    std::uint16_t lowest = 0xFFFF;
    std::uint16_t highest = 0;
    for (std::uint32_t i = 0; i < sub.indexCount; ++i)
    {
        std::uint16_t index;
        std::memcpy(&index, indices + i, sizeof(index));
        lowest = std::min(lowest, index);
        highest = std::max(highest, index);
    }
    sub.firstVertex = lowest;
    sub.vertexCount = static_cast<std::uint32_t>(highest - lowest) + 1;
}

void Mesh::SetSubMeshCount(std::size_t count)
{
    // Counted on every call, even one that leaves the number of sub-meshes as it is.
    ++m_ContentVersion;
    ReleaseDeviceMeshResource();
    if (count == 0)
    {
        m_IndexBuffer.clear();
        m_SubMeshes.clear();
        return;
    }
    if (count < m_SubMeshes.size())
    {
        // Once packed, the first sub-mesh to go starts exactly where the kept ones end. Cutting
        // three sub-meshes of 6 indices to two leaves 24 bytes.
        PackIndexBuffer();
        // The minimum keeps resize from growing the buffer: when the indices were dropped on load,
        // packing does nothing and the buffer is empty while firstByte may not be 0.
        m_IndexBuffer.resize(std::min<std::size_t>(m_SubMeshes[count].firstByte, m_IndexBuffer.size()));
        m_SubMeshes.resize(count);
        return;
    }
    if (count > m_SubMeshes.size())
    {
        SubMesh empty;
        // New sub-meshes all start at the end of the buffer, where SetIndexData can later insert
        // their indices.
        empty.firstByte = static_cast<std::uint32_t>(m_IndexBuffer.size());
        m_SubMeshes.resize(count, empty);
        RecalculateBoundsAndNotify();
    }
}

// The pointer holds until the index buffer next changes. An empty sub-mesh can still give a
// non-null pointer, even to the very end of the buffer, so callers must go by indexCount before
// reading.
const std::uint16_t* Mesh::GetSubMeshIndices(std::size_t subMesh) const
{
    if (m_IndexBuffer.empty() || subMesh >= m_SubMeshes.size())
        return nullptr;
    return reinterpret_cast<const std::uint16_t*>(m_IndexBuffer.data() + m_SubMeshes[subMesh].firstByte);
}

// Gives the indices as stored, in the sub-mesh's own topology, where GetTriangles splits quads and
// strips. A bad sub-mesh index leaves the list empty.
void Mesh::GetIndices(std::vector<std::int32_t>& out, std::int32_t subMesh) const
{
    out.clear();
    if (!IsSubMeshIndex(subMesh, m_SubMeshes.size()))
    {
        LogError("Failed getting indices. Submesh index is out of bounds.");
        return;
    }
    const SubMesh& sub = m_SubMeshes[static_cast<std::size_t>(subMesh)];
    const std::uint16_t* indices = GetSubMeshIndices(static_cast<std::size_t>(subMesh));
    for (std::uint32_t i = 0; indices != nullptr && i < sub.indexCount; ++i)
        out.push_back(static_cast<std::int32_t>(ReadIndex(indices, i, true)));
}

void Mesh::GetTriangles(std::vector<std::int32_t>& out, std::int32_t subMesh) const
{
    out.clear();
    AppendTriangles(out, subMesh);
}

// Adds to what `out` already holds, which lets GetAllTriangles join the sub-meshes in table order.
void Mesh::AppendTriangles(std::vector<std::int32_t>& out, std::int32_t subMesh) const
{
    if (!IsSubMeshIndex(subMesh, m_SubMeshes.size()))
    {
        LogError("Failed getting triangles. Submesh index is out of bounds.");
        return;
    }
    const SubMesh& sub = m_SubMeshes[static_cast<std::size_t>(subMesh)];
    const std::uint16_t* indices = GetSubMeshIndices(static_cast<std::size_t>(subMesh));
    if (indices == nullptr || sub.indexCount == 0)
        return;
    std::vector<std::uint16_t> raw(sub.indexCount);
    std::memcpy(raw.data(), indices, raw.size() * sizeof(std::uint16_t));
    if (sub.topology == kPrimitiveQuads)
    {
        // Stops at the last whole quad: of 10 indices, the last 2 are left out.
        for (std::size_t q = 0; q + 3 < raw.size(); q += 4)
        {
            // Splits along the diagonal from the first corner to the third and keeps the winding:
            // the quad 5, 6, 7, 8 becomes 5, 6, 7 and 5, 7, 8.
            for (const std::size_t corner : {0, 1, 2, 0, 2, 3})
                out.push_back(raw[q + corner]);
        }
    }
    else if (sub.topology == kPrimitiveTriangleStripDeprecated)
    {
        AppendStripAsTriangles(raw.data(), raw.size(), out);
    }
    else
    {
        // Triangle lists are copied as they are, and so is any other topology, such as lines,
        // without being turned into triangles.
        out.insert(out.end(), raw.begin(), raw.end());
    }
}

void Mesh::GetAllTriangles(std::vector<std::int32_t>& out) const
{
    out.clear();
    for (std::size_t i = 0; i < m_SubMeshes.size(); ++i)
        AppendTriangles(out, static_cast<std::int32_t>(i));
}
