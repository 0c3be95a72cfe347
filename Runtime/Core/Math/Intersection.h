// Overlap tests between boxes, spheres, segments and volumes bounded by planes. A test against planes fails
// only when the shape lies wholly outside one of them. Pure functions, for any thread.
#pragma once

#include "Core/Math/AABB.h"
#include "Core/Math/Plane.h"
#include "Core/Math/Sphere.h"

#include <cstdint>
#include <span>

using FrustumPlanes = std::span<const Plane, 6>;

// Touching counts only in the inclusive form.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b);
bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);

// Touching a plane counts as inside.
bool IntersectAABBPlaneBounds(const AABB& box, std::span<const Plane> planes);
bool IntersectAABBFrustum(const AABB& box, FrustumPlanes planes);
// Tests plane i only when bit i of `mask` is set.
bool IntersectAABBPlaneBoundsMasked(const AABB& box, std::span<const Plane> planes, std::uint32_t mask);
bool IntersectSpherePlaneBounds(const Vector3f& center, float radius, std::span<const Plane> planes);
bool IntersectSphereFrustum(const Vector3f& center, float radius, FrustumPlanes planes);

// The ends belong to the segment; one nearly parallel to the plane misses. A miss leaves `point` alone.
bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& point);
