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
}

TEST(Intersection, ASegmentIncludesItsEnds)
{
    Vector3f point;
    EXPECT_TRUE(IntersectSegmentPlane({}, {2, 4, 0}, XAtLeast(2), point));
    EXPECT_FALSE(IntersectSegmentPlane({}, {1, 4, 0}, XAtLeast(2), point));
    EXPECT_FALSE(IntersectSegmentPlane({}, {0, 4, 0}, XAtLeast(0), point));
    EXPECT_EQ(point, Vector3f(2, 4, 0));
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
