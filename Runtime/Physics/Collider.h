// The base of the physics shape components. A collider is in the physics world while its game object is active and
// it is enabled; only then do queries see it. Its shape follows its transform at every query, so a move made in the
// same frame counts at once, without a physics step. Main thread only.
#pragma once

#include "Core/Math/AABB.h"
#include "Objects/Component.h"
#include "Physics/RaycastHit.h"

#include <vector>

class Transform;

class Collider : public Component
{
    DECLARE_ABSTRACT_OBJECT_CLASS(Collider, Component)

public:
    explicit Collider(MemoryLabel label) : Super(label) {}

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

    // Whether the collider is in the world now.
    bool HasShape() const { return m_HasShape; }
    // A trigger made while raycasts ignored triggers stays invisible to them until it is made again.
    bool IsHiddenFromRaycasts() const { return m_HiddenFromRaycasts; }

    // The shape's world bounds; without a shape, zero extent at the transform's position.
    AABB GetBounds() const;

    // Fills `hit` when the ray enters the shape within `maxDistance`. A ray that starts inside misses.
    virtual bool RaycastShape(const PhysicsRay& ray, float maxDistance, RaycastHit& hit) const = 0;
    virtual AABB GetShapeBounds() const = 0;
    // Whether the shape's values are usable; an unusable one makes no shape.
    virtual bool IsShapeValid() const = 0;

    // Puts the collider in the world when its game object is active, it is enabled and it has no shape yet.
    void CreateIfNeeded();
    void Cleanup();

    // Every collider in the world, in the order they entered it.
    static const std::vector<Collider*>& GetWorldColliders();

protected:
    ~Collider() override;
    // Null while detached.
    Transform* GetTransform() const;

private:
    bool IsGameObjectActive() const;

    bool m_IsTrigger = false;
    bool m_Enabled = true;
    bool m_HasShape = false;
    bool m_HiddenFromRaycasts = false;
};
