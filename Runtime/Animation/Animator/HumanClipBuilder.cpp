/*
 * Turns a clip description into a humanoid clip by mapping curve names to fixed slots and then
 * sampling those slots at the clip's two ends. BuildHumanClip runs the steps in order: names
 * become slots, the clip record is built, and FinishHumanClip reads the curves back through the
 * record's index table. A slot without a curve, or whose curve has no keys, falls back to a
 * neutral value, so a clip may animate only part of the body.
 */
#include "Animation/Animator/HumanClipBuilder.h"

#include "Animation/Strovan/HumanMath.h"
#include "Animation/Strovan/HumanPoseOps.h"

#include <charconv>

namespace strovan
{
namespace
{
// The order is the slot layout inside a transform: TransformAt reads lanes 0 to 2 as translation
// and 3 to 6 as rotation.
constexpr const char* kLanes[kSlotsPerTransform] = {"T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w"};
// A name's position here times the slots per transform is its first slot, so reordering the list
// would move the curves away from the slots FinishHumanClip samples.
constexpr const char* kTransformNames[] = {"Motion", "Root", "LeftFoot", "RightFoot", "LeftHand", "RightHand"};

// The index after `prefix` when `name` is `prefix` followed by a number below `count`, else -1.
int NumberAfter(std::string_view name, std::string_view prefix, int count)
{
    if (name.substr(0, prefix.size()) != prefix)
        return -1;
    const std::string_view digits = name.substr(prefix.size());
    int value = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must use up the rest of the name and stay below count: with a count of 52,
    // "Muscle.51" gives 51, while "Muscle.52", "Muscle.5x" and "Muscle." give -1.
    if (error != std::errc() || end != digits.data() + digits.size() || value < 0 || value >= count)
        return -1;
    return value;
}

// A transform of seven slots at a clip time, from the curves that carry them.
xform TransformAt(const ClipMuscleConstant& constant, const build::ClipDesc& desc, int firstSlot, float time)
{
    // Starts as the identity transform, so lanes without keys leave no offset and no turn.
    float lanes[kSlotsPerTransform] = {0, 0, 0, 0, 0, 0, 1};
    for (int s = 0; s < kSlotsPerTransform; ++s)
    {
        const std::int32_t curve = constant.m_IndexArray[firstSlot + s];
        if (curve >= 0 && desc.curves[static_cast<std::size_t>(curve)].curve.GetKeyCount() != 0)
            lanes[s] = desc.curves[static_cast<std::size_t>(curve)].curve.EvaluateClamp(time);
    }
    xform x;
    x.t = float4(lanes[0], lanes[1], lanes[2], 0.0f);
    // The four lanes are evaluated as separate curves, so between keys their result need not have
    // unit length.
    x.q = Normalize4(float4(lanes[3], lanes[4], lanes[5], lanes[6]));
    return x;
}

float ValueAt(const ClipMuscleConstant& constant, const build::ClipDesc& desc, int slot, float time)
{
    const std::int32_t curve = constant.m_IndexArray[slot];
    if (curve < 0 || desc.curves[static_cast<std::size_t>(curve)].curve.GetKeyCount() == 0)
        return 0.0f;
    return desc.curves[static_cast<std::size_t>(curve)].curve.EvaluateClamp(time);
}
} // namespace

std::int32_t HumanCurveSlot(std::string_view name)
{
    for (int t = 0; t < 6; ++t)
    {
        const std::string_view base = kTransformNames[t];
        if (name.substr(0, base.size()) != base)
            continue;
        // "LeftFootQ.w" is transform 2, lane 6, which gives 7 * 2 + 6 = 20. A known transform name
        // with an unknown ending matches no lane and ends as -1.
        for (int lane = 0; lane < kSlotsPerTransform; ++lane)
            if (name.substr(base.size()) == kLanes[lane])
                return kSlotsPerTransform * t + lane;
    }
    if (const int muscle = NumberAfter(name, "Muscle.", kBodyDoFCount); muscle >= 0)
        return kBodyDoFSlot + muscle;
    if (const int finger = NumberAfter(name, "LeftFinger.", kHandDoFCount); finger >= 0)
        return kLeftHandSlot + finger;
    if (const int finger = NumberAfter(name, "RightFinger.", kHandDoFCount); finger >= 0)
        return kRightHandSlot + finger;
    return -1;
}

std::string MuscleCurveName(int muscle)
{
    return "Muscle." + std::to_string(muscle);
}

void AssignHumanCurveSlots(build::ClipDesc& desc)
{
    for (build::ClipCurveDesc& curve : desc.curves)
        if (curve.path.empty() && curve.slot < 0)
            curve.slot = HumanCurveSlot(curve.attribute);
}

void FinishHumanClip(ClipMuscleConstant& constant, const build::ClipDesc& desc)
{
    const float start = desc.startTime;
    const float stop = desc.stopTime;
    const xform bodyStart = TransformAt(constant, desc, kRootSlot, start);
    const xform bodyEnd = TransformAt(constant, desc, kRootSlot, stop);
    constant.m_StartX = bodyStart;
    HumanPose& delta = constant.m_DeltaPose;
    // The body's change is kept so that the start composed with it gives the end body.
    delta.m_RootX.q = Normalize4(QuatMul(QuatConj(bodyEnd.q), bodyStart.q));
    delta.m_RootX.t = Rotate(QuatConj(bodyEnd.q), bodyEnd.t - bodyStart.t);
    for (int goal = 0; goal < kGoalCount; ++goal)
    {
        const int slot = kGoalSlot + kSlotsPerTransform * goal;
        const xform goalStart = TransformAt(constant, desc, slot, start);
        const xform goalEnd = TransformAt(constant, desc, slot, stop);
        // Added to the end goal it gives the start goal again, so a looping clip's goals meet.
        delta.m_GoalArray[goal].m_X = XformInvMul(goalEnd, goalStart);
        if (goal == kLeftFootGoal)
            constant.m_LeftFootStartX = goalStart;
        if (goal == kRightFootGoal)
            constant.m_RightFootStartX = goalStart;
    }
    // Stored as start minus stop, the same direction as the goals: a muscle going from 0.2 to 0.5
    // keeps -0.3, which added to the stop value gives 0.2 again.
    for (int muscle = 0; muscle < kBodyDoFCount; ++muscle)
        delta.m_DoFArray[muscle] = ValueAt(constant, desc, kBodyDoFSlot + muscle, start) -
                                   ValueAt(constant, desc, kBodyDoFSlot + muscle, stop);
    for (int finger = 0; finger < kHandDoFCount; ++finger)
    {
        delta.m_LeftHandPose.m_DoFArray[finger] = ValueAt(constant, desc, kLeftHandSlot + finger, start) -
                                                  ValueAt(constant, desc, kLeftHandSlot + finger, stop);
        delta.m_RightHandPose.m_DoFArray[finger] = ValueAt(constant, desc, kRightHandSlot + finger, start) -
                                                   ValueAt(constant, desc, kRightHandSlot + finger, stop);
    }
}

// The description is taken by value, so the slots are written to a copy and the caller's curves
// stay unchanged.
ClipMuscleConstant* BuildHumanClip(memory::Allocator& allocator, build::ClipDesc desc)
{
    // Has to come before the build, because FinishHumanClip finds the curves through the index
    // table of the built record.
    AssignHumanCurveSlots(desc);
    ClipMuscleConstant* constant = build::BuildClipMuscleConstant(allocator, desc);
    if (constant != nullptr)
        FinishHumanClip(*constant, desc);
    return constant;
}
} // namespace strovan
