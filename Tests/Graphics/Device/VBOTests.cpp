/*
 * Checks how vertex data sent to a VBO is copied, laid out and mapped on the CPU side, and how
 * quads and channel bindings are converted for drawing. The buffering tests send a two-stream
 * block through UpdateVertexData and then inspect the copy that the VBO keeps. Mapping works on
 * that copy, so it depends on an earlier update and on the mode set for the stream. The last two
 * tests need no device.
 */
#include "Graphics/Device/GLES2VBO.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Device/VBO.h"
#include "Tests/Support/GraphicsTest.h"

#include <vector>

namespace
{
class VBOBuffering : public GraphicsTest
{
protected:
    // The VBO goes back to the device before the base class tears down. In a test that never calls
    // MakeVBO, m_VBO is still null here.
    void TearDown() override
    {
        Device().DeleteVBO(m_VBO);
        GraphicsTest::TearDown();
    }

    // Call it once per test: TearDown deletes only the VBO made last. The cast to a reference
    // throws if the device makes a VBO of another kind.
    BufferedVBO& MakeVBO()
    {
        m_VBO = Device().CreateVBO();
        return dynamic_cast<BufferedVBO&>(*m_VBO);
    }

    VBO* m_VBO = nullptr;
};

// Streams 0 and 1 with strides 40 and 20, the sender's streams placed anywhere in its block.
VertexBufferData TwoStreams(const std::vector<std::uint8_t>& block, std::uint32_t vertexCount)
{
    VertexBufferData data;
    data.channels[kChannelPosition] = {0, 0, kFormatFloat, 3};
    data.channels[kChannelUV0] = {1, 0, kFormatFloat, 2};
    data.streams[0] = {ChannelBit(kChannelPosition), 0, 40};
    data.streams[1] = {ChannelBit(kChannelUV0), 300, 20};
    data.data = block.data();
    data.dataSize = block.size();
    data.vertexCount = vertexCount;
    return data;
}
} // namespace

TEST_F(VBOBuffering, StreamsArePackedOnSixteenByteBoundaries)
{
    std::vector<std::uint8_t> block(300 + 140);
    for (std::size_t byte = 0; byte < block.size(); ++byte)
        block[byte] = static_cast<std::uint8_t>(byte);
    BufferedVBO& vbo = MakeVBO();
    vbo.UpdateVertexData(TwoStreams(block, 7));
    // 7 * 40 = 280 rounds up to 288, where stream 1 starts. 288 + 7 * 20 = 428 rounds up to 432
    // for the whole. The memory size reported is 16 bytes more than that.
    EXPECT_EQ(vbo.GetBufferedStreams()[1].offset, 288u);
    EXPECT_EQ(vbo.GetBufferedDataSize(), 432u);
    EXPECT_EQ(vbo.GetRuntimeMemorySize(), 448u);
    // Stream 1 moved from 300 to 288. The bytes count up modulo 256, so an unmoved copy would hold
    // 32 here instead of 44. Byte 279 is the last of stream 0.
    EXPECT_EQ(vbo.GetBufferedData()[288], block[300]);
    EXPECT_EQ(vbo.GetBufferedData()[279], block[279]);

    const std::uint8_t* before = vbo.GetBufferedData();
    vbo.UpdateVertexData(TwoStreams(block, 7));
    EXPECT_EQ(vbo.GetBufferedData(), before); // the same size keeps its block

    // A stream without channels is cleared whatever else the sender put in it; without data only the layout and the
    // block are prepared.
    VertexBufferData layoutOnly = TwoStreams(block, 3);
    layoutOnly.streams[2] = {0, 100, 12};
    layoutOnly.data = nullptr;
    vbo.UpdateVertexData(layoutOnly);
    EXPECT_EQ(vbo.GetBufferedStreams()[2], StreamInfo{});
    // With 3 vertices: 120 rounds up to 128, and 128 + 60 = 188 rounds up to 192.
    EXPECT_EQ(vbo.GetBufferedStreams()[1].offset, 128u);
    EXPECT_EQ(vbo.GetBufferedDataSize(), 192u);
    EXPECT_EQ(vbo.GetBufferedVertexCount(), 3u);
}

TEST_F(VBOBuffering, OnlyDynamicStreamsCanBeMapped)
{
    std::vector<std::uint8_t> block(440);
    BufferedVBO& vbo = MakeVBO();
    vbo.UpdateVertexData(TwoStreams(block, 7));
    VertexStreamData mapped;
    // Having data is not enough: until its mode is set to dynamic, the stream refuses to map.
    EXPECT_FALSE(vbo.MapVertexStream(mapped, 0));
    EXPECT_FALSE(vbo.HasDataForStreamKind(kStreamModeDynamic));
    vbo.SetVertexStreamMode(0, kStreamModeDynamic);
    EXPECT_TRUE(vbo.HasDataForStreamKind(kStreamModeDynamic));
    ASSERT_TRUE(vbo.MapVertexStream(mapped, 0));
    EXPECT_TRUE(vbo.IsVertexStreamMapped(0));
    EXPECT_EQ(mapped.stride, 40u);
    EXPECT_EQ(mapped.vertexCount, 7u);
    // Mapping hands out the VBO's own copy, not a new buffer; stream 0 lies at its start.
    EXPECT_EQ(mapped.buffer, vbo.GetBufferedData());
    vbo.UnmapVertexStream(0);
    EXPECT_FALSE(vbo.IsVertexStreamMapped(0));

    // The second stream maps at its place in the copy; a mode on a stream without data is no data of that kind.
    vbo.SetVertexStreamMode(0, kStreamModeNoAccess);
    vbo.SetVertexStreamMode(3, kStreamModeDynamic);
    EXPECT_FALSE(vbo.HasDataForStreamKind(kStreamModeDynamic));
    vbo.SetVertexStreamMode(1, kStreamModeDynamic);
    ASSERT_TRUE(vbo.MapVertexStream(mapped, 1));
    EXPECT_EQ(mapped.buffer, vbo.GetBufferedData() + 288);
    EXPECT_EQ(mapped.channelMask, ChannelBit(kChannelUV0));
    EXPECT_EQ(mapped.stride, 20u);
    vbo.UnmapVertexStream(1);

    vbo.ReleaseSourceData();
    EXPECT_EQ(vbo.GetRuntimeMemorySize(), 0u);
    EXPECT_FALSE(vbo.MapVertexStream(mapped, 0));
}

// A VBO is in the device's list without the test putting it there, and after a reload it still has
// a copy of its data.
TEST_F(VBOBuffering, DeviceListsEveryLiveVBOAndReloadsThem)
{
    BufferedVBO& vbo = MakeVBO();
    std::vector<std::uint8_t> block(440);
    vbo.UpdateVertexData(TwoStreams(block, 7));
    EXPECT_TRUE(vbo.GetListNode().IsInList());
    Device().ReloadResources();
    EXPECT_NE(vbo.GetBufferedData(), nullptr);
}

// A dynamic chunk's vertices hold its channels one after another in channel order, each in its default size.
TEST_F(VBOBuffering, ADynamicChunkLaysItsChannelsOutInChannelOrder)
{
    auto& vbo = dynamic_cast<DynamicGLES2VBO&>(Device().GetDynamicVBO());
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(vbo.GetChunk(kChannelMaskAll, 3, 3, kDrawTriangles, &vertices, &indices));
    // The layout of the chunk can still be read after its release.
    vbo.ReleaseChunk(3, 3);
    // The channels before the last take 12, 12, 4, 8 and 8 bytes, so the last starts at 44.
    const int offsets[kChannelCount] = {0, 12, 24, 28, 36, 44};
    for (int channel = 0; channel < kChannelCount; ++channel)
        EXPECT_EQ(vbo.GetChunkChannels()[static_cast<std::size_t>(channel)].offset, offsets[channel]) << channel;
}

TEST(QuadsToTriangles, WritesOnlyWhatFits)
{
    const std::uint16_t quads[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    std::uint16_t out[18] = {};
    // The limit is in bytes: 24 bytes hold 12 indices, enough for two of the three quads. A quad
    // a, b, c, d becomes a, b, c and a, c, d.
    EXPECT_EQ(QuadsToTriangles(out, 24, quads, 3), 2u);
    const std::uint16_t expected[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    for (int index = 0; index < 12; ++index)
        EXPECT_EQ(out[index], expected[index]) << index;
    // The array has room for the third quad, so writing past the limit would show here as 8.
    EXPECT_EQ(out[12], 0);
}

TEST(VertexChannelBindings, DefaultMappingIsRecognised)
{
    VertexChannelBindings bindings = VertexChannelBindings::MakeDefault();
    EXPECT_TRUE(bindings.IsDefaultMapping());
    EXPECT_EQ(bindings.GetSourceForTarget(kTargetTexCoord0 + 2), kChannelTangent);
    EXPECT_EQ(bindings.GetSourceMask(), kChannelMaskAll);
    bindings.Bind(kChannelUV1, kTargetTexCoord0);
    EXPECT_FALSE(bindings.IsDefaultMapping());
    // An unbound target reports source -1 and does not count against the default mapping. A
    // default mapping therefore does not mean that every target has a source.
    bindings.Unbind(kTargetTexCoord0);
    EXPECT_EQ(bindings.GetSourceForTarget(kTargetTexCoord0), -1);
    EXPECT_TRUE(bindings.IsDefaultMapping());
    VertexChannelBindings empty;
    EXPECT_EQ(empty.GetTargetMask(), 0u);
}
