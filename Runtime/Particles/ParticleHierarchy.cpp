/*
 * Treats a particle system and the child systems drawn with it as one set of particles, through a
 * single recursive walk that calls a visitor for each system. Counting, bounds, the spin axis and
 * combining are visitors over that walk, so they agree on which systems belong and in what order.
 * Bounds end up in the renderer's local space, combined particles in world space. The caller sizes
 * the combined buffer first, for which the count gives the number.
 */
#include "Particles/ParticleHierarchy.h"

#include "Core/Math/AABB.h"
#include "Objects/GameObject.h"
#include "Objects/Transform.h"
#include "Particles/ParticleRenderScratch.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"

namespace
{
// Visits a system before its children, and those in transform order. `first` is true just for the
// root, whose own renderer must not end the walk. The system type is a parameter so that const and
// changing visitors share the walk.
template <class System, class Visit>
void WalkHierarchy(System& system, bool first, Visit&& visit)
{
    const GameObject* gameObject = system.GetGameObject();
    if (gameObject == nullptr)
        return;
    if (!first && gameObject->template QueryComponent<ParticleSystemRenderer>() != nullptr)
        return;
    visit(system);
    const Transform* transform = gameObject->GetTransform();
    if (transform == nullptr)
        return;
    for (std::size_t i = 0; i < transform->GetChildCount(); ++i)
    {
        const Transform* child = transform->GetChild(i);
        const GameObject* childObject = child != nullptr ? child->GetGameObject() : nullptr;
        ParticleSystem* childSystem = childObject != nullptr ? childObject->QueryComponent<ParticleSystem>() : nullptr;
        if (childSystem != nullptr)
            WalkHierarchy(*childSystem, false, visit);
    }
}

// Leaves out the transform's scale. Particles that do not move with the transform are in world
// space already and get the identity.
Matrix4x4f ParticleSpaceToWorld(const ParticleSystem& system)
{
    const GameObject* gameObject = system.GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (!system.GetMainSettings().moveWithTransform || transform == nullptr)
        return Matrix4x4f::kIdentity;
    return transform->GetLocalToWorldMatrixNoScale();
}
} // namespace

std::size_t CountHierarchyParticles(const ParticleSystem& system)
{
    std::size_t count = 0;
    WalkHierarchy(system, true, [&count](const ParticleSystem& each) { count += each.GetParticleCount(); });
    return count;
}

void ComputeHierarchyBounds(const ParticleSystem& system, const ParticleSystemRenderer& renderer, Vector3f& boundsMin,
                            Vector3f& boundsMax)
{
    // The renderer must have a game object; a missing transform is allowed and counts as no
    // rotation.
    const Transform* rendererTransform = renderer.GetGameObject()->GetTransform();
    Vector3f position;
    Quaternionf rotation = Quaternionf::kIdentity;
    if (rendererTransform != nullptr)
        rendererTransform->GetPositionAndRotation(position, rotation);
    bool first = true;
    WalkHierarchy(system, true, [&](const ParticleSystem& each) {
        const ParticleRunState& state = each.GetRunState();
        AABB box = MinMaxAABB{state.boundsMin, state.boundsMax}.ToAABB();
        // The root's box is in the renderer's space already when it moves with its transform. Any other box is
        // taken into world space and from there into the renderer's.
        const bool local = each.GetMainSettings().moveWithTransform;
        if (!(local && &each == &system))
        {
            if (local)
            {
                Vector3f childPosition;
                Quaternionf childRotation;
                each.GetGameObject()->GetTransform()->GetPositionAndRotation(childPosition, childRotation);
                TransformAABBByPositionRotation(box, childPosition, childRotation, box);
            }
            InverseTransformAABBByPositionRotation(box, position, rotation, box);
        }
        const Vector3f low = box.GetMin();
        const Vector3f high = box.GetMax();
        // The first box sets the corners, because the caller's values may hold anything and must
        // not enter the minimum and maximum.
        if (first)
        {
            boundsMin = low;
            boundsMax = high;
            first = false;
            return;
        }
        boundsMin = Min(boundsMin, low);
        boundsMax = Max(boundsMax, high);
    });
    // No system was visited, so the corners get a defined value: an empty box at the origin.
    if (first)
    {
        boundsMin = Vector3f::kZero;
        boundsMax = Vector3f::kZero;
    }
}

void EnableHierarchyAxisOfRotation(ParticleSystem& system)
{
    WalkHierarchy(system, true, [](ParticleSystem& each) { each.EnableAxisOfRotation(); });
}

void CombineHierarchyParticles(ParticleSystem& system, ParticleBuffer& combined, ParticleRenderScratch& scratch,
                               bool meshMode)
{
    std::size_t offset = 0;
    WalkHierarchy(system, true, [&](ParticleSystem& each) {
        const ParticleBuffer& particles = each.GetParticles();
        const std::size_t count = particles.GetCount();
        // A system that does not fit whole is left out and the offset stays. With room for 100 and
        // 80 used, a system of 30 is skipped, but a later one of 20 still fits.
        if (offset + count > combined.GetCount())
            return;
        combined.AppendFrom(particles, offset, meshMode, false);
        if (each.GetMainSettings().moveWithTransform)
        {
            const Matrix4x4f toWorld = ParticleSpaceToWorld(each);
            for (std::size_t i = offset; i < offset + count; ++i)
            {
                combined.place[i] = toWorld.MultiplyPoint3(combined.place[i]);
                // Motion and the spin axis are directions, so they are rotated without the
                // translation that place gets.
                combined.motion[i] = toWorld.MultiplyVector3(combined.motion[i]);
                combined.extraMotion[i] = toWorld.MultiplyVector3(combined.extraMotion[i]);
                if (meshMode && combined.HasSpinAxis())
                    combined.spinAxis[i] = toWorld.MultiplyVector3(combined.spinAxis[i]);
            }
        }
        // Runs after the move to world space, on just this system's range, so that the render data
        // is computed from the final values and lines up with the particles by index.
        each.ComputeRenderData(combined, scratch, offset, offset + count);
        offset += count;
    });
}
