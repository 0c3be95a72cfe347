/*
 * Carries one Animator's human pose to its avatar skeleton in three steps that must run in order:
 * retarget, IK, write. They hand over through the workspace: human skeleton slot 0 holds the local
 * result, slots 1 and 2 are reused for global and scratch poses, and body slot 0 keeps the avatar
 * pose from the first step to the last. The foot transforms in memory link one evaluation to the
 * next. Without a human, each step returns at once.
 */
#include "Animation/Strovan/HumanSteps.h"

#include "Animation/Strovan/HumanIK.h"
#include "Animation/Strovan/HumanMath.h"
#include "Animation/Strovan/HumanRetarget.h"
#include "Animation/Strovan/LimbTwist.h"

#include <algorithm>
#include <cmath>

namespace strovan
{
namespace
{
// Speeds at or below the first pair hold the foot still; above the fast pair it may catch up. The
// rotation limits are in radians per second.
constexpr float kFootSpeedT = 0.1f;
constexpr float kFootSpeedQ = 0.1745329f;
constexpr float kFootFastQ = 1.7453293f;
constexpr float kFootFastT = 1.0f;
constexpr std::uint32_t kBoneChannels = kTranslationBits | kRotationBits;

// The angle vector whose length is the rotation measure of d.
float4 MeasureVector(float4 d)
{
    constexpr float kPi = 3.14159265358979f;
    // A quarter turn about x has x = w, giving 2 · atan(1) = π/2. With w = 0 the ratio has no
    // value, so its limit of ±π is used.
    auto lane = [&](float v) {
        if (d.w == 0.0f)
            return v == 0.0f ? 0.0f : (v > 0.0f ? kPi : -kPi);
        return 2.0f * std::atan(v / d.w);
    };
    return float4(lane(d.x), lane(d.y), lane(d.z), 0.0f);
}

// With the translation limits, 0.05 gives 0, 0.5 stays 0.5 and 1.5 becomes 3, the doubling letting
// a lagging foot close its gap.
float AllowedSpeed(float speed, float slow, float fast)
{
    if (!(speed > slow))
        return 0.0f;
    return speed > fast ? speed * 2.0f : speed;
}

const Human* HumanOf(const AvatarConstant& avatar)
{
    return IsHumanAvatar(avatar) ? avatar.m_Human.Get() : nullptr;
}
} // namespace

void StepFoot(int side, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
              const AvatarWorkspace& workspace, AvatarOutput& output)
{
    const Human* human = HumanOf(avatar);
    if (human == nullptr)
        return;
    const bool left = side == kLeftFootSide;
    HumanGoal& goal = output.m_HumanPoseBase.m_GoalArray[left ? kLeftFootGoal : kRightFootGoal];
    xform& held = left ? memory.m_LeftFootX : memory.m_RightFootX;
    // The speeds are stored left foot first, translation then rotation, whereas FootSide numbers
    // the right foot 0; index by left, not by side.
    const float speedT = workspace.m_FootSpeeds[left ? 0 : 2];
    const float speedQ = workspace.m_FootSpeeds[left ? 1 : 3];
    xform& g = goal.m_X;
    // On the first evaluation there is no earlier foot to hold to, so the animated goal is taken
    // as it is.
    if (!memory.m_FirstEval && input.m_StabilizeFeet)
    {
        // With no time passing the root adds no speed and the foot stays where it was held.
        const float dt = input.m_DeltaTime > 0.0f ? input.m_DeltaTime : 0.0f;
        const float rootT = dt > 0.0f ? Length3(workspace.m_AvatarX.t - memory.m_AvatarX.t) / dt : 0.0f;
        const float a = AllowedSpeed(speedT + rootT, kFootSpeedT, kFootFastT);
        const float distance = Length3(g.t - held.t);
        // At speed 0.5 and a step of 0.02 the foot may move 0.01; with 0.04 to go it covers a
        // quarter. The cap of 1 prevents overshoot, and the test avoids dividing by 0.
        if (distance > 0.0f)
            g.t = held.t + (g.t - held.t) * std::min(1.0f, a * dt / distance);

        const float rootQ =
            dt > 0.0f ? RotationMeasure(QuatMul(QuatConj(memory.m_AvatarX.q), workspace.m_AvatarX.q)) / dt : 0.0f;
        const float b = AllowedSpeed(speedQ + rootQ, kFootSpeedQ, kFootFastQ);
        float4 v = MeasureVector(QuatMul(QuatConj(held.q), g.q));
        const float turn = Length3(v);
        const float allowed = b * dt;
        // Since allowed is at least 0, turn is above 0 at the division. An allowance of 0 shrinks
        // v to 0, and the foot keeps its held rotation.
        if (turn > allowed)
        {
            v = v * (allowed / turn);
            // Undoes MeasureVector: the tangents of the half angles are the x, y and z parts over
            // a w of 1, then normalised.
            const float4 step(std::tan(0.5f * v.x), std::tan(0.5f * v.y), std::tan(0.5f * v.z), 1.0f);
            g.q = Normalize4(QuatMul(held.q, Normalize4(step)));
        }
        held.t = g.t;
        held.q = g.q;
    }
    g.t = g.t - Rotate(g.q, float4(0.0f, 0.0f, human->m_FeetSpacing * human->m_Scale, 0.0f));
    // Full weights make EvaluateHumanIK run its pass and pull the leg to this goal.
    goal.m_WeightT = 1.0f;
    goal.m_WeightR = 1.0f;
}

void EvaluateHumanPose(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                       AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    const Human* human = HumanOf(avatar);
    if (controller == nullptr || human == nullptr || workspace.m_HumanSkeletonPose[1] == nullptr)
        return;
    const xform avatarX = memory.m_AvatarX;
    HumanPose extra;
    const HumanPose* muscleSource = nullptr;
    if (input.m_CopySecondPose)
        HumanPoseCopy(output.m_HumanPose, output.m_HumanPoseBase);
    else if (controller->m_LayerCount >= 2)
    {
        // HumanPoseToSkeleton writes its result into m_HumanPoseBase, so the goals and muscles it
        // still has to read from there are copied out first.
        HumanPoseCopy(extra, output.m_HumanPoseBase);
        muscleSource = &extra;
    }
    HumanPoseToSkeleton(*human, output.m_HumanPose, muscleSource, avatarX, output.m_HumanPoseBase,
                        *workspace.m_HumanSkeletonPose[0], *workspace.m_HumanSkeletonPose[1]);
    // Comes after the retarget because only then are the goals in the character's space.
    if (workspace.m_FootIK)
    {
        StepFoot(kLeftFootSide, avatar, input, memory, workspace, output);
        StepFoot(kRightFootSide, avatar, input, memory, workspace, output);
    }
    // Sets the avatar pose aside; WriteHumanSkeletonPose starts from this copy.
    PoseCopy(*output.m_SkeletonPose, *workspace.m_BodySkeletonPose[0]);
}

void EvaluateHumanIK(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory,
                     AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    const Human* human = HumanOf(avatar);
    if (controller == nullptr || human == nullptr || workspace.m_HumanSkeletonPose[2] == nullptr)
        return;
    HumanPose& pose = output.m_HumanPoseBase;
    const float4 look = pose.m_LookAtWeight;
    bool needed = look.x > 0.0f || look.y > 0.0f || look.z > 0.0f || look.w > 0.0f;
    for (const HumanGoal& goal : pose.m_GoalArray)
        needed = needed || goal.m_WeightT > 0.0f || goal.m_WeightR > 0.0f;
    SkeletonPose& local = *workspace.m_HumanSkeletonPose[0];
    // Set again so that any change to the pose's root since the retarget reaches the skeleton.
    local.m_X[0] = pose.m_RootX;
    if (needed)
    {
        // Slot 1 was only scratch for the retarget, so its global transforms are rebuilt before
        // the IK reads them.
        PoseLocalToGlobal(*human->m_Skeleton, local, *workspace.m_HumanSkeletonPose[1]);
        HumanIKPass(*human, pose, local, *workspace.m_HumanSkeletonPose[1], *workspace.m_HumanSkeletonPose[2]);
    }
    // Stored even when no IK ran, as StepFoot measures its next movement from here.
    memory.m_LeftFootX = pose.m_GoalArray[kLeftFootGoal].m_X;
    memory.m_RightFootX = pose.m_GoalArray[kRightFootGoal].m_X;
    // Goal and look-at weights last for one evaluation; they must be requested anew each time.
    pose.m_LookAtWeight = float4(0, 0, 0, 0);
    for (HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_WeightT = 0.0f;
        goal.m_WeightR = 0.0f;
    }
}

void WriteHumanSkeletonPose(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output,
                            AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant*)
{
    const Human* human = HumanOf(avatar);
    if (human == nullptr || workspace.m_HumanSkeletonPose[2] == nullptr || output.m_SkeletonPose == nullptr)
        return;
    const Skeleton& avatarSkeleton = *avatar.m_AvatarSkeleton;
    const Skeleton& humanSkeleton = *human->m_Skeleton;
    SkeletonPose& humanPose = *workspace.m_HumanSkeletonPose[1];
    SkeletonPose& out = *output.m_SkeletonPose;
    // The twist is spread on a copy, leaving the solved pose in slot 0 unchanged.
    PoseCopy(*workspace.m_HumanSkeletonPose[0], humanPose);
    DistributeLimbTwist(*human, humanPose, *workspace.m_HumanSkeletonPose[2]);
    PoseCopy(*workspace.m_BodySkeletonPose[0], out);
    out.m_X[0] = XformMul(memory.m_AvatarX, out.m_X[0]);
    // The avatar's root has already been written by now; only the bones are left out.
    if (avatar.m_HumanSkeletonIndexCount < 2 || humanSkeleton.m_Count < 2)
        return;

    // The hips are re-expressed under the avatar node that carries the human root.
    const std::int32_t* toAvatar = avatar.m_HumanSkeletonIndexArray.Get();
    const std::int32_t rootNode = toAvatar[0];
    SkeletonPose& avatarGlobal = *workspace.m_BodySkeletonPose[1];
    SkeletonPose& humanGlobal = *workspace.m_HumanSkeletonPose[2];
    PoseChainLocalToGlobal(avatarSkeleton, out, avatarGlobal, rootNode, 0);
    PoseChainLocalToGlobal(humanSkeleton, humanPose, humanGlobal, 1, 0);
    // Swapping the parent's global transform before going back to local gives node 1 a new local
    // transform but the same place in space.
    humanGlobal.m_X[0] = avatarGlobal.m_X[rootNode];
    PoseChainGlobalToLocal(humanSkeleton, humanGlobal, humanPose, 1, 1);
    // The scatter writes entry 0 to rootNode, so it is given that node's present value and leaves
    // it unchanged.
    humanPose.m_X[0] = out.m_X[rootNode];
    const std::uint32_t count = std::min(avatar.m_HumanSkeletonIndexCount, humanSkeleton.m_Count);
    PoseScatter(humanPose, out, count, toAvatar);

    std::uint32_t* masks = workspace.m_NodeMasks;
    // Covers the avatar nodes from the one for human node 1 up to the root; the remaining mapped
    // nodes add their bits below, keeping those already set.
    MarkChain(avatarSkeleton, masks, toAvatar[1], 0, kBoneChannels);
    for (std::uint32_t node = 2; node < count; ++node)
        if (toAvatar[node] >= 0)
            masks[toAvatar[node]] |= kBoneChannels;
}
} // namespace strovan
