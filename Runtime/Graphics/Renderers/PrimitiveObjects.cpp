/*
 * Builds a ready-made game object from a table row picked by the type number: the row names the
 * object and gives its collider class, its built-in mesh and a follow-up step for the collider.
 * The components are created first, then the mesh is set. The collider step comes after the mesh,
 * so that a collider fitting itself to the object finds the mesh already in place.
 */
#include "Graphics/Renderers/PrimitiveObjects.h"

#include "Assets/Resources/ResourceManager.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/MeshFilter.h"
#include "Graphics/Renderers/Renderer.h"
#include "Graphics/Shaders/Material.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"

#include <array>
#include <string_view>

namespace
{
enum class ColliderStep
{
    None,
    CapsuleHeight,
    ResetAndAwake,
};

struct PrimitiveKind
{
    std::string_view name;
    std::string_view collider;
    std::string_view mesh;
    ColliderStep step;
};

// The row position is the type number that callers pass, so type 3 is the cube. Reordering rows
// changes what existing callers get.
constexpr std::array<PrimitiveKind, 6> kKinds = {{
    {"Sphere", "SphereCollider", "New-Sphere.fbx", ColliderStep::None},
    {"Capsule", "CapsuleCollider", "New-Capsule.fbx", ColliderStep::CapsuleHeight},
    {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx", ColliderStep::CapsuleHeight},
    {"Cube", "BoxCollider", "Cube.fbx", ColliderStep::ResetAndAwake},
    {"Plane", "MeshCollider", "New-Plane.fbx", ColliderStep::ResetAndAwake},
    {"Quad", "MeshCollider", "Quad.fbx", ColliderStep::ResetAndAwake},
}};
} // namespace

void ResetAndAwakeObject(Object& object)
{
    object.ResetDefaults();
    object.ResetFromContext();
    object.OnLoaded(LoadMode::Default);
}

GameObject* CreatePrimitive(int type)
{
    if (type < 0 || type >= static_cast<int>(kKinds.size()))
        return nullptr;
    const PrimitiveKind& kind = kKinds[static_cast<std::size_t>(type)];
    GameObject& gameObject = CreateGameObjectWithComponents(kind.name, {"MeshFilter", kind.collider, "MeshRenderer"});

    if (auto* filter = gameObject.QueryComponent<MeshFilter>())
        filter->SetSharedMeshObject(ObjectCast<Mesh>(ResourceManager::GetBuiltinResource(ClassID::Mesh, kind.mesh)));

    // No capsule collider class exists here, so the capsule's and the cylinder's height step finds nothing to set.
    if (kind.step == ColliderStep::ResetAndAwake)
    {
        // Asked for by the base class, so one lookup serves box and mesh colliders; without a
        // collider the step is skipped.
        if (Component* collider = gameObject.QueryComponent(ClassID::Collider))
            ResetAndAwakeObject(*collider);
    }

    if (auto* renderer = gameObject.QueryComponent<Renderer>())
    {
        Material* material = Material::GetDefaultDiffuseMaterial();
        // SetMaterialAt does not grow the list: slot 0 must already exist, as it does after
        // Renderer::ResetFromContext.
        renderer->SetMaterialAt(material != nullptr ? material->GetInstanceID() : kNoInstanceID, 0);
    }
    return &gameObject;
}
