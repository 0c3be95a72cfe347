// A hand's finger values inside a human pose, and the step that turns them into rotations of the finger bones. Finger
// f (0 to 4) owns values 4f to 4f + 3: the first phalange's two swings, then the bend of the second and the third.
// The grab transform and the four hand values are carried with the pose and never changed after construction.
#pragma once

#include "Animation/Strovan/HumanPose.h"
#include "Animation/Strovan/Skeleton.h"

#include <cstdint>

namespace strovan
{
inline constexpr int kFingerCount = 5;
inline constexpr int kPhalangeCount = 3;
inline constexpr int kHandBoneCount = kFingerCount * kPhalangeCount;

// The skeleton nodes of one hand's phalanges, three per finger; -1 for one the skeleton lacks.
struct Hand
{
    std::int32_t m_HandBoneIndex[kHandBoneCount];
};

void HandPoseConstruct(HandPose& hand);
void HandPoseCopyDoF(const HandPose& source, HandPose& destination);
// Sets the local rotations of the hand's phalanges in `pose`; no other node is touched.
void HandPoseToSkeleton(const Hand& bones, SkeletonPose& pose, const HandPose& hand, const Skeleton& skeleton);
} // namespace strovan
