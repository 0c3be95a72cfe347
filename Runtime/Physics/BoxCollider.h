// A box in its transform's local space, given by a centre and a size; the collider of every touchable widget. The box
// may be flat in any axis. Queries test it exactly, with no margin. Main thread only.
#pragma once

#include "Physics/Collider.h"

class BoxCollider final : public Collider
{
    DECLARE_OBJECT_CLASS(BoxCollider, Collider)

public:
    explicit BoxCollider(MemoryLabel label) : Super(label) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void ResetDefaults() override;
    // Fits the box to the game object's geometry: twice its local bounds' extent, around their centre.
    void ResetFromContext() override;

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size) { m_Size = size; }

    // |size x lossy scale x 0.5| in each axis.
    Vector3f GetHalfExtents() const;
    // The world position of the centre, scale included.
    Vector3f GetWorldCenter() const;

    bool RaycastShape(const PhysicsRay& ray, float maxDistance, RaycastHit& hit) const override;
    AABB GetShapeBounds() const override;
    bool IsShapeValid() const override;
    Vector3f GetShapePosition() const override { return GetWorldCenter(); }

protected:
    std::unique_ptr<btCollisionShape> CreateKitShape() const override;
    Vector3f GetKitDimensions() const override { return GetHalfExtents(); }

private:
    Vector3f m_Center = Vector3f::kZero;
    Vector3f m_Size = Vector3f::kOne;
};
