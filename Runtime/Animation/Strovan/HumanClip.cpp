/*
 * Samples the body and feet at the previous and current times, and the body again at the target
 * time, then splits each body transform into a motion frame and a remainder relative to it. The
 * differences between frames become root motion and target offset, while the remainder becomes the
 * pose's root. Loop blending corrects the remainders before the goals are carried into the motion
 * frame. Mirroring follows, and the target's body and goal parts are composed last, when every
 * factor is already on the mirrored side.
 */
#include "Animation/Strovan/HumanClip.h"

#include "Animation/Strovan/ClipSampling.h"
#include "Animation/Strovan/HumanMath.h"
#include "Animation/Strovan/HumanPoseOps.h"

#include <algorithm>
#include <cmath>

namespace strovan
{
namespace
{
// A far target time would otherwise add cycles without end; beyond this many the frame is far enough.
constexpr int kMostTargetCycles = 1024;

xform UnitScale(xform x)
{
    x.s = kUnitScale;
    return x;
}

// X ⋄ Y: the rotation and scale of X ∘ Y⁻¹ with Y's translation brought back under X: where the body ends when Y
// is the change over the clip.
xform EndCompose(const xform& x, const xform& y)
{
    xform r;
    // Y's translation is added, where a true inverse would subtract it. With no rotation and unit
    // scale, X at z = 2 and Y at z = 3 give z = 5, not -1.
    r.t = x.t + Rotate(x.q, x.s * SafeDivide(Rotate(QuatConj(y.q), y.t), y.s));
    r.t.w = 0.0f;
    r.q = Normalize4(QuatMul(x.q, QuatConj(y.q)));
    r.s = SafeDivide(x.s, y.s);
    return r;
}

// Reflects across the plane x = 0: a turn of 30 degrees about y becomes -30, while a turn about x
// is unchanged.
void Mirror(xform& x)
{
    x.t.x = -x.t.x;
    x.q.y = -x.q.y;
    x.q.z = -x.q.z;
}

// The lowest of a body and its two feet.
float LowestOf(const xform& body, const xform& left, const xform& right)
{
    // Feet are stored relative to the body, so each must be composed with it before heights can be
    // compared.
    return std::min({body.t.y, XformMul(body, left).t.y, XformMul(body, right).t.y});
}

xform AtHeight(xform x, float y)
{
    x.t.y = y;
    return x;
}

// The root motion between two motion frames, reduced to a turn about the vertical axis.
xform ReduceDelta(const ClipMuscleConstant& c, const ClipInput& input, float np, float nc, const xform& p,
                  const xform& cur, const xform& s, const xform& e)
{
    xform d;
    // With loop blending, a jump of more than half a cycle is read as passing the loop point.
    // Going backwards from 0.1 to 0.9, the motion runs from p back to the start, then from the end
    // to the current frame. Without it, the two frames are compared directly.
    if (c.m_LoopBlend)
    {
        if (std::fabs(nc - np) <= 0.5f)
            d = nc == np ? xform{} : XformInvMul(p, cur);
        else if (nc >= np)
            d = XformMul(XformInvMul(p, s), XformInvMul(UnitScale(e), cur));
        else
            d = XformMul(XformInvMul(p, e), XformInvMul(UnitScale(s), cur));
    }
    else
        d = input.previousTime == input.time ? xform{} : XformInvMul(p, cur);
    // The ratio y/w is the tangent of half the vertical turn: a quarter turn gives 1, which
    // normalises back to y = w = 0.707. Tilt in x and z is dropped.
    const float w = d.q.w != 0.0f ? d.q.w : 1.0e-6f;
    float y = d.q.y / w;
    // Components tied to the start frame stay in the pose, so they must not also move the
    // character.
    if (c.m_LoopBlendPositionY)
        d.t.y = 0.0f;
    if (c.m_LoopBlendPositionXZ)
    {
        d.t.x = 0.0f;
        d.t.z = 0.0f;
    }
    if (c.m_LoopBlendOrientation)
        y = 0.0f;
    d.q = Normalize4(float4(0.0f, y, 0.0f, 1.0f));
    d.s = kUnitScale;
    return d;
}

// The loop-blend options tie a frame to the start frame.
void TieToStart(const ClipMuscleConstant& c, xform& frame, const xform& start)
{
    if (c.m_LoopBlendOrientation)
        frame.q = start.q;
    if (c.m_LoopBlendPositionY)
        frame.t.y = start.t.y;
    if (c.m_LoopBlendPositionXZ)
    {
        frame.t.x = start.t.x;
        frame.t.z = start.t.z;
    }
}
} // namespace

void EvaluateHumanClip(const ClipMuscleConstant& c, const ClipInput& input, ClipOutput& output,
                       ClipWorkspace& workspace)
{
    float currentCycles = 0.0f;
    const float np = ClipNormalizedTime(c, input, input.previousTime);
    const float nc = ClipNormalizedTime(c, input, input.time, &currentCycles);
    output.normalizedTime = nc;
    // A clip set to mirror and a mirroring input cancel each other.
    const bool mirror = c.m_Mirror != input.mirror;

    xform bodyPrevious;
    xform leftPrevious;
    xform rightPrevious;
    SampleClipRootX(bodyPrevious, c, workspace, ClipTime(c, np));
    SampleClipGoalX(leftPrevious, c, workspace, ClipTime(c, np), kLeftFootGoal);
    SampleClipGoalX(rightPrevious, c, workspace, ClipTime(c, np), kRightFootGoal);

    if (!c.m_Clip.IsNull() && output.values != nullptr && output.values->m_Values != nullptr &&
        workspace.m_Memory != nullptr)
        SampleClip(*c.m_Clip, ClipTime(c, nc), *workspace.m_Memory, *output.values->m_Values);
    HumanPoseFromClipValues(c, output);
    HumanPose& pose = output.pose;
    // Copies are needed because the pose is rewritten in place below, while the frames are still
    // derived from the sampled body and feet.
    const xform bodyCurrent = pose.m_RootX;
    const xform leftCurrent = pose.m_GoalArray[kLeftFootGoal].m_X;
    const xform rightCurrent = pose.m_GoalArray[kRightFootGoal].m_X;

    const xform& start = c.m_StartX;
    // The delta pose gives the clip's end from its start, so the end needs no sampling.
    const xform end = EndCompose(start, c.m_DeltaPose.m_RootX);
    const xform leftEnd = EndCompose(c.m_LeftFootStartX, c.m_DeltaPose.m_GoalArray[kLeftFootGoal].m_X);
    const xform rightEnd = EndCompose(c.m_RightFootStartX, c.m_DeltaPose.m_GoalArray[kRightFootGoal].m_X);

    float nt = 1.0f;
    float targetCycles = currentCycles;
    float targetClipTime = c.m_StopTime;
    xform bodyTarget;
    // Exactly 1 stands for the clip's end: nt stays 1 and the cycle difference stays 0, so no
    // further cycles are added below.
    if (input.targetTime == 1.0f)
        bodyTarget = UnitScale(end);
    else
    {
        nt = ClipNormalizedTime(c, input, input.targetTime, &targetCycles);
        targetClipTime = ClipTime(c, nt);
        SampleClipRootX(bodyTarget, c, workspace, targetClipTime);
    }
    int targetGoal = -1;
    xform goalTarget;
    if (input.targetKind >= 2)
    {
        // Kind 2 is goal 0, and larger kinds are capped at the last goal. Under mirroring the
        // opposite side is sampled, as 0 ^ 1 = 1, because the reflection later brings it to the
        // requested side.
        targetGoal = std::min<int>(input.targetKind, kTargetLast) - 2;
        if (mirror)
            targetGoal ^= 1;
        SampleClipGoalX(goalTarget, c, workspace, targetClipTime, targetGoal);
    }

    // Each motion frame stands on the body's ground projection, or on its lowest foot under height from feet.
    xform frameReference = start;
    xform previousSource = bodyPrevious;
    xform currentSource = bodyCurrent;
    xform targetSource = bodyTarget;
    xform startSource = start;
    xform endSource = end;
    // Height alone is replaced; x, z and rotation stay with the body. With the body at 1.0 and its
    // feet at 0.1 and 0.05, the source height is 0.05. The reference and the five sources change
    // together, so the projections still share one ground level.
    if (c.m_HeightFromFeet)
    {
        xform leftTarget;
        xform rightTarget;
        SampleClipGoalX(leftTarget, c, workspace, targetClipTime, kLeftFootGoal);
        SampleClipGoalX(rightTarget, c, workspace, targetClipTime, kRightFootGoal);
        const float startHeight = LowestOf(start, c.m_LeftFootStartX, c.m_RightFootStartX);
        frameReference = AtHeight(start, startHeight);
        previousSource = AtHeight(bodyPrevious, LowestOf(bodyPrevious, leftPrevious, rightPrevious));
        currentSource = AtHeight(bodyCurrent, LowestOf(bodyCurrent, leftCurrent, rightCurrent));
        targetSource = AtHeight(bodyTarget, LowestOf(bodyTarget, leftTarget, rightTarget));
        startSource = AtHeight(start, startHeight);
        endSource = AtHeight(end, LowestOf(end, leftEnd, rightEnd));
    }
    xform frameCurrent = ProjectMotion(c, currentSource, frameReference);
    xform framePrevious = ProjectMotion(c, previousSource, frameReference);
    xform frameTarget = ProjectMotion(c, targetSource, frameReference);
    const xform frameStart = ProjectMotion(c, startSource, frameReference);
    xform frameEnd = ProjectMotion(c, endSource, frameReference);
    // The start frame is the one tied to, so it is left as it is.
    TieToStart(c, frameCurrent, frameStart);
    TieToStart(c, framePrevious, frameStart);
    TieToStart(c, frameTarget, frameStart);
    TieToStart(c, frameEnd, frameStart);

    // What the frame does not carry remains here. A tied height, for example, no longer moves the
    // frame and therefore shows as vertical movement of the body within it.
    xform rootRelative = XformInvMul(frameCurrent, bodyCurrent);
    xform previousRelative = XformInvMul(framePrevious, bodyPrevious);
    xform targetRelative = XformInvMul(frameTarget, bodyTarget);

    if (c.m_LoopBlend)
    {
        // The delta pose is added in proportion to normalised time: at nc = 0.25 a quarter of it.
        // The previous feet use np, as they belong to the earlier time.
        HumanPose weighted;
        HumanPoseWeight(weighted, c.m_DeltaPose, nc);
        HumanPose sampled = pose;
        HumanPoseAdd(pose, sampled, weighted);
        leftPrevious = XformMul(leftPrevious, XformWeight(c.m_DeltaPose.m_GoalArray[kLeftFootGoal].m_X, np));
        rightPrevious = XformMul(rightPrevious, XformWeight(c.m_DeltaPose.m_GoalArray[kRightFootGoal].m_X, np));

        const xform startRelative = XformInvMul(UnitScale(frameStart), UnitScale(start));
        const xform endRelative = XformInvMul(UnitScale(frameEnd), UnitScale(end));
        // At the clip's end the remainder equals endRelative, and multiplying it by the full
        // correction gives startRelative, so the body meets its start across the loop. Earlier
        // times get a proportional share.
        const xform correction = XformInvMul(endRelative, startRelative);
        rootRelative = XformMul(rootRelative, XformWeight(correction, nc));
        previousRelative = XformMul(previousRelative, XformWeight(correction, np));
        targetRelative = XformMul(targetRelative, XformWeight(correction, nt));
        if (targetGoal >= 0)
            goalTarget = XformMul(goalTarget, XformWeight(c.m_DeltaPose.m_GoalArray[targetGoal].m_X, nt));

        // A target 3 cycles ahead moves its frame by three start-to-end motions. A target behind
        // the current time gives 0.
        const int cycles = static_cast<int>(std::clamp(targetCycles - currentCycles, 0.0f, float(kMostTargetCycles)));
        const xform cycle = XformInvMul(UnitScale(frameStart), UnitScale(frameEnd));
        for (int k = 0; k < cycles; ++k)
            frameTarget = XformMul(frameTarget, cycle);
    }

    rootRelative.s = kUnitScale;
    pose.m_RootX = rootRelative;
    // Goals arrive relative to the body and leave relative to the motion frame, so this must
    // follow the corrections to rootRelative.
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = XformMul(rootRelative, goal.m_X);
    output.leftFootX = XformMul(previousRelative, leftPrevious);
    output.rightFootX = XformMul(previousRelative, rightPrevious);
    output.deltaX = ReduceDelta(c, input, np, nc, framePrevious, frameCurrent, frameStart, frameEnd);
    output.motionX = xform{};
    output.targetX = XformInvMul(frameCurrent, frameTarget);

    if (mirror)
    {
        HumanPoseMirror(pose);
        Mirror(output.deltaX);
        Mirror(output.targetX);
        // Reflection makes the right foot the left one, so the sides swap as well. The half turn
        // about the foot's own y axis then re-aims its mirrored goal frame.
        xform left = output.rightFootX;
        xform right = output.leftFootX;
        Mirror(left);
        Mirror(right);
        left.q = Normalize4(QuatMul(left.q, float4(0, 1, 0, 0)));
        right.q = Normalize4(QuatMul(right.q, float4(0, 1, 0, 0)));
        output.leftFootX = left;
        output.rightFootX = right;
        Mirror(targetRelative);
        Mirror(goalTarget);
        if (targetGoal >= 0)
        {
            // Foot goals are turned about y, hand goals about z.
            const float4 turn = targetGoal <= kRightFootGoal ? float4(0, 1, 0, 0) : float4(0, 0, 1, 0);
            goalTarget.q = Normalize4(QuatMul(goalTarget.q, turn));
        }
    }
    // The chain runs from frame to body to goal, so kinds of 2 and above take both steps.
    if (input.targetKind >= 1)
        output.targetX = XformMul(output.targetX, targetRelative);
    if (input.targetKind >= 2)
        output.targetX = XformMul(output.targetX, goalTarget);
}
} // namespace strovan
