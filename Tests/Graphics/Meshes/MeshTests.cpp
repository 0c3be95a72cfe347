/*
 * Drives Mesh through its editing calls and reads the results back through its getters, covering
 * vertices, channels, indices, skin, bounds, normals and copies. Most tests build a small mesh
 * with MakeMesh, change it, and compare values small enough to work out by hand. Where a call
 * should be refused, a LogCapture declared beforehand gathers the errors, and ElementsAre compares
 * them whole and in order, so an extra or missing message fails the test as well. State carries
 * over from step to step inside a test, so many expected values depend on the calls above them.
 * The last test also changes the global graphics caps and puts them back at its end.
 */
#include "Core/Math/ColorRGBA.h"
#include "Core/Text/Format.h"
#include "Graphics/Device/GraphicsCaps.h"
#include "Tests/Graphics/Meshes/MeshTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <functional>

using ::testing::ElementsAre;

namespace
{
using MeshEditTest = MeshTest;

// These texts are compared in full, so a change of wording in the mesh has to be repeated here.
constexpr const char* kTooLarge = "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.";
constexpr const char* kTooSmall = "Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                                  "referenced by the triangles array.";

// The bound is tested from both sides: 65535 vertices are taken and 65536 are refused. The second
// count check shows that a refused call leaves the earlier 65535 vertices in place.
TEST_F(MeshEditTest, VertexCountIsBoundBySixteenBitIndices)
{
    Mesh& mesh = *CreateObject<Mesh>();
    // Holds the larger of the two counts, so both calls below read inside the array.
    std::vector<Vector3f> positions(65536);
    LogCapture log;
    mesh.SetVertices(positions.data(), 65535);
    EXPECT_EQ(mesh.GetVertexCount(), 65535u);
    mesh.SetVertices(positions.data(), 65536);
    EXPECT_THAT(log.Errors(), ElementsAre(kTooLarge));
    EXPECT_EQ(mesh.GetVertexCount(), 65535u);
}

// The triangle names vertices 1, 2 and 3, so at least four vertices must stay. Cutting to three
// would leave index 3 pointing past the end; once the indices are 0, 1 and 2 the same cut
// succeeds.
TEST_F(MeshEditTest, ShrinkingBelowAnIndexInUseFailsUntilTheIndicesAllow)
{
    Mesh& mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {1, 2, 3});
    LogCapture log;
    // The temporary vector lives until the end of the whole statement, so its pointer is valid
    // during the call. It would dangle if SetVertices kept the pointer instead of copying the
    // positions.
    mesh.SetVertices(std::vector<Vector3f>(3).data(), 3);
    EXPECT_THAT(log.Errors(), ElementsAre(kTooSmall));
    EXPECT_EQ(mesh.GetVertexCount(), 4u);
    const std::vector<std::int32_t> lower = {0, 1, 2};
    ASSERT_TRUE(mesh.SetIndices(lower.data(), 3, 0, kPrimitiveTriangles));
    mesh.SetVertices(std::vector<Vector3f>(3).data(), 3);
    EXPECT_EQ(mesh.GetVertexCount(), 3u);
}

// Covers three rules of the channel setters: the count must match the vertex count, float colours
// are clamped when read as bytes, and a count of zero takes the channel away.
TEST_F(MeshEditTest, ChannelSettersCheckCountsAndColorsSaturate)
{
    Mesh& mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {});
    LogCapture log;
    // Three entries against four vertices. Index 1 is the second UV set, which the error text
    // calls uv2.
    const std::vector<Vector2f> uv(3);
    mesh.SetUV(1, uv.data(), uv.size());
    EXPECT_THAT(log.Errors(), ElementsAre("Mesh.uv2 is out of bounds. The supplied array needs to be the same size "
                                          "as the Mesh.vertices array."));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One colour holds each case: -0.5 clamps to 0, 0.5 becomes 127.5 and rounds up to 128, 1.5
    // clamps to 255, and NaN must come out as 0. NaN fails every ordered comparison, so a clamp
    // written with its comparisons the other way round could let it through.
    const std::vector<ColorRGBAf> colors = {{-0.5f, 0.5f, 1.5f, nan}, {}, {}, {}};
    mesh.SetColors(colors.data(), colors.size());
    std::vector<ColorRGBA> bytes;
    mesh.GetColors32(bytes);
    EXPECT_EQ(bytes[0], (ColorRGBA{0, 128, 255, 0}));

    const std::vector<Vector3f> normals(4, Vector3f::kYAxis);
    mesh.SetNormals(normals.data(), normals.size());
    EXPECT_TRUE(mesh.GetVertexData().HasChannel(kChannelNormal));
    // A null pointer is allowed here because the count is zero, and this is how a channel is
    // removed.
    mesh.SetNormals(nullptr, 0);
    EXPECT_FALSE(mesh.GetVertexData().HasChannel(kChannelNormal));
}

// Each setter writes its own channel, refuses a count that is not the vertex count in its own words and then leaves
// the mesh as it was.
TEST_F(MeshEditTest, EachChannelSetterWritesItsChannelAndNamesItWhenTheCountIsWrong)
{
    Mesh& mesh = MakeMesh(std::vector<Vector3f>(2), {});
    const std::vector<Vector3f> normals = {{0, 1, 0}, {0, 0, 1}};
    const std::vector<Vector4f> tangents = {{1, 0, 0, -1}, {0, 1, 0, 1}};
    const std::vector<Vector2f> uv0 = {{0.25f, 0.5f}, {0.75f, 1}};
    const std::vector<Vector2f> uv1 = {{0.5f, 0.125f}, {1, 0}};
    const std::vector<ColorRGBA> bytes = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    const std::vector<ColorRGBAf> floats = {{1, 0, 0, 0}, {0, 0, 1, 1}};
    // One row for each setter, so that all of them run through the same checks. The lambdas
    // capture the mesh and the arrays by reference, so these have to outlive the table. Colours
    // have two rows because bytes and floats are two ways into the same channel.
    struct Setter
    {
        int channel;
        const char* name;
        std::function<void(std::size_t)> set;
    };
    const std::vector<Setter> setters = {
        {kChannelNormal, "normals", [&](std::size_t count) { mesh.SetNormals(normals.data(), count); }},
        {kChannelTangent, "tangents", [&](std::size_t count) { mesh.SetTangents(tangents.data(), count); }},
        {kChannelUV0, "uv", [&](std::size_t count) { mesh.SetUV(0, uv0.data(), count); }},
        {kChannelUV1, "uv2", [&](std::size_t count) { mesh.SetUV(1, uv1.data(), count); }},
        {kChannelColor, "colors", [&](std::size_t count) { mesh.SetColors32(bytes.data(), count); }},
        {kChannelColor, "colors", [&](std::size_t count) { mesh.SetColors(floats.data(), count); }},
    };
    for (const Setter& setter : setters)
    {
        // A new capture for every row, so the exact match below sees only the error of this
        // setter.
        LogCapture log;
        // One is the wrong count for two vertices but still within the source arrays. The channel
        // must be absent afterwards, which shows that the refusal came before the channel was
        // added.
        setter.set(1);
        EXPECT_THAT(log.Errors(), ElementsAre(Format("Mesh.%s is out of bounds. The supplied array needs to be the "
                                                     "same size as the Mesh.vertices array.",
                                                     setter.name)));
        EXPECT_FALSE(mesh.GetVertexData().HasChannel(setter.channel)) << setter.name;
        setter.set(2);
        EXPECT_TRUE(mesh.GetVertexData().HasChannel(setter.channel)) << setter.name;
        // Removing the channel also prepares the next row: the second colour row expects no colour
        // channel after its own refused call, which would fail if the first one had left it
        // behind.
        setter.set(0);
        EXPECT_FALSE(mesh.GetVertexData().HasChannel(setter.channel)) << setter.name;
    }
    std::vector<Vector3f> readNormals;
    mesh.GetNormals(readNormals);
    EXPECT_TRUE(readNormals.empty());
    // All channels are now present together, each with different values, so a setter that wrote
    // into a neighbour's bytes would show up in the reads below.
    mesh.SetNormals(normals.data(), 2);
    mesh.SetTangents(tangents.data(), 2);
    mesh.SetUV(0, uv0.data(), 2);
    mesh.SetUV(1, uv1.data(), 2);
    mesh.SetColors32(bytes.data(), 2);
    mesh.GetNormals(readNormals);
    EXPECT_EQ(readNormals, normals);
    std::vector<Vector4f> readTangents;
    mesh.GetTangents(readTangents);
    EXPECT_EQ(readTangents, tangents);
    std::vector<Vector2f> readUV;
    mesh.GetUV(0, readUV);
    EXPECT_EQ(readUV, uv0);
    mesh.GetUV(1, readUV);
    EXPECT_EQ(readUV, uv1);
    std::vector<ColorRGBA> readBytes;
    mesh.GetColors32(readBytes);
    EXPECT_EQ(readBytes, bytes);
    // Each byte over 255, in the order red, green, blue, alpha.
    std::vector<ColorRGBAf> readFloats;
    mesh.GetColors(readFloats);
    EXPECT_EQ(readFloats[1], (ColorRGBAf{5 / 255.0f, 6 / 255.0f, 7 / 255.0f, 8 / 255.0f}));
    // Float colours replace the byte colours already in the channel; 0 and 1 convert exactly to 0
    // and 255, so no rounding is involved.
    mesh.SetColors(floats.data(), 2);
    mesh.GetColors32(readBytes);
    EXPECT_THAT(readBytes, ElementsAre(ColorRGBA{255, 0, 0, 0}, ColorRGBA{0, 0, 255, 255}));
}

// Where a mesh has UV0, the default of a vertex's UV1 is that vertex's UV0.
TEST_F(MeshEditTest, DefaultSecondUVsCopyTheFirst)
{
    Mesh& mesh = MakeMesh(std::vector<Vector3f>(2), {});
    const std::vector<Vector2f> uv0 = {{0.25f, 0.5f}, {0.75f, 1}};
    mesh.SetUV(0, uv0.data(), 2);
    // The value 9, 9 occurs nowhere in UV0, so a vertex that was filled can be told from one that
    // was left alone.
    mesh.SetUV(1, std::vector<Vector2f>(2, Vector2f{9, 9}).data(), 2);
    // The arguments are the first vertex, the number of vertices and the channels to fill. Only
    // vertex 1 is filled, so it takes its UV0 of 0.75, 1 while vertex 0 keeps 9, 9.
    mesh.FillDefaultChannels(1, 1, ChannelBit(kChannelUV1));
    std::vector<Vector2f> uv1;
    mesh.GetUV(1, uv1);
    EXPECT_THAT(uv1, ElementsAre(Vector2f{9, 9}, Vector2f{0.75f, 1}));
    // With UV0 gone there is nothing to copy, so filling vertex 0 gives zero. Vertex 1 lies
    // outside the filled range and keeps what it got before.
    mesh.SetUV(0, nullptr, 0);
    mesh.FillDefaultChannels(0, 1, ChannelBit(kChannelUV1));
    mesh.GetUV(1, uv1);
    EXPECT_THAT(uv1, ElementsAre(Vector2f{0, 0}, Vector2f{0.75f, 1}));
}

// Growing from four to six vertices must keep the old values and give vertices 4 and 5 the
// defaults of each channel: white for colours, zero for normals and UVs. Only positions are passed
// in, so everything else about the new vertices comes from the mesh.
TEST_F(MeshEditTest, GrowingFillsDefaultsForTheNewVertices)
{
    Mesh& mesh = MakeMesh(std::vector<Vector3f>(4), {});
    const std::vector<ColorRGBA> colors(4, ColorRGBA{1, 2, 3, 4});
    const std::vector<Vector3f> normals(4, Vector3f::kXAxis);
    const std::vector<Vector2f> uv(4, Vector2f{0.25f, 0.75f});
    mesh.SetColors32(colors.data(), 4);
    mesh.SetNormals(normals.data(), 4);
    mesh.SetUV(0, uv.data(), 4);
    mesh.SetUV(1, uv.data(), 4);
    mesh.SetVertices(std::vector<Vector3f>(6).data(), 6);

    std::vector<ColorRGBA> grown;
    mesh.GetColors32(grown);
    EXPECT_EQ(grown[3], (ColorRGBA{1, 2, 3, 4}));
    EXPECT_EQ(grown[5], (ColorRGBA{255, 255, 255, 255}));
    std::vector<Vector3f> grownNormals;
    mesh.GetNormals(grownNormals);
    EXPECT_EQ(grownNormals[4], Vector3f::kZero);
    std::vector<Vector2f> uv2;
    mesh.GetUV(1, uv2);
    EXPECT_EQ(uv2[5], (Vector2f{0, 0})); // the new UV0 is zero, and UV1 copies it
}

// The sub-meshes lie one after another in a single buffer of 16-bit indices, so resizing one moves
// those behind it. The test follows the byte offsets while sub-mesh 0 grows and while sub-meshes
// are added and removed.
TEST_F(MeshEditTest, SubMeshesShareOneIndexBuffer)
{
    Mesh& mesh = MakeMesh(std::vector<Vector3f>(8), {0, 1, 2});
    mesh.SetSubMeshCount(2);
    // Only the first four are used as a quad. The fifth makes a count that is not a multiple of
    // three for the refusals further down.
    const std::vector<std::int32_t> quad = {4, 5, 6, 7, 0};
    ASSERT_TRUE(mesh.SetIndices(quad.data(), 4, 1, kPrimitiveQuads));
    const std::vector<std::int32_t> grown = {0, 1, 2, 2, 3, 0};
    ASSERT_TRUE(mesh.SetIndices(grown.data(), grown.size(), 0, kPrimitiveTriangles));
    // Sub-mesh 0 went from three indices to six, and 6 times 2 bytes puts the start of sub-mesh 1
    // at 12. The read that follows shows that its indices moved along with the offset.
    EXPECT_EQ(mesh.GetSubMesh(1).firstByte, 12u);
    std::vector<std::int32_t> triangles;
    mesh.GetTriangles(triangles, 1);
    // A quad a, b, c, d reads back as a, b, c and a, c, d, so 4, 5, 6, 7 becomes two triangles
    // sharing the edge from 4 to 6.
    EXPECT_THAT(triangles, ElementsAre(4, 5, 6, 4, 6, 7));
    mesh.GetAllTriangles(triangles);
    EXPECT_EQ(triangles.size(), 12u);
    // A strip reads back unrolled, every second triangle turned so that all keep one winding.
    const std::vector<std::int32_t> strip = {0, 1, 2, 3};
    ASSERT_TRUE(mesh.SetIndices(strip.data(), strip.size(), 1, kPrimitiveTriangleStripDeprecated));
    mesh.GetTriangles(triangles, 1);
    EXPECT_THAT(triangles, ElementsAre(0, 1, 2, 2, 1, 3));

    LogCapture log;
    EXPECT_FALSE(mesh.SetIndices(quad.data(), 5, 0, kPrimitiveTriangles));
    // Five indices are refused as triangles but accepted as lines, so the multiple-of-three rule
    // belongs to the triangle topology. This call succeeds and leaves sub-mesh 0 with five
    // indices, which the last check of the test relies on.
    EXPECT_TRUE(mesh.SetIndices(quad.data(), 5, 0, kPrimitiveLines));
    EXPECT_FALSE(mesh.SetIndices(quad.data(), 3, -1, kPrimitiveTriangles));
    const std::vector<std::int32_t> outside = {0, 1, -1};
    EXPECT_FALSE(mesh.SetIndices(outside.data(), 3, 0, kPrimitiveTriangles));
    EXPECT_THAT(
        log.Errors(),
        ElementsAre("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
                    "Failed setting triangles. Submesh index is out of bounds.",
                    "Failed setting triangles. Some indices are referencing out of bounds vertices."));

    mesh.SetSubMeshCount(3);
    // A new sub-mesh has no indices yet and starts at the end of the buffer.
    EXPECT_EQ(mesh.GetSubMesh(2).firstByte, mesh.GetIndexBuffer().size());
    mesh.SetSubMeshCount(1);
    // Only sub-mesh 0 is left, with the five line indices set above: 5 times 2 bytes is 10. The
    // refused calls after it must therefore have changed nothing.
    EXPECT_EQ(mesh.GetIndexBuffer().size(), 10u);
}

// Setting one sub-mesh's indices finds the range of vertices they name and the box of those vertices, at once.
TEST_F(MeshEditTest, SetIndicesRangesAndBoundsTheirSubMesh)
{
    Mesh& mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}, {9, 9, 9}}, {0, 1, 2});
    mesh.SetSubMeshCount(2);
    EXPECT_EQ(mesh.GetSubMesh(1).localAABB, AABB::kZero);
    // The order is mixed and vertex 1 appears twice, so the range has to come from the smallest
    // and largest index, not from the first and last or from the number of indices.
    const std::vector<std::int32_t> lines = {3, 1, 1, 2};
    ASSERT_TRUE(mesh.SetIndices(lines.data(), lines.size(), 1, kPrimitiveLines));
    const SubMesh& sub = mesh.GetSubMesh(1);
    EXPECT_EQ(sub.topology, kPrimitiveLines);
    EXPECT_EQ(sub.firstVertex, 1u);
    // Indices 1 to 3 span 3 - 1 + 1 = 3 vertices.
    EXPECT_EQ(sub.vertexCount, 3u);
    // An AABB is given as centre and extent. Vertices 1, 2 and 3 reach from 0, 0, 0 to 1, 2, 3, so
    // both halves are 0.5, 1, 1.5. Vertex 4 at 9, 9, 9 is not named and must not widen the box.
    EXPECT_EQ(sub.localAABB, (AABB{{0.5f, 1, 1.5f}, {0.5f, 1, 1.5f}}));

    // The vertex count itself is one past the last vertex.
    LogCapture log;
    const std::vector<std::int32_t> past = {0, 1, 5};
    EXPECT_FALSE(mesh.SetIndices(past.data(), past.size(), 0, kPrimitiveTriangles));
    EXPECT_THAT(log.Errors(),
                ElementsAre("Failed setting triangles. Some indices are referencing out of bounds vertices."));
    const std::vector<std::int32_t> last = {0, 1, 4};
    EXPECT_TRUE(mesh.SetIndices(last.data(), last.size(), 0, kPrimitiveTriangles));
    // A 16-bit source is read as such.
    const std::vector<std::uint16_t> narrow = {4, 3, 2};
    EXPECT_TRUE(mesh.SetIndicesComplex(narrow.data(), narrow.size(), 0, kPrimitiveTriangles, kIndices16Bit));
    std::vector<std::int32_t> indices;
    mesh.GetIndices(indices, 0);
    EXPECT_THAT(indices, ElementsAre(4, 3, 2));
    // Puts 0, 1, 4 back into sub-mesh 0, because the read of all triangles below expects them
    // first.
    EXPECT_TRUE(mesh.SetIndices(last.data(), last.size(), 0, kPrimitiveTriangles));

    // Quads read back two triangles each, an unfinished quad none; every sub-mesh in order.
    const std::vector<std::int32_t> quads = {0, 1, 2, 3, 4, 3};
    ASSERT_TRUE(mesh.SetIndices(quads.data(), quads.size(), 1, kPrimitiveQuads));
    // Starts with a stray value to show that the getter replaces the contents of the vector and
    // does not append to them.
    std::vector<std::int32_t> triangles = {7};
    mesh.GetTriangles(triangles, 1);
    EXPECT_THAT(triangles, ElementsAre(0, 1, 2, 0, 2, 3));
    mesh.GetAllTriangles(triangles);
    EXPECT_THAT(triangles, ElementsAre(0, 1, 4, 0, 1, 2, 0, 2, 3));

    // No sub-meshes at all: no indices either.
    mesh.SetSubMeshCount(0);
    EXPECT_EQ(mesh.GetSubMeshCount(), 0u);
    EXPECT_TRUE(mesh.GetIndexBuffer().empty());
    mesh.Clear(true);
    EXPECT_EQ(mesh.GetSubMeshIndices(0), nullptr);
}

// The index calls that refuse say why, each in its own words, and leave the indices as they were.
TEST_F(MeshEditTest, RefusedIndexCallsNameTheirFault)
{
    Mesh& mesh = MakeMesh(std::vector<Vector3f>(3), {0, 1, 2});
    // The stray 9 shows that a refused read empties its output and does not leave old data in it.
    std::vector<std::int32_t> out = {9};
    LogCapture log;
    EXPECT_FALSE(mesh.SetIndices(nullptr, 3, 0, kPrimitiveTriangles));
    mesh.GetIndices(out, 1);
    EXPECT_TRUE(out.empty());
    mesh.GetTriangles(out, 1);
    EXPECT_THAT(log.Errors(), ElementsAre("failed setting triangles. triangles is NULL",
                                          "Failed getting indices. Submesh index is out of bounds.",
                                          "Failed getting triangles. Submesh index is out of bounds."));
    mesh.GetIndices(out, 0);
    EXPECT_THAT(out, ElementsAre(0, 1, 2));
}

// A mesh whose vertices are frozen in a compact form ignores the setters and the normal rebuild, silently.
TEST_F(MeshEditTest, StreamCompressedMeshesIgnoreEdits)
{
    Mesh& mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    mesh.SetStreamCompression(1);
    LogCapture log;
    // Four positions for a mesh of three vertices: had the call been accepted, both the count and
    // the values would have changed. The normals are passed with the matching count of three, so a
    // wrong count cannot be what stops them.
    const std::vector<Vector3f> moved(4, Vector3f{5, 5, 5});
    mesh.SetVertices(moved.data(), moved.size());
    mesh.SetNormals(moved.data(), 3);
    mesh.RecalculateNormals();
    EXPECT_TRUE(log.IsEmpty());
    std::vector<Vector3f> positions;
    mesh.GetVertices(positions);
    EXPECT_THAT(positions, ElementsAre(Vector3f{0, 0, 0}, Vector3f{1, 0, 0}, Vector3f{0, 1, 0}));
    // Positions alone means that neither SetNormals nor RecalculateNormals added a normal channel.
    EXPECT_EQ(mesh.GetAvailableChannels(), ChannelBit(kChannelPosition));
}

// Clear empties vertices and indices and returns to a single empty sub-mesh, while bind poses and
// bounds stay. Its argument decides whether the channel layout survives: true keeps the position
// channel with no vertices in it, false drops it too.
TEST_F(MeshEditTest, ClearKeepsBindPosesAndBoundsAndOptionallyTheLayout)
{
    Mesh& mesh = MakeMesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {0, 1, 2});
    const Matrix4x4f pose = Matrix4x4f::kIdentity;
    mesh.SetBindposes(&pose, 1);
    // A copy, not a reference, so that it still holds the bounds from before the clear.
    const AABB bounds = mesh.GetBounds();
    mesh.SetSubMeshCount(2);
    mesh.Clear(true);
    EXPECT_EQ(mesh.GetVertexCount(), 0u);
    EXPECT_EQ(mesh.GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh.GetSubMesh(0).indexCount, 0u);
    EXPECT_TRUE(mesh.GetIndexBuffer().empty());
    EXPECT_EQ(mesh.GetAvailableChannels(), ChannelBit(kChannelPosition));
    EXPECT_EQ(mesh.GetBindposes().size(), 1u);
    EXPECT_EQ(mesh.GetBounds(), bounds);
    // Positions without a vertex bound nothing.
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.GetBounds(), AABB::kZero);
    mesh.Clear(false);
    EXPECT_EQ(mesh.GetAvailableChannels(), 0u);

    // The skin goes with the vertices, whether or not their layout stays.
    Mesh& skinned = MakeMesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {0, 1, 2});
    const std::vector<BoneInfluence> skin(3, BoneInfluence{{1, 0, 0, 0}, {0, 0, 0, 0}});
    skinned.SetBoneWeights(skin.data(), skin.size());
    skinned.Clear(false);
    EXPECT_TRUE(skinned.GetBoneWeights().empty());
}

// Bounds asked for frame after frame: the vertices move under the same indices, then the indices change at the
// same count; a vertex that no index names stays out of the sub-mesh's box but not the mesh's.
TEST_F(MeshEditTest, RepeatedBoundsFollowMovedVerticesAndChangedIndices)
{
    Mesh& mesh = MakeMesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {9, 9, 9}}, {0, 1, 2});
    // One round of edits with the boxes expected after it. An empty triangle list means that the
    // indices stay as they are.
    struct Step
    {
        std::vector<Vector3f> positions;
        std::vector<std::int32_t> triangles;
        AABB subMesh;
        AABB whole;
    };
    // The second step repeats the first, so an unchanged mesh must give the same boxes again. In
    // the third, the named vertices span 0 to 4, 0 to 2 and -2 to 0, which gives centre 2, 1, -1
    // and extent 2, 1, 1. The fourth changes only the indices, and the fifth moves vertices under
    // those new indices.
    const std::vector<Step> steps = {
        {{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {9, 9, 9}},
         {},
         {{1, 1, 0}, {1, 1, 0}},
         {{4.5f, 4.5f, 4.5f}, {4.5f, 4.5f, 4.5f}}},
        {{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {9, 9, 9}},
         {},
         {{1, 1, 0}, {1, 1, 0}},
         {{4.5f, 4.5f, 4.5f}, {4.5f, 4.5f, 4.5f}}},
        {{{0, 0, -2}, {4, 0, 0}, {0, 2, 0}, {9, 9, 9}},
         {},
         {{2, 1, -1}, {2, 1, 1}},
         {{4.5f, 4.5f, 3.5f}, {4.5f, 4.5f, 5.5f}}},
        {{{0, 0, -2}, {4, 0, 0}, {0, 2, 0}, {9, 9, 9}},
         {1, 2, 3},
         {{4.5f, 4.5f, 4.5f}, {4.5f, 4.5f, 4.5f}},
         {{4.5f, 4.5f, 3.5f}, {4.5f, 4.5f, 5.5f}}},
        {{{0, 0, -2}, {4, 0, 0}, {0, 4, 0}, {8, 8, 8}}, {}, {{4, 4, 4}, {4, 4, 4}}, {{4, 4, 3}, {4, 4, 5}}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        const Step& step = steps[i];
        mesh.SetVertices(step.positions.data(), step.positions.size());
        if (!step.triangles.empty())
            mesh.SetIndices(step.triangles.data(), step.triangles.size(), 0, kPrimitiveTriangles);
        mesh.RecalculateBoundsAndNotify();
        EXPECT_EQ(mesh.GetSubMesh(0).localAABB, step.subMesh) << "step " << i;
        EXPECT_EQ(mesh.GetBounds(), step.whole) << "step " << i;
    }
}

// The mesh derives one-bone and two-bone influences and the largest bone index from its full skin
// of four slots. Each must be worked out anew once the skin is replaced by a load or the vertex
// count changes.
TEST_F(MeshEditTest, SkinCachesFollowTheSkin)
{
    Mesh& mesh = MakeMesh(std::vector<Vector3f>(2), {});
    EXPECT_EQ(mesh.GetMaxBoneIndex(), 0);
    // The largest index is looked for in all four slots, weighed or not.
    const std::vector<BoneInfluence> skin = {{{0.6f, 0.2f, 0.2f, 0}, {3, 1, 2, 0}}, {{0, 0, 1, 0}, {5, 6, 7, 9}}};
    LogCapture log;
    // One influence for two vertices is refused; the skin needs one entry per vertex.
    EXPECT_FALSE(mesh.SetBoneWeights(skin.data(), 1));
    EXPECT_TRUE(mesh.SetBoneWeights(skin.data(), 2));
    const auto* two = static_cast<const BoneInfluence2*>(mesh.GetSkinInfluences(2));
    // The two weights kept are scaled to add up to one: 0.6 / (0.6 + 0.2) is 0.75 and 0.2 / 0.8 is
    // 0.25.
    EXPECT_FLOAT_EQ(two[0].weight[0], 0.75f);
    EXPECT_FLOAT_EQ(two[0].weight[1], 0.25f);
    EXPECT_EQ(two[0].boneIndex[0], 3);
    EXPECT_EQ(two[0].boneIndex[1], 1);
    // Two weights of nothing would divide by zero: the first bone takes the vertex.
    EXPECT_EQ(two[1].weight[0], 1.0f);
    EXPECT_EQ(two[1].weight[1], 0.0f);
    // There are forms for one and two bones but none for three, so callers have to handle null.
    EXPECT_EQ(mesh.GetSkinInfluences(3), nullptr);
    // The 9 sits in a slot of weight zero and still counts.
    EXPECT_EQ(mesh.GetMaxBoneIndex(), 9);

    // A load that brings a new skin of the same size is not skinned from the caches of the old one.
    mesh.GetSkinForWriting()[0] = {{0.5f, 0.5f, 0, 0}, {4, 12, 0, 0}};
    mesh.OnLoaded(LoadMode::FromFile);
    two = static_cast<const BoneInfluence2*>(mesh.GetSkinInfluences(2));
    EXPECT_FLOAT_EQ(two[0].weight[0], 0.5f);
    EXPECT_EQ(two[0].boneIndex[1], 12);
    EXPECT_EQ(mesh.GetMaxBoneIndex(), 12);

    // A grown mesh must not skin from a cache sized for fewer vertices.
    mesh.SetVertices(std::vector<Vector3f>(5).data(), 5);
    EXPECT_EQ(mesh.GetBoneWeights().size(), 5u);
    EXPECT_NE(static_cast<const BoneInfluence2*>(mesh.GetSkinInfluences(2)), nullptr);
    const auto* one = static_cast<const std::int32_t*>(mesh.GetSkinInfluences(1));
    // The one-bone form is a single bone index per vertex. Vertex 4 was added by growing and has
    // no skin of its own, so it reads as bone 0.
    EXPECT_EQ(one[4], 0);
}

// A skinned or blended mesh keeps what skinning writes in a stream of its own; it goes back to one stream with
// neither.
TEST_F(MeshEditTest, StreamsFollowTheSkinAndTheShapes)
{
    Mesh& mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    mesh.SetUV(0, std::vector<Vector2f>(3).data(), 3);
    // Held by reference across all the changes below, so each check sees the layout as it is at
    // that moment.
    const VertexData& data = mesh.GetVertexData();
    ASSERT_TRUE(data.ConformsToStreamMasks(kStreamMasksDefault));
    const std::vector<BoneInfluence> skin(3, BoneInfluence{{1, 0, 0, 0}, {0, 0, 0, 0}});
    mesh.SetBoneWeights(skin.data(), skin.size());
    EXPECT_TRUE(data.ConformsToStreamMasks(kStreamMasksSkinned));
    mesh.SetBoneWeights(nullptr, 0);
    EXPECT_TRUE(data.ConformsToStreamMasks(kStreamMasksDefault));
    MeshBlendShape shape;
    shape.name = "smile";
    mesh.SetBlendShapes({shape}, {});
    EXPECT_TRUE(data.ConformsToStreamMasks(kStreamMasksSkinned));
    mesh.SetBlendShapes({}, {});
    EXPECT_TRUE(data.ConformsToStreamMasks(kStreamMasksDefault));
    // A re-lay answers the channels it added.
    const ChannelMask channels = mesh.GetAvailableChannels();
    // The returned mask names only what is new: normals and colours, not the channels already
    // there. Asking again for the original channels adds nothing and returns zero.
    EXPECT_EQ(mesh.ResizeVertices(3, channels | ChannelBit(kChannelNormal) | ChannelBit(kChannelColor)),
              ChannelBit(kChannelNormal) | ChannelBit(kChannelColor));
    EXPECT_EQ(mesh.ResizeVertices(3, channels), 0u);
}

// Each bone gets a box around the vertices it really moves. Slots with zero weight, with an index
// past the bind poses or with a negative index must be skipped, the last two also to avoid access
// outside the array.
TEST_F(MeshEditTest, BonesBoundsSkipUnweightedAndUnknownBones)
{
    Mesh& mesh = MakeMesh({{1, 2, 3}, {-1, 0, 0}}, {});
    // Vertex 0 names bone 1 with no weight. Vertex 1 belongs half to bone 0, and its other weights
    // go to bones 5 and -1, which do not exist among two poses.
    const std::vector<BoneInfluence> skin = {{{1, 0, 0, 0}, {0, 1, 0, 0}}, {{0.5f, 0.25f, 0.25f, 0}, {0, 5, -1, 0}}};
    mesh.SetBoneWeights(skin.data(), 2);
    // Boxes lie in the space of each bone's bind pose.
    std::vector<Matrix4x4f> poses(2, Matrix4x4f::kIdentity);
    poses[0].SetTranslate({10, 0, 0});
    mesh.SetBindposes(poses.data(), 2);
    const auto& bounds = mesh.GetCachedBonesBounds();
    ASSERT_EQ(bounds.size(), 2u);
    // Pose 0 shifts x by 10, so vertices 1, 2, 3 and -1, 0, 0 land at 11, 2, 3 and 9, 0, 0, which
    // are the corners of the box.
    EXPECT_EQ(bounds[0].min, (Vector3f{9, 0, 0}));
    EXPECT_EQ(bounds[0].max, (Vector3f{11, 2, 3}));
    // No vertex weighs on bone 1, so its box stays empty, with the minimum still at infinity. Code
    // that uses these boxes has to tell this case apart.
    EXPECT_EQ(bounds[1].min, Vector3f::kInfinite);

    // Moved positions move the boxes.
    const std::vector<Vector3f> moved = {{2, 2, 3}, {-1, 0, 0}};
    mesh.SetVertices(moved.data(), moved.size());
    EXPECT_EQ(mesh.GetCachedBonesBounds()[0].max, (Vector3f{12, 2, 3}));
    // Fewer bind poses, fewer boxes.
    mesh.SetBindposes(poses.data(), 1);
    EXPECT_EQ(mesh.GetCachedBonesBounds().size(), 1u);
}

// The expected values are those of adding up unnormalised edge cross products, whose length is
// twice the triangle's area, and normalising the sum at each vertex.
TEST_F(MeshEditTest, RecalculatedNormalsWeighByArea)
{
    Mesh& mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 2, 0, 3, 1});
    mesh.RecalculateNormals();
    std::vector<Vector3f> normals;
    mesh.GetNormals(normals);
    EXPECT_EQ(normals[2], (Vector3f{0, 0, 1}));
    EXPECT_EQ(normals[3], (Vector3f{0, 1, 0}));
    // The two triangles face +z and +y with equal area, so the shared vertex sums to 0, 1, 1 and
    // each part normalises to the square root of one half.
    EXPECT_NEAR(normals[0].y, std::sqrt(0.5f), 1e-6f);

    // A triangle twice the size of its neighbour pulls a shared normal twice as far.
    Mesh& uneven = MakeMesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}}, {0, 1, 2, 0, 3, 1});
    uneven.RecalculateNormals();
    uneven.GetNormals(normals);
    // The cross products here are 0, 0, 4 and 0, 2, 0. Their sum 0, 2, 4 has length sqrt(20),
    // which leaves 1 / sqrt(5) for y and 2 / sqrt(5) for z.
    EXPECT_NEAR(normals[0].y, 1 / std::sqrt(5.0f), 1e-6f);
    EXPECT_NEAR(normals[0].z, 2 / std::sqrt(5.0f), 1e-6f);

    // A vertex in no triangle keeps a zero normal.
    mesh.SetVertices(std::vector<Vector3f>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 5, 5}}.data(), 5);
    mesh.RecalculateNormals();
    mesh.GetNormals(normals);
    EXPECT_EQ(normals[4], Vector3f::kZero);
}
} // namespace

namespace
{
// The IDs that draws are sorted by: a destroyed mesh's goes to the next mesh loaded.
TEST_F(MeshEditTest, ADestroyedMeshGivesItsIDToTheNextMeshLoaded)
{
    const std::vector<Vector3f> corners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    Mesh& first = MakeMesh(corners, {0, 1, 2});
    // Taken by value before the mesh is destroyed, since the reference must not be used after
    // that. Zero is not a valid ID for a loaded mesh.
    const std::uint32_t id = first.GetMeshID();
    EXPECT_NE(id, 0u);
    // The first mesh is still alive here, so its ID must not be given out again yet.
    EXPECT_NE(MakeMesh(corners, {0, 1, 2}).GetMeshID(), id);
    DestroySingleObject(&first);
    EXPECT_EQ(MakeMesh(corners, {0, 1, 2}).GetMeshID(), id);
}

// Covers the outcomes of asking for an owner's mesh: a shared mesh is copied, one the owner
// already has comes back as it is, an empty one is adopted, and null yields a new one. A second
// mesh plays the owner, as only its name and instance ID matter here.
TEST_F(MeshEditTest, AnOwnerGetsItsOwnCopyOnce)
{
    Mesh& shared = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    shared.SetName("Ramp");
    Mesh& owner = *CreateObject<Mesh>();
    owner.SetName("Holder");
    Mesh* copy = InstantiateMeshForOwner(&shared, owner);
    ASSERT_NE(copy, &shared);
    EXPECT_STREQ(copy->GetName(), "Ramp Instance");
    EXPECT_EQ(copy->GetVertexCount(), 3u);
    // Asking again with the copy returns the same object, so repeated calls neither pile up copies
    // nor lengthen the name.
    EXPECT_EQ(InstantiateMeshForOwner(copy, owner), copy);

    // A mesh without vertices is taken over rather than copied.
    Mesh& empty = *CreateObject<Mesh>();
    EXPECT_EQ(InstantiateMeshForOwner(&empty, owner), &empty);
    EXPECT_EQ(empty.GetOwner(), owner.GetInstanceID());
    EXPECT_STREQ(empty.GetName(), "Holder");
    // With none, the owner gets a new one of its own.
    Mesh* made = InstantiateMeshForOwner(nullptr, owner);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, &empty);
    EXPECT_EQ(made->GetOwner(), owner.GetInstanceID());
    EXPECT_STREQ(made->GetName(), "Holder");
}

// A stretch along one axis tells the correct handling of normals from simply multiplying by the
// matrix, which a rotation or an even scale would not.
TEST_F(MeshEditTest, TransformedCopiesRenormaliseDirectionsAndKeepTheBounds)
{
    Mesh& source = MakeMesh({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 2});
    const std::vector<Vector3f> normals(3, Normalize(Vector3f{1, 1, 0}));
    source.SetNormals(normals.data(), 3);
    const std::vector<Vector4f> tangents(3, Vector4f{1, 0, 0, -1});
    source.SetTangents(tangents.data(), 3);
    Matrix4x4f stretch;
    stretch.SetScale({2, 1, 1});
    Mesh& copy = *CreateObject<Mesh>();
    copy.CopyTransformed(source, stretch);
    std::vector<Vector3f> positions;
    copy.GetVertices(positions);
    EXPECT_EQ(positions[0], (Vector3f{2, 0, 0}));
    std::vector<Vector3f> copiedNormals;
    copy.GetNormals(copiedNormals);
    EXPECT_NEAR(Magnitude(copiedNormals[0]), 1.0f, 1e-6f);
    // Normals need the inverse transpose: 1, 1, 0 becomes 0.5, 1, 0 before it is normalised, so y
    // is twice x. Multiplying by the stretch itself would give a ratio of one half.
    EXPECT_NEAR(copiedNormals[0].y / copiedNormals[0].x, 2.0f, 1e-5f);
    std::vector<Vector4f> copiedTangents;
    copy.GetTangents(copiedTangents);
    // The fourth component of a tangent is a sign for handedness, not part of the direction, so it
    // must pass through untouched.
    EXPECT_EQ(copiedTangents[0].w, -1.0f);
    // The bounds are taken from the source and not worked out again, although a vertex now lies at
    // x = 2. A caller that needs them to fit has to recalculate them.
    EXPECT_EQ(copy.GetBounds(), source.GetBounds());
    std::vector<std::int32_t> triangles;
    copy.GetTriangles(triangles, 0);
    EXPECT_THAT(triangles, ElementsAre(0, 1, 2));
}

// What a transformed copy takes over unchanged, and how short a direction may get before it counts as none.
TEST_F(MeshEditTest, TransformedCopiesTakeUVsColoursAndSkinAsTheyAre)
{
    Mesh& source = MakeMesh({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 2});
    // The limit for a usable direction lies between the first two lengths: 5e-5 is still scaled up
    // to a unit vector, while 5e-6 becomes zero.
    const std::vector<Vector3f> normals = {{5e-5f, 0, 0}, {0, 5e-6f, 0}, {0, 0, 1}};
    source.SetNormals(normals.data(), 3);
    const std::vector<Vector2f> uv0 = {{0.25f, 0.5f}, {0.75f, 1}, {0, 0.125f}};
    const std::vector<Vector2f> uv1 = {{1, 0}, {0.5f, 0.5f}, {0.125f, 0}};
    source.SetUV(0, uv0.data(), 3);
    source.SetUV(1, uv1.data(), 3);
    const std::vector<ColorRGBA> colors = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    source.SetColors32(colors.data(), 3);
    const std::vector<BoneInfluence> skin(3, BoneInfluence{{0.5f, 0.5f, 0, 0}, {1, 2, 0, 0}});
    source.SetBoneWeights(skin.data(), 3);

    // Into a mesh of the same layout that holds other values.
    Mesh& copy = MakeMesh(std::vector<Vector3f>(3), {});
    // Every channel is filled with values the source does not have, so one that was skipped by the
    // copy would be noticed.
    copy.SetNormals(std::vector<Vector3f>(3, Vector3f{0, 1, 0}).data(), 3);
    copy.SetUV(0, std::vector<Vector2f>(3, Vector2f{9, 9}).data(), 3);
    copy.SetUV(1, std::vector<Vector2f>(3, Vector2f{9, 9}).data(), 3);
    copy.SetColors32(std::vector<ColorRGBA>(3, ColorRGBA{9, 9, 9, 9}).data(), 3);
    copy.CopyTransformed(source, Matrix4x4f::kIdentity);
    std::vector<Vector3f> copiedNormals;
    copy.GetNormals(copiedNormals);
    EXPECT_THAT(copiedNormals, ElementsAre(Vector3f{1, 0, 0}, Vector3f::kZero, Vector3f{0, 0, 1}));
    std::vector<Vector2f> uv;
    copy.GetUV(0, uv);
    EXPECT_EQ(uv, uv0);
    copy.GetUV(1, uv);
    EXPECT_EQ(uv, uv1);
    std::vector<ColorRGBA> copiedColors;
    copy.GetColors32(copiedColors);
    EXPECT_EQ(copiedColors, colors);
    ASSERT_EQ(copy.GetBoneWeights().size(), 3u);
    EXPECT_EQ(copy.GetBoneWeights()[2].boneIndex[1], 2);
}
} // namespace

namespace
{
// The vertex format depends on the compression level, on half-float support and on whether the
// mesh has a skin. Each part changes one of these, refreshes the layout and looks at the format
// that the normals end up in.
TEST_F(MeshEditTest, CompactFormatsNeedTheDeviceAndNoSkin)
{
    // The caps are shared by the whole process, so the old value is kept and restored in the last
    // line. Only EXPECT checks are used in between, because a failing ASSERT would return early
    // and leave the changed value to later tests.
    const bool hadHalfFloats = GetGraphicsCaps().hasHalfFloatVertex;
    GetGraphicsCaps().hasHalfFloatVertex = true;
    Mesh& mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    const std::vector<Vector3f> normals(3, Vector3f{0, 0.6f, 0.8f});
    // Normals have to be set before compression is turned on, since a compressed mesh ignores the
    // setter.
    mesh.SetNormals(normals.data(), 3);
    mesh.SetStreamCompression(1);
    mesh.RefreshVertexLayout();
    EXPECT_EQ(mesh.GetVertexData().GetChannel(kChannelNormal).format, kFormatFloat16);
    std::vector<Vector3f> read;
    mesh.GetNormals(read);
    // Near 0.8 a half float steps by about 0.0005, so the value survives only to within this
    // tolerance.
    EXPECT_NEAR(read[0].z, 0.8f, 1e-3f);
    // Skinning reads positions, normals and tangents as floats, so a skinned mesh widens them again.
    mesh.SetStreamCompression(0);
    const std::vector<BoneInfluence> skin(3, BoneInfluence{{1, 0, 0, 0}, {0, 0, 0, 0}});
    mesh.SetBoneWeights(skin.data(), 3);
    mesh.SetStreamCompression(1);
    mesh.RefreshVertexLayout();
    EXPECT_EQ(mesh.GetVertexData().GetChannel(kChannelNormal).format, kFormatFloat);
    mesh.GetNormals(read);
    EXPECT_NEAR(read[0].z, 0.8f, 1e-3f);

    // Byte normals keep float positions.
    Mesh& bytes = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    bytes.SetNormals(normals.data(), 3);
    bytes.SetStreamCompression(2);
    bytes.RefreshVertexLayout();
    EXPECT_EQ(bytes.GetVertexData().GetChannel(kChannelNormal).format, kFormatByte);
    EXPECT_EQ(bytes.GetVertexData().GetChannel(kChannelPosition).format, kFormatFloat);
    bytes.GetNormals(read);
    // Eight bits spread over -1 to 1 step by about 0.008, hence a tolerance ten times wider than
    // for half floats.
    EXPECT_NEAR(read[0].z, 0.8f, 1e-2f);
    // A level the presets do not know keeps floats, and so does any level on a device without half floats.
    bytes.SetStreamCompression(3);
    bytes.RefreshVertexLayout();
    EXPECT_EQ(bytes.GetVertexData().GetChannel(kChannelNormal).format, kFormatFloat);
    GetGraphicsCaps().hasHalfFloatVertex = false;
    // Level 1 gave half floats earlier in this test; with the cap off, the same level has to fall
    // back to full floats.
    bytes.SetStreamCompression(1);
    bytes.RefreshVertexLayout();
    EXPECT_EQ(bytes.GetVertexData().GetChannel(kChannelNormal).format, kFormatFloat);
    GetGraphicsCaps().hasHalfFloatVertex = hadHalfFloats;
}
} // namespace
