#include "Graphics/GraphicsClasses.h"
#include "Graphics/Meshes/Mesh.h"
#include "Objects/ObjectClass.h"
#include "Objects/Transfer/SerializedState.h"
#include "Physics/CollisionMeshData.h"
#include "Physics/PhysicsManager.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ObjectTest.h"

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

    // A triangle read from its stored form, whose usage bits ask for both forms, and loaded as the loading thread
    // and then the main thread load it.
    static Mesh& LoadTriangle()
    {
        Mesh& source = *CreateObject<Mesh>();
        const std::vector<Vector3f> corners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        const std::vector<std::int32_t> triangle = {0, 1, 2};
        source.SetVertices(corners.data(), corners.size());
        source.SetIndices(triangle.data(), triangle.size(), 0, kPrimitiveTriangles);
        dynamic_array<std::uint8_t> bytes;
        EXPECT_TRUE(WriteObjectToBuffer(source, bytes, kNoTransferFlags));
        // The usage bits are the last field.
        const std::int32_t usage = CollisionMeshData::kConvexUsage | CollisionMeshData::kTriangleUsage;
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
