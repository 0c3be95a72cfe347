/*
 * Keeps mesh geometry in OpenGL buffers and draws it. GLES2VBO uploads its CPU copy when vertices
 * or indices change and then takes a new content stamp, while DynamicGLES2VBO lends out memory for
 * a chunk, uploads it on release and draws it from there, so the calls must run GetChunk,
 * ReleaseChunk, DrawChunk. Both bind their inputs through BindVertexAttributes, which works with
 * one shared mask of enabled attribute arrays. While the device is recording, a draw adds what it
 * depends on to the device's hash and issues no GL draw.
 */
#include "Graphics/Device/GLES2VBO.h"

#include "Core/Log/Log.h"
#include "Graphics/Device/GLES2Internal.h"
#include "Graphics/Device/GfxDeviceGLES20.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

namespace
{
constexpr int kMaxAttributes = 16;
constexpr std::uint32_t kChunkVertexRounding = 1024;
constexpr std::uint32_t kMinimumChunkVertices = 8;
constexpr std::uint32_t kMaxChunkVertices = 65536;

// One bit per attribute location, mirroring which arrays the context has enabled. Both VBO classes
// share the mirror, so after code elsewhere enables or disables an array ResetVertexAttributeState
// must run, or later draws skip a switch they need.
std::uint32_t g_EnabledAttributes = 0;
std::array<float, 4> g_DefaultColor{1, 1, 1, 1};

// Switches only the arrays that differ from the last draw: with locations 0 and 1 enabled and 1
// and 2 used, it disables 0, enables 2 and leaves 1 alone.
void DisableUnusedAttributes(std::uint32_t used)
{
    for (int location = 0; location < kMaxAttributes; ++location)
    {
        const std::uint32_t bit = std::uint32_t{1} << location;
        if ((g_EnabledAttributes & bit) != 0 && (used & bit) == 0)
            glDisableVertexAttribArray(static_cast<GLuint>(location));
        if ((g_EnabledAttributes & bit) == 0 && (used & bit) != 0)
            glEnableVertexAttribArray(static_cast<GLuint>(location));
    }
    g_EnabledAttributes = used;
    // Inputs without data read a constant: the default colour, a normal towards +z, zero elsewhere.
    if ((used & 1u << GfxDeviceGLES20::GetAttributeLocation(kTargetColor)) == 0)
        glVertexAttrib4fv(static_cast<GLuint>(GfxDeviceGLES20::GetAttributeLocation(kTargetColor)),
                          g_DefaultColor.data());
    if ((used & 1u << GfxDeviceGLES20::GetAttributeLocation(kTargetNormal)) == 0)
        glVertexAttrib4f(static_cast<GLuint>(GfxDeviceGLES20::GetAttributeLocation(kTargetNormal)), 0, 0, 1, 0);
}

GLenum PrimitiveOf(int topology)
{
    switch (topology)
    {
    case kPrimitiveTriangleStripDeprecated:
        return GL_TRIANGLE_STRIP;
    case kPrimitiveLines:
        return GL_LINES;
    case kPrimitiveLineStrip:
        return GL_LINE_STRIP;
    case kPrimitivePoints:
        return GL_POINTS;
    // Quads would land here too, but Draw turns them into triangles before it asks.
    default:
        return GL_TRIANGLES;
    }
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RecordChannels(ValueHash& record, const VertexChannelBindings& channels)
{
    for (int target = 0; target < kVertexChannelTargetCount; ++target)
        record.Add(channels.GetSourceForTarget(target));
}
} // namespace

void SetDefaultVertexColor(const std::array<float, 4>& color)
{
    g_DefaultColor = color;
}

void ResetVertexAttributeState()
{
    // Disables all 16 without looking at the mask, so driver and mask agree again even when the
    // mask was out of date.
    for (int location = 0; location < kMaxAttributes; ++location)
        glDisableVertexAttribArray(static_cast<GLuint>(location));
    g_EnabledAttributes = 0;
}

// Points each target's program input at its channel's data and then settles which arrays are on.
// Targets with no source, no valid channel or no program location are skipped, which leaves them
// out of the mask, so that their inputs read a constant. The last vertex buffer stays bound.
void BindVertexAttributes(const VertexChannelBindings& channels, const ChannelInfoArray& layout,
                          const StreamInfoArray& streams, const std::array<unsigned, kMaxVertexStreams>& streamBuffers,
                          const std::uint8_t* clientData, std::size_t baseOffset)
{
    std::uint32_t used = 0;
    // No buffer has this name, so the first channel binds even when its buffer is 0, which means
    // client memory.
    unsigned boundBuffer = ~0u;
    for (int target = kTargetVertex; target < kVertexChannelTargetCount; ++target)
    {
        const int source = channels.GetSourceForTarget(target);
        const int location = GfxDeviceGLES20::GetAttributeLocation(target);
        if (source < 0 || source >= kChannelCount || location < 0)
            continue;
        const ChannelInfo& channel = layout[static_cast<std::size_t>(source)];
        if (!channel.IsValid())
            continue;
        const StreamInfo& stream = streams[channel.stream];
        const unsigned buffer = streamBuffers[channel.stream];
        if (buffer != boundBuffer)
        {
            glBindBuffer(GL_ARRAY_BUFFER, buffer);
            boundBuffer = buffer;
        }
        GLenum type = GL_FLOAT;
        GLint size = channel.dimension;
        GLboolean normalized = GL_FALSE;
        switch (channel.format)
        {
        case kFormatFloat16:
            type = GL_HALF_FLOAT_OES;
            break;
        case kFormatColor:
            type = GL_UNSIGNED_BYTE;
            // ReleaseChunk declares a colour channel with dimension 1, one packed value, yet GL
            // must read its four bytes; normalizing maps 255 to 1.0.
            size = 4;
            normalized = GL_TRUE;
            break;
        case kFormatByte:
            type = GL_BYTE;
            normalized = GL_TRUE;
            break;
        default:
            break;
        }
        // With a buffer bound, GL takes the pointer as a byte offset into it, otherwise as an
        // address. A stream at offset 256 with a channel at 12 gives 268 from a base of 0.
        const std::size_t offset = baseOffset + stream.offset + channel.offset;
        const void* pointer =
            buffer != 0 ? reinterpret_cast<const void*>(offset) : static_cast<const void*>(clientData + offset);
        // GL ties the pointer to the GL_ARRAY_BUFFER bound at this moment, so the bind above has
        // to come first.
        glVertexAttribPointer(static_cast<GLuint>(location), size, type, normalized, stream.stride, pointer);
        used |= std::uint32_t{1} << location;
    }
    DisableUnusedAttributes(used);
}

GLES2VBO::~GLES2VBO()
{
    DeleteBuffers();
}

// Names go back to 0 once deleted, so a repeated call deletes nothing twice and a later upload
// creates new buffers. The context that owns the buffers must be current.
void GLES2VBO::DeleteBuffers()
{
    for (auto& buffers : m_StreamBuffers)
    {
        for (unsigned& buffer : buffers)
        {
            if (buffer != 0)
                glDeleteBuffers(1, &buffer);
            buffer = 0;
        }
    }
    if (m_IndexBuffer != 0)
        glDeleteBuffers(1, &m_IndexBuffer);
    m_IndexBuffer = 0;
}

void GLES2VBO::UpdateVertexData(const VertexBufferData& buffer)
{
    BufferAllVertexData(buffer);
    m_Streams = buffer.streams;
    UploadStreams();
    m_ContentStamp = StampOfContent();
}

// Hashes the layout, the vertices and the indices, so equal content gives an equal stamp even
// after it is uploaded again. The whole copy is read, a cost paid on changes and not on draws.
std::uint64_t GLES2VBO::StampOfContent()
{
    // Without the CPU copy what the device holds is not known from here: a stamp never given before.
    if (m_Data == nullptr)
        return m_Device.NewContentStamp();
    ValueHash hash;
    hash.Add(m_Channels);
    hash.Add(m_BufferedStreams);
    hash.Add(m_VertexCount);
    for (const StreamInfo& info : m_BufferedStreams)
    {
        if (info.channelMask != 0)
            hash.AddBytes(m_Data + info.offset, std::size_t{info.stride} * m_VertexCount);
    }
    hash.AddBytes(m_Indices.data(), m_Indices.size() * sizeof(std::uint16_t));
    return hash.Get();
}

// Sends all used streams, and does nothing without a CPU copy, so buffers filled earlier stay in
// use for drawing.
void GLES2VBO::UploadStreams()
{
    if (m_Data == nullptr)
        return;
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        const StreamInfo& info = m_BufferedStreams[static_cast<std::size_t>(stream)];
        if (info.channelMask == 0)
            continue;
        const bool isDynamic = m_StreamModes[static_cast<std::size_t>(stream)] != kStreamModeNoAccess;
        auto& buffers = m_StreamBuffers[static_cast<std::size_t>(stream)];
        int& current = m_CurrentBuffer[static_cast<std::size_t>(stream)];
        // A stream that is open to changes moves on to its next buffer, so the driver need not
        // wait for draws still reading the last one. With a count of 3 the index would run 0, 1,
        // 2, 0. m_CurrentBuffer then names the buffer filled last, which is the one BindForDraw
        // takes.
        if (isDynamic)
            current = (current + 1) % kDynamicBufferCount;
        else
            current = 0;
        unsigned& buffer = buffers[static_cast<std::size_t>(current)];
        if (buffer == 0)
            GLES_CHK(glGenBuffers(1, &buffer));
        GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, buffer));
        GLES_CHK(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::size_t{info.stride} * m_VertexCount),
                              m_Data + info.offset, isDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW));
    }
}

void GLES2VBO::UpdateIndexData(const IndexBufferData& buffer)
{
    // A null pointer counts as no indices, whatever the count says.
    m_Indices.assign(buffer.indices, buffer.indices + (buffer.indices != nullptr ? buffer.count : 0));
    UploadIndices();
    m_ContentStamp = StampOfContent();
}

void GLES2VBO::UploadIndices()
{
    // The old index buffer keeps its content here, but DrawVBO checks ranges against m_Indices and
    // so draws none of it.
    if (m_Indices.empty())
        return;
    if (m_IndexBuffer == 0)
        GLES_CHK(glGenBuffers(1, &m_IndexBuffer));
    GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer));
    GLES_CHK(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Indices.size() * 2), m_Indices.data(),
                          m_AreIndicesDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW));
}

void GLES2VBO::Recreate()
{
    // The context that held the buffers is gone: forget them without deleting.
    m_StreamBuffers = {};
    // A VBO without a CPU copy gets no vertex buffers back, and its draws do nothing until new
    // vertex data arrives.
    m_IndexBuffer = 0;
    UploadStreams();
    UploadIndices();
    m_ContentStamp = StampOfContent();
}

void GLES2VBO::UnmapVertexStream(int stream)
{
    BufferedVBO::UnmapVertexStream(stream);
    UploadStreams();
    m_ContentStamp = StampOfContent();
}

// Makes the same test as BindForDraw, so a draw is recorded only where it would have found
// something to draw from.
bool GLES2VBO::HasDeviceBuffers() const
{
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        const auto at = static_cast<std::size_t>(stream);
        if (m_BufferedStreams[at].channelMask != 0 &&
            m_StreamBuffers[at][static_cast<std::size_t>(m_CurrentBuffer[at])] != 0)
            return true;
    }
    return false;
}

void GLES2VBO::RecordDraw(const VertexChannelBindings& channels, const std::uint16_t* indices, std::uint32_t indexCount,
                          int topology, std::uint32_t firstIndexByte)
{
    if (!HasDeviceBuffers() || !m_Device.BeforeDrawCall())
        return;
    ValueHash& record = m_Device.GetRecord();
    RecordChannels(record, channels);
    // The stamp stands for layout, vertices and the buffer's indices, so recording a draw needs no
    // hash over the whole mesh.
    record.Add(m_ContentStamp);
    record.Add(topology);
    record.Add(indexCount);
    // The buffer's own indices are in its stamp; others are the caller's.
    if (indices == nullptr)
        record.Add(firstIndexByte);
    else
        record.AddBytes(indices, std::size_t{indexCount} * sizeof(std::uint16_t));
}

bool GLES2VBO::BindForDraw(const VertexChannelBindings& channels)
{
    // The device buffers are drawn from, so a VBO whose CPU copy was released still draws.
    std::array<unsigned, kMaxVertexStreams> buffers{};
    bool uploaded = false;
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        buffers[static_cast<std::size_t>(stream)] =
            m_StreamBuffers[static_cast<std::size_t>(stream)]
                           [static_cast<std::size_t>(m_CurrentBuffer[static_cast<std::size_t>(stream)])];
        if (m_BufferedStreams[static_cast<std::size_t>(stream)].channelMask != 0 &&
            buffers[static_cast<std::size_t>(stream)] != 0)
            uploaded = true;
    }
    if (!uploaded || !m_Device.BeforeDrawCall())
        return false;
    StreamInfoArray streams = m_BufferedStreams;
    for (auto& stream : streams)
        stream.offset = 0; // each stream has a buffer of its own
    BindVertexAttributes(channels, m_Channels, streams, buffers, nullptr, 0);
    return true;
}

// Takes the indices both as a pointer and as a byte position, because the quad path has to read
// them on the CPU while the index buffer path needs an offset.
void GLES2VBO::Draw(const std::uint16_t* indices, std::uint32_t indexCount, int topology, std::uint32_t vertexCount,
                    bool fromIndexBuffer, std::uint32_t firstIndexByte)
{
    const auto start = std::chrono::steady_clock::now();
    if (topology == kPrimitiveQuads)
    {
        // Indices beyond a multiple of four are dropped: 10 give 2 quads and 12 triangle indices.
        const std::uint32_t quads = indexCount / 4;
        m_Scratch.resize(std::size_t{quads} * 6);
        QuadsToTriangles(m_Scratch.data(), m_Scratch.size() * 2, indices, quads);
        // With no element buffer bound, GL reads the last argument of glDrawElements as an
        // address; with one bound, it would be taken as an offset.
        GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
        GLES_CHK(
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_Scratch.size()), GL_UNSIGNED_SHORT, m_Scratch.data()));
    }
    else if (fromIndexBuffer)
    {
        GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer));
        GLES_CHK(glDrawElements(PrimitiveOf(topology), static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT,
                                reinterpret_cast<const void*>(std::uintptr_t{firstIndexByte})));
    }
    else
    {
        GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
        GLES_CHK(glDrawElements(PrimitiveOf(topology), static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices));
    }
    m_Device.GetFrameStats().AddDrawCall(GetPrimitiveCount(indexCount, topology), vertexCount, SecondsSince(start));
}

void GLES2VBO::DrawVBO(const VertexChannelBindings& channels, std::uint32_t firstIndexByte, std::uint32_t indexCount,
                       int topology, std::uint32_t, std::uint32_t vertexCount)
{
    // A range outside the indices the VBO holds draws nothing.
    if (indexCount == 0 || firstIndexByte % 2 != 0 || firstIndexByte / 2 + std::size_t{indexCount} > m_Indices.size())
        return;
    if (m_Device.IsRecording())
        return RecordDraw(channels, nullptr, indexCount, topology, firstIndexByte);
    if (!BindForDraw(channels))
        return;
    // The pointer and the byte position describe the same start: byte 6 is index 3, as an index
    // has two bytes.
    Draw(m_Indices.data() + firstIndexByte / 2, indexCount, topology, vertexCount, m_IndexBuffer != 0, firstIndexByte);
}

void GLES2VBO::DrawCustomIndexed(const VertexChannelBindings& channels, const std::uint16_t* indices,
                                 std::uint32_t indexCount, int topology, std::uint32_t, std::uint32_t,
                                 std::uint32_t drawVertexCount)
{
    if (indices == nullptr || indexCount == 0)
        return;
    if (m_Device.IsRecording())
        return RecordDraw(channels, indices, indexCount, topology, 0);
    if (!BindForDraw(channels))
        return;
    Draw(indices, indexCount, topology, drawVertexCount, false, 0);
}

DynamicGLES2VBO::~DynamicGLES2VBO()
{
    for (unsigned* buffer : {&m_VertexBuffer, &m_IndexBuffer, &m_QuadIndexBuffer})
    {
        if (*buffer != 0)
            glDeleteBuffers(1, buffer);
    }
}

// The names belonged to a lost context, so they are dropped without deleting. The capacity goes to
// 0 with them, and EnsureQuadIndices builds its list anew.
void DynamicGLES2VBO::Recreate()
{
    m_VertexBuffer = 0;
    m_IndexBuffer = 0;
    m_QuadIndexBuffer = 0;
    m_QuadIndexCapacity = 0;
}

// Lends memory for up to maxVertices vertices, and for indices only in the two indexed modes. The
// pointers hold until the next call, which may resize the vectors and move their data.
bool DynamicGLES2VBO::GetChunk(std::uint32_t channelMask, std::uint32_t maxVertices, std::uint32_t maxIndices,
                               DynamicRenderMode mode, void** outVertices, void** outIndices)
{
    // Indices are 16-bit: a larger chunk would wrap them.
    if (maxVertices > kMaxChunkVertices)
    {
        LogError("Dynamic vertex chunk of " + std::to_string(maxVertices) + " vertices is too large");
        return false;
    }
    m_IsChunkLent = true;
    m_LastRenderMode = mode;
    m_LastChunkChannels = channelMask;
    m_LastChunkStride = static_cast<std::uint32_t>(GetDefaultVertexStride(channelMask));
    const std::uint32_t vertices = maxVertices == 0 ? kMinimumChunkVertices : maxVertices;
    std::size_t bytes = std::size_t{m_LastChunkStride} * vertices;
    // Rounds the byte size up to a multiple of 1024: 100 vertices of 24 bytes are 2400 bytes and
    // become 3072. The vectors never shrink here, so smaller chunks reuse the memory.
    bytes = (bytes + kChunkVertexRounding - 1) / kChunkVertexRounding * kChunkVertexRounding;
    if (m_Vertices.size() < bytes)
        m_Vertices.resize(bytes);
    *outVertices = m_Vertices.data();
    if (outIndices != nullptr)
        *outIndices = nullptr;
    if ((mode == kDrawTriangles || mode == kDrawIndexedTriangleStrip) && maxIndices > 0)
    {
        if (m_IndexData.size() < maxIndices)
            m_IndexData.resize(maxIndices);
        if (outIndices != nullptr)
            *outIndices = m_IndexData.data();
    }
    return true;
}

// Takes the counts really written, which must not exceed those asked for, and uploads that much.
// Drawing only reads the result, so one released chunk can be drawn several times.
void DynamicGLES2VBO::ReleaseChunk(std::uint32_t vertexCount, std::uint32_t indexCount)
{
    m_IsChunkLent = false;
    m_LastChunkVertices = vertexCount;
    m_LastChunkIndices = indexCount;
    const bool isIndexed = m_LastRenderMode == kDrawTriangles || m_LastRenderMode == kDrawIndexedTriangleStrip;
    if (vertexCount == 0 || (isIndexed && indexCount == 0))
    {
        // No channels is the mark of an empty chunk, on which DrawChunk returns at once.
        m_LastChunkChannels = 0;
        return;
    }
    // While recording the chunk stays in memory, where its draw reads it.
    if (m_Device.IsRecording())
        return;
    // The channels lie packed in one stream in ascending order, and the chunk must have been
    // filled that way. A 12-byte channel gets dimension 12 / 4 = 3 and puts the next one 12 bytes
    // later.
    m_Channels = {};
    std::uint8_t offset = 0;
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        if ((m_LastChunkChannels & ChannelBit(channel)) == 0)
            continue;
        ChannelInfo& info = m_Channels[static_cast<std::size_t>(channel)];
        info.stream = 0;
        info.offset = offset;
        info.format = channel == kChannelColor ? kFormatColor : kFormatFloat;
        info.dimension =
            static_cast<std::uint8_t>(channel == kChannelColor ? 1 : GetDefaultChannelByteSize(channel) / 4);
        offset = static_cast<std::uint8_t>(offset + GetDefaultChannelByteSize(channel));
    }
    if (m_VertexBuffer == 0)
        GLES_CHK(glGenBuffers(1, &m_VertexBuffer));
    GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer));
    GLES_CHK(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::size_t{vertexCount} * m_LastChunkStride),
                          m_Vertices.data(), GL_STREAM_DRAW));
    if (isIndexed)
    {
        if (m_IndexBuffer == 0)
            GLES_CHK(glGenBuffers(1, &m_IndexBuffer));
        GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer));
        GLES_CHK(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::size_t{indexCount} * 2),
                              m_IndexData.data(), GL_STREAM_DRAW));
    }
}

// Builds a list that depends only on the quad count, so it is kept between chunks and rebuilt only
// when a larger one comes. The minimum of 1024 quads, 6144 indices, spares small chunks a rebuild
// each time they grow.
void DynamicGLES2VBO::EnsureQuadIndices(std::uint32_t quadCount)
{
    if (quadCount <= m_QuadIndexCapacity && m_QuadIndexBuffer != 0)
        return;
    // Vertex indices are 16-bit, so no chunk has more than 16384 quads.
    const std::uint32_t capacity = std::max<std::uint32_t>(quadCount, 1024);
    std::vector<std::uint16_t> quads(std::size_t{capacity} * 4);
    for (std::size_t index = 0; index < quads.size(); ++index)
        quads[index] = static_cast<std::uint16_t>(index);
    std::vector<std::uint16_t> triangles(std::size_t{capacity} * 6);
    QuadsToTriangles(triangles.data(), triangles.size() * 2, quads.data(), capacity);
    if (m_QuadIndexBuffer == 0)
        GLES_CHK(glGenBuffers(1, &m_QuadIndexBuffer));
    GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer));
    GLES_CHK(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * 2), triangles.data(),
                          GL_STATIC_DRAW));
    m_QuadIndexCapacity = capacity;
}

// Draws the chunk released last. One released while recording stayed out of the GL buffers, so it
// must also be drawn while recording.
void DynamicGLES2VBO::DrawChunk(const VertexChannelBindings& channels)
{
    if (m_LastChunkChannels == 0 || !m_Device.BeforeDrawCall())
        return;
    if (m_Device.IsRecording())
    {
        // The chunk's layout follows from its channels: its vertices and indices are what it draws.
        ValueHash& record = m_Device.GetRecord();
        RecordChannels(record, channels);
        record.Add(m_LastRenderMode);
        record.Add(m_LastChunkChannels);
        record.Add(m_LastChunkVertices);
        record.AddBytes(m_Vertices.data(), std::size_t{m_LastChunkVertices} * m_LastChunkStride);
        if (m_LastRenderMode == kDrawTriangles || m_LastRenderMode == kDrawIndexedTriangleStrip)
            record.AddBytes(m_IndexData.data(), std::size_t{m_LastChunkIndices} * sizeof(std::uint16_t));
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    StreamInfoArray streams{};
    streams[0].channelMask = m_LastChunkChannels;
    streams[0].stride = static_cast<std::uint8_t>(m_LastChunkStride);
    BindVertexAttributes(channels, m_Channels, streams, {m_VertexBuffer, 0, 0, 0}, nullptr, 0);
    std::int64_t primitives = 0;
    switch (m_LastRenderMode)
    {
    case kDrawTriangles:
        GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer));
        GLES_CHK(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_LastChunkIndices), GL_UNSIGNED_SHORT, nullptr));
        primitives = m_LastChunkIndices / 3;
        break;
    case kDrawTriangleStrip:
        GLES_CHK(glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(m_LastChunkVertices)));
        // A strip yields two triangles fewer than its vertices; the test keeps the unsigned
        // subtraction from wrapping below two.
        primitives = m_LastChunkVertices > 2 ? m_LastChunkVertices - 2 : 0;
        break;
    case kDrawQuads:
        EnsureQuadIndices(m_LastChunkVertices / 4);
        GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer));
        // Half the vertices times three equals six indices per four vertices: 8 vertices make 2
        // quads, 12 indices and 4 triangles.
        GLES_CHK(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_LastChunkVertices / 2 * 3), GL_UNSIGNED_SHORT,
                                nullptr));
        primitives = m_LastChunkVertices / 2;
        break;
    case kDrawIndexedTriangleStrip:
        GLES_CHK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer));
        GLES_CHK(
            glDrawElements(GL_TRIANGLE_STRIP, static_cast<GLsizei>(m_LastChunkIndices), GL_UNSIGNED_SHORT, nullptr));
        primitives = m_LastChunkIndices > 2 ? m_LastChunkIndices - 2 : 0;
        break;
    }
    m_Device.GetFrameStats().AddDrawCall(primitives, m_LastChunkVertices, SecondsSince(start));
}
