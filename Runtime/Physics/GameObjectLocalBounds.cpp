/*
 * Finds a box for a game object by trying its renderer first and its mesh filter's mesh second,
 * and always writes the result, even when it answers false.
 */
#include "Physics/GameObjectLocalBounds.h"

#include "Core/Math/Matrix4x4f.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/MeshFilter.h"
#include "Graphics/Renderers/Renderer.h"
#include "Objects/GameObject.h"
#include "Objects/Transform.h"

bool GetGameObjectLocalBounds(GameObject& gameObject, AABB& box)
{
    Renderer* renderer = gameObject.QueryComponent<Renderer>();
    const Transform* transform = gameObject.QueryComponent<Transform>();
    if (renderer != nullptr && transform != nullptr && gameObject.IsActive() && renderer->IsRendererEnabled())
    {
        // Brings the renderer's matrix and bounds up to date.
        renderer->GetWorldAABB();
        // Applied right to left: renderer space to world, then world to the transform's space. The
        // matrix is read only after the refresh above, or it could be stale.
        const Matrix4x4f toLocal = transform->GetWorldToLocalMatrix() * renderer->GetWorldMatrix();
        TransformAABB(renderer->GetLocalAABB(), toLocal, box);
        return true;
    }
    if (const MeshFilter* filter = gameObject.QueryComponent<MeshFilter>())
    {
        if (const Mesh* mesh = filter->GetSharedMeshPPtr().Get())
        {
            box = mesh->GetBounds();
            return true;
        }
    }
    box = AABB::kZero;
    return false;
}
