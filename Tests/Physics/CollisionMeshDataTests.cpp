#include "Graphics/GraphicsClasses.h"
#include "Graphics/Meshes/Mesh.h"
#include "Objects/ObjectClass.h"
#include "Objects/Transfer/SerializedState.h"
#include "Physics/CollisionMeshData.h"
#include "Physics/PhysicsManager.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ObjectTest.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <thread>

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace
{
class CollisionMeshDataTest : public ObjectTest
{
protected:
    void RegisterTestClasses() override { RegisterGraphicsClasses(); }

    static Mesh& MakeMesh(const std::vector<Vector3f>& positions, const std::vector<std::int32_t>& indices,
                          std::int32_t topology = kPrimitiveTriangles)
    {
        Mesh& mesh = *CreateObject<Mesh>();
        mesh.SetVertices(positions.data(), positions.size());
        mesh.SetIndices(indices.data(), indices.size(), 0, topology);
        return mesh;
    }

    // A cube with four vertices a face, each corner repeated on its three faces.
    static Mesh& MakeCube()
    {
        std::vector<Vector3f> positions;
        std::vector<std::int32_t> indices;
        for (int axis = 0; axis < 3; ++axis)
        {
            for (const float side : {-1.0f, 1.0f})
            {
                const auto first = static_cast<std::int32_t>(positions.size());
                for (const auto& [u, v] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
                {
                    Vector3f corner;
                    corner[axis] = side;
                    corner[(axis + 1) % 3] = u;
                    corner[(axis + 2) % 3] = v;
                    positions.push_back(corner);
                }
                indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
            }
        }
        return MakeMesh(positions, indices);
    }
};

TEST_F(CollisionMeshDataTest, ACubeOfTwentyFourVerticesWeldsToEight)
{
    std::vector<Vector3f> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<std::uint16_t> remap;
    ASSERT_TRUE(ExtractCollisionData(MakeCube(), vertices, indices, remap));
    EXPECT_EQ(vertices.size(), 8u);
    EXPECT_EQ(indices.size(), 36u);
    EXPECT_EQ(remap.size(), 24u);
    for (const std::uint16_t index : indices)
        EXPECT_LT(index, 8u);

    // A repeated position takes the first one's place and the rest move down.
    std::vector<Vector3f> repeated = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}};
    std::vector<std::uint16_t> fan = {0, 2, 4, 1, 2, 3};
    EXPECT_TRUE(WeldVertices(repeated, fan, remap));
    EXPECT_THAT(repeated, ElementsAre(Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)));
    EXPECT_THAT(fan, ElementsAre(0, 1, 2, 0, 1, 0));
    EXPECT_THAT(remap, ElementsAre(0, 0, 1, 0, 2));

    // Without duplicates nothing changes.
    std::vector<Vector3f> distinct = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::vector<std::uint16_t> triangle = {2, 1, 0};
    EXPECT_FALSE(WeldVertices(distinct, triangle, remap));
    EXPECT_THAT(triangle, ElementsAre(2, 1, 0));
    EXPECT_THAT(remap, ElementsAre(0, 1, 2));
}

// A strip gives its triangles in strip order with the strip's winding; degenerate ones give nothing.
TEST_F(CollisionMeshDataTest, AStripGivesItsTrianglesLessTheDegenerateOnes)
{
    const std::vector<Vector3f> corners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    std::vector<Vector3f> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<std::uint16_t> remap;
    ASSERT_TRUE(ExtractCollisionData(MakeMesh(corners, {0, 1, 1, 2, 3}, kPrimitiveTriangleStripDeprecated), vertices,
                                     indices, remap));
    EXPECT_THAT(indices, ElementsAre(1, 2, 3));
    ASSERT_TRUE(ExtractCollisionData(MakeMesh(corners, {0, 1, 2, 3}, kPrimitiveTriangleStripDeprecated), vertices,
                                     indices, remap));
    EXPECT_THAT(indices, ElementsAre(0, 1, 2, 2, 1, 3));
}

TEST_F(CollisionMeshDataTest, NonTriangleAndUnreadableMeshesGiveNoData)
{
    LogCapture log;
    std::vector<Vector3f> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<std::uint16_t> remap;
    EXPECT_FALSE(
        ExtractCollisionData(MakeMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}, kPrimitiveLines), vertices, indices, remap));
    Mesh& hidden = MakeCube();
    hidden.SetIsReadable(false);
    EXPECT_FALSE(ExtractCollisionData(hidden, vertices, indices, remap));
    EXPECT_FALSE(ExtractCollisionData(*CreateObject<Mesh>(), vertices, indices, remap));
    EXPECT_THAT(
        log.Errors(),
        ElementsAre("Failed to extract collision data: non-triangle mesh.",
                    "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible"));
}

TEST_F(CollisionMeshDataTest, StreamsBecomeMeshesAndEachSlotIsFreedAsWhatItHolds)
{
    Mesh& triangle = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    CollisionMeshData data;
    // A change of the mesh matters only once there is something cooked from it.
    data.MarkDirty();
    EXPECT_FALSE(data.IsDirty());
    data.Cook(triangle, CollisionMeshData::kConvexUsage | CollisionMeshData::kTriangleUsage);
    const auto* stream = std::get_if<std::unique_ptr<MemoryStream>>(&data.GetTriangleSlot());
    ASSERT_NE(stream, nullptr);
    // Vertex count, index count, three positions and the one triangle twice.
    EXPECT_EQ((*stream)->GetWriteSize(), 8u + 36u + 12u);
    EXPECT_NE(std::get_if<std::unique_ptr<MemoryStream>>(&data.GetConvexSlot()), nullptr);

    // Released while still holding streams: they go as streams.
    // Each usage bit cooks its own kind only.
    CollisionMeshData hullOnly;
    hullOnly.Cook(triangle, CollisionMeshData::kConvexUsage);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(hullOnly.GetTriangleSlot()));
    EXPECT_NE(std::get_if<std::unique_ptr<MemoryStream>>(&hullOnly.GetConvexSlot()), nullptr);
    CollisionMeshData unused;
    unused.Cook(triangle, CollisionMeshData::kTriangleUsage);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(unused.GetConvexSlot()));
    unused.MarkDirty();
    EXPECT_TRUE(unused.IsDirty());
    unused.ReleasePhysicsMeshes();
    EXPECT_TRUE(std::holds_alternative<std::monostate>(unused.GetTriangleSlot()));

    data.AwakeFromLoad(1);
    EXPECT_FALSE(data.IsDirty());
    data.AwakeFromLoad(2);
    EXPECT_TRUE(data.IsDirty());
    const auto* mesh = std::get_if<std::unique_ptr<PhysicsMesh>>(&data.GetTriangleSlot());
    ASSERT_NE(mesh, nullptr);
    EXPECT_THAT((*mesh)->indices, ElementsAre(0, 1, 2, 0, 1, 2));
    EXPECT_NE((*mesh)->shape, nullptr);
    const auto* hull = std::get_if<std::unique_ptr<PhysicsMesh>>(&data.GetConvexSlot());
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ((*hull)->vertices.size(), 3u);
    EXPECT_TRUE((*hull)->indices.empty());
    data.ReleasePhysicsMeshes();
    EXPECT_TRUE(std::holds_alternative<std::monostate>(data.GetConvexSlot()));
}
// Whether two positions weld is decided by comparing all three coordinates, whatever bucket their bit patterns pick;
// +0 and -0 compare equal and share a bucket, even in a table large enough to tell the sign bit from the others.
TEST_F(CollisionMeshDataTest, OnlyPositionsEqualInEveryCoordinateWeld)
{
    std::vector<std::uint16_t> remap;
    // Pairs that differ in one coordinate and share their bucket.
    for (int axis = 0; axis < 3; ++axis)
    {
        Vector3f first;
        Vector3f second;
        first[axis] = 1.0f;
        second[axis] = 2.0f;
        std::vector<Vector3f> pair = {first, second};
        std::vector<std::uint16_t> indices = {1, 0};
        EXPECT_FALSE(WeldVertices(pair, indices, remap)) << axis;
        EXPECT_EQ(pair.size(), 2u) << axis;
    }

    // A bucket's chain is walked past its head: the second of two welded vertices in one bucket is found again.
    std::vector<Vector3f> chained = {{1, 0, 0}, {4, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    std::vector<std::uint16_t> fan = {2, 3, 0};
    EXPECT_TRUE(WeldVertices(chained, fan, remap));
    EXPECT_THAT(remap, ElementsAre(0, 1, 0, 2));
    EXPECT_THAT(fan, ElementsAre(0, 2, 0));

    std::vector<Vector3f> many;
    for (int i = 0; i < 1023; ++i)
        many.emplace_back(static_cast<float>(i + 1), 0.0f, 0.0f);
    many.emplace_back(-0.0f, 0.0f, 0.0f);
    many.emplace_back(0.0f, 0.0f, 0.0f);
    std::vector<std::uint16_t> ends = {1023, 1024};
    EXPECT_TRUE(WeldVertices(many, ends, remap));
    EXPECT_EQ(many.size(), 1024u);
    EXPECT_THAT(ends, ElementsAre(1023, 1023));
}

// What each load mode and each kind of mesh leaves in the slots: a load that does not create leaves the streams, a
// stream that makes no mesh leaves its slot empty, a mesh that gives no data cooks nothing, and only a single triangle
// is doubled.
TEST_F(CollisionMeshDataTest, EachSlotHoldsWhatItsLoadAndItsMeshAllow)
{
    Mesh& triangle = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    CollisionMeshData both;
    both.AwakeFromLoad(0);
    EXPECT_FALSE(both.IsDirty()) << "nothing cooked, nothing out of date";
    both.Cook(triangle, CollisionMeshData::kConvexUsage | CollisionMeshData::kTriangleUsage);
    both.AwakeFromLoad(1);
    EXPECT_NE(std::get_if<std::unique_ptr<MemoryStream>>(&both.GetTriangleSlot()), nullptr);
    EXPECT_NE(std::get_if<std::unique_ptr<MemoryStream>>(&both.GetConvexSlot()), nullptr);
    both.AwakeFromLoad(3);
    const auto* hull = std::get_if<std::unique_ptr<PhysicsMesh>>(&both.GetConvexSlot());
    ASSERT_NE(hull, nullptr);
    const auto* shape = dynamic_cast<const btConvexHullShape*>((*hull)->shape.get());
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->getNumPoints(), 3);
    EXPECT_TRUE(shape->getUnscaledPoints()[1] == btVector3(1, 0, 0));
    EXPECT_TRUE(shape->getUnscaledPoints()[2] == btVector3(0, 1, 0));
    EXPECT_FALSE(both.IsDirty());

    // A hull alone is enough for a change of the mesh to matter.
    CollisionMeshData hullOnly;
    hullOnly.Cook(triangle, CollisionMeshData::kConvexUsage);
    hullOnly.MarkDirty();
    EXPECT_TRUE(hullOnly.IsDirty());

    // Positions without triangles cook a triangle stream that makes no triangle mesh; the hull is still made.
    CollisionMeshData points;
    points.Cook(MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}),
                CollisionMeshData::kConvexUsage | CollisionMeshData::kTriangleUsage);
    ASSERT_NE(std::get_if<std::unique_ptr<MemoryStream>>(&points.GetTriangleSlot()), nullptr);
    points.AwakeFromLoad(2);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(points.GetTriangleSlot()));
    EXPECT_NE(std::get_if<std::unique_ptr<PhysicsMesh>>(&points.GetConvexSlot()), nullptr);

    LogCapture log;
    CollisionMeshData lines;
    lines.Cook(MakeMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}, kPrimitiveLines),
               CollisionMeshData::kConvexUsage | CollisionMeshData::kTriangleUsage);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(lines.GetTriangleSlot()));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(lines.GetConvexSlot()));

    // Two triangles go as they are, over both sub-meshes in order.
    Mesh& quad = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2});
    quad.SetSubMeshCount(2);
    const std::vector<std::int32_t> second = {2, 1, 3};
    quad.SetIndices(second.data(), second.size(), 1, kPrimitiveTriangles);
    CollisionMeshData split;
    split.Cook(quad, CollisionMeshData::kTriangleUsage);
    split.AwakeFromLoad(2);
    const auto* mesh = std::get_if<std::unique_ptr<PhysicsMesh>>(&split.GetTriangleSlot());
    ASSERT_NE(mesh, nullptr);
    EXPECT_THAT((*mesh)->indices, ElementsAre(0, 1, 2, 2, 1, 3));
    EXPECT_EQ((*mesh)->triangles->getIndexedMeshArray()[0].m_numTriangles, 2);
}
} // namespace

namespace
{
// With the simulation registered, as in the player.
class MeshCollisionTest : public ObjectTest
{
protected:
    void RegisterTestClasses() override
    {
        RegisterGraphicsClasses();
        RegisterPhysicsClasses();
    }

    // A triangle read from its stored form with those usage bits, and loaded as the loading thread and then the main
    // thread load it.
    static Mesh& LoadTriangle(std::int32_t usage = CollisionMeshData::kConvexUsage | CollisionMeshData::kTriangleUsage)
    {
        Mesh& source = *CreateObject<Mesh>();
        const std::vector<Vector3f> corners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        const std::vector<std::int32_t> triangle = {0, 1, 2};
        source.SetVertices(corners.data(), corners.size());
        source.SetIndices(triangle.data(), triangle.size(), 0, kPrimitiveTriangles);
        dynamic_array<std::uint8_t> bytes;
        EXPECT_TRUE(WriteObjectToBuffer(source, bytes, kNoTransferFlags));
        // The usage bits are the last field.
        std::memcpy(bytes.data() + bytes.size() - sizeof(usage), &usage, sizeof(usage));
        Mesh& mesh = *CreateObject<Mesh>();
        EXPECT_TRUE(ReadObjectFromBuffer(mesh, bytes, kNoTransferFlags));
        std::thread([&] { mesh.OnLoadedThreaded(); }).join();
        return mesh;
    }

    static const CollisionMeshData& DataOf(const Mesh& mesh)
    {
        return *dynamic_cast<const CollisionMeshData*>(mesh.GetCollisionData());
    }

    template <class Held>
    static bool BothSlotsHold(const CollisionMeshData& data)
    {
        return std::holds_alternative<Held>(data.GetTriangleSlot()) &&
               std::holds_alternative<Held>(data.GetConvexSlot());
    }
};
} // namespace

TEST_F(CollisionMeshDataTest, AMeshMadeWithoutTheSimulationHasNoCollisionData)
{
    EXPECT_EQ(CreateObject<Mesh>()->GetCollisionData(), nullptr);
}

// A mesh keeps its collision data: its threaded load cooks what its usage bits ask for, its load on the main thread
// makes the shapes, a change of its positions or indices marks them out of date, and releasing its device resources
// frees them.
TEST_F(MeshCollisionTest, AMeshCooksOnItsThreadedLoadAndItsEditsAndReleaseReachItsCollisionData)
{
    Mesh& mesh = LoadTriangle();
    ASSERT_NE(dynamic_cast<const CollisionMeshData*>(mesh.GetCollisionData()), nullptr);
    EXPECT_TRUE(BothSlotsHold<std::unique_ptr<MemoryStream>>(DataOf(mesh)));
    mesh.OnLoaded(LoadMode::LevelLoad);
    EXPECT_TRUE(BothSlotsHold<std::unique_ptr<PhysicsMesh>>(DataOf(mesh)));
    EXPECT_FALSE(DataOf(mesh).IsDirty());
    mesh.ReleaseDeviceResources();
    EXPECT_TRUE(BothSlotsHold<std::monostate>(DataOf(mesh)));
    // The stored bits choose what the threaded load cooks.
    const CollisionMeshData& trianglesOnly = DataOf(LoadTriangle(CollisionMeshData::kTriangleUsage));
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<MemoryStream>>(trianglesOnly.GetTriangleSlot()));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(trianglesOnly.GetConvexSlot()));

    const std::vector<Vector3f> moved = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    const std::vector<std::int32_t> turned = {0, 2, 1};
    const std::vector<std::uint16_t> turned16 = {0, 2, 1};
    const std::vector<Vector3f> normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const struct
    {
        const char* edit;
        std::function<void(Mesh&)> apply;
        bool marks;
    } edits[] = {
        {"positions", [&](Mesh& edited) { edited.SetVertices(moved.data(), moved.size()); }, true},
        {"indices", [&](Mesh& edited) { edited.SetIndices(turned.data(), turned.size(), 0, kPrimitiveTriangles); },
         true},
        {"indices set as combining sets them",
         [&](Mesh& edited) { edited.SetIndicesComplex(turned16.data(), 3, 0, kPrimitiveTriangles, kIndices16Bit); },
         true},
        {"normals", [&](Mesh& edited) { edited.SetNormals(normals.data(), normals.size()); }, false},
    };
    for (const auto& [edit, apply, marks] : edits)
    {
        Mesh& edited = LoadTriangle();
        edited.OnLoaded(LoadMode::LevelLoad);
        apply(edited);
        EXPECT_EQ(DataOf(edited).IsDirty(), marks) << edit;
    }
}
