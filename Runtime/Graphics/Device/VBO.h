// The device's copy of one mesh's geometry (`VBO`): its vertex streams and 16-bit indices, uploaded once and
// drawn many times; `BufferedVBO` keeps a CPU copy of the streams from which it uploads, re-uploads after a lost
// context and serves stream mapping; `DynamicVBO` is the device's one per-frame buffer that immediate drawing and
// batching take a chunk of, fill and draw once. Create and destroy a VBO through the device, which keeps every
// live one in a list. Main thread only, except that a mapped stream may be written by a skinning job until the
// device unmaps it.
#pragma once

#include "Core/Containers/List.h"
#include "Graphics/Device/VertexChannelLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>

class VertexChannelBindings;

enum VertexStreamMode : std::uint8_t
{
    kStreamModeNoAccess = 0,
    kStreamModeDynamic = 2,
};

// Writable memory of one mapped stream.
struct VertexStreamData
{
    std::uint8_t* buffer = nullptr;
    std::uint32_t channelMask = 0;
    std::uint32_t stride = 0;
    std::uint32_t vertexCount = 0;
};

class VBO
{
public:
    VBO() : m_ListNode(this) {}
    VBO(const VBO&) = delete;
    VBO& operator=(const VBO&) = delete;
    virtual ~VBO() = default;

    // Takes the new layout and data, copies what it needs (the caller's block may change afterwards) and uploads.
    virtual void UpdateVertexData(const VertexBufferData& buffer) = 0;
    virtual void UpdateIndexData(const IndexBufferData& buffer) = 0;
    // Draws `indexCount` of the VBO's own indices from byte `firstIndexByte`; the vertex range is for statistics.
    virtual void DrawVBO(const VertexChannelBindings& channels, std::uint32_t firstIndexByte, std::uint32_t indexCount,
                         int topology, std::uint32_t firstVertex, std::uint32_t vertexCount) = 0;
    // Draws with indices supplied by the caller; the range hints are ignored on this device.
    virtual void DrawCustomIndexed(const VertexChannelBindings& channels, const std::uint16_t* indices,
                                   std::uint32_t indexCount, int topology, std::uint32_t vertexRangeBegin,
                                   std::uint32_t vertexRangeEnd, std::uint32_t drawVertexCount) = 0;
    // Forgets the device buffers and uploads again from what was kept.
    virtual void Recreate() {}
    virtual bool MapVertexStream(VertexStreamData& outData, int stream) = 0;
    virtual void UnmapVertexStream(int stream) = 0;
    bool IsVertexStreamMapped(int stream) const { return m_IsStreamMapped[static_cast<std::size_t>(stream)]; }
    virtual bool IsVertexBufferLost() const = 0;
    virtual bool QueryFlag() const { return false; }
    virtual bool UsesClientVertexData() const { return false; }
    virtual bool UsesClientIndexData() const { return false; }
    virtual void ReleaseSourceData() {}
    virtual void BeforeVertexUpdate(bool) {}
    virtual void SetVertexStreamMode(int stream, VertexStreamMode mode)
    {
        m_StreamModes[static_cast<std::size_t>(stream)] = mode;
    }
    virtual void SetIndicesDynamic(bool isDynamic) { m_AreIndicesDynamic = isDynamic; }
    virtual std::size_t GetRuntimeMemorySize() const = 0;
    virtual void MarkForSkinning() {}

    VertexStreamMode GetVertexStreamMode(int stream) const { return m_StreamModes[static_cast<std::size_t>(stream)]; }
    const StreamInfoArray& GetStreams() const { return m_Streams; }
    bool AreIndicesDynamic() const { return m_AreIndicesDynamic; }

    // Copied from the mesh right after creation; nothing here depends on it.
    bool m_HideFromRuntimeStats = false;

    ListNode<VBO>& GetListNode() { return m_ListNode; }

protected:
    StreamInfoArray m_Streams{};
    std::array<VertexStreamMode, kMaxVertexStreams> m_StreamModes{};
    std::array<bool, kMaxVertexStreams> m_IsStreamMapped{};
    bool m_AreIndicesDynamic = false;

private:
    ListNode<VBO> m_ListNode;
};

class BufferedVBO : public VBO
{
public:
    ~BufferedVBO() override;

    bool MapVertexStream(VertexStreamData& outData, int stream) override;
    void UnmapVertexStream(int stream) override;
    void ReleaseSourceData() override;
    std::size_t GetRuntimeMemorySize() const override { return m_AllocatedSize; }

    // Fills the CPU copy: streams packed in order, each on a 16-byte boundary, 16 spare bytes at the end.
    void BufferAllVertexData(const VertexBufferData& buffer);
    bool HasDataForStreamKind(VertexStreamMode mode) const;

    const std::uint8_t* GetBufferedData() const { return m_Data; }
    std::size_t GetBufferedDataSize() const { return m_DataSize; }
    std::uint32_t GetBufferedVertexCount() const { return m_VertexCount; }
    const ChannelInfoArray& GetBufferedChannels() const { return m_Channels; }
    const StreamInfoArray& GetBufferedStreams() const { return m_BufferedStreams; }

protected:
    ChannelInfoArray m_Channels{};
    StreamInfoArray m_BufferedStreams{};
    std::uint8_t* m_Data = nullptr;
    std::size_t m_DataSize = 0;
    std::uint32_t m_VertexCount = 0;
    std::size_t m_AllocatedSize = 0;
};

enum DynamicRenderMode
{
    kDrawTriangles = 0,
    kDrawTriangleStrip = 1,
    kDrawQuads = 2,
    kDrawIndexedTriangleStrip = 3,
};

class DynamicVBO
{
public:
    DynamicVBO() = default;
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;
    virtual ~DynamicVBO() = default;

    // Lends writable memory for up to `maxVertices` vertices of the channels in `channelMask` (room for 8 when 0)
    // and, for the indexed modes, `maxIndices` indices. False when none can be had.
    virtual bool GetChunk(std::uint32_t channelMask, std::uint32_t maxVertices, std::uint32_t maxIndices,
                          DynamicRenderMode mode, void** outVertices, void** outIndices) = 0;
    virtual void ReleaseChunk(std::uint32_t vertexCount, std::uint32_t indexCount) = 0;
    virtual void DrawChunk(const VertexChannelBindings& channels) = 0;
    virtual void Recreate() {}

    bool IsChunkLent() const { return m_IsChunkLent; }

protected:
    std::uint32_t m_LastChunkChannels = 0;
    std::uint32_t m_LastChunkStride = 0;
    std::uint32_t m_LastChunkVertices = 0;
    std::uint32_t m_LastChunkIndices = 0;
    DynamicRenderMode m_LastRenderMode = kDrawTriangles;
    bool m_IsChunkLent = false;
};

// Writes a, b, c, a, c, d for each quad a, b, c, d, for as many quads as fit in `capacityBytes`. Returns the
// number of quads written.
std::uint32_t QuadsToTriangles(std::uint16_t* output, std::size_t capacityBytes, const std::uint16_t* quads,
                               std::uint32_t quadCount);
