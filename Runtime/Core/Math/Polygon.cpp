/*
 * Clips a convex polygon edge by edge, and uses that to bound several projected polygons. Clipping
 * comes before projecting, so points outside the plane do not widen the bounds.
 */
#include "Core/Math/Polygon.h"

#include "Core/Math/Intersection.h"

namespace
{
constexpr std::size_t kFewestVertices = 3;
} // namespace

float TriangleArea3D(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return 0.5f * Magnitude(Cross(b - a, c - a));
}

bool ClipPolygonAgainstPlane(std::span<const Vector3f> polygon, const Plane& plane, PointList& out, PointList& cap)
{
    // `polygon` must not view `out`, which is emptied before the vertices are read.
    out.clear();
    if (polygon.size() < kFewestVertices)
        return false;

    for (std::size_t i = 0; i < polygon.size(); ++i)
    {
        const Vector3f& from = polygon[i];
        const Vector3f& to = polygon[(i + 1) % polygon.size()];
        const bool fromOutside = plane.GetDistanceToPoint(from) < 0.0f;
        const bool toOutside = plane.GetDistanceToPoint(to) < 0.0f;

        // The crossing goes in before the edge's end, which keeps the outline in order. A triangle
        // with A outside becomes crossing, B, C, crossing.
        Vector3f crossing;
        if (fromOutside != toOutside && IntersectSegmentPlane(from, to, plane, crossing))
        {
            out.push_back(crossing);
            cap.push_back(crossing);
        }
        if (!toOutside)
            out.push_back(to);
    }
    return !out.empty();
}

void CalculateProjectedPolygonBounds(std::span<const Vector3f> vertices, std::span<const std::uint8_t> vertexCounts,
                                     const Plane& clipPlane, const Matrix4x4f& projection, MinMaxAABB& bounds)
{
    // Declared before the lists, so it is destroyed after them.
    ClippingArena arena;
    PointList clipped(&arena);
    PointList unusedCap(&arena);
    // The counts must not add up to more than `vertices` holds.
    for (const std::size_t count : vertexCounts)
    {
        ClipPolygonAgainstPlane(vertices.first(count), clipPlane, clipped, unusedCap);
        vertices = vertices.subspan(count);
        for (const Vector3f& point : clipped)
            bounds.Encapsulate(projection.PerspectiveMultiplyPoint3(point));
    }
    bounds.min = Max(bounds.min, {-1.0f, -1.0f, -kInfinity});
    bounds.max = Min(bounds.max, {1.0f, 1.0f, kInfinity});
}
