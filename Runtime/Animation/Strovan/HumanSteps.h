// The human steps of an Animator's second phase, each over one Animator's records: retargeting the evaluated human
// pose onto the human skeleton (with the feet held when asked), the IK pass, and writing the human skeleton into
// the avatar's skeleton pose with its binding masks. Each touches only its own Animator's records.
#pragma once

#include "Animation/Strovan/RuntimeMemory.h"

namespace strovan
{
void EvaluateHumanPose(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                       AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller);
void EvaluateHumanIK(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                     AvatarWorkspace& workspace, const ControllerConstant* controller);
void WriteHumanSkeletonPose(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                            AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller);

enum FootSide : int
{
    kRightFootSide = 0,
    kLeftFootSide = 1,
};
// Keeps a planted foot from sliding: its goal follows the animation only as fast as the foot and the root move,
// then drops by the foot offset and gets full weights.
void StepFoot(int side, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
              const AvatarWorkspace& workspace, AvatarOutput& output);
} // namespace strovan
