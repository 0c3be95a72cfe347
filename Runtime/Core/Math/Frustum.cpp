/*
 * Derives the corners of a view frustum, cuts slices from it, fits spheres round them and collects
 * the points that bound its shadow casters. The functions rely on one corner order, near face
 * first, in which corners four apart share a side edge. For shadow casters the frustum becomes six
 * polygons, which are clipped by one box plane after another and stay a closed solid until the
 * last cut; each remaining vertex is then followed back to the side of the box.
 */
#include "Core/Math/Frustum.h"

#include "Core/Math/Polygon.h"
#include "Core/Math/Vector4f.h"

#include <optional>

namespace
{
constexpr int kCornersPerFace = 4;
constexpr float kLongestRay = 1e30f;
constexpr float kParallelEpsilon = 1e-10f;

// Near, far, left, right, bottom, top.
constexpr int kFaces[][kCornersPerFace] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4},
                                           {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};

using Polygons = std::pmr::vector<PointList>;

// Tries the sphere that has `a` and `b` as a diameter.
bool FitSphereOnDiameter(const Vector3f& a, const Vector3f& b, const std::array<Vector3f, 2>& others, Vector3f& center,
                         float& radius)
{
    center = (a + b) * 0.5f;
    const float sqrRadius = SqrMagnitude(a - center);
    // Centre and radius are written even when the fit fails, so the caller has to replace them
    // then. A point exactly on the sphere counts as inside.
    radius = std::sqrt(sqrRadius);
    return std::ranges::none_of(others,
                                [&](const Vector3f& point) { return SqrMagnitude(point - center) > sqrRadius; });
}

double GetDeterminantOfColumns(const std::array<Vector4f, Matrix4x4f::kSize>& columns)
{
    Matrix4x4f matrix;
    for (int column = 0; column < Matrix4x4f::kSize; ++column)
    {
        for (int row = 0; row < Matrix4x4f::kSize; ++row)
            matrix.Get(row, column) = columns[column][row];
    }
    return matrix.GetDeterminant();
}

void AddFaces(const FrustumCorners& corners, Polygons& polygons)
{
    for (const auto& face : kFaces)
    {
        PointList& polygon = polygons.emplace_back();
        for (const int corner : face)
            polygon.push_back(corners[corner]);
    }
}

void ClipToBox(Polygons& polygons, const MinMaxAABB& box)
{
    const std::array<Plane, 6> planes = {{{Vector3f::kYAxis, -box.min.y},
                                          {-Vector3f::kYAxis, box.max.y},
                                          {Vector3f::kXAxis, -box.min.x},
                                          {-Vector3f::kXAxis, box.max.x},
                                          {Vector3f::kZAxis, -box.min.z},
                                          {-Vector3f::kZAxis, box.max.z}}};
    // Both buffers take the polygons' allocator because the swap below needs equal allocators; pmr
    // vectors do not exchange theirs.
    PointList clipped(polygons.get_allocator());
    PointList cap(polygons.get_allocator());
    for (const Plane& plane : planes)
    {
        cap.clear();
        for (PointList& polygon : polygons)
        {
            ClipPolygonAgainstPlane(polygon, plane, clipped, cap);
            polygon.swap(clipped);
        }
        // The cap closes the cut for the planes to come. After the last it would only repeat vertices.
        if (&plane != &planes.back())
            polygons.push_back(cap);
        // Drops polygons that this plane cut away entirely, and the empty cap of a plane that cut
        // nothing.
        std::erase_if(polygons, [](const PointList& polygon) { return polygon.empty(); });
    }
}

std::optional<Vector3f> FindRayExit(const Vector3f& origin, const Vector3f& direction, const MinMaxAABB& box)
{
    // Starting at 0 rules out a box that lies wholly behind the origin.
    float entry = 0.0f;
    float exit = kLongestRay;
    for (int axis = 0; axis < Vector3f::kComponentCount; ++axis)
    {
        const float toMin = box.min[axis] - origin[axis];
        const float toMax = box.max[axis] - origin[axis];
        if (std::abs(direction[axis]) > kParallelEpsilon)
        {
            // The braces matter: this form of minmax returns values, while the form with two
            // arguments would return references to temporaries that are already gone.
            const auto [nearSide, farSide] = std::minmax({toMin / direction[axis], toMax / direction[axis]});
            entry = std::max(entry, nearSide);
            exit = std::min(exit, farSide);
        }
        else if (toMin > 0.0f || toMax < 0.0f)
        {
            return std::nullopt;
        }
    }
    if (entry > exit)
        return std::nullopt;
    // In a box from -1 to 1 on each axis, a ray from the centre along z has x and y skipped as
    // parallel, exit = 1, and leaves at (0, 0, 1).
    return origin + direction * exit;
}
} // namespace

void ExtractFrustumCorners(const Matrix4x4f& inverseViewProjection, FrustumCorners& corners)
{
    const MinMaxAABB deviceCube{-Vector3f::kOne, Vector3f::kOne};
    deviceCube.GetCorners(corners);
    for (Vector3f& corner : corners)
        corner = inverseViewProjection.PerspectiveMultiplyPoint3(corner);
}

void LerpFrustumCorners(const FrustumCorners& corners, float nearFraction, float farFraction, FrustumCorners& out)
{
    for (int i = 0; i < kCornersPerFace; ++i)
    {
        // Both ends are copied before anything is written, so `out` may be the same array as
        // `corners`.
        const Vector3f nearEnd = corners[i];
        const Vector3f farEnd = corners[i + kCornersPerFace];
        out[i] = Lerp(nearEnd, farEnd, nearFraction);
        out[i + kCornersPerFace] = Lerp(nearEnd, farEnd, farFraction);
    }
}

void FrustumSliceBoundingSphere(const FrustumCorners& corners, Vector3f& center, float& radius)
{
    // The left edge of the near face and a diagonal of the far one.
    const std::array<Vector3f, 4> points = {corners[0], corners[3], corners[5], corners[7]};
    const auto& [nearA, nearB, farA, farB] = points;
    // The smaller spheres are tried first. With a far face of 6 by 8 and a near face of 3 by 4 on
    // one axis, the far diagonal gives radius 5: at depth 4 the near corners fit, as 16 + 6.25 <=
    // 25, but at depth 5 they do not.
    if (!FitSphereOnDiameter(farA, farB, {nearA, nearB}, center, radius) &&
        !FitSphereOnDiameter(nearA, nearB, {farA, farB}, center, radius))
    {
        CircumscribedSphere4(points, center, radius);
    }
}

void CircumscribedSphere4(const std::array<Vector3f, 4>& points, Vector3f& center, float& radius)
{
    const auto& [p, q, r, s] = points;
    const Vector4f x{p.x, q.x, r.x, s.x};
    const Vector4f y{p.y, q.y, r.y, s.y};
    const Vector4f z{p.z, q.z, r.z, s.z};
    const Vector4f squares{SqrMagnitude(p), SqrMagnitude(q), SqrMagnitude(r), SqrMagnitude(s)};
    const Vector4f ones{1.0f, 1.0f, 1.0f, 1.0f};

    // Each point obeys |p|^2 = 2 * dot(center, p) - offset, with offset = |center|^2 - radius^2,
    // and Cramer's rule solves the four equations. The divisor is zero for points in one plane.
    // Reordering the points flips the sign of every determinant, which cancels out.
    const double volume = GetDeterminantOfColumns({x, y, z, ones});
    const double centerX = GetDeterminantOfColumns({squares, y, z, ones}) * 0.5 / volume;
    const double centerY = GetDeterminantOfColumns({x, squares, z, ones}) * 0.5 / volume;
    const double centerZ = GetDeterminantOfColumns({x, y, squares, ones}) * 0.5 / volume;
    const double offset = GetDeterminantOfColumns({squares, x, y, z}) / volume;
    center = {static_cast<float>(centerX), static_cast<float>(centerY), static_cast<float>(centerZ)};
    radius = static_cast<float>(std::sqrt(centerX * centerX + centerY * centerY + centerZ * centerZ - offset));
}

void ClipFrustumAgainstBoxAndExtrude(const FrustumCorners& corners, const Vector3f& direction, const MinMaxAABB& box,
                                     std::vector<Vector3f>& points)
{
    // Declared before the polygons so that it outlives them.
    ClippingArena arena;
    Polygons polygons(&arena);
    AddFaces(corners, polygons);
    ClipToBox(polygons, box);

    std::size_t vertexCount = 0;
    for (const PointList& polygon : polygons)
        vertexCount += polygon.size();
    // Room for a vertex and its exit point each. A frustum wholly inside the box has 6 faces of 4
    // vertices, so up to 48 points; corners shared by faces are repeated.
    points.reserve(points.size() + 2 * vertexCount);

    for (const PointList& polygon : polygons)
    {
        for (const Vector3f& vertex : polygon)
        {
            points.push_back(vertex);
            if (const std::optional<Vector3f> exit = FindRayExit(vertex, -direction, box))
                points.push_back(*exit);
        }
    }
}
