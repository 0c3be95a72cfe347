/*
 * Creates the built-in shapes by type number in a started player and checks the name, components,
 * mesh and material each one comes with. The fixture adds the physics classes to those of the
 * built-content fixture, so a cube can get its box collider. The one test writes a shader, builds,
 * starts the player and initialises the built-in resources, in that order, before it creates a
 * shape. The cube is checked in most detail, and its default material is then the one the other
 * five shapes are compared with.
 */
#include "Assets/Resources/BuiltinResourceTable.h"
#include "Assets/Resources/ResourceManager.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/MeshFilter.h"
#include "Graphics/Renderers/MeshRenderer.h"
#include "Graphics/Renderers/PrimitiveObjects.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/Shader.h"
#include "Objects/ObjectRegistry.h"
#include "Physics/BoxCollider.h"
#include "Physics/PhysicsManager.h"
#include "Tests/Support/BuiltContentTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

using namespace testing;

namespace
{
class PrimitiveObjectTest : public BuiltContentTest
{
protected:
    void RegisterTestClasses() override
    {
        BuiltContentTest::RegisterTestClasses();
        RegisterPhysicsClasses();
    }
};

// Lists the classes in component index order, so an ElementsAre check on the result fixes the
// order of the components as well as which ones there are.
std::vector<ClassID> ComponentClasses(const GameObject& gameObject)
{
    std::vector<ClassID> classes;
    for (std::size_t index = 0; index < gameObject.GetComponentCount(); ++index)
        classes.push_back(gameObject.GetComponentPtrAtIndex(index)->GetClassID());
    return classes;
}

TEST_F(PrimitiveObjectTest, EachShapeGetsItsMeshItsColliderWhereOneExistsAndTheDefaultMaterial)
{
    // The default material is later expected to use a shader of exactly this name, so the text has
    // to be in the content folder before the build.
    m_Folder.Write("Content/Shaders/Diffuse.shader", R"(Shader "Diffuse" { SubShader { Pass { Color (1,1,1,1) } } })");
    Build();
    StartPlayer();
    InitializeBuiltinResources();

    // Capturing starts after the set-up, so the check for no errors covers the cube, its mesh and
    // the default material, not the build or the start.
    const LogCapture log;
    GameObject* cube = CreatePrimitive(3);
    ASSERT_NE(cube, nullptr);
    EXPECT_STREQ(cube->GetName(), "Cube");
    EXPECT_TRUE(cube->IsActive());
    EXPECT_EQ(cube->GetParent(), nullptr);
    EXPECT_THAT(ComponentClasses(*cube),
                ElementsAre(ClassID::Transform, ClassID::MeshFilter, ClassID::BoxCollider, ClassID::MeshRenderer));
    Mesh* cubeMesh = ObjectCast<Mesh>(ResourceManager::GetBuiltinResource(ClassID::Mesh, "Cube.fbx"));
    ASSERT_NE(cubeMesh, nullptr);
    EXPECT_EQ(cube->QueryComponent<MeshFilter>()->GetSharedMeshPPtr(), PPtr<Mesh>(cubeMesh));
    const auto* box = cube->QueryComponent<BoxCollider>();
    EXPECT_EQ(box->GetSize(), Vector3f::kOne);
    EXPECT_EQ(box->GetCenter(), Vector3f::kZero);
    const auto* renderer = cube->QueryComponent<MeshRenderer>();
    ASSERT_EQ(renderer->GetMaterialCount(), 1);
    Material* diffuse = Material::GetDefaultDiffuseMaterial();
    ASSERT_NE(diffuse, nullptr);
    EXPECT_STREQ(diffuse->GetShader()->GetName(), "Diffuse");
    EXPECT_EQ(renderer->GetMaterialID(0), diffuse->GetInstanceID());
    EXPECT_TRUE(log.Errors().empty());

    // The other shapes' colliders have no class here: each is logged, and the shape comes without one.
    struct Shape
    {
        int type;
        const char* name;
        const char* collider;
        const char* mesh;
    };
    const Shape shapes[] = {
        {0, "Sphere", "SphereCollider", "New-Sphere.fbx"},
        {1, "Capsule", "CapsuleCollider", "New-Capsule.fbx"},
        {2, "Cylinder", "CapsuleCollider", "New-Cylinder.fbx"},
        {4, "Plane", "MeshCollider", "New-Plane.fbx"},
        {5, "Quad", "MeshCollider", "Quad.fbx"},
    };
    for (const Shape& shape : shapes)
    {
        // A new capture for each shape lets the check below demand exactly one error; errors
        // gathered over the loop would add up.
        const LogCapture shapeLog;
        GameObject* primitive = CreatePrimitive(shape.type);
        ASSERT_NE(primitive, nullptr) << shape.type;
        EXPECT_STREQ(primitive->GetName(), shape.name);
        EXPECT_THAT(ComponentClasses(*primitive),
                    ElementsAre(ClassID::Transform, ClassID::MeshFilter, ClassID::MeshRenderer));
        // For type 1 the expected text is "Can't add component because class 'CapsuleCollider'
        // doesn't exist!".
        EXPECT_THAT(shapeLog.Errors(), ElementsAre(std::string("Can't add component because class '") + shape.collider +
                                                   "' doesn't exist!"));
        Mesh* mesh = ObjectCast<Mesh>(ResourceManager::GetBuiltinResource(ClassID::Mesh, shape.mesh));
        ASSERT_NE(mesh, nullptr) << shape.mesh;
        EXPECT_EQ(primitive->QueryComponent<MeshFilter>()->GetSharedMeshPPtr(), PPtr<Mesh>(mesh)) << shape.name;
        EXPECT_EQ(primitive->QueryComponent<MeshRenderer>()->GetMaterialID(0), diffuse->GetInstanceID());
    }

    // The count before and after shows that a type just outside 0 to 5 answers null and also
    // leaves no half-made game object behind.
    const int gameObjects = FindObjectsOfClass(ClassID::GameObject, nullptr);
    EXPECT_EQ(CreatePrimitive(6), nullptr);
    EXPECT_EQ(CreatePrimitive(-1), nullptr);
    EXPECT_EQ(FindObjectsOfClass(ClassID::GameObject, nullptr), gameObjects);
}
} // namespace
