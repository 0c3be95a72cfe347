/*
 * Holds a mesh's vertex channels, 16-bit indices, skin and bounds, and tells the mesh's users when
 * they change. The channel setters share one path: drop the device resource, fit the vertex layout
 * through ResizeVertices, copy the values, then call SetChannelsDirty, which raises the content
 * version and messages the users. The layout depends on the skin, the blend shapes and
 * m_StreamCompression as well as on the channels, so SetBoneWeights and SetBlendShapes refit it.
 * Positions set the vertex count that the other channels must match, so they have to be set first.
 * Bounds are stored values, and RecalculateBounds refreshes them without telling anyone.
 */
#include "Graphics/Meshes/Mesh.h"

#include "Core/Containers/IndexFreeList.h"
#include "Core/Log/Log.h"
#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Matrix3x3f.h"
#include "Core/Text/Format.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Device/GraphicsCaps.h"
#include "Graphics/Renderers/IntermediateRenderer.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/SendMessage.h"
#include "Objects/Transfer/SerializedState.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace
{
// All four bytes are 255, so the copy into a colour channel is the same in either byte order.
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;

// Copies raw bytes with no conversion, so the channel must be stored in exactly T's layout. The
// channel setters ensure this by turning away meshes with m_StreamCompression set, which leaves
// the float preset. A channel the mesh lacks has a null pointer and is skipped.
template <class T>
void WriteChannel(VertexData& data, int channel, const T* values, std::size_t count)
{
    std::uint8_t* out = data.GetChannelPointer(channel);
    if (out == nullptr)
        return;
    const std::uint32_t stride = data.GetChannelStride(channel);
    for (std::size_t vertex = 0; vertex < count; ++vertex, out += stride)
        std::memcpy(out, &values[vertex], sizeof(T));
}

// Goes through floats so that half or byte channels decode too. T must be exactly kComponents
// packed floats, as the result is copied over it in one block. When the channel cannot be read,
// out is left empty, which callers can tell from a filled one by its size.
template <class T, int kComponents>
void ReadChannel(const VertexData& data, int channel, std::vector<T>& out)
{
    out.clear();
    std::vector<float> floats(static_cast<std::size_t>(data.GetVertexCount()) * kComponents);
    if (!ReadChannelAsFloats(data, channel, kComponents, floats.data()))
        return;
    out.resize(data.GetVertexCount());
    if (!floats.empty())
        std::memcpy(static_cast<void*>(out.data()), floats.data(), floats.size() * sizeof(float));
}

const char* GetChannelMessageName(int channel)
{
    switch (channel)
    {
    case kChannelNormal:
        return "normals";
    case kChannelTangent:
        return "tangents";
    case kChannelUV0:
        return "uv";
    case kChannelUV1:
        return "uv2";
    default:
        return "colors";
    }
}
} // namespace

// Built on first use, so it is ready whichever static initialiser asks for it first.
IndexFreeList& GetMeshIDPool()
{
    static IndexFreeList pool;
    return pool;
}

namespace
{
std::atomic<MeshCollisionFactory> g_MeshCollisionFactory{nullptr};
} // namespace

void SetMeshCollisionFactory(MeshCollisionFactory factory)
{
    // Release here pairs with the acquire in MakeMeshCollision: a thread that sees the factory
    // also sees everything written before it was registered.
    g_MeshCollisionFactory.store(factory, std::memory_order_release);
}

// Gives null until a factory is registered, so callers have to cope with having no collision data.
std::unique_ptr<MeshCollision> MakeMeshCollision()
{
    const MeshCollisionFactory factory = g_MeshCollisionFactory.load(std::memory_order_acquire);
    return factory != nullptr ? factory() : nullptr;
}

Mesh::Mesh(MemoryLabel label) : Super(label) {}

Mesh::~Mesh()
{
    ReleaseDeviceResources();
    // An ID of 0 means none was taken from the pool, so there is nothing to give back.
    if (m_MeshID != 0)
        GetMeshIDPool().Free(m_MeshID);
    m_ObjectUsers.clear();
    m_IntermediateUsers.clear();
}

void Mesh::ReleaseDeviceMeshResource()
{
    // Without a device there is nothing to release through, but the flag is cleared all the same,
    // so a repeated call does nothing.
    if (m_HasDeviceMeshResource && IsGfxDevice())
        GetGfxDevice().ReleaseMeshDeviceResource(m_DeviceMeshResource);
    m_HasDeviceMeshResource = false;
    m_DeviceMeshResource = 0;
}

void Mesh::NotifyObjectUsers(const MessageDefinition& message)
{
    SafeListIterator<Object> walk(m_ObjectUsers);
    while (Object* user = walk.Next())
        SendMessageToObject(*user, message);
}

void Mesh::NotifyBoundsChanged()
{
    NotifyObjectUsers(Messages::kOnDidModifyMeshBounds);
    for (IntermediateRenderer& renderer : m_IntermediateUsers)
        renderer.OnMeshBoundsChanged();
}

void Mesh::NotifyIntermediateUsersOfDeletion()
{
    for (IntermediateRenderer& renderer : m_IntermediateUsers)
        renderer.OnMeshDeleted();
}

// The version goes up and the users are messaged on each call, even with no channel and no index
// change; SetBoneWeights relies on that by passing 0 and false. The two dirty flags are raised
// only for the data that changed.
void Mesh::SetChannelsDirty(ChannelMask channels, bool indicesChanged)
{
    ++m_ContentVersion;
    if (channels != 0)
        m_VerticesDirty = true;
    if (indicesChanged)
        m_IndicesDirty = true;
    // Collision data and the bone bounds are built from positions and triangles, so a change to
    // colours or UVs alone leaves them valid.
    if ((channels & ChannelBit(kChannelPosition)) != 0 || indicesChanged)
    {
        if (m_CollisionData != nullptr)
            m_CollisionData->MarkDirty();
        m_CachedBonesBounds.clear();
    }
    NotifyObjectUsers(Messages::kOnDidModifyMesh);
}

// One blend shape or one bone influence is enough to switch to the skinned stream split. Whoever
// adds or removes either must call RefreshVertexLayout, or the stored data keeps the old split.
const StreamMasks& Mesh::GetStreamMasks() const
{
    return m_Skin.empty() && m_Shapes.empty() ? kStreamMasksDefault : kStreamMasksSkinned;
}

const ChannelFormats& Mesh::GetVertexFormats() const
{
    // Without half-float vertex components the device needs floats; skinning reads and writes floats.
    if (!GetGraphicsCaps().hasHalfFloatVertex || !m_Skin.empty())
        return GetVertexFormatPreset(kVertexFormatsFloat);
    switch (m_StreamCompression)
    {
    case 1:
        return GetVertexFormatPreset(kVertexFormatsHalf);
    case 2:
        return GetVertexFormatPreset(kVertexFormatsByteNormals);
    default:
        return GetVertexFormatPreset(kVertexFormatsFloat);
    }
}

// Refits the vertex data to a count and a set of channels, and does nothing when count, channels,
// stream split and formats already match. Returns the channels that were not there before: going
// from position and normal to position and UV0 returns just UV0.
ChannelMask Mesh::ResizeVertices(std::uint32_t count, ChannelMask channels)
{
    const ChannelMask before = m_VertexData.GetChannelMask();
    const StreamMasks& streams = GetStreamMasks();
    const ChannelFormats& formats = GetVertexFormats();
    if (count != m_VertexData.GetVertexCount() || channels != before || !m_VertexData.ConformsToStreamMasks(streams) ||
        !m_VertexData.HasChannelFormats(formats))
    {
        ReleaseDeviceMeshResource();
        const std::uint32_t oldCount = m_VertexData.GetVertexCount();
        m_VertexData.Resize(count, channels, streams, formats);
        // Keeps one influence per vertex. An empty skin stays empty, since growing it would turn a
        // plain mesh into a skinned one.
        if (!m_Skin.empty())
            m_Skin.resize(count);
        // The cached skins have one entry per vertex.
        if (count != oldCount)
            ClearSkinCaches();
    }
    return channels & ~before;
}

// Passes the current count and channels, so only a changed stream split or format makes
// ResizeVertices do work.
void Mesh::RefreshVertexLayout()
{
    ResizeVertices(m_VertexData.GetVertexCount(), m_VertexData.GetChannelMask());
}

// Fills the vertices from first up to first + count: colours become opaque white, the second UV
// set repeats the first, and the rest become zero. Channels that are absent are passed over.
void Mesh::FillDefaultChannels(std::uint32_t first, std::uint32_t count, ChannelMask channels)
{
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        if ((channels & ChannelBit(channel)) == 0)
            continue;
        std::uint8_t* out = m_VertexData.GetChannelPointer(channel);
        if (out == nullptr)
            continue;
        const std::uint32_t stride = m_VertexData.GetChannelStride(channel);
        const ChannelInfo& info = m_VertexData.GetChannel(channel);
        const std::size_t bytes = info.dimension * GetVertexFormatSize(info.format);
        const std::uint8_t* uv0 = m_VertexData.GetChannelPointer(kChannelUV0);
        const std::uint32_t uv0Stride = m_VertexData.GetChannelStride(kChannelUV0);
        for (std::uint32_t vertex = first; vertex < first + count; ++vertex)
        {
            std::uint8_t* value = out + static_cast<std::size_t>(vertex) * stride;
            // UV1 is copied from UV0 as raw bytes, so it falls back to zero when the two formats
            // differ.
            if (channel == kChannelColor)
                std::memcpy(value, &kOpaqueWhite, sizeof(kOpaqueWhite));
            else if (channel == kChannelUV1 && uv0 != nullptr &&
                     m_VertexData.GetChannel(kChannelUV0).format == info.format)
                std::memcpy(value, uv0 + static_cast<std::size_t>(vertex) * uv0Stride, bytes);
            else
                std::memset(value, 0, bytes);
        }
    }
}

// Sets the positions and, with them, the vertex count. The refusals come before any change, so a
// rejected call leaves the mesh as it was. Null data with a count resizes the mesh without writing
// positions.
void Mesh::SetVertices(const Vector3f* data, std::size_t count)
{
    if (m_StreamCompression != 0)
        return;
    if (count > kMaxVertexCount)
    {
        LogError("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.");
        return;
    }
    const std::uint32_t oldCount = m_VertexData.GetVertexCount();
    // Shrinking must not strand a triangle: going from 8 vertices to 4 is refused if any index is
    // 4 or more. Growing cannot break an index, so it skips this scan.
    if (count < oldCount)
    {
        const std::size_t indexCount = GetIndexCount();
        for (std::size_t i = 0; i < indexCount; ++i)
        {
            std::uint16_t index;
            std::memcpy(&index, m_IndexBuffer.data() + 2 * i, sizeof(index));
            if (index >= count)
            {
                LogError("Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                         "referenced by the triangles array.");
                return;
            }
        }
    }
    ReleaseDeviceMeshResource();
    if (count != oldCount)
    {
        // The position bit is added by hand because an empty mesh may have no channels yet.
        const ChannelMask channels = m_VertexData.GetChannelMask() | ChannelBit(kChannelPosition);
        ResizeVertices(static_cast<std::uint32_t>(count), channels);
        const ChannelMask others = channels & ~ChannelBit(kChannelPosition);
        // Only the added vertices get defaults. Growing from 4 to 6 fills vertices 4 and 5 and
        // keeps what the first four hold in the other channels.
        if (oldCount != 0 && oldCount < count && others != 0)
            FillDefaultChannels(oldCount, static_cast<std::uint32_t>(count) - oldCount, others);
    }
    if (data != nullptr)
        WriteChannel(m_VertexData, kChannelPosition, data, count);
    SetChannelsDirty(ChannelBit(kChannelPosition), false);
    // A write with the same count leaves the stored bounds alone; a caller that moved vertices has
    // to recalculate them itself.
    if (count != oldCount)
        RecalculateBoundsAndNotify();
}

// Steps 1 to 4 of every channel setter but the positions'. True when the caller should copy its values.
bool Mesh::BeginChannelSetter(int channel, const void* data, std::size_t count, const char* name)
{
    if (m_StreamCompression != 0)
        return false;
    ReleaseDeviceMeshResource();
    const ChannelMask channels = m_VertexData.GetChannelMask();
    // Values are accepted only at one per vertex. Null or empty data takes the other way out: the
    // channel is removed, the change is announced here, and false tells the caller that nothing is
    // left to copy.
    if (data != nullptr && count != 0)
    {
        if (count != m_VertexData.GetVertexCount())
        {
            LogError(Format("Mesh.%s is out of bounds. The supplied array needs to be the same size as the "
                            "Mesh.vertices array.",
                            name));
            return false;
        }
        // A channel added here needs no default fill, because the caller goes on to write a value
        // for every vertex.
        if ((channels & ChannelBit(channel)) == 0)
            ResizeVertices(m_VertexData.GetVertexCount(), channels | ChannelBit(channel));
        return true;
    }
    ResizeVertices(m_VertexData.GetVertexCount(), channels & ~ChannelBit(channel));
    SetChannelsDirty(ChannelBit(channel), false);
    return false;
}

void Mesh::SetNormals(const Vector3f* data, std::size_t count)
{
    if (!BeginChannelSetter(kChannelNormal, data, count, GetChannelMessageName(kChannelNormal)))
        return;
    WriteChannel(m_VertexData, kChannelNormal, data, count);
    SetChannelsDirty(ChannelBit(kChannelNormal), false);
}

void Mesh::SetTangents(const Vector4f* data, std::size_t count)
{
    if (!BeginChannelSetter(kChannelTangent, data, count, GetChannelMessageName(kChannelTangent)))
        return;
    WriteChannel(m_VertexData, kChannelTangent, data, count);
    SetChannelsDirty(ChannelBit(kChannelTangent), false);
}

// Set 0 is the first UV channel; any other number means the second. GetUV maps the number the same
// way.
void Mesh::SetUV(int set, const Vector2f* data, std::size_t count)
{
    const int channel = set == 0 ? kChannelUV0 : kChannelUV1;
    if (!BeginChannelSetter(channel, data, count, GetChannelMessageName(channel)))
        return;
    WriteChannel(m_VertexData, channel, data, count);
    SetChannelsDirty(ChannelBit(channel), false);
}

void Mesh::SetColors32(const ColorRGBA* data, std::size_t count)
{
    if (!BeginChannelSetter(kChannelColor, data, count, GetChannelMessageName(kChannelColor)))
        return;
    WriteChannel(m_VertexData, kChannelColor, data, count);
    SetChannelsDirty(ChannelBit(kChannelColor), false);
}

// Colours are stored as four bytes in r, g, b, a order, so the floats are converted one component
// at a time instead of going through WriteChannel.
void Mesh::SetColors(const ColorRGBAf* data, std::size_t count)
{
    if (!BeginChannelSetter(kChannelColor, data, count, GetChannelMessageName(kChannelColor)))
        return;
    std::uint8_t* out = m_VertexData.GetChannelPointer(kChannelColor);
    const std::uint32_t stride = m_VertexData.GetChannelStride(kChannelColor);
    for (std::size_t i = 0; out != nullptr && i < count; ++i, out += stride)
    {
        const ColorRGBAf& color = data[i];
        out[0] = NormalizedToInteger<std::uint8_t>(color.r);
        out[1] = NormalizedToInteger<std::uint8_t>(color.g);
        out[2] = NormalizedToInteger<std::uint8_t>(color.b);
        out[3] = NormalizedToInteger<std::uint8_t>(color.a);
    }
    SetChannelsDirty(ChannelBit(kChannelColor), false);
}

void Mesh::GetVertices(std::vector<Vector3f>& out) const
{
    ReadChannel<Vector3f, 3>(m_VertexData, kChannelPosition, out);
}

void Mesh::GetNormals(std::vector<Vector3f>& out) const
{
    ReadChannel<Vector3f, 3>(m_VertexData, kChannelNormal, out);
}

void Mesh::GetTangents(std::vector<Vector4f>& out) const
{
    ReadChannel<Vector4f, 4>(m_VertexData, kChannelTangent, out);
}

void Mesh::GetUV(int set, std::vector<Vector2f>& out) const
{
    ReadChannel<Vector2f, 2>(m_VertexData, set == 0 ? kChannelUV0 : kChannelUV1, out);
}

void Mesh::GetColors32(std::vector<ColorRGBA>& out) const
{
    out.clear();
    const std::uint8_t* in = m_VertexData.GetChannelPointer(kChannelColor);
    if (in == nullptr)
        return;
    out.resize(m_VertexData.GetVertexCount());
    const std::uint32_t stride = m_VertexData.GetChannelStride(kChannelColor);
    for (ColorRGBA& color : out)
    {
        std::memcpy(&color, in, sizeof(color));
        in += stride;
    }
}

// Divides each byte by 255, so 51 reads back as 0.2 and 255 as exactly 1. Without a colour channel
// the byte list is empty, and so is the result.
void Mesh::GetColors(std::vector<ColorRGBAf>& out) const
{
    std::vector<ColorRGBA> bytes;
    GetColors32(bytes);
    out.resize(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        out[i] = {bytes[i].r / 255.0f, bytes[i].g / 255.0f, bytes[i].b / 255.0f, bytes[i].a / 255.0f};
    }
}

// The mesh box covers every vertex, used by a triangle or not, while each sub-mesh box covers only
// the vertices its indices name. Users are not told; RecalculateBoundsAndNotify does that.
void Mesh::RecalculateBounds()
{
    const std::uint8_t* in = m_VertexData.GetChannelPointer(kChannelPosition);
    const ChannelInfo& info = m_VertexData.GetChannel(kChannelPosition);
    const std::uint32_t count = m_VertexData.GetVertexCount();
    MinMaxAABB box;
    if (in != nullptr && info.format == kFormatFloat && info.dimension == 3)
    {
        // Positions as stored: one pass over the channel, no copy.
        const std::uint32_t stride = m_VertexData.GetChannelStride(kChannelPosition);
        for (std::uint32_t vertex = 0; vertex < count; ++vertex, in += stride)
        {
            Vector3f position;
            std::memcpy(&position, in, sizeof(position));
            box.Encapsulate(position);
        }
        m_LocalAABB = count == 0 ? AABB::kZero : box.ToAABB();
    }
    else
    {
        // Any other position format is decoded to floats first, at the cost of a temporary copy.
        std::vector<Vector3f> positions;
        GetVertices(positions);
        for (const Vector3f& position : positions)
            box.Encapsulate(position);
        m_LocalAABB = positions.empty() ? AABB::kZero : box.ToAABB();
    }
    for (std::size_t i = 0; i < m_SubMeshes.size(); ++i)
        RecalculateSubMeshBoundsAgain(i);
}

// Saves work when bounds are recalculated again and again over unchanged triangles. The first
// visit does the full walk and remembers the indices. The second, finding them unchanged, lists
// each vertex once, and later visits reuse that list. Positions are read afresh each time, since
// they may have moved.
void Mesh::RecalculateSubMeshBoundsAgain(std::size_t subMesh)
{
    SubMesh& sub = m_SubMeshes[subMesh];
    const std::uint8_t* positions = m_VertexData.GetChannelPointer(kChannelPosition);
    const std::uint16_t* indices = GetSubMeshIndices(subMesh);
    const std::uint32_t vertexCount = m_VertexData.GetVertexCount();
    const std::uint32_t indexCount = indices != nullptr && positions != nullptr ? sub.indexCount : 0;
    if (m_BoundsVisits.size() != m_SubMeshes.size())
        m_BoundsVisits.resize(m_SubMeshes.size());
    BoundsVisit& visit = m_BoundsVisits[subMesh];
    // The vertex count is part of the match because the list leaves out indices at or past it;
    // another count could let different ones in.
    const bool unchanged = indexCount != 0 && visit.vertexCount == vertexCount && visit.indices.size() == indexCount &&
                           std::memcmp(visit.indices.data(), indices, indexCount * sizeof(std::uint16_t)) == 0;
    if (!unchanged)
    {
        visit.indices.resize(indexCount);
        if (indexCount != 0)
            std::memcpy(visit.indices.data(), indices, indexCount * sizeof(std::uint16_t));
        visit.vertexCount = vertexCount;
        // The old list belongs to the old indices. Leaving it empty makes the next unchanged visit
        // rebuild it.
        visit.order.clear();
        RecalculateSubMeshBounds(subMesh);
        return;
    }
    // Indices 0 1 2 2 1 3 give the list 0 1 2 3, so later visits read four positions instead of
    // six.
    if (visit.order.empty())
    {
        std::vector<bool> named(vertexCount, false);
        for (const std::uint16_t index : visit.indices)
        {
            if (index < vertexCount && !named[index])
            {
                named[index] = true;
                visit.order.push_back(index);
            }
        }
    }
    const std::uint32_t stride = m_VertexData.GetChannelStride(kChannelPosition);
    MinMaxAABB box;
    for (const std::uint16_t index : visit.order)
    {
        Vector3f position;
        std::memcpy(&position, positions + static_cast<std::size_t>(index) * stride, sizeof(position));
        box.Encapsulate(position);
    }
    sub.localAABB = visit.order.empty() ? AABB::kZero : box.ToAABB();
}

// Walks the indices directly, reading a shared vertex once per use, which costs time but cannot
// change the box. Indices past the last vertex are skipped, and if none is left the box is zero.
void Mesh::RecalculateSubMeshBounds(std::size_t subMesh)
{
    SubMesh& sub = m_SubMeshes[subMesh];
    const std::uint8_t* positions = m_VertexData.GetChannelPointer(kChannelPosition);
    const std::uint32_t stride = m_VertexData.GetChannelStride(kChannelPosition);
    MinMaxAABB box;
    const std::uint16_t* indices = GetSubMeshIndices(subMesh);
    const std::uint32_t vertexCount = m_VertexData.GetVertexCount();
    const std::uint32_t indexCount = indices != nullptr && positions != nullptr ? sub.indexCount : 0;
    std::size_t counted = 0;
    for (std::uint32_t i = 0; i < indexCount; ++i)
    {
        std::uint16_t index;
        std::memcpy(&index, indices + i, sizeof(index));
        if (index >= vertexCount)
            continue;
        Vector3f position;
        std::memcpy(&position, positions + static_cast<std::size_t>(index) * stride, sizeof(position));
        box.Encapsulate(position);
        ++counted;
    }
    sub.localAABB = counted == 0 ? AABB::kZero : box.ToAABB();
}

void Mesh::RecalculateBoundsAndNotify()
{
    RecalculateBounds();
    NotifyBoundsChanged();
}

void Mesh::SetBounds(const AABB& bounds)
{
    m_LocalAABB = bounds;
    NotifyBoundsChanged();
}

// Adds each triangle's face vector to its three corners, then scales the sums to length 1.
// Vertices are smoothed only where triangles share an index; two vertices at the same position
// keep separate normals.
void Mesh::RecalculateNormals()
{
    if (m_StreamCompression != 0)
        return;
    ReleaseDeviceMeshResource();
    const std::uint32_t count = m_VertexData.GetVertexCount();
    if (count != 0)
    {
        ResizeVertices(count, m_VertexData.GetChannelMask() | ChannelBit(kChannelNormal));
        std::vector<Vector3f> positions;
        GetVertices(positions);
        std::vector<std::int32_t> triangles;
        GetAllTriangles(triangles);
        std::vector<Vector3f> normals(count);
        // The t + 2 bound ignores a last group of fewer than three indices.
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
        {
            // A negative index turns into a huge unsigned one, so the range check below catches it
            // as well.
            const auto a = static_cast<std::uint32_t>(triangles[t]);
            const auto b = static_cast<std::uint32_t>(triangles[t + 1]);
            const auto c = static_cast<std::uint32_t>(triangles[t + 2]);
            if (a >= count || b >= count || c >= count)
                continue;
            // The cross product is left unnormalised so that larger triangles count for more.
            // Edges (1,0,0) and (0,1,0) give (0,0,1); doubling both gives (0,0,4), four times the
            // weight for four times the area.
            const Vector3f face = Cross(positions[b] - positions[a], positions[c] - positions[a]);
            normals[a] += face;
            normals[b] += face;
            normals[c] += face;
        }
        for (Vector3f& normal : normals)
        {
            const float length = Magnitude(normal);
            // A vertex in no triangle, or only in ones without area, has a zero sum. It stays
            // zero, as dividing would give NaN.
            if (length > 0.0f)
                normal = normal / length;
        }
        WriteChannel(m_VertexData, kChannelNormal, normals.data(), normals.size());
    }
    SetChannelsDirty(ChannelBit(kChannelNormal), false);
}

// Takes one influence per vertex, or a count of 0 to remove the skin. On a wrong count it returns
// false and keeps the old skin, though the device resource and skin caches are dropped by then.
bool Mesh::SetBoneWeights(const BoneInfluence* data, std::size_t count)
{
    ReleaseDeviceMeshResource();
    ClearSkinCaches();
    if (count != 0 && count != m_VertexData.GetVertexCount())
    {
        LogError("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the "
                 "Mesh.vertices array.");
        return false;
    }
    if (count != 0)
    {
        m_Skin.assign(data, data + count);
        SetChannelsDirty(0, false);
    }
    else
    {
        m_Skin.clear();
    }
    // Has to follow the change to m_Skin, because both the stream split and the formats are chosen
    // by whether the skin is empty.
    RefreshVertexLayout();
    return true;
}

void Mesh::SetBindposes(const Matrix4x4f* data, std::size_t count)
{
    m_BindPose.assign(data, data + count);
}

// The refit comes after the shapes are stored because GetStreamMasks looks at them. The message
// goes out even if the number of shapes is the same as before.
void Mesh::SetBlendShapes(std::vector<MeshBlendShape> shapes, std::vector<MeshBlendShapeVertex> vertices)
{
    m_Shapes = std::move(shapes);
    m_ShapeVertices = std::move(vertices);
    RefreshVertexLayout();
    NotifyObjectUsers(Messages::kOnDidModifyMeshBlendShapeCount);
}

// Drops what is derived from the skin, so it has to run whenever the influences or the vertex
// count change.
void Mesh::ClearSkinCaches()
{
    m_CachedBonesBounds.clear();
    m_CachedSkin1.clear();
    m_CachedSkin2.clear();
    m_MaxBoneIndex = -1;
}

void Mesh::Clear(bool keepVertexLayout)
{
    ReleaseDeviceMeshResource();
    // Taken before the vertex data is emptied, since SetChannelsDirty at the end must name the
    // channels that were there.
    const ChannelMask channels = m_VertexData.GetChannelMask();
    // One empty sub-mesh remains, so the sub-mesh count is 1 after clearing, not 0.
    m_SubMeshes.assign(1, SubMesh{});
    const bool hadShapes = !m_Shapes.empty();
    m_Shapes.clear();
    m_IndexBuffer.clear();
    if (m_VertexData.GetVertexCount() != 0 || m_VertexData.GetDataPtr() != nullptr)
    {
        // Keeping the layout leaves the channel set in place with no vertices. Otherwise the swap
        // drops channels and memory together.
        if (keepVertexLayout)
        {
            ResizeVertices(0, channels);
        }
        else
        {
            VertexData empty;
            m_VertexData.Swap(empty);
        }
    }
    m_Skin.clear();
    ClearSkinCaches();
    SetChannelsDirty(channels, true);
    // Renderers keep one weight per shape, so they must hear that the shapes are gone.
    if (hadShapes)
        NotifyObjectUsers(Messages::kOnDidModifyMeshBlendShapeCount);
}

// Overwrites this mesh with the source's geometry, moving positions by the matrix and turning
// normals and tangents with it. UVs, colours, indices and skin are copied unchanged.
void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    const std::uint32_t count = source.GetVertexCount();
    const ChannelMask channels = source.GetAvailableChannels();
    // Must come before the writes below, as WriteChannel skips a channel that does not exist yet.
    ResizeVertices(count, channels);

    std::vector<Vector3f> positions;
    source.GetVertices(positions);
    for (Vector3f& position : positions)
        position = matrix.MultiplyPoint3(position);
    WriteChannel(m_VertexData, kChannelPosition, positions.data(), positions.size());

    Matrix3x3f directions;
    directions.FromMatrix4x4(matrix);
    // Normals need the inverse transpose to stay perpendicular under uneven scale. Scaling x by 2
    // turns the normal (1,1,0) into (0.5,1,0) before normalising, still at right angles to the
    // surface direction (1,-1,0), which becomes (2,-1,0).
    directions.InvertTranspose();
    const auto transformDirection = [&](const Vector3f& direction) {
        const Vector3f result = directions.MultiplyVector3(direction);
        const float length = Magnitude(result);
        // A direction shrunk to almost nothing becomes zero, which avoids dividing by a tiny
        // length.
        return length <= Vector3f::kEpsilon ? Vector3f::kZero : result / length;
    };
    std::vector<Vector3f> normals;
    source.GetNormals(normals);
    for (Vector3f& normal : normals)
        normal = transformDirection(normal);
    WriteChannel(m_VertexData, kChannelNormal, normals.data(), normals.size());
    std::vector<Vector4f> tangents;
    source.GetTangents(tangents);
    for (Vector4f& tangent : tangents)
    {
        const Vector3f direction = transformDirection({tangent.x, tangent.y, tangent.z});
        // Only x, y and z form the direction; w is carried over untouched.
        tangent = {direction.x, direction.y, direction.z, tangent.w};
    }
    WriteChannel(m_VertexData, kChannelTangent, tangents.data(), tangents.size());
    for (int set = 0; set < 2; ++set)
    {
        std::vector<Vector2f> uv;
        source.GetUV(set, uv);
        WriteChannel(m_VertexData, set == 0 ? kChannelUV0 : kChannelUV1, uv.data(), uv.size());
    }
    std::vector<ColorRGBA> colors;
    source.GetColors32(colors);
    WriteChannel(m_VertexData, kChannelColor, colors.data(), colors.size());

    m_IndexBuffer = source.m_IndexBuffer;
    m_SubMeshes = source.m_SubMeshes;
    m_Skin = source.m_Skin;
    m_LocalAABB = source.m_LocalAABB;
    SetChannelsDirty(channels, true);
    ClearSkinCaches();
}

// Gives the owner a mesh of its own to change. Setting the owner on the result makes the next call
// return that same mesh at the first test, so repeated calls do not pile up copies.
Mesh* InstantiateMeshForOwner(Mesh* mesh, Object& owner)
{
    if (mesh != nullptr && mesh->GetOwner() == owner.GetInstanceID())
        return mesh;
    // Outside play mode this only logs; the mesh is still made and returned.
    if (!IsPlayingFlagSet())
    {
        LogError("Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will leak meshes. Please "
                 "use MeshFilter.sharedMesh instead.",
                 owner.GetInstanceID());
    }
    if (mesh != nullptr && mesh->GetVertexData().GetDataPtr() != nullptr)
    {
        auto* copy = CreateObject<Mesh>();
        CopySerializedState(*mesh, *copy);
        // Name and owner are set after the state is copied so that the copy cannot overwrite them.
        // A mesh named Cube yields Cube Instance.
        copy->SetName(std::string(mesh->GetName()) + " Instance");
        copy->SetOwner(owner.GetInstanceID());
        return copy;
    }
    // A mesh without vertex data is not copied: the object passed in is itself reset, renamed
    // after the owner and handed over. Null gets a new mesh, set up the same way.
    Mesh* taken = mesh != nullptr ? mesh : CreateObject<Mesh>();
    taken->ResetDefaults();
    taken->SetName(owner.GetName());
    taken->SetOwner(owner.GetInstanceID());
    taken->OnLoaded(LoadMode::CreatedFromCode);
    return taken;
}
