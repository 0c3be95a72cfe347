/*
 * Checks the vertex block from its layout through conversion to transformation. BuildLayout places
 * channels in streams, and Resize also gives the record a block and converts the vertices it
 * already holds. Layout tests call BuildLayout and read offsets and sizes, whereas tests that
 * store values call Resize before they take a channel pointer, then go in and out as raw bytes or
 * through ReadChannelAsFloats and WriteChannelFromFloats. TransformVertices works apart from the
 * record, on pairs of pointer and stride, and its two paths are run on the same input to compare
 * what they write.
 */
#include "Core/Math/Quaternionf.h"
#include "Graphics/Meshes/VertexData.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Returned as a const reference, so a test that alters one channel copies it into a ChannelFormats
// of its own first.
const ChannelFormats& Float()
{
    return GetVertexFormatPreset(kVertexFormatsFloat);
}

TEST(VertexDataTest, AllChannelsInOneStreamFollowEachOtherInChannelOrder)
{
    VertexData data;
    data.BuildLayout(kChannelMaskAll, 10, kStreamMasksDefault, Float());
    EXPECT_EQ(data.GetStream(0).stride, 60);
    // Each offset is the sum of the sizes before it: position 12, normal 12, colour 4, two UV
    // pairs of 8, then a tangent of 16 that ends at 44 + 16 = 60.
    const int offsets[] = {0, 12, 24, 28, 36, 44};
    for (int c = 0; c < kChannelCount; ++c)
        EXPECT_EQ(data.GetChannel(c).offset, offsets[c]) << c;
    EXPECT_EQ(data.GetDataSize(), 600u);
    EXPECT_EQ(data.GetVertexSize(), 60u);
}

// The compact presets: half floats of two bytes, signed bytes of one, four-component normals; positions stay floats.
TEST(VertexDataTest, CompactPresetsShrinkEveryChannelButPositionAndColour)
{
    struct Case
    {
        VertexFormatPreset preset;
        int offsets[kChannelCount];
        int stride;
    };
    // With halves the normal takes 4 * 2 = 8 bytes, each UV pair 4 and the tangent 8: 12 + 8 + 4 +
    // 4 + 4 + 8 = 40. With byte normals the normal and the tangent take 4 each, which saves
    // another 8.
    for (const Case& test : {Case{kVertexFormatsHalf, {0, 12, 20, 24, 28, 32}, 40},
                             Case{kVertexFormatsByteNormals, {0, 12, 16, 20, 24, 28}, 32}})
    {
        VertexData data;
        data.BuildLayout(kChannelMaskAll, 2, kStreamMasksDefault, GetVertexFormatPreset(test.preset));
        for (int c = 0; c < kChannelCount; ++c)
            EXPECT_EQ(data.GetChannel(c).offset, test.offsets[c]) << test.preset << " " << c;
        EXPECT_EQ(data.GetStream(0).stride, test.stride) << test.preset;
        EXPECT_EQ(data.GetChannelFormats(), GetVertexFormatPreset(test.preset)) << test.preset;
    }
}

TEST(VertexDataTest, SkinnedStreamsKeepSkinnedChannelsApartOnSixteenByteBoundaries)
{
    VertexData data;
    data.BuildLayout(kChannelMaskAll, 7, kStreamMasksSkinned, Float());
    // Mask 0x23 is bits 0, 1 and 5: position, normal and tangent, 12 + 12 + 16 = 40 bytes. The
    // remaining bits, 0x1C, are colour and both UVs, 4 + 8 + 8 = 20.
    EXPECT_EQ(data.GetStream(0).stride, 40);
    EXPECT_EQ(data.GetStream(0).channelMask, 0x23u);
    EXPECT_EQ(data.GetStream(1).stride, 20);
    EXPECT_EQ(data.GetStream(1).offset, 288u); // 280 rounded up
    // The second stream adds 7 * 20 = 140 bytes, and the end of the block is not rounded up as the
    // start of a stream is.
    EXPECT_EQ(data.GetDataSize(), 288u + 140u);
    EXPECT_EQ(data.GetStreamMasks(), (StreamMasks{0x23u, 0x1Cu, 0u, 0u}));

    VertexData none;
    none.BuildLayout(0, 7, kStreamMasksDefault, Float());
    EXPECT_EQ(none.GetDataSize(), 0u);
    EXPECT_EQ(none.GetVertexSize(), 0u);

    VertexData dropped;
    // A channel that is asked for but named by no stream mask drops out of the record, so the mask
    // to rely on is the one read back, not the one passed in.
    dropped.BuildLayout(kChannelMaskAll, 1, {0x01, 0, 0, 0}, Float());
    EXPECT_EQ(dropped.GetChannelMask(), 1u);
    EXPECT_FALSE(dropped.GetChannel(kChannelNormal).IsValid());
}

TEST(VertexDataTest, ResizingWidensHalfNormalsAndKeepsCommonVertices)
{
    VertexData data;
    const ChannelMask channels = ChannelBit(kChannelPosition) | ChannelBit(kChannelNormal);
    data.Resize(3, channels, kStreamMasksDefault, GetVertexFormatPreset(kVertexFormatsHalf));
    // Each row of halves below fills a whole normal of eight bytes. The fourth half must not leak
    // into the three-component result.
    ASSERT_EQ(data.GetChannel(kChannelNormal).dimension, 4);
    // By row: 1, -1, 0.5 and 1; the smallest subnormal, negative zero and infinity; a NaN,
    // negative infinity and the smallest normal. Together they cover zeros, subnormals, normals
    // and the all-ones exponent.
    const std::uint16_t halves[3][4] = {
        {0x3C00, 0xBC00, 0x3800, 0x3C00}, {0x0001, 0x8000, 0x7C00, 0}, {0x7E00, 0xFC00, 0x0400, 0}};
    for (int v = 0; v < 3; ++v)
    {
        // Written at the channel's stride, because position and normal are interleaved in one
        // stream.
        std::memcpy(data.GetChannelPointer(kChannelNormal) + v * data.GetChannelStride(kChannelNormal), halves[v],
                    sizeof(halves[v]));
        const float position[3] = {float(v), 2, 3};
        std::memcpy(data.GetChannelPointer(kChannelPosition) + v * data.GetChannelStride(kChannelPosition), position,
                    sizeof(position));
    }
    // Grows the record and changes the normal's format and dimension in one step; the three common
    // vertices have to survive all of it.
    data.Resize(4, channels, kStreamMasksDefault, Float());
    ASSERT_EQ(data.GetChannel(kChannelNormal).dimension, 3);
    // Component c of vertex v is at 3 * v + c, so normals[3] starts vertex 1. Had the fourth half
    // of vertex 0 slipped in, a 1 would stand there.
    std::vector<float> normals(12);
    std::vector<float> positions(12);
    ASSERT_TRUE(ReadChannelAsFloats(data, kChannelNormal, 3, normals.data()));
    ASSERT_TRUE(ReadChannelAsFloats(data, kChannelPosition, 3, positions.data()));
    EXPECT_EQ(normals[0], 1.0f);
    EXPECT_EQ(normals[1], -1.0f);
    EXPECT_EQ(normals[2], 0.5f);
    EXPECT_EQ(normals[3], 5.9604645e-8f); // the smallest subnormal half
    // Negative zero compares equal to zero, so the sign bit is what has to be checked.
    EXPECT_TRUE(std::signbit(normals[4]));
    EXPECT_TRUE(std::isinf(normals[5]));
    EXPECT_TRUE(std::isnan(normals[6])); // a NaN stays one: its mantissa is kept
    EXPECT_EQ(normals[7], -std::numeric_limits<float>::infinity());
    EXPECT_EQ(normals[8], 6.1035156e-5f); // the smallest normal half
    EXPECT_EQ(positions[3], 1.0f);
    EXPECT_EQ(positions[5], 3.0f);
    EXPECT_EQ(positions[6], 2.0f); // the last common vertex
}

TEST(VertexDataTest, FloatToFourComponentsPadsWithZeroAndCompactFormatsConvertThroughFloat)
{
    VertexData data;
    data.Resize(1, ChannelBit(kChannelNormal), kStreamMasksDefault, Float());
    const float normal[3] = {1, 2, 3};
    std::memcpy(data.GetChannelPointer(kChannelNormal), normal, sizeof(normal));
    ChannelFormats wide = Float();
    wide[kChannelNormal] = {kFormatFloat, 4};
    data.Resize(1, ChannelBit(kChannelNormal), kStreamMasksDefault, wide);
    float out[4];
    ReadChannelAsFloats(data, kChannelNormal, 4, out);
    EXPECT_THAT(out, testing::ElementsAre(1, 2, 3, 0));

    // Floats stored for a device without compact formats narrow to them.
    LogCapture log;
    data.Resize(1, ChannelBit(kChannelNormal), kStreamMasksDefault, GetVertexFormatPreset(kVertexFormatsHalf));
    ReadChannelAsFloats(data, kChannelNormal, 4, out);
    // 1, 2 and 3 are exact as half floats, so they can be compared without a tolerance.
    EXPECT_THAT(out, testing::ElementsAre(1, 2, 3, 0));
    EXPECT_TRUE(log.IsEmpty());
    // Between two compact formats nothing converts.
    data.Resize(1, ChannelBit(kChannelNormal), kStreamMasksDefault, GetVertexFormatPreset(kVertexFormatsByteNormals));
    // The capture began before the narrowing from float, so this one error is all that both calls
    // logged.
    EXPECT_THAT(log.Errors(), testing::ElementsAre("Unsupported conversion of vertex formats"));

    // A unit normal narrowed to signed bytes widens back to unit length.
    VertexData bytes;
    bytes.Resize(1, ChannelBit(kChannelNormal), kStreamMasksDefault, Float());
    // Both ends of the signed range and its middle. They must come back exactly, so widening has
    // to undo the scale that narrowing applied.
    const float unit[3] = {1, -1, 0};
    std::memcpy(bytes.GetChannelPointer(kChannelNormal), unit, sizeof(unit));
    bytes.Resize(1, ChannelBit(kChannelNormal), kStreamMasksDefault, GetVertexFormatPreset(kVertexFormatsByteNormals));
    bytes.Resize(1, ChannelBit(kChannelNormal), kStreamMasksDefault, Float());
    ReadChannelAsFloats(bytes, kChannelNormal, 3, out);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], -1.0f);
    EXPECT_EQ(out[2], 0.0f);
}

// Only present channels are compared, and each by format and by dimension.
TEST(VertexDataTest, ChannelFormatsMatchOnFormatAndDimensionOfPresentChannels)
{
    VertexData data;
    data.BuildLayout(ChannelBit(kChannelPosition) | ChannelBit(kChannelNormal), 1, kStreamMasksDefault, Float());
    EXPECT_TRUE(data.HasChannelFormats(Float()));
    // The two differ in the normal alone, as positions stay floats in the half preset; one present
    // channel is enough for a mismatch.
    EXPECT_FALSE(data.HasChannelFormats(GetVertexFormatPreset(kVertexFormatsHalf)));
    ChannelFormats wide = Float();
    wide[kChannelNormal] = {kFormatFloat, 4};
    EXPECT_FALSE(data.HasChannelFormats(wide));
    ChannelFormats otherAbsent = Float();
    otherAbsent[kChannelTangent] = {kFormatByte, 4};
    EXPECT_TRUE(data.HasChannelFormats(otherAbsent));
}

TEST(VertexDataTest, CopyingChannelsBetweenRecordsTakesOnlyTheNamedChannelsOfTheFirstVertices)
{
    const ChannelMask channels = ChannelBit(kChannelPosition) | ChannelBit(kChannelNormal);
    VertexData source;
    source.Resize(3, channels, kStreamMasksDefault, Float());
    const std::vector<float> positions{1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<float> normals{0, 0, 1, 0, 1, 0, 1, 0, 0};
    ASSERT_TRUE(WriteChannelFromFloats(source, kChannelPosition, 3, positions.data()));
    ASSERT_TRUE(WriteChannelFromFloats(source, kChannelNormal, 3, normals.data()));

    // Another layout: the normal in a stream of its own, with first UVs that the source does not have.
    VertexData destination;
    destination.Resize(3, channels | ChannelBit(kChannelUV0),
                       {ChannelBit(kChannelPosition), ChannelBit(kChannelNormal) | ChannelBit(kChannelUV0), 0, 0},
                       Float());
    const std::vector<float> zeros(9, 0.0f);
    ASSERT_TRUE(WriteChannelFromFloats(destination, kChannelPosition, 3, zeros.data()));
    ASSERT_TRUE(WriteChannelFromFloats(destination, kChannelNormal, 3, zeros.data()));
    const std::vector<float> uvs{1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(WriteChannelFromFloats(destination, kChannelUV0, 2, uvs.data()));
    // In the source the position is interleaved with the normal, in the destination it has a
    // stream to itself, so each channel has to be copied at the strides of its own two sides.
    CopyVertexDataChannels(2, ChannelBit(kChannelPosition) | ChannelBit(kChannelUV0), source, destination);

    std::vector<float> out(9);
    ASSERT_TRUE(ReadChannelAsFloats(destination, kChannelPosition, 3, out.data()));
    // Vertices 0 and 1 arrive; the third keeps its zeros because the count was 2.
    EXPECT_THAT(out, testing::ElementsAre(1, 2, 3, 4, 5, 6, 0, 0, 0));
    ASSERT_TRUE(ReadChannelAsFloats(destination, kChannelNormal, 3, out.data()));
    EXPECT_THAT(out, testing::Each(0.0f));
    // A channel named but missing in the source leaves the destination's as it was.
    ASSERT_TRUE(ReadChannelAsFloats(destination, kChannelUV0, 2, out.data()));
    // Three UV pairs fill six of the nine floats; the last three are left over from the read
    // before.
    EXPECT_THAT(std::vector<float>(out.begin(), out.begin() + 6), testing::ElementsAreArray(uvs));

    // A record without a block is left alone.
    VertexData empty;
    CopyVertexDataChannels(2, channels, source, empty);
    EXPECT_EQ(empty.GetDataPtr(), nullptr);
}

TEST(VertexDataTest, TransformKeepsNormalLengthsOnlyOnTheGeneralPath)
{
    // Position, normal and tangent of one vertex in one stream.
    const float vertex[10] = {1, 0, 0, 0, 1, 1, 1, 0, 1, -1};
    Matrix4x4f scale;
    scale.SetScale({2, 2, 2});
    VertexChannelInputs inputs{};
    // Position, normal and tangent take 3 + 3 + 4 floats, hence the stride of 40 bytes. Channels
    // not set here stay null from the empty initializer.
    inputs[kChannelPosition] = {vertex, 40};
    inputs[kChannelNormal] = {vertex + 3, 40};
    inputs[kChannelTangent] = {vertex + 6, 40};
    float general[12] = {};
    float kernel[12] = {};
    TransformVertices(inputs, general, scale, 1, true);
    TransformVertices(inputs, kernel, scale, 1, false);
    // The normal (0, 1, 1) comes back with its own length of about 1.41, not 1: this path undoes
    // the scale's effect on the length and does not normalize.
    EXPECT_THAT(std::vector<float>(general, general + 10), testing::ElementsAre(2, 0, 0, 0, 1, 1, 1, 0, 1, -1));
    // The kernel applies the matrix and nothing more, so (0, 1, 1) becomes (0, 2, 2). The
    // tangent's fourth component, -1, passes through unchanged on both paths.
    EXPECT_THAT(std::vector<float>(kernel, kernel + 10), testing::ElementsAre(2, 0, 0, 0, 2, 2, 2, 0, 2, -1));
}
} // namespace

namespace
{
// Every combination of channels in one stream: the kernels and the general path write the same packed vertices
// under a rotation and a translation, which leave normals as long as they were.
TEST(VertexDataTest, KernelsAndTheGeneralPathAgreeForEveryChannelSet)
{
    constexpr std::uint32_t kCount = 5;
    Matrix4x4f matrix;
    // SetTRS supplies the translation. The quarter turn about z is then written in as exact 0, 1
    // and -1, so no rounding in a quaternion can set the two paths apart.
    matrix.SetTRS({1, 2, 3}, Quaternionf::kIdentity, {1, 1, 1});
    matrix.Get(0, 0) = 0.0f;
    matrix.Get(0, 1) = -1.0f;
    matrix.Get(1, 0) = 1.0f;
    matrix.Get(1, 1) = 0.0f;
    // Starting at 1 in steps of two keeps bit 0, the position, in each set: 1, 3, 5 and so on up
    // to 63, which makes 32 sets.
    for (ChannelMask mask = 1; mask <= kChannelMaskAll; mask += 2)
    {
        VertexData data;
        data.Resize(kCount, mask, kStreamMasksDefault, Float());
        std::uint8_t* block = data.GetDataPtr();
        // Bytes from 0 to 60 in a pattern that repeats after 61 bytes. The colour keeps them; the
        // float channels are overwritten next.
        for (std::size_t byte = 0; byte < data.GetDataSize(); ++byte)
            block[byte] = static_cast<std::uint8_t>(byte * 7 % 61);
        // Plain float values in the float channels, so the two paths compute with the same numbers; each channel
        // its own.
        for (int channel : {kChannelPosition, kChannelNormal, kChannelUV0, kChannelUV1, kChannelTangent})
        {
            std::uint8_t* at = data.GetChannelPointer(channel);
            // An absent channel has a null pointer, which ends this loop before its first vertex.
            for (std::uint32_t vertex = 0; at != nullptr && vertex < kCount; ++vertex)
            {
                for (int component = 0; component < data.GetChannel(channel).dimension; ++component)
                {
                    // For vertex 2, component 1 of the position this is 21 * 0.25 - 1 = 4.25.
                    // Quarters are exact as floats.
                    const float value =
                        static_cast<float>(vertex * 10 + component) * 0.25f - 1.0f + static_cast<float>(channel);
                    std::memcpy(at + vertex * data.GetChannelStride(channel) + component * 4, &value, 4);
                }
            }
        }
        VertexChannelInputs inputs{};
        for (int channel = 0; channel < kChannelCount; ++channel)
            inputs[channel] = {data.GetChannelPointer(channel), data.GetChannelStride(channel)};
        const std::size_t bytes = data.GetStream(0).stride * std::size_t{kCount};
        // All present channels, then the same vertices asked for without their first UVs, which leaves a gap
        // between colour and second UVs.
        for (const bool withUV0 : {true, false})
        {
            if (!withUV0)
                inputs[kChannelUV0] = {};
            // Sixteen spare bytes of 0xAB guard the end, so a write past the vertices by one path
            // shows up as a difference. Where the set has first UVs, leaving them out shortens
            // each vertex by 8 bytes and the untouched tail grows by 5 * 8 = 40.
            std::vector<std::uint8_t> general(bytes + 16, 0xAB);
            std::vector<std::uint8_t> kernel(bytes + 16, 0xAB);
            TransformVertices(inputs, general.data(), matrix, kCount, true);
            TransformVertices(inputs, kernel.data(), matrix, kCount, false);
            EXPECT_EQ(general, kernel) << "channels " << mask << (withUV0 ? "" : " without UV0");
        }
    }
}
} // namespace
