// The human half of the animation runtime: bone axes, human pose operations, the body root, limb IK, twist, foot
// holding, retargeting and the IK pass, on small hand-made skeletons and on the humanoid the maker builds.
#include "Animation/Animator/HumanoidMaker.h"
#include "Animation/Memory/ChainedAllocator.h"
#include "Animation/Memory/Construct.h"
#include "Animation/Strovan/AvatarSteps.h"
#include "Animation/Strovan/Axes.h"
#include "Animation/Strovan/HumanClip.h"
#include "Animation/Strovan/HumanIK.h"
#include "Animation/Strovan/HumanMath.h"
#include "Animation/Strovan/HumanPoseOps.h"
#include "Animation/Strovan/HumanRetarget.h"
#include "Animation/Strovan/HumanSteps.h"
#include "Animation/Strovan/LimbIK.h"
#include "Animation/Strovan/LimbTwist.h"
#include "Animation/Strovan/RuntimeMemory.h"
#include "Tests/Animator/TwoFrameClip.h"
#include "Tests/Support/HumanoidBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace strovan;

namespace
{
constexpr float kHalfCircle = 3.14159265358979f;
constexpr float kTolerance = 1e-4f;

void ExpectNear4(float4 a, float4 b, float tolerance = kTolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.w, b.w, tolerance);
}
// q and -q are one rotation.
void ExpectSameRotation(float4 a, float4 b, float tolerance = kTolerance)
{
    ExpectNear4(Dot4(a, b) < 0.0f ? -a : a, b, tolerance);
}
bool IsFinite(float4 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// A skeleton built by hand: a chain or tree of nodes with one axes record each, and a local and a global pose.
struct Rig
{
    memory::ChainedAllocator allocator{1 << 16};
    Skeleton* skeleton = nullptr;
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;
    SkeletonPose* scratch = nullptr;
    Axes* axes = nullptr;

    Rig(const std::vector<int>& parents, const std::vector<float4>& offsets)
    {
        const auto count = static_cast<std::uint32_t>(parents.size());
        skeleton = memory::Construct<Skeleton>(allocator);
        auto* nodes = memory::ConstructArray<SkeletonNode>(allocator, count);
        axes = memory::ConstructArray<Axes>(allocator, count, 16);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            nodes[i].m_ParentId = parents[i];
            nodes[i].m_AxesId = static_cast<std::int32_t>(i);
        }
        skeleton->m_Count = count;
        skeleton->m_Node.Set(nodes);
        skeleton->m_AxesCount = count;
        skeleton->m_AxesArray.Set(axes);
        local = NewSkeletonPose(skeleton, allocator);
        global = NewSkeletonPose(skeleton, allocator);
        scratch = NewSkeletonPose(skeleton, allocator);
        for (std::uint32_t i = 0; i < count; ++i)
            local->m_X[i].t = offsets[i];
        PoseLocalToGlobal(*skeleton, *local, *global);
    }
};

Rig OneBone()
{
    return Rig({-1}, {float4(0, 0, 0, 0)});
}

float4 AboutX(float angle)
{
    return QuatAxisAngle(float4(1, 0, 0, 0), angle);
}
float4 AboutY(float angle)
{
    return QuatAxisAngle(float4(0, 1, 0, 0), angle);
}
float4 AboutZ(float angle)
{
    return QuatAxisAngle(float4(0, 0, 1, 0), angle);
}
float AngleOf(float4 q)
{
    return 2.0f * std::acos(std::fmin(1.0f, std::fabs(q.w)));
}
// The humanoid the maker builds, with three skeleton poses: local, global and the IK pass's scratch.
class HumanIKTest : public ::testing::Test
{
protected:
    memory::ChainedAllocator allocator{1 << 18};
    Humanoid humanoid = MakeHumanoid(allocator);
    const Human& human = *humanoid.human;
    const Skeleton& skeleton = *human.m_Skeleton;
    SkeletonPose* local = NewSkeletonPose(&skeleton, allocator);
    SkeletonPose* global = NewSkeletonPose(&skeleton, allocator);
    SkeletonPose* scratch = NewSkeletonPose(&skeleton, allocator);
};
} // namespace

TEST(BoneAxesTest, MusclesBecomeRotationsOfEachAxesType)
{
    Rig rig = OneBone();
    Axes& axes = rig.axes[0];
    const float4 values(0.3f, 0.4f, 0.5f, 0.0f);
    const float4 swing = Normalize4(float4(0.0f, std::tan(0.2f), std::tan(0.25f), 1.0f));
    struct Case
    {
        AxesType type;
        float4 expected;
    };
    const Case cases[] = {
        {AxesType::SwingTwist, QuatMul(swing, AboutX(0.3f))},
        {AxesType::TwistSwing, QuatMul(AboutX(0.3f), swing)},
        {AxesType::Euler, QuatMul(QuatMul(AboutZ(0.5f), AboutY(0.4f)), AboutX(0.3f))},
    };
    for (const Case& c : cases)
    {
        axes.m_Type = c.type;
        MuscleToRotation(*rig.skeleton, *rig.local, values, 0);
        ExpectSameRotation(rig.local->m_X[0].q, c.expected);
    }
    // Pre- and post-rotation frame the core.
    axes.m_Type = AxesType::SwingTwist;
    axes.m_PreQ = AboutZ(0.7f);
    axes.m_PostQ = AboutY(-0.4f);
    MuscleToRotation(*rig.skeleton, *rig.local, float4(0.3f, 0, 0, 0), 0);
    ExpectSameRotation(rig.local->m_X[0].q, QuatMul(QuatMul(AboutZ(0.7f), AboutX(0.3f)), QuatConj(AboutY(-0.4f))));
    EXPECT_FLOAT_EQ(rig.local->m_X[0].t.x, 0.0f);
}

TEST(BoneAxesTest, UnequalLimitsAndSignsRoundTrip)
{
    Rig rig = OneBone();
    Axes& axes = rig.axes[0];
    axes.m_LimitMin = float4(-2, -2, -2, 0);
    axes.m_LimitMax = float4(3, 3, 3, 0);
    struct Case
    {
        float value, sign, angle;
    };
    // The limit follows the side of the value; a sign of -1 turns the other way.
    const Case cases[] = {{0.5f, 1, 1.5f}, {-0.5f, 1, -1.0f}, {0.5f, -1, -1.5f}, {-0.5f, -1, 1.0f}};
    for (const AxesType type : {AxesType::SwingTwist, AxesType::TwistSwing})
    {
        axes.m_Type = type;
        for (const Case& c : cases)
        {
            axes.m_Sgn = float4(c.sign, c.sign, c.sign, 1);
            MuscleToRotation(*rig.skeleton, *rig.local, float4(c.value, 0, 0, 0), 0);
            ExpectSameRotation(rig.local->m_X[0].q, AboutX(c.angle));
            const float4 mixed(c.value, -0.3f * c.value, 0.7f * c.value, 0);
            MuscleToRotation(*rig.skeleton, *rig.local, mixed, 0);
            ExpectNear4(RotationToMuscle(*rig.skeleton, *rig.local, 0), mixed);
        }
    }
}

TEST(BoneAxesTest, AFramedBoneRoundTripsWhicheverSignItsQuaternionHas)
{
    Rig rig = OneBone();
    Axes& axes = rig.axes[0];
    axes.m_PreQ = AboutZ(0.7f);
    axes.m_PostQ = Normalize4(QuatMul(AboutY(-0.4f), AboutX(0.5f)));
    axes.m_LimitMin = float4(-2, -1, -0.5f, 0);
    axes.m_LimitMax = float4(1, 1.5f, 2, 0);
    const float4 values(0.3f, -0.6f, 0.8f, 0.0f);
    for (const AxesType type : {AxesType::SwingTwist, AxesType::TwistSwing})
    {
        axes.m_Type = type;
        MuscleToRotation(*rig.skeleton, *rig.local, values, 0);
        ExpectNear4(RotationToMuscle(*rig.skeleton, *rig.local, 0), values);
        // -q is the same rotation and reads back as the same values.
        rig.local->m_X[0].q = -rig.local->m_X[0].q;
        ExpectNear4(RotationToMuscle(*rig.skeleton, *rig.local, 0), values);
    }
}

TEST(BoneAxesTest, ANodeWithoutAxesIsLeftAlone)
{
    // Node 1 names the record just past the skeleton's axes count, node 2 none at all; both have no axes.
    Rig rig({-1, 0, 0}, {float4(0, 0, 0, 0), float4(1, 0, 0, 0), float4(0, 1, 0, 0)});
    rig.skeleton->m_AxesCount = 1;
    rig.skeleton->m_Node[2].m_AxesId = -1;
    rig.axes[1].m_PostQ = AboutZ(1.0f);
    const float4 q = Normalize4(float4(0.2f, 0.4f, -0.1f, 0.9f));
    const float4 reference = AboutZ(0.6f);
    for (const int node : {1, 2})
    {
        SCOPED_TRACE(node);
        rig.local->m_X[node].q = q;
        MuscleToRotation(*rig.skeleton, *rig.local, float4(0.5f, 0.5f, 0.5f, 0), node);
        ExpectNear4(rig.local->m_X[node].q, q);
        ExpectNear4(RotationToMuscle(*rig.skeleton, *rig.local, node), float4(0, 0, 0, 0));
        // Without a post-rotation the bone's axis is its x axis.
        const float4 turned = ReorientBone(*rig.skeleton, reference, q, node);
        ExpectNear4(Rotate(turned, float4(1, 0, 0, 0)), Rotate(reference, float4(1, 0, 0, 0)));
    }
}

TEST(BoneAxesTest, EulerBonesDivideByTheLimitsOnTheWayBackAndAPoleFoldsIntoX)
{
    Rig rig = OneBone();
    Axes& axes = rig.axes[0];
    axes.m_Type = AxesType::Euler;
    rig.local->m_X[0].q = QuatMul(QuatMul(AboutZ(0.2f), AboutY(kHalfCircle / 2)), AboutX(0.3f));
    ExpectNear4(RotationToMuscle(*rig.skeleton, *rig.local, 0), float4(0.1f, kHalfCircle / 2, 0, 0), 2e-3f);
    // At the other pole the turn about z adds to the one about x.
    rig.local->m_X[0].q = QuatMul(QuatMul(AboutZ(0.2f), AboutY(-kHalfCircle / 2)), AboutX(0.3f));
    ExpectNear4(RotationToMuscle(*rig.skeleton, *rig.local, 0), float4(0.5f, -kHalfCircle / 2, 0, 0), 2e-3f);
    // Just short of the pole the three angles still come apart.
    rig.local->m_X[0].q = QuatMul(QuatMul(AboutZ(0.2f), AboutY(1.526f)), AboutX(0.3f));
    ExpectNear4(RotationToMuscle(*rig.skeleton, *rig.local, 0), float4(0.3f, 1.526f, 0.2f, 0), 2e-3f);
    // Values go in as angles and come back divided by the limit of the angle's side; the sign plays no part.
    axes.m_LimitMin = float4(-2, -2, -2, 0);
    axes.m_LimitMax = float4(4, 4, 4, 0);
    axes.m_Sgn = float4(-1, -1, -1, 1);
    MuscleToRotation(*rig.skeleton, *rig.local, float4(0.4f, -0.2f, 0.6f, 0), 0);
    ExpectSameRotation(rig.local->m_X[0].q, QuatMul(QuatMul(AboutZ(0.6f), AboutY(-0.2f)), AboutX(0.4f)));
    ExpectNear4(RotationToMuscle(*rig.skeleton, *rig.local, 0), float4(0.1f, -0.1f, 0.15f, 0));
}

TEST(BoneAxesTest, ZeroLimitsGiveFiniteValues)
{
    Rig rig = OneBone();
    Axes& axes = rig.axes[0];
    axes.m_LimitMin = float4(0, 0, 0, 0);
    axes.m_LimitMax = float4(0, 0, 0, 0);
    for (const AxesType type : {AxesType::SwingTwist, AxesType::TwistSwing, AxesType::Euler})
    {
        axes.m_Type = type;
        rig.local->m_X[0].q = Normalize4(float4(0.3f, -0.2f, 0.5f, 0.8f));
        const float4 values = RotationToMuscle(*rig.skeleton, *rig.local, 0);
        EXPECT_TRUE(IsFinite(values));
        MuscleToRotation(*rig.skeleton, *rig.local, float4(0.7f, -0.4f, 1.0f, 0), 0);
        EXPECT_TRUE(IsFinite(rig.local->m_X[0].q));
    }
    // A half turn about y has no twist part to speak of and still splits.
    axes.m_Type = AxesType::SwingTwist;
    rig.local->m_X[0].q = float4(0, 1, 0, 0);
    EXPECT_TRUE(IsFinite(RotationToMuscle(*rig.skeleton, *rig.local, 0)));
}

TEST(BoneAxesTest, ReorientBoneTurnsOnlyTheBoneAxis)
{
    Rig rig = OneBone();
    const float4 halfTurn = Normalize4(float4(1, 1, 0, 0));
    ExpectSameRotation(ReorientBone(*rig.skeleton, halfTurn, kQuatIdentity, 0), AboutZ(kHalfCircle / 2));
    const float4 q = Normalize4(float4(0.2f, 0.4f, -0.1f, 0.9f));
    ExpectSameRotation(ReorientBone(*rig.skeleton, q, q, 0), q);
    ExpectSameRotation(ReorientBone(*rig.skeleton, QuatMul(q, AboutX(0.8f)), q, 0), q);
}

TEST(HumanPoseTest, BlendsWithAnIdentityResidueAndSignedScales)
{
    HumanPose a;
    HumanPose b;
    a.m_RootX.q = AboutY(0.4f);
    b.m_RootX.q = -AboutY(0.4f);
    a.m_RootX.s.x = -0.5f;
    b.m_RootX.s.x = 0.5f;
    a.m_DoFArray[3] = 1.0f;
    b.m_DoFArray[3] = 2.0f;
    HumanPose* poses[] = {&a, &b};
    const float weights[] = {0.3f, 0.5f};
    HumanPose out;
    HumanPoseBlend(out, poses, weights, 2);
    // Opposite signs of one rotation add up; 0.2 of identity fills the weights.
    ExpectSameRotation(out.m_RootX.q, Normalize4(AboutY(0.4f) * 0.8f + float4(0, 0, 0, 0.2f)));
    EXPECT_NEAR(out.m_RootX.s.x, -(std::pow(0.5f, 0.3f) * std::pow(0.5f, 0.5f)), 1e-5f);
    EXPECT_NEAR(out.m_DoFArray[3], 1.3f, 1e-5f);
    // Weights that sum past one leave no residue.
    b.m_RootX.q = a.m_RootX.q;
    const float heavy[] = {0.7f, 0.8f};
    HumanPoseBlend(out, poses, heavy, 2);
    ExpectSameRotation(out.m_RootX.q, a.m_RootX.q);
    HumanPoseBlend(out, poses, weights, 0);
    ExpectNear4(out.m_RootX.q, kQuatIdentity);
    EXPECT_EQ(out.m_DoFArray[3], 0.0f);
}

TEST(HumanPoseTest, OverrideAndAdditiveTouchOnlyTheMaskedParts)
{
    HumanPose pose;
    HumanPose layer;
    pose.m_RootX.s = float4(0.5f, 1, 1, 1);
    layer.m_RootX.s = float4(-2.0f, 1, 1, 1);
    layer.m_RootX.t = float4(4, 0, 0, 0);
    layer.m_DoFArray[0] = 1.0f;
    layer.m_LeftHandPose.m_DoFArray[5] = 0.5f;
    layer.m_GoalArray[0].m_WeightT = 1.0f;
    HumanPoseMask rootOnly;
    rootOnly.word[0] = 1u << kMaskRoot;
    HumanPoseOverride(pose, layer, 0.25f, rootOnly);
    EXPECT_NEAR(pose.m_RootX.s.x, std::pow(0.5f, 0.75f) * std::pow(2.0f, 0.25f), 1e-5f);
    EXPECT_FLOAT_EQ(pose.m_RootX.t.x, 1.0f);
    EXPECT_EQ(pose.m_DoFArray[0], 0.0f);
    HumanPoseMask leftHand;
    leftHand.word[1] = 1u << (kMaskLeftHand - 32);
    HumanPoseOverride(pose, layer, 1.5f, leftHand);
    EXPECT_EQ(pose.m_LeftHandPose.m_DoFArray[5], 0.5f);
    EXPECT_EQ(pose.m_DoFArray[0], 0.0f);
    EXPECT_EQ(pose.m_GoalArray[0].m_WeightT, 0.0f);
    HumanPoseOverride(pose, layer, -0.5f, HumanPoseMask::Full());
    EXPECT_EQ(pose.m_DoFArray[0], 0.0f) << "a weight of 0 or less lays nothing";
    EXPECT_FLOAT_EQ(pose.m_RootX.t.x, 1.0f);
    HumanPoseAdditive(pose, layer, -1.0f, HumanPoseMask::Full());
    EXPECT_EQ(pose.m_DoFArray[0], 0.0f) << "a weight of 0 or less adds nothing";
    HumanPoseAdditive(pose, layer, 2.0f, HumanPoseMask::Full());
    EXPECT_FLOAT_EQ(pose.m_DoFArray[0], 2.0f);
    EXPECT_FLOAT_EQ(pose.m_LeftHandPose.m_DoFArray[5], 1.5f);
}

TEST(HumanPoseTest, MirrorSwapsSidesAndTwiceGivesThePoseBack)
{
    HumanPose pose;
    pose.m_GoalArray[kLeftFootGoal].m_X.t = float4(-0.1f, 0.0f, 0.2f, 0);
    pose.m_GoalArray[kLeftFootGoal].m_WeightT = 0.7f;
    pose.m_GoalArray[kRightHandGoal].m_X.q = Normalize4(float4(0.1f, 0.2f, 0.3f, 0.9f));
    pose.m_RootX.q = AboutY(0.3f);
    pose.m_DoFArray[20] = 0.6f;
    // The last value of each arm and leg.
    pose.m_DoFArray[42] = 0.8f;
    pose.m_DoFArray[51] = -0.2f;
    pose.m_DoFArray[25] = 0.7f;
    pose.m_LeftHandPose.m_DoFArray[2] = 0.3f;
    for (int i = 0; i < 18; ++i)
        pose.m_DoFArray[i] = 1.0f;
    const HumanPose original = pose;
    HumanPoseMirror(pose);
    // The body's and the head's values keep or turn their signs.
    const float bodyAndHeadSigns[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(pose.m_DoFArray[i], bodyAndHeadSigns[i]) << i;
    // The left hand's goal, without a turn of its own, lands in the right hand's slot turned half about z.
    ExpectNear4(pose.m_GoalArray[kRightHandGoal].m_X.q, float4(0, 0, 1, 0));
    EXPECT_EQ(pose.m_DoFArray[51], 0.8f);
    EXPECT_EQ(pose.m_DoFArray[42], -0.2f);
    EXPECT_EQ(pose.m_DoFArray[33], 0.7f);
    EXPECT_EQ(pose.m_DoFArray[25], 0.0f);
    EXPECT_FLOAT_EQ(pose.m_GoalArray[kRightFootGoal].m_X.t.x, 0.1f);
    EXPECT_FLOAT_EQ(pose.m_GoalArray[kLeftFootGoal].m_WeightT, 0.7f);
    EXPECT_FLOAT_EQ(pose.m_DoFArray[28], 0.6f);
    EXPECT_FLOAT_EQ(pose.m_RightHandPose.m_DoFArray[2], 0.3f);
    ExpectSameRotation(pose.m_RootX.q, AboutY(-0.3f));
    HumanPoseMirror(pose);
    ExpectSameRotation(pose.m_GoalArray[kRightHandGoal].m_X.q, original.m_GoalArray[kRightHandGoal].m_X.q);
    ExpectNear4(pose.m_GoalArray[kLeftFootGoal].m_X.t, original.m_GoalArray[kLeftFootGoal].m_X.t);
    EXPECT_FLOAT_EQ(pose.m_DoFArray[20], 0.6f);
}

// A weighted pose moves its transforms that share of the way from identity and scales its values.
TEST(HumanPoseTest, WeightScalesValuesAndTransformsFromIdentity)
{
    HumanPose pose;
    pose.m_RootX.t = float4(2, -4, 6, 0);
    pose.m_RootX.q = AboutY(0.6f);
    pose.m_RootX.s = float4(4, -4, 1, 1);
    pose.m_GoalArray[kRightHandGoal].m_X.t = float4(0, 1, 0, 0);
    pose.m_DoFArray[7] = 0.8f;
    pose.m_RightHandPose.m_DoFArray[19] = -0.4f;
    struct Case
    {
        float weight;
        float4 rootT;
        float4 rootQ;
        float4 rootS;
        float value;
        float finger;
    };
    const Case cases[] = {
        // The rotation's imaginary part is weighted, then the whole normalised.
        {0.5f, float4(1, -2, 3, 0), Normalize4(float4(0, 0.5f * std::sin(0.3f), 0, std::cos(0.3f))),
         float4(2, -2, 1, 1), 0.4f, -0.2f},
        {0.0f, float4(0, 0, 0, 0), kQuatIdentity, float4(1, -1, 1, 1), 0.0f, 0.0f},
        {1.0f, pose.m_RootX.t, pose.m_RootX.q, pose.m_RootX.s, 0.8f, -0.4f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.weight);
        HumanPose out;
        HumanPoseWeight(out, pose, c.weight);
        ExpectNear4(out.m_RootX.t, c.rootT);
        ExpectSameRotation(out.m_RootX.q, c.rootQ);
        ExpectNear4(out.m_RootX.s, c.rootS);
        EXPECT_NEAR(out.m_GoalArray[kRightHandGoal].m_X.t.y, c.weight, 1e-6f);
        EXPECT_NEAR(out.m_DoFArray[7], c.value, 1e-6f);
        EXPECT_NEAR(out.m_RightHandPose.m_DoFArray[19], c.finger, 1e-6f);
    }
}

// The axis rotation that the limb goals carry: the feet share one; each hand has its own.
TEST(HumanPoseTest, EachGoalHasItsAxisRotation)
{
    const float h = 0.707107f;
    const float4 expected[] = {float4(0.5f, -0.5f, 0.5f, 0.5f), float4(0.5f, -0.5f, 0.5f, 0.5f), float4(h, 0, h, 0),
                               float4(0, h, 0, h)};
    for (int goal = 0; goal < kGoalCount; ++goal)
    {
        SCOPED_TRACE(goal);
        ExpectNear4(GetGoalAxisRotation(goal), expected[goal], 1e-6f);
    }
}

// A copy takes the transforms unless asked for the muscles only; a sum applies the second pose after the first;
// clearing zeroes the muscles and both hands' fingers.
// Every muscle value drives one lane of one bone; a bone's x and y lanes are those its lane masks name, and every bone
// but the hips has a z lane.
TEST(HumanPoseTest, EveryMuscleValueDrivesOneLaneOfOneBone)
{
    std::vector<int> uses(kBodyDoFCount, 0);
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
    {
        SCOPED_TRACE(bone);
        for (int lane = 0; lane < 3; ++lane)
        {
            const std::int32_t value = kBoneMuscleIndex[bone][lane];
            ASSERT_LT(value, kBodyDoFCount);
            if (value >= 0)
                ++uses[static_cast<std::size_t>(value)];
        }
        EXPECT_EQ(kBoneMuscleIndex[bone][0] >= 0, ((kBoneHasXMask >> bone) & 1) != 0);
        EXPECT_EQ(kBoneMuscleIndex[bone][1] >= 0, ((kBoneHasYMask >> bone) & 1) != 0);
        EXPECT_EQ(kBoneMuscleIndex[bone][2] >= 0, bone != kHips);
    }
    EXPECT_EQ(std::count(uses.begin(), uses.end(), 1), kBodyDoFCount);
}

TEST(HumanPoseTest, CopySumAndClearTakeTheirParts)
{
    HumanPose source;
    source.m_RootX.q = AboutY(kHalfCircle / 2);
    source.m_DoFArray[4] = 0.5f;
    HumanPose destination;
    destination.m_RootX.t = float4(7, 0, 0, 0);
    HumanPoseCopy(destination, source, true);
    EXPECT_EQ(destination.m_RootX.t.x, 7.0f);
    EXPECT_EQ(destination.m_DoFArray[4], 0.5f);
    HumanPoseCopy(destination, source, false);
    ExpectNear4(destination.m_RootX.t, float4(0, 0, 0, 0));

    HumanPose step;
    step.m_RootX.t = float4(1, 0, 0, 0);
    step.m_DoFArray[4] = 0.25f;
    HumanPose sum;
    HumanPoseAdd(sum, source, step);
    ExpectNear4(sum.m_RootX.t, float4(0, 0, -1, 0), 1e-5f);
    EXPECT_EQ(sum.m_DoFArray[4], 0.75f);

    sum.m_LeftHandPose.m_DoFArray[3] = 1.0f;
    sum.m_RightHandPose.m_DoFArray[19] = 1.0f;
    HumanPoseClearDoF(sum);
    EXPECT_EQ(sum.m_DoFArray[4] + sum.m_LeftHandPose.m_DoFArray[3] + sum.m_RightHandPose.m_DoFArray[19], 0.0f);
    ExpectNear4(sum.m_RootX.t, float4(0, 0, -1, 0), 1e-5f);
}

TEST(HumanPoseTest, MaskedCopyAndDifference)
{
    HumanPose source;
    source.m_DoFArray[0] = 0.5f;
    source.m_DoFArray[1] = 0.6f;
    source.m_RootX.t = float4(1, 2, 3, 0);
    source.m_RootX.s = float4(2, 2, 2, 1);
    source.m_GoalArray[kRightFootGoal].m_X.t = float4(4, 5, 6, 0);
    HumanPose destination;
    destination.m_LookAtWeight = float4(1, 1, 1, 1);
    HumanPoseMask first;
    first.word[0] = 1u << (kMaskDoF + 0);
    HumanPoseMask rightFoot;
    rightFoot.word[1] = 1u << (kMaskGoal + kRightFootGoal - 32);
    HumanPoseCopyMasked(destination, source, rightFoot);
    ExpectNear4(destination.m_GoalArray[kRightFootGoal].m_X.t, float4(4, 5, 6, 0));
    EXPECT_EQ(destination.m_RootX.t.x, 0.0f);
    HumanPoseCopyMasked(destination, source, first);
    EXPECT_EQ(destination.m_DoFArray[0], 0.5f);
    EXPECT_EQ(destination.m_DoFArray[1], 0.0f);
    EXPECT_EQ(destination.m_RootX.t.x, 0.0f);
    EXPECT_EQ(destination.m_LookAtWeight.x, 1.0f);
    HumanPose difference;
    HumanPoseSub(difference, source, source);
    ExpectNear4(difference.m_RootX.t, float4(0, 0, 0, 0));
    ExpectNear4(difference.m_RootX.s, kUnitScale);
    EXPECT_EQ(difference.m_DoFArray[1], 0.0f);
    HumanPoseMask legs = HumanPoseMask::Full();
    EXPECT_TRUE(HumanMaskHasBothLegs(legs));
    legs.word[1] &= ~(1u << (34 - 32));
    EXPECT_FALSE(HumanMaskHasBothLegs(legs));
}

TEST(BodyRootTest, OrientationFollowsHipsAndShoulders)
{
    memory::ChainedAllocator allocator(1 << 16);
    Humanoid humanoid = MakeHumanoid(allocator);
    ASSERT_NE(humanoid.human, nullptr);
    const Human& human = *humanoid.human;
    SkeletonPose* global = NewSkeletonPose(human.m_Skeleton.Get(), allocator);
    PoseLocalToGlobal(*human.m_Skeleton, *human.m_SkeletonPose, *global);
    ExpectSameRotation(BodyOrientation(human, *global), kQuatIdentity);
    // The centre of mass lies between the hips and the chest, on the middle line.
    const xform root = ComputeBodyRoot(human, *global);
    EXPECT_NEAR(root.t.x, 0.0f, 1e-5f);
    EXPECT_GT(root.t.y, global->m_X[human.Node(kHips)].t.y);
    EXPECT_LT(root.t.y, global->m_X[human.Node(kChest)].t.y);
    ExpectNear4(root.s, kUnitScale, 0.0f);

    // Turning the whole body turns the orientation with it, up to far over; under a reference rotation r the body's
    // turn is followed by conj(r).
    SkeletonPose* turnedLocal = NewSkeletonPose(human.m_Skeleton.Get(), allocator);
    PoseCopy(*human.m_SkeletonPose, *turnedLocal);
    turnedLocal->m_X[0].q = AboutY(kHalfCircle / 2);
    PoseLocalToGlobal(*human.m_Skeleton, *turnedLocal, *global);
    ExpectSameRotation(BodyOrientation(human, *global), float4(0, 0.707107f, 0, 0.707107f));
    Human referenced = human;
    referenced.m_RootX.q = AboutX(0.3f);
    for (const float4 turn : {AboutY(kHalfCircle / 2), AboutX(kHalfCircle * 5 / 6), AboutZ(kHalfCircle * 5 / 6),
                              AboutY(kHalfCircle * 5 / 6)})
    {
        SCOPED_TRACE(testing::Message() << turn.x << " " << turn.y << " " << turn.z << " " << turn.w);
        turnedLocal->m_X[0].q = turn;
        PoseLocalToGlobal(*human.m_Skeleton, *turnedLocal, *global);
        ExpectSameRotation(BodyOrientation(human, *global), turn);
        ExpectSameRotation(BodyOrientation(referenced, *global), QuatMul(turn, QuatConj(AboutX(0.3f))));
    }

    // The side line is the hips' and the shoulders' together: shoulders turned a quarter about +y over hips of the
    // same width turn the body by half that.
    PoseCopy(*human.m_SkeletonPose, *turnedLocal);
    PoseLocalToGlobal(*human.m_Skeleton, *turnedLocal, *global);
    {
        float4& left = global->m_X[human.Node(kLeftUpperArm)].t;
        float4& right = global->m_X[human.Node(kRightUpperArm)].t;
        const float4 middle = (left + right) * 0.5f;
        const float halfHips =
            (global->m_X[human.Node(kRightUpperLeg)].t.x - global->m_X[human.Node(kLeftUpperLeg)].t.x) * 0.5f;
        left = middle + float4(0, 0, halfHips, 0);
        right = middle - float4(0, 0, halfHips, 0);
    }
    ExpectSameRotation(BodyOrientation(human, *global), float4(0, 0.382683f, 0, 0.923880f));

    // Tilting the shoulders 45 degrees towards +x over the hips turns the body -45 degrees about z.
    PoseCopy(*human.m_SkeletonPose, *turnedLocal);
    PoseLocalToGlobal(*human.m_Skeleton, *turnedLocal, *global);
    const float4 hips = (global->m_X[human.Node(kLeftUpperLeg)].t + global->m_X[human.Node(kRightUpperLeg)].t) * 0.5f;
    const float4 arms = (global->m_X[human.Node(kLeftUpperArm)].t + global->m_X[human.Node(kRightUpperArm)].t) * 0.5f;
    const float rise = arms.y - hips.y;
    for (const int bone : {kLeftUpperArm, kRightUpperArm})
        global->m_X[human.Node(bone)].t.x += rise;
    ExpectSameRotation(BodyOrientation(human, *global), float4(0, 0, -0.382683f, 0.923880f));

    // No mass at all still gives a finite root.
    Human massless = human;
    for (float& mass : massless.m_HumanBoneMass)
        mass = 0.0f;
    EXPECT_TRUE(IsFinite(ComputeBodyRoot(massless, *global).t));
    // Every joint on one point: no direction to orient by, and still a unit rotation.
    for (std::uint32_t node = 0; node < global->m_Count; ++node)
        global->m_X[node] = xform{};
    const xform collapsed = ComputeBodyRoot(human, *global);
    EXPECT_TRUE(IsFinite(collapsed.q));
    EXPECT_NEAR(Dot4(collapsed.q, collapsed.q), 1.0f, 1e-5f);
}

// Each body part's centre from the joints that bound it, with the stand-ins for a missing chest or neck; the body
// root weighs the centres of the bones that exist by their masses, and is turned back by the reference rotation.
TEST(BodyRootTest, PartCentresFollowTheirJointsAndTheRootWeighsOnlyBonesThatExist)
{
    memory::ChainedAllocator allocator(1 << 16);
    Humanoid humanoid = MakeHumanoid(allocator);
    Human& human = *humanoid.human;
    SkeletonPose* global = NewSkeletonPose(human.m_Skeleton.Get(), allocator);
    // Joint k at (k, k², 1): the z lane shows the weights adding up to 1.
    const auto at = [](int k) { return float4(float(k), float(k * k), 1, 0); };
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
    {
        if (human.HasBone(bone))
            global->m_X[human.Node(bone)].t = at(bone);
    }
    struct Case
    {
        int bone;
        float4 expected;
    };
    const Case cases[] = {
        {kHips, (at(1) + at(2) + at(7)) * (1.0f / 3)},
        {kLeftUpperLeg, (at(1) + at(3)) * 0.5f},
        {kRightLowerLeg, (at(4) + at(6)) * 0.5f},
        {kSpine, (at(7) + at(8)) * 0.5f},
        {kChest, (at(8) + at(9) + at(11) + at(12)) * 0.25f},
        {kNeck, (at(9) + at(10)) * 0.5f},
        {kRightUpperLeg, (at(2) + at(4)) * 0.5f},
        {kLeftLowerLeg, (at(3) + at(5)) * 0.5f},
        {kLeftShoulder, (at(11) + at(13)) * 0.5f},
        {kRightShoulder, (at(12) + at(14)) * 0.5f},
        {kLeftUpperArm, (at(13) + at(15)) * 0.5f},
        {kRightUpperArm, (at(14) + at(16)) * 0.5f},
        {kLeftLowerArm, (at(15) + at(17)) * 0.5f},
        {kRightLowerArm, (at(16) + at(18)) * 0.5f},
        {kLeftFoot, at(5)},
        {kHead, at(10)},
        {kRightHand, at(18)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bone);
        ASSERT_TRUE(human.HasBone(c.bone));
        ExpectNear4(BodyPartCentre(human, *global, c.bone), c.expected);
    }

    // The root: hips of mass 1 and head of mass 3, then the head gone.
    for (float& mass : human.m_HumanBoneMass)
        mass = 0.0f;
    human.m_HumanBoneMass[kHips] = 1.0f;
    human.m_HumanBoneMass[kHead] = 3.0f;
    ExpectNear4(ComputeBodyRoot(human, *global).t, (cases[0].expected + at(10) * 3.0f) * 0.25f);
    const std::int32_t chest = human.m_HumanBoneIndex[kChest];
    human.m_HumanBoneIndex[kHead] = -1;
    ExpectNear4(ComputeBodyRoot(human, *global).t, cases[0].expected);

    // Without a neck or either shoulder the chest stands on the upper arms; without a chest the spine does too.
    for (const int missing : {kNeck, kLeftShoulder, kRightShoulder})
    {
        SCOPED_TRACE(missing);
        const std::int32_t node = human.m_HumanBoneIndex[missing];
        human.m_HumanBoneIndex[missing] = -1;
        ExpectNear4(BodyPartCentre(human, *global, kChest), (at(8) + at(13) + at(14)) * (1.0f / 3));
        human.m_HumanBoneIndex[missing] = node;
    }
    human.m_HumanBoneIndex[kChest] = -1;
    ExpectNear4(BodyPartCentre(human, *global, kSpine), at(7) * 0.1f + (at(13) + at(14)) * 0.45f);
    human.m_HumanBoneIndex[kChest] = chest;

    // An upright body under a reference rotation r is turned by conj(r).
    PoseLocalToGlobal(*human.m_Skeleton, *human.m_SkeletonPose, *global);
    human.m_RootX.q = AboutX(0.3f);
    ExpectSameRotation(BodyOrientation(human, *global), AboutX(-0.3f));
}

TEST(LimbIKTest, StretchEasesTowardsAGoalOutOfReach)
{
    Rig rig({-1, 0, 1}, {float4(0, 0, 0, 0), float4(1, 0, 0, 0), float4(1, 0, 0, 0)});
    const float distances[] = {1.9f, 2.0f, 2.1f, 3.0f, 1.5f};
    const float factors[] = {1.00625f, 1.025f, 1.05625f, 1.1f, 1.0f};
    for (int i = 0; i < 5; ++i)
    {
        rig.local->m_X[1].t = float4(1, 0, 0, 0);
        rig.local->m_X[2].t = float4(1, 0, 0, 0);
        StretchLimb(0, 1, 2, float4(distances[i], 0, 0, 0), 0.1f, *rig.local, *rig.global);
        EXPECT_NEAR(rig.local->m_X[1].t.x, factors[i], 1e-5f) << distances[i];
        EXPECT_NEAR(rig.local->m_X[2].t.x, factors[i], 1e-5f) << distances[i];
    }
}

TEST(LimbIKTest, SolveReachesTheGoalAndWeightZeroKeepsTheLimb)
{
    // A bent arm: shoulder at the origin, elbow at x = 1, wrist a bit forward of it.
    Rig rig({-1, 0, 1}, {float4(0, 0, 0, 0), float4(1, 0, 0, 0), float4(1, 0, 0, 0)});
    rig.axes[1].m_LimitMax = float4(1, 1, 2.5f, 0);
    rig.axes[1].m_LimitMin = float4(-1, -1, -0.1f, 0);
    MuscleToRotation(*rig.skeleton, *rig.local, float4(0, 0, 0.4f, 0), 1);
    const xform entryTop = rig.local->m_X[0];
    const xform entryMiddle = rig.local->m_X[1];
    xform goal;
    goal.t = float4(0.3f, 1.2f, 0.4f, 0);
    PoseLocalToGlobal(*rig.skeleton, *rig.local, *rig.global);
    SolveLimb(*rig.skeleton, 0, 1, 2, goal, 1.0f, *rig.local, *rig.global);
    PoseLocalToGlobal(*rig.skeleton, *rig.local, *rig.global);
    ExpectNear4(rig.global->m_X[2].t, goal.t, 1e-3f);

    rig.local->m_X[0] = entryTop;
    rig.local->m_X[1] = entryMiddle;
    PoseLocalToGlobal(*rig.skeleton, *rig.local, *rig.global);
    SolveLimb(*rig.skeleton, 0, 1, 2, goal, 0.0f, *rig.local, *rig.global);
    ExpectSameRotation(rig.local->m_X[0].q, entryTop.q);
    ExpectSameRotation(rig.local->m_X[1].q, entryMiddle.q);

    // A goal at full length straightens the limb; a straight limb or a goal on the shoulder stays finite.
    goal.t = float4(0, 2, 0, 0);
    PoseLocalToGlobal(*rig.skeleton, *rig.local, *rig.global);
    SolveLimb(*rig.skeleton, 0, 1, 2, goal, 1.0f, *rig.local, *rig.global);
    PoseLocalToGlobal(*rig.skeleton, *rig.local, *rig.global);
    ExpectNear4(rig.global->m_X[2].t, goal.t, 2e-3f);
    goal.t = float4(0, 0, 0, 0);
    SolveLimb(*rig.skeleton, 0, 1, 2, goal, 1.0f, *rig.local, *rig.global);
    EXPECT_TRUE(IsFinite(rig.local->m_X[0].q));
    EXPECT_TRUE(IsFinite(rig.local->m_X[1].q));
}

// Before it bends, the middle joint is rebuilt to bend in one plane: its first swing goes and its second is eased to
// 0.9. A goal where that rebuilt limb already ends needs no further bend, so the solve shows the rebuild alone.
TEST(LimbIKTest, TheMiddleJointBendsInOnePlaneWithItsSecondSwingEased)
{
    Rig rig({-1, 0, 1}, {float4(0, 0, 0, 0), float4(1, 0, 0, 0), float4(1, 0, 0, 0)});
    MuscleToRotation(*rig.skeleton, *rig.local, float4(0, 0.3f, 0.4f, 0), 1);
    Rig rebuilt({-1, 0, 1}, {float4(0, 0, 0, 0), float4(1, 0, 0, 0), float4(1, 0, 0, 0)});
    MuscleToRotation(*rebuilt.skeleton, *rebuilt.local, float4(0, 0, 0.36f, 0), 1);
    PoseLocalToGlobal(*rebuilt.skeleton, *rebuilt.local, *rebuilt.global);
    xform goal;
    goal.t = rebuilt.global->m_X[2].t;

    PoseLocalToGlobal(*rig.skeleton, *rig.local, *rig.global);
    SolveLimb(*rig.skeleton, 0, 1, 2, goal, 1.0f, *rig.local, *rig.global);
    ExpectNear4(RotationToMuscle(*rig.skeleton, *rig.local, 1), float4(0, 0, 0.36f, 0), 1e-4f);
    PoseLocalToGlobal(*rig.skeleton, *rig.local, *rig.global);
    ExpectNear4(rig.global->m_X[2].t, goal.t, 1e-4f);
}

// At weight 0.5 the bend goes half way (the normalised mean of the entry and the solved middle rotation) and the aim
// keeps 1/16 of the top's way back to its entry rotation.
TEST(LimbIKTest, AHalfWeightBendsHalfWayAndKeepsASixteenthOfTheOldAim)
{
    const std::vector<int> parents{-1, 0, 1};
    const std::vector<float4> offsets{float4(0, 0, 0, 0), float4(1, 0, 0, 0), float4(1, 0, 0, 0)};
    const auto bend = [](Rig& rig) {
        rig.axes[1].m_LimitMax = float4(1, 1, 2.5f, 0);
        MuscleToRotation(*rig.skeleton, *rig.local, float4(0, 0, 0.4f, 0), 1);
        PoseLocalToGlobal(*rig.skeleton, *rig.local, *rig.global);
    };
    xform goal;
    goal.t = float4(0.3f, 1.2f, 0.4f, 0);
    Rig full(parents, offsets);
    bend(full);
    SolveLimb(*full.skeleton, 0, 1, 2, goal, 1.0f, *full.local, *full.global);
    Rig half(parents, offsets);
    bend(half);
    const float4 middleEntry = half.local->m_X[1].q;
    const float4 topEntry = half.local->m_X[0].q;
    SolveLimb(*half.skeleton, 0, 1, 2, goal, 0.5f, *half.local, *half.global);
    ExpectSameRotation(half.local->m_X[1].q, QuatNlerp(middleEntry, full.local->m_X[1].q, 0.5f));

    // The aim of the half-bent limb: its end turned onto the goal about the shoulder.
    Rig aimed(parents, offsets);
    bend(aimed);
    aimed.local->m_X[1].q = half.local->m_X[1].q;
    PoseLocalToGlobal(*aimed.skeleton, *aimed.local, *aimed.global);
    const float4 aim = Normalize4(QuatMul(QuatFromTo(aimed.global->m_X[2].t, goal.t), topEntry));
    ExpectSameRotation(half.local->m_X[0].q, Normalize4(aim + (topEntry - aim) * (1.0f / 16.0f)));
}

TEST(LimbTwistTest, ASegmentKeepsItsShareAndTheChildKeepsItsPlace)
{
    Rig rig({-1, 0, 1}, {float4(0, 0, 0, 0), float4(1, 0, 0, 0), float4(1, 0, 0, 0)});
    // Records refer to each other by offset, so the human lives beside its skeleton.
    Human& human = *memory::Construct<Human>(rig.allocator, 16);
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
        human.m_HumanBoneIndex[bone] = -1;
    human.m_Skeleton.Set(rig.skeleton);
    human.m_HumanBoneIndex[kLeftLowerArm] = 1;
    human.m_HumanBoneIndex[kLeftHand] = 2;
    const float twist = kHalfCircle / 3;
    for (const AxesType type : {AxesType::SwingTwist, AxesType::TwistSwing})
    {
        rig.axes[1].m_Type = type;
        rig.local->m_X[1].q = AboutX(twist);
        rig.local->m_X[2].q = kQuatIdentity;
        DistributeTwist(human, *rig.local, *rig.scratch, kLeftLowerArm, kLeftHand, 0.25f);
        ExpectSameRotation(rig.local->m_X[1].q, AboutX(twist * 0.25f));
        ExpectSameRotation(rig.local->m_X[2].q, AboutX(twist * 0.75f));
    }
    // A pure swing, about an axis across the bone, has no twist to give: both of its angles stay.
    const float4 swing = QuatAxisAngle(float4(0, 0.6f, 0.8f, 0), 0.5f);
    for (const AxesType type : {AxesType::SwingTwist, AxesType::TwistSwing})
    {
        rig.axes[1].m_Type = type;
        rig.local->m_X[1].q = swing;
        rig.local->m_X[2].q = AboutY(0.2f);
        DistributeTwist(human, *rig.local, *rig.scratch, kLeftLowerArm, kLeftHand, 0.0f);
        ExpectSameRotation(rig.local->m_X[1].q, swing);
        ExpectSameRotation(rig.local->m_X[2].q, AboutY(0.2f));
    }
}

// Within a limb the lower segment gives its twist first, so the upper segment's share stays in the lower one. The twist
// is measured in the bone's axes frame, and a bone whose axes twist before they swing keeps its bone axis in place.
TEST(LimbTwistTest, TheLowerSegmentGoesFirstInTheBonesOwnFrame)
{
    Rig arm({-1, 0, 1, 2}, {float4(0, 0, 0, 0), float4(1, 0, 0, 0), float4(1, 0, 0, 0), float4(1, 0, 0, 0)});
    Human& human = *memory::Construct<Human>(arm.allocator, 16);
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
        human.m_HumanBoneIndex[bone] = -1;
    human.m_Skeleton.Set(arm.skeleton);
    human.m_HumanBoneIndex[kLeftUpperArm] = 1;
    human.m_HumanBoneIndex[kLeftLowerArm] = 2;
    human.m_HumanBoneIndex[kLeftHand] = 3;
    human.m_ArmTwist = 0.5f;
    human.m_ForeArmTwist = 0.5f;
    const float twist = kHalfCircle / 3;
    arm.local->m_X[1].q = AboutX(twist);
    DistributeLimbTwist(human, *arm.local, *arm.scratch);
    ExpectSameRotation(arm.local->m_X[1].q, AboutX(twist * 0.5f));
    ExpectSameRotation(arm.local->m_X[2].q, AboutX(twist * 0.5f));
    ExpectSameRotation(arm.local->m_X[3].q, kQuatIdentity);

    const auto handInSpace = [&] {
        PoseLocalToGlobal(*arm.skeleton, *arm.local, *arm.global);
        return arm.global->m_X[3].q;
    };
    // Axes turned away from the parent's: the twist about their own x is what is shared.
    const float4 pre = QuatMul(AboutY(0.4f), AboutX(0.3f));
    const float4 post = QuatMul(AboutX(0.3f), AboutZ(0.2f));
    arm.axes[2].m_PreQ = pre;
    arm.axes[2].m_PostQ = post;
    arm.local->m_X[1].q = kQuatIdentity;
    arm.local->m_X[2].q = QuatMul(QuatMul(pre, AboutX(twist)), QuatConj(post));
    arm.local->m_X[3].q = kQuatIdentity;
    float4 held = handInSpace();
    DistributeTwist(human, *arm.local, *arm.scratch, kLeftLowerArm, kLeftHand, 0.25f);
    ExpectSameRotation(arm.local->m_X[2].q, QuatMul(QuatMul(pre, AboutX(twist * 0.25f)), QuatConj(post)));
    ExpectSameRotation(handInSpace(), held);

    // Twist then swing: scaling the twist alone would swing the bone, which is turned back.
    arm.axes[2] = Axes{};
    arm.axes[2].m_Type = AxesType::TwistSwing;
    const float4 before = QuatMul(AboutX(twist), AboutZ(0.5f));
    arm.local->m_X[2].q = before;
    held = handInSpace();
    DistributeTwist(human, *arm.local, *arm.scratch, kLeftLowerArm, kLeftHand, 0.25f);
    ExpectNear4(Rotate(arm.local->m_X[2].q, float4(1, 0, 0, 0)), Rotate(before, float4(1, 0, 0, 0)), 1e-5f);
    ExpectSameRotation(handInSpace(), held);
}

TEST(LimbTwistTest, EachLimbSegmentKeepsTheShareOfItsOwnKind)
{
    Rig rig({-1, 0, 1}, {float4(0, 0, 0, 0), float4(1, 0, 0, 0), float4(1, 0, 0, 0)});
    Human& human = *memory::Construct<Human>(rig.allocator, 16);
    human.m_Skeleton.Set(rig.skeleton);
    human.m_ForeArmTwist = 0.25f;
    human.m_ArmTwist = 0.5f;
    human.m_LegTwist = 0.75f;
    human.m_UpperLegTwist = 0.125f;
    rig.axes[1].m_Type = AxesType::SwingTwist;
    struct Case
    {
        int bone, child;
        float share;
    };
    const Case cases[] = {
        {kLeftLowerArm, kLeftHand, 0.25f},   {kLeftUpperArm, kLeftLowerArm, 0.5f},
        {kRightLowerArm, kRightHand, 0.25f}, {kRightUpperArm, kRightLowerArm, 0.5f},
        {kLeftLowerLeg, kLeftFoot, 0.75f},   {kLeftUpperLeg, kLeftLowerLeg, 0.125f},
        {kRightLowerLeg, kRightFoot, 0.75f}, {kRightUpperLeg, kRightLowerLeg, 0.125f},
    };
    const float twist = kHalfCircle / 3;
    for (const Case& c : cases)
    {
        // Only this segment and its child are on the rig; the other steps find no bones and pass.
        for (int bone = 0; bone < kHumanBoneCount; ++bone)
            human.m_HumanBoneIndex[bone] = -1;
        human.m_HumanBoneIndex[c.bone] = 1;
        human.m_HumanBoneIndex[c.child] = 2;
        rig.local->m_X[1].q = AboutX(twist);
        rig.local->m_X[2].q = kQuatIdentity;
        DistributeLimbTwist(human, *rig.local, *rig.scratch);
        SCOPED_TRACE(c.bone);
        ExpectSameRotation(rig.local->m_X[1].q, AboutX(twist * c.share));
        ExpectSameRotation(rig.local->m_X[2].q, AboutX(twist * (1.0f - c.share)));
    }
}

namespace
{
// A humanoid's avatar records, made as an Animator makes them, with one foot goal in the second pose.
struct FootRig
{
    memory::ChainedAllocator allocator{1 << 18};
    Humanoid humanoid = MakeHumanoid(allocator);
    AvatarInput* input = NewAvatarInput(*humanoid.avatar, allocator);
    AvatarOutput* output = NewAvatarOutput(*humanoid.avatar, allocator);
    AvatarMemory* memory = NewAvatarMemory(*humanoid.avatar, allocator);
    AvatarWorkspace* workspace = NewAvatarWorkspace(*humanoid.avatar, allocator);

    FootRig()
    {
        memory->m_FirstEval = false;
        input->m_StabilizeFeet = true;
        input->m_DeltaTime = 0.1f;
    }
    xform& Goal() { return output->m_HumanPoseBase.m_GoalArray[kLeftFootGoal].m_X; }
};
} // namespace

TEST(FootHoldTest, AHeldFootFollowsOnlyAsFastAsItAndTheRootMove)
{
    struct Case
    {
        float footSpeed, rootMove, expected;
    };
    const Case cases[] = {{0.0f, 0.0f, 0.0f},  {0.5f, 0.0f, 0.05f},  {0.11f, 0.0f, 0.011f},
                          {1.1f, 0.0f, 0.22f}, {0.0f, 0.05f, 0.05f}, {0.5f, 0.05f, 0.1f}};
    for (const Case& c : cases)
    {
        FootRig rig;
        rig.workspace->m_FootSpeeds[0] = c.footSpeed;
        rig.workspace->m_AvatarX.t = float4(c.rootMove, 0, 0, 0);
        rig.Goal().t = float4(0.25f, 0, 0, 0);
        StepFoot(kLeftFootSide, *rig.humanoid.avatar, *rig.input, *rig.memory, *rig.workspace, *rig.output);
        EXPECT_NEAR(rig.Goal().t.x, c.expected, 1e-5f) << c.footSpeed << " " << c.rootMove;
        EXPECT_NEAR(rig.memory->m_LeftFootX.t.x, c.expected, 1e-5f);
        EXPECT_EQ(rig.output->m_HumanPoseBase.m_GoalArray[kLeftFootGoal].m_WeightT, 1.0f);
    }
}

// A held foot turns towards its animation by its own turning speed and the root's: not at all below 10 degrees a
// second, twice as fast above 100.
TEST(FootHoldTest, AHeldFootTurnsOnlyAsFastAsItAndTheRootTurn)
{
    struct Case
    {
        float footSpeed, rootTurn, expected;
    };
    const Case cases[] = {
        {0.2f, 0.0f, 0.02f}, {0.17f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.15f}, {1.75f, 0.0f, 0.35f}, {0.0f, 0.1f, 0.1f}};
    for (const Case& c : cases)
    {
        FootRig rig;
        rig.workspace->m_FootSpeeds[1] = c.footSpeed;
        rig.workspace->m_AvatarX.q = AboutY(c.rootTurn);
        rig.Goal().q = AboutY(0.5f);
        StepFoot(kLeftFootSide, *rig.humanoid.avatar, *rig.input, *rig.memory, *rig.workspace, *rig.output);
        EXPECT_NEAR(AngleOf(rig.Goal().q), c.expected, 1e-4f) << c.footSpeed << " " << c.rootTurn;
        ExpectSameRotation(rig.memory->m_LeftFootX.q, rig.Goal().q);
    }
}

// Each side steps its own goal with its own speeds and memory foot; with the hold off, or on the first evaluation, a
// goal only steps back by the foot offset (in the human's scale, along the foot's turned z) and gets full weight.
TEST(FootHoldTest, EachSideHoldsItsOwnFootAndEveryGoalStepsBackByTheFootOffset)
{
    struct Case
    {
        int side;
        bool stabilize, firstEval;
        float expectedX;
    };
    const Case cases[] = {{kRightFootSide, true, false, 0.05f},
                          {kLeftFootSide, true, false, 0.0f},
                          {kRightFootSide, false, false, 0.25f},
                          {kRightFootSide, true, true, 0.25f}};
    for (const Case& c : cases)
    {
        FootRig rig;
        rig.humanoid.human->m_FeetSpacing = 0.1f;
        rig.humanoid.human->m_Scale = 2.0f;
        rig.input->m_StabilizeFeet = c.stabilize;
        rig.memory->m_FirstEval = c.firstEval;
        // Only the right foot may move and turn.
        rig.workspace->m_FootSpeeds[2] = 0.5f;
        rig.workspace->m_FootSpeeds[3] = 1.0f;
        const int index = c.side == kLeftFootSide ? kLeftFootGoal : kRightFootGoal;
        HumanGoal& goal = rig.output->m_HumanPoseBase.m_GoalArray[index];
        const bool held = c.stabilize && !c.firstEval;
        goal.m_X.t = float4(0.25f, 0, 0, 0);
        goal.m_X.q = AboutY(held ? 0.5f : kHalfCircle / 2);
        StepFoot(c.side, *rig.humanoid.avatar, *rig.input, *rig.memory, *rig.workspace, *rig.output);
        SCOPED_TRACE(testing::Message() << c.side << c.stabilize << c.firstEval);
        EXPECT_EQ(goal.m_WeightT, 1.0f);
        EXPECT_EQ(goal.m_WeightR, 1.0f);
        if (held)
        {
            // The right foot may move 0.05 and turn 0.1 of the way; the left one is held still.
            const xform& memoryFoot = c.side == kLeftFootSide ? rig.memory->m_LeftFootX : rig.memory->m_RightFootX;
            EXPECT_NEAR(memoryFoot.t.x, c.expectedX, 1e-5f);
            EXPECT_NEAR(AngleOf(memoryFoot.q), c.side == kRightFootSide ? 0.1f : 0.0f, 1e-4f);
        }
        else
        {
            // The foot's z points along x: the offset of 0.1 at scale 2 takes 0.2 off x.
            EXPECT_NEAR(goal.m_X.t.x, c.expectedX - 0.2f, 1e-5f);
        }
    }
}

// With both feet still, the pivot is the midpoint of the foot goals; from the second evaluation on, the old pivot's
// drift from the feet moves the root along the ground only, and the avatar root after it by that step in the human's
// scale.
TEST(HumanStepsTest, ThePivotOfStillFeetIsTheirMidpointAndItsDriftMovesTheRootOnTheGround)
{
    for (const bool first : {true, false})
    {
        FootRig rig;
        rig.humanoid.human->m_Scale = 2.0f;
        const AvatarConstant& avatar = *rig.humanoid.avatar;
        auto* controller = memory::Construct<ControllerConstant>(rig.allocator);
        ControllerMemory* controllerMemory = NewControllerMemory(*controller, avatar, rig.allocator);
        // A list of state machines, though none is used: no layer reads it.
        controllerMemory->m_StateMachineMemory.Set(
            memory::ConstructArray<OffsetPtr<StateMachineMemory>>(rig.allocator, 1));
        rig.memory->m_ControllerMemory.Set(controllerMemory);
        rig.workspace->m_ControllerWorkspace = NewControllerWorkspace(*controller, avatar, rig.allocator);
        ASSERT_NE(rig.workspace->m_ControllerWorkspace, nullptr);
        rig.memory->m_FirstEval = first;
        rig.memory->m_Pivot = float4(1, 5, 2, 0);
        rig.output->m_HumanPoseBase.m_GoalArray[kLeftFootGoal].m_X.t = float4(-0.2f, 0, 0.1f, 0);
        rig.output->m_HumanPoseBase.m_GoalArray[kRightFootGoal].m_X.t = float4(0.4f, 0, 0.3f, 0);

        EvaluateController(avatar, *rig.input, *rig.output, *rig.memory, *rig.workspace, controller, ClipEntryTable{},
                           ClipWorkspaceTable{});

        ExpectNear4(rig.output->m_DX.t, first ? float4(0, 0, 0, 0) : float4(1, 0, 2, 0));
        EXPECT_FLOAT_EQ(rig.memory->m_PivotWeight, 0.5f) << first;
        ExpectNear4(rig.memory->m_Pivot, float4(0.1f, 0, 0.2f, 0));
        // The previewed avatar root takes the step in the human's scale.
        ExpectNear4(rig.workspace->m_AvatarX.t, first ? float4(0, 0, 0, 0) : float4(2, 0, 4, 0));
    }
}

TEST(FootHoldTest, AHeldFootTurnsByItsRotationMeasureAndZeroTimeHoldsIt)
{
    struct Case
    {
        float speed, expected;
    };
    const Case cases[] = {{0.2f, 0.02f}, {0.17f, 0.0f}, {1.75f, 0.35f}};
    for (const Case& c : cases)
    {
        FootRig rig;
        rig.workspace->m_FootSpeeds[1] = c.speed;
        rig.Goal().q = AboutY(0.5f);
        StepFoot(kLeftFootSide, *rig.humanoid.avatar, *rig.input, *rig.memory, *rig.workspace, *rig.output);
        EXPECT_NEAR(AngleOf(rig.Goal().q), c.expected, 1e-4f) << c.speed;
    }
    // A turn about an oblique axis is limited by its measure, not its angle.
    FootRig oblique;
    oblique.workspace->m_FootSpeeds[1] = 1.0f;
    oblique.Goal().q = QuatAxisAngle(float4(1, 2, 3, 0), 1.0f);
    StepFoot(kLeftFootSide, *oblique.humanoid.avatar, *oblique.input, *oblique.memory, *oblique.workspace,
             *oblique.output);
    EXPECT_NEAR(AngleOf(oblique.Goal().q), 0.0999572f, 2e-5f);

    // On the first evaluation, or with no time passing and a moving root, nothing breaks.
    FootRig first;
    first.memory->m_FirstEval = true;
    first.Goal().t = float4(0.25f, 0, 0, 0);
    StepFoot(kLeftFootSide, *first.humanoid.avatar, *first.input, *first.memory, *first.workspace, *first.output);
    EXPECT_FLOAT_EQ(first.Goal().t.x, 0.25f);
    FootRig still;
    still.input->m_DeltaTime = 0.0f;
    still.workspace->m_AvatarX.t = float4(1, 0, 0, 0);
    still.workspace->m_AvatarX.q = AboutY(1.0f);
    still.Goal().t = float4(0.25f, 0, 0, 0);
    still.Goal().q = AboutY(0.5f);
    StepFoot(kLeftFootSide, *still.humanoid.avatar, *still.input, *still.memory, *still.workspace, *still.output);
    EXPECT_TRUE(IsFinite(still.Goal().t));
    EXPECT_TRUE(IsFinite(still.Goal().q));
    EXPECT_FLOAT_EQ(still.Goal().t.x, 0.0f);
}

TEST(RetargetTest, TheSkeletonsBodyRootLandsOnThePoseRoot)
{
    memory::ChainedAllocator allocator(1 << 18);
    Humanoid humanoid = MakeHumanoid(allocator);
    const Human& human = *humanoid.human;
    SkeletonPose* local = NewSkeletonPose(human.m_Skeleton.Get(), allocator);
    SkeletonPose* global = NewSkeletonPose(human.m_Skeleton.Get(), allocator);
    HumanPose pose;
    pose.m_RootX.t = float4(0.5f, 1.1f, -0.3f, 0);
    pose.m_RootX.q = AboutY(0.6f);
    pose.m_DoFArray[kBoneMuscleIndex[kLeftLowerLeg][2]] = 0.5f;
    pose.m_DoFArray[kBoneMuscleIndex[kSpine][2]] = 0.3f;
    pose.m_GoalArray[kLeftHandGoal].m_X.t = float4(1, 2, 3, 0);
    xform x;
    x.t = float4(10, 0, 0, 0);
    x.q = AboutY(kHalfCircle / 2);
    HumanPose out;
    HumanPoseToSkeleton(human, pose, nullptr, x, out, *local, *global);
    ExpectNear4(out.m_GoalArray[kLeftHandGoal].m_X.t, float4(13, 2, -1, 0));
    PoseLocalToGlobal(*human.m_Skeleton, *local, *global);
    const xform body = ComputeBodyRoot(human, *global);
    ExpectNear4(body.t, out.m_RootX.t, 1e-4f);
    ExpectSameRotation(body.q, out.m_RootX.q, 1e-4f);
    // The knee took its muscle: a bend of half its limit about the leg's side axis.
    EXPECT_NEAR(AngleOf(local->m_X[human.Node(kLeftLowerLeg)].q), 0.5f * 2.4f, 1e-4f);

    // Missing neck and shoulder hand their muscles on.
    Human lacking = human;
    lacking.m_HumanBoneIndex[kNeck] = -1;
    lacking.m_HumanBoneIndex[kLeftShoulder] = -1;
    HumanPose folded;
    folded.m_DoFArray[6] = 0.2f;
    folded.m_DoFArray[9] = 0.1f;
    folded.m_DoFArray[34] = 1.0f;
    FoldMissingBoneMuscles(lacking, folded);
    EXPECT_FLOAT_EQ(folded.m_DoFArray[6], 0.0f);
    EXPECT_NEAR(folded.m_DoFArray[9], 0.3f, 1e-6f);
    EXPECT_NEAR(folded.m_DoFArray[36], 0.15f, 1e-6f);
}

TEST_F(HumanIKTest, HandsAndFeetReachTheirGoalsAndTheHeadLooksAtTheTarget)
{
    HumanPose pose;
    pose.m_RootX = human.m_RootX;
    pose.m_DoFArray[kBoneMuscleIndex[kRightLowerArm][2]] = 0.3f;
    pose.m_DoFArray[kBoneMuscleIndex[kLeftLowerLeg][2]] = 0.2f;
    HumanPose out;
    HumanPoseToSkeleton(human, pose, nullptr, xform{}, out, *local, *global);
    PoseLocalToGlobal(skeleton, *local, *global);

    out.m_GoalArray[kRightHandGoal].m_X.t = float4(0.35f, 1.55f, 0.3f, 0);
    out.m_GoalArray[kRightHandGoal].m_WeightT = 1.0f;
    out.m_GoalArray[kLeftFootGoal].m_X.t = float4(-0.15f, 0.35f, 0.25f, 0);
    out.m_GoalArray[kLeftFootGoal].m_X.q = AboutZ(kHalfCircle / 3);
    out.m_GoalArray[kLeftFootGoal].m_WeightT = 1.0f;
    out.m_GoalArray[kLeftFootGoal].m_WeightR = 2.0f;
    const float4 target(2.0f, 1.6f, 3.0f, 0);
    out.m_LookAtPosition = target;
    out.m_LookAtWeight = float4(0.3f, 0.0f, 1.0f, 0.0f);
    const float4 spineBefore = local->m_X[human.Node(kSpine)].q;
    HumanIKPass(human, out, *local, *global, *scratch);
    PoseLocalToGlobal(skeleton, *local, *global);
    ExpectNear4(global->m_X[human.Node(kRightHand)].t, out.m_GoalArray[kRightHandGoal].m_X.t, 2e-3f);
    ExpectNear4(global->m_X[human.Node(kLeftFoot)].t, out.m_GoalArray[kLeftFootGoal].m_X.t, 2e-3f);
    // A weight above 1 acts as 1: the foot takes the goal's rotation, given in the foot's axes frame.
    const float4 footPost = GetNodeAxes(skeleton, human.Node(kLeftFoot))->m_PostQ;
    ExpectSameRotation(global->m_X[human.Node(kLeftFoot)].q, QuatMul(AboutZ(kHalfCircle / 3), QuatConj(footPost)),
                       1e-3f);
    // With the body weight 0 the spine stays; the head's look direction now points at the target.
    ExpectSameRotation(local->m_X[human.Node(kSpine)].q, spineBefore);
    const int head = human.Node(kHead);
    const float4 look = Rotate(QuatMul(global->m_X[head].q, GetNodeAxes(skeleton, head)->m_PostQ), float4(0, 1, 0, 0));
    const float4 toTarget = Normalize3(target - global->m_X[head].t);
    EXPECT_GT(Dot3(look, toTarget), 0.999f);
}

TEST(HumanClipTest, ABodyWalkingAlongXGivesItsRootMotionAndMusclesInItsMotionFrame)
{
    // Three dense curves over one second: body root x from 0 to 1 at height 0.9, and the left knee from 0 to 0.5.
    memory::ChainedAllocator allocator(1 << 16);
    constexpr std::uint32_t kCurves = 3;
    float* samples = nullptr;
    Clip* clip = NewTwoFrameClip(allocator, kCurves, samples);
    const float frames[2 * kCurves] = {0.0f, 0.9f, 0.0f, 1.0f, 0.9f, 0.5f};
    for (std::uint32_t i = 0; i < 2 * kCurves; ++i)
        samples[i] = frames[i];
    auto* constant = memory::Construct<ClipMuscleConstant>(allocator, 16);
    constant->m_Clip.Set(clip);
    constant->m_KeepOriginalPositionY = false;
    constant->m_Level = 0.25f;
    constant->m_IndexArray[kRootSlot + 0] = 0;
    constant->m_IndexArray[kRootSlot + 1] = 1;
    const int knee = kBoneMuscleIndex[kLeftLowerLeg][2];
    constant->m_IndexArray[kBodyDoFSlot + knee] = 2;
    ClipOutput* output = NewClipOutput(*constant, allocator);
    ClipWorkspace* workspace = NewClipWorkspace(*constant, false, nullptr, allocator);
    ASSERT_NE(output, nullptr);
    ASSERT_NE(workspace, nullptr);

    ClipInput input;
    input.previousTime = 0.25f;
    input.time = 0.5f;
    EvaluateHumanClip(*constant, input, *output, *workspace);
    EXPECT_FLOAT_EQ(output->normalizedTime, 0.5f);
    // The frame stands on the body raised by the level, so the root sits the level below it, wherever the body is.
    ExpectNear4(output->pose.m_RootX.t, float4(0, -0.25f, 0, 0));
    EXPECT_NEAR(output->pose.m_DoFArray[knee], 0.25f, 1e-5f);
    ExpectNear4(output->deltaX.t, float4(0.25f, 0, 0, 0));
    ExpectSameRotation(output->deltaX.q, kQuatIdentity);

    // The same times give no motion; mirroring sends the motion the other way.
    input.previousTime = 0.5f;
    EvaluateHumanClip(*constant, input, *output, *workspace);
    ExpectNear4(output->deltaX.t, float4(0, 0, 0, 0));
    input.previousTime = 0.25f;
    input.mirror = true;
    EvaluateHumanClip(*constant, input, *output, *workspace);
    ExpectNear4(output->deltaX.t, float4(-0.25f, 0, 0, 0));
    EXPECT_NEAR(output->pose.m_DoFArray[kBoneMuscleIndex[kRightLowerLeg][2]], 0.25f, 1e-5f);

    // A target at the clip's end is the end body; a degenerate root rotation stays finite.
    input.mirror = false;
    input.targetKind = 1;
    input.targetTime = 1.0f;
    constant->m_DeltaPose.m_RootX.t = float4(1.0f, 0.9f, 0, 0);
    EvaluateHumanClip(*constant, input, *output, *workspace);
    ExpectNear4(output->targetX.t, float4(0.5f, -0.25f, 0, 0));
    constant->m_IndexArray[kRootSlot + 3] = 0;
    constant->m_IndexArray[kRootSlot + 6] = 2;
    input.time = 0.0f;
    EvaluateHumanClip(*constant, input, *output, *workspace);
    EXPECT_TRUE(IsFinite(output->pose.m_RootX.q));
    EXPECT_TRUE(IsFinite(output->deltaX.t));
}

TEST_F(HumanIKTest, AnEndBonesTwistMovesIntoTheMiddleBone)
{
    // A leg of identity axes: hips, knee and ankle straight down.
    Rig rig({-1, 0, 1, 2}, {float4(0, 0, 0, 0), float4(0, 1, 0, 0), float4(0, -0.5f, 0, 0), float4(0, -0.5f, 0, 0)});
    Human& leg = *memory::Construct<Human>(rig.allocator, 16);
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
        leg.m_HumanBoneIndex[bone] = -1;
    leg.m_Skeleton.Set(rig.skeleton);
    leg.m_HumanBoneIndex[kHips] = 0;
    leg.m_HumanBoneIndex[kLeftUpperLeg] = 1;
    leg.m_HumanBoneIndex[kLeftLowerLeg] = 2;
    leg.m_HumanBoneIndex[kLeftFoot] = 3;
    HumanPose pose;
    pose.m_GoalArray[kLeftFootGoal].m_X.q = AboutX(kHalfCircle / 3);
    for (const float weight : {1.0f, 0.5f})
    {
        for (int node = 0; node < 4; ++node)
            rig.local->m_X[node].q = kQuatIdentity;
        PoseLocalToGlobal(*rig.skeleton, *rig.local, *rig.global);
        pose.m_GoalArray[kLeftFootGoal].m_WeightR = weight;
        // No position weight: the limb is left alone, the end rotation still applies.
        HumanIKPass(leg, pose, *rig.local, *rig.global, *rig.scratch);
        ExpectSameRotation(rig.local->m_X[3].q, kQuatIdentity);
        ExpectSameRotation(rig.local->m_X[2].q, AboutX(weight * kHalfCircle / 3), 1e-3f);
        ExpectSameRotation(rig.local->m_X[1].q, kQuatIdentity);
    }
}

TEST(HumanStepsTest, RetargetIKAndWriteGiveTheAvatarPoseWithTheHandOnItsGoal)
{
    FootRig rig;
    auto* controller = memory::Construct<ControllerConstant>(rig.allocator);
    controller->m_LayerCount = 1;
    const AvatarConstant& avatar = *rig.humanoid.avatar;
    const Human& human = *rig.humanoid.human;
    rig.memory->m_AvatarX.t = float4(3, 0, -2, 0);
    rig.memory->m_AvatarX.q = AboutY(0.5f);
    HumanPose& pose = rig.output->m_HumanPose;
    pose.m_RootX = human.m_RootX;
    pose.m_DoFArray[kBoneMuscleIndex[kLeftLowerArm][2]] = 0.4f;
    HumanPoseCopy(rig.output->m_HumanPoseBase, pose);
    PoseCopy(*avatar.m_DefaultPose, *rig.output->m_SkeletonPose);
    // The character's own node stands a little off the avatar root.
    xform& character = rig.output->m_SkeletonPose->m_X[0];
    character.t = float4(0.5f, 0, 0.25f, 0);
    const xform placed = XformMul(rig.memory->m_AvatarX, character);

    EvaluateHumanPose(avatar, *rig.input, *rig.output, *rig.memory, *rig.workspace, controller);
    // The second pose now holds root and goals in world space; ask for the left hand in front of the chest.
    HumanPose& second = rig.output->m_HumanPoseBase;
    const float4 chest =
        XformMul(rig.memory->m_AvatarX, xform{}).t + Rotate(rig.memory->m_AvatarX.q, float4(0, 1.2f, 0, 0));
    const float4 goal = chest + Rotate(rig.memory->m_AvatarX.q, float4(-0.2f, 0.1f, 0.35f, 0));
    second.m_GoalArray[kLeftHandGoal].m_X.t = goal;
    second.m_GoalArray[kLeftHandGoal].m_WeightT = 1.0f;
    second.m_GoalArray[kLeftFootGoal].m_X.t = float4(3.1f, 0, -2, 0);
    second.m_GoalArray[kRightFootGoal].m_X.t = float4(2.9f, 0, -2, 0);
    EvaluateHumanIK(avatar, *rig.input, *rig.output, *rig.memory, *rig.workspace, controller);
    EXPECT_EQ(second.m_GoalArray[kLeftHandGoal].m_WeightT, 0.0f);
    // The feet as the pass left them are held for the next pass's foot step.
    ExpectNear4(rig.memory->m_LeftFootX.t, float4(3.1f, 0, -2, 0));
    ExpectNear4(rig.memory->m_RightFootX.t, float4(2.9f, 0, -2, 0));
    WriteHumanSkeletonPose(avatar, *rig.input, *rig.output, *rig.memory, *rig.workspace, controller);

    // The avatar pose, with node 0 in world space, puts the hand on the goal.
    SkeletonPose& out = *rig.output->m_SkeletonPose;
    SkeletonPose* world = NewSkeletonPose(avatar.m_AvatarSkeleton.Get(), rig.allocator);
    PoseLocalToGlobal(*avatar.m_AvatarSkeleton, out, *world);
    ExpectNear4(world->m_X[HumanoidNodeOf(rig.humanoid, kLeftHand)].t, goal, 3e-3f);
    ExpectNear4(out.m_X[0].t, placed.t);
    const std::uint32_t* masks = rig.workspace->m_NodeMasks;
    EXPECT_EQ(masks[HumanoidNodeOf(rig.humanoid, kHips)] & kRotationBits, kRotationBits);
    EXPECT_EQ(masks[HumanoidNodeOf(rig.humanoid, kLeftHand)] & kTranslationBits, kTranslationBits);
    // Every human node from the third on is marked as moved in translation and rotation.
    const std::int32_t* toAvatar = avatar.m_HumanSkeletonIndexArray.Get();
    for (std::uint32_t node = 2; node < avatar.m_HumanSkeletonIndexCount; ++node)
    {
        if (toAvatar[node] >= 0)
        {
            EXPECT_EQ(masks[toAvatar[node]] & (kTranslationBits | kRotationBits), kTranslationBits | kRotationBits)
                << node;
        }
    }
    for (std::uint32_t node = 0; node < out.m_Count; ++node)
        EXPECT_TRUE(IsFinite(out.m_X[node].q) && IsFinite(out.m_X[node].t)) << node;
}

// The retarget steps both feet only when a state asked for foot IK: each foot goal is then held with full weight.
TEST(HumanStepsTest, BothFeetStepOnlyWhenFootIKWasAskedFor)
{
    for (const bool asked : {false, true})
    {
        FootRig rig;
        auto* controller = memory::Construct<ControllerConstant>(rig.allocator);
        controller->m_LayerCount = 1;
        rig.output->m_HumanPose.m_RootX = rig.humanoid.human->m_RootX;
        rig.workspace->m_FootIK = asked;
        EvaluateHumanPose(*rig.humanoid.avatar, *rig.input, *rig.output, *rig.memory, *rig.workspace, controller);
        for (const int goal : {kLeftFootGoal, kRightFootGoal})
        {
            const HumanGoal& held = rig.output->m_HumanPoseBase.m_GoalArray[goal];
            EXPECT_EQ(held.m_WeightT, asked ? 1.0f : 0.0f) << goal << " " << asked;
            EXPECT_EQ(held.m_WeightR, asked ? 1.0f : 0.0f) << goal << " " << asked;
        }
    }
}

// The IK pass runs, filling the global human pose, when any look-at lane or any goal's weight asks for it, and not
// otherwise; either way the local pose's root is the second pose's.
TEST(HumanStepsTest, AnyLookAtLaneOrGoalWeightRunsTheIKPass)
{
    struct Case
    {
        float4 lookAt;
        int goal;
        float weightT, weightR;
        bool runs;
    };
    const Case cases[] = {
        {float4(0, 0, 0, 0), kLeftHandGoal, 0, 0, false},    {float4(0.5f, 0, 0, 0), kLeftHandGoal, 0, 0, true},
        {float4(0, 0.5f, 0, 0), kLeftHandGoal, 0, 0, true},  {float4(0, 0, 0.5f, 0), kLeftHandGoal, 0, 0, true},
        {float4(0, 0, 0, 0.5f), kLeftHandGoal, 0, 0, true},  {float4(0, 0, 0, 0), kRightHandGoal, 0.5f, 0, true},
        {float4(0, 0, 0, 0), kRightFootGoal, 0, 0.5f, true},
    };
    for (const Case& c : cases)
    {
        FootRig rig;
        auto* controller = memory::Construct<ControllerConstant>(rig.allocator);
        controller->m_LayerCount = 1;
        HumanPose& second = rig.output->m_HumanPoseBase;
        second.m_RootX = rig.humanoid.human->m_RootX;
        second.m_RootX.t = second.m_RootX.t + float4(0.25f, 0, -0.5f, 0);
        second.m_LookAtWeight = c.lookAt;
        second.m_GoalArray[c.goal].m_WeightT = c.weightT;
        second.m_GoalArray[c.goal].m_WeightR = c.weightR;
        SkeletonPose& global = *rig.workspace->m_HumanSkeletonPose[1];
        const float4 untouched(99, 99, 99, 0);
        global.m_X[0].t = untouched;
        EvaluateHumanIK(*rig.humanoid.avatar, *rig.input, *rig.output, *rig.memory, *rig.workspace, controller);
        const float4 root = rig.workspace->m_HumanSkeletonPose[0]->m_X[0].t;
        ExpectNear4(root, rig.humanoid.human->m_RootX.t + float4(0.25f, 0, -0.5f, 0));
        const bool filled = Length3(global.m_X[0].t - untouched) > 1.0f;
        EXPECT_EQ(filled, c.runs) << c.goal << " " << c.weightT << " " << c.weightR;
    }
}

// A controller of two layers hands the retarget the second layer's pose as its muscle source: the body is placed by
// the first pose's muscles, and every bone below the hips, the fingers and the limb goals then follow the source.
TEST(HumanStepsTest, WithTwoLayersTheSecondPosesTheBonesAndGoalsWhileTheFirstPlacesTheHips)
{
    FootRig rig;
    auto* controller = memory::Construct<ControllerConstant>(rig.allocator);
    controller->m_LayerCount = 2;
    const Human& human = *rig.humanoid.human;
    const auto newPose = [&] { return NewSkeletonPose(human.m_Skeleton.Get(), rig.allocator); };
    SkeletonPose* global = newPose();
    SkeletonPose* firstLocal = newPose();
    SkeletonPose* sourceLocal = newPose();
    xform& x = rig.memory->m_AvatarX;
    x.t = float4(10, 0, 0, 0);
    x.q = AboutY(kHalfCircle / 2);

    HumanPose& pose = rig.output->m_HumanPose;
    pose.m_RootX.t = float4(0.5f, 1.1f, -0.3f, 0);
    pose.m_RootX.q = AboutY(0.6f);
    pose.m_DoFArray[kBoneMuscleIndex[kSpine][2]] = 0.4f;
    pose.m_DoFArray[kBoneMuscleIndex[kLeftLowerLeg][2]] = 0.1f;
    pose.m_GoalArray[kLeftHandGoal].m_X.t = float4(1, 2, 3, 0);
    HumanPose source;
    source.m_RootX.t = float4(-4, 0, 4, 0);
    source.m_DoFArray[kBoneMuscleIndex[kSpine][2]] = -0.3f;
    source.m_DoFArray[kBoneMuscleIndex[kLeftLowerLeg][2]] = 0.6f;
    source.m_GoalArray[kLeftHandGoal].m_X.t = float4(4, 5, 6, 0);
    HumanPoseCopy(rig.output->m_HumanPoseBase, source);

    // What each pose alone gives: the first as it is, the source's muscles and goals with the first pose's root.
    HumanPose firstOut;
    HumanPoseToSkeleton(human, pose, nullptr, x, firstOut, *firstLocal, *global);
    HumanPose sourceWithRoot = source;
    sourceWithRoot.m_RootX = pose.m_RootX;
    HumanPose sourceOut;
    HumanPoseToSkeleton(human, sourceWithRoot, nullptr, x, sourceOut, *sourceLocal, *global);
    const int hips = human.Node(kHips);
    ASSERT_GT(Length3(firstLocal->m_X[hips].t - sourceLocal->m_X[hips].t), 1e-3f) << "the two place the hips apart";

    EvaluateHumanPose(*rig.humanoid.avatar, *rig.input, *rig.output, *rig.memory, *rig.workspace, controller);
    const SkeletonPose& local = *rig.workspace->m_HumanSkeletonPose[0];
    ExpectNear4(local.m_X[hips].t, firstLocal->m_X[hips].t, 1e-5f);
    ExpectSameRotation(local.m_X[hips].q, firstLocal->m_X[hips].q, 1e-5f);
    for (int bone = 1; bone < kHumanBoneCount; ++bone)
    {
        const int node = human.Node(bone);
        if (node >= 0)
            ExpectSameRotation(local.m_X[node].q, sourceLocal->m_X[node].q, 1e-5f);
    }
    EXPECT_NEAR(AngleOf(local.m_X[human.Node(kLeftLowerLeg)].q), 0.6f * 2.4f, 1e-4f);
    const HumanPose& out = rig.output->m_HumanPoseBase;
    EXPECT_FLOAT_EQ(out.m_DoFArray[kBoneMuscleIndex[kSpine][2]], -0.3f);
    ExpectNear4(out.m_GoalArray[kLeftHandGoal].m_X.t, float4(16, 5, -4, 0));
    ExpectNear4(local.m_X[0].t, firstOut.m_RootX.t, 1e-5f);
    ExpectSameRotation(local.m_X[0].q, firstOut.m_RootX.q, 1e-5f);
}

// A human's root-motion step is in the units of its human scale; the avatar root moves by the scaled step.
TEST(HumanStepsTest, TheAvatarRootOfAHumanMovesByTheStepTimesTheHumanScale)
{
    for (const float scale : {1.0f, 2.5f})
    {
        FootRig rig;
        rig.humanoid.human->m_Scale = scale;
        rig.memory->m_AvatarX.t = float4(1, 0, 0, 0);
        rig.output->m_DX.t = float4(0, 0, 2, 0);
        UpdateAvatarX(*rig.humanoid.avatar, *rig.input, *rig.output, *rig.memory, *rig.workspace, nullptr);
        ExpectNear4(rig.memory->m_AvatarX.t, float4(1, 0, 2 * scale, 0));
    }
}

// An IK request lasts one pass: whichever weight asked for it, the pass leaves every goal and look-at weight at 0.
TEST(HumanStepsTest, AfterTheIKPassNoGoalOrLookAtWeightRemains)
{
    for (int ask = 0; ask < 3; ++ask)
    {
        FootRig rig;
        auto* controller = memory::Construct<ControllerConstant>(rig.allocator);
        controller->m_LayerCount = 1;
        HumanPose& second = rig.output->m_HumanPoseBase;
        second.m_RootX = rig.humanoid.human->m_RootX;
        second.m_LookAtWeight = float4(ask == 0 ? 0.5f : 0.0f, 0, 0, 0);
        for (HumanGoal& goal : second.m_GoalArray)
        {
            goal.m_WeightT = ask == 1 ? 0.5f : 0.0f;
            goal.m_WeightR = ask == 2 ? 0.5f : 0.0f;
        }
        EvaluateHumanIK(*rig.humanoid.avatar, *rig.input, *rig.output, *rig.memory, *rig.workspace, controller);
        ExpectNear4(second.m_LookAtWeight, float4(0, 0, 0, 0), 0.0f);
        for (const HumanGoal& goal : second.m_GoalArray)
        {
            EXPECT_EQ(goal.m_WeightT, 0.0f) << ask;
            EXPECT_EQ(goal.m_WeightR, 0.0f) << ask;
        }
    }
}

// The last-pass flag retargets the second pose in place of the first: the first pose becomes a copy of it.
TEST(HumanStepsTest, TheLastPassFlagRetargetsTheSecondPoseInPlaceOfTheFirst)
{
    FootRig rig;
    auto* controller = memory::Construct<ControllerConstant>(rig.allocator);
    controller->m_LayerCount = 1;
    const Human& human = *rig.humanoid.human;
    HumanPose& first = rig.output->m_HumanPose;
    first.m_RootX = human.m_RootX;
    HumanPose& second = rig.output->m_HumanPoseBase;
    second.m_RootX = human.m_RootX;
    second.m_DoFArray[kBoneMuscleIndex[kLeftLowerArm][2]] = 0.5f;
    rig.input->m_CopySecondPose = true;
    EvaluateHumanPose(*rig.humanoid.avatar, *rig.input, *rig.output, *rig.memory, *rig.workspace, controller);
    EXPECT_FLOAT_EQ(first.m_DoFArray[kBoneMuscleIndex[kLeftLowerArm][2]], 0.5f);
    EXPECT_GT(AngleOf(rig.workspace->m_HumanSkeletonPose[0]->m_X[human.Node(kLeftLowerArm)].q), 0.1f);
}

TEST(HandPoseTest, FingerValuesTurnOnlyThePhalangesTheSkeletonHas)
{
    Rig rig({-1, 0, 1}, {float4(0, 0, 0, 0), float4(1, 0, 0, 0), float4(1, 0, 0, 0)});
    Hand bones;
    for (std::int32_t& node : bones.m_HandBoneIndex)
        node = -1;
    HandPose hand;
    for (float& value : hand.m_DoFArray)
        value = 0.5f;
    rig.local->m_X[1].q = AboutY(0.1f);
    HandPoseToSkeleton(bones, *rig.local, hand, *rig.skeleton);
    ExpectSameRotation(rig.local->m_X[1].q, AboutY(0.1f));
    // The index finger's first phalange takes a spread (y) and a bend (z); its second only a bend.
    bones.m_HandBoneIndex[3] = 1;
    bones.m_HandBoneIndex[4] = 2;
    hand.m_DoFArray[4] = 0.25f;
    hand.m_DoFArray[5] = -0.5f;
    hand.m_DoFArray[6] = 1.0f;
    HandPoseToSkeleton(bones, *rig.local, hand, *rig.skeleton);
    ExpectSameRotation(rig.local->m_X[1].q, Normalize4(float4(0, std::tan(-0.25f), std::tan(0.125f), 1)));
    ExpectSameRotation(rig.local->m_X[2].q, Normalize4(float4(0, 0, std::tan(0.5f), 1)));
    ExpectSameRotation(rig.local->m_X[0].q, kQuatIdentity);

    HandPose copy;
    copy.m_GrabX.t = float4(1, 2, 3, 0);
    copy.m_Grab = 0.75f;
    HandPoseCopyDoF(hand, copy);
    EXPECT_EQ(copy.m_DoFArray[6], 1.0f);
    EXPECT_EQ(copy.m_GrabX.t.y, 2.0f);
    EXPECT_EQ(copy.m_Grab, 0.75f);
}

// Every finger reads its own four values: spread and bend of the first phalange, then the bends of the second and
// the third. Construction empties a hand, and copying the finger values takes all twenty and nothing else.
TEST(HandPoseTest, EachFingerTakesItsFourValuesAndCopiesTakeAllTwenty)
{
    for (int finger = 0; finger < kFingerCount; ++finger)
    {
        Rig rig({-1, 0, 1, 2}, {float4(0, 0, 0, 0), float4(1, 0, 0, 0), float4(1, 0, 0, 0), float4(1, 0, 0, 0)});
        Hand bones;
        for (std::int32_t& node : bones.m_HandBoneIndex)
            node = -1;
        for (int phalange = 0; phalange < kPhalangeCount; ++phalange)
            bones.m_HandBoneIndex[finger * kPhalangeCount + phalange] = phalange + 1;
        HandPose hand;
        for (int value = 0; value < kHandDoFCount; ++value)
            hand.m_DoFArray[value] = 0.9f;
        const float mine[4] = {0.2f, -0.4f, 0.6f, 0.8f};
        for (int k = 0; k < 4; ++k)
            hand.m_DoFArray[4 * finger + k] = mine[k];
        HandPoseToSkeleton(bones, *rig.local, hand, *rig.skeleton);
        SCOPED_TRACE(finger);
        ExpectSameRotation(rig.local->m_X[1].q, Normalize4(float4(0, std::tan(-0.2f), std::tan(0.1f), 1)));
        ExpectSameRotation(rig.local->m_X[2].q, Normalize4(float4(0, 0, std::tan(0.3f), 1)));
        ExpectSameRotation(rig.local->m_X[3].q, Normalize4(float4(0, 0, std::tan(0.4f), 1)));
    }

    HandPose source;
    for (int value = 0; value < kHandDoFCount; ++value)
        source.m_DoFArray[value] = static_cast<float>(value + 1);
    source.m_GrabX.t = float4(4, 4, 4, 0);
    source.m_CloseOpen = 0.5f;
    HandPose copy = source;
    HandPoseConstruct(copy);
    ExpectNear4(copy.m_GrabX.t, float4(0, 0, 0, 0), 0.0f);
    ExpectNear4(copy.m_GrabX.q, kQuatIdentity, 0.0f);
    EXPECT_EQ(copy.m_CloseOpen, 0.0f);
    EXPECT_EQ(copy.m_DoFArray[kHandDoFCount - 1], 0.0f);
    HandPoseCopyDoF(source, copy);
    for (int value = 0; value < kHandDoFCount; ++value)
        EXPECT_EQ(copy.m_DoFArray[value], static_cast<float>(value + 1)) << value;
    EXPECT_EQ(copy.m_GrabX.t.x, 0.0f);
    EXPECT_EQ(copy.m_CloseOpen, 0.0f);
}

TEST(RetargetTest, ScaleAndTheFootsStepBackPlaceTheGoals)
{
    memory::ChainedAllocator allocator(1 << 18);
    Humanoid humanoid = MakeHumanoid(allocator);
    Human& human = *humanoid.human;
    human.m_Scale = 2.0f;
    const Skeleton& skeleton = *human.m_Skeleton;
    const_cast<Axes*>(GetNodeAxes(skeleton, human.Node(kLeftFoot)))->m_Length = 0.05f;
    SkeletonPose* local = NewSkeletonPose(&skeleton, allocator);
    SkeletonPose* global = NewSkeletonPose(&skeleton, allocator);
    HumanPose pose;
    pose.m_RootX.t = float4(0, 1, 0, 0);
    pose.m_GoalArray[kLeftFootGoal].m_X.t = float4(0.1f, 0.2f, 0.3f, 0);
    pose.m_GoalArray[kLeftFootGoal].m_X.q = AboutZ(kHalfCircle / 2);
    pose.m_GoalArray[kLeftFootGoal].m_X.s = float4(2, 2, 2, 1);
    pose.m_GoalArray[kLeftHandGoal].m_X.t = float4(0.1f, 0.2f, 0.3f, 0);
    HumanPose out;
    HumanPoseToSkeleton(human, pose, nullptr, xform{}, out, *local, *global);
    ExpectNear4(out.m_RootX.t, float4(0, 2, 0, 0));
    ExpectNear4(local->m_X[0].t, float4(0, 2, 0, 0));
    ExpectNear4(out.m_GoalArray[kLeftFootGoal].m_X.t, float4(0.2f, 0.4f - 0.1f, 0.6f, 0));
    ExpectNear4(out.m_GoalArray[kLeftHandGoal].m_X.t, float4(0.2f, 0.4f, 0.6f, 0));
}

TEST_F(HumanIKTest, LookAtWeightsChooseTheBonesAndSmallClampsAgree)
{
    auto lookAt = [&](float4 weights) {
        PoseCopy(*human.m_SkeletonPose, *local);
        PoseLocalToGlobal(skeleton, *local, *global);
        HumanPose pose;
        pose.m_LookAtPosition = float4(1.0f, 2.0f, 2.0f, 0);
        pose.m_LookAtWeight = weights;
        HumanIKPass(human, pose, *local, *global, *scratch);
    };
    lookAt(float4(0.4f, 1.0f, 0.0f, 0.0f));
    EXPECT_GT(AngleOf(local->m_X[human.Node(kSpine)].q), 0.01f);
    EXPECT_GT(AngleOf(local->m_X[human.Node(kChest)].q), 0.01f);
    EXPECT_EQ(AngleOf(local->m_X[human.Node(kNeck)].q), 0.0f);
    EXPECT_EQ(AngleOf(local->m_X[human.Node(kHead)].q), 0.0f);
    lookAt(float4(0.1f, 0.0f, 1.0f, 0.0f));
    const float4 small = local->m_X[human.Node(kHead)].q;
    EXPECT_EQ(AngleOf(local->m_X[human.Node(kSpine)].q), 0.0f);
    lookAt(float4(0.5f, 0.0f, 1.0f, 0.0f));
    ExpectSameRotation(local->m_X[human.Node(kHead)].q, small, 1e-4f);
    lookAt(float4(1.0f, 0.0f, 1.0f, 0.0f));
    EXPECT_LT(AngleOf(local->m_X[human.Node(kHead)].q), AngleOf(small) - 0.01f);
    lookAt(float4(0.0f, 1.0f, 1.0f, 1.0f));
    for (std::uint32_t node = 0; node < local->m_Count; ++node)
        ExpectSameRotation(local->m_X[node].q, human.m_SkeletonPose->m_X[node].q);
    // A skeleton without a neck turns its head alone, and finds the target all the same.
    Human& neckless = *memory::Construct<Human>(allocator, 16);
    neckless = human;
    neckless.m_HumanBoneIndex[kNeck] = -1;
    PoseCopy(*human.m_SkeletonPose, *local);
    PoseLocalToGlobal(skeleton, *local, *global);
    HumanPose pose;
    pose.m_LookAtPosition = float4(1.0f, 2.0f, 2.0f, 0);
    pose.m_LookAtWeight = float4(0.4f, 0.0f, 1.0f, 0.0f);
    HumanIKPass(neckless, pose, *local, *global, *scratch);
    EXPECT_EQ(AngleOf(local->m_X[human.Node(kNeck)].q), 0.0f);
    const int head = human.Node(kHead);
    PoseLocalToGlobal(skeleton, *local, *global);
    const float4 look = Rotate(QuatMul(global->m_X[head].q, GetNodeAxes(skeleton, head)->m_PostQ), float4(0, 1, 0, 0));
    EXPECT_GT(Dot3(look, Normalize3(pose.m_LookAtPosition - global->m_X[head].t)), 0.999f);
}

// The eyes turn by their weight, and only when the human has both; a clamp weight above 1 counts as 1.
TEST_F(HumanIKTest, TheEyesTurnByTheirWeightOnlyInPairsAndClampWeightsStopAtOne)
{
    const float4 target(0.8f, 1.9f, 2.0f, 0);
    const int eye = human.Node(kLeftEye);
    const auto eyeTurn = [&](const Human& who, float4 weights) {
        PoseCopy(*human.m_SkeletonPose, *local);
        PoseLocalToGlobal(skeleton, *local, *global);
        HumanPose pose;
        pose.m_LookAtPosition = target;
        pose.m_LookAtWeight = weights;
        HumanIKPass(who, pose, *local, *global, *scratch);
        return local->m_X[eye].q;
    };
    const float full =
        AngleOf(QuatMul(QuatConj(human.m_SkeletonPose->m_X[eye].q), eyeTurn(human, float4(0.2f, 0, 0, 1))));
    const float half =
        AngleOf(QuatMul(QuatConj(human.m_SkeletonPose->m_X[eye].q), eyeTurn(human, float4(0.2f, 0, 0, 0.5f))));
    EXPECT_GT(full, 0.05f);
    EXPECT_NEAR(half, 0.5f * full, 0.1f * full);
    Human& oneEyed = *memory::Construct<Human>(allocator, 16);
    oneEyed = human;
    oneEyed.m_HumanBoneIndex[kRightEye] = -1;
    ExpectSameRotation(eyeTurn(oneEyed, float4(0.2f, 0, 0, 1)), human.m_SkeletonPose->m_X[eye].q);
    ExpectSameRotation(eyeTurn(human, float4(1.5f, 0, 0, 1)), eyeTurn(human, float4(1.0f, 0, 0, 1)));
}

// With a chest the spine takes half the body weight, so it turns as a chestless spine does under half the weight;
// the chest takes all of it.
TEST_F(HumanIKTest, WithAChestTheSpineTakesHalfTheBodyWeightAndTheChestAllOfIt)
{
    auto spineTurn = [&](const Human& who, float body) {
        PoseCopy(*human.m_SkeletonPose, *local);
        PoseLocalToGlobal(skeleton, *local, *global);
        HumanPose pose;
        pose.m_LookAtPosition = float4(1.0f, 2.0f, 2.0f, 0);
        pose.m_LookAtWeight = float4(0.4f, body, 0.0f, 0.0f);
        HumanIKPass(who, pose, *local, *global, *scratch);
        return local->m_X[human.Node(kSpine)].q;
    };
    Human& chestless = *memory::Construct<Human>(allocator, 16);
    chestless = human;
    chestless.m_HumanBoneIndex[kChest] = -1;
    const float4 withChest = spineTurn(human, 1.0f);
    EXPECT_GT(AngleOf(withChest), 0.01f);
    // The chest then takes the full weight: the body alone turns the head's look onto the target.
    const int head = human.Node(kHead);
    PoseLocalToGlobal(skeleton, *local, *global);
    const float4 look = Rotate(QuatMul(global->m_X[head].q, GetNodeAxes(skeleton, head)->m_PostQ), float4(0, 1, 0, 0));
    EXPECT_GT(Dot3(look, Normalize3(float4(1.0f, 2.0f, 2.0f, 0) - global->m_X[head].t)), 0.9999f);
    ExpectSameRotation(withChest, spineTurn(chestless, 0.5f), 1e-5f);
    EXPECT_GT(AngleOf(spineTurn(chestless, 1.0f)), AngleOf(withChest) + 0.01f);
}

// A clamp weight of 0.5 allows a cone of 90 degrees: a target 60 degrees off the look direction is looked at as it
// is, one 135 degrees off is pulled in to 61.44 degrees.
TEST_F(HumanIKTest, AClampedTargetIsPulledIntoTheConeOfTheClampWeight)
{
    const int head = human.Node(kHead);
    const auto lookDirection = [&] {
        return Rotate(QuatMul(global->m_X[head].q, GetNodeAxes(skeleton, head)->m_PostQ), float4(0, 1, 0, 0));
    };
    const std::pair<float, float> cases[] = {{60.0f, 60.0f}, {135.0f, 61.436f}};
    for (const auto& [away, looked] : cases)
    {
        PoseCopy(*human.m_SkeletonPose, *local);
        PoseLocalToGlobal(skeleton, *local, *global);
        const float4 before = lookDirection();
        const float4 axis = Normalize3(Cross3(before, float4(1, 0, 0, 0)));
        HumanPose pose;
        pose.m_LookAtPosition = global->m_X[head].t + Rotate(QuatAxisAngle(axis, away * kHalfCircle / 180), before) * 2;
        pose.m_LookAtWeight = float4(0.5f, 0.0f, 1.0f, 0.0f);
        HumanIKPass(human, pose, *local, *global, *scratch);
        PoseLocalToGlobal(skeleton, *local, *global);
        EXPECT_NEAR(std::acos(Dot3(lookDirection(), before)) * 180 / kHalfCircle, looked, 0.2f) << away;
    }
}

// A hand goal out of reach stretches the arm by the arm's stretch times the goal's weight, towards the point that
// weight takes the hand to: a quarter weight aims a quarter of the way and stretches by a quarter of the stretch.
TEST_F(HumanIKTest, AnArmStretchesByItsOwnStretchTowardsTheWeightedTarget)
{
    Human& stretchy = *memory::Construct<Human>(allocator, 16);
    stretchy = human;
    stretchy.m_ArmStretch = 0.2f;
    stretchy.m_LegStretch = 0.0f;
    const int top = human.Node(kRightUpperArm);
    const int middle = human.Node(kRightLowerArm);
    const int end = human.Node(kRightHand);
    // A weight above 1 acts as 1.
    for (const float weight : {1.0f, 0.25f, 2.0f})
    {
        HumanPose pose;
        pose.m_RootX = human.m_RootX;
        pose.m_DoFArray[kBoneMuscleIndex[kRightLowerArm][2]] = 0.6f;
        HumanPose out;
        HumanPoseToSkeleton(human, pose, nullptr, xform{}, out, *local, *global);
        PoseLocalToGlobal(skeleton, *local, *global);
        const float4 shoulder = global->m_X[top].t;
        const float length =
            Length3(global->m_X[middle].t - shoulder) + Length3(global->m_X[end].t - global->m_X[middle].t);
        const float4 hand = global->m_X[end].t;
        const float reach = Length3(hand - shoulder) / length;
        const float before = Length3(local->m_X[middle].t);
        // The goal lies on the line through the shoulder and the hand, one and a half arms away.
        HumanGoal& goal = out.m_GoalArray[kRightHandGoal];
        goal.m_X.t = shoulder + Normalize3(hand - shoulder) * (1.5f * length);
        goal.m_WeightT = weight;
        HumanIKPass(stretchy, out, *local, *global, *scratch);
        const float clamped = std::min(weight, 1.0f);
        const float x = 0.2f * clamped;
        const float f = reach + (1.5f - reach) * clamped;
        const float k = std::clamp((f - (1.0f - x)) / (2.0f * x), 0.0f, 1.0f);
        EXPECT_NEAR(Length3(local->m_X[middle].t) / before, 1.0f + x * k * k, 1e-4f) << weight;
    }
}

TEST_F(HumanIKTest, TheEyesAloneLookAtTheTarget)
{
    PoseCopy(*human.m_SkeletonPose, *local);
    PoseLocalToGlobal(skeleton, *local, *global);
    HumanPose pose;
    const float4 target(0.8f, 1.9f, 2.0f, 0);
    pose.m_LookAtPosition = target;
    pose.m_LookAtWeight = float4(0.2f, 0.0f, 0.0f, 1.0f);
    HumanIKPass(human, pose, *local, *global, *scratch);
    PoseLocalToGlobal(skeleton, *local, *global);
    for (std::uint32_t node = 0; node < local->m_Count; ++node)
    {
        const int bone =
            static_cast<int>(node) == human.Node(kLeftEye) || static_cast<int>(node) == human.Node(kRightEye);
        if (bone)
        {
            const float4 look =
                Rotate(QuatMul(global->m_X[node].q, GetNodeAxes(skeleton, node)->m_PostQ), float4(-1, 0, 0, 0));
            EXPECT_GT(Dot3(look, Normalize3(target - global->m_X[node].t)), 0.999f) << node;
        }
        else
            ExpectSameRotation(local->m_X[node].q, human.m_SkeletonPose->m_X[node].q);
    }
}

TEST(HumanClipTest, AWalkClipKeepsItsStartBodyAndItsChangeAndLoopsItsMuscles)
{
    memory::ChainedAllocator allocator(1 << 18);
    ClipMuscleConstant* constant = BuildHumanClip(allocator, HumanoidWalkClip(1.4f, 0.95f, build::ClipEncoding::Dense));
    ASSERT_NE(constant, nullptr);
    ExpectNear4(constant->m_StartX.t, float4(0, 0.95f, 0, 0));
    // The start composed with the change gives the end body, 1.4 further along z.
    const xform& d = constant->m_DeltaPose.m_RootX;
    ExpectNear4(constant->m_StartX.t + Rotate(constant->m_StartX.q, Rotate(QuatConj(d.q), d.t)),
                float4(0, 0.95f, 1.4f, 0));
    ClipOutput* output = NewClipOutput(*constant, allocator);
    ClipWorkspace* workspace = NewClipWorkspace(*constant, false, nullptr, allocator);
    ClipInput input;
    input.previousTime = 0.2f;
    input.time = 0.45f;
    EvaluateHumanClip(*constant, input, *output, *workspace);
    float expected[kBodyDoFCount] = {};
    HumanoidWalkMuscles(0.45f, expected);
    const int hip = kBoneMuscleIndex[kLeftUpperLeg][2];
    EXPECT_NEAR(output->pose.m_DoFArray[hip], expected[hip], 0.02f);
    // A quarter second of a 1.4 per second walk, along z; the body stays at its own height above the frame.
    ExpectNear4(output->deltaX.t, float4(0, 0, 0.35f, 0), 1e-3f);
    EXPECT_NEAR(output->pose.m_RootX.t.y, 0.95f, 1e-4f);
    // Across the loop the root motion carries on forwards.
    input.previousTime = 0.9f;
    input.time = 1.1f;
    EvaluateHumanClip(*constant, input, *output, *workspace);
    ExpectNear4(output->deltaX.t, float4(0, 0, 0.28f, 0), 1e-3f);
}
