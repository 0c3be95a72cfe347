// A new box collider fits itself to what its game object draws.
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/MeshFilter.h"
#include "Graphics/Renderers/MeshRenderer.h"
#include "Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Physics/GameObjectLocalBounds.h"
#include "Tests/Physics/PhysicsTest.h"

namespace
{
class ColliderFitTest : public PhysicsTest
{
protected:
    void RegisterTestClasses() override
    {
        RegisterGraphicsClasses();
        PhysicsTest::RegisterTestClasses();
    }

    // A mesh from (1, 2, 3) to (3, 6, 4).
    static Mesh& MakeMesh()
    {
        Mesh& mesh = *CreateObject<Mesh>();
        mesh.OnLoaded(LoadMode::CreatedFromCode);
        const Vector3f positions[] = {{1.0f, 2.0f, 3.0f}, {3.0f, 2.0f, 3.0f}, {1.0f, 6.0f, 4.0f}};
        const std::int32_t triangle[] = {0, 1, 2};
        mesh.SetVertices(positions, 3);
        mesh.SetIndices(triangle, 3, 0, kPrimitiveTriangles);
        return mesh;
    }

    static BoxCollider& AddBox(GameObject& gameObject)
    {
        return *static_cast<BoxCollider*>(AddComponent(gameObject, ClassID::BoxCollider));
    }
};

TEST_F(ColliderFitTest, ANewBoxTakesTheRenderersBoundsElseTheMeshsElseAUnitCube)
{
    GameObject& drawn = CreateGameObjectWithTransform("Drawn");
    drawn.GetTransform()->SetPosition({10.0f, 0.0f, 0.0f});
    drawn.GetTransform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    auto& filter = *static_cast<MeshFilter*>(AddComponent(drawn, ClassID::MeshFilter));
    auto& renderer = *static_cast<MeshRenderer*>(AddComponent(drawn, ClassID::MeshRenderer));
    filter.SetSharedMeshObject(&MakeMesh());
    BoxCollider& fitted = AddBox(drawn);
    EXPECT_EQ(fitted.GetCenter(), Vector3f(2.0f, 4.0f, 3.5f));
    EXPECT_EQ(fitted.GetSize(), Vector3f(2.0f, 4.0f, 1.0f));

    // A disabled renderer leaves the mesh filter's mesh, which gives the same box.
    renderer.SetRendererEnabled(false);
    AABB box;
    ASSERT_TRUE(GetGameObjectLocalBounds(drawn, box));
    EXPECT_EQ(box.center, Vector3f(2.0f, 4.0f, 3.5f));
    EXPECT_EQ(box.extent, Vector3f(1.0f, 2.0f, 0.5f));

    GameObject& empty = CreateGameObjectWithTransform("Empty");
    EXPECT_FALSE(GetGameObjectLocalBounds(empty, box));
    EXPECT_EQ(box.extent, Vector3f());
    BoxCollider& unit = AddBox(empty);
    EXPECT_EQ(unit.GetCenter(), Vector3f());
    EXPECT_EQ(unit.GetSize(), Vector3f(1.0f, 1.0f, 1.0f));

    // A mesh filter whose mesh is gone gives nothing either.
    GameObject& unfilled = CreateGameObjectWithTransform("Unfilled");
    AddComponent(unfilled, ClassID::MeshFilter);
    EXPECT_FALSE(GetGameObjectLocalBounds(unfilled, box));
}

// A skinned renderer draws its stored box at its root bone, a scaled and turned child here, so the box comes back
// through the object's own transform: centre (1, 0, 0) turned a quarter about z and lifted 10 in world units,
// then halved. The mesh filter beside it holds another mesh, which counts only once the renderer does not.
TEST_F(ColliderFitTest, TheRenderersBoxIsTakenIntoTheObjectsOwnSpace)
{
    GameObject& drawn = CreateGameObjectWithTransform("Drawn");
    drawn.GetTransform()->SetPosition({10.0f, 0.0f, 0.0f});
    drawn.GetTransform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    GameObject& bone = CreateGameObjectWithTransform("Root");
    bone.GetTransform()->SetParent(drawn.GetTransform(), ReparentMode::KeepLocalValues);
    bone.GetTransform()->SetLocalPosition({0.0f, 5.0f, 0.0f});
    bone.GetTransform()->SetLocalRotation(AxisAngleToQuaternion({0.0f, 0.0f, 1.0f}, 1.57079637f));
    auto& skinned = *static_cast<SkinnedMeshRenderer*>(AddComponent(drawn, ClassID::SkinnedMeshRenderer));
    skinned.SetRootBone(bone.GetTransform());
    skinned.SetLocalBounds({{1.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f}});
    auto& filter = *static_cast<MeshFilter*>(AddComponent(drawn, ClassID::MeshFilter));
    filter.SetSharedMeshObject(&MakeMesh());

    const auto expectBox = [&](Vector3f center, Vector3f extent) {
        AABB box;
        ASSERT_TRUE(GetGameObjectLocalBounds(drawn, box));
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(box.center[axis], center[axis], 1e-5f) << axis;
            EXPECT_NEAR(box.extent[axis], extent[axis], 1e-5f) << axis;
        }
    };
    expectBox({0.0f, 5.5f, 0.0f}, {1.0f, 0.5f, 1.5f});
    // Moved after the renderer last looked: it catches up before it is asked.
    drawn.GetTransform()->SetPosition({10.0f, 0.0f, 7.0f});
    expectBox({0.0f, 5.5f, 0.0f}, {1.0f, 0.5f, 1.5f});

    const Vector3f meshCenter(2.0f, 4.0f, 3.5f);
    const Vector3f meshExtent(1.0f, 2.0f, 0.5f);
    skinned.SetRendererEnabled(false);
    expectBox(meshCenter, meshExtent);
    skinned.SetRendererEnabled(true);
    drawn.Deactivate();
    expectBox(meshCenter, meshExtent);
}
} // namespace
