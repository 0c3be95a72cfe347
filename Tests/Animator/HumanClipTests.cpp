// A human clip that stands its motion frames on the lowest of the body and its feet: which foot lifts the frame,
// and what that changes in the root motion, the feet and the pose root; targets at the end, in later cycles and of
// mirrored goals; what loop blending and its options change.
#include "Animation/Memory/ChainedAllocator.h"
#include "Animation/Memory/Construct.h"
#include "Animation/Strovan/HumanClip.h"
#include "Tests/Animator/TwoFrameClip.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace strovan;

namespace
{
constexpr float kLevel = 0.25f;

// Two dense frames a second apart of three curves: the body root's height and the heights of both feet under it.
struct FeetClip
{
    memory::ChainedAllocator allocator{1 << 16};
    float* samples = nullptr;
    ClipMuscleConstant* constant = nullptr;
    ClipOutput* output = nullptr;
    ClipWorkspace* workspace = nullptr;

    FeetClip()
    {
        Clip* clip = NewTwoFrameClip(allocator, 3, samples);
        constant = memory::Construct<ClipMuscleConstant>(allocator, 16);
        constant->m_Clip.Set(clip);
        constant->m_KeepOriginalPositionY = false;
        constant->m_HeightFromFeet = true;
        constant->m_Level = kLevel;
        constant->m_IndexArray[kRootSlot + 1] = 0;
        constant->m_IndexArray[kGoalSlot + 1] = 1;
        constant->m_IndexArray[kGoalSlot + kSlotsPerTransform + 1] = 2;
        output = NewClipOutput(*constant, allocator);
        workspace = NewClipWorkspace(*constant, false, nullptr, allocator);
    }

    // Body, left foot and right foot heights (feet relative to the body) at times 0 and 1.
    void Set(float body, float left0, float left1, float right0, float right1)
    {
        const float frames[6] = {body, left0, right0, body, left1, right1};
        for (int i = 0; i < 6; ++i)
            samples[i] = frames[i];
    }

    // From time 0.25 to 0.5.
    void Evaluate()
    {
        ClipInput input;
        input.previousTime = 0.25f;
        input.time = 0.5f;
        EvaluateHumanClip(*constant, input, *output, *workspace);
    }
};
} // namespace

TEST(HumanClipTest, UnderHeightFromFeetTheLowestFootCarriesTheMotionFrame)
{
    FeetClip clip;
    ASSERT_NE(clip.output, nullptr);
    ASSERT_NE(clip.workspace, nullptr);
    // The body at 1; the left foot rises from the ground (0.1 then 0.2 at the two times), the right one stays at 0.5.
    clip.Set(1.0f, -1.0f, -0.6f, -0.5f, -0.5f);
    clip.Evaluate();
    // Previous frame at 0.1 + level, current one at 0.2 + level.
    EXPECT_NEAR(clip.output->deltaX.t.y, 0.1f, 1e-5f);
    EXPECT_NEAR(clip.output->pose.m_RootX.t.y, 1.0f - 0.2f - kLevel, 1e-5f);
    EXPECT_NEAR(clip.output->leftFootX.t.y, 0.1f - 0.1f - kLevel, 1e-5f);
    EXPECT_NEAR(clip.output->rightFootX.t.y, 0.5f - 0.1f - kLevel, 1e-5f);

    // The same with the feet exchanged: the right foot carries the frame.
    clip.Set(1.0f, -0.5f, -0.5f, -1.0f, -0.6f);
    clip.Evaluate();
    EXPECT_NEAR(clip.output->deltaX.t.y, 0.1f, 1e-5f);
    EXPECT_NEAR(clip.output->pose.m_RootX.t.y, 1.0f - 0.2f - kLevel, 1e-5f);
    EXPECT_NEAR(clip.output->rightFootX.t.y, 0.1f - 0.1f - kLevel, 1e-5f);

    // Raising the higher foot moves only that foot.
    clip.Set(1.0f, -1.0f, -0.6f, -0.4f, -0.4f);
    clip.Evaluate();
    EXPECT_NEAR(clip.output->deltaX.t.y, 0.1f, 1e-5f);
    EXPECT_NEAR(clip.output->leftFootX.t.y, -kLevel, 1e-5f);
    EXPECT_NEAR(clip.output->rightFootX.t.y, 0.6f - 0.1f - kLevel, 1e-5f);

    // A body below both feet keeps its own height, as without the option.
    clip.Set(1.0f, 0.2f, 0.2f, 0.3f, 0.3f);
    clip.Evaluate();
    EXPECT_NEAR(clip.output->deltaX.t.y, 0.0f, 1e-5f);
    EXPECT_NEAR(clip.output->pose.m_RootX.t.y, -kLevel, 1e-5f);
    EXPECT_NEAR(clip.output->leftFootX.t.y, 0.2f - kLevel, 1e-5f);

    // Keeping the original height subtracts the lowest of the start body and its start feet.
    clip.Set(1.0f, -1.0f, -0.6f, -0.5f, -0.5f);
    clip.constant->m_KeepOriginalPositionY = true;
    clip.constant->m_StartX.t.y = 1.0f;
    clip.constant->m_LeftFootStartX.t.y = -0.7f;
    clip.constant->m_RightFootStartX.t.y = -0.95f;
    clip.Evaluate();
    EXPECT_NEAR(clip.output->pose.m_RootX.t.y, 1.0f - (0.2f - 0.05f) - kLevel, 1e-5f);
    EXPECT_NEAR(clip.output->deltaX.t.y, 0.1f, 1e-5f);
}

namespace
{
// Two dense frames a second apart: the body root walks from x 0 to 1 at height 1.1 and may turn about y; each goal
// stands at its own x under the body; one muscle holds 0.1.
struct WalkClip
{
    enum Curve
    {
        kBodyX,
        kBodyY,
        kBodyTurn,
        kLeftFootX,
        kRightFootX,
        kLeftHandX,
        kRightHandX,
        kKnee,
        kCurveCount
    };
    static inline const int kKneeDoF = kBoneMuscleIndex[kLeftLowerLeg][2];
    memory::ChainedAllocator allocator{1 << 16};
    float* samples = nullptr;
    ClipMuscleConstant* constant = nullptr;
    ClipOutput* output = nullptr;
    ClipWorkspace* workspace = nullptr;
    ClipInput input;

    WalkClip()
    {
        Clip* clip = NewTwoFrameClip(allocator, kCurveCount, samples);
        constant = memory::Construct<ClipMuscleConstant>(allocator, 16);
        constant->m_Clip.Set(clip);
        constant->m_KeepOriginalPositionY = false;
        constant->m_Level = kLevel;
        constant->m_IndexArray[kRootSlot + 0] = kBodyX;
        constant->m_IndexArray[kRootSlot + 1] = kBodyY;
        constant->m_IndexArray[kRootSlot + 4] = kBodyTurn;
        for (int goal = 0; goal < kGoalCount; ++goal)
            constant->m_IndexArray[kGoalSlot + kSlotsPerTransform * goal] = kLeftFootX + goal;
        constant->m_IndexArray[kBodyDoFSlot + kKneeDoF] = kKnee;
        Set(kBodyX, 0.0f, 1.0f);
        Set(kBodyY, 1.1f, 1.1f);
        Set(kBodyTurn, 0.0f, 0.0f);
        for (int goal = 0; goal < kGoalCount; ++goal)
            Set(kLeftFootX + goal, 0.1f * static_cast<float>(goal + 1), 0.1f * static_cast<float>(goal + 1));
        Set(kKnee, 0.1f, 0.1f);
        output = NewClipOutput(*constant, allocator);
        workspace = NewClipWorkspace(*constant, false, nullptr, allocator);
        EXPECT_TRUE(output != nullptr && workspace != nullptr);
    }

    void Set(int curve, float at0, float at1)
    {
        samples[curve] = at0;
        samples[kCurveCount + curve] = at1;
    }

    const ClipOutput& Evaluate(float previous, float time)
    {
        input.previousTime = previous;
        input.time = time;
        EvaluateHumanClip(*constant, input, *output, *workspace);
        return *output;
    }
};

void ExpectNear4(float4 a, float4 b, float tolerance = 1e-4f)
{
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_NEAR(a[lane], b[lane], tolerance) << lane;
}
} // namespace

// A target time of exactly 1 takes the end body that the clip's change gives, without sampling; any other time
// samples the curves. Whole cycles to a looping target add the clip's change once per cycle.
TEST(HumanClipTest, ATargetAtTheEndIsTheEndBodyAndWholeCyclesAddTheClipsChange)
{
    struct Case
    {
        bool loop;
        float targetTime, expectedX;
    };
    // The change over the clip takes the end body to x 5, though its curves end at 1; now the body is at 0.5.
    const Case cases[] = {{false, 1.0f, 4.5f}, {false, 0.9999f, 0.4999f}, {true, 2.5f, 10.0f}, {true, 0.75f, 0.25f}};
    for (const Case& c : cases)
    {
        WalkClip clip;
        clip.constant->m_LoopBlend = c.loop;
        clip.constant->m_DeltaPose.m_RootX.t = float4(5, 0, 0, 0);
        clip.input.targetKind = 1;
        clip.input.targetTime = c.targetTime;
        EXPECT_NEAR(clip.Evaluate(0.25f, 0.5f).targetX.t.x, c.expectedX, 1e-3f) << c.loop << " " << c.targetTime;
    }
}

// Mirrored, a goal target asks for the goal of the other side, and the result is the mirror of the unmirrored
// other side's, turned by a half turn about y for a foot and about z for a hand.
TEST(HumanClipTest, AMirroredGoalTargetIsTheOtherSidesGoalMirroredAndTurned)
{
    struct Case
    {
        int kind, otherSide;
        float4 turn;
    };
    const Case cases[] = {
        {1, 1, float4(0, 0, 0, 1)}, {2, 3, float4(0, 1, 0, 0)}, {3, 2, float4(0, 1, 0, 0)}, {4, 5, float4(0, 0, 1, 0)}};
    for (const Case& c : cases)
    {
        WalkClip clip;
        clip.Set(WalkClip::kBodyTurn, 0.1f, 0.3f);
        // The body leans sideways as well, by the knee curve's 0.1.
        clip.constant->m_IndexArray[kRootSlot + 5] = WalkClip::kKnee;
        clip.input.targetTime = 0.75f;
        clip.input.targetKind = c.otherSide;
        const xform plain = clip.Evaluate(0.25f, 0.5f).targetX;
        clip.input.mirror = true;
        clip.input.targetKind = c.kind;
        const xform mirrored = clip.Evaluate(0.25f, 0.5f).targetX;
        SCOPED_TRACE(c.kind);
        ExpectNear4(mirrored.t, float4(-plain.t.x, plain.t.y, plain.t.z, 0));
        const float4 expected = Normalize4(QuatMul(float4(plain.q.x, -plain.q.y, -plain.q.z, plain.q.w), c.turn));
        ExpectNear4(Dot4(mirrored.q, expected) < 0.0f ? -mirrored.q : mirrored.q, expected);
    }
}

// Loop blending spreads the clip's change over its length: the muscles, the previous feet and a goal target gain
// their share of the change pose, and under the height option the body's share of the start-to-end height.
TEST(HumanClipTest, LoopBlendingAddsTheShareOfTheChangeToMusclesFeetTargetsAndHeight)
{
    WalkClip clip;
    clip.constant->m_LoopBlend = true;
    clip.constant->m_LoopBlendPositionY = true;
    clip.constant->m_StartX.t = float4(0, 1, 0, 0);
    HumanPose& change = clip.constant->m_DeltaPose;
    change.m_RootX.t = float4(0, 0.2f, 0, 0);
    change.m_DoFArray[WalkClip::kKneeDoF] = 0.4f;
    change.m_GoalArray[kLeftFootGoal].m_X.t = float4(0, 0, 0.8f, 0);
    clip.input.targetTime = 0.25f;
    clip.input.targetKind = 2;
    const ClipOutput& out = clip.Evaluate(0.125f, 0.25f);
    EXPECT_NEAR(out.pose.m_DoFArray[WalkClip::kKneeDoF], 0.1f + 0.25f * 0.4f, 1e-5f);
    // The frame keeps the start's height 1 + level; the body at 1.1 is 0.1 above it, less a quarter of the 0.2 rise.
    EXPECT_NEAR(out.pose.m_RootX.t.y, 0.1f - kLevel - 0.25f * 0.2f, 1e-5f);
    // The previous left foot gains an eighth of its change, the target foot a quarter.
    EXPECT_NEAR(out.leftFootX.t.z, 0.125f * 0.8f, 1e-5f);
    ExpectNear4(out.targetX.t, out.pose.m_RootX.t + float4(0.1f, 0, 0.25f * 0.8f, 0));
    EXPECT_EQ(out.deltaX.t.y, 0.0f);
}

// The loop-blend options tie every motion frame to the start frame: a turning body keeps its turn in the pose and
// gives no turn as root motion; a walking body keeps its walk in the pose and gives none as root motion. A backward
// wrap of a loop goes back through the start and the end.
TEST(HumanClipTest, LoopBlendOptionsTieTheFramesToTheStartAndABackwardWrapPassesTheEnds)
{
    WalkClip turning;
    turning.Set(WalkClip::kBodyTurn, 0.0f, 0.4f);
    turning.constant->m_LoopBlend = true;
    turning.constant->m_LoopBlendOrientation = true;
    const ClipOutput& turned = turning.Evaluate(0.25f, 0.5f);
    ExpectNear4(turned.deltaX.q, float4(0, 0, 0, 1));
    ExpectNear4(turned.pose.m_RootX.q, Normalize4(float4(0, 0.2f, 0, 1)));

    WalkClip walking;
    walking.constant->m_LoopBlend = true;
    walking.constant->m_LoopBlendPositionXZ = true;
    walking.constant->m_DeltaPose.m_RootX.t = float4(1, 0, 0, 0);
    walking.constant->m_StartX.t.z = 0.5f;
    walking.input.targetTime = 0.75f;
    const ClipOutput& walked = walking.Evaluate(0.25f, 0.5f);
    EXPECT_EQ(walked.deltaX.t.x, 0.0f);
    EXPECT_NEAR(walked.targetX.t.x, 0.0f, 1e-6f);
    EXPECT_NEAR(walked.pose.m_RootX.t.x, 0.5f - 0.5f * 1.0f, 1e-5f);
    EXPECT_NEAR(walked.pose.m_RootX.t.z, -0.5f, 1e-5f);
    // The previous frame stays at the start too: the left foot at 0.1 under the body at 0.25, less its share.
    EXPECT_NEAR(walked.leftFootX.t.x, 0.25f - 0.25f * 1.0f + 0.1f, 1e-5f);

    WalkClip looping;
    looping.constant->m_LoopBlend = true;
    looping.constant->m_DeltaPose.m_RootX.t = float4(1, 0, 0, 0);
    // From 0.1 back to 0.9: back 0.1 to the start, then from the end back 0.1.
    EXPECT_NEAR(looping.Evaluate(0.1f, 0.9f).deltaX.t.x, -0.2f, 1e-4f);
    EXPECT_NEAR(looping.Evaluate(0.9f, 1.1f).deltaX.t.x, 0.2f, 1e-4f);
    // A change that doubles the body ends it at half its move and half its size: the step after the end is halved.
    looping.constant->m_DeltaPose.m_RootX.s = float4(2, 2, 2, 1);
    const xform wrapped = looping.Evaluate(0.9f, 1.1f).deltaX;
    EXPECT_NEAR(wrapped.t.x, (0.5f - 0.9f) + 0.5f * 0.1f, 1e-4f);
    EXPECT_NEAR(wrapped.t.y, -1.1f + 0.5f * 1.1f, 1e-4f);
    ExpectNear4(wrapped.s, float4(1, 1, 1, 1), 1e-6f);
    // Backwards the end is only re-entered: its size is not divided out.
    const xform back = looping.Evaluate(0.1f, 0.9f).deltaX;
    EXPECT_NEAR(back.t.x, -0.1f + (0.9f - 0.5f), 1e-4f);
    EXPECT_NEAR(back.t.y, 0.0f, 1e-4f);
    // Forwards the start is re-entered, so a start of double size counts once, in the end it gives.
    looping.constant->m_StartX.s = float4(2, 2, 2, 1);
    const xform forward = looping.Evaluate(0.9f, 1.1f).deltaX;
    EXPECT_NEAR(forward.t.x, 0.2f, 1e-4f);
    EXPECT_NEAR(forward.t.y, 0.0f, 1e-4f);
}

// The root motion keeps only the turn about the vertical; a half turn, with no real part, still gives one.
TEST(HumanClipTest, TheRootMotionTurnIsAboutTheVertical)
{
    WalkClip turning;
    turning.Set(WalkClip::kBodyTurn, 0.1f, 0.3f);
    const float4 turn = turning.Evaluate(0.25f, 0.5f).deltaX.q;
    const float4 expected = Normalize4(float4(0, std::tan(std::atan(0.2f) - std::atan(0.15f)), 0, 1));
    ExpectNear4(turn, expected, 1e-5f);

    WalkClip halfTurn;
    halfTurn.Set(WalkClip::kBodyTurn, 0.0f, 1.0f);
    halfTurn.Set(WalkClip::kKnee, 1.0f, 0.0f);
    halfTurn.constant->m_IndexArray[kRootSlot + 6] = WalkClip::kKnee;
    const float4 half = halfTurn.Evaluate(0.0f, 1.0f).deltaX.q;
    EXPECT_NEAR(std::fabs(half.y), 1.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(half.w), 1.0e-6f, 2e-7f);
}

// Mirrored, the left foot comes from the right one: mirrored, then turned a half turn about y; and the other way.
TEST(HumanClipTest, MirroredFeetComeFromTheOtherSideTurnedAboutTheVertical)
{
    WalkClip clip;
    clip.Set(WalkClip::kBodyTurn, 0.1f, 0.3f);
    const ClipOutput& plain = clip.Evaluate(0.25f, 0.5f);
    const xform left = plain.leftFootX;
    const xform right = plain.rightFootX;
    clip.input.mirror = true;
    const ClipOutput& mirrored = clip.Evaluate(0.25f, 0.5f);
    const auto expect = [](const xform& got, const xform& from) {
        ExpectNear4(got.t, float4(-from.t.x, from.t.y, from.t.z, 0));
        const float4 turned = Normalize4(QuatMul(float4(from.q.x, -from.q.y, -from.q.z, from.q.w), float4(0, 1, 0, 0)));
        ExpectNear4(Dot4(got.q, turned) < 0.0f ? -got.q : got.q, turned);
    };
    expect(mirrored.leftFootX, right);
    expect(mirrored.rightFootX, left);

    // A mirrored clip mirrors on its own, and a mirrored state mirrors it back.
    clip.constant->m_Mirror = true;
    clip.input.mirror = false;
    expect(clip.Evaluate(0.25f, 0.5f).leftFootX, right);
    clip.input.mirror = true;
    ExpectNear4(clip.Evaluate(0.25f, 0.5f).leftFootX.t, left.t);
}

// The keep options take the start as the frames' origin: keeping the orientation turns the root motion's path into
// the start's frame without turning it; keeping the ground position leaves the body at the start's offset.
TEST(HumanClipTest, TheKeepOptionsMeasureTheFramesFromTheStart)
{
    const float r = std::sqrt(0.5f);
    WalkClip turned;
    turned.constant->m_StartX.q = float4(0, r, 0, r);
    ExpectNear4(turned.Evaluate(0.25f, 0.5f).deltaX.t, float4(0.25f, 0, 0, 0));
    turned.constant->m_KeepOriginalOrientation = true;
    const ClipOutput& kept = turned.Evaluate(0.25f, 0.5f);
    // A quarter turn about y takes x to -z.
    ExpectNear4(kept.deltaX.t, float4(0, 0, -0.25f, 0));
    ExpectNear4(Dot4(kept.deltaX.q, float4(0, 0, 0, 1)) < 0.0f ? -kept.deltaX.q : kept.deltaX.q, float4(0, 0, 0, 1));

    WalkClip placed;
    placed.constant->m_StartX.t = float4(2, 0, 3, 0);
    placed.constant->m_KeepOriginalPositionXZ = true;
    const ClipOutput& out = placed.Evaluate(0.25f, 0.5f);
    ExpectNear4(out.pose.m_RootX.t, float4(2, -kLevel, 3, 0));
    ExpectNear4(out.deltaX.t, float4(0.25f, 0, 0, 0));
}

// Under height from feet the target's frame, the start's and the end's stand on their lowest feet too.
TEST(HumanClipTest, UnderHeightFromFeetTheTargetAndTheEndStandOnTheirLowestFeet)
{
    FeetClip clip;
    // The body at 1, the left foot 0.8 below it at time 0.5, the right one higher.
    clip.Set(1.0f, -1.0f, -0.6f, -0.5f, -0.5f);
    ClipInput input;
    input.previousTime = 0.25f;
    input.time = 0.5f;
    input.targetTime = 0.5f;
    EvaluateHumanClip(*clip.constant, input, *clip.output, *clip.workspace);
    ExpectNear4(clip.output->targetX.t, float4(0, 0, 0, 0));
    // Looping from 0.9 to 1.1 passes the end and the start, which is also the end body: at 0 with its left foot 0.3
    // below, its frames stand at -0.3. The previous frame stands at 0.36 and the current one at 0.04.
    clip.constant->m_LeftFootStartX.t.y = -0.3f;
    clip.constant->m_LoopBlend = true;
    input.previousTime = 0.9f;
    input.time = 1.1f;
    EvaluateHumanClip(*clip.constant, input, *clip.output, *clip.workspace);
    EXPECT_NEAR(clip.output->deltaX.t.y, (-0.3f - 0.36f) + (0.04f + 0.3f), 1e-5f);
    // Each end foot is its start foot moved by its own goal's change: the left one ends at -0.2, the right one,
    // starting at -0.1, at -0.6, and the end frame stands on it.
    clip.constant->m_RightFootStartX.t.y = -0.1f;
    clip.constant->m_DeltaPose.m_GoalArray[kLeftFootGoal].m_X.t.y = 0.1f;
    clip.constant->m_DeltaPose.m_GoalArray[kRightFootGoal].m_X.t.y = -0.5f;
    EvaluateHumanClip(*clip.constant, input, *clip.output, *clip.workspace);
    EXPECT_NEAR(clip.output->deltaX.t.y, (-0.6f - 0.36f) + (0.04f + 0.3f), 1e-5f);
}

// The end body undoes the clip's change from the start: its turn is the change's turn taken back and its size the
// start's divided by the change's, though a target body always has unit size. A goal target at the end is sampled
// at the clip's stop, and under loop blending carries the goal's whole change.
TEST(HumanClipTest, AnEndTargetUndoesTheChangeAndSamplesItsGoalAtTheStop)
{
    WalkClip turned;
    const float4 turn = Normalize4(float4(0, 0.3f, 0, 1));
    turned.constant->m_DeltaPose.m_RootX.t = float4(4, 0, 0, 0);
    turned.constant->m_DeltaPose.m_RootX.q = turn;
    turned.constant->m_DeltaPose.m_RootX.s = float4(2, 2, 2, 1);
    turned.input.targetKind = 1;
    turned.input.targetTime = 1.0f;
    const xform end = turned.Evaluate(0.25f, 0.5f).targetX;
    ExpectNear4(end.t, Rotate(QuatConj(turn), float4(2, 0, 0, 0)) - float4(0.5f, 1.1f + kLevel, 0, 0));
    ExpectNear4(Dot4(end.q, QuatConj(turn)) < 0.0f ? -end.q : end.q, QuatConj(turn));
    ExpectNear4(end.s, float4(1, 1, 1, 1), 1e-6f);

    WalkClip stepping;
    stepping.Set(WalkClip::kLeftFootX, 0.1f, 0.5f);
    stepping.constant->m_DeltaPose.m_RootX.t = float4(5, 0, 0, 0);
    stepping.input.targetKind = 2;
    stepping.input.targetTime = 1.0f;
    // The end body at x 5 and the foot 0.5 beyond it, seen from the body at 0.5.
    EXPECT_NEAR(stepping.Evaluate(0.25f, 0.5f).targetX.t.x, 5.0f, 1e-4f);
    stepping.constant->m_LoopBlend = true;
    stepping.constant->m_DeltaPose.m_GoalArray[kLeftFootGoal].m_X.t = float4(0, 0, 0.8f, 0);
    EXPECT_NEAR(stepping.Evaluate(0.25f, 0.5f).targetX.t.z, 0.8f, 1e-4f);
}

// Whatever the loop blending does, the feet are the pose's feet at the previous time, and a target is the pose's
// body root or goal at the target time, carried from the target's motion frame into the current one.
TEST(HumanClipTest, TheFeetAndTargetsAgreeWithThePoseAtTheirOwnTimes)
{
    WalkClip clip;
    clip.Set(WalkClip::kBodyTurn, 0.1f, 0.3f);
    clip.Set(WalkClip::kLeftFootX, 0.1f, 0.3f);
    clip.Set(WalkClip::kRightFootX, 0.2f, -0.2f);
    clip.constant->m_LoopBlend = true;
    HumanPose& change = clip.constant->m_DeltaPose;
    change.m_RootX.t = float4(1, 0.2f, 0.3f, 0);
    change.m_RootX.q = Normalize4(float4(0.2f, 0.1f, 0, 1));
    change.m_GoalArray[kLeftFootGoal].m_X.t = float4(0, 0.1f, 0.4f, 0);
    change.m_GoalArray[kRightFootGoal].m_X.t = float4(0.3f, 0, -0.2f, 0);
    change.m_GoalArray[kRightFootGoal].m_X.q = Normalize4(float4(0, 0, 0.2f, 1));

    const auto pose = [&clip](float time) {
        clip.input.targetKind = 0;
        return clip.Evaluate(time, time).pose;
    };
    const HumanPose early = pose(0.25f);
    const HumanPose late = pose(0.75f);
    const auto expectSame = [](const xform& got, const xform& expected) {
        ExpectNear4(got.t, expected.t);
        ExpectNear4(Dot4(got.q, expected.q) < 0.0f ? -got.q : got.q, expected.q);
    };

    clip.input.targetTime = 0.75f;
    xform targets[4];
    for (int kind = 0; kind < 4; ++kind)
    {
        clip.input.targetKind = kind;
        const ClipOutput& out = clip.Evaluate(0.25f, 0.5f);
        targets[kind] = out.targetX;
        if (kind == 0)
        {
            SCOPED_TRACE("feet");
            expectSame(out.leftFootX, early.m_GoalArray[kLeftFootGoal].m_X);
            expectSame(out.rightFootX, early.m_GoalArray[kRightFootGoal].m_X);
            expectSame(out.motionX, xform{});
        }
    }
    SCOPED_TRACE("targets");
    expectSame(XformInvMul(targets[0], targets[1]), late.m_RootX);
    expectSame(XformInvMul(targets[0], targets[2]), late.m_GoalArray[kLeftFootGoal].m_X);
    expectSame(XformInvMul(targets[0], targets[3]), late.m_GoalArray[kRightFootGoal].m_X);
}
