// The storage of a mesh's vertices: up to six channels, each in one of four component formats, laid out in up
// to four streams inside one block that the record owns. A layout is always computed here from a channel mask,
// four stream masks and a format for each channel; stored offsets and strides are never believed. The block
// is 32-byte aligned with 16 spare bytes after the data, and every stream starts on a multiple of 16.
// One thread at a time; skinning jobs read a block while its owner waits for them.
#pragma once

#include "Core/Math/Matrix4x4f.h"
#include "Graphics/Device/VertexChannelLayout.h"
#include "Objects/Transfer/TransferFwd.h"

#include <array>
#include <cstddef>
#include <cstdint>

using ChannelMask = std::uint32_t;
inline constexpr int kStreamCount = kMaxVertexStreams;
inline constexpr int kFormatCount = 4;

struct ChannelFormat
{
    std::uint8_t format = 0;
    std::uint8_t dimension = 0;

    constexpr bool operator==(const ChannelFormat&) const = default;
};

using ChannelFormats = std::array<ChannelFormat, kChannelCount>;
using StreamMasks = std::array<ChannelMask, kStreamCount>;

// The format presets that a mesh picks by its stream-compression setting.
enum VertexFormatPreset
{
    kVertexFormatsFloat = 0,
    kVertexFormatsHalf = 1,
    kVertexFormatsByteNormals = 2,
};
const ChannelFormats& GetVertexFormatPreset(VertexFormatPreset preset);

inline constexpr StreamMasks kStreamMasksDefault = {kChannelMaskAll, 0, 0, 0};
// Skinning rewrites the channels of stream 0 and leaves those of stream 1 alone.
inline constexpr StreamMasks kStreamMasksSkinned = {0x23, 0x1C, 0, 0};

class VertexData
{
public:
    VertexData() = default;
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;
    ~VertexData() { Deallocate(); }

    // Frees the block. The layout stays.
    void Deallocate();

    // Computes the layout without touching the block.
    void BuildLayout(ChannelMask channels, std::uint32_t vertexCount, const StreamMasks& streamMasks,
                     const ChannelFormats& formats);
    // Gives the record a block that fits the new layout and carries over the vertices and channels that the old and
    // the new layout share. New vertices and channels are left for the caller to fill.
    void Resize(std::uint32_t vertexCount, ChannelMask channels, const StreamMasks& streamMasks,
                const ChannelFormats& formats);
    void Swap(VertexData& other);

    StreamMasks GetStreamMasks() const;
    ChannelFormats GetChannelFormats() const;
    bool ConformsToStreamMasks(const StreamMasks& masks) const;
    bool HasChannelFormats(const ChannelFormats& formats) const;

    const ChannelInfoArray& GetChannels() const { return m_Channels; }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const StreamInfoArray& GetStreams() const { return m_Streams; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    ChannelMask GetChannelMask() const { return m_CurrentChannels; }
    bool HasChannel(int channel) const { return (m_CurrentChannels & ChannelBit(channel)) != 0; }
    std::uint32_t GetVertexCount() const { return m_VertexCount; }
    std::uint32_t GetVertexSize() const { return m_VertexSize; }
    std::uint32_t GetDataSize() const { return m_DataSize; }
    std::uint8_t* GetDataPtr() { return m_Data; }
    const std::uint8_t* GetDataPtr() const { return m_Data; }

    // Channel c of vertex v lies at GetChannelPointer(c) + v * GetChannelStride(c). Null for an absent channel or
    // without a block.
    std::uint8_t* GetChannelPointer(int channel);
    const std::uint8_t* GetChannelPointer(int channel) const;
    std::uint32_t GetChannelStride(int channel) const { return m_Streams[m_Channels[channel].stream].stride; }

    // Whether the last read found bytes that do not fit the layout, or formats that no layout holds. The record is
    // then empty.
    bool WasDamagedOnRead() const { return m_DamagedOnRead; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static constexpr const char* GetTypeString() { return "VertexData"; }

private:
    void Allocate(std::size_t dataSize);
    void ClearLayout();
    template <class TransferFunction>
    void ReadFields(TransferFunction& transfer);

    ChannelInfoArray m_Channels{};
    StreamInfoArray m_Streams{};
    std::uint32_t m_VertexSize = 0;
    std::uint8_t* m_Data = nullptr;
    std::uint32_t m_CurrentChannels = 0;
    std::uint32_t m_VertexCount = 0;
    std::uint32_t m_DataSize = 0;
    bool m_DamagedOnRead = false;
};

// Copies the channels of `channels` for the first `count` vertices from one layout to another. A format can be
// widened to float (half floats and signed bytes) and floats narrowed to them; any other pair is logged as
// "Unsupported conversion of vertex formats" and that channel is left as it was.
void CopyVertexChannels(std::uint32_t count, ChannelMask channels, const ChannelInfoArray& sourceChannels,
                        const StreamInfoArray& sourceStreams, const std::uint8_t* source,
                        const ChannelInfoArray& destinationChannels, const StreamInfoArray& destinationStreams,
                        std::uint8_t* destination);
void CopyVertexDataChannels(std::uint32_t count, ChannelMask channels, const VertexData& source,
                            VertexData& destination);

float HalfToFloat(std::uint16_t half);
float SignedByteToFloat(std::int8_t value);

// Reads `components` floats of a channel for every vertex, in any stored format: missing components read as 0.
// False when the channel is absent.
bool ReadChannelAsFloats(const VertexData& data, int channel, int components, float* out);
// Writes `components` floats of every vertex into a channel, narrowed to its stored format; components beyond the
// channel's dimension are dropped, and those the values lack are 0. False when the channel is absent.
bool WriteChannelFromFloats(VertexData& data, int channel, int components, const float* values);
std::uint16_t FloatToHalf(float value);

// One channel of a vertex source, for TransformVertices. A null pointer means the channel is absent.
struct VertexChannelInput
{
    const void* pointer = nullptr;
    std::uint32_t stride = 0;
};
using VertexChannelInputs = std::array<VertexChannelInput, kChannelCount>;

// Writes `count` vertices transformed by the matrix, tightly packed: position, normal, colour, UV0, UV1, tangent,
// as far as they are present; the position must be. Single-stream sources go through the vertex kernels, whose
// normals keep the matrix's scale; the general path scales normals back by the x axis's length. The output needs
// room for `count` packed vertices.
void TransformVertices(const VertexChannelInputs& channels, void* out, const Matrix4x4f& matrix, std::uint32_t count,
                       bool multiStream);
