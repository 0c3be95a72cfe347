/*
 * Checks the conversions between local and world space: matrices, walks through the parents,
 * inverses, scale kinds, world setters and the matrix cache. Place builds a transform from local
 * position, Euler angles in degrees and scale, and most tests stack two of them and compare
 * results reached by different routes. Exact comparison is used where a value must pass through
 * untouched, and tolerant matchers where rotations bring rounding. A matrix query fills the cache,
 * so its place in a test matters to the checks on IsMatrixCached.
 */
#include "Tests/Support/MathMatchers.h"
#include "Tests/Support/TransformTest.h"

namespace
{
constexpr float kTolerance = 1e-3f;
constexpr TransformType kMirrored = kNonUniformScaleTransform | kOddNegativeScaleTransform;

class TransformSpaceTest : public TransformTest
{
protected:
    static Transform& Place(Transform* parent, Vector3f position, Vector3f degrees, Vector3f scale)
    {
        Transform& transform = Make("Placed", parent);
        transform.SetLocalPosition(position);
        transform.SetLocalEulerAngles(degrees);
        transform.SetLocalScale(scale);
        return transform;
    }

    static Matrix4x4f WorldMatrixOf(const Transform& transform)
    {
        Matrix4x4f matrix;
        transform.GetLocalToWorldMatrix(matrix);
        return matrix;
    }
};

TEST_F(TransformSpaceTest, AParentScalesThenTurnsThenMovesItsChild)
{
    Transform& parent = Place(nullptr, {10, 0, 0}, {0, 90, 0}, {2, 2, 2});
    const Transform& child = Place(&parent, {0, 0, 1}, {0, 90, 0}, {1, 3, 1});

    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned 90 degrees about y to (2, 0, 0) and
    // moved by 10 to (12, 0, 0). The two turns add up to 180 degrees, so its z axis points to -z.
    EXPECT_THAT(child.GetPosition(), IsNear(Vector3f(12, 0, 0)));
    EXPECT_THAT(child.TransformDirection(Vector3f::kZAxis), IsNear(Vector3f(0, 0, -1)));
    EXPECT_THAT(child.GetLossyScale(), IsNear(Vector3f(2, 6, 2)));
    EXPECT_THAT(child.GetLocalEulerAngles(), IsNear(Vector3f(0, 90, 0)));
}

TEST_F(TransformSpaceTest, MatricesAndWalksAgreeUnderASkewingHierarchy)
{
    // A non-uniform parent scale above a rotated child skews the space, which position, rotation
    // and scale of the child alone can't express. The inverse must therefore undo the levels one
    // by one.
    Transform& parent = Place(nullptr, {1, 2, 3}, {10, 20, 30}, {1, 2, -3});
    const Transform& child = Place(&parent, {-4, 5, 6}, {40, -50, 60}, {2, 2, 2});
    const Vector3f local(0.5f, -1, 2);
    const Vector3f world = child.TransformPointThroughHierarchy(local);

    EXPECT_THAT(WorldMatrixOf(child).MultiplyPoint3(local), IsNear(world));
    EXPECT_THAT(child.InverseTransformPoint(world), IsNear(local));
    EXPECT_THAT(child.GetWorldToLocalMatrix().MultiplyPoint3(world), IsNear(local));

    Matrix4x4f rigid;
    Matrix4x4f scaleOnly;
    float uniformScale = 0;
    // With a non-uniform scale the first matrix is free of scale, the second carries all of it,
    // and uniformScale stays 1. The product in this order has to give back the world matrix.
    EXPECT_EQ(child.GetLocalToWorldMatrixSplitScale(rigid, scaleOnly, uniformScale), kMirrored);
    EXPECT_EQ(rigid, child.GetLocalToWorldMatrixNoScale());
    EXPECT_TRUE(CompareApproximately(rigid * scaleOnly, WorldMatrixOf(child), kTolerance));
    EXPECT_EQ(uniformScale, 1);

    parent.SetLocalScale({3, 3, 3});
    // With a uniform scale nothing is split off: the first matrix keeps the scale, the second is
    // the identity, and the factor is 3 * 2 = 6.
    EXPECT_EQ(child.GetLocalToWorldMatrixSplitScale(rigid, scaleOnly, uniformScale), kUniformScaleTransform);
    EXPECT_TRUE(CompareApproximately(rigid, WorldMatrixOf(child), kTolerance));
    EXPECT_EQ(scaleOnly, Matrix4x4f::kIdentity);
    EXPECT_EQ(uniformScale, 6);
}

TEST_F(TransformSpaceTest, ScaleKindsCombineDownTheHierarchy)
{
    // Deviations of 0.00003 from one count as no scale. Three equal negative components are not
    // uniform but mirrored. Minus signs cancel in pairs, within one transform or between parent
    // and child: (-1, 1, 1) over (1, -1, 1) is non-uniform without being mirrored.
    const struct
    {
        Vector3f parentScale;
        Vector3f childScale;
        TransformType type;
    } cases[] = {
        {{1, 1, 1}, {1, 1.00003f, 0.99997f}, kNoScaleTransform},
        {{1, 1, 1}, {2, 2, 2}, kUniformScaleTransform},
        {{1, 1, 1}, {-2, -2, -2}, kMirrored},
        {{1, 2, -1}, {2, 2, 2}, kMirrored},
        {{2, 2, 2}, {-1, -1, 1}, kNonUniformScaleTransform},
        {{-1, 1, 1}, {1, -1, 1}, kNonUniformScaleTransform},
    };
    for (const auto& [parentScale, childScale, type] : cases)
    {
        const Transform& child = Place(&Place(nullptr, {}, {}, parentScale), {}, {}, childScale);
        Matrix4x4f matrix;
        Vector3f position;
        Quaternionf rotation;
        EXPECT_EQ(child.GetLocalToWorldMatrix(matrix), type);
        EXPECT_EQ(child.GetPositionRotationAndType(position, rotation), type);
    }
}

TEST_F(TransformSpaceTest, WorldSettersReachTheirTargetsUnderAParent)
{
    Transform& child = Place(&Place(nullptr, {1, 2, 3}, {10, 20, 30}, {2, 2, 2}), {}, {}, {1, 1, 1});

    child.SetPositionAndRotation({7, 8, 9}, Quaternionf::kIdentity);
    // The axis has length 5 and the turn is still a quarter, so the length of an axis doesn't
    // affect the angle, which is in radians. The position must stay where it was.
    child.RotateAround({0, 5, 0}, kPi / 2);
    EXPECT_THAT(child.GetPosition(), IsNear(Vector3f(7, 8, 9)));
    EXPECT_THAT(child.TransformDirection(Vector3f::kZAxis), IsNear(Vector3f::kXAxis));

    // The target comes first and the local point second: afterwards local (1, 1, 1) lies at world
    // (0, 1, 0).
    child.MoveLocalPointTo({0, 1, 0}, {1, 1, 1});
    EXPECT_THAT(child.TransformPointThroughHierarchy({1, 1, 1}), IsNear(Vector3f(0, 1, 0)));
}

TEST_F(TransformSpaceTest, TheUnnormalizedSettersKeepTheLengthOfTheProduct)
{
    Transform& parent = Place(nullptr, {1, 2, 3}, {0, 90, 0}, {1, 1, 1});
    Transform& child = Place(&parent, {}, {}, {1, 1, 1});
    std::vector<int> sent;
    HierarchyProbe::s_OnMessage = [&](HierarchyProbe& probe, int flags) {
        if (&probe == &ProbeOf(child))
            sent.push_back(flags);
    };
    const Quaternionf doubled{0, 0, 0, 2};
    // The parent's rotation has length 1, so the product keeps the length 2 of doubled. Passing
    // doubled * 2 gives length 4, while SetRotation normalizes and ends at length 1, half of
    // expected.
    const Quaternionf expected = Conjugate(parent.GetRotation()) * doubled;

    child.SetRotationUnnormalized(doubled);
    EXPECT_THAT(child.GetLocalRotation(), IsCloseTo(expected));
    child.SetPositionAndRotationUnnormalized({7, 8, 9}, doubled * 2.0f);
    EXPECT_THAT(child.GetLocalRotation(), IsCloseTo(expected * 2.0f));
    EXPECT_THAT(child.GetPosition(), IsNear(Vector3f(7, 8, 9)));
    EXPECT_THAT(sent, testing::ElementsAre(Transform::kRotationChanged,
                                           Transform::kPositionChanged | Transform::kRotationChanged));

    child.SetRotation(doubled);
    EXPECT_THAT(child.GetLocalRotation(), IsCloseTo(expected * 0.5f));
}

TEST_F(TransformSpaceTest, DegenerateValuesGiveFiniteAnswers)
{
    Transform& flat = Place(nullptr, {}, {}, {0, 2, 2});
    flat.SetLocalRotation({0, 0, 0, 0});
    flat.RotateAround(Vector3f::kZero, 1);
    // Axes whose squared length is not above 1e-5 are degenerate too.
    flat.RotateAround({0, 0.003f, 0}, 1);
    // The squared length is 0.003 * 0.003 = 9e-6, just under the limit, so this turn is ignored
    // and the rotation stays the identity.
    flat.RotateAroundLocal({0.003f, 0, 0}, 1);

    EXPECT_EQ(flat.GetLocalRotation(), Quaternionf::kIdentity);
    // Dividing by the zero scale would give infinity; the flat axis answers 0 instead, and the
    // others 4 / 2 = 2.
    EXPECT_EQ(flat.InverseTransformPoint({4, 4, 4}), Vector3f(0, 2, 2));
    EXPECT_EQ(flat.GetWorldToLocalMatrix().MultiplyPoint3({4, 4, 4}), Vector3f(0, 2, 2));

    // A scale not above 1e-5 counts as zero on the way back.
    const Transform& thin = Place(nullptr, {}, {}, {5e-6f, 2, 2});
    EXPECT_EQ(thin.InverseTransformPoint({4, 4, 4}), Vector3f(0, 2, 2));
    EXPECT_EQ(thin.GetWorldToLocalMatrix().MultiplyPoint3({4, 4, 4}), Vector3f(0, 2, 2));
}

TEST_F(TransformSpaceTest, ADeepQueryCachesThirtyTwoLevelsUntilAnAncestorMoves)
{
    std::vector<Transform*> chain;
    for (int level = 0; level < 40; ++level)
        chain.push_back(&Place(chain.empty() ? nullptr : chain.back(), {1, 0, 0}, {}, {1, 1, 1}));
    Transform& deepest = *chain.back();

    EXPECT_EQ(WorldMatrixOf(deepest).GetPosition(), Vector3f(40, 0, 0));
    // The one query from depth 39 caches 32 levels, depths 39 down to 8, and leaves 0 to 7
    // uncached.
    for (const Transform* transform : chain)
        EXPECT_EQ(transform->IsMatrixCached(), transform->GetDepth() >= 8);

    deepest.SetHasChanged(false);
    deepest.GetRoot().SetLocalPosition({11, 0, 0});
    EXPECT_TRUE(deepest.HasChanged());
    // The root moved from 1 to 11, so the sum grows from 40 to 50. A cached matrix that survived
    // the move would still answer 40.
    EXPECT_EQ(WorldMatrixOf(deepest).GetPosition(), Vector3f(50, 0, 0));

    // Above the levels that one query caches, the scale of the root still reaches the type.
    Matrix4x4f matrix;
    chain.front()->SetLocalScale({2, 2, 2});
    EXPECT_EQ(deepest.GetLocalToWorldMatrix(matrix), kUniformScaleTransform);
}

TEST_F(TransformSpaceTest, TheParentsTurnComesFirstInWorldRotationAndScale)
{
    Transform& parent = Make("Parent");
    parent.SetLocalRotation(AxisAngleToQuaternion(Vector3f::kZAxis, kPi / 2));
    parent.SetLocalScale({1, 2, 1});
    Transform& child = Make("Child", &parent);
    child.SetLocalPosition({1, 0, 0});
    child.SetLocalRotation(AxisAngleToQuaternion(Vector3f::kXAxis, kPi / 2));

    // In the child's own frame its z axis lies along the parent's y axis, the stretched one.
    EXPECT_THAT(child.GetLossyScale(), IsNear(Vector3f(1, 1, 2)));
    Vector3f position;
    Quaternionf rotation;
    child.GetPositionAndRotation(position, rotation);
    // Local (1, 0, 0) turned 90 degrees about z lands on (0, 1, 0). For the direction, the child's
    // turn takes z to -y and the parent's takes that to x; in the opposite order the result would
    // be (0, -1, 0).
    EXPECT_THAT(position, IsNear(Vector3f(0, 1, 0)));
    EXPECT_THAT(rotation, IsCloseTo(child.GetRotation()));
    EXPECT_THAT(child.TransformDirection(Vector3f::kZAxis), IsNear(Vector3f(1, 0, 0)));

    // Euler angles are those of the direction, whatever the length of the stored rotation.
    Transform& root = Make("Root");
    root.SetRotationUnnormalized(AxisAngleToQuaternion(Vector3f::kYAxis, kPi / 2) * 2.0f);
    EXPECT_THAT(root.GetLocalEulerAngles(), IsNear(Vector3f(0, 90, 0)));
}

// Within the tolerance of one the scale is none at all, to the matrices and the inverse alike.
TEST_F(TransformSpaceTest, ANearlyUnitScaleIsLeftOutOfTheMatricesAndTheInverse)
{
    const Transform& nearlyOne = Place(nullptr, {}, {}, {1, 1.00003f, 0.99997f});
    // Large enough to show a scale that slipped in: 100 * 1.00003 would be 100.003, and the
    // comparisons are exact.
    const Vector3f point(0, 100, 100);

    EXPECT_EQ(nearlyOne.GetScaleKind(), kNoScaleTransform);
    EXPECT_EQ(nearlyOne.InverseTransformPoint(point), point);
    EXPECT_EQ(nearlyOne.GetWorldToLocalMatrix().MultiplyPoint3(point), point);
    EXPECT_EQ(WorldMatrixOf(nearlyOne).MultiplyPoint3(point), point);
}

// Without children or listeners a move only marks the transform itself, as scripts' moves mostly are.
TEST_F(TransformSpaceTest, AMovedLeafThatNothingListensToForgetsOnlyItsOwnMatrix)
{
    Transform& parent = Place(nullptr, {1, 0, 0}, {}, {1, 1, 1});
    // Not built with Make, so that no probe listens on it.
    Transform& leaf = *CreateGameObjectWithTransform("Leaf").GetTransform();
    leaf.SetParent(&parent, ReparentMode::KeepLocalValues);
    // Caches the matrices of both leaf and parent, so the checks below can tell which of them the
    // move forgets.
    EXPECT_EQ(WorldMatrixOf(leaf).GetPosition(), Vector3f(1, 0, 0));
    parent.SetHasChanged(false);
    leaf.SetHasChanged(false);

    leaf.SetPosition({0, 7, 0});

    EXPECT_TRUE(leaf.HasChanged());
    EXPECT_FALSE(leaf.IsMatrixCached());
    EXPECT_EQ(WorldMatrixOf(leaf).GetPosition(), Vector3f(0, 7, 0));
    EXPECT_FALSE(parent.HasChanged());
    EXPECT_TRUE(parent.IsMatrixCached());
}
} // namespace
