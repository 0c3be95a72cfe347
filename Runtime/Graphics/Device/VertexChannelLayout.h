// How vertices lie in memory, as meshes hand them to the device: six channels in a fixed order, each in one of four
// component formats, held in up to four streams of one data block, and the primitive kinds of index data. Plain
// values; the mesh's vertex storage builds them and the vertex buffers read them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

enum VertexChannel
{
    kChannelPosition = 0,
    kChannelNormal = 1,
    kChannelColor = 2,
    kChannelUV0 = 3,
    kChannelUV1 = 4,
    kChannelTangent = 5,
    kChannelCount = 6,
};

constexpr std::uint32_t kChannelMaskAll = 0x3F;

constexpr std::uint32_t ChannelBit(int channel)
{
    return std::uint32_t{1} << channel;
}

enum VertexChannelFormat
{
    kFormatFloat = 0,
    kFormatFloat16 = 1,
    kFormatColor = 2,
    kFormatByte = 3,
};

constexpr int kMaxVertexStreams = 4;

// One channel of a vertex: the stream that holds it, its byte offset in that stream's vertex, its format and
// dimension. An absent channel is all zeros.
struct ChannelInfo
{
    std::uint8_t stream = 0;
    std::uint8_t offset = 0;
    std::uint8_t format = 0;
    std::uint8_t dimension = 0;

    bool IsValid() const { return dimension != 0; }
    bool operator==(const ChannelInfo&) const = default;
};

// One stream: the channels it holds (0 = unused), where its first vertex lies in the block and its bytes per vertex.
struct StreamInfo
{
    std::uint32_t channelMask = 0;
    std::uint32_t offset = 0;
    std::uint8_t stride = 0;
    std::uint8_t dividerOp = 0;
    std::uint16_t frequency = 0;

    bool operator==(const StreamInfo&) const = default;
};

using ChannelInfoArray = std::array<ChannelInfo, kChannelCount>;
using StreamInfoArray = std::array<StreamInfo, kMaxVertexStreams>;

// What a mesh hands over on every vertex update. `data` may be null: the layout alone.
struct VertexBufferData
{
    ChannelInfoArray channels{};
    StreamInfoArray streams{};
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::uint32_t vertexCount = 0;
};

// What a mesh hands over on every index update: 16-bit indices and a mask with bit t set when some sub-mesh uses
// topology t.
struct IndexBufferData
{
    const std::uint16_t* indices = nullptr;
    std::uint32_t count = 0;
    std::uint32_t topologyMask = 0;
};

enum MeshTopology
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStripDeprecated = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

// The primitives that `indexCount` indices of a topology make, as the frame statistics count them.
constexpr std::uint32_t GetPrimitiveCount(std::uint32_t indexCount, int topology)
{
    switch (topology)
    {
    case kPrimitiveTriangles:
        return indexCount / 3;
    case kPrimitiveTriangleStripDeprecated:
        return indexCount > 2 ? indexCount - 2 : 0;
    case kPrimitiveQuads:
        return indexCount / 4 * 2;
    case kPrimitiveLines:
        return indexCount / 2;
    case kPrimitiveLineStrip:
        return indexCount > 1 ? indexCount - 1 : 0;
    default:
        return indexCount;
    }
}

// Bytes of one channel as immediate and batched vertices lay it out: float x3, float x3, RGBA bytes, float x2,
// float x2, float x4.
constexpr int GetDefaultChannelByteSize(int channel)
{
    constexpr int kSizes[kChannelCount] = {12, 12, 4, 8, 8, 16};
    return channel >= 0 && channel < kChannelCount ? kSizes[channel] : 0;
}

// Bytes of one component of a format.
constexpr int GetVertexFormatSize(int format)
{
    constexpr int kSizes[] = {4, 2, 4, 1};
    return format >= 0 && format < 4 ? kSizes[format] : 0;
}

// The stride of a packed vertex holding the channels of `channelMask` in their default sizes.
constexpr int GetDefaultVertexStride(std::uint32_t channelMask)
{
    int stride = 0;
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        if (channelMask & ChannelBit(channel))
            stride += GetDefaultChannelByteSize(channel);
    }
    return stride;
}
