// Axis-aligned boxes. `AABB` is a centre and half sizes, the form that is stored, transformed and tested;
// `MinMaxAABB` is two opposite corners, the form that is grown. Plain values.
#pragma once

#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Quaternionf.h"
#include "Core/Math/Vector3f.h"

#include <array>

using BoxCorners = std::array<Vector3f, 8>;

struct AABB
{
    Vector3f center;
    Vector3f extent;

    static const AABB kZero;

    constexpr bool operator==(const AABB&) const = default;

    constexpr Vector3f GetMin() const { return center - extent; }
    constexpr Vector3f GetMax() const { return center + extent; }

    // Bits 0, 1 and 2 of a corner's index choose the upper side in x, y and z.
    void GetCorners(BoxCorners& corners) const;
    void Encapsulate(const Vector3f& point);

    static constexpr const char* GetTypeString() { return "AABB"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(center, "m_Center");
        transfer.Transfer(extent, "m_Extent");
    }
};

inline constexpr AABB AABB::kZero{};

// Empty unless given.
struct MinMaxAABB
{
    Vector3f min = Vector3f::kInfinite;
    Vector3f max = -Vector3f::kInfinite;

    constexpr bool operator==(const MinMaxAABB&) const = default;

    constexpr bool IsEmpty() const { return min == Vector3f::kInfinite || max == -Vector3f::kInfinite; }
    constexpr AABB ToAABB() const { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    // A loop around the face at min.z, starting at `min` and going along x, then the same loop at max.z.
    void GetCorners(BoxCorners& corners) const;
    constexpr void Encapsulate(const Vector3f& point)
    {
        min = Min(min, point);
        max = Max(max, point);
    }
};

// In the following, `out` may be an input.

// The union. Empty boxes add nothing.
void CombineMinMaxAABB(MinMaxAABB& out, const MinMaxAABB& a, const MinMaxAABB& b);

// The smallest axis-aligned box around the transformed one. The slow form finds it from the eight corners.
void TransformAABB(const AABB& box, const Matrix4x4f& matrix, AABB& out);
void TransformAABBSlow(const AABB& box, const Matrix4x4f& matrix, AABB& out);
void TransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out);
void InverseTransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation,
                                            AABB& out);

// Zero for a point inside.
float SqrDistanceToAABB(const Vector3f& point, const AABB& box);
