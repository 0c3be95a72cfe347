/*
 * Checks what a mesh hands to a vertex buffer. CopyingVBO overrides the upload and draw calls, so
 * the first test can pass it to CopyToVBO and read back the indices, topology mask, channels and
 * streams it received. The second test asks the mesh for its shared VBO instead, where none is to
 * be had, and checks that the vertex data stays in memory.
 */
#include "Core/Math/ColorRGBA.h"
#include "Graphics/Device/VBO.h"
#include "Tests/Graphics/Meshes/MeshTest.h"

#include <gmock/gmock.h>

namespace
{
// A VBO that keeps its CPU copy and counts its uploads; it draws nothing.
class CopyingVBO final : public BufferedVBO
{
public:
    void UpdateVertexData(const VertexBufferData& buffer) override
    {
        BufferAllVertexData(buffer);
        m_Streams = buffer.streams;
        ++vertexUploads;
    }
    void UpdateIndexData(const IndexBufferData& buffer) override
    {
        // The indices are copied out, so the test can compare them after CopyToVBO has returned.
        indices.assign(buffer.indices, buffer.indices + buffer.count);
        topologyMask = buffer.topologyMask;
    }
    void DrawVBO(const VertexChannelBindings&, std::uint32_t, std::uint32_t, int, std::uint32_t, std::uint32_t) override
    {
    }
    void DrawCustomIndexed(const VertexChannelBindings&, const std::uint16_t*, std::uint32_t, int, std::uint32_t,
                           std::uint32_t, std::uint32_t) override
    {
    }
    bool IsVertexBufferLost() const override { return false; }

    int vertexUploads = 0;
    std::vector<std::uint16_t> indices;
    std::uint32_t topologyMask = 0;
};

using MeshDeviceBufferTest = MeshTest;

TEST_F(MeshDeviceBufferTest, AForeignVBOGetsTheWantedChannelsServedFromWhatTheMeshHas)
{
    Mesh& mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2});
    const std::vector<std::int32_t> quad = {0, 1, 3, 2};
    mesh.SetSubMeshCount(2);
    mesh.SetIndices(quad.data(), 4, 1, kPrimitiveQuads);
    const std::vector<Vector2f> uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    mesh.SetUV(0, uv.data(), 4);

    CopyingVBO vbo;
    ASSERT_TRUE(mesh.CopyToVBO(ChannelBit(kChannelUV1) | ChannelBit(kChannelColor), vbo));
    // Both sub-meshes arrive in one buffer: the triangle's 0, 1, 2, then the quad's 0, 1, 3, 2.
    EXPECT_EQ(vbo.indices, (std::vector<std::uint16_t>{0, 1, 2, 0, 1, 3, 2}));
    EXPECT_EQ(vbo.topologyMask, (1u << kPrimitiveTriangles) | (1u << kPrimitiveQuads));
    // Colours are added to the mesh itself, in opaque white; UV1 reads the UV0 data.
    EXPECT_TRUE(mesh.GetVertexData().HasChannel(kChannelColor));
    std::vector<ColorRGBA> colors;
    mesh.GetColors32(colors);
    EXPECT_EQ(colors[3], (ColorRGBA{255, 255, 255, 255}));
    const ChannelInfo& uv1 = vbo.GetBufferedChannels()[kChannelUV1];
    const ChannelInfo& uv0 = vbo.GetBufferedChannels()[kChannelUV0];
    // Equal records mean the same stream and offset, so no second set of UVs is stored; the
    // stream's mask must name UV1 as well.
    EXPECT_EQ(uv1, uv0);
    EXPECT_NE(vbo.GetStreams()[uv0.stream].channelMask & ChannelBit(kChannelUV1), 0u);
    // Unlike the colours, the borrowed UV1 exists in the VBO's channels only.
    EXPECT_FALSE(mesh.GetVertexData().HasChannel(kChannelUV1));
    // A mesh with its own second set keeps it.
    const std::vector<Vector2f> uv1Data = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
    mesh.SetUV(1, uv1Data.data(), 4);
    // The same VBO is filled again, so this copy must replace the UV1 record that pointed at UV0.
    ASSERT_TRUE(mesh.CopyToVBO(ChannelBit(kChannelUV1), vbo));
    EXPECT_EQ(vbo.GetBufferedChannels()[kChannelUV1], mesh.GetVertexData().GetChannels()[kChannelUV1]);
    EXPECT_NE(vbo.GetBufferedChannels()[kChannelUV1], vbo.GetBufferedChannels()[kChannelUV0]);

    Mesh& empty = *CreateObject<Mesh>();
    // A mesh without vertices is refused even when no channel is asked for.
    EXPECT_FALSE(empty.CopyToVBO(0, vbo));
}

TEST_F(MeshDeviceBufferTest, WithoutADeviceOrIndicesThereIsNoSharedVBO)
{
    Mesh& mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {});
    EXPECT_EQ(mesh.GetSharedVBO(0), nullptr);
    mesh.SetIsReadable(false);
    mesh.OnLoaded(LoadMode::FromFile);
    // Without a VBO that holds them, the copies stay.
    EXPECT_NE(mesh.GetVertexData().GetDataPtr(), nullptr);
    EXPECT_EQ(mesh.GetSharedVBO(ChannelBit(kChannelNormal)), nullptr);
}
} // namespace
