/*
 * Ties a Bullet rigid body to the transform of its game object. The body is made on first entry
 * into the world and kept when it leaves; the shapes of the attached colliders are gathered into
 * one compound shape on it. PrepareStep carries script changes from the transform to the body and
 * notes the pose and speed that the step starts from, which ClampSweptMove needs afterwards;
 * FinishStep limits spin and decides on sleep, and WriteBack carries the result to the transform.
 * The last pose known to be on the transform is the shared state that tells a script's move from
 * the body's own writes. Setters store their value even without a body, and EnterWorld or a later
 * update hands it over.
 */
#include "Physics/Rigidbody.h"

#include "Core/Log/Log.h"
#include "Core/Math/FloatTuple.h"
#include "Objects/GameObject.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transform.h"
#include "Physics/AnimatorMove.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsManager.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace
{
// Bodies now in the world, in order of entry. The pointers do not own: EnterWorld adds a body once
// and LeaveWorld, which the destructor also calls, takes it out before the object is gone.
std::vector<Rigidbody*> s_WorldBodies;

btVector3 ToKit(const Vector3f& v)
{
    return {v.x, v.y, v.z};
}

Vector3f FromKit(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}

btQuaternion ToKit(const Quaternionf& q)
{
    return {q.x, q.y, q.z, q.w};
}

Quaternionf FromKit(const btQuaternion& q)
{
    return {q.x(), q.y(), q.z(), q.w()};
}

// How long a body must stay below the sleep speeds before it sleeps.
constexpr float kWakeUpTime = 0.4f;
// Compared with GetDepth, which counts parents: a body with 63 transforms above it is already
// reported.
constexpr int kDeepestOrderedBody = 63;
} // namespace

template <class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    Super::Transfer(transfer);
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_Drag, "m_Drag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    // The enum travels as a single byte, through a local that is copied back only when reading.
    auto interpolate = static_cast<std::uint8_t>(m_Interpolate);
    transfer.Transfer(interpolate, "m_Interpolate");
    // The flags and the byte above are narrower than the fields that follow, so the stream is
    // padded here. Moving a field across this point changes the stored layout.
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    if constexpr (TransferFunction::IsReading())
    {
        m_Interpolate = static_cast<Interpolation>(interpolate);
        // Keeps bits 1 to 6, the ones ApplyConstraints reads: a stored 0xFF becomes 0x7E.
        m_Constraints &= 0x7E;
    }
}

INSTANTIATE_OBJECT_TRANSFER(Rigidbody);

Rigidbody::Rigidbody(MemoryLabel label) : Super(label) {}

void Rigidbody::InitializeClass()
{
    GetMessageHandler().RegisterReceiver(kClassID, Messages::kOnAnimatorMoveBuiltin,
                                         [](Object& self, MessageID, const MessageArgument& argument) {
                                             if (auto* move = argument.AsRecord<AnimatorMove>())
                                                 static_cast<Rigidbody&>(self).ApplyAnimatorMove(*move);
                                         });
}

// Turns the motion of an animation into motion of the body: a kinematic body is placed directly,
// any other gets a velocity that covers the same distance. `handled` is set only when the motion
// was taken, so an early return leaves it open to others.
void Rigidbody::ApplyAnimatorMove(AnimatorMove& move)
{
    if (m_Body == nullptr || move.handled)
        return;
    if (m_IsKinematic)
    {
        const Vector3f position = GetPosition() + move.deltaPosition;
        m_Body->setWorldTransform(btTransform(ToKit(NormalizeOrIdentity(move.targetRotation)), ToKit(position)));
        move.handled = true;
        return;
    }
    const TimeManager* time = GetTimeManager();
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // A frame that took no time gives no velocity: the motion waits for a frame that does.
    if (!(deltaTime > 0.0f))
        return;
    // Read before MoveRotation turns the body: the same rotation takes the speeds into the body's
    // frame and the blended result back out.
    const Quaternionf rotation = GetRotation();
    const Quaternionf inverse = Conjugate(rotation);
    // Distance over frame time is speed: a move of 0.1 in 0.02 seconds asks for 5 per second.
    const Vector3f wanted = RotateVector(inverse, move.deltaPosition / deltaTime);
    const Vector3f current = RotateVector(inverse, GetVelocity());
    const float weight = move.gravityWeight;
    // Only the body's local Y is blended; X and Z come from the animation. With weight 0.25, a
    // current speed of -4 and a wanted speed of 2 give 0.25 x -4 + 0.75 x 2 = 0.5. Weight 1 keeps
    // the body's own vertical speed.
    const Vector3f local(wanted.x, weight * current.y + (1.0f - weight) * wanted.y, wanted.z);
    if (m_UseGravity)
    {
        const PhysicsManager* manager = GetPhysicsManager();
        const Vector3f gravity = manager != nullptr ? manager->GetGravity() : Vector3f::kZero;
        m_Body->applyCentralForce(ToKit(gravity * -(1.0f - weight)));
    }
    m_Body->setLinearVelocity(ToKit(RotateVector(rotation, local)));
    WakeUp();
    MoveRotation(move.targetRotation);
    move.handled = true;
}

Rigidbody::~Rigidbody()
{
    // Does nothing when Deactivate or WillDestroy already took the body out.
    LeaveWorld();
}

const std::vector<Rigidbody*>& Rigidbody::GetWorldBodies()
{
    return s_WorldBodies;
}

Transform* Rigidbody::GetTransform() const
{
    const GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    // Bullet takes a mass of zero to mean a static body, so a loaded mass is kept just above it.
    m_Mass = std::max(m_Mass, 1e-7f);
}

// The fields are set first and then pushed to the body. The mass needs no call of its own, because
// SetIsKinematic runs UpdateMass.
void Rigidbody::ResetDefaults()
{
    m_Mass = 1.0f;
    m_Drag = 0.0f;
    m_AngularDrag = 0.05f;
    m_UseGravity = true;
    m_IsKinematic = false;
    m_Constraints = 0;
    m_CollisionDetection = 0;
    m_Interpolate = Interpolation::None;
    // A body in the world takes them at once.
    SetIsKinematic(m_IsKinematic);
    SetUseGravity(m_UseGravity);
    ApplyConstraints();
    ApplyCollisionDetection();
}

void Rigidbody::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    const GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActive())
        EnterWorld();
    else
        LeaveWorld();
    // EnterWorld leaves a body that is already in the world as it is, so newly loaded constraints
    // and detection mode are handed over here.
    ApplyConstraints();
    ApplyCollisionDetection();
}

void Rigidbody::Deactivate(DeactivateMode mode)
{
    Super::Deactivate(mode);
    LeaveWorld();
}

void Rigidbody::WillDestroy()
{
    LeaveWorld();
}

// Runs once in the object's life; later calls return at once. The compound shape is made before
// the body because the body keeps a bare pointer to it. The inertia of 1 is a placeholder until
// UpdateMass works it out from the shapes.
void Rigidbody::CreateBody()
{
    if (m_Body != nullptr)
        return;
    m_Shape = std::make_unique<btCompoundShape>();
    // No motion state is given, so Bullet never moves poses by itself: TakePoseFromTransform and
    // WriteTruePose do it.
    btRigidBody::btRigidBodyConstructionInfo description(m_Mass, nullptr, m_Shape.get(), btVector3(1, 1, 1));
    // Damping, sleep and the speed limit are the engine's own, applied around each step.
    description.m_linearDamping = 0.0f;
    description.m_angularDamping = 0.0f;
    description.m_linearSleepingThreshold = 0.0f;
    description.m_angularSleepingThreshold = 0.0f;
    m_Body = std::make_unique<btRigidBody>(description);
    // The body points at this member, which lets code holding only the Bullet object find its
    // Rigidbody. The object must therefore stay at its address while the body lives.
    m_Owner = {this, nullptr};
    m_Body->setUserPointer(&m_Owner);
    // No speed is below a threshold of zero, so Bullet's own sleep countdown never starts and
    // FinishStep decides instead.
    m_Body->setSleepingThresholds(0.0f, 0.0f);
    // Its contacts take the friction and bounce of the materials on both sides.
    m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (const PhysicsManager* manager = GetPhysicsManager())
        m_SolverIterationCount = manager->GetSolverIterationCount();
}

void Rigidbody::EnterWorld()
{
    PhysicsManager* manager = GetPhysicsManager();
    btDiscreteDynamicsWorld* world = manager != nullptr ? manager->GetKitWorld() : nullptr;
    if (world == nullptr || GetTransform() == nullptr)
        return;
    CreateBody();
    if (!m_InWorld)
    {
        m_InWorld = true;
        s_WorldBodies.push_back(this);
        // Poses are written back parents first, which is only promised down to this depth.
        if (GetDepth() >= kDeepestOrderedBody)
            LogError("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange",
                     GetInstanceID());
        // Before the body is added, so that it does not enter the world at the origin.
        TakePoseFromTransform();
        // Also before the body is added: Bullet picks the default collision group and mask at that
        // moment, by whether the body is static or kinematic.
        SetIsKinematic(m_IsKinematic);
        world->addRigidBody(m_Body.get());
        // After the body is added, because adding it makes Bullet overwrite the gravity of a
        // dynamic body with the world's. Set earlier, a body with gravity switched off would still
        // fall.
        SetUseGravity(m_UseGravity);
        ApplyConstraints();
        // There is no earlier pose to blend from yet; RememberPose lifts this.
        m_SkipInterpolation = true;
        // The colliders at and below take their shapes onto this body.
        RecreateCollidersBelow(nullptr);
    }
}

// Safe to repeat, as the flag is cleared first. The Bullet body itself is kept for the next entry,
// and its removal is skipped when the manager or its world is already gone.
void Rigidbody::LeaveWorld()
{
    if (!m_InWorld)
        return;
    m_InWorld = false;
    std::erase(s_WorldBodies, this);
    if (PhysicsManager* manager = GetPhysicsManager(); manager != nullptr && manager->GetKitWorld() != nullptr)
        manager->GetKitWorld()->removeRigidBody(m_Body.get());
    // Their shapes move to the next body above, or become static.
    RecreateCollidersBelow(this);
}

// With null, as on entry, it also takes the colliders that would now find this body as theirs. On
// leaving, `ignore` is this body and only the colliders attached to it are remade.
void Rigidbody::RecreateCollidersBelow(Rigidbody* ignore)
{
    // A copy, since remaking a collider may change the world's list during the loop.
    const std::vector<Collider*> colliders = Collider::GetWorldColliders();
    for (Collider* collider : colliders)
    {
        if (collider->GetAttachedRigidbody() == this ||
            (ignore == nullptr && collider->FindNewAttachedRigidbody(nullptr) == this))
            collider->Recreate(ignore);
    }
}

// A collider attached twice is listed once, but the shape is rebuilt either way, since the
// collider may have come back with a different shape.
void Rigidbody::AttachCollider(Collider& collider)
{
    if (std::find(m_ShapeColliders.begin(), m_ShapeColliders.end(), &collider) == m_ShapeColliders.end())
        m_ShapeColliders.push_back(&collider);
    m_ShapeDirty = true;
    RebuildShape();
}

// The compound holds bare pointers to the colliders' shapes, so a collider has to be detached
// before its shape is destroyed.
void Rigidbody::DetachCollider(Collider& collider)
{
    std::erase(m_ShapeColliders, &collider);
    m_ShapeDirty = true;
    RebuildShape();
}

void Rigidbody::RebuildShape()
{
    if (m_Body == nullptr)
        return;
    // Taken from the end, so no remaining child changes its index.
    while (m_Shape->getNumChildShapes() > 0)
        m_Shape->removeChildShapeByIndex(m_Shape->getNumChildShapes() - 1);
    const Transform* transform = GetTransform();
    if (transform != nullptr)
    {
        const Quaternionf inverse = Conjugate(transform->GetRotation());
        const Vector3f origin = transform->GetPosition();
        for (Collider* collider : m_ShapeColliders)
        {
            // Child poses are relative to the body. For an unrotated body at (10, 0, 0), a shape
            // at (12, 1, 0) becomes a child at (2, 1, 0). The scale of the transform plays no part
            // here.
            const Vector3f local = RotateVector(inverse, collider->GetShapePosition() - origin);
            const Quaternionf rotation = inverse * collider->GetShapeRotation();
            m_Shape->addChildShape(btTransform(ToKit(rotation), ToKit(local)), collider->GetKitShape());
        }
    }
    m_Body->setCollisionShape(m_Shape.get());
    m_ShapeDirty = false;
    // Inertia and sweep radius are worked out from the child shapes, so both follow every rebuild.
    UpdateMass();
    ApplyCollisionDetection();
}

void Rigidbody::UpdateMass()
{
    if (m_Body == nullptr)
        return;
    // The inertia that stays when the body has no shapes, so that it can still be turned.
    btVector3 inertia(1, 1, 1);
    if (m_Shape->getNumChildShapes() > 0)
        m_Shape->calculateLocalInertia(m_Mass, inertia);
    // Zero mass and inertia make a kinematic body immovable to contacts and forces, while m_Mass
    // keeps the real value for when it becomes dynamic again.
    m_Body->setMassProps(m_IsKinematic ? 0.0f : m_Mass, m_IsKinematic ? btVector3(0, 0, 0) : inertia);
    // Bullet solves with a world-space inertia derived from the one just set, which has to be
    // refreshed with it.
    m_Body->updateInertiaTensor();
}

void Rigidbody::SetMass(float mass)
{
    m_Mass = mass;
    UpdateMass();
}

void Rigidbody::SetConstraints(int constraints)
{
    m_Constraints = constraints & 0x7E;
    ApplyConstraints();
}

void Rigidbody::SetCollisionDetectionMode(int mode)
{
    if (mode == m_CollisionDetection)
        return;
    m_CollisionDetection = mode;
    ApplyCollisionDetection();
}

// Works out the radius of the sweep that ClampSweptMove makes; 0 switches it off. Every mode other
// than 0 is treated alike.
void Rigidbody::ApplyCollisionDetection()
{
    if (m_Body == nullptr)
        return;
    float radius = 0.0f;
    if (m_CollisionDetection != 0 && m_Shape->getNumChildShapes() > 0)
    {
        // A sphere of half the body's thinnest side is swept along any move longer than it.
        btVector3 low;
        btVector3 high;
        m_Shape->getAabb(btTransform::getIdentity(), low, high);
        // Box sides of 2, 0.4 and 1 have halves of 1, 0.2 and 0.5; the smallest is halved once
        // more, which gives a radius of 0.1.
        const btVector3 half = (high - low) * 0.5f;
        radius = std::max(0.5f * std::min({half.x(), half.y(), half.z()}), 0.0f);
    }
    m_SweepRadius = radius;
}

// Keeps a fast body from passing through things in one step. It sweeps a sphere from the position
// PrepareStep noted to the one the step reached, and pulls the body back to the first hit. It has
// to run after the step that belongs to that note.
void Rigidbody::ClampSweptMove(btCollisionWorld& world)
{
    if (m_Body == nullptr || m_SweepRadius <= 0.0f || m_IsKinematic)
        return;
    const btVector3 from = ToKit(m_PositionBeforeStep);
    const btVector3 to = m_Body->getWorldTransform().getOrigin();
    // A move this short is left to the ordinary contacts.
    if ((to - from).length() <= m_SweepRadius)
        return;
    // The sphere meets only what the body itself would bounce off.
    struct Closest final : btCollisionWorld::ClosestConvexResultCallback
    {
        Closest(const btVector3& from, const btVector3& to, btCollisionObject& self, btOverlapFilterCallback* filter)
            : ClosestConvexResultCallback(from, to), self(self), filter(filter)
        {
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (other == &self || !other->hasContactResponse())
                return false;
            // Asks the same filter that decides the world's pairs, so the sweep does not stop at
            // something the body is set to pass through.
            return filter == nullptr || filter->needBroadphaseCollision(self.getBroadphaseHandle(), proxy);
        }
        btCollisionObject& self;
        btOverlapFilterCallback* filter;
    };
    Closest closest(from, to, *m_Body, world.getPairCache()->getOverlapFilterCallback());
    const btSphereShape sphere(m_SweepRadius);
    const btQuaternion rotation = m_Body->getWorldTransform().getRotation();
    world.convexSweepTest(&sphere, btTransform(rotation, from), btTransform(rotation, to), closest);
    if (!closest.hasHit() || closest.m_closestHitFraction >= 1.0f)
        return;
    btTransform pose = m_Body->getWorldTransform();
    // With a move from x = 0 to x = 10 and a hit at fraction 0.3, the body ends at x = 3. Its
    // velocity is left alone, so it still presses on towards the obstacle in the next step.
    pose.setOrigin(from.lerp(to, closest.m_closestHitFraction));
    m_Body->setWorldTransform(pose);
    m_Body->setInterpolationWorldTransform(pose);
}

void Rigidbody::ApplyConstraints()
{
    if (m_Body == nullptr)
        return;
    // A set bit gives 0 and freezes its axis. Constraints of 0x4 have only bit 2 set, so the
    // linear factor is (1, 0, 1) and the body cannot move along Y.
    auto factor = [&](int bit) { return (m_Constraints & (1 << bit)) != 0 ? 0.0f : 1.0f; };
    const btVector3 linear(factor(1), factor(2), factor(3));
    const btVector3 angular(factor(4), factor(5), factor(6));
    m_Body->setLinearFactor(linear);
    m_Body->setAngularFactor(angular);
    // A frozen axis also loses the speed it had along it.
    m_Body->setLinearVelocity(m_Body->getLinearVelocity() * linear);
    m_Body->setAngularVelocity(m_Body->getAngularVelocity() * angular);
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    m_UseGravity = useGravity;
    if (m_Body == nullptr)
        return;
    const PhysicsManager* manager = GetPhysicsManager();
    const Vector3f gravity = manager != nullptr && useGravity ? manager->GetGravity() : Vector3f::kZero;
    m_Body->setGravity(ToKit(gravity));
    // A sleeping body would otherwise hang in place when gravity is switched on.
    if (useGravity)
        WakeUp();
}

void Rigidbody::SetIsKinematic(bool isKinematic)
{
    m_IsKinematic = isKinematic;
    if (m_Body == nullptr)
        return;
    int flags = m_Body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (isKinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    m_Body->setCollisionFlags(flags);
    // Needs the new m_IsKinematic, which decides between zero and the real mass.
    UpdateMass();
    WakeUp();
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Body != nullptr ? FromKit(m_Body->getLinearVelocity()) : Vector3f::kZero;
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    if (m_Body == nullptr)
        return;
    m_Body->setLinearVelocity(ToKit(velocity));
    WakeUp();
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Body != nullptr ? FromKit(m_Body->getAngularVelocity()) : Vector3f::kZero;
}

Vector3f Rigidbody::GetPosition() const
{
    return m_Body != nullptr ? FromKit(m_Body->getWorldTransform().getOrigin()) : Vector3f::kZero;
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Body != nullptr ? FromKit(m_Body->getWorldTransform().getRotation()) : Quaternionf::kIdentity;
}

// Turns the body at once and keeps its position. The transform and the known pose are not touched,
// so PrepareStep does not take this for a script's move.
void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (m_Body == nullptr)
        return;
    btTransform pose = m_Body->getWorldTransform();
    pose.setRotation(ToKit(NormalizeOrIdentity(rotation)));
    m_Body->setWorldTransform(pose);
    WakeUp();
}

bool Rigidbody::IsSleeping() const
{
    return m_Body != nullptr && m_Body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp()
{
    if (m_Body == nullptr)
        return;
    // Forced, because a plain state change is ignored by Bullet when deactivation or simulation is
    // disabled for the body.
    m_Body->forceActivationState(ACTIVE_TAG);
    // Every wake gives the body the full 0.4 seconds before it may sleep again.
    m_WakeCounter = kWakeUpTime;
}

void Rigidbody::TakePoseFromTransform()
{
    const Transform* transform = GetTransform();
    if (transform == nullptr || m_Body == nullptr)
        return;
    transform->GetPositionAndRotation(m_KnownPosition, m_KnownRotation);
    m_Body->setWorldTransform(btTransform(ToKit(m_KnownRotation), ToKit(m_KnownPosition)));
    // Bullet keeps a second pose for interpolation; left behind, it would still hold the place the
    // body came from.
    m_Body->setInterpolationWorldTransform(m_Body->getWorldTransform());
}

void Rigidbody::PrepareStep(float deltaTime)
{
    const Transform* transform = GetTransform();
    if (transform == nullptr || m_Body == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    // A script moved the transform since the last write-back: the body goes there.
    if (!(position == m_KnownPosition) || !(rotation == m_KnownRotation))
    {
        TakePoseFromTransform();
        m_SkipInterpolation = true;
        if (!m_IsKinematic)
            WakeUp();
    }
    // Done each step, so colliders that moved relative to the body are picked up. It follows the
    // pose update above, and it runs even for a step of zero time, which still detects collisions.
    RebuildShape();
    // Noted before drag, so this is the speed the body arrived with.
    m_VelocityBeforeStep = GetVelocity();
    m_PositionBeforeStep = GetPosition();
    if (m_IsKinematic || IsSleeping() || !(deltaTime > 0.0f))
        return;
    // Drag slows the body by 1 / (1 + drag x dt) a step, which stays stable for any drag.
    m_Body->setLinearVelocity(m_Body->getLinearVelocity() / (1.0f + std::max(m_Drag, 0.0f) * deltaTime));
    // An angular drag of 2 with a step of 0.02 divides the spin by 1.04, so 10 becomes about 9.6.
    // Negative drag counts as 0 and cannot speed the body up.
    m_Body->setAngularVelocity(m_Body->getAngularVelocity() / (1.0f + std::max(m_AngularDrag, 0.0f) * deltaTime));
    // A speed a script gave along a frozen axis moves nothing either.
    m_Body->setLinearVelocity(m_Body->getLinearVelocity() * m_Body->getLinearFactor());
    m_Body->setAngularVelocity(m_Body->getAngularVelocity() * m_Body->getAngularFactor());
}

void Rigidbody::FinishStep(float deltaTime, float sleepVelocity, float sleepAngularVelocity, float maxAngularVelocity)
{
    if (m_Body == nullptr || m_IsKinematic || IsSleeping())
        return;
    btVector3 angular = m_Body->getAngularVelocity();
    // Scales the whole vector, so the axis is kept: with a limit of 7, (0, 14, 0) becomes (0, 7,
    // 0).
    if (angular.length() > maxAngularVelocity)
        m_Body->setAngularVelocity(angular * (maxAngularVelocity / angular.length()));
    // Both speeds must be low, so a body spinning in place stays awake. Squares are compared to
    // spare the roots.
    const bool slow = m_Body->getLinearVelocity().length2() < sleepVelocity * sleepVelocity &&
                      m_Body->getAngularVelocity().length2() < sleepAngularVelocity * sleepAngularVelocity;
    // Slow time has to be unbroken: at steps of 0.02 it takes about 20 slow steps in a row to use
    // up 0.4, and one faster step starts the count again.
    m_WakeCounter = slow ? m_WakeCounter - deltaTime : kWakeUpTime;
    if (m_WakeCounter <= 0.0f)
    {
        // Cleared so that the body wakes at rest and not with the remainder of its old motion.
        m_Body->setLinearVelocity(btVector3(0, 0, 0));
        m_Body->setAngularVelocity(btVector3(0, 0, 0));
        m_Body->forceActivationState(ISLAND_SLEEPING);
    }
}

// Returns whether the pose was written. A kinematic or sleeping body leaves its transform alone.
bool Rigidbody::WriteTruePose()
{
    Transform* transform = GetTransform();
    if (transform == nullptr || m_Body == nullptr || m_IsKinematic || IsSleeping())
        return false;
    transform->SetPositionAndRotation(GetPosition(), GetRotation());
    // Read back and not copied from the body, so that the exact comparisons with the known pose
    // hold even if the transform returns slightly different numbers than it was given.
    transform->GetPositionAndRotation(m_KnownPosition, m_KnownRotation);
    return true;
}

// Parents have to be written before their children: moving a parent carries the child's transform
// along, and the child's own write then puts it right.
void Rigidbody::WriteBack()
{
    if (!WriteTruePose())
        return;
    // Components that follow the body's speed hear of it after each written step.
    if (GameObject* gameObject = GetGameObject())
    {
        const Vector3f velocity = GetVelocity();
        gameObject->SendMessageToComponents(Messages::kOnDidVelocityChange,
                                            MessageArgument::FromRecord(MessageParameter::Vector3, &velocity));
    }
}

// Lifts the skip that EnterWorld or PrepareStep set and notes where the next blend starts. It has
// to run before the step moves the body, or both ends of the blend would be the same pose.
void Rigidbody::RememberPose()
{
    m_SkipInterpolation = false;
    if (m_Interpolate == Interpolation::Interpolate)
    {
        m_PreviousPosition = GetPosition();
        m_PreviousRotation = GetRotation();
    }
}

// The caller must have made sure that there is a transform.
bool Rigidbody::TransformShowsKnownPose() const
{
    Vector3f position;
    Quaternionf rotation;
    GetTransform()->GetPositionAndRotation(position, rotation);
    return position == m_KnownPosition && rotation == m_KnownRotation;
}

// Shows a pose between steps on the transform only; the body keeps its simulated one.
void Rigidbody::Interpolate(float factor, float elapsed)
{
    Transform* transform = GetTransform();
    if (transform == nullptr || m_Body == nullptr || m_SkipInterpolation || IsSleeping())
        return;
    // A pose a script gave the transform since stays there until the next step takes it.
    if (!TransformShowsKnownPose())
        return;
    Vector3f position;
    Quaternionf rotation;
    if (m_Interpolate == Interpolation::Extrapolate)
    {
        // Runs ahead of the last step: a speed of 3 with 0.01 seconds elapsed shows the body 0.03
        // further on.
        position = GetPosition() + GetVelocity() * elapsed;
        const Vector3f w = GetAngularVelocity();
        const float speed = Magnitude(w);
        rotation = GetRotation();
        // Below this the turn is too small to see, and the division by `speed` would be unsound.
        if (speed > 0.00001f)
        {
            const float half = speed * elapsed * 0.5f;
            const float s = std::sin(half) / speed;
            // Dividing the sine by `speed` also makes `w` a unit axis. The turn stands on the left
            // because the angular velocity is in world axes.
            rotation = NormalizeOrIdentity(Quaternionf(w.x * s, w.y * s, w.z * s, std::cos(half))) * rotation;
        }
    }
    else if (m_Interpolate == Interpolation::Interpolate)
    {
        // Runs between the last two poses: from x = 2 to x = 4 with factor 0.25 it shows 2.5.
        position = m_PreviousPosition * (1.0f - factor) + GetPosition() * factor;
        rotation = Slerp(m_PreviousRotation, GetRotation(), factor);
    }
    else
    {
        return;
    }
    transform->SetPositionAndRotation(position, rotation);
    // Without this, PrepareStep would take the blended pose for a script's move and put the body
    // there.
    transform->GetPositionAndRotation(m_KnownPosition, m_KnownRotation);
}

// Replaces a blended pose with the simulated one, and leaves alone a pose that a script has set
// since.
void Rigidbody::RestoreTruePose()
{
    // Only the pose: the speed was told when the step that made it was written.
    if (m_Interpolate == Interpolation::None || IsSleeping() || GetTransform() == nullptr || !TransformShowsKnownPose())
        return;
    WriteTruePose();
}

// Counts the parents above: 0 for a root, 2 for a child of a root's child.
int Rigidbody::GetDepth() const
{
    int depth = 0;
    for (const Transform* transform = GetTransform(); transform != nullptr && transform->GetParent() != nullptr;
         transform = transform->GetParent())
        ++depth;
    return depth;
}
