/*
 * Scales the twist of one limb bone at a time and leaves the remainder to its child.
 * DistributeLimbTwist runs its steps on the same two poses, so each step starts from the local
 * rotations the previous one left. Global rotations are refreshed along the current chain; global
 * positions are not touched.
 */
#include "Animation/Strovan/LimbTwist.h"

#include "Animation/Strovan/Axes.h"
#include "Animation/Strovan/HumanMath.h"

namespace strovan
{
void DistributeTwist(const Human& human, SkeletonPose& local, SkeletonPose& global, int bone, int child, float factor)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int a = human.Node(bone);
    const int b = human.Node(child);
    const Axes* axes = GetNodeAxes(skeleton, a);
    if (a < 0 || b < 0 || axes == nullptr)
        return;
    // The child's global rotation is saved before the bone turns, because it is restored at the
    // end.
    PoseChainRotationLocalToGlobal(skeleton, local, global, b, 0);
    const float4 childGlobal = global.m_X[b].q;

    // The twist angle is scaled in the bone's own axes frame; the bone's axis is then put back where it was.
    const float4 before = local.m_X[a].q;
    const float4 core = Normalize4(QuatMul(QuatMul(QuatConj(axes->m_PreQ), before), axes->m_PostQ));
    float4 angles = CoreToAngles(*axes, core);
    // With a factor of 0.25 a twist of 0.8 becomes 0.2, and the child's local rotation absorbs the
    // other 0.6.
    angles.x *= factor;
    const float4 rebuilt =
        Normalize4(QuatMul(QuatMul(axes->m_PreQ, AnglesToCore(*axes, angles)), QuatConj(axes->m_PostQ)));
    local.m_X[a].q = ReorientBone(skeleton, before, rebuilt, a);

    // The chain is rebuilt only down to the child's parent, so that the child's local rotation is
    // derived against the new twist.
    const int parentOfChild = skeleton.m_Node[b].m_ParentId;
    if (parentOfChild >= 0)
        PoseChainRotationLocalToGlobal(skeleton, local, global, parentOfChild, 0);
    global.m_X[b].q = childGlobal;
    PoseChainRotationGlobalToLocal(skeleton, global, local, b, b);
}

void DistributeLimbTwist(const Human& human, SkeletonPose& local, SkeletonPose& global)
{
    struct Step
    {
        int bone, child;
        float factor;
    };
    // Lower before upper matters: the twist an upper segment passes down would otherwise be scaled
    // again by the lower segment's own step.
    const Step steps[] = {
        {kLeftLowerArm, kLeftHand, human.m_ForeArmTwist},   {kLeftUpperArm, kLeftLowerArm, human.m_ArmTwist},
        {kRightLowerArm, kRightHand, human.m_ForeArmTwist}, {kRightUpperArm, kRightLowerArm, human.m_ArmTwist},
        {kLeftLowerLeg, kLeftFoot, human.m_LegTwist},       {kLeftUpperLeg, kLeftLowerLeg, human.m_UpperLegTwist},
        {kRightLowerLeg, kRightFoot, human.m_LegTwist},     {kRightUpperLeg, kRightLowerLeg, human.m_UpperLegTwist},
    };
    for (const Step& step : steps)
        DistributeTwist(human, local, global, step.bone, step.child, step.factor);
}
} // namespace strovan
