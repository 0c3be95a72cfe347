// The steps the Animator's frame passes run around the controller evaluation, each over one Animator's records:
// advancing the state machines and moving the avatar root by the evaluated root motion. The human steps are in
// HumanSteps.h.
#pragma once

#include "Animation/Strovan/RuntimeMemory.h"

namespace strovan
{
void EvaluateStateMachines(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                           AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller);
void UpdateAvatarX(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                   AvatarWorkspace& workspace, const ControllerConstant* controller);

// Turns the state machines' motion lists into this frame's pose, values and root motion.
void EvaluateController(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                        AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller,
                        const ClipEntryTable& clips, const ClipWorkspaceTable& clipWorkspaces);
// Writes a clip's sampled transform curves into `pose`, defaults where the clip has none.
void WriteClipToSkeletonPose(const AvatarConstant& avatar, SkeletonPose& pose, SkeletonPose& scratch,
                             std::uint32_t* nodeMasks, SkeletonPose* startPose, SkeletonPose* stopPose,
                             const SkeletonPose& defaultPose, const ClipMuscleConstant& clip, const ClipOutput& output,
                             const CurveBinding* bindings);
// The generic clip evaluators: root motion from the motion curves, then every curve's value.
void EvaluateGenericClipMotion(const ClipMuscleConstant& constant, const ClipInput& input, ClipOutput& output,
                               ClipWorkspace& workspace);
void EvaluateClipValues(const ClipMuscleConstant& constant, const ClipInput& input, ClipOutput& output,
                        ClipWorkspace& workspace);
} // namespace strovan
