// What both clip evaluations share: the readers of the curve index table, the clip's normalised time and the motion
// projection.
#include "Animation/Animator/RuntimeBuilder.h"
#include "Animation/Memory/ChainedAllocator.h"
#include "Animation/Strovan/AvatarSteps.h"
#include "Animation/Strovan/ClipEvaluation.h"
#include "Animation/Strovan/HumanMath.h"
#include "Animation/Strovan/RuntimeMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace strovan;
using namespace strovan::build;

namespace
{
// Two keys of equal value at 0 and 1, with zeros in their other two fields, keep the curve flat,
// so an expected value does not depend on the moment sampled between them.
AnimationCurve Constant(float value)
{
    AnimationCurve curve;
    curve.AddKey({0, value, 0, 0});
    curve.AddKey({1, value, 0, 0});
    return curve;
}

// The comparison is lane by lane, so a quaternion and its negative fail here although they are the
// same rotation. Where the sign may come out either way, the caller has to flip it first. A
// failing lane does not stop the others from being reported.
void ExpectNear4(float4 a, float4 b, const std::string& what, float tolerance = 1e-6f)
{
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_NEAR(a[lane], b[lane], tolerance) << what << " lane " << lane;
}

// A clip with a curve in each of the given slots, each holding value(slot).
template <class Value>
ClipMuscleConstant* ClipOverSlots(memory::ChainedAllocator& allocator, std::initializer_list<int> slots, Value value)
{
    // The descriptor is needed only until the build returns. The result is passed on unchecked, so
    // each test asserts that it is not null before using it.
    ClipDesc desc;
    for (const int slot : slots)
        desc.curves.push_back(
            {.attribute = "Slot" + std::to_string(slot), .curve = Constant(value(slot)), .slot = slot});
    return BuildClipMuscleConstant(allocator, desc);
}

float SlotValue(int slot)
{
    return 0.01f * static_cast<float>(slot + 1);
}
} // namespace

TEST(ClipEvaluation, ClipReadersTakeEachTransformAndHandFromItsOwnSlotsAndNormaliseTurns)
{
    // A motion whose rotation curves give (0, 0, 0, 2), a body root with only a height, goal 2 at x = 3 and the left
    // hand's second finger value.
    ClipDesc desc;
    const auto constant = Constant;
    // Within a transform's slots the translation comes first, x, y, z, and then the rotation, x,
    // y, z, w. So + 1 is the height, + 6 the rotation's w, and goal 2 starts two whole transforms
    // after goal 0.
    desc.curves = {{.attribute = "MotionX", .curve = constant(1), .slot = kMotionSlot},
                   {.attribute = "MotionW", .curve = constant(2), .slot = kMotionSlot + 6},
                   {.attribute = "RootY", .curve = constant(0.5f), .slot = kRootSlot + 1},
                   {.attribute = "GoalX", .curve = constant(3), .slot = kGoalSlot + 2 * kSlotsPerTransform},
                   {.attribute = "Finger", .curve = constant(0.75f), .slot = kLeftHandSlot + 1}};
    memory::ChainedAllocator allocator(1 << 16);
    ClipMuscleConstant* clip = BuildClipMuscleConstant(allocator, desc);
    // A failed assertion leaves the test here, before the lines below dereference the clip.
    ASSERT_NE(clip, nullptr);
    ClipOutput* output = NewClipOutput(*clip, allocator);
    ClipWorkspace* workspace = NewClipWorkspace(*clip, false, nullptr, allocator);
    xform x;
    SampleClipMotionX(x, *clip, *workspace, 0.5f);
    EXPECT_EQ(x.t.x, 1.0f);
    // The sampled (0, 0, 0, 2) has length 2, so normalising takes w from 2 to 1.
    EXPECT_NEAR(x.q.w, 1.0f, 1e-6f);
    SampleClipRootX(x, *clip, *workspace, 0.5f);
    EXPECT_EQ(x.t.y, 0.5f);
    EXPECT_NEAR(x.q.w, 1.0f, 1e-6f) << "a rotation without curves is none";
    // Goal 0 has no curve, so its x must be 0. A reader that ignored the goal index would give
    // both goals the same x and fail one of the two checks.
    for (const int goal : {0, 2})
    {
        SampleClipGoalX(x, *clip, *workspace, 0.5f, goal);
        EXPECT_EQ(x.t.x, goal == 2 ? 3.0f : 0.0f) << goal;
    }
    ClipInput input;
    input.time = 0.5f;
    // The order matters: this call samples the curves into the output, and the pose step after it
    // gets only the clip and that output, so it has nothing to read until the sampling is done.
    EvaluateClipValues(*clip, input, *output, *workspace);
    HumanPoseFromClipValues(*clip, *output);
    EXPECT_EQ(output->pose.m_RootX.t.y, 0.5f);
    EXPECT_EQ(output->pose.m_GoalArray[2].m_X.t.x, 3.0f);
    EXPECT_EQ(output->pose.m_LeftHandPose.m_DoFArray[1], 0.75f);
    // The same finger index on the right hand stays 0, which shows that the left hand's curve does
    // not reach both hands.
    EXPECT_EQ(output->pose.m_RightHandPose.m_DoFArray[1], 0.0f);
}

TEST(ClipEvaluation, EverySlotOfTheCurveTableReachesItsOwnLane)
{
    std::vector<int> all;
    for (int slot = 0; slot < kClipIndexSlots; ++slot)
        all.push_back(slot);
    ClipDesc desc;
    for (const int slot : all)
        desc.curves.push_back(
            {.attribute = "Slot" + std::to_string(slot), .curve = Constant(SlotValue(slot)), .slot = slot});
    memory::ChainedAllocator allocator(1 << 18);
    ClipMuscleConstant* clip = BuildClipMuscleConstant(allocator, desc);
    ASSERT_NE(clip, nullptr);
    ClipWorkspace* workspace = NewClipWorkspace(*clip, false, nullptr, allocator);
    // The seven slots from `first`: a translation with its fourth lane 0 and a normalised rotation.
    const auto translation = [](int first) {
        // With the slot values above, a transform starting at slot 0 would expect the translation
        // (0.01, 0.02, 0.03, 0).
        return float4(SlotValue(first), SlotValue(first + 1), SlotValue(first + 2), 0.0f);
    };
    const auto rotation = [](int first) {
        // A transform starting at slot 0 would have the raw rotation (0.04, 0.05, 0.06, 0.07), of
        // length about 0.112, which normalises to about (0.356, 0.445, 0.535, 0.624). The four
        // lanes stay distinct, so swapped components still show.
        return Normalize4(
            float4(SlotValue(first + 3), SlotValue(first + 4), SlotValue(first + 5), SlotValue(first + 6)));
    };
    const float4 unit(1, 1, 1, 1);

    xform x;
    // The scale starts at 5 so that the check for a unit scale passes only if the sampler writes
    // it.
    x.s = float4(5, 5, 5, 5);
    SampleClipMotionX(x, *clip, *workspace, 0.5f);
    ExpectNear4(x.t, translation(kMotionSlot), "motion t");
    ExpectNear4(x.q, rotation(kMotionSlot), "motion q");
    ExpectNear4(x.s, unit, "motion s");
    SampleClipRootX(x, *clip, *workspace, 0.5f);
    ExpectNear4(x.t, translation(kRootSlot), "root t");
    ExpectNear4(x.q, rotation(kRootSlot), "root q");
    for (int goal = 0; goal < kGoalCount; ++goal)
    {
        // Goals lie one after another, so each step moves the first slot on by one whole
        // transform.
        const int first = kGoalSlot + kSlotsPerTransform * goal;
        SampleClipGoalX(x, *clip, *workspace, 0.5f, goal);
        ExpectNear4(x.t, translation(first), "goal t " + std::to_string(goal));
        ExpectNear4(x.q, rotation(first), "goal q " + std::to_string(goal));
    }

    // The pose takes the same values from what was sampled; a goal keeps its scale and weights.
    ClipOutput* output = NewClipOutput(*clip, allocator);
    // This is a reference into the output, so the values set below are what the evaluation finds,
    // and the checks after it read what the evaluation wrote.
    HumanPose& pose = output->pose;
    // The root's scale of 2 must be replaced by 1, while the goals' scale of 3 must survive. The
    // pose step thus writes a whole transform for the root but only translation and rotation for a
    // goal.
    pose.m_RootX.s = float4(2, 2, 2, 2);
    for (HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_X.s = float4(3, 3, 3, 3);
        goal.m_WeightT = 0.25f;
        goal.m_WeightR = 0.5f;
    }
    ClipInput input;
    input.time = 0.5f;
    EvaluateClipValues(*clip, input, *output, *workspace);
    HumanPoseFromClipValues(*clip, *output);
    ExpectNear4(pose.m_RootX.t, translation(kRootSlot), "pose root t");
    ExpectNear4(pose.m_RootX.q, rotation(kRootSlot), "pose root q");
    ExpectNear4(pose.m_RootX.s, unit, "pose root s");
    for (int goal = 0; goal < kGoalCount; ++goal)
    {
        const int first = kGoalSlot + kSlotsPerTransform * goal;
        const HumanGoal& g = pose.m_GoalArray[goal];
        ExpectNear4(g.m_X.t, translation(first), "pose goal t " + std::to_string(goal));
        ExpectNear4(g.m_X.q, rotation(first), "pose goal q " + std::to_string(goal));
        ExpectNear4(g.m_X.s, float4(3, 3, 3, 3), "pose goal s " + std::to_string(goal));
        EXPECT_EQ(g.m_WeightT, 0.25f);
        EXPECT_EQ(g.m_WeightR, 0.5f);
    }
    for (int i = 0; i < kBodyDoFCount; ++i)
        EXPECT_NEAR(pose.m_DoFArray[i], SlotValue(kBodyDoFSlot + i), 1e-6f) << "muscle " << i;
    // Both hands are read with the same index from different first slots, so exchanged hands would
    // fail.
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        EXPECT_NEAR(pose.m_LeftHandPose.m_DoFArray[i], SlotValue(kLeftHandSlot + i), 1e-6f) << "left finger " << i;
        EXPECT_NEAR(pose.m_RightHandPose.m_DoFArray[i], SlotValue(kRightHandSlot + i), 1e-6f) << "right finger " << i;
    }
}

// A rotation with only its y curve has w 1; a muscle without a curve is 0, whatever the pose held.
TEST(ClipEvaluation, ASlotWithoutACurveGivesItsDefault)
{
    memory::ChainedAllocator allocator(1 << 16);
    // Offset 4 in a transform is the rotation's y. The motion, the root, goal 0 and goal 3 get
    // that one curve; goals 1 and 2 get none.
    ClipMuscleConstant* clip = ClipOverSlots(
        allocator, {kMotionSlot + 4, kRootSlot + 4, kGoalSlot + 4, kGoalSlot + 3 * kSlotsPerTransform + 4},
        [](int) { return 1.0f; });
    ASSERT_NE(clip, nullptr);
    ClipWorkspace* workspace = NewClipWorkspace(*clip, false, nullptr, allocator);
    const float half = std::sqrt(0.5f);
    // The curve gives y 1 and the default gives w 1, so (0, 1, 0, 1) normalises to (0, 0.707, 0,
    // 0.707), a quarter turn about y. With a default w of 0 it would be a half turn instead.
    const float4 aboutY(0, half, 0, half);
    xform x;
    SampleClipMotionX(x, *clip, *workspace, 0.5f);
    ExpectNear4(x.q, aboutY, "motion q", 1e-5f);
    ExpectNear4(x.t, float4(0, 0, 0, 0), "motion t");
    SampleClipGoalX(x, *clip, *workspace, 0.5f, 1);
    // With no rotation curve at all, the default w alone gives the identity, a valid rotation
    // rather than a zero quaternion.
    ExpectNear4(x.q, float4(0, 0, 0, 1), "goal 1 q");

    ClipOutput* output = NewClipOutput(*clip, allocator);
    HumanPose& pose = output->pose;
    // The muscles start at 0.7 so that the zeros expected below must have been written by the
    // evaluation and cannot be left over from a fresh pose.
    for (float& muscle : pose.m_DoFArray)
        muscle = 0.7f;
    for (float& finger : pose.m_RightHandPose.m_DoFArray)
        finger = 0.7f;
    // Goal 3 has a rotation curve, so its transform is rewritten; its weight has to come through
    // that unchanged.
    pose.m_GoalArray[3].m_WeightT = 0.75f;
    ClipInput input;
    EvaluateClipValues(*clip, input, *output, *workspace);
    HumanPoseFromClipValues(*clip, *output);
    ExpectNear4(pose.m_RootX.q, aboutY, "pose root q", 1e-5f);
    ExpectNear4(pose.m_GoalArray[0].m_X.q, aboutY, "pose goal 0 q", 1e-5f);
    ExpectNear4(pose.m_GoalArray[3].m_X.q, aboutY, "pose goal 3 q", 1e-5f);
    ExpectNear4(pose.m_GoalArray[2].m_X.q, float4(0, 0, 0, 1), "pose goal 2 q");
    EXPECT_EQ(pose.m_GoalArray[3].m_WeightT, 0.75f);
    for (int i = 0; i < kBodyDoFCount; ++i)
        EXPECT_EQ(pose.m_DoFArray[i], 0.0f) << "muscle " << i;
    for (int i = 0; i < kHandDoFCount; ++i)
        EXPECT_EQ(pose.m_RightHandPose.m_DoFArray[i], 0.0f) << "right finger " << i;
}

TEST(ClipEvaluation, TheNormalisedTimeLoopsWithBothCycleOffsetsOrClampsWithout)
{
    memory::ChainedAllocator allocator(1 << 16);
    ClipMuscleConstant* clip = ClipOverSlots(allocator, {kMotionSlot}, [](int) { return 1.0f; });
    ASSERT_NE(clip, nullptr);
    // This offset belongs to the clip and adds to the state's offset in each case, so a state
    // offset of -0.25 cancels it.
    clip->m_CycleOffset = 0.25f;
    struct Case
    {
        bool loop, reverse;
        // The time goes to the function as its own argument and not through the input; the last
        // two fields are the expected results.
        float time, stateOffset, expected, cycles;
    };
    // First row: 1.5 + 0.125 + 0.25 = 1.875, so the fraction is 0.875 with 1 whole cycle;
    // reversed, it is 1 - 0.875 = 0.125. The sum of -0.3 is cut towards zero, giving -0.3 and 0
    // cycles, where rounding down would give 0.7 and -1. Without looping, 1.7 clamps to 1, and a
    // reversed 0.25 gives 0.75.
    const Case cases[] = {
        // Looping: the fraction of the time and both offsets, and the whole cycles beside it.
        {true, false, 1.5f, 0.125f, 0.875f, 1.0f},
        {true, true, 1.5f, 0.125f, 0.125f, 1.0f},
        {true, false, 2.25f, -0.25f, 0.25f, 2.0f},
        {true, true, 1.45f, -0.25f, 0.55f, 1.0f},
        // A negative sum keeps its negative fraction.
        {true, false, -0.3f, -0.25f, -0.3f, 0.0f},
        // Not looping: clamped, and the offsets play no part.
        {false, false, 1.7f, 0.125f, 1.0f, 0.0f},
        {false, false, -0.3f, 0.125f, 0.0f, 0.0f},
        {false, false, 0.5f, 0.125f, 0.5f, 0.0f},
        {false, true, 0.25f, 0.125f, 0.75f, 0.0f},
    };
    for (const Case& c : cases)
    {
        // This flag alone decides between looping and clamping here. The clip is shared by all
        // cases, so it is set anew for each one.
        clip->m_LoopBlend = c.loop;
        ClipInput input;
        input.reverse = c.reverse;
        input.cycleOffset = c.stateOffset;
        // No case expects -9, so the count must be written even when the clip does not loop.
        float cycles = -9.0f;
        EXPECT_NEAR(ClipNormalizedTime(*clip, input, c.time, &cycles), c.expected, 1e-6f)
            << c.loop << c.reverse << " at " << c.time;
        EXPECT_EQ(cycles, c.cycles) << c.loop << c.reverse << " at " << c.time;
    }
}

// The frame keeps the turn about the vertical only, turned by the orientation offset, raised by the level; the keep
// options measure it from the reference. Positions are never turned, and the fourth lane and the scale pass through.
TEST(ClipEvaluation, TheMotionFrameTurnsOnlyAboutTheVertical)
{
    memory::ChainedAllocator allocator(1 << 16);
    ClipMuscleConstant* clip = ClipOverSlots(allocator, {kMotionSlot}, [](int) { return 1.0f; });
    ASSERT_NE(clip, nullptr);
    const float half = std::sqrt(0.5f);
    const float4 quarterAboutX(half, 0, 0, half);
    const float4 quarterAboutZ(0, 0, half, half);
    const float4 quarterAboutY(0, half, 0, half);
    // The reference differs from the identity in each of x, y, z and turn, so a keep option that
    // is applied when it is off, or to the wrong axis, changes the result.
    xform reference;
    reference.t = float4(1, 2, 3, 0);
    reference.q = quarterAboutY;
    struct Case
    {
        // The offset is in degrees: 90 is expected to give the quarter turn about y.
        float offsetY, level;
        bool keepY, keepXZ, keepOrientation;
        float4 q, expectedT, expectedQ;
    };
    // Keeping the height gives 1 + 0.5 - 2 = -0.5, and keeping the ground position gives (5 - 1, 7
    // - 3) = (4, 4). Keeping the orientation takes off the reference's quarter turn: an offset of
    // 90 degrees then leaves none, and an offset of 0 leaves a quarter turn backwards.
    const Case cases[] = {
        {0.0f, 0.0f, false, false, false, quarterAboutX, float4(5, 1, 7, 0.25f), float4(0, 0, 0, 1)},
        {0.0f, 0.0f, false, false, false, quarterAboutZ, float4(5, 1, 7, 0.25f), float4(0, 0, 0, 1)},
        {0.0f, 0.0f, false, false, false, quarterAboutY, float4(5, 1, 7, 0.25f), quarterAboutY},
        {90.0f, 0.5f, false, false, false, quarterAboutX, float4(5, 1.5f, 7, 0.25f), quarterAboutY},
        // Half a turn: the half angle is held just below a right angle, so its tangent stays finite.
        {180.0f, 0.0f, false, false, false, quarterAboutX, float4(5, 1, 7, 0.25f), float4(0, 1, 0, 0)},
        {-180.0f, 0.0f, false, false, false, quarterAboutX, float4(5, 1, 7, 0.25f), float4(0, -1, 0, 0)},
        {0.0f, 0.5f, true, false, false, quarterAboutX, float4(5, -0.5f, 7, 0.25f), float4(0, 0, 0, 1)},
        {0.0f, 0.0f, false, true, false, quarterAboutX, float4(4, 1, 4, 0.25f), float4(0, 0, 0, 1)},
        {90.0f, 0.0f, false, false, true, quarterAboutX, float4(5, 1, 7, 0.25f), float4(0, 0, 0, 1)},
        {0.0f, 0.0f, false, false, true, quarterAboutX, float4(5, 1, 7, 0.25f), float4(0, -half, 0, half)},
    };
    for (const Case& c : cases)
    {
        // One clip serves every case, so all five settings are written each time; one left out
        // would carry over from the row before.
        clip->m_OrientationOffsetY = c.offsetY;
        clip->m_Level = c.level;
        clip->m_KeepOriginalPositionY = c.keepY;
        clip->m_KeepOriginalPositionXZ = c.keepXZ;
        clip->m_KeepOriginalOrientation = c.keepOrientation;
        xform x;
        x.t = float4(5, 1, 7, 0.25f);
        x.q = c.q;
        // The three scale lanes differ, so a scale that was reset, or had its axes exchanged,
        // would show.
        x.s = float4(2, 3, 4, 1);
        const xform projected = ProjectMotion(*clip, x, reference);
        const std::string what = "offset " + std::to_string(c.offsetY);
        ExpectNear4(projected.t, c.expectedT, what + " t", 1e-5f);
        // A quaternion and its negative are the same rotation, so the result is first brought to
        // the expected sign. The looser tolerance also leaves room for the small w that remains at
        // half a turn, where the half angle stops short of a right angle.
        ExpectNear4(Dot4(projected.q, c.expectedQ) < 0.0f ? -projected.q : projected.q, c.expectedQ, what + " q",
                    1e-5f);
        ExpectNear4(projected.s, float4(2, 3, 4, 1), what + " s");
    }
}
