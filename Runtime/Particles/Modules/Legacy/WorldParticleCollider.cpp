/*
 * Bounces particles off the colliders they met in this step. The animator has already moved them,
 * so the ray starts one move behind the current position and covers the path just travelled. The
 * test and the bounce are worked out in world space and the result is taken back to the particles'
 * space. Survivors of a bounce widen the bounds, because the animator measured them at their old
 * position.
 */
#include "Particles/Modules/Legacy/WorldParticleCollider.h"

#include "Objects/GameObject.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/SendMessage.h"
#include "Objects/Transform.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsManager.h"

#include <cmath>

namespace
{
constexpr float kShortestMove = 1e-5f;
// A bounced particle rests just over half its size from the surface.
constexpr float kRestDistance = 0.51f;

void SendCollision(GameObject& to, GameObject& other)
{
    to.SendMessageToComponents(Messages::kOnParticleCollision,
                               MessageArgument::FromObject(ClassID::GameObject, &other));
}
} // namespace

void WorldParticleCollider::Collide(dynamic_array<LegacyParticle>& particles, LegacyParticleState& state, float dt)
{
    const PhysicsManager* physics = GetPhysicsManager();
    GameObject* self = GetGameObject();
    if (physics == nullptr || self == nullptr)
        return;
    // Both matrices stay the identity for world-space particles, so one loop serves both spaces.
    Matrix4x4f toWorld = Matrix4x4f::kIdentity;
    Matrix4x4f toLocal = Matrix4x4f::kIdentity;
    if (!state.worldSpace)
    {
        if (const Transform* transform = self->GetTransform())
        {
            transform->GetLocalToWorldMatrix(toWorld);
            Matrix4x4f::InvertGeneral3D(toWorld, toLocal);
        }
    }
    for (std::size_t i = 0; i < particles.size();)
    {
        LegacyParticle& particle = particles[i];
        Vector3f position = toWorld.MultiplyPoint3(particle.position);
        Vector3f velocity = toWorld.MultiplyVector3(particle.velocity);
        const Vector3f move = velocity * dt;
        const float length = Magnitude(move);
        RaycastHit hit;
        // The length is tested first because the direction divides by it; the negated form also
        // skips a length that is not a number. Half the size is added to the ray so that the
        // particle's edge, not its centre, meets the surface.
        if (!(length >= kShortestMove) ||
            !physics->Raycast({position - move, move / length}, length + 0.5f * particle.size, hit, collidesWith))
        {
            ++i;
            continue;
        }
        // Mirrors the velocity about the surface, then scales it: (3, -4, 0) on a normal of (0, 1,
        // 0) becomes (3, 4, 0), and a factor of 0.5 leaves (1.5, 2, 0).
        velocity = (velocity - hit.normal * (2.0f * Dot(hit.normal, velocity))) * bounceFactor;
        position = hit.point + hit.normal * (kRestDistance * particle.size);
        if (sendCollisionMessage && hit.collider != nullptr)
        {
            if (GameObject* other = hit.collider->GetGameObject())
            {
                SendCollision(*self, *other);
                SendCollision(*other, *self);
            }
        }
        particle.position = toLocal.MultiplyPoint3(position);
        particle.velocity = toLocal.MultiplyVector3(velocity);
        particle.energy -= collisionEnergyLoss;
        // Squares are compared to avoid a root, and the speed is the one in the particles' space.
        // At a minKillVelocity of 0 no particle dies for being slow. A dead one is replaced by the
        // last, which is then tested at the same index.
        if (!(particle.energy > 0.0f) || SqrMagnitude(particle.velocity) < minKillVelocity * minKillVelocity)
        {
            particle = particles.back();
            particles.pop_back();
            continue;
        }
        state.boundsMin = Min(state.boundsMin, particle.position);
        state.boundsMax = Max(state.boundsMax, particle.position);
        ++i;
    }
}
