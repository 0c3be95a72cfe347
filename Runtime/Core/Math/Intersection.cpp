/*
 * Finds overlaps by comparing distances with reaches: two boxes by their centres on each axis, a
 * box or sphere against planes by the signed distance of its centre plus how far it extends along
 * the normal. The frustum forms only pass six planes on to the general ones.
 */
#include "Core/Math/Intersection.h"

namespace
{
constexpr float kParallelEpsilon = 1e-6f;

// The dot product is the box's reach along the normal: normal (0.6, 0.8, 0) and extent (1, 1, 1)
// give 1.4, so a centre at distance -2 yields -0.6, outside.
bool IsOutside(const AABB& box, const Plane& plane)
{
    return plane.GetDistanceToPoint(box.center) + Dot(Abs(plane.normal), box.extent) < 0.0f;
}
} // namespace

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    const Vector3f apart = Abs(a.center - b.center);
    const Vector3f reach = a.extent + b.extent;
    return apart.x < reach.x && apart.y < reach.y && apart.z < reach.z;
}

bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b)
{
    const Vector3f apart = Abs(a.center - b.center);
    const Vector3f reach = a.extent + b.extent;
    return apart.x <= reach.x && apart.y <= reach.y && apart.z <= reach.z;
}

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere)
{
    return SqrDistanceToAABB(sphere.center, box) < sphere.radius * sphere.radius;
}

bool IntersectAABBPlaneBounds(const AABB& box, std::span<const Plane> planes)
{
    return std::ranges::none_of(planes, [&](const Plane& plane) { return IsOutside(box, plane); });
}

bool IntersectAABBFrustum(const AABB& box, FrustumPlanes planes)
{
    return IntersectAABBPlaneBounds(box, planes);
}

bool IntersectAABBPlaneBoundsMasked(const AABB& box, std::span<const Plane> planes, std::uint32_t mask)
{
    // Ends once no set bits remain: mask 4 skips planes 0 and 1, then tests plane 2.
    for (std::size_t i = 0; i < planes.size() && mask != 0; ++i, mask >>= 1)
    {
        if ((mask & 1) != 0 && IsOutside(box, planes[i]))
            return false;
    }
    return true;
}

bool IntersectSpherePlaneBounds(const Vector3f& center, float radius, std::span<const Plane> planes)
{
    return std::ranges::none_of(planes,
                                [&](const Plane& plane) { return plane.GetDistanceToPoint(center) + radius < 0.0f; });
}

bool IntersectSphereFrustum(const Vector3f& center, float radius, FrustumPlanes planes)
{
    return IntersectSpherePlaneBounds(center, radius, planes);
}

bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& point)
{
    // With a at distance 3 and b at -1, approach is -4 and t is 0.75. A segment of no length gives
    // 0 and misses.
    const float approach = Dot(b - a, plane.normal);
    if (std::abs(approach) < kParallelEpsilon)
        return false;

    const float t = -plane.GetDistanceToPoint(a) / approach;
    const bool hit = t >= 0.0f && t <= 1.0f;
    if (hit)
        point = Lerp(a, b, t);
    return hit;
}
