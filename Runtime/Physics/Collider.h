// The base of the physics shape components. A collider is in the physics world while its game object is active and
// it is enabled; only then do queries see it. Its shape follows its transform at every query, so a move made in the
// same frame counts at once, without a physics step. Main thread only.
#pragma once

#include "Core/Math/AABB.h"
#include "Core/Math/Quaternionf.h"
#include "Objects/Component.h"
#include "Objects/PPtr.h"
#include "Physics/KitOwner.h"
#include "Physics/PhysicMaterial.h"
#include "Physics/RaycastHit.h"

#include <memory>
#include <vector>

class btCollisionObject;
class btCollisionShape;
class Rigidbody;
class Transform;

class Collider : public Component
{
    DECLARE_ABSTRACT_OBJECT_CLASS(Collider, Component)

public:
    explicit Collider(MemoryLabel label);

    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(LoadMode mode) override;
    void Deactivate(DeactivateMode mode) override;
    void WillDestroy() override;

    bool GetEnabled() const { return m_Enabled; }
    // Takes the collider out of the world and puts it back, when the value changes.
    void SetEnabled(bool enabled);
    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool isTrigger);
    PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
    // The surface takes the material's friction and bounce at once; one that resolves to nothing takes the default.
    void SetMaterial(PPtr<PhysicMaterial> material);
    // The entry of the physics manager's material table that the shape's contacts use, chosen when the shape is made.
    int GetMaterialIndex() const { return m_MaterialIndex; }
    // The table's entry `index` is given back and may go to another material: a shape that used it takes the default.
    void ForgetMaterialIndex(int index);

    // Whether the collider is in the world now.
    bool HasShape() const { return m_HasShape; }
    // A trigger made while raycasts ignored triggers stays invisible to them until it is made again.
    bool IsHiddenFromRaycasts() const { return m_HiddenFromRaycasts; }

    // The shape's world bounds; without a shape, zero extent at the transform's position.
    AABB GetBounds() const;

    // Fills `hit` when the ray enters the shape within `maxDistance`. A ray that starts inside misses.
    virtual bool RaycastShape(const PhysicsRay& ray, float maxDistance, RaycastHit& hit) const = 0;
    // Fills `hit` when the swept capsule meets the shape, at the shape's pose from its transform now; the distance is
    // how far the capsule went. The shape is exact, with no collision margin.
    bool SweepCapsule(const CapsuleSweep& sweep, RaycastHit& hit) const;
    virtual AABB GetShapeBounds() const = 0;
    // Whether the shape's values are usable; an unusable one makes no shape.
    virtual bool IsShapeValid() const = 0;

    // Puts the collider in the world when its game object is active, it is enabled and it has no shape yet. The
    // shape joins the nearest active rigidbody at or above the collider, other than `ignore`; a collider without one,
    // and every trigger, has a collision object of its own.
    void CreateIfNeeded(Rigidbody* ignore = nullptr);
    void Cleanup();
    // Out of the world and back, when it is in it.
    void Recreate(Rigidbody* ignore = nullptr);

    // Null for a static collider and without a shape.
    Rigidbody* GetAttachedRigidbody() const { return m_AttachedBody; }
    // The rigidbody of the collider's game object, or else of its nearest ancestor, when that game object is active.
    Rigidbody* FindNewAttachedRigidbody(Rigidbody* ignore) const;

    // The simulation's shape, made again when the collider's dimensions changed. Null without a world.
    btCollisionShape* GetKitShape();
    // The shape's pose in the world, from the transform.
    virtual Vector3f GetShapePosition() const = 0;
    Quaternionf GetShapeRotation() const;
    // Moves the collider's own collision object to its transform's pose.
    void SyncKitObject();

    // Every collider in the world, in the order they entered it.
    static const std::vector<Collider*>& GetWorldColliders();

protected:
    ~Collider() override;
    // Null while detached.
    Transform* GetTransform() const;

    // A new shape of the simulation for the collider's current dimensions, which GetKitDimensions tells apart.
    virtual std::unique_ptr<btCollisionShape> CreateKitShape() const = 0;
    virtual Vector3f GetKitDimensions() const = 0;

private:
    bool IsGameObjectActive() const;
    void ApplyMaterial();

    Rigidbody* m_AttachedBody = nullptr;
    std::unique_ptr<btCollisionShape> m_KitShape;
    Vector3f m_KitDimensions;
    std::unique_ptr<btCollisionObject> m_KitObject;
    KitOwner m_Owner;

    PPtr<PhysicMaterial> m_Material;
    bool m_IsTrigger = false;
    bool m_Enabled = true;
    bool m_HasShape = false;
    bool m_HiddenFromRaycasts = false;
    int m_MaterialIndex = 0;
};
