/*
 * Advances a controller's state machines for one frame, then carries the avatar's root along. The
 * first step leaves its results in the state machine outputs and in the workspace's foot IK flag.
 * The second reads the root motion, pose and node masks already held in the output and workspace,
 * so the evaluation that fills them has to come between the two.
 */
#include "Animation/Strovan/AvatarSteps.h"

namespace strovan
{
void EvaluateStateMachines(const AvatarConstant&, const AvatarInput& input, AvatarOutput&, AvatarMemory& memory,
                           AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    // Cleared before the early return, so a frame without a controller does not keep the previous
    // frame's flag.
    workspace.m_FootIK = false;
    ControllerMemory* controllerMemory = memory.m_ControllerMemory.Get();
    if (controller == nullptr || controllerMemory == nullptr || workspace.m_ControllerWorkspace == nullptr)
        return;
    ControllerWorkspace& controllerWorkspace = *workspace.m_ControllerWorkspace;
    float* weights = controllerWorkspace.m_MotionSetWeights;
    for (std::uint32_t i = 0; i < controller->m_StateMachineCount; ++i)
    {
        // All machines share one weights array, so the entries for a machine's layers are
        // rewritten just before it runs. Motion set 0 always times at full weight; another set
        // counts by its layer weight, or not at all.
        for (std::uint32_t j = 0; j < controller->m_LayerCount; ++j)
        {
            const LayerConstant& layer = GetLayer(*controller, j);
            const std::uint32_t m = layer.m_StateMachineMotionSetIndex;
            if (layer.m_StateMachineIndex != i || m >= controllerWorkspace.m_MotionSetWeightCount)
                continue;
            if (m == 0)
                weights[m] = 1.0f;
            else
                weights[m] = layer.m_SyncedLayerAffectsTiming ? controllerMemory->m_LayerWeights[j] : 0.0f;
        }
        StateMachineInput machineInput;
        machineInput.m_DeltaTime = input.m_DeltaTime;
        machineInput.m_Values = controllerMemory->m_Values.Get();
        machineInput.m_MotionSetTimingWeights = weights;
        machineInput.m_TargetTime = input.m_Parameter;
        machineInput.m_UseTargetTime = i == 0 && input.m_OneShot;
        StateMachineWorkspace& machineWorkspace = *controllerWorkspace.m_StateMachineWorkspace[i];
        machineWorkspace.m_Values = controller->m_Values.Get();
        StateMachineOutput& output = *controllerWorkspace.m_StateMachineOutput[i];
        EvaluateStateMachine(GetStateMachine(*controller, i), machineInput, output,
                             *controllerMemory->m_StateMachineMemory[i], machineWorkspace);
        workspace.m_FootIK = workspace.m_FootIK || output.m_Current.m_FootIK || output.m_Next.m_FootIK;
    }
}

void UpdateAvatarX(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory,
                   AvatarWorkspace& workspace, const ControllerConstant*)
{
    if (IsHumanAvatar(avatar) || avatar.m_RootMotionBoneIndex != -1)
    {
        // Human root motion is held at unit scale: with m_Scale 1.1, a step of 0.5 moves the
        // avatar 0.55.
        xform dx = output.m_DX;
        if (IsHumanAvatar(avatar))
            dx.t = dx.t * avatar.m_Human->m_Scale;
        memory.m_AvatarX = XformMul(memory.m_AvatarX, dx);
        return;
    }
    if (AvatarNodeCount(avatar) == 0)
        return;
    // Without root motion the first node's own transform places the avatar. If no curve animates
    // it, the default is taken on the first evaluation only, and later frames keep the transform
    // already held.
    if ((workspace.m_NodeMasks[0] & kAnimatedChannelBits) != 0)
        memory.m_AvatarX = output.m_SkeletonPose->m_X[0];
    else if (memory.m_FirstEval)
        memory.m_AvatarX = avatar.m_DefaultPose->m_X[0];
}
} // namespace strovan
