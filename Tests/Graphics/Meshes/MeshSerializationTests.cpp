#include "Core/Math/ColorRGBA.h"
#include "Graphics/Meshes/CompressedMesh.h"
#include "Graphics/Meshes/PackedBitVector.h"
#include "Objects/Transfer/SerializedState.h"
#include "Tests/Graphics/Meshes/MeshTest.h"
#include "Tests/Objects/Transfer/StoredForm.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{
using MeshStorageTest = MeshTest;

// Offsets into the plain fixture, for the damaged variants.
struct PlainLayout
{
    std::size_t indexCount;  // the sub-mesh's index count
    std::size_t firstIndex;  // the first stored index
    std::size_t colorFormat; // the colour channel's format code
    std::size_t dataSize;    // the vertex data's byte count
    std::size_t skinCount;
};

void AppendEmptyCompressedMesh(StoredBytes& bytes)
{
    bytes.Zeros(5 * 20 + 6 * 12);
}

void AppendNameAndTable(StoredBytes& bytes, std::uint8_t compression, PlainLayout* layout)
{
    bytes.String("Tri");
    bytes.I32(1); // one sub-mesh
    bytes.U32(0);
    if (layout)
        layout->indexCount = bytes.Size();
    bytes.U32(3).I32(0).U32(0).U32(3);
    bytes.F32(0.5f).F32(0.5f).F32(0).F32(0.5f).F32(0.5f).F32(0);
    bytes.I32(0).I32(0); // no shapes, no shape vertices
    bytes.U8(compression).U8(0).U8(1).U8(0).U8(0).Align();
}

void AppendBoundsAndFlags(StoredBytes& bytes)
{
    bytes.F32(0.5f).F32(0.5f).F32(0).F32(0.5f).F32(0.5f).F32(0);
    bytes.I32(0);
}

// A triangle with positions and colours, as a file holds it: one stream of 16 bytes a vertex.
StoredBytes PlainTriangle(PlainLayout* layout = nullptr)
{
    StoredBytes bytes;
    AppendNameAndTable(bytes, 0, layout);
    bytes.I32(6);
    if (layout)
        layout->firstIndex = bytes.Size();
    bytes.U16(0).U16(1).U16(2).Align();
    if (layout)
        layout->skinCount = bytes.Size();
    bytes.I32(0); // skin
    bytes.I32(0); // bind poses
    bytes.U32(0x5).U32(3);
    bytes.I32(6);
    bytes.U8(0).U8(0).U8(0).U8(3); // position
    bytes.Zeros(4);                // normal
    bytes.U8(0).U8(12);
    if (layout)
        layout->colorFormat = bytes.Size();
    bytes.U8(2).U8(1); // colour
    bytes.Zeros(12);   // UV0, UV1, tangent
    bytes.I32(4);
    bytes.U32(0x5).U32(0).U8(16).U8(0).U16(0);
    bytes.Zeros(3 * 12);
    if (layout)
        layout->dataSize = bytes.Size();
    bytes.I32(48);
    const float positions[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::uint8_t colors[3][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int v = 0; v < 3; ++v)
        bytes.Raw(positions[v], 12).Raw(colors[v], 4);
    bytes.Align();
    AppendEmptyCompressedMesh(bytes);
    AppendBoundsAndFlags(bytes);
    return bytes;
}

// The same triangle compressed: positions in one bit each, indices in two, colours in 32.
StoredBytes CompressedTriangle(std::uint8_t positionBits = 1, std::uint32_t uvItems = 0)
{
    StoredBytes bytes;
    AppendNameAndTable(bytes, 1, nullptr);
    bytes.I32(0).I32(0).I32(0); // index buffer, skin, bind poses
    bytes.U32(0).U32(0).I32(6).Zeros(24).I32(4).Zeros(48).I32(0);
    bytes.U32(9).F32(1).F32(0).I32(2).U8(0x88).U8(0x00).Align().U8(positionBits).Align(); // m_Vertices
    bytes.U32(uvItems).F32(0).F32(0).I32(0).U8(0).Align();                                // m_UV
    bytes.Zeros(3 * 20);                                // bind poses, normals, tangents
    bytes.Zeros(4 * 12);                                // weights, both signs, bone indices
    bytes.U32(3).I32(1).U8(0x24).Align().U8(2).Align(); // m_Triangles: 0, 1, 2
    bytes.U32(3).I32(12);                               // m_Colors
    const std::uint8_t colors[12] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
    bytes.Raw(colors, 12).U8(32).Align();
    AppendBoundsAndFlags(bytes);
    return bytes;
}

void ExpectTriangle(const Mesh& mesh)
{
    std::vector<Vector3f> positions;
    mesh.GetVertices(positions);
    EXPECT_THAT(positions, ElementsAre(Vector3f{0, 0, 0}, Vector3f{1, 0, 0}, Vector3f{0, 1, 0}));
    std::vector<ColorRGBA> colors;
    mesh.GetColors32(colors);
    EXPECT_THAT(colors, ElementsAre(ColorRGBA{255, 0, 0, 255}, ColorRGBA{0, 255, 0, 255}, ColorRGBA{0, 0, 255, 255}));
    std::vector<std::int32_t> triangles;
    mesh.GetTriangles(triangles, 0);
    EXPECT_THAT(triangles, ElementsAre(0, 1, 2));
    EXPECT_STREQ(mesh.GetName(), "Tri");
}

std::vector<std::uint8_t> Write(Mesh& mesh, TransferFlags flags = kNoTransferFlags)
{
    dynamic_array<std::uint8_t> buffer;
    EXPECT_TRUE(WriteObjectToBuffer(mesh, buffer, flags));
    return {buffer.begin(), buffer.end()};
}

TEST_F(MeshStorageTest, PlainTriangleReadsAndWritesBackTheSameBytes)
{
    StoredBytes stored = PlainTriangle();
    Mesh& mesh = *CreateObject<Mesh>();
    LogCapture log;
    ASSERT_TRUE(ReadObjectFromBuffer(mesh, stored.Get(), kNoTransferFlags));
    EXPECT_TRUE(log.IsEmpty());
    ExpectTriangle(mesh);
    EXPECT_EQ(Write(mesh), stored.Get());
}

// Older data names no channels in its streams: its vertices are the float layout of its channels in one stream,
// whatever formats and offsets its channel records hold.
TEST_F(MeshStorageTest, StreamsWithoutChannelsReadAsTheFloatLayoutOfOneStream)
{
    PlainLayout at{};
    std::vector<std::uint8_t> bytes = PlainTriangle(&at).Get();
    const std::uint32_t noChannels = 0;
    std::memcpy(bytes.data() + at.dataSize - 48, &noChannels, sizeof(noChannels));
    bytes[at.colorFormat - 8] = kFormatFloat16; // the position's format
    bytes[at.colorFormat - 1] = 0;              // the colour's offset
    Mesh& mesh = *CreateObject<Mesh>();
    LogCapture log;
    ASSERT_TRUE(ReadObjectFromBuffer(mesh, bytes, kNoTransferFlags));
    EXPECT_TRUE(log.IsEmpty());
    ExpectTriangle(mesh);
    EXPECT_EQ(mesh.GetVertexData().GetStream(0).channelMask, 0x5u);
    EXPECT_EQ(mesh.GetVertexData().GetChannel(kChannelColor).offset, 12);
}

// The layout is built from the channels the streams name; a stored channel set that disagrees does not count.
TEST_F(MeshStorageTest, TheStreamsChannelsDecideTheLayoutOverTheStoredChannelSet)
{
    PlainLayout at{};
    std::vector<std::uint8_t> bytes = PlainTriangle(&at).Get();
    const std::uint32_t positionsOnly = 0x1;
    std::memcpy(bytes.data() + at.skinCount + 8, &positionsOnly, sizeof(positionsOnly));
    Mesh& mesh = *CreateObject<Mesh>();
    LogCapture log;
    ASSERT_TRUE(ReadObjectFromBuffer(mesh, bytes, kNoTransferFlags));
    EXPECT_TRUE(log.IsEmpty());
    ExpectTriangle(mesh);
    EXPECT_EQ(mesh.GetVertexData().GetChannelMask(), 0x5u);
}

TEST_F(MeshStorageTest, CompressedTriangleIsRebuiltFromItsPackedVectors)
{
    StoredBytes stored = CompressedTriangle();
    Mesh& mesh = *CreateObject<Mesh>();
    LogCapture log;
    ASSERT_TRUE(ReadObjectFromBuffer(mesh, stored.Get(), kNoTransferFlags));
    EXPECT_TRUE(log.IsEmpty());
    ExpectTriangle(mesh);

    // Written again it is compressed by the engine: the plain rows stay empty, and reading gives the same mesh,
    // with the bind poses that stay plain in the compressed form.
    Matrix4x4f pose = Matrix4x4f::kIdentity;
    pose.SetPosition({7, 8, 9});
    mesh.SetBindposes(&pose, 1);
    const std::vector<std::uint8_t> written = Write(mesh);
    Mesh& again = *CreateObject<Mesh>();
    ASSERT_TRUE(ReadObjectFromBuffer(again, written, kNoTransferFlags));
    ExpectTriangle(again);
    ASSERT_EQ(again.GetBindposes().size(), 1u);
    EXPECT_EQ(again.GetBindposes()[0].GetPosition(), (Vector3f{7, 8, 9}));

    // An in-memory copy takes the plain form, without a round trip through the bits: a position that the bits
    // cannot hold comes through exact.
    const std::vector<Vector3f> uneven{{0, 0, 0}, {0.3f, 0, 0}, {0, 1, 0}};
    mesh.SetVertices(uneven.data(), uneven.size());
    Mesh& copy = *CreateObject<Mesh>();
    CopySerializedState(mesh, copy);
    std::vector<Vector3f> copied;
    copy.GetVertices(copied);
    EXPECT_EQ(copied, uneven);
    EXPECT_EQ(copy.GetMeshCompression(), 1);
}

TEST_F(MeshStorageTest, DamagedMeshesAreLoggedAndLeftEmpty)
{
    PlainLayout at{};
    PlainTriangle(&at);
    const auto put32 = [](std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
        std::memcpy(bytes.data() + offset, &value, sizeof(value));
    };
    struct Case
    {
        const char* name;
        std::function<std::vector<std::uint8_t>()> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"index past the vertices",
         [&] {
             auto bytes = PlainTriangle().Get();
             bytes[at.firstIndex] = 3;
             return bytes;
         },
         "an index refers to a vertex that does not exist"},
        {"sub-mesh past the indices",
         [&] {
             auto bytes = PlainTriangle().Get();
             put32(bytes, at.indexCount, 4);
             return bytes;
         },
         "a sub-mesh lies outside the index buffer"},
        {"unknown format code",
         [&] {
             auto bytes = PlainTriangle().Get();
             bytes[at.colorFormat] = 7;
             return bytes;
         },
         "its vertex data does not match its layout"},
        {"data size against layout",
         [&] {
             auto bytes = PlainTriangle().Get();
             put32(bytes, at.dataSize, 44);
             return bytes;
         },
         "its vertex data does not match its layout"},
        {"skin of another length than the vertices",
         [&] {
             auto bytes = PlainTriangle().Get();
             put32(bytes, at.skinCount, 1);
             bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at.skinCount + 4), 32, 0);
             return bytes;
         },
         "its bone weights do not match its vertex count"},
        {"channel in two streams",
         [&] {
             // The colours named by the second stream too, with the bytes such a layout would take.
             auto bytes = PlainTriangle().Get();
             put32(bytes, at.dataSize - 36, 0x4);
             put32(bytes, at.dataSize, 60);
             bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at.dataSize + 4 + 48), 12, 0);
             return bytes;
         },
         "its vertex data does not match its layout"},
        {"channel vector of five",
         [&] {
             // Without the tangent's record the channels are not taken, and the stored ones fit no layout.
             auto bytes = PlainTriangle().Get();
             put32(bytes, at.colorFormat - 14, 5);
             const auto tangent = bytes.begin() + static_cast<std::ptrdiff_t>(at.colorFormat + 10);
             bytes.erase(tangent, tangent + 4);
             return bytes;
         },
         "its vertex data does not match its layout"},
        {"more vertices than sixteen-bit indices reach",
         [&] {
             constexpr std::uint32_t kVertices = 65536;
             auto bytes = PlainTriangle().Get();
             put32(bytes, at.skinCount + 12, kVertices);
             put32(bytes, at.dataSize, kVertices * 16);
             bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at.dataSize + 4 + 48), kVertices * 16 - 48, 0);
             return bytes;
         },
         "its vertex data does not match its layout"},
        {"bit size over 32", [] { return CompressedTriangle(40).Get(); }, "compressed data does not hold together"},
        {"UV items of no vertex count", [] { return CompressedTriangle(1, 5).Get(); },
         "compressed data does not hold together"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh& mesh = *CreateObject<Mesh>();
        LogCapture log;
        ReadObjectFromBuffer(mesh, c.bytes(), kNoTransferFlags);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0], HasSubstr(c.message));
        EXPECT_EQ(mesh.GetVertexCount(), 0u);
        EXPECT_EQ(mesh.GetIndexCount(), 0u);
        EXPECT_EQ(mesh.GetSubMeshCount(), 1u);
        EXPECT_EQ(mesh.GetVertexData().GetDataPtr(), nullptr);
    }
}

TEST_F(MeshStorageTest, AMeshWhoseVerticesWereGivenUpStoresNone)
{
    Mesh& mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {});
    mesh.GetVertexData().Deallocate();
    Mesh& copy = *CreateObject<Mesh>();
    LogCapture log;
    CopySerializedState(mesh, copy);
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_EQ(copy.GetVertexCount(), 0u);
}

TEST_F(MeshStorageTest, StoredFieldsKeepTheirPlaces)
{
    Mesh& mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    Matrix4x4f pose = Matrix4x4f::kIdentity;
    pose.SetPosition({7, 8, 9});
    mesh.SetBindposes(&pose, 1);
    MeshBlendShape shape;
    shape.name = "ab";
    mesh.SetBlendShapes({shape, shape, shape}, {});
    const std::vector<std::uint8_t> bytes = Write(mesh);
    // The name "" takes 4 bytes; the sub-mesh table 48; three shapes named "ab" 42 + 40 + 40, then 2 of padding.
    std::int32_t shapeCount;
    std::memcpy(&shapeCount, bytes.data() + 4 + 48, 4);
    EXPECT_EQ(shapeCount, 3);
    std::int32_t shapeVertexCount;
    std::memcpy(&shapeVertexCount, bytes.data() + 4 + 48 + 4 + 42 + 40 + 40 + 2, 4);
    EXPECT_EQ(shapeVertexCount, 0);
    const std::size_t flags = 4 + 48 + 4 + 122 + 2 + 4;
    EXPECT_EQ(bytes[flags + 2], 1); // readable
    std::int32_t indexBytes;
    std::memcpy(&indexBytes, bytes.data() + flags + 8, 4);
    EXPECT_EQ(indexBytes, 6);
    // Bind poses are stored row by row: the translation is the 4th, 8th and 12th float.
    const std::size_t poses = flags + 8 + 4 + 8 + 4 + 4;
    float stored[16];
    std::memcpy(stored, bytes.data() + poses, sizeof(stored));
    EXPECT_EQ(stored[3], 7.0f);
    EXPECT_EQ(stored[7], 8.0f);
    EXPECT_EQ(stored[11], 9.0f);
}

// The description a file carries of a mesh: its version, and its fields in stream order, with the marks for the
// padding that follows them; the sub-mesh records carry their own version.
TEST_F(MeshStorageTest, TheDescriptionListsTheFieldsInStreamOrder)
{
    TypeTree tree;
    BuildTypeTree(*CreateObject<Mesh>(), tree, kNoTransferFlags);
    EXPECT_EQ(tree.GetType(), "Mesh");
    EXPECT_EQ(tree.m_Version, 8);
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(std::string(child.GetType()) + " " + std::string(child.GetName()));
    EXPECT_THAT(fields, ElementsAre("string m_Name", "vector m_SubMeshes", "vector m_Shapes", "vector m_ShapeVertices",
                                    "UInt8 m_MeshCompression", "UInt8 m_StreamCompression", "bool m_IsReadable",
                                    "bool m_KeepVertices", "bool m_KeepIndices", "vector m_IndexBuffer",
                                    "vector m_Skin", "vector m_BindPose", "VertexData m_VertexData",
                                    "CompressedMesh m_CompressedMesh", "AABB m_LocalAABB", "int m_MeshUsageFlags"));
    const TypeTree& subMeshes = *std::next(tree.m_Children.begin());
    EXPECT_EQ(subMeshes.m_MetaFlags, kMetaHidden);
    const TypeTree& subMesh = subMeshes.m_Children.front().m_Children.back();
    EXPECT_EQ(subMesh.GetType(), "SubMesh");
    EXPECT_EQ(subMesh.m_ByteSize, 44);
    EXPECT_EQ(subMesh.m_Version, 2);
}

// The records inside a mesh keep their fields in stored order; a swap of two fields of one type would read back the
// same but turn every file written before into other values.
TEST_F(MeshStorageTest, TheNestedRecordsListTheirFieldsInStreamOrder)
{
    TypeTree tree;
    BuildTypeTree(*CreateObject<Mesh>(), tree, kNoTransferFlags);
    const auto child = [](const TypeTree& node, std::string_view name) -> const TypeTree& {
        for (const TypeTree& each : node.m_Children)
        {
            if (each.GetName() == name)
                return each;
        }
        ADD_FAILURE() << "no field " << name;
        return node;
    };
    const auto elementOf = [&](const TypeTree& node, std::string_view vector) -> const TypeTree& {
        return child(child(child(node, vector), "Array"), "data");
    };
    const auto element = [&](std::string_view vector) -> const TypeTree& { return elementOf(tree, vector); };
    const auto fields = [](const TypeTree& node) {
        std::vector<std::string> listed;
        for (const TypeTree& each : node.m_Children)
            listed.push_back(std::string(each.GetType()) + " " + std::string(each.GetName()));
        return listed;
    };
    EXPECT_THAT(fields(element("m_SubMeshes")),
                ElementsAre("UInt32 firstByte", "UInt32 indexCount", "int topology", "UInt32 firstVertex",
                            "UInt32 vertexCount", "AABB localAABB"));
    EXPECT_THAT(fields(element("m_Shapes")),
                ElementsAre("string name", "UInt32 firstVertex", "UInt32 vertexCount", "Vector3f aabbMinDelta",
                            "Vector3f aabbMaxDelta", "bool hasNormals", "bool hasTangents"));
    EXPECT_THAT(fields(element("m_ShapeVertices")),
                ElementsAre("Vector3f vertex", "Vector3f normal", "Vector3f tangent", "int index"));
    const TypeTree& vertexData = child(tree, "m_VertexData");
    EXPECT_THAT(fields(vertexData), ElementsAre("UInt32 m_CurrentChannels", "UInt32 m_VertexCount", "vector m_Channels",
                                                "vector m_Streams", "TypelessData m_DataSize"));
    EXPECT_THAT(fields(elementOf(vertexData, "m_Channels")),
                ElementsAre("UInt8 stream", "UInt8 offset", "UInt8 format", "UInt8 dimension"));
    EXPECT_THAT(
        fields(elementOf(vertexData, "m_Streams")),
        ElementsAre("UInt32 channelMask", "UInt32 offset", "UInt8 stride", "UInt8 dividerOp", "UInt16 frequency"));
    std::vector<std::string> packed;
    for (const TypeTree& each : child(tree, "m_CompressedMesh").m_Children)
    {
        const bool floats = std::any_of(each.m_Children.begin(), each.m_Children.end(),
                                        [](const TypeTree& field) { return field.GetName() == "m_Range"; });
        packed.push_back(std::string(each.GetName()) + (floats ? " floats" : " integers"));
    }
    EXPECT_THAT(packed, ElementsAre("m_Vertices floats", "m_UV floats", "m_BindPoses floats", "m_Normals floats",
                                    "m_Tangents floats", "m_Weights integers", "m_NormalSigns integers",
                                    "m_TangentSigns integers", "m_BoneIndices integers", "m_Triangles integers",
                                    "m_Colors integers"));
}

// The fields after the vertex data come back as stored, in both forms, and are written again.
TEST_F(MeshStorageTest, BoundsAndUsageFlagsComeBackInBothForms)
{
    for (StoredBytes stored : {PlainTriangle(), CompressedTriangle()})
    {
        std::vector<std::uint8_t>& bytes = stored.Get();
        const std::int32_t usage = 6;
        std::memcpy(bytes.data() + bytes.size() - 4, &usage, sizeof(usage));
        Mesh& mesh = *CreateObject<Mesh>();
        ASSERT_TRUE(ReadObjectFromBuffer(mesh, bytes, kNoTransferFlags));
        EXPECT_EQ(mesh.GetMeshUsageFlags(), 6);
        EXPECT_EQ(mesh.GetBounds(), (AABB{{0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}}));
        Mesh& again = *CreateObject<Mesh>();
        ASSERT_TRUE(ReadObjectFromBuffer(again, Write(mesh), kNoTransferFlags));
        EXPECT_EQ(again.GetMeshUsageFlags(), 6);
    }
}

TEST_F(MeshStorageTest, CompressionKeepsValuesWithinTheirQuantisationSteps)
{
    Mesh& mesh = MakeMesh({{-1, 0, 2}, {3, 1, 2}, {0, 5, -2}, {1, 1, 1}}, {0, 1, 2, 0, 2, 3});
    const std::vector<Vector2f> uv0 = {{0, 0}, {1, 0}, {0, 1}, {0.5f, 0.5f}};
    const std::vector<Vector2f> uv1 = {{0, 0}, {2, 0}, {0, 2}, {1, 1}};
    const std::vector<Vector3f> normals = {{0.6f, 0.8f, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}};
    const std::vector<Vector4f> tangents = {{1, 0, 0, -1}, {0.6f, 0, 0.8f, -1}, {0, 0.6f, -0.8f, 1}, {0, 1, 0, 1}};
    const std::vector<BoneInfluence> skin = {{{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}},
                                             {{0.25f, 0.25f, 0.25f, 0.25f}, {0, 1, 2, 3}},
                                             {{0, 0, 0, 0}, {2, 0, 0, 0}},
                                             {{1, 0, 0, 0}, {3, 0, 0, 0}}};
    mesh.SetUV(0, uv0.data(), 4);
    mesh.SetUV(1, uv1.data(), 4);
    mesh.SetNormals(normals.data(), 4);
    mesh.SetTangents(tangents.data(), 4);
    mesh.SetBoneWeights(skin.data(), 4);

    CompressedMesh packed;
    packed.CompressFrom(mesh, 1);
    // Both sets of UVs share one range, 0 to 2, which is worth one bit more than the level's base.
    EXPECT_EQ(packed.m_UV.m_BitSize, 17);
    std::vector<std::uint32_t> normalSigns(packed.m_NormalSigns.m_NumItems);
    UnpackIntegers(packed.m_NormalSigns, normalSigns.data());
    EXPECT_THAT(normalSigns, ElementsAre(0, 0, 1, 0)); // only a z above 0 counts
    Mesh& back = *CreateObject<Mesh>();
    ASSERT_TRUE(packed.DecompressInto(back));
    std::vector<Vector3f> positions;
    back.GetVertices(positions);
    const float positionStep = 6.0f / ((1 << 20) - 1);
    EXPECT_NEAR(positions[2].y, 5.0f, positionStep);
    EXPECT_NEAR(positions[0].x, -1.0f, positionStep);
    std::vector<Vector2f> first;
    back.GetUV(0, first);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_NEAR(first[1].x, 1.0f, 2.0f / 255);
    EXPECT_NEAR(first[2].y, 1.0f, 2.0f / 255);
    EXPECT_NEAR(first[3].x, 0.5f, 2.0f / 255);
    std::vector<Vector2f> second;
    back.GetUV(1, second);
    ASSERT_EQ(second.size(), 4u);
    EXPECT_NEAR(second[1].x, 2.0f, 2.0f / 255);
    EXPECT_NEAR(second[3].y, 1.0f, 2.0f / 255);
    // Two packed UV items a vertex are first UVs alone.
    Mesh& firstOnly = MakeMesh({{-1, 0, 2}, {3, 1, 2}, {0, 5, -2}, {1, 1, 1}}, {0, 1, 2, 0, 2, 3});
    firstOnly.SetUV(0, uv0.data(), 4);
    CompressedMesh packedFirst;
    packedFirst.CompressFrom(firstOnly, 1);
    Mesh& backFirst = *CreateObject<Mesh>();
    ASSERT_TRUE(packedFirst.DecompressInto(backFirst));
    std::vector<Vector2f> unpacked;
    backFirst.GetUV(0, unpacked);
    EXPECT_EQ(unpacked.size(), 4u);
    backFirst.GetUV(1, unpacked);
    EXPECT_TRUE(unpacked.empty());
    std::vector<Vector3f> decodedNormals;
    back.GetNormals(decodedNormals);
    EXPECT_NEAR(decodedNormals[0].x, 0.6f, 2.0f / 255);
    EXPECT_LE(decodedNormals[0].z, 0.0f); // its sign was not positive
    EXPECT_NEAR(decodedNormals[1].z, -1.0f, 0.05f);
    std::vector<Vector4f> decodedTangents;
    back.GetTangents(decodedTangents);
    // Each tangent keeps the side its z points to and, apart from it, the sign of its w.
    EXPECT_EQ(decodedTangents[0].w, -1.0f);
    EXPECT_NEAR(decodedTangents[1].z, 0.8f, 0.05f);
    EXPECT_EQ(decodedTangents[1].w, -1.0f);
    EXPECT_NEAR(decodedTangents[2].z, -0.8f, 0.05f);
    EXPECT_EQ(decodedTangents[2].w, 1.0f);

    const auto& weights = back.GetBoneWeights();
    ASSERT_EQ(weights.size(), 4u);
    EXPECT_THAT(weights[0].weight, ElementsAre(15.0f / 31, 16.0f / 31, 0, 0));
    EXPECT_THAT(weights[1].weight, ElementsAre(7.0f / 31, 7.0f / 31, 7.0f / 31, 10.0f / 31));
    EXPECT_THAT(weights[1].boneIndex, ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(weights[2].weight, ElementsAre(1, 0, 0, 0));
    EXPECT_EQ(weights[2].boneIndex[0], 2);

    // Bind poses are never packed, but packed ones are read: each matrix from its own sixteen floats.
    std::vector<float> poses(32);
    for (std::size_t i = 0; i < poses.size(); ++i)
        poses[i] = static_cast<float>(i);
    QuantizeFloats(packed.m_BindPoses, poses.data(), 1, sizeof(float), poses.size(), 16, false);
    ASSERT_TRUE(packed.DecompressInto(back));
    ASSERT_EQ(back.GetBindposes().size(), 2u);
    EXPECT_NEAR(back.GetBindposes()[0][5], 5.0f, 0.001f);
    EXPECT_NEAR(back.GetBindposes()[1][0], 16.0f, 0.001f);
    EXPECT_NEAR(back.GetBindposes()[1][15], 31.0f, 0.001f);
}

// Each level packs each kind of vertex data in its own number of bits; UVs of a range of 1 take the level's base.
TEST_F(MeshStorageTest, EachLevelPacksVerticesInItsOwnBits)
{
    Mesh& mesh = MakeMesh({{-1, 0, 2}, {3, 1, 2}, {0, 5, -2}}, {0, 1, 2});
    const std::vector<Vector2f> uv = {{0, 0}, {1, 0}, {0, 1}};
    const std::vector<Vector3f> normals(3, Vector3f{0, 0.6f, 0.8f});
    const std::vector<Vector4f> tangents = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0.6f, 0.8f, 0, 1}};
    mesh.SetUV(0, uv.data(), uv.size());
    mesh.SetNormals(normals.data(), normals.size());
    mesh.SetTangents(tangents.data(), tangents.size());
    struct Level
    {
        int level;
        int positions, uvs, normals, tangents;
    };
    for (const Level& row : {Level{1, 20, 16, 8, 8}, Level{2, 16, 10, 8, 8}, Level{3, 10, 8, 6, 6}})
    {
        CompressedMesh packed;
        packed.CompressFrom(mesh, row.level);
        EXPECT_EQ(packed.m_Vertices.m_BitSize, row.positions) << row.level;
        EXPECT_EQ(packed.m_UV.m_BitSize, row.uvs) << row.level;
        EXPECT_EQ(packed.m_Normals.m_BitSize, row.normals) << row.level;
        EXPECT_EQ(packed.m_Tangents.m_BitSize, row.tangents) << row.level;
    }
}

// Second UVs without first ones cannot be packed: they are dropped with an error, and the rest is packed.
TEST_F(MeshStorageTest, SecondUVsAloneAreDroppedFromTheCompressedForm)
{
    Mesh& mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    const std::vector<Vector2f> uv = {{0, 0}, {1, 0}, {0, 1}};
    mesh.SetUV(1, uv.data(), uv.size());
    LogCapture log;
    CompressedMesh packed;
    packed.CompressFrom(mesh, 1);
    EXPECT_THAT(log.Errors(), ElementsAre("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no "
                                          "UV0 channel. UVs will be dropped."));
    EXPECT_EQ(packed.m_UV.m_NumItems, 0u);
    EXPECT_EQ(packed.m_Vertices.m_NumItems, 9u);
}

// A direction whose x and y alone are longer than 1 has no z: they are scaled back to length 1 and z is 0.
TEST_F(MeshStorageTest, ADirectionTooLongForAnyZLiesFlatAtLengthOne)
{
    Mesh& mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    const std::vector<Vector3f> normals(3, Vector3f{0.8f, 0.8f, 0});
    mesh.SetNormals(normals.data(), normals.size());
    CompressedMesh packed;
    packed.CompressFrom(mesh, 1);
    Mesh& back = *CreateObject<Mesh>();
    ASSERT_TRUE(packed.DecompressInto(back));
    std::vector<Vector3f> decoded;
    back.GetNormals(decoded);
    ASSERT_EQ(decoded.size(), 3u);
    EXPECT_FLOAT_EQ(decoded[2].x, std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(decoded[2].y, std::sqrt(0.5f));
    EXPECT_EQ(decoded[2].z, 0.0f);
}

// A weight past 1 counts as a full one: huge weights once overflowed the running sum.
TEST_F(MeshStorageTest, AWeightPastOneCompressesAsAFullWeight)
{
    Mesh& mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    // The full weight ends the vertex: the fourth weight after it is dropped, and the next vertex reads its own.
    const std::vector<BoneInfluence> skin(3, BoneInfluence{{0.5f, 1e30f, 0, 0.25f}, {1, 2, 3, 4}});
    mesh.SetBoneWeights(skin.data(), 3);
    CompressedMesh packed;
    packed.CompressFrom(mesh, 1);
    Mesh& back = *CreateObject<Mesh>();
    ASSERT_TRUE(packed.DecompressInto(back));
    ASSERT_EQ(back.GetBoneWeights().size(), 3u);
    EXPECT_THAT(back.GetBoneWeights()[2].weight, ElementsAre(15.0f / 31, 1, 0, 0));
    EXPECT_THAT(back.GetBoneWeights()[2].boneIndex, ElementsAre(1, 2, 0, 0));
}
} // namespace

namespace
{
TEST_F(MeshStorageTest, SubMeshesStoredOverOneAnotherKeepTheirIndicesWhenTheTableIsEdited)
{
    // Sub-mesh 1 stored inside sub-mesh 0's indices (0, 1, 2), in a buffer that holds nothing else.
    const auto readOverlapping = [this](std::uint32_t firstByte, std::uint32_t indexCount) -> Mesh& {
        Mesh& written = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2});
        written.SetSubMeshCount(2);
        std::vector<std::uint8_t> bytes = Write(written);
        // After the empty name and the table's count: sub-mesh 1's first byte and index count.
        constexpr std::size_t kSecondSubMesh = 4 + 4 + 44;
        const std::uint32_t stored[2] = {firstByte, indexCount};
        std::memcpy(bytes.data() + kSecondSubMesh, stored, sizeof(stored));
        Mesh& mesh = *CreateObject<Mesh>();
        LogCapture log;
        ReadObjectFromBuffer(mesh, bytes, kNoTransferFlags);
        EXPECT_TRUE(log.IsEmpty());
        EXPECT_EQ(mesh.GetSubMesh(1).indexCount, indexCount);
        return mesh;
    };
    const auto indicesOf = [](const Mesh& mesh, int subMesh) {
        std::vector<std::int32_t> indices;
        mesh.GetIndices(indices, subMesh);
        return indices;
    };

    // Growing sub-mesh 0 moves sub-mesh 1 behind it, with its own indices.
    Mesh& shared = readOverlapping(0, 3);
    const std::vector<std::int32_t> grown = {0, 1, 2, 1, 3, 2};
    ASSERT_TRUE(shared.SetIndices(grown.data(), grown.size(), 0, kPrimitiveTriangles));
    EXPECT_EQ(indicesOf(shared, 0), grown);
    EXPECT_EQ(indicesOf(shared, 1), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(shared.GetIndexBuffer().size(), 2 * (grown.size() + 3));

    // Cutting the table at sub-mesh 1 leaves sub-mesh 0 whole.
    Mesh& inside = readOverlapping(2, 2);
    inside.SetSubMeshCount(1);
    EXPECT_EQ(indicesOf(inside, 0), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(inside.GetIndexBuffer().size(), 6u);
}
} // namespace
