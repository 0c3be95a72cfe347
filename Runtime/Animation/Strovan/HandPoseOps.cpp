/*
 * Resets and copies a hand's values, and turns each finger's four values into local rotations of
 * its three phalanges through MuscleToRotation.
 */
#include "Animation/Strovan/HandPoseOps.h"

#include "Animation/Strovan/Axes.h"
#include "Animation/Strovan/HumanMath.h"

namespace strovan
{
namespace
{
// Per phalange, the finger value offsets of its z and y lanes (-1: no value).
struct PhalangeLanes
{
    int z, y;
};
// Offsets count from 4 * finger: finger 2 reads z from value 8 and y from 9 for its first
// phalange, then z from 10 and 11.
constexpr PhalangeLanes kPhalangeLanes[kPhalangeCount] = {{0, 1}, {2, -1}, {3, -1}};
} // namespace

void HandPoseConstruct(HandPose& hand)
{
    hand = HandPose{};
}

// The destination keeps its own grab transform and hand values.
void HandPoseCopyDoF(const HandPose& source, HandPose& destination)
{
    for (int index = 0; index < kHandDoFCount; ++index)
        destination.m_DoFArray[index] = source.m_DoFArray[index];
}

void HandPoseToSkeleton(const Hand& bones, SkeletonPose& pose, const HandPose& hand, const Skeleton& skeleton)
{
    for (int finger = 0; finger < kFingerCount; ++finger)
    {
        for (int phalange = 0; phalange < kPhalangeCount; ++phalange)
        {
            const int node = bones.m_HandBoneIndex[finger * kPhalangeCount + phalange];
            if (node < 0)
                continue;
            const PhalangeLanes lanes = kPhalangeLanes[phalange];
            const float z = hand.m_DoFArray[4 * finger + lanes.z];
            // The outer phalanges bend about one axis, so their y is zero.
            const float y = lanes.y >= 0 ? hand.m_DoFArray[4 * finger + lanes.y] : 0.0f;
            MuscleToRotation(skeleton, pose, float4(0.0f, y, z, 0.0f), node);
        }
    }
}
} // namespace strovan
