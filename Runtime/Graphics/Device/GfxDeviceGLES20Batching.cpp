/*
 * Joins several meshes into one indexed triangle draw, in two ways. Static batching gathers only
 * indices on the CPU and draws them from a vertex buffer that the meshes already share, under one
 * world matrix. Dynamic batching transforms each mesh's vertices to world space and writes them,
 * with rebased indices, straight into a chunk of the dynamic vertex buffer, then draws it with an
 * identity matrix. Both run as begin, a call for each mesh, then end, and both share the same
 * batch members, so the two kinds cannot be interleaved.
 */
#include "Core/Log/Log.h"
#include "Graphics/Device/GLES2Internal.h"
#include "Graphics/Device/GLES2VBO.h"
#include "Graphics/Device/GfxDeviceGLES20.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Batch indices are 16-bit, so a full batch of 65535 vertices uses indices up to 65534.
constexpr std::uint32_t kMaxBatchVertices = 65535;

bool IsBatchableTopology(int topology)
{
    return topology == kPrimitiveTriangles || topology == kPrimitiveQuads ||
           topology == kPrimitiveTriangleStripDeprecated;
}

// Appends `count` indices of one topology as a triangle list, each moved by `offset`.
void AppendAsTriangles(std::vector<std::uint16_t>& out, const std::uint16_t* indices, std::uint32_t count, int topology,
                       int offset)
{
    auto moved = [offset](std::uint16_t index) { return static_cast<std::uint16_t>(index + offset); };
    if (topology == kPrimitiveQuads)
    {
        // Corners 0 1 2 3 become triangles 0 1 2 and 0 2 3, which keeps the winding. An incomplete
        // quad at the end is dropped: 6 indices give one quad.
        for (std::uint32_t quad = 0; quad + 3 < count; quad += 4)
        {
            const std::uint16_t* q = indices + quad;
            for (int corner : {0, 1, 2, 0, 2, 3})
                out.push_back(moved(q[corner]));
        }
        return;
    }
    if (topology == kPrimitiveTriangleStripDeprecated)
    {
        // Each index after the second closes a triangle with the two before it. The parity that
        // sets the winding comes from the position in the strip, so a skipped degenerate triangle
        // still counts towards it.
        for (std::uint32_t index = 0; index + 2 < count; ++index)
        {
            const std::uint16_t a = indices[index];
            const std::uint16_t b = indices[index + 1];
            const std::uint16_t c = indices[index + 2];
            if (a == b || b == c || a == c)
                continue; // a degenerate joint
            // Odd triangles have their first two corners swapped, so all face the same way: strip
            // 0 1 2 3 gives 0 1 2 and 2 1 3.
            if (index % 2 == 0)
                out.insert(out.end(), {moved(a), moved(b), moved(c)});
            else
                out.insert(out.end(), {moved(b), moved(a), moved(c)});
        }
        return;
    }
    for (std::uint32_t index = 0; index < count; ++index)
        out.push_back(moved(indices[index]));
}

// Reads one component of a vertex attribute as a float. Signed bytes and half floats are
// converted, and any other format is read as a 32-bit float. The caller has to make sure the bytes
// lie inside the buffer.
float ReadComponent(const std::uint8_t* at, int format, int component)
{
    // -128 / 127 falls just below -1, hence the clamp.
    if (format == kFormatByte)
        return std::max(static_cast<std::int8_t>(at[component]) / 127.0f, -1.0f);
    if (format == kFormatFloat16)
    {
        std::uint16_t half = 0;
        std::memcpy(&half, at + component * 2, 2);
        // Unpacks the half by hand: 1 sign bit, 5 exponent bits, 10 mantissa bits. Exponent 0
        // holds zero and the subnormals, in steps of 2^-24. Exponent 31 holds infinity and NaN.
        // Otherwise the implicit leading bit (0x400) is added: 0xC000 has exponent 16 and mantissa
        // 0, so 1024 * 2^(16 - 25) = 2, negated to -2.
        const std::uint32_t sign = (half & 0x8000u) << 16;
        const std::uint32_t exponent = half >> 10 & 0x1F;
        const std::uint32_t mantissa = half & 0x3FF;
        float value = 0.0f;
        if (exponent == 0)
            value = std::ldexp(static_cast<float>(mantissa), -24);
        else if (exponent == 31)
            value = mantissa != 0 ? NAN : INFINITY;
        else
            value = std::ldexp(static_cast<float>(mantissa | 0x400), static_cast<int>(exponent) - 25);
        return sign != 0 ? -value : value;
    }
    float value = 0.0f;
    std::memcpy(&value, at + component * 4, 4);
    return value;
}
} // namespace

// Static batching.

void GfxDeviceGLES20::BeginStaticBatching(const VertexChannelBindings& channels, int topology)
{
    m_BatchChannels = channels;
    m_BatchTopology = topology;
    m_BatchIndices.clear();
    // Starts at the largest value so that the first mesh's minimum replaces it.
    m_BatchFirstVertex = ~0u;
    m_BatchLastVertex = 0;
    m_BatchVertices = 0;
    m_BatchMeshes = 0;
}

// Adds one mesh's indices to the batch without moving them, since they already refer to the shared
// vertex buffer. A mesh outside its index buffer is logged and left out, and the batch goes on
// with the others.
void GfxDeviceGLES20::StaticBatchMesh(std::uint32_t firstVertex, std::uint32_t vertexCount,
                                      const IndexBufferData& indices, std::uint32_t firstIndexByte,
                                      std::uint32_t indexCount)
{
    // The offset comes in bytes and indices are two bytes wide, so byte 12 is index 6. An odd
    // offset is refused.
    const std::size_t first = firstIndexByte / 2;
    if (indices.indices == nullptr || firstIndexByte % 2 != 0 || first + std::size_t{indexCount} > indices.count)
    {
        LogError("Static batch mesh lies outside its index buffer");
        return;
    }
    AppendAsTriangles(m_BatchIndices, indices.indices + first, indexCount, m_BatchTopology, 0);
    m_BatchFirstVertex = std::min(m_BatchFirstVertex, firstVertex);
    // One past the last vertex used. First and last span the whole batch, gaps between meshes
    // included, while the vertex count sums only the meshes' own ranges.
    m_BatchLastVertex = std::max(m_BatchLastVertex, firstVertex + vertexCount);
    m_BatchVertices += vertexCount;
    ++m_BatchMeshes;
}

// Draws everything gathered as one triangle list. The matrix stays set as the world matrix
// afterwards, unlike at the end of a dynamic batch.
void GfxDeviceGLES20::EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, std::uint32_t transformType, std::uint32_t)
{
    if (m_BatchIndices.empty())
        return;
    SetWorldMatrixAndType(matrix, transformType);
    // The draw counter shows whether the buffer really issued the draw. The batch statistics are
    // added only if it moved.
    const int drawn = m_Stats.drawCalls;
    vbo.DrawCustomIndexed(m_BatchChannels, m_BatchIndices.data(), static_cast<std::uint32_t>(m_BatchIndices.size()),
                          kPrimitiveTriangles, m_BatchFirstVertex, m_BatchLastVertex, m_BatchVertices);
    if (m_Stats.drawCalls != drawn)
    {
        ++m_Stats.batches;
        m_Stats.batchedDrawCalls += m_BatchMeshes;
        m_Stats.batchedPrimitives += static_cast<std::int64_t>(m_BatchIndices.size() / 3);
        m_Stats.batchedVertices += m_BatchVertices;
    }
    // With the list empty, another end without a new begin draws nothing.
    m_BatchIndices.clear();
}

// Dynamic batching.

void GfxDeviceGLES20::BeginDynamicBatching(const VertexChannelBindings& channels, std::uint32_t channelMask,
                                           std::uint32_t vertexCount, std::uint32_t indexCount, int topology)
{
    // Stays false on every early return below, which turns the later mesh and end calls into
    // no-ops.
    m_DynamicBatchOpen = false;
    if (!IsBatchableTopology(topology) || vertexCount > kMaxBatchVertices || (channelMask & ChannelBit(0)) == 0)
    {
        LogError("Dynamic batch refused: too large, or a topology that cannot be joined");
        return;
    }
    m_BatchChannels = channels;
    m_BatchChannelMask = channelMask & kChannelMaskAll;
    m_BatchTopology = topology;
    m_BatchIndices.clear();
    m_BatchVertices = 0;
    m_BatchMeshes = 0;
    // Quads become two triangles; a strip of n becomes at most 3 (n - 2).
    const std::uint32_t maxIndices = topology == kPrimitiveQuads ? indexCount / 4 * 6 : indexCount * 3;
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!GetDynamicVBO().GetChunk(m_BatchChannelMask, vertexCount, maxIndices, kDrawTriangles, &vertices, &indices))
        return;
    m_BatchVertexWrite = static_cast<std::uint8_t*>(vertices);
    m_BatchIndexWrite = static_cast<std::uint16_t*>(indices);
    // The chunk holds exactly this much, and each mesh is checked against it before anything is
    // written.
    m_BatchVertexCapacity = vertexCount;
    m_BatchIndexCapacity = maxIndices;
    m_BatchIndexCount = 0;
    m_DynamicBatchOpen = true;
}

// Checks the mesh completely before writing any of it, so a refused mesh leaves the batch as it
// was and the next one takes its place. Vertices are written in the default layout of the batch's
// channels, whatever layout the source streams have.
void GfxDeviceGLES20::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices,
                                       std::uint32_t firstVertex, std::uint32_t vertexCount,
                                       const IndexBufferData& indices, std::uint32_t firstIndexByte,
                                       std::uint32_t indexCount)
{
    if (!m_DynamicBatchOpen)
        return;
    const std::size_t firstIndex = firstIndexByte / 2;
    if (vertices.data == nullptr || indices.indices == nullptr || firstIndexByte % 2 != 0 ||
        firstIndex + std::size_t{indexCount} > indices.count ||
        std::size_t{firstVertex} + vertexCount > vertices.vertexCount ||
        m_BatchVertices + vertexCount > m_BatchVertexCapacity)
    {
        LogError("Dynamic batch mesh lies outside its buffers or the batch");
        return;
    }
    // Indices that point outside the mesh's range are dropped with the mesh.
    for (std::uint32_t index = 0; index < indexCount; ++index)
    {
        const std::uint16_t value = indices.indices[firstIndex + index];
        if (value < firstVertex || value >= firstVertex + vertexCount)
        {
            LogError("Dynamic batch mesh has an index outside its vertex range");
            return;
        }
    }
    // Converted into a scratch list first, because the final index count is known only after
    // conversion and must fit before the chunk is touched.
    std::vector<std::uint16_t>& triangles = m_BatchScratch;
    triangles.clear();
    // Moves indices from the mesh's range to where its vertices land in the batch. With 40
    // vertices already written and a range starting at 100, the offset is -60 and index 103
    // becomes 43.
    AppendAsTriangles(triangles, indices.indices + firstIndex, indexCount, m_BatchTopology,
                      static_cast<int>(m_BatchVertices) - static_cast<int>(firstVertex));
    if (m_BatchIndexCount + triangles.size() > m_BatchIndexCapacity)
    {
        LogError("Dynamic batch has more indices than it was opened for");
        return;
    }

    // The normal matrix is the upper 3x3, divided by the length of the x axis.
    const Vector3f axis = matrix.GetAxis(0);
    const float scale = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    // An x axis of almost no length would make the division blow up, so the factor is then 1.
    const float normalFactor = scale > 1e-6f ? 1.0f / scale : 1.0f;
    const int stride = GetDefaultVertexStride(m_BatchChannelMask);
    for (std::uint32_t vertex = 0; vertex < vertexCount; ++vertex)
    {
        std::uint8_t* out =
            m_BatchVertexWrite + std::size_t{m_BatchVertices + vertex} * static_cast<std::size_t>(stride);
        // Channels are packed in ascending order with no gaps, so `out` must advance by the
        // channel's size on every path, including those that find no data.
        for (int channel = 0; channel < kChannelCount; ++channel)
        {
            if ((m_BatchChannelMask & ChannelBit(channel)) == 0)
                continue;
            const int size = GetDefaultChannelByteSize(channel);
            const ChannelInfo& info = vertices.channels[static_cast<std::size_t>(channel)];
            // A channel the batch asks for but this mesh lacks is filled with zeros.
            if (!info.IsValid())
            {
                std::memset(out, 0, static_cast<std::size_t>(size));
                out += size;
                continue;
            }
            const StreamInfo& stream = vertices.streams[info.stream];
            const std::size_t at =
                std::size_t{stream.offset} + std::size_t{firstVertex + vertex} * stream.stride + info.offset;
            // A vertex whose data would run past the end of the buffer gets zeros for this channel
            // instead of being read.
            if (at + static_cast<std::size_t>(info.dimension) * GetVertexFormatSize(info.format) > vertices.dataSize)
            {
                std::memset(out, 0, static_cast<std::size_t>(size));
                out += size;
                continue;
            }
            const std::uint8_t* in = vertices.data + at;
            // Colors are copied as four raw bytes, without conversion to float.
            if (channel == kChannelColor)
            {
                std::memcpy(out, in, 4);
                out += size;
                continue;
            }
            float values[4] = {0, 0, 0, 0};
            // Takes no more components than both source and destination have. Those the source
            // lacks stay 0.
            const int components = std::min<int>(info.dimension, size / 4);
            for (int component = 0; component < components; ++component)
                values[component] = ReadComponent(in, info.format, component);
            if (channel == kChannelPosition)
            {
                const Vector3f p = matrix.MultiplyPoint3({values[0], values[1], values[2]});
                values[0] = p.x;
                values[1] = p.y;
                values[2] = p.z;
            }
            else if (channel == kChannelNormal || channel == kChannelTangent)
            {
                // Directions take no translation. A fourth component, such as a tangent's, passes
                // through unchanged.
                const Vector3f n = matrix.MultiplyVector3({values[0], values[1], values[2]}) * normalFactor;
                values[0] = n.x;
                values[1] = n.y;
                values[2] = n.z;
            }
            std::memcpy(out, values, static_cast<std::size_t>(size));
            out += size;
        }
    }
    // Advancing the counts comes last, since the offset and write positions above depend on their
    // values before this mesh.
    std::memcpy(m_BatchIndexWrite + m_BatchIndexCount, triangles.data(), triangles.size() * 2);
    m_BatchIndexCount += static_cast<std::uint32_t>(triangles.size());
    m_BatchVertices += vertexCount;
    ++m_BatchMeshes;
}

void GfxDeviceGLES20::EndDynamicBatching(std::uint32_t transformType)
{
    if (!m_DynamicBatchOpen)
        return;
    m_DynamicBatchOpen = false;
    DynamicVBO& vbo = GetDynamicVBO();
    // Reports what was really written, which can be less than was reserved when meshes were
    // refused or strips had degenerate joints.
    vbo.ReleaseChunk(m_BatchVertices, m_BatchIndexCount);
    // The vertices are in world space already.
    const Matrix4x4f world = m_WorldMatrix;
    const std::uint32_t type = m_TransformType;
    SetWorldMatrixAndType(Matrix4x4f::kIdentity, transformType);
    const int drawn = m_Stats.drawCalls;
    vbo.DrawChunk(m_BatchChannels);
    if (m_Stats.drawCalls != drawn)
    {
        ++m_Stats.batches;
        m_Stats.batchedDrawCalls += m_BatchMeshes;
        m_Stats.batchedPrimitives += m_BatchIndexCount / 3;
        m_Stats.batchedVertices += m_BatchVertices;
    }
    // Puts back the caller's world matrix and transform type, which the identity had replaced for
    // the draw.
    SetWorldMatrixAndType(world, type);
}
