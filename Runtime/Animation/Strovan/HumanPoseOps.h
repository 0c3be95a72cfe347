// The skeleton-independent pose of a humanoid: its body root, four limb goals, a look-at request, both hands' finger
// values and 52 body muscle values. Clips produce these, the controller blends them and the retarget step turns one
// into a skeleton pose. The numbering of bones, goals and muscle values here is fixed and shared by every human step.
// All operations work on caller-owned records and allocate nothing; look-at, goal weights, grab transforms and hand
// values pass through them untouched (only construction sets them).
#pragma once

#include "Animation/Strovan/HandPoseOps.h"
#include "Animation/Strovan/HumanPose.h"

#include <cstdint>

namespace strovan
{
enum HumanBone : int
{
    kHips = 0,
    kLeftUpperLeg,
    kRightUpperLeg,
    kLeftLowerLeg,
    kRightLowerLeg,
    kLeftFoot,
    kRightFoot,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kLeftShoulder,
    kRightShoulder,
    kLeftUpperArm,
    kRightUpperArm,
    kLeftLowerArm,
    kRightLowerArm,
    kLeftHand,
    kRightHand,
    kLeftToes,
    kRightToes,
    kLeftEye,
    kRightEye,
    kJaw,
    kHumanBoneCount
};

enum HumanGoalIndex : int
{
    kLeftFootGoal = 0,
    kRightFootGoal,
    kLeftHandGoal,
    kRightHandGoal,
};

// Which muscle value drives lane x, y and z of each bone's muscle vector; -1 for a lane that is always 0.
extern const std::int32_t kBoneMuscleIndex[kHumanBoneCount][3];
// Bit k set when bone k has an x lane, resp. a y lane.
inline constexpr std::uint32_t kBoneHasXMask = 0x1E79E;
inline constexpr std::uint32_t kBoneHasYMask = 0xE67FE6;
// The top, middle and end bone of each goal's limb.
extern const int kGoalBones[kGoalCount][3];

inline constexpr int kMaskDoF = 1;
inline constexpr int kMaskGoal = 53;
inline bool IsFullMask(const HumanPoseMask& mask)
{
    return mask.word[0] == 0xFFFFFFFFu && (mask.word[1] & 0x07FFFFFFu) == 0x07FFFFFFu;
}

void HumanPoseConstruct(HumanPose& pose);
void HumanPoseClearDoF(HumanPose& pose);
void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool musclesOnly = false);
void HumanPoseCopyMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);
void HumanPoseAdd(HumanPose& out, const HumanPose& a, const HumanPose& b);
void HumanPoseSub(HumanPose& out, const HumanPose& a, const HumanPose& b);
void HumanPoseWeight(HumanPose& out, const HumanPose& in, float weight);
void HumanPoseMirror(HumanPose& pose);
void HumanPoseBlend(HumanPose& out, HumanPose* const* poses, const float* weights, std::uint32_t count);
void HumanPoseOverride(HumanPose& pose, const HumanPose& layer, float weight, const HumanPoseMask& mask);
void HumanPoseAdditive(HumanPose& pose, const HumanPose& layer, float weight, const HumanPoseMask& mask);
bool HumanMaskHasBothLegs(const HumanPoseMask& mask);
float4 GetGoalAxisRotation(int goal);
} // namespace strovan
