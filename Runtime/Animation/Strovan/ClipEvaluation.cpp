/*
 * Builds transforms and humanoid poses from a clip's curves, using the slot table to find the
 * curve behind each component. The SampleClip functions evaluate seven curves at a given time
 * through the workspace's clip memory, while HumanPoseFromClipValues reads values that must
 * already have been sampled into the output. ClipNormalizedTime maps a state time into the clip,
 * and ProjectMotion flattens a transform to its heading and applies the clip's offsets. A slot of
 * -1 has no curve and takes a neutral value.
 */
#include "Animation/Strovan/ClipEvaluation.h"

#include "Animation/Strovan/ClipSampling.h"
#include "Animation/Strovan/RuntimeMemory.h"

#include <algorithm>
#include <cmath>

namespace strovan
{
namespace
{
constexpr float kDegreesToRadians = 0.0174532924f;
// Just under half pi, so the tangent in ProjectMotion stays finite and keeps its sign.
constexpr float kHalfAngleLimit = 1.5707954f;

void SampleSevenSlots(xform& out, const ClipMuscleConstant& constant, ClipWorkspace& workspace, float clipTime,
                      int first)
{
    // Reset first, so a missing clip or clip memory still leaves a defined transform.
    out = xform{};
    const Clip* clip = constant.m_Clip.Get();
    if (clip == nullptr || workspace.m_Memory == nullptr)
        return;
    // The last lane is the quaternion's w: with no rotation curves the result is the identity.
    float lanes[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (int k = 0; k < 7; ++k)
    {
        const std::int32_t curve = constant.m_IndexArray[first + k];
        if (curve != -1)
            lanes[k] = SampleClipCurve(*clip, clipTime, *workspace.m_Memory, static_cast<std::uint32_t>(curve));
    }
    out.t = {lanes[0], lanes[1], lanes[2], 0.0f};
    out.q = Normalize4({lanes[3], lanes[4], lanes[5], lanes[6]});
}

float SlotValue(const ClipMuscleConstant& constant, const ValueArray* values, int slot, float absent)
{
    const std::int32_t curve = constant.m_IndexArray[slot];
    // The unsigned cast also turns other negative indices into huge ones, which the count test
    // refuses.
    if (curve == -1 || values == nullptr || static_cast<std::uint32_t>(curve) >= values->m_FloatCount)
        return absent;
    return values->m_FloatValues[curve];
}

void ReadTransform(xform& out, const ClipMuscleConstant& constant, const ValueArray* values, int first, bool withScale)
{
    out.t = {SlotValue(constant, values, first, 0.0f), SlotValue(constant, values, first + 1, 0.0f),
             SlotValue(constant, values, first + 2, 0.0f), 0.0f};
    out.q = Normalize4({SlotValue(constant, values, first + 3, 0.0f), SlotValue(constant, values, first + 4, 0.0f),
                        SlotValue(constant, values, first + 5, 0.0f), SlotValue(constant, values, first + 6, 1.0f)});
    // Without withScale, out.s keeps whatever it held; the goals are read that way.
    if (withScale)
        out.s = kUnitScale;
}

float4 Twist(const float4& q)
{
    return Normalize4({0.0f, q.y, 0.0f, q.w});
}
} // namespace

void SampleClipMotionX(xform& out, const ClipMuscleConstant& constant, ClipWorkspace& workspace, float clipTime)
{
    SampleSevenSlots(out, constant, workspace, clipTime, kMotionSlot);
}

void SampleClipRootX(xform& out, const ClipMuscleConstant& constant, ClipWorkspace& workspace, float clipTime)
{
    SampleSevenSlots(out, constant, workspace, clipTime, kRootSlot);
}

void SampleClipGoalX(xform& out, const ClipMuscleConstant& constant, ClipWorkspace& workspace, float clipTime, int goal)
{
    // Goal 2 starts at slot 14 + 7 * 2 = 28. The clamp keeps the last goal within slots 35 to 41,
    // just before the body values at 42.
    SampleSevenSlots(out, constant, workspace, clipTime, kGoalSlot + kSlotsPerTransform * std::clamp(goal, 0, 3));
}

void HumanPoseFromClipValues(const ClipMuscleConstant& constant, ClipOutput& output)
{
    const ValueArray* values = output.values != nullptr ? output.values->m_Values : nullptr;
    HumanPose& pose = output.pose;
    ReadTransform(pose.m_RootX, constant, values, kRootSlot, true);
    for (int g = 0; g < kGoalCount; ++g)
        ReadTransform(pose.m_GoalArray[g].m_X, constant, values, kGoalSlot + kSlotsPerTransform * g, false);
    for (int i = 0; i < kBodyDoFCount; ++i)
        pose.m_DoFArray[i] = SlotValue(constant, values, kBodyDoFSlot + i, 0.0f);
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = SlotValue(constant, values, kLeftHandSlot + i, 0.0f);
        pose.m_RightHandPose.m_DoFArray[i] = SlotValue(constant, values, kRightHandSlot + i, 0.0f);
    }
}

float ClipNormalizedTime(const ClipMuscleConstant& constant, const ClipInput& input, float time, float* integerPart)
{
    float n = 0.0f;
    float whole = 0.0f;
    if (constant.m_LoopBlend)
        n = std::modf(time + constant.m_CycleOffset + input.cycleOffset, &whole);
    else
        n = std::clamp(time, 0.0f, 1.0f);
    // A NaN passes through both modf and clamp, so it is replaced here, before the reversal;
    // reversed, it therefore becomes 1.
    if (!std::isfinite(n))
        n = 0.0f;
    if (input.reverse)
        n = 1.0f - n;
    // An infinite time has a fraction of 0 but an infinite whole part, so the whole part needs its
    // own test.
    if (integerPart != nullptr)
        *integerPart = std::isfinite(whole) ? whole : 0.0f;
    return n;
}

xform ProjectMotion(const ClipMuscleConstant& constant, const xform& x, const xform& reference)
{
    const float h =
        std::clamp(0.5f * constant.m_OrientationOffsetY * kDegreesToRadians, -kHalfAngleLimit, kHalfAngleLimit);
    // Normalising (0, tan h, 0, 1) gives (0, sin h, 0, cos h), a turn by 2h about the vertical. An
    // offset of 90 degrees has tan h = 1 and so y = w = 0.7071.
    const float4 offset = Normalize4({0.0f, std::tan(h), 0.0f, 1.0f});
    xform r;
    r.t = {x.t.x, x.t.y + constant.m_Level, x.t.z, x.t.w};
    // A half turn about a horizontal axis has no twist; Normalize4 makes it the identity.
    r.q = QuatMul(Twist(x.q), offset);
    r.s = x.s;
    // The reference height is taken without m_Level, so x equal to the reference ends at height
    // m_Level.
    if (constant.m_KeepOriginalPositionY)
        r.t.y -= reference.t.y;
    if (constant.m_KeepOriginalPositionXZ)
    {
        r.t.x -= reference.t.x;
        r.t.z -= reference.t.z;
    }
    // Cancels the reference's heading on the left; x equal to the reference keeps only the offset
    // turn.
    if (constant.m_KeepOriginalOrientation)
        r.q = QuatMul(QuatConj(Twist(reference.q)), r.q);
    return r;
}
} // namespace strovan
