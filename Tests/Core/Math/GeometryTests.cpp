#include "Core/Math/Frustum.h"
#include "Core/Math/Intersection.h"
#include "Core/Math/Polygon.h"
#include "Tests/Support/MathMatchers.h"

using testing::ElementsAre;

namespace
{
const AABB kUnitBox{Vector3f::kZero, Vector3f::kOne};
const Vector3f kSquare[] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};

Plane XAtLeast(float x)
{
    return {Vector3f::kXAxis, -x};
}

FrustumCorners CornersOf(Matrix4x4f projection)
{
    Matrix4x4f::InvertFull(projection, projection);
    FrustumCorners corners;
    ExtractFrustumCorners(projection, corners);
    return corners;
}
} // namespace

TEST(Box, GrowsAroundPointsAndIgnoresEmptyBoxes)
{
    AABB box = kUnitBox;
    box.Encapsulate({3, 0, -5});
    EXPECT_EQ(box, (AABB{{1, 0, -2}, {2, 1, 3}}));

    MinMaxAABB bounds;
    CombineMinMaxAABB(bounds, bounds, {});
    EXPECT_TRUE(bounds.IsEmpty());
    CombineMinMaxAABB(bounds, bounds, {{0, 0, 0}, {1, 1, 1}});
    CombineMinMaxAABB(bounds, {{-1, 0, 0}, {0, 2, 0}}, bounds);
    EXPECT_EQ(bounds, (MinMaxAABB{{-1, 0, 0}, {1, 2, 1}}));

    // Infinity in either corner makes a box empty, whatever the other corner holds.
    const MinMaxAABB halfEmpty{Vector3f::kInfinite, {5, 5, 5}};
    CombineMinMaxAABB(bounds, halfEmpty, {{0, 0, 0}, {1, 1, 1}});
    EXPECT_EQ(bounds, (MinMaxAABB{{0, 0, 0}, {1, 1, 1}}));
}

TEST(Box, CornerBitsChooseThePlusSideOfEachAxis)
{
    BoxCorners corners;
    AABB{{0, 0, 0}, {1, 2, 3}}.GetCorners(corners);
    EXPECT_EQ(corners[0], Vector3f(-1, -2, -3));
    EXPECT_EQ(corners[1], Vector3f(1, -2, -3));
    EXPECT_EQ(corners[2], Vector3f(-1, 2, -3));
    EXPECT_EQ(corners[4], Vector3f(-1, -2, 3));
    EXPECT_EQ(corners[7], Vector3f(1, 2, 3));

    // The slow way is affine too: the matrix's last row, here a w of 2, divides nothing.
    Matrix4x4f halving = Matrix4x4f::kIdentity;
    halving.Get(3, 3) = 2;
    AABB slow;
    TransformAABBSlow(kUnitBox, halving, slow);
    EXPECT_EQ(slow, kUnitBox);
}

TEST(Box, EveryWayOfTransformingAgreesWithTheCorners)
{
    const AABB box{{1, 2, 3}, {1, 2, 4}};
    const Vector3f position{5, -1, 2};
    const Quaternionf rotation = EulerToQuaternion({0.3f, 1, 2});
    AABB fast;
    AABB slow;
    const auto expectAgreement = [&] {
        EXPECT_THAT(fast.center, IsCloseTo(slow.center));
        EXPECT_THAT(fast.extent, IsCloseTo(slow.extent));
    };

    TransformAABBByPositionRotation(box, position, rotation, fast);
    TransformAABBSlow(box, Matrix4x4f().SetTR(position, rotation), slow);
    expectAgreement();
    InverseTransformAABBByPositionRotation(box, position, rotation, fast);
    TransformAABBSlow(box, Matrix4x4f().SetTRInverse(position, rotation), slow);
    expectAgreement();
}

TEST(Intersection, TouchingCountsOnlyForPlanesAndTheInclusiveTest)
{
    const AABB neighbour{{2, 0, 0}, Vector3f::kOne};
    EXPECT_FALSE(IntersectAABBAABB(kUnitBox, neighbour));
    EXPECT_TRUE(IntersectAABBAABBInclusive(kUnitBox, neighbour));
    for (const Vector3f& apart : {Vector3f(3, 0, 0), Vector3f(0, 3, 0), Vector3f(0, 0, 3)})
    {
        EXPECT_FALSE(IntersectAABBAABB(kUnitBox, {apart, Vector3f::kOne})) << apart;
        EXPECT_FALSE(IntersectAABBAABBInclusive(kUnitBox, {apart, Vector3f::kOne})) << apart;
    }
    EXPECT_FALSE(IntersectAABBSphere(kUnitBox, {{4, -5, 0}, 5}));
    EXPECT_TRUE(IntersectAABBSphere(kUnitBox, {{4, -5, 0}, 5.01f}));

    const Plane touched[] = {XAtLeast(1)};
    EXPECT_TRUE(IntersectAABBPlaneBounds(kUnitBox, touched));
    // A plane that faces down its axis reaches the box by the extent all the same.
    const Plane xAtMostMinusHalf[] = {{-Vector3f::kXAxis, -0.5f}};
    EXPECT_TRUE(IntersectAABBPlaneBounds(kUnitBox, xAtMostMinusHalf));
    EXPECT_TRUE(IntersectSpherePlaneBounds({}, 1, touched));
    EXPECT_FALSE(IntersectSpherePlaneBounds({}, 0.9f, touched));

    // The faces of the cube from -1 to 1; the last one, z at most 1, is the one the sphere nears.
    const Plane cube[] = {XAtLeast(-1),           {-Vector3f::kXAxis, 1}, {Vector3f::kYAxis, 1},
                          {-Vector3f::kYAxis, 1}, {Vector3f::kZAxis, 1},  {-Vector3f::kZAxis, 1}};
    EXPECT_TRUE(IntersectSphereFrustum({0, 0, 2}, 1, cube));
    EXPECT_FALSE(IntersectSphereFrustum({0, 0, 2}, 0.9f, cube));
}

TEST(Intersection, TheMaskChoosesWhichPlanesAreTested)
{
    const Plane planes[] = {XAtLeast(0), XAtLeast(5), XAtLeast(-5)};
    EXPECT_FALSE(IntersectAABBPlaneBounds(kUnitBox, planes));
    EXPECT_TRUE(IntersectAABBPlaneBoundsMasked(kUnitBox, planes, 0b101));
    EXPECT_FALSE(IntersectAABBPlaneBoundsMasked(kUnitBox, planes, 0b010));
    EXPECT_TRUE(IntersectAABBPlaneBoundsMasked(kUnitBox, planes, ~0b010u));
    const Plane lastExcludes[] = {XAtLeast(-5), XAtLeast(5)};
    EXPECT_FALSE(IntersectAABBPlaneBoundsMasked(kUnitBox, lastExcludes, 0b10));
}

TEST(Intersection, ASegmentIncludesItsEnds)
{
    Vector3f point;
    EXPECT_TRUE(IntersectSegmentPlane({}, {2, 4, 0}, XAtLeast(2), point));
    EXPECT_FALSE(IntersectSegmentPlane({}, {1, 4, 0}, XAtLeast(2), point));
    EXPECT_FALSE(IntersectSegmentPlane({}, {0, 4, 0}, XAtLeast(0), point));
    EXPECT_EQ(point, Vector3f(2, 4, 0));
    EXPECT_TRUE(IntersectSegmentPlane({2, 1, 0}, {4, 1, 0}, XAtLeast(2), point));
    EXPECT_EQ(point, Vector3f(2, 1, 0));
    // Nearly along the plane, but not within its millionth: it crosses half way.
    EXPECT_TRUE(IntersectSegmentPlane({0, 0, 0}, {1e-4f, 2, 0}, XAtLeast(5e-5f), point));
    EXPECT_THAT(point, IsCloseTo(Vector3f(5e-5f, 1, 0)));
}

TEST(Polygon, ClippingKeepsTheInsideAndCollectsTheCrossings)
{
    PointList out;
    PointList cap;
    EXPECT_TRUE(ClipPolygonAgainstPlane(kSquare, XAtLeast(0), out, cap));
    EXPECT_THAT(out, ElementsAre(kSquare[1], kSquare[2], kSquare[3], kSquare[0]));
    EXPECT_FALSE(ClipPolygonAgainstPlane(kSquare, XAtLeast(3), out, cap));
    EXPECT_FALSE(ClipPolygonAgainstPlane(std::span(kSquare).first(2), XAtLeast(0), out, cap));

    EXPECT_TRUE(ClipPolygonAgainstPlane(kSquare, XAtLeast(1), out, cap));
    EXPECT_THAT(out, ElementsAre(Vector3f(1, 0, 0), kSquare[1], kSquare[2], Vector3f(1, 2, 0)));
    EXPECT_THAT(cap, ElementsAre(Vector3f(1, 0, 0), Vector3f(1, 2, 0)));
}

TEST(Polygon, ProjectedBoundsAreLimitedToTheScreenButNotInDepth)
{
    const std::uint8_t counts[] = {4};
    MinMaxAABB bounds;
    CalculateProjectedPolygonBounds(kSquare, counts, XAtLeast(0.5f), Matrix4x4f().SetTranslate({0, -1.5f, 7}), bounds);
    EXPECT_EQ(bounds, (MinMaxAABB{{0.5f, -1, 7}, {1, 0.5f, 7}}));

    // Each polygon is clipped from its own vertices; far ones widen the depth without bound.
    const Vector3f twoPolygons[] = {kSquare[0],  kSquare[1],     kSquare[2],    kSquare[3],
                                    {1, 3, -20}, {1.5f, 3, -20}, {1, 2.5f, -20}};
    const std::uint8_t twoCounts[] = {4, 3};
    bounds = MinMaxAABB();
    CalculateProjectedPolygonBounds(twoPolygons, twoCounts, XAtLeast(0.5f), Matrix4x4f().SetTranslate({0, -1.5f, 7}),
                                    bounds);
    EXPECT_EQ(bounds, (MinMaxAABB{{0.5f, -1, -13}, {1, 1, 7}}));

    // A triangle first, then a slanted square that reaches far to the left of the screen and deeper.
    const Vector3f triangleThenSquare[] = {{1, 1, 0}, {2, 1, 0},    {1, 2, 0},    {-9, 0, 1},
                                           {2, 0, 1}, {2, 0.5f, 5}, {-9, 0.5f, 5}};
    const std::uint8_t triangleCounts[] = {3, 4};
    bounds = MinMaxAABB();
    CalculateProjectedPolygonBounds(triangleThenSquare, triangleCounts, XAtLeast(-20), Matrix4x4f::kIdentity, bounds);
    EXPECT_EQ(bounds, (MinMaxAABB{{-1, 0, 0}, {1, 1, 5}}));
}

// The near face as a loop, then the far face in the same order, so that corner i and corner i + 4 end one side edge.
TEST(Frustum, CornersComeNearFaceFirstInOneLoopOrder)
{
    EXPECT_THAT(CornersOf(Matrix4x4f().SetOrtho(-2, 2, -3, 3, 1, 5)),
                ElementsAre(IsCloseTo(Vector3f(-2, -3, -1)), IsCloseTo(Vector3f(2, -3, -1)),
                            IsCloseTo(Vector3f(2, 3, -1)), IsCloseTo(Vector3f(-2, 3, -1)),
                            IsCloseTo(Vector3f(-2, -3, -5)), IsCloseTo(Vector3f(2, -3, -5)),
                            IsCloseTo(Vector3f(2, 3, -5)), IsCloseTo(Vector3f(-2, 3, -5))));
}

TEST(Frustum, ACornerWithoutDepthInWIsTheOrigin)
{
    // w = x + 1: the corners on the left have none, the others a w of 2.
    Matrix4x4f matrix = Matrix4x4f::kIdentity;
    matrix.Get(3, 0) = 1;
    FrustumCorners corners;
    ExtractFrustumCorners(matrix, corners);
    for (const int left : {0, 3, 4, 7})
        EXPECT_EQ(corners[left], Vector3f::kZero) << left;
    EXPECT_THAT(corners[1], IsCloseTo(Vector3f(0.5f, -0.5f, -0.5f)));
    EXPECT_THAT(corners[6], IsCloseTo(Vector3f(0.5f, 0.5f, 0.5f)));
}

TEST(Frustum, ASliceLiesBetweenTheNearAndFarFaces)
{
    FrustumCorners corners = CornersOf(Matrix4x4f().SetPerspective(90, 1, 1, 5));
    LerpFrustumCorners(corners, 0.25f, 0.5f, corners);
    EXPECT_THAT(corners[1], IsCloseTo(Vector3f(2, -2, -2)));
    EXPECT_THAT(corners[7], IsCloseTo(Vector3f(-3, 3, -3)));
}

TEST(Frustum, AWideSliceIsBoundedByItsFarFaceAndANarrowOneByAllItsCorners)
{
    Vector3f center;
    float radius = 0;
    FrustumSliceBoundingSphere(CornersOf(Matrix4x4f().SetPerspective(90, 1, 1, 5)), center, radius);
    EXPECT_THAT(center, IsCloseTo(Vector3f(0, 0, -5)));
    EXPECT_NEAR(radius, std::sqrt(50.0f), kMathTolerance);

    const FrustumCorners narrow = CornersOf(Matrix4x4f().SetPerspective(20, 1, 1, 5));
    FrustumSliceBoundingSphere(narrow, center, radius);
    for (const Vector3f& corner : narrow)
        EXPECT_NEAR(Magnitude(corner - center), radius, kMathTolerance);

    // A long left edge of the near face holds the far face's short diagonal.
    FrustumCorners longNearEdge{};
    longNearEdge[0] = {0, -10, 0};
    longNearEdge[3] = {0, 10, 0};
    longNearEdge[5] = {1, 0, 1};
    longNearEdge[7] = {-1, 0.5f, 1};
    FrustumSliceBoundingSphere(longNearEdge, center, radius);
    EXPECT_THAT(center, IsCloseTo(Vector3f::kZero));
    EXPECT_NEAR(radius, 10, kMathTolerance);

    // A near corner a hair outside the far diagonal's sphere: that sphere will not do.
    FrustumCorners justOutside{};
    justOutside[0] = {0, 1.004f, 0};
    justOutside[3] = {0, -0.5f, 0.3f};
    justOutside[5] = {-1, 0, 0};
    justOutside[7] = {1, 0, 0};
    FrustumSliceBoundingSphere(justOutside, center, radius);
    for (const int corner : {0, 3, 5, 7})
        EXPECT_LE(Magnitude(justOutside[corner] - center), radius + kMathTolerance) << corner;
}

TEST(Frustum, TheSphereThroughFourPointsIsAsFarFromEach)
{
    const std::array<Vector3f, 4> points = {Vector3f(1, 0, 0), Vector3f(0, 2, 0), Vector3f(0, 0, 3), Vector3f(1, 1, 1)};
    Vector3f center;
    float radius = 0;
    CircumscribedSphere4(points, center, radius);
    for (const Vector3f& point : points)
        EXPECT_NEAR(Magnitude(point - center), radius, kMathTolerance) << point;
}

TEST(Frustum, WhatLiesInTheBoxIsExtrudedTowardTheLight)
{
    const FrustumCorners corners = CornersOf(Matrix4x4f().SetOrtho(-1, 1, -1, 1, -1, 1));
    std::vector<Vector3f> points;
    ClipFrustumAgainstBoxAndExtrude(corners, -Vector3f::kYAxis, {{5, 5, 5}, {6, 6, 6}}, points);
    EXPECT_TRUE(points.empty());

    ClipFrustumAgainstBoxAndExtrude(corners, -Vector3f::kYAxis, {{0, 0, -4}, {4, 4, 0}}, points);
    MinMaxAABB visible;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2)
    {
        visible.Encapsulate(points[i]);
        EXPECT_THAT(points[i + 1], IsCloseTo(Vector3f(points[i].x, 4, points[i].z)));
    }
    EXPECT_EQ(visible, (MinMaxAABB{{0, 0, -1}, {1, 1, 0}}));

    // A box wholly inside the frustum is found by the faces that its planes cut off.
    const MinMaxAABB inside{{0, 0, -0.5f}, {0.5f, 0.5f, 0}};
    points.clear();
    ClipFrustumAgainstBoxAndExtrude(corners, -Vector3f::kYAxis, inside, points);
    visible = MinMaxAABB();
    for (const Vector3f& point : points)
        visible.Encapsulate(point);
    EXPECT_EQ(visible, inside);
}

// What the frustum keeps of a box is itself a box here: every point the clip gives lies on its surface, and each of
// its corners is given. A light slanting along x leaves the box through the side it meets first.
TEST(Frustum, TheClippedVolumeIsBoundedByItsCornersAndEachLeavesTowardTheLight)
{
    const FrustumCorners corners = CornersOf(Matrix4x4f().SetOrtho(-1, 1, -1, 1, -1, 1));
    const MinMaxAABB box{{0.3f, 0.2f, -4}, {1.1f, 4, 4}};
    const MinMaxAABB kept{{0.3f, 0.2f, -1}, {1, 1, 1}};
    const Vector3f direction{-0.05f, -1, 0};
    std::vector<Vector3f> points;
    ClipFrustumAgainstBoxAndExtrude(corners, direction, box, points);
    ASSERT_EQ(points.size() % 2, 0u) << "every point inside the box leaves it";

    BoxCorners keptCorners;
    kept.GetCorners(keptCorners);
    std::array<bool, 8> isGiven{};
    for (std::size_t i = 0; i < points.size(); i += 2)
    {
        const Vector3f& point = points[i];
        bool isOnSurface = false;
        for (int axis = 0; axis < Vector3f::kComponentCount; ++axis)
        {
            EXPECT_GE(point[axis], kept.min[axis] - kMathTolerance) << point;
            EXPECT_LE(point[axis], kept.max[axis] + kMathTolerance) << point;
            isOnSurface = isOnSurface || std::abs(point[axis] - kept.min[axis]) < kMathTolerance ||
                          std::abs(point[axis] - kept.max[axis]) < kMathTolerance;
        }
        EXPECT_TRUE(isOnSurface) << point;
        for (std::size_t corner = 0; corner < keptCorners.size(); ++corner)
            isGiven[corner] = isGiven[corner] || Magnitude(keptCorners[corner] - point) < kMathTolerance;

        // Towards the light: x grows by 0.05 for each 1 that y rises, until either meets its most.
        const float along = std::min((box.max.x - point.x) / 0.05f, box.max.y - point.y);
        EXPECT_THAT(points[i + 1], IsCloseTo(point - direction * along)) << point;
    }
    EXPECT_THAT(isGiven, testing::Each(true));
}
