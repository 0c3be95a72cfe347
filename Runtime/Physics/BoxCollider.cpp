/*
 * Derives a box's world size, centre, bounds and simulation shape from its stored centre and size
 * and its transform. The results are computed anew at each call, so they follow the transform
 * without any notice of a change. GetHalfExtents and GetWorldCenter are the common source: the
 * validity check, the bounds and the ray test build on both, and the simulation shape on the
 * first.
 */
#include "Physics/BoxCollider.h"

#include "Core/Math/Matrix3x3f.h"
#include "Core/Math/Quaternionf.h"
#include "Objects/GameObject.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transform.h"
#include "Physics/GameObjectLocalBounds.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

template <class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    Super::Transfer(transfer);
    transfer.Align();
    // Size goes before centre, the reverse of the order in which the members are declared.
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_Center, "m_Center");
}

INSTANTIATE_OBJECT_TRANSFER(BoxCollider);

void BoxCollider::ResetDefaults()
{
    m_Center = Vector3f::kZero;
    m_Size = Vector3f::kOne;
}

void BoxCollider::ResetFromContext()
{
    AABB bounds;
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && GetGameObjectLocalBounds(*gameObject, bounds))
    {
        m_Size = bounds.extent * 2.0f;
        m_Center = bounds.center;
        return;
    }
    // Without a game object or measurable bounds, the box becomes a unit cube around the local
    // origin.
    ResetDefaults();
}

Vector3f BoxCollider::GetHalfExtents() const
{
    const Transform* transform = GetTransform();
    const Vector3f scale = transform != nullptr ? transform->GetLossyScale() : Vector3f::kOne;
    // Abs keeps mirrored objects usable: size (2, 1, 0) under scale (-3, 1, 1) gives (3, 0.5, 0).
    return Abs(Scale(m_Size, scale) * 0.5f);
}

Vector3f BoxCollider::GetWorldCenter() const
{
    const Transform* transform = GetTransform();
    return transform != nullptr ? transform->TransformPointThroughHierarchy(m_Center) : m_Center;
}

bool BoxCollider::IsShapeValid() const
{
    const Vector3f half = GetHalfExtents();
    const Vector3f center = GetWorldCenter();
    for (int axis = 0; axis < 3; ++axis)
    {
        // Rejects just infinities and NaN; a zero side passes, as a flat box is allowed.
        if (!std::isfinite(half[axis]) || !std::isfinite(center[axis]))
            return false;
    }
    return true;
}

AABB BoxCollider::GetShapeBounds() const
{
    const Transform* transform = GetTransform();
    const Quaternionf rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::kIdentity;
    Matrix3x3f matrix;
    QuaternionToMatrix3x3(rotation, matrix);
    const Vector3f half = GetHalfExtents();
    Vector3f extent;
    for (int row = 0; row < 3; ++row)
    {
        // Each world axis collects the share of every box axis that points along it. Half extents
        // (2, 1, 1) turned 45 degrees about z reach about 2.12 in x and y and 1 in z.
        for (int column = 0; column < 3; ++column)
            extent[row] += std::fabs(matrix.Get(row, column)) * half[column];
    }
    return {GetWorldCenter(), extent};
}

bool BoxCollider::RaycastShape(const PhysicsRay& ray, float maxDistance, RaycastHit& hit) const
{
    const Transform* transform = GetTransform();
    if (transform == nullptr)
        return false;
    // In the box's own unscaled frame the box is [-half, half] on each axis.
    const Quaternionf rotation = transform->GetRotation();
    const Quaternionf inverse = Conjugate(rotation);
    const Vector3f half = GetHalfExtents();
    // The rotation keeps lengths, so distances found in the box's frame hold in the world too.
    const Vector3f origin = RotateVector(inverse, ray.origin - GetWorldCenter());
    const Vector3f direction = RotateVector(inverse, ray.direction);

    bool inside = true;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis)
    {
        if (std::fabs(origin[axis]) > half[axis])
            inside = false;
        // A ray parallel to this pair of faces either misses or is not limited by them; dividing
        // by the zero would give infinities or NaN.
        if (direction[axis] == 0.0f)
        {
            if (std::fabs(origin[axis]) > half[axis])
                return false;
            continue;
        }
        float near = (-half[axis] - origin[axis]) / direction[axis];
        float far = (half[axis] - origin[axis]) / direction[axis];
        if (near > far)
            std::swap(near, far);
        // The ray is in the box once it has passed the last of the near faces, and that face gives
        // the normal. From (-3, 0, 0) along +x at half extents of 1, enter is 2, exit is 4 and the
        // normal is -x.
        if (near > enter)
        {
            enter = near;
            enterAxis = axis;
        }
        exit = std::min(exit, far);
    }
    // An origin on the surface counts as inside and misses; a negative enter means that the box
    // lies behind the ray.
    if (inside || enterAxis < 0 || enter > exit || enter < 0.0f || enter > maxDistance)
        return false;

    Vector3f localNormal;
    localNormal[enterAxis] = direction[enterAxis] > 0.0f ? -1.0f : 1.0f;
    hit.point = ray.origin + ray.direction * enter;
    hit.normal = RotateVector(rotation, localNormal);
    hit.faceIndex = 0;
    hit.distance = enter;
    hit.barycentric = {};
    hit.collider = const_cast<BoxCollider*>(this);
    return true;
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateKitShape() const
{
    // The shape is centred on its own origin. The box's centre reaches the simulation through
    // GetShapePosition, so moving it needs no new shape.
    const Vector3f half = GetHalfExtents();
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // A flat box keeps its exact size: the collision margin may not exceed its thinnest side.
    const float thinnest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(box->getMargin(), thinnest));
    return box;
}
