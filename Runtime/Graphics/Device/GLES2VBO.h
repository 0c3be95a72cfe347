// The OpenGL ES 2.0 vertex buffers. `GLES2VBO` uploads a mesh's streams from its CPU copy into GL buffers, three
// rotating buffers for a dynamic stream, and keeps its indices both in a GL buffer and on the CPU (quads are drawn
// as triangles made from the CPU copy). `DynamicGLES2VBO` fills CPU memory per chunk and streams it to the GPU when
// the chunk is drawn; quads share one index pattern. Main thread only.
#pragma once

#include "Graphics/Device/VBO.h"

#include <array>
#include <cstdint>
#include <vector>

class GfxDeviceGLES20;

// Points the program inputs of `channels` at the channels of a vertex layout; stream s starts at
// `streamBuffers[s]` (a GL buffer, or 0 for CPU memory at `clientData`) plus its offset.
void BindVertexAttributes(const VertexChannelBindings& channels, const ChannelInfoArray& layout,
                          const StreamInfoArray& streams, const std::array<unsigned, kMaxVertexStreams>& streamBuffers,
                          const std::uint8_t* clientData, std::size_t baseOffset);
// The value the colour input reads when no channel feeds it.
void SetDefaultVertexColor(const std::array<float, 4>& color);
// Forgets which inputs are enabled, after another user of the context changed them.
void ResetVertexAttributeState();

class GLES2VBO final : public BufferedVBO
{
public:
    explicit GLES2VBO(GfxDeviceGLES20& device) : m_Device(device) {}
    ~GLES2VBO() override;

    void UpdateVertexData(const VertexBufferData& buffer) override;
    void UpdateIndexData(const IndexBufferData& buffer) override;
    void DrawVBO(const VertexChannelBindings& channels, std::uint32_t firstIndexByte, std::uint32_t indexCount,
                 int topology, std::uint32_t firstVertex, std::uint32_t vertexCount) override;
    void DrawCustomIndexed(const VertexChannelBindings& channels, const std::uint16_t* indices,
                           std::uint32_t indexCount, int topology, std::uint32_t vertexRangeBegin,
                           std::uint32_t vertexRangeEnd, std::uint32_t drawVertexCount) override;
    void Recreate() override;
    void UnmapVertexStream(int stream) override;
    bool IsVertexBufferLost() const override { return false; }

private:
    static constexpr int kDynamicBufferCount = 3;

    void UploadStreams();
    void UploadIndices();
    void DeleteBuffers();
    bool HasDeviceBuffers() const;
    bool BindForDraw(const VertexChannelBindings& channels);
    // While the device records: adds the draw's state and vertices to its record, where it would draw.
    void RecordDraw(const VertexChannelBindings& channels, const std::uint16_t* indices, std::uint32_t indexCount,
                    int topology, std::uint32_t firstIndexByte);
    void Draw(const std::uint16_t* indices, std::uint32_t indexCount, int topology, std::uint32_t vertexCount,
              bool fromIndexBuffer, std::uint32_t firstIndexByte);

    GfxDeviceGLES20& m_Device;
    // Per stream: one buffer, or kDynamicBufferCount for a dynamic stream, used in turn.
    std::array<std::array<unsigned, kDynamicBufferCount>, kMaxVertexStreams> m_StreamBuffers{};
    std::array<int, kMaxVertexStreams> m_CurrentBuffer{};
    unsigned m_IndexBuffer = 0;
    std::vector<std::uint16_t> m_Indices;
    std::vector<std::uint16_t> m_Scratch;
    // What the streams and indices hold, as a draw's record takes it: a hash of their layout and bytes, so that
    // buffers filled alike draw alike in the record, however often they were filled.
    std::uint64_t StampOfContent();
    std::uint64_t m_ContentStamp = 0;
};

class DynamicGLES2VBO final : public DynamicVBO
{
public:
    explicit DynamicGLES2VBO(GfxDeviceGLES20& device) : m_Device(device) {}
    ~DynamicGLES2VBO() override;

    bool GetChunk(std::uint32_t channelMask, std::uint32_t maxVertices, std::uint32_t maxIndices,
                  DynamicRenderMode mode, void** outVertices, void** outIndices) override;
    void ReleaseChunk(std::uint32_t vertexCount, std::uint32_t indexCount) override;
    void DrawChunk(const VertexChannelBindings& channels) override;
    void Recreate() override;

    // The offsets of the last released chunk's channels.
    const ChannelInfoArray& GetChunkChannels() const { return m_Channels; }

private:
    void EnsureQuadIndices(std::uint32_t quadCount);

    GfxDeviceGLES20& m_Device;
    std::vector<std::uint8_t> m_Vertices;
    std::vector<std::uint16_t> m_IndexData;
    ChannelInfoArray m_Channels{};
    unsigned m_VertexBuffer = 0;
    unsigned m_IndexBuffer = 0;
    unsigned m_QuadIndexBuffer = 0;
    std::uint32_t m_QuadIndexCapacity = 0;
};
