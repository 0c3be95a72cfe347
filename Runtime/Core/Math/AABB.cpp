/*
 * Converts, grows and transforms axis-aligned boxes. The quick transform moves the centre and
 * rebuilds the half sizes from the matrix's axes; the slow one gathers eight moved corners in a
 * box that starts empty. The position and rotation forms build on the quick one.
 */
#include "Core/Math/AABB.h"

namespace
{
// Each half axis counts in both directions, so the absolute parts add up. Half sizes (1, 1, 0)
// turned by 45 degrees about z give about (1.41, 1.41, 0).
Vector3f TransformExtent(const Vector3f& extent, const Matrix4x4f& matrix)
{
    return Abs(matrix.GetAxis(0) * extent.x) + Abs(matrix.GetAxis(1) * extent.y) + Abs(matrix.GetAxis(2) * extent.z);
}
} // namespace

void AABB::GetCorners(BoxCorners& corners) const
{
    const Vector3f low = GetMin();
    const Vector3f high = GetMax();
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        for (int axis = 0; axis < Vector3f::kComponentCount; ++axis)
            corners[i][axis] = (i >> axis) & 1 ? high[axis] : low[axis];
    }
}

void AABB::Encapsulate(const Vector3f& point)
{
    MinMaxAABB bounds{GetMin(), GetMax()};
    bounds.Encapsulate(point);
    *this = bounds.ToAABB();
}

void MinMaxAABB::GetCorners(BoxCorners& corners) const
{
    corners = {{{min.x, min.y, min.z},
                {max.x, min.y, min.z},
                {max.x, max.y, min.z},
                {min.x, max.y, min.z},
                {min.x, min.y, max.z},
                {max.x, min.y, max.z},
                {max.x, max.y, max.z},
                {min.x, max.y, max.z}}};
}

void CombineMinMaxAABB(MinMaxAABB& out, const MinMaxAABB& a, const MinMaxAABB& b)
{
    // Built apart, since `out` may be `a` or `b`. An empty box's corners are infinite and would
    // stretch the result without end.
    MinMaxAABB combined = a.IsEmpty() ? MinMaxAABB() : a;
    if (!b.IsEmpty())
    {
        combined.Encapsulate(b.min);
        combined.Encapsulate(b.max);
    }
    out = combined;
}

void TransformAABB(const AABB& box, const Matrix4x4f& matrix, AABB& out)
{
    out = {matrix.MultiplyPoint3(box.center), TransformExtent(box.extent, matrix)};
}

void TransformAABBSlow(const AABB& box, const Matrix4x4f& matrix, AABB& out)
{
    BoxCorners corners;
    box.GetCorners(corners);
    MinMaxAABB bounds;
    for (const Vector3f& corner : corners)
        bounds.Encapsulate(matrix.MultiplyPoint3(corner));
    out = bounds.ToAABB();
}

void TransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    TransformAABB(box, Matrix4x4f().SetTR(position, rotation), out);
}

void InverseTransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation,
                                            AABB& out)
{
    // Undoes the move before the turn. The conjugate is the inverse only for a unit quaternion.
    TransformAABBByPositionRotation({box.center - position, box.extent}, Vector3f::kZero, Conjugate(rotation), out);
}

float SqrDistanceToAABB(const Vector3f& point, const AABB& box)
{
    // An axis on which the point lies within the box goes negative and is cut to zero. With half
    // sizes of 1, an offset of (3, 0.5, 0) leaves (2, 0, 0), hence 4.
    return SqrMagnitude(Max(Abs(point - box.center) - box.extent, Vector3f::kZero));
}
