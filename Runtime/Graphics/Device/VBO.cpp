/*
 * Keeps a CPU copy of a mesh's vertex streams in one block, lends pointers into it, and rewrites
 * quad indices as triangles. Buffering first lays out the streams, then sizes the block, then
 * copies the data. Mapping uses that layout, so its offsets refer to the copy and not to the
 * caller's block. Once the block is released, mapping fails until data is buffered again.
 */
#include "Graphics/Device/VBO.h"

#include "Core/Memory/MemoryManager.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::size_t kStreamAlignment = 16;
constexpr std::size_t kSpareBytes = 16;
constexpr std::size_t kBlockAlignment = 32;
constexpr std::size_t kQuadIndexBytes = 12;

// Rounds up to a multiple of `alignment`: with 16, 36 becomes 48 and 48 stays 48.
std::size_t AlignUp(std::size_t value, std::size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}
} // namespace

BufferedVBO::~BufferedVBO()
{
    ReleaseSourceData();
}

void BufferedVBO::BufferAllVertexData(const VertexBufferData& buffer)
{
    m_Channels = buffer.channels;
    std::size_t runningSize = 0;
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        const StreamInfo& received = buffer.streams[static_cast<std::size_t>(stream)];
        StreamInfo& copy = m_BufferedStreams[static_cast<std::size_t>(stream)];
        if (received.channelMask == 0)
        {
            // Reset, so that no layout from an earlier update survives in an unused stream.
            copy = StreamInfo{};
            continue;
        }
        copy = received;
        // With 3 vertices and strides of 12 and 8, the offsets are 0 and 48 (36 rounded up), and
        // the running size ends at 80 (72 rounded up).
        copy.offset = static_cast<std::uint32_t>(runningSize);
        runningSize = AlignUp(runningSize + std::size_t{received.stride} * buffer.vertexCount, kStreamAlignment);
    }

    const std::size_t wanted = runningSize + kSpareBytes;
    // An equal size reuses the block; any other, even a smaller one, replaces it, and pointers
    // from earlier mapping then no longer hold. Without a block the allocated size is 0 and
    // `wanted` is at least 16, so one is always requested.
    if (wanted != m_AllocatedSize)
    {
        ReleaseSourceData();
        m_Data = static_cast<std::uint8_t*>(
            MemoryManager::AllocateAligned(wanted, kBlockAlignment, MemoryLabel::VertexData));
        m_AllocatedSize = m_Data != nullptr ? wanted : 0;
    }
    m_DataSize = runningSize;
    m_VertexCount = buffer.vertexCount;
    // Without source data the layout and the block are still set up, so streams can be mapped and
    // written.
    if (buffer.data == nullptr || m_Data == nullptr)
        return;
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        const StreamInfo& received = buffer.streams[static_cast<std::size_t>(stream)];
        if (received.channelMask == 0)
            continue;
        const std::size_t bytes = std::size_t{received.stride} * buffer.vertexCount;
        // The mesh promises its block holds every stream; a short one is copied as far as it goes.
        if (received.offset > buffer.dataSize)
            continue;
        // The subtraction is unsigned; the check above keeps it from wrapping around.
        const std::size_t available = std::min(bytes, buffer.dataSize - received.offset);
        std::memcpy(m_Data + m_BufferedStreams[static_cast<std::size_t>(stream)].offset, buffer.data + received.offset,
                    available);
    }
}

bool BufferedVBO::HasDataForStreamKind(VertexStreamMode mode) const
{
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        if (m_StreamModes[static_cast<std::size_t>(stream)] == mode &&
            m_Streams[static_cast<std::size_t>(stream)].channelMask != 0)
        {
            return true;
        }
    }
    return false;
}

bool BufferedVBO::MapVertexStream(VertexStreamData& outData, int stream)
{
    // Mode 0 is `kStreamModeNoAccess`, so a stream must be given another mode before it can be
    // mapped.
    if (stream < 0 || stream >= kMaxVertexStreams || m_StreamModes[static_cast<std::size_t>(stream)] == 0 ||
        m_Data == nullptr)
    {
        return false;
    }
    const StreamInfo& info = m_BufferedStreams[static_cast<std::size_t>(stream)];
    outData.buffer = m_Data + info.offset;
    outData.channelMask = info.channelMask;
    outData.stride = info.stride;
    outData.vertexCount = m_VertexCount;
    m_IsStreamMapped[static_cast<std::size_t>(stream)] = true;
    return true;
}

// Only the flag changes: the writes went straight into the CPU copy, so nothing has to be copied
// back.
void BufferedVBO::UnmapVertexStream(int stream)
{
    if (stream >= 0 && stream < kMaxVertexStreams)
        m_IsStreamMapped[static_cast<std::size_t>(stream)] = false;
}

void BufferedVBO::ReleaseSourceData()
{
    if (m_Data != nullptr)
        MemoryManager::DeallocateLabelled(m_Data, MemoryLabel::VertexData);
    m_Data = nullptr;
    // The zero makes the next buffering allocate again, even for the same size.
    m_AllocatedSize = 0;
}

std::uint32_t QuadsToTriangles(std::uint16_t* output, std::size_t capacityBytes, const std::uint16_t* quads,
                               std::uint32_t quadCount)
{
    // Six 16-bit indices take 12 bytes, so 30 bytes hold two quads and further ones are dropped.
    const std::uint32_t count =
        static_cast<std::uint32_t>(std::min<std::size_t>(capacityBytes / kQuadIndexBytes, quadCount));
    for (std::uint32_t quad = 0; quad < count; ++quad)
    {
        const std::uint16_t* in = quads + std::size_t{quad} * 4;
        std::uint16_t* out = output + std::size_t{quad} * 6;
        // Both triangles keep the quad's winding and share one diagonal: 4, 5, 6, 7 becomes 4, 5,
        // 6 and 4, 6, 7.
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = in[0];
        out[4] = in[2];
        out[5] = in[3];
    }
    return count;
}
