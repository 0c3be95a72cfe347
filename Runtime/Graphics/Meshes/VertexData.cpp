/*
 * Keeps a mesh's vertices in a single block cut into streams, and resizes, converts, stores and
 * transforms them. BuildLayout derives offsets, strides and size from a channel mask, a vertex
 * count, stream masks and formats; Resize and ReadFields both go through it, so the layout and the
 * block agree. CopyVertexChannels carries vertices between two layouts, converting formats on the
 * way, with the component helpers that ReadChannelAsFloats and WriteChannelFromFloats also use.
 * TransformVertices works on bare channel pointers instead, and chooses between a kernel and the
 * general routine.
 */
#include "Graphics/Meshes/VertexData.h"

#include "Core/Log/Log.h"
#include "Core/Math/Scalar.h"
#include "Core/Math/VertexTransformKernels.h"
#include "Core/Memory/MemoryManager.h"
#include "Objects/Transfer/Transfers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

// The device's layout records carry no walk of their own.
template <>
struct TransferTraits<ChannelInfo>
{
    static constexpr bool kMayHoldReferences = false;
    static constexpr std::string_view GetTypeString() { return "ChannelInfo"; }

    // The order of these calls is the order of the stored fields, so moving one changes the stored
    // form.
    static void Transfer(ChannelInfo& data, auto& transfer)
    {
        transfer.Transfer(data.stream, "stream");
        transfer.Transfer(data.offset, "offset");
        transfer.Transfer(data.format, "format");
        transfer.Transfer(data.dimension, "dimension");
    }
};

template <>
struct TransferTraits<StreamInfo>
{
    static constexpr bool kMayHoldReferences = false;
    static constexpr std::string_view GetTypeString() { return "StreamInfo"; }

    static void Transfer(StreamInfo& data, auto& transfer)
    {
        transfer.Transfer(data.channelMask, "channelMask");
        transfer.Transfer(data.offset, "offset");
        transfer.Transfer(data.stride, "stride");
        transfer.Transfer(data.dividerOp, "dividerOp");
        transfer.Transfer(data.frequency, "frequency");
    }
};

namespace
{
constexpr std::size_t kBlockAlignment = 32;
// Added to the allocations but not to m_DataSize, so these bytes are neither stored nor compared
// when reading.
constexpr std::size_t kSpareBytes = 16;
constexpr std::uint32_t kStreamAlignment = 16;
constexpr int kMaxDimension = 4;
// Indices are 16-bit, so no stored mesh has more.
constexpr std::uint32_t kMaxStoredVertices = 65535;

// clang-format off
constexpr ChannelFormats kFloatFormats = {{
    {kFormatFloat, 3}, {kFormatFloat, 3}, {kFormatColor, 1}, {kFormatFloat, 2}, {kFormatFloat, 2}, {kFormatFloat, 4}}};
// Positions stay full floats in all three presets, as the rest of the code reads them that way.
// Halves bring a vertex with every channel from 60 bytes down to 40.
constexpr ChannelFormats kHalfFormats = {{
    {kFormatFloat, 3}, {kFormatFloat16, 4}, {kFormatColor, 1}, {kFormatFloat16, 2}, {kFormatFloat16, 2},
    {kFormatFloat16, 4}}};
// Normals and tangents take four signed bytes, which keeps the channels after them on multiples of
// four; a full vertex is 32 bytes.
constexpr ChannelFormats kByteNormalFormats = {{
    {kFormatFloat, 3}, {kFormatByte, 4}, {kFormatColor, 1}, {kFormatFloat16, 2}, {kFormatFloat16, 2},
    {kFormatByte, 4}}};
// clang-format on

std::uint32_t RoundUp(std::uint32_t value, std::uint32_t multiple)
{
    // RoundUp(72, 16) is 87 / 16 * 16 = 80, and a value that is already a multiple stays the same.
    return (value + multiple - 1) / multiple * multiple;
}

// A format code and dimension that some layout of this engine can hold.
bool IsKnownFormat(const ChannelFormat& format)
{
    if (format.format >= kFormatCount || format.dimension == 0 || format.dimension > kMaxDimension)
        return false;
    // A colour counts as one packed component, so another dimension would give a wrong stride.
    return format.format != kFormatColor || format.dimension == 1;
}

// Formats other than half and byte are read as a four-byte float, so callers must keep colours
// away from here.
float ReadComponentAsFloat(const std::uint8_t* component, int format)
{
    switch (format)
    {
    case kFormatFloat16: {
        std::uint16_t half;
        std::memcpy(&half, component, sizeof(half));
        return HalfToFloat(half);
    }
    case kFormatByte:
        return SignedByteToFloat(static_cast<std::int8_t>(*component));
    default: {
        float value;
        std::memcpy(&value, component, sizeof(value));
        return value;
    }
    }
}

// Dimensions may differ even when the formats agree. Going from three floats to four copies 12
// bytes and clears 4; going the other way drops the last component.
void CopySameFormat(std::uint32_t count, const std::uint8_t* source, std::uint32_t sourceStride,
                    std::size_t sourceBytes, std::uint8_t* destination, std::uint32_t destinationStride,
                    std::size_t destinationBytes)
{
    const std::size_t copied = std::min(sourceBytes, destinationBytes);
    for (std::uint32_t vertex = 0; vertex < count; ++vertex)
    {
        std::memcpy(destination, source, copied);
        if (destinationBytes > copied)
            std::memset(destination + copied, 0, destinationBytes - copied);
        source += sourceStride;
        destination += destinationStride;
    }
}

// Works per component, so the dimensions need not match: a normal of four halves fills three
// floats and its fourth is ignored, while missing components become 0.
void WidenToFloat(std::uint32_t count, int sourceFormat, const std::uint8_t* source, std::uint32_t sourceStride,
                  int sourceDimension, std::uint8_t* destination, std::uint32_t destinationStride,
                  int destinationDimension)
{
    const int componentSize = GetVertexFormatSize(sourceFormat);
    for (std::uint32_t vertex = 0; vertex < count; ++vertex)
    {
        for (int component = 0; component < destinationDimension; ++component)
        {
            const float value = component < sourceDimension
                                    ? ReadComponentAsFloat(source + component * componentSize, sourceFormat)
                                    : 0.0f;
            std::memcpy(destination + component * sizeof(float), &value, sizeof(float));
        }
        source += sourceStride;
        destination += destinationStride;
    }
}

// Bytes are scaled by 127 and rounded: 0.5 gives 63.5, stored as 64, which reads back as about
// 0.504. Clamping first keeps values outside -1 to 1 from wrapping, and -128 is never written. A
// colour format writes nothing.
void WriteComponentFromFloat(std::uint8_t* at, int format, float value)
{
    if (format == kFormatFloat16)
    {
        const std::uint16_t half = FloatToHalf(value);
        std::memcpy(at, &half, sizeof(half));
    }
    else if (format == kFormatByte)
    {
        *at = static_cast<std::uint8_t>(
            SaturateToInteger<std::int8_t>(std::round(std::clamp(value, -1.0f, 1.0f) * 127.0f)));
    }
    else if (format == kFormatFloat)
    {
        std::memcpy(at, &value, sizeof(value));
    }
}

void NarrowFromFloat(std::uint32_t count, const std::uint8_t* source, std::uint32_t sourceStride, int sourceDimension,
                     int destinationFormat, std::uint8_t* destination, std::uint32_t destinationStride,
                     int destinationDimension)
{
    const int size = GetVertexFormatSize(destinationFormat);
    for (std::uint32_t vertex = 0; vertex < count; ++vertex)
    {
        for (int component = 0; component < destinationDimension; ++component)
        {
            // The zero remains for components the source lacks, such as the fourth byte of a
            // normal that had three floats.
            float value = 0.0f;
            if (component < sourceDimension)
                std::memcpy(&value, source + component * sizeof(float), sizeof(value));
            WriteComponentFromFloat(destination + component * size, destinationFormat, value);
        }
        source += sourceStride;
        destination += destinationStride;
    }
}

const std::uint8_t* Advance(const void* pointer, std::size_t bytes)
{
    return static_cast<const std::uint8_t*>(pointer) + bytes;
}

// The general routine: any layout, normals scaled back by the length of the x axis.
void TransformVertexChannels(const VertexChannelInputs& channels, std::uint8_t* out, const Matrix4x4f& matrix,
                             std::uint32_t count)
{
    // One axis stands for all three, so this undoes a uniform scale: with a scale of 2 the factor
    // is 0.5 and unit normals stay unit. Near zero the factor falls back to 1 to avoid a division
    // by almost nothing.
    const float length = Magnitude(matrix.GetAxis(0));
    const float factor = length > 1e-6f ? 1.0f / length : 1.0f;
    Matrix4x4f normalMatrix = matrix;
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
            normalMatrix.Get(row, column) *= factor;
    }
    for (std::uint32_t vertex = 0; vertex < count; ++vertex)
    {
        // Each channel has its own pointer and stride, so the channels may come from different
        // streams.
        const auto at = [&](int channel) {
            return Advance(channels[channel].pointer, vertex * channels[channel].stride);
        };
        // The output is packed in the fixed order position, normal, colour, UV0, UV1, tangent, and
        // an absent channel takes no room. Positions are read without a null check, so that
        // channel must be present.
        Vector3f position;
        std::memcpy(&position, at(kChannelPosition), sizeof(position));
        position = matrix.MultiplyPoint3(position);
        std::memcpy(out, &position, sizeof(position));
        out += sizeof(position);
        if (channels[kChannelNormal].pointer != nullptr)
        {
            Vector3f normal;
            std::memcpy(&normal, at(kChannelNormal), sizeof(normal));
            normal = normalMatrix.MultiplyVector3(normal);
            std::memcpy(out, &normal, sizeof(normal));
            out += sizeof(normal);
        }
        // These channels do not depend on the matrix and are copied as bytes, which takes colours
        // as 4 bytes and UVs as two floats.
        for (const auto& [channel, bytes] : {std::pair{kChannelColor, 4}, {kChannelUV0, 8}, {kChannelUV1, 8}})
        {
            if (channels[channel].pointer != nullptr)
            {
                std::memcpy(out, at(channel), bytes);
                out += bytes;
            }
        }
        if (channels[kChannelTangent].pointer != nullptr)
        {
            Vector4f tangent;
            std::memcpy(&tangent, at(kChannelTangent), sizeof(tangent));
            const Vector3f direction = normalMatrix.MultiplyVector3({tangent.x, tangent.y, tangent.z});
            // The w component is not part of the direction and passes through unchanged.
            tangent = {direction.x, direction.y, direction.z, tangent.w};
            std::memcpy(out, &tangent, sizeof(tangent));
            out += sizeof(tangent);
        }
    }
}
} // namespace

// A value that names neither compact preset gets plain floats.
const ChannelFormats& GetVertexFormatPreset(VertexFormatPreset preset)
{
    switch (preset)
    {
    case kVertexFormatsHalf:
        return kHalfFormats;
    case kVertexFormatsByteNormals:
        return kByteNormalFormats;
    default:
        return kFloatFormats;
    }
}

// Widens the bit pattern without loss. The exponent bias goes from 15 to 127, hence the 112, and
// the mantissa moves up 13 bits: 0x3C00 has exponent 15, becomes 0x3F800000 and reads as 1.0.
float HalfToFloat(std::uint16_t half)
{
    const std::uint32_t sign = static_cast<std::uint32_t>(half & 0x8000) << 16;
    std::uint32_t exponent = (half >> 10) & 0x1F;
    std::uint32_t mantissa = half & 0x3FF;
    std::uint32_t bits;
    if (exponent == 0x1F)
    {
        // The largest exponent means infinity or NaN and must map to the largest single exponent;
        // adding 112 would turn it into an ordinary number.
        bits = sign | 0x7F800000 | (mantissa << 13);
    }
    else if (exponent != 0)
    {
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    }
    else if (mantissa == 0)
    {
        bits = sign;
    }
    else
    {
        // A subnormal half is a normal single: shift until the leading bit is the implicit one.
        exponent = 113;
        // For 0x0001 the loop shifts ten times and the exponent falls from 113 to 103, which gives
        // 2^-24, the smallest half. It ends because the mantissa is not zero here.
        while ((mantissa & 0x400) == 0)
        {
            mantissa <<= 1;
            --exponent;
        }
        bits = sign | (exponent << 23) | ((mantissa & 0x3FF) << 13);
    }
    return std::bit_cast<float>(bits);
}

float SignedByteToFloat(std::int8_t value)
{
    // The lower bound matters for -128 alone, which would otherwise give about -1.008.
    return std::max(static_cast<float>(value) / 127.0f, -1.0f);
}

// Frees the block but leaves the layout, a state Transfer recognises by the null pointer. Calling
// it twice does no harm.
void VertexData::Deallocate()
{
    if (m_Data != nullptr)
        MemoryManager::DeallocateLabelled(m_Data, MemoryLabel::VertexData);
    m_Data = nullptr;
}

// Replaces the pointer without freeing what it held, so the caller must have dealt with the old
// block: Resize keeps it in a local, and ReadFields frees it first.
void VertexData::Allocate(std::size_t dataSize)
{
    m_Data = static_cast<std::uint8_t*>(
        MemoryManager::AllocateAligned(dataSize + kSpareBytes, kBlockAlignment, MemoryLabel::VertexData));
}

// Leaves m_Data alone, so the block must be freed beforehand or it would remain without a layout
// to describe it.
void VertexData::ClearLayout()
{
    m_Channels = {};
    m_Streams = {};
    m_VertexSize = 0;
    m_CurrentChannels = 0;
    m_VertexCount = 0;
    m_DataSize = 0;
}

// Places the streams one after another and the channels of a stream in channel order. With float
// positions and normals in stream 0 and three vertices, that stream takes 24 * 3 = 72 bytes and
// the next one starts at 80. Touches no vertex data, so the caller must bring the block into line.
void VertexData::BuildLayout(ChannelMask channels, std::uint32_t vertexCount, const StreamMasks& streamMasks,
                             const ChannelFormats& formats)
{
    m_CurrentChannels = 0;
    m_VertexSize = 0;
    m_VertexCount = vertexCount;
    std::uint32_t blockOffset = 0;
    for (int s = 0; s < kStreamCount; ++s)
    {
        StreamInfo& stream = m_Streams[s];
        stream = {};
        // The masks must not overlap: a channel found in two streams would take room in both,
        // while m_Channels could point only at the later one.
        stream.channelMask = channels & streamMasks[s];
        if (stream.channelMask == 0)
            continue;
        m_CurrentChannels |= stream.channelMask;
        std::uint32_t stride = 0;
        for (int c = 0; c < kChannelCount; ++c)
        {
            if ((stream.channelMask & ChannelBit(c)) == 0)
                continue;
            // The stride so far is the channel's offset. It is narrowed to a byte, which holds the
            // 60 bytes of a full float vertex easily.
            m_Channels[c] = {static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(stride), formats[c].format,
                             formats[c].dimension};
            stride += formats[c].dimension * GetVertexFormatSize(formats[c].format);
        }
        stream.stride = static_cast<std::uint8_t>(stride);
        blockOffset = RoundUp(blockOffset, kStreamAlignment);
        stream.offset = blockOffset;
        blockOffset += stride * vertexCount;
        m_VertexSize += stride;
    }
    for (int c = 0; c < kChannelCount; ++c)
    {
        // Clears what an earlier layout left behind; a stale entry would pass IsValid and give a
        // pointer into some other channel.
        if ((m_CurrentChannels & ChannelBit(c)) == 0)
            m_Channels[c] = {};
    }
    // The end of the last stream is not rounded up, so the size is exact, and ReadFields compares
    // it with the stored one.
    m_DataSize = blockOffset;
}

// Changes count, channels, streams or formats while keeping the vertices that fit both. Pointers
// into the old block must not be used afterwards.
void VertexData::Resize(std::uint32_t vertexCount, ChannelMask channels, const StreamMasks& streamMasks,
                        const ChannelFormats& formats)
{
    // The old layout is saved first because BuildLayout overwrites the members, and the old block
    // cannot be read without it.
    const ChannelInfoArray oldChannels = m_Channels;
    const StreamInfoArray oldStreams = m_Streams;
    const std::uint32_t oldChannelMask = m_CurrentChannels;
    const std::uint32_t oldCount = m_VertexCount;
    std::uint8_t* oldData = m_Data;

    BuildLayout(channels, vertexCount, streamMasks, formats);
    // With equal offsets and strides, existing vertices are already in place and the block need
    // only change its length. A single stream always starts at 0, so a new count alone takes this
    // path; with several streams the later offsets usually move, and the vertices must be copied.
    if (oldData != nullptr && oldChannels == m_Channels && oldStreams == m_Streams)
    {
        m_Data = static_cast<std::uint8_t*>(MemoryManager::ReallocateAligned(oldData, m_DataSize + kSpareBytes,
                                                                             kBlockAlignment, MemoryLabel::VertexData));
        return;
    }
    Allocate(m_DataSize);
    if (oldData != nullptr)
    {
        // Copies up to the smaller count and only channels in both layouts. Added vertices and
        // channels are not filled here, so the caller has to write them.
        CopyVertexChannels(std::min(oldCount, vertexCount), oldChannelMask & m_CurrentChannels, oldChannels, oldStreams,
                           oldData, m_Channels, m_Streams, m_Data);
        MemoryManager::DeallocateLabelled(oldData, MemoryLabel::VertexData);
    }
}

void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    std::swap(m_Data, other.m_Data);
}

// Together with GetChannelFormats this gives back what BuildLayout was fed, so a caller can resize
// without changing the arrangement.
StreamMasks VertexData::GetStreamMasks() const
{
    StreamMasks masks{};
    for (int s = 0; s < kStreamCount; ++s)
        masks[s] = m_Streams[s].channelMask;
    return masks;
}

// Absent channels come out with the format and dimension of a cleared entry.
ChannelFormats VertexData::GetChannelFormats() const
{
    ChannelFormats formats{};
    for (int c = 0; c < kChannelCount; ++c)
        formats[c] = {m_Channels[c].format, m_Channels[c].dimension};
    return formats;
}

bool VertexData::ConformsToStreamMasks(const StreamMasks& masks) const
{
    for (int s = 0; s < kStreamCount; ++s)
    {
        // A stream may hold fewer channels than its mask allows, but none outside it, so missing
        // channels do not count against the layout.
        if ((m_Streams[s].channelMask & ~masks[s]) != 0)
            return false;
    }
    return true;
}

bool VertexData::HasChannelFormats(const ChannelFormats& formats) const
{
    for (int c = 0; c < kChannelCount; ++c)
    {
        const ChannelInfo& channel = m_Channels[c];
        // Channels the data lacks are passed over; their formats say nothing.
        if (channel.IsValid() && (channel.format != formats[c].format || channel.dimension != formats[c].dimension))
            return false;
    }
    return true;
}

std::uint8_t* VertexData::GetChannelPointer(int channel)
{
    // Casting const away is sound because this overload runs on a non-const object.
    return const_cast<std::uint8_t*>(std::as_const(*this).GetChannelPointer(channel));
}

// Null means either that the channel is absent or that the block has been released, since the
// layout outlives the block. Step from vertex to vertex by the stream's stride, not by the
// channel's size.
const std::uint8_t* VertexData::GetChannelPointer(int channel) const
{
    const ChannelInfo& info = m_Channels[channel];
    if (m_Data == nullptr || !info.IsValid())
        return nullptr;
    return m_Data + m_Streams[info.stream].offset + info.offset;
}

template <class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsReading())
    {
        ReadFields(transfer);
    }
    else
    {
        // A record whose block was given up after upload keeps its layout, but has no vertices to store.
        const bool empty = m_Data == nullptr && TransferFunction::IsWriting();
        // Locals are written instead of the members, so storing a released record as empty does
        // not disturb its layout in memory.
        std::uint32_t currentChannels = empty ? 0 : m_CurrentChannels;
        std::uint32_t vertexCount = empty ? 0 : m_VertexCount;
        transfer.Transfer(currentChannels, "m_CurrentChannels");
        transfer.Transfer(vertexCount, "m_VertexCount");
        // Written as lists with their full number of entries even when empty, because ReadFields
        // ignores a list of another length.
        std::vector<ChannelInfo> channels(kChannelCount);
        std::vector<StreamInfo> streams(kStreamCount);
        if (!empty)
        {
            channels.assign(m_Channels.begin(), m_Channels.end());
            streams.assign(m_Streams.begin(), m_Streams.end());
        }
        transfer.Transfer(channels, "m_Channels");
        transfer.Transfer(streams, "m_Streams");
        std::size_t size = m_Data != nullptr ? m_DataSize : 0;
        transfer.TransferTypeless(size, "m_DataSize");
        transfer.TransferTypelessData(size, m_Data);
    }
}

// Reads the fields in the order Transfer writes them, then rebuilds the layout and checks it
// before a block is allocated. Stored offsets and strides are not used, so a damaged file cannot
// point a channel outside the block.
template <class TransferFunction>
void VertexData::ReadFields(TransferFunction& transfer)
{
    std::uint32_t storedChannels = 0;
    std::uint32_t vertexCount = 0;
    std::vector<ChannelInfo> channels;
    std::vector<StreamInfo> streams;
    transfer.Transfer(storedChannels, "m_CurrentChannels");
    transfer.Transfer(vertexCount, "m_VertexCount");
    transfer.Transfer(channels, "m_Channels");
    transfer.Transfer(streams, "m_Streams");

    // The old block goes before the layout changes, as its size and offsets are about to lose
    // their meaning.
    Deallocate();
    m_DamagedOnRead = false;
    if (channels.size() == kChannelCount)
        std::copy(channels.begin(), channels.end(), m_Channels.begin());
    StreamMasks streamMasks{};
    ChannelMask streamChannels = 0;
    if (streams.size() == kStreamCount)
    {
        for (int s = 0; s < kStreamCount; ++s)
        {
            streamMasks[s] = streams[s].channelMask;
            streamChannels |= streams[s].channelMask;
        }
    }

    // Only the masks, the count and the formats are taken from the file; everything else follows from them.
    bool valid = vertexCount <= kMaxStoredVertices && (storedChannels & ~kChannelMaskAll) == 0 &&
                 (streamChannels & ~kChannelMaskAll) == 0;
    // Taken from the stored channel entries just copied into m_Channels; this must happen before
    // BuildLayout rewrites them.
    ChannelFormats formats = GetChannelFormats();
    if (streamChannels != 0)
    {
        // A channel may lie in one stream only.
        ChannelMask seen = 0;
        // Masks 0b011 and 0b110 share a channel and are refused, because BuildLayout relies on
        // separate masks.
        for (const ChannelMask mask : streamMasks)
        {
            valid = valid && (seen & mask) == 0;
            seen |= mask;
        }
        // Checks the formats before BuildLayout asks for their sizes, and only for channels in
        // use, as unused entries may hold anything.
        for (int c = 0; c < kChannelCount; ++c)
            valid = valid && ((streamChannels & ChannelBit(c)) == 0 || IsKnownFormat(formats[c]));
        if (valid)
            BuildLayout(streamChannels, vertexCount, streamMasks, formats);
    }
    else if (valid)
    {
        // Without stream masks only the channel mask describes the vertices, so the default
        // streams and plain float formats are assumed.
        BuildLayout(storedChannels, vertexCount, kStreamMasksDefault, kFloatFormats);
    }
    // Positions are read as floats everywhere.
    valid = valid && (!HasChannel(kChannelPosition) || (m_Channels[kChannelPosition].format == kFormatFloat &&
                                                        m_Channels[kChannelPosition].dimension == 3));

    std::size_t size = 0;
    transfer.TransferTypeless(size, "m_DataSize");
    // The stored size must match the computed one exactly: four vertices of float positions alone
    // need 48 bytes. A smaller block would leave the layout pointing past its end, and a larger
    // one would overrun the allocation.
    valid = valid && size == m_DataSize;
    // A refused record ends up empty, with neither layout nor block, and m_DamagedOnRead tells the
    // owner why. Leaving the layout in place would describe vertices that were never read.
    if (!valid)
    {
        transfer.TransferTypelessData(size, nullptr);
        ClearLayout();
        m_DamagedOnRead = true;
        return;
    }
    Allocate(m_DataSize);
    transfer.TransferTypelessData(size, m_Data);
}

// The template bodies are visible only in this source file, so a further kind of transfer needs
// its own line here to link.
template void VertexData::Transfer(BinaryWriteTransfer&);
template void VertexData::Transfer(BinaryReadTransfer&);
template void VertexData::Transfer(IDRemapTransfer&);
template void VertexData::Transfer(TypeTreeTransfer&);

void CopyVertexChannels(std::uint32_t count, ChannelMask channels, const ChannelInfoArray& sourceChannels,
                        const StreamInfoArray& sourceStreams, const std::uint8_t* source,
                        const ChannelInfoArray& destinationChannels, const StreamInfoArray& destinationStreams,
                        std::uint8_t* destination)
{
    // Handles one channel at a time, so the two sides may order, group and format them
    // differently. The count must not exceed the vertices on either side, and the blocks must not
    // overlap.
    for (int c = 0; c < kChannelCount; ++c)
    {
        if ((channels & ChannelBit(c)) == 0)
            continue;
        const ChannelInfo& from = sourceChannels[c];
        const ChannelInfo& to = destinationChannels[c];
        if (!from.IsValid() || !to.IsValid())
            continue;
        const StreamInfo& fromStream = sourceStreams[from.stream];
        const StreamInfo& toStream = destinationStreams[to.stream];
        // A channel's first value lies at the stream's offset in the block plus the channel's
        // offset in the vertex.
        const std::uint8_t* in = source + fromStream.offset + from.offset;
        std::uint8_t* out = destination + toStream.offset + to.offset;
        if (from.format == to.format)
        {
            const std::size_t size = GetVertexFormatSize(from.format);
            CopySameFormat(count, in, fromStream.stride, from.dimension * size, out, toStream.stride,
                           to.dimension * size);
        }
        else if (to.format == kFormatFloat && (from.format == kFormatFloat16 || from.format == kFormatByte))
        {
            WidenToFloat(count, from.format, in, fromStream.stride, from.dimension, out, toStream.stride, to.dimension);
        }
        else if (from.format == kFormatFloat && (to.format == kFormatFloat16 || to.format == kFormatByte))
        {
            // Data stored as floats for a device without compact formats is narrowed for one that has them; left
            // unconverted it would be drawn as garbage.
            NarrowFromFloat(count, in, fromStream.stride, from.dimension, to.format, out, toStream.stride,
                            to.dimension);
        }
        else
        {
            // Reached by pairs with no float on either side, such as half to byte, and by colour
            // paired with anything else. The destination channel is left as it was and the loop
            // goes on.
            LogError("Unsupported conversion of vertex formats");
        }
    }
}

void CopyVertexDataChannels(std::uint32_t count, ChannelMask channels, const VertexData& source,
                            VertexData& destination)
{
    // A released block still has a valid layout, so without this test the copy would start from
    // offsets on a null pointer.
    if (source.GetDataPtr() == nullptr || destination.GetDataPtr() == nullptr)
        return;
    CopyVertexChannels(count, channels, source.GetChannels(), source.GetStreams(), source.GetDataPtr(),
                       destination.GetChannels(), destination.GetStreams(), destination.GetDataPtr());
}

// Writes the values tightly packed, so out needs room for components * vertex count floats. Asking
// for three components of a two-component UV gives u, v, 0. A colour channel yields zeros, and
// false is returned only when there is no channel data.
bool ReadChannelAsFloats(const VertexData& data, int channel, int components, float* out)
{
    const std::uint8_t* in = data.GetChannelPointer(channel);
    if (in == nullptr)
        return false;
    const ChannelInfo& info = data.GetChannel(channel);
    const std::uint32_t stride = data.GetChannelStride(channel);
    const int size = GetVertexFormatSize(info.format);
    for (std::uint32_t vertex = 0; vertex < data.GetVertexCount(); ++vertex, in += stride)
    {
        for (int component = 0; component < components; ++component)
        {
            *out++ = component < info.dimension && info.format != kFormatColor
                         ? ReadComponentAsFloat(in + component * size, info.format)
                         : 0.0f;
        }
    }
    return true;
}

// Rounds to the nearest half, with ties going away from zero. 1.0 has exponent 127, which becomes
// 15 and gives 0x3C00.
std::uint16_t FloatToHalf(float value)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const auto sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000);
    const std::uint32_t exponent = (bits >> 23) & 0xFF;
    const std::uint32_t mantissa = bits & 0x7FFFFF;
    // The added 0x200 keeps a NaN a NaN: its payload could lie wholly in the 13 dropped bits, and
    // the result would then read as infinity.
    if (exponent == 0xFF)
        return static_cast<std::uint16_t>(sign | 0x7C00 | (mantissa != 0 ? 0x200 : 0));
    const int halfExponent = static_cast<int>(exponent) - 127 + 15;
    // Too large for a half, as 65536 is with a new exponent of 31, so it becomes infinity of the
    // same sign.
    if (halfExponent >= 0x1F)
        return static_cast<std::uint16_t>(sign | 0x7C00);
    if (halfExponent <= 0)
    {
        // Less than half of the smallest subnormal, so it rounds to zero and keeps its sign.
        if (halfExponent < -10)
            return sign;
        const std::uint32_t full = mantissa | 0x800000;
        // A subnormal has no implicit bit, so that bit is made explicit and shifted down with the
        // rest: 2^-15 has new exponent 0, shifts by 14 and gives 0x200, which is 512 * 2^-24. The
        // last bit shifted out decides the rounding.
        const int shift = 14 - halfExponent;
        std::uint32_t half = full >> shift;
        if (((full >> (shift - 1)) & 1) != 0)
            ++half;
        return static_cast<std::uint16_t>(sign | half);
    }
    std::uint32_t half = (static_cast<std::uint32_t>(halfExponent) << 10) | (mantissa >> 13);
    // The test looks at the highest of the 13 dropped bits. For 65520 the carry turns 0x7BFF into
    // 0x7C00, which is infinity.
    if ((mantissa & 0x1000) != 0)
        ++half; // rounding may carry into the exponent, which is still right
    return static_cast<std::uint16_t>(sign | half);
}

// The counterpart of ReadChannelAsFloats, with values packed the same way. It goes by the stored
// dimension: components the caller does not supply become 0, and surplus ones are skipped because
// values advances by the caller's count.
bool WriteChannelFromFloats(VertexData& data, int channel, int components, const float* values)
{
    std::uint8_t* out = data.GetChannelPointer(channel);
    if (out == nullptr)
        return false;
    const ChannelInfo& info = data.GetChannel(channel);
    const std::uint32_t stride = data.GetChannelStride(channel);
    const int size = GetVertexFormatSize(info.format);
    for (std::uint32_t vertex = 0; vertex < data.GetVertexCount(); ++vertex, out += stride, values += components)
    {
        for (int component = 0; component < info.dimension; ++component)
        {
            WriteComponentFromFloat(out + component * size, info.format,
                                    component < components ? values[component] : 0.0f);
        }
    }
    return true;
}

void TransformVertices(const VertexChannelInputs& channels, void* out, const Matrix4x4f& matrix, std::uint32_t count,
                       bool multiStream)
{
    const auto has = [&](int channel) { return channels[channel].pointer != nullptr; };
    // A kernel takes one stride and one pointer to the colour and UV words, so the vertices must
    // be interleaved in one stream and those words contiguous. Colour with UV1 but no UV0 is not
    // taken as one run, and tangents without normals match no VertexLayout.
    const bool kernelFits = !multiStream && !(has(kChannelTangent) && !has(kChannelNormal)) &&
                            !(has(kChannelColor) && has(kChannelUV1) && !has(kChannelUV0));
    if (!kernelFits)
    {
        TransformVertexChannels(channels, static_cast<std::uint8_t*>(out), matrix, count);
        return;
    }
    const VertexLayout layout = has(kChannelTangent)  ? VertexLayout::PositionNormalTangent
                                : has(kChannelNormal) ? VertexLayout::PositionNormal
                                                      : VertexLayout::Position;
    // Counts in four-byte words: a colour is one and a UV pair two, so colour with UV0 makes 3
    // words, or 12 bytes.
    const std::size_t words = (has(kChannelColor) ? 1 : 0) + (has(kChannelUV0) ? 2 : 0) + (has(kChannelUV1) ? 2 : 0);
    // The first channel present in vertex order is where the words begin. With none present this
    // is null, and the word count is 0.
    const void* firstWord = has(kChannelColor) ? channels[kChannelColor].pointer
                            : has(kChannelUV0) ? channels[kChannelUV0].pointer
                                               : channels[kChannelUV1].pointer;
    // In a single stream the channels share a stride, so the position's serves for the words and
    // tangents too.
    const std::uint32_t stride = channels[kChannelPosition].stride;
    const void* begin = channels[kChannelPosition].pointer;
    TransformVerticesStridedKernels[GetVertexTransformKernelIndex(layout, words)](
        begin, Advance(begin, static_cast<std::size_t>(stride) * count), firstWord, matrix, out, stride,
        channels[kChannelTangent].pointer);
}
