#include "Animation/Strovan/AvatarSteps.h"
#include "Animation/Strovan/ControllerLayer.h"

#include <algorithm>

namespace strovan
{
namespace
{
void CopyAdditionalValues(ValueArray& destination, const ValueArrayConstant& constant, const ValueArray& source,
                          const bool* flags)
{
    for (std::uint32_t i = 0; i < constant.m_Count; ++i)
    {
        const ValueConstant& entry = constant.m_ValueArray[i];
        if ((flags == nullptr || flags[i]) && entry.m_Type == kFloatType)
            destination.m_FloatValues[entry.m_Index] = source.m_FloatValues[entry.m_Index];
    }
}

void SetLayerMaskBits(const AvatarConstant& avatar, std::uint32_t* masks, const SkeletonMask* mask)
{
    const std::uint32_t nodes = AvatarNodeCount(avatar);
    if (mask == nullptr)
    {
        for (std::uint32_t n = 0; n < nodes; ++n)
            masks[n] |= kNodeInLayerMask;
        return;
    }
    for (std::uint32_t e = 0; e < mask->m_Count; ++e)
    {
        const SkeletonMaskElement& element = mask->m_Data[e];
        if (element.m_Index >= nodes)
            continue;
        if (element.m_Weight > 0.0f)
            masks[element.m_Index] |= kNodeInLayerMask;
        else
            masks[element.m_Index] &= ~kNodeInLayerMask;
    }
}

bool RootMotionNodeAnimated(const AvatarConstant& avatar, const std::uint32_t* masks)
{
    const std::int32_t r = avatar.m_RootMotionBoneIndex;
    if (r < 0 || static_cast<std::uint32_t>(r) >= AvatarNodeCount(avatar))
        return false;
    const std::uint32_t mask = masks[r];
    return (mask & kChannelBits) != 0 && (mask & kNodeInLayerMask) != 0;
}
} // namespace

void EvaluateController(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                        AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller,
                        const ClipEntryTable& clips, const ClipWorkspaceTable& clipWorkspaces)
{
    output.m_DX = xform{};
    output.m_BodyX = xform{};
    output.m_GravityWeight = 0.0f;
    std::fill_n(workspace.m_FootSpeeds, 4, 0.0f);
    const std::uint32_t nodes = AvatarNodeCount(avatar);
    for (std::uint32_t n = 0; n < nodes; ++n)
        workspace.m_NodeMasks[n] = (workspace.m_NodeMasks[n] & ~kAnimatedChannelBits) | kNodeInLayerMask;

    // The controller is tested before anything of it is read.
    ControllerMemory* controllerMemory = memory.m_ControllerMemory.Get();
    if (controller == nullptr || controllerMemory == nullptr || controllerMemory->m_StateMachineMemory.IsNull() ||
        workspace.m_ControllerWorkspace == nullptr)
        return;
    ControllerWorkspace& controllerWorkspace = *workspace.m_ControllerWorkspace;
    const ValueArrayConstant* valueConstant = controller->m_Values.Get();
    ValueArray& values = *controllerMemory->m_Values;
    if (valueConstant != nullptr && !controller->m_DefaultValues.IsNull())
        CopyAdditionalValues(values, *valueConstant, *controller->m_DefaultValues,
                             controllerMemory->m_IsAdditionalArray.Get());

    const bool human = IsHumanAvatar(avatar);
    LayerContext context{avatar, input, memory, *controllerMemory, workspace, controllerWorkspace, *controller,
                         clips, clipWorkspaces, human};
    for (std::uint32_t i = 0; i < controller->m_LayerCount; ++i)
    {
        const LayerConstant& layer = GetLayer(*controller, i);
        const SkeletonMask* skeletonMask =
            controllerMemory->m_LayerSkeletonMask.IsNull() ? nullptr : controllerMemory->m_LayerSkeletonMask[i].Get();
        SetLayerMaskBits(avatar, workspace.m_NodeMasks, skeletonMask);

        LayerResult result;
        result.skeletonPose = workspace.m_BodySkeletonPose[0];
        const StateMachineMemory& machine = *controllerMemory->m_StateMachineMemory[layer.m_StateMachineIndex];
        const float autoWeight = layer.m_StateMachineMotionSetIndex < machine.m_MotionSetCount
                                     ? machine.m_MotionSetAutoWeightArray[layer.m_StateMachineMotionSetIndex]
                                     : 0.0f;
        const float w = controllerMemory->m_LayerWeights[i] * autoWeight;
        for (std::uint32_t n = 0; n < nodes; ++n)
            workspace.m_NodeMasks[n] &= ~kNodeAnimatedByLayer;
        EvaluateLayer(context, i, result);

        const bool additive = layer.m_LayerBlendingMode == kAdditiveLayer;
        if (i == 0)
        {
            PoseCopyMarked(*result.skeletonPose, *output.m_SkeletonPose, workspace.m_NodeMasks);
            if (valueConstant != nullptr)
                ValueArrayLerp(*valueConstant, values, *controllerWorkspace.m_Values, 1.0f,
                               controllerWorkspace.m_ValueWeights, controllerMemory->m_IsAdditionalArray.Get());
            output.m_DX = result.dx;
            output.m_GravityWeight = result.gravityWeight;
            continue;
        }
        if (!(w > 0.0f))
            continue;
        if (valueConstant != nullptr)
            ValueArrayAdd(*valueConstant, values, *controllerWorkspace.m_Values, w, controllerWorkspace.m_ValueWeights,
                          controllerMemory->m_IsAdditionalArray.Get());
        if (additive)
            PoseLayerAdditive(*output.m_SkeletonPose, *result.skeletonPose, w, workspace.m_NodeMasks);
        else
            PoseLayerOverride(*output.m_SkeletonPose, *result.skeletonPose, w, workspace.m_NodeMasks);
        if (!human && RootMotionNodeAnimated(avatar, workspace.m_NodeMasks))
            output.m_DX = LayerTransform(output.m_DX, result.dx, w, additive);
    }
}
} // namespace strovan
