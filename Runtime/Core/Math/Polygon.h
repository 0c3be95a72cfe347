// Clipping and measuring of convex polygons. Pure functions, for any thread.
#pragma once

#include "Core/Math/AABB.h"
#include "Core/Math/Plane.h"

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <span>
#include <vector>

using PointList = std::pmr::vector<Vector3f>;

// Stack memory for the working lists of one clipping operation, so that ordinary inputs allocate nothing and
// large ones still fit. It must outlive the lists made on it.
class ClippingArena : public std::pmr::monotonic_buffer_resource
{
public:
    ClippingArena() : monotonic_buffer_resource(m_Buffer, sizeof(m_Buffer)) {}

private:
    static constexpr std::size_t kSize = 16 * 1024;

    std::byte m_Buffer[kSize];
};

float TriangleArea3D(const Vector3f& a, const Vector3f& b, const Vector3f& c);

// Replaces `out` by the part of the polygon inside the plane and answers whether there is any. The points where
// edges cross the plane are also appended to `cap`. Fewer than three vertices clip to nothing.
bool ClipPolygonAgainstPlane(std::span<const Vector3f> polygon, const Plane& plane, PointList& out, PointList& cap);

// Clips the polygons, whose vertices lie back to back, projects what is left and grows `bounds` by it. Then
// limits x and y to the screen, -1..1.
void CalculateProjectedPolygonBounds(std::span<const Vector3f> vertices, std::span<const std::uint8_t> vertexCounts,
                                     const Plane& clipPlane, const Matrix4x4f& projection, MinMaxAABB& bounds);
