/*
 * Moves a collider into and out of the physics world and keeps its simulation objects in step with
 * its transform. CreateIfNeeded and Cleanup are the two ends of that life, and the changes of
 * state made here go through them, with m_HasShape telling which side the collider is on. On entry
 * a solid collider under an active rigidbody joins that body, while triggers and static colliders
 * get a collision object of their own. The shape is cached and rebuilt when GetKitDimensions
 * differs. Capsule sweeps use temporary objects instead and leave the cached ones alone.
 */
#include "Physics/Collider.h"

#include "Core/Log/Log.h"
#include "Objects/GameObject.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transform.h"
#include "Physics/PhysicsManager.h"
#include "Physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace
{
// Pointers without ownership. CreateIfNeeded adds a collider and Cleanup removes it, and
// m_HasShape keeps it from being listed twice.
std::vector<Collider*> s_WorldColliders;
} // namespace

template <class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Transfer(m_Enabled, "m_Enabled");
    // Follows the two bools, before a derived class adds its own fields.
    transfer.Align();
}

INSTANTIATE_OBJECT_TRANSFER(Collider);

void Collider::InitializeClass()
{
    // A collider moved below another rigidbody, or out from under one, goes over to it.
    GetMessageHandler().RegisterReceiver(
        kClassID, Messages::kOnTransformChanged, [](Object& self, MessageID, const MessageArgument& argument) {
            auto& collider = static_cast<Collider&>(self);
            if ((argument.AsInt() & Transform::kParentChanged) != 0 && collider.HasShape() &&
                collider.GetAttachedRigidbody() != collider.FindNewAttachedRigidbody(nullptr))
                collider.Recreate();
        });
    // Asked for by whoever changed what the shape is made of: it is built anew from the current values.
    GetMessageHandler().RegisterReceiver(kClassID, Messages::kForceRecreateCollider,
                                         [](Object& self, MessageID, const MessageArgument&) {
                                             auto& collider = static_cast<Collider&>(self);
                                             if (!collider.IsGameObjectActive() || !collider.m_Enabled)
                                                 return;
                                             // Recreate would not do here, since it skips a
                                             // collider without a shape. One that was refused for
                                             // illegal values gets its chance now that they may
                                             // have changed.
                                             collider.Cleanup();
                                             collider.CreateIfNeeded();
                                         });
}

Collider::Collider(MemoryLabel label) : Super(label) {}

Collider::~Collider()
{
    // Does nothing when the collider has already left the world. The derived part is gone by now,
    // so Cleanup must not call the pure virtual functions.
    Cleanup();
}

const std::vector<Collider*>& Collider::GetWorldColliders()
{
    return s_WorldColliders;
}

Transform* Collider::GetTransform() const
{
    const GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

bool Collider::IsGameObjectActive() const
{
    const GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

void Collider::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    if (!IsGameObjectActive() || !m_Enabled)
    {
        Cleanup();
        return;
    }
    // Loading may also reach a collider that is already in the world: its material index and
    // raycast visibility are then refreshed, and CreateIfNeeded below returns at once.
    if (m_HasShape)
    {
        ApplyMaterial();
        SetIsTrigger(m_IsTrigger);
    }
    CreateIfNeeded();
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    m_Material = material;
    if (m_HasShape)
        ApplyMaterial();
}

void Collider::ApplyMaterial()
{
    PhysicMaterial* material = m_Material.Get();
    m_MaterialIndex = material != nullptr ? material->GetKitMaterialIndex() : PhysicsManager::kDefaultMaterialIndex;
}

void Collider::ForgetMaterialIndex(int index)
{
    if (m_MaterialIndex == index)
        m_MaterialIndex = PhysicsManager::kDefaultMaterialIndex;
}

void Collider::Deactivate(DeactivateMode mode)
{
    Super::Deactivate(mode);
    Cleanup();
}

void Collider::WillDestroy()
{
    Cleanup();
}

void Collider::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    // Must be set before CreateIfNeeded, which reads it. When disabling, Cleanup does the work and
    // CreateIfNeeded returns; when enabling, it is the other way round.
    m_Enabled = enabled;
    Cleanup();
    CreateIfNeeded();
}

void Collider::SetIsTrigger(bool isTrigger)
{
    const bool changed = isTrigger != m_IsTrigger;
    // Stored before Recreate, because CreateIfNeeded chooses the kind of collision object by it.
    m_IsTrigger = isTrigger;
    if (!m_HasShape)
        return;
    // A trigger has a collision object of its own that nothing bounces off; a solid shape may join a body.
    if (changed)
    {
        Recreate();
        return;
    }
    // With the value unchanged, only the visibility to raycasts is brought up to the manager's
    // current setting.
    const PhysicsManager* manager = GetPhysicsManager();
    m_HiddenFromRaycasts = isTrigger && manager != nullptr && !manager->GetRaycastsHitTriggers();
}

void Collider::CreateIfNeeded(Rigidbody* ignore)
{
    if (m_HasShape || !IsGameObjectActive() || !m_Enabled)
        return;
    // A refused collider keeps m_HasShape false, so the next call tries again and logs again if
    // the values are still illegal.
    if (!IsShapeValid())
    {
        LogError("This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.",
                 GetInstanceID());
        return;
    }
    const PhysicsManager* manager = GetPhysicsManager();
    m_HiddenFromRaycasts = m_IsTrigger && manager != nullptr && !manager->GetRaycastsHitTriggers();
    // Set and listed before the world is looked up: without a simulation world the collider still
    // counts as present and has its bounds.
    m_HasShape = true;
    s_WorldColliders.push_back(this);
    ApplyMaterial();

    // Recorded for triggers too, and without a world, although neither reaches AttachCollider
    // below.
    m_AttachedBody = FindNewAttachedRigidbody(ignore);
    btDiscreteDynamicsWorld* world = manager != nullptr ? manager->GetKitWorld() : nullptr;
    if (world == nullptr)
        return;
    if (m_AttachedBody != nullptr && !m_IsTrigger)
    {
        m_AttachedBody->AttachCollider(*this);
        return;
    }
    // Triggers and static colliders have collision objects of their own; a trigger on a body follows it.
    m_KitObject = std::make_unique<btCollisionObject>();
    m_KitObject->setCollisionShape(GetKitShape());
    int flags = m_KitObject->getCollisionFlags();
    flags |= m_AttachedBody != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (m_IsTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Its contacts take the friction and bounce of the materials on both sides.
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    m_KitObject->setCollisionFlags(flags);
    m_Owner = {m_AttachedBody, this};
    // The simulation keeps a raw pointer to m_Owner, a member, so the collider must stay at its
    // address while the object is in the world.
    m_KitObject->setUserPointer(&m_Owner);
    // The pose has to be set before the object is added, because the world computes its broadphase
    // bounds from it on entry.
    SyncKitObject();
    world->addCollisionObject(m_KitObject.get());
}

void Collider::Cleanup()
{
    if (!m_HasShape)
        return;
    m_HasShape = false;
    std::erase(s_WorldColliders, this);
    if (m_KitObject != nullptr)
    {
        // The world holds a raw pointer to the object, so it is removed there before it is
        // destroyed. If the manager or its world no longer exists, there is nothing to remove it
        // from.
        if (PhysicsManager* manager = GetPhysicsManager(); manager != nullptr && manager->GetKitWorld() != nullptr)
            manager->GetKitWorld()->removeCollisionObject(m_KitObject.get());
        m_KitObject.reset();
    }
    // Also reached for a trigger on a body, which CreateIfNeeded never passed to AttachCollider.
    if (m_AttachedBody != nullptr)
        m_AttachedBody->DetachCollider(*this);
    m_AttachedBody = nullptr;
    // The shape goes last, after the collision object and the body that may refer to it.
    m_KitShape.reset();
}

void Collider::Recreate(Rigidbody* ignore)
{
    if (!m_HasShape)
        return;
    Cleanup();
    CreateIfNeeded(ignore);
}

Rigidbody* Collider::FindNewAttachedRigidbody(Rigidbody* ignore) const
{
    for (const Transform* transform = GetTransform(); transform != nullptr; transform = transform->GetParent())
    {
        const GameObject* gameObject = transform->GetGameObject();
        auto* body = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody>() : nullptr;
        // A body that is ignored or on an inactive game object does not end the search: with the
        // parent's body ignored, an active grandparent's body is returned.
        if (body != nullptr && body != ignore && gameObject->IsActive())
            return body;
    }
    return nullptr;
}

btCollisionShape* Collider::GetKitShape()
{
    const Vector3f dimensions = GetKitDimensions();
    if (m_KitShape == nullptr || !(dimensions == m_KitDimensions))
    {
        m_KitShape = CreateKitShape();
        m_KitShape->setUserPointer(this);
        m_KitDimensions = dimensions;
        // The assignment above destroyed the old shape, to which the collision object still
        // points.
        if (m_KitObject != nullptr)
            m_KitObject->setCollisionShape(m_KitShape.get());
    }
    return m_KitShape.get();
}

bool Collider::SweepCapsule(const CapsuleSweep& sweep, RaycastHit& hit) const
{
    if (GetTransform() == nullptr || !IsShapeValid())
        return false;
    const btVector3 point1(sweep.point1.x, sweep.point1.y, sweep.point1.z);
    const btVector3 point2(sweep.point2.x, sweep.point2.y, sweep.point2.z);
    const btVector3 axis = point2 - point1;
    // Both the kit and the sweep measure height between the centres of the end spheres. Centres at
    // y = 0.5 and 1.5 with radius 0.5 give height 1, and a capsule 2 tall from end to end.
    const btScalar height = axis.length();
    // The kit's capsule lies along its y axis; a capsule whose centres meet is a sphere.
    std::unique_ptr<btConvexShape> capsule;
    btQuaternion orientation = btQuaternion::getIdentity();
    // Below this length the axis has no usable direction, and dividing by the height could divide
    // by zero.
    if (height > 0.00001f)
    {
        capsule = std::make_unique<btCapsuleShape>(sweep.radius, height);
        btVector3 up(0.0f, 1.0f, 0.0f);
        btVector3 along = axis / height;
        orientation = shortestArcQuatNormalize2(up, along);
    }
    else
    {
        capsule = std::make_unique<btSphereShape>(sweep.radius);
    }
    // The kit places a capsule by its middle, hence the midpoint of the two centres.
    const btVector3 start = (point1 + point2) * 0.5f;
    const btVector3 motion = btVector3(sweep.direction.x, sweep.direction.y, sweep.direction.z) * sweep.distance;
    const btTransform from(orientation, start);
    const btTransform to(orientation, start + motion);

    // A shape made for this call alone, so that clearing its margin does not alter the cached one
    // that the simulation uses.
    std::unique_ptr<btCollisionShape> shape = CreateKitShape();
    shape->setMargin(0.0f);
    const Vector3f position = GetShapePosition();
    const Quaternionf rotation = GetShapeRotation();
    const btTransform pose(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                           btVector3(position.x, position.y, position.z));
    // Never added to a world, so the sweep works from the transform's current pose and needs
    // neither a physics step nor a world.
    btCollisionObject object;
    object.setCollisionShape(shape.get());
    object.setWorldTransform(pose);
    btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
    btCollisionWorld::objectQuerySingle(capsule.get(), from, to, &object, shape.get(), pose, result, 0.0f);
    if (!result.hasHit())
        return false;
    // A hit may come without a usable normal; the direction against the motion then stands in for
    // it.
    const btVector3 normal =
        result.m_hitNormalWorld.length2() > 0.0f ? result.m_hitNormalWorld.normalized() : -motion.normalized();
    hit.point = {result.m_hitPointWorld.x(), result.m_hitPointWorld.y(), result.m_hitPointWorld.z()};
    hit.normal = {normal.x(), normal.y(), normal.z()};
    hit.faceIndex = 0;
    // The fraction runs from 0 to 1 along the motion: 0.25 of a sweep of 4 is a distance of 1.
    hit.distance = result.m_closestHitFraction * sweep.distance;
    hit.barycentric = {};
    hit.collider = const_cast<Collider*>(this);
    return true;
}

Quaternionf Collider::GetShapeRotation() const
{
    const Transform* transform = GetTransform();
    return transform != nullptr ? transform->GetRotation() : Quaternionf::kIdentity;
}

void Collider::SyncKitObject()
{
    // A solid collider that joined a body has no object of its own, so there is nothing to move
    // here.
    if (m_KitObject == nullptr)
        return;
    // Called for its effect: a change of scale alters the dimensions, and the object then gets a
    // new shape before its pose.
    GetKitShape();
    const Vector3f position = GetShapePosition();
    const Quaternionf rotation = GetShapeRotation();
    m_KitObject->setWorldTransform(btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                                               btVector3(position.x, position.y, position.z)));
}

AABB Collider::GetBounds() const
{
    if (m_HasShape)
        return GetShapeBounds();
    const Transform* transform = GetTransform();
    return {transform != nullptr ? transform->GetPosition() : Vector3f::kZero, Vector3f::kZero};
}
