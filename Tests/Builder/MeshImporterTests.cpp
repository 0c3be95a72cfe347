/*
 * Checks meshes from OBJ files as the player loads them, the engine's built-in primitives, and the
 * errors of ImportMesh. The content tests go through the whole path of build, player start and
 * loading, and one of them first rewrites a mesh source to try a wrong skin and then a right one.
 * The importer test calls ImportMesh directly on a temporary file and needs neither a build nor a
 * player.
 */
#include "Assets/Resources/BuiltinResourceTable.h"
#include "Assets/Resources/ResourceManager.h"
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Meshes/Mesh.h"
#include "Tests/Support/BuiltContentTest.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/Builder/MeshImporter.h"

#include <gmock/gmock.h>

using namespace testing;

namespace
{
using MeshContentTest = BuiltContentTest;

// The filter accepts any asset, so it is the ObjectCast that gives null when the loaded object is
// no Mesh.
Mesh* LoadMesh(std::string_view path)
{
    return ObjectCast<Mesh>(GetResourceManager()->Load(path, [](Object& asset) { return &asset; }));
}

TEST_F(MeshContentTest, ObjMeshesArriveWithTheirSubMeshesPlainOrCompressed)
{
    const LogCapture log;
    StartPlayer();
    Mesh* plain = LoadMesh("Meshes/Ramp");
    Mesh* packed = LoadMesh("Meshes/PackedRamp");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(packed->GetMeshCompression(), 3);
    // Compression must keep the structure, so both meshes get the same checks. Six indices are two
    // triangles, which make up one quad. The bounds have a tolerance because packed positions are
    // rounded; the exact position further down is read from the plain mesh only.
    for (const Mesh* mesh : {plain, packed})
    {
        EXPECT_EQ(mesh->GetVertexCount(), 8u);
        ASSERT_EQ(mesh->GetSubMeshCount(), 2u);
        std::vector<std::int32_t> triangles;
        mesh->GetTriangles(triangles, 1);
        EXPECT_EQ(triangles.size(), 6u);
        std::vector<Vector2f> uv;
        mesh->GetUV(0, uv);
        EXPECT_EQ(uv.size(), 8u);
        EXPECT_NEAR(mesh->GetBounds().extent.z, 1.0f, 0.01f);
    }
    std::vector<Vector3f> positions;
    plain->GetVertices(positions);
    EXPECT_EQ(positions[2], (Vector3f{1, 0.5f, 1}));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(MeshContentTest, AMeshMayBeStoredAsAStripAndCarryASkinForItsVertices)
{
    // A skin entry holds four weights and then four bone indices. One entry for eight vertices is
    // refused, with the line on which m_Skin stands.
    m_Folder.Write("Content/Resources/Meshes/Strip.asset.yaml",
                   "Mesh:\n  source: Ramp.obj\n  m_Skin: [[1, 0, 0, 0, 0, 0, 0, 0]]\n");
    EXPECT_THAT([this] { Build(); }, ThrowsMessage<std::runtime_error>(HasSubstr(
                                         "Strip.asset.yaml:3: the skin needs one entry for each of the 8 vertices")));

    // The seventh vertex is shared equally by bones 0 and 1, which the checks on index 6 below
    // read back. The two bind poses are identity matrices, one for each bone.
    m_Folder.Write("Content/Resources/Meshes/Strip.asset.yaml",
                   "Mesh:\n  source: Ramp.obj\n  strips: true\n"
                   "  m_Skin: [[1, 0, 0, 0, 1, 0, 0, 0], [1, 0, 0, 0, 1, 0, 0, 0], [1, 0, 0, 0, 1, 0, 0, 0],\n"
                   "           [1, 0, 0, 0, 1, 0, 0, 0], [1, 0, 0, 0, 1, 0, 0, 0], [1, 0, 0, 0, 1, 0, 0, 0],\n"
                   "           [0.5, 0.5, 0, 0, 0, 1, 0, 0], [1, 0, 0, 0, 0, 0, 0, 0]]\n"
                   "  m_BindPose: [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1],"
                   " [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]]\n");
    Build();
    const LogCapture log;
    StartPlayer();
    Mesh* mesh = LoadMesh("Meshes/Strip");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetSubMeshCount(), 2u);
    EXPECT_EQ(mesh->GetSubMeshes()[1].topology, kPrimitiveTriangleStripDeprecated);
    // Read back as triangles, each strip still holds its quad.
    std::vector<std::int32_t> triangles;
    // A quad stored as a strip needs just four indices, so the six that come back show that the
    // strip was expanded into two triangles.
    mesh->GetTriangles(triangles, 1);
    EXPECT_EQ(triangles.size(), 6u);
    ASSERT_EQ(mesh->GetBoneWeights().size(), 8u);
    EXPECT_EQ(mesh->GetBoneWeights()[6].weight[1], 0.5f);
    EXPECT_EQ(mesh->GetBoneWeights()[6].boneIndex[1], 1);
    EXPECT_EQ(mesh->GetBindposes().size(), 2u);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(MeshContentTest, TheSixPrimitiveMeshesAreBuiltIn)
{
    StartPlayer();
    InitializeBuiltinResources();
    for (const char* name :
         {"New-Sphere.fbx", "New-Capsule.fbx", "New-Cylinder.fbx", "Cube.fbx", "New-Plane.fbx", "Quad.fbx"})
    {
        SCOPED_TRACE(name);
        const auto* mesh = ObjectCast<Mesh>(ResourceManager::GetBuiltinResource(ClassID::Mesh, name));
        ASSERT_NE(mesh, nullptr);
        EXPECT_STREQ(mesh->GetName(), name);
        EXPECT_GT(mesh->GetIndexCount(), 0u);
    }
    const auto* cube = ObjectCast<Mesh>(ResourceManager::GetBuiltinResource(ClassID::Mesh, "Cube.fbx"));
    // Six faces with four corners each make 24 vertices: corners aren't shared between faces,
    // whose normals differ. The extent is half the size, so the cube is one unit wide.
    EXPECT_EQ(cube->GetVertexCount(), 24u);
    EXPECT_EQ(cube->GetBounds().extent, (Vector3f{0.5f, 0.5f, 0.5f}));
}

// Works without built content; registering the graphics classes is what lets the test create a
// Mesh itself.
class MeshImporterTest : public ObjectTest
{
protected:
    void RegisterTestClasses() override { RegisterGraphicsClasses(); }
};

TEST_F(MeshImporterTest, MistakesNameTheFileAndLine)
{
    const TemporaryFolder folder;
    Mesh& mesh = *CreateObject<Mesh>();
    // Imports the text and returns the error without the leading path, which differs with each
    // temporary folder. A success returns "no error", which matches none of the expected texts,
    // and an exception of another type passes through and fails the test.
    const auto failure = [&](std::string_view text) {
        const std::string path = folder.Write("mesh.obj", text);
        try
        {
            ImportMesh(path, mesh);
        }
        catch (const BuildError& error)
        {
            return std::string(error.what()).substr(path.size());
        }
        return std::string("no error");
    };
    // OBJ counts vertices from 1, so with two of them the index 3 is the first that doesn't exist.
    EXPECT_EQ(failure("v 0 0 0\nv 1 0 0\nf 1 2 3\n"), ":3: there is no vertex 3");
    EXPECT_EQ(failure("v 0 0 x\n"), ":1: \"x\" is not a number");
    EXPECT_EQ(failure("v 0 0 0\nf 1 1\n"), ":2: a face needs three corners");
    EXPECT_EQ(failure("vt 0 0\n"), ":1: the mesh has no vertices");
}
} // namespace
