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

    EXPECT_THAT(child.GetPosition(), IsNear(Vector3f(12, 0, 0)));
    EXPECT_THAT(child.TransformDirection(Vector3f::kZAxis), IsNear(Vector3f(0, 0, -1)));
    EXPECT_THAT(child.GetLossyScale(), IsNear(Vector3f(2, 6, 2)));
    EXPECT_THAT(child.GetLocalEulerAngles(), IsNear(Vector3f(0, 90, 0)));
}

TEST_F(TransformSpaceTest, MatricesAndWalksAgreeUnderASkewingHierarchy)
{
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
    EXPECT_EQ(child.GetLocalToWorldMatrixSplitScale(rigid, scaleOnly, uniformScale), kMirrored);
    EXPECT_EQ(rigid, child.GetLocalToWorldMatrixNoScale());
    EXPECT_TRUE(CompareApproximately(rigid * scaleOnly, WorldMatrixOf(child), kTolerance));
    EXPECT_EQ(uniformScale, 1);

    parent.SetLocalScale({3, 3, 3});
    EXPECT_EQ(child.GetLocalToWorldMatrixSplitScale(rigid, scaleOnly, uniformScale), kUniformScaleTransform);
    EXPECT_TRUE(CompareApproximately(rigid, WorldMatrixOf(child), kTolerance));
    EXPECT_EQ(scaleOnly, Matrix4x4f::kIdentity);
    EXPECT_EQ(uniformScale, 6);
}

TEST_F(TransformSpaceTest, ScaleKindsCombineDownTheHierarchy)
{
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
    child.RotateAround({0, 5, 0}, kPi / 2);
    EXPECT_THAT(child.GetPosition(), IsNear(Vector3f(7, 8, 9)));
    EXPECT_THAT(child.TransformDirection(Vector3f::kZAxis), IsNear(Vector3f::kXAxis));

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

    EXPECT_EQ(flat.GetLocalRotation(), Quaternionf::kIdentity);
    EXPECT_EQ(flat.InverseTransformPoint({4, 4, 4}), Vector3f(0, 2, 2));
    EXPECT_EQ(flat.GetWorldToLocalMatrix().MultiplyPoint3({4, 4, 4}), Vector3f(0, 2, 2));
}

TEST_F(TransformSpaceTest, ADeepQueryCachesThirtyTwoLevelsUntilAnAncestorMoves)
{
    std::vector<Transform*> chain;
    for (int level = 0; level < 40; ++level)
        chain.push_back(&Place(chain.empty() ? nullptr : chain.back(), {1, 0, 0}, {}, {1, 1, 1}));
    Transform& deepest = *chain.back();

    EXPECT_EQ(WorldMatrixOf(deepest).GetPosition(), Vector3f(40, 0, 0));
    for (const Transform* transform : chain)
        EXPECT_EQ(transform->IsMatrixCached(), transform->GetDepth() >= 8);

    deepest.SetHasChanged(false);
    deepest.GetRoot().SetLocalPosition({11, 0, 0});
    EXPECT_TRUE(deepest.HasChanged());
    EXPECT_EQ(WorldMatrixOf(deepest).GetPosition(), Vector3f(50, 0, 0));
}

// Without children or listeners a move only marks the transform itself, as scripts' moves mostly are.
TEST_F(TransformSpaceTest, AMovedLeafThatNothingListensToForgetsOnlyItsOwnMatrix)
{
    Transform& parent = Place(nullptr, {1, 0, 0}, {}, {1, 1, 1});
    Transform& leaf = *CreateGameObjectWithTransform("Leaf").GetTransform();
    leaf.SetParent(&parent, ReparentMode::KeepLocalValues);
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
