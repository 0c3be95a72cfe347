/*
 * Builds a skeleton pose from muscle values in two rounds that share outPose as working record.
 * The first round uses the pose's own muscles to find where the hips lie relative to the body
 * root; the second, run only with a muscleSource, replaces the bone rotations but keeps those
 * hips. Missing bones are folded into their neighbours before each round, because each copy of the
 * muscles brings the unfolded values back.
 */
#include "Animation/Strovan/HumanRetarget.h"

#include "Animation/Strovan/Axes.h"
#include "Animation/Strovan/HumanMath.h"

namespace strovan
{
namespace
{
// Shares of a missing shoulder's two swings that its upper arm takes over.
constexpr float kShoulderSwingShare = 0.15f;
constexpr float kShoulderLiftShare = 0.28125f;

// Clearing the source makes a repeated fold add nothing. Both ranges must list their lanes in the
// same order.
void FoldInto(float* values, int from, int to, int count)
{
    for (int i = 0; i < count; ++i)
    {
        values[to + i] += values[from + i];
        values[from + i] = 0.0f;
    }
}

// A shoulder pair of 0.4 and 0.4 adds 0.06 and 0.1125 to the first two upper arm values.
void FoldShoulder(float* values, int shoulder, int upperArm)
{
    values[upperArm] += kShoulderSwingShare * values[shoulder];
    values[upperArm + 1] += kShoulderLiftShare * values[shoulder + 1];
    values[shoulder] = 0.0f;
    values[shoulder + 1] = 0.0f;
}

void CopyValues(HumanPose& destination, const HumanPose& source)
{
    HumanPoseCopy(destination, source, true);
}
} // namespace

void FoldMissingBoneMuscles(const Human& human, HumanPose& pose)
{
    float* values = pose.m_DoFArray;
    // Neck values 6-8 go to the head's 9-11, and below, chest values 3-5 go to the spine's 0-2.
    if (!human.HasBone(kNeck))
        FoldInto(values, 6, 9, 3);
    if (!human.HasBone(kChest))
        FoldInto(values, 3, 0, 3);
    if (!human.HasBone(kLeftShoulder))
        FoldShoulder(values, 34, 36);
    if (!human.HasBone(kRightShoulder))
        FoldShoulder(values, 43, 45);
}

void HumanBoneToSkeleton(const Human& human, const HumanPose& pose, SkeletonPose& local, int bone)
{
    const int node = human.Node(bone);
    if (node < 0)
        return;
    float lanes[3];
    for (int lane = 0; lane < 3; ++lane)
    {
        const int index = kBoneMuscleIndex[bone][lane];
        lanes[lane] = index >= 0 ? pose.m_DoFArray[index] : 0.0f;
    }
    MuscleToRotation(*human.m_Skeleton, local, float4(lanes[0], lanes[1], lanes[2], 0.0f), node);
}

void HumanBonesToSkeleton(const Human& human, const HumanPose& pose, SkeletonPose& local)
{
    // Starts at 1 because the hips have no muscles; their place comes from the body root.
    for (int bone = 1; bone < kHumanBoneCount; ++bone)
        HumanBoneToSkeleton(human, pose, local, bone);
    if (human.m_HasLeftHand && !human.m_LeftHand.IsNull())
        HandPoseToSkeleton(*human.m_LeftHand, local, pose.m_LeftHandPose, *human.m_Skeleton);
    if (human.m_HasRightHand && !human.m_RightHand.IsNull())
        HandPoseToSkeleton(*human.m_RightHand, local, pose.m_RightHandPose, *human.m_Skeleton);
}

void HumanPoseToSkeleton(const Human& human, const HumanPose& pose, const HumanPose* muscleSource, const xform& x,
                         HumanPose& outPose, SkeletonPose& local, SkeletonPose& global)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    outPose.m_RootX = pose.m_RootX;
    CopyValues(outPose, pose);
    // Must not be outPose itself, whose muscles have just been overwritten.
    const HumanPose& goalSource = muscleSource != nullptr ? *muscleSource : pose;
    for (int k = 0; k < kGoalCount; ++k)
        outPose.m_GoalArray[k].m_X = goalSource.m_GoalArray[k].m_X;

    // Scaled before x is applied, so the character's own position is not scaled.
    outPose.m_RootX.t = outPose.m_RootX.t * human.m_Scale;
    outPose.m_RootX = XformMul(x, outPose.m_RootX);
    for (int k = 0; k < kGoalCount; ++k)
    {
        xform& goal = outPose.m_GoalArray[k].m_X;
        goal.t = goal.t * human.m_Scale;
        goal = XformMul(x, goal);
        if (k == kLeftFootGoal || k == kRightFootGoal)
        {
            // The goal names the sole; step back along the foot to the ankle.
            const Axes* axes = GetNodeAxes(skeleton, human.Node(k == kLeftFootGoal ? kLeftFoot : kRightFoot));
            // Without axes the step is 0 and the goal stays at the sole.
            const float length = axes != nullptr ? axes->m_Length : 0.0f;
            goal.t = goal.t + Rotate(goal.q, goal.s * float4(-length, 0.0f, 0.0f, 0.0f));
        }
    }

    // Here the source comes first, unlike HumanPoseCopy. Nodes that no muscle drives keep this
    // stored pose.
    PoseCopy(*human.m_SkeletonPose, local);
    FoldMissingBoneMuscles(human, outPose);
    HumanBonesToSkeleton(human, outPose, local);
    PoseLocalToGlobal(skeleton, local, global);
    const xform body = ComputeBodyRoot(human, global);
    const int hips = human.Node(kHips);
    if (hips >= 0)
    {
        // The hips relative to the body root become their local transform, so placing node 0 at
        // the pose's root puts the body root there.
        const xform hung = XformInvMul(body, global.m_X[hips]);
        local.m_X[hips].t = hung.t;
        local.m_X[hips].q = hung.q;
        local.m_X[hips].s = global.m_X[hips].s;
    }
    if (muscleSource != nullptr)
    {
        // Runs after the hips are set, so these muscles do not shift them. The global pose is not
        // refreshed and still describes the first round.
        CopyValues(outPose, *muscleSource);
        FoldMissingBoneMuscles(human, outPose);
        HumanBonesToSkeleton(human, outPose, local);
    }
    local.m_X[0] = outPose.m_RootX;
}
} // namespace strovan
