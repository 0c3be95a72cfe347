/*
 * Runs a controller's layers in index order for one frame and stacks their results into the avatar
 * output. EvaluateController clears last frame's motion, foot speeds and node marks, then has
 * EvaluateLayer fill a LayerResult for each layer. Layer 0 is laid down as the base, and later
 * layers are blended over it by weight. The node masks in the workspace link the two steps: they
 * say which nodes the layer may touch and which its clips animated. For a human avatar the
 * previous feet gathered on the way correct the root motion at the end, and the pivot kept in the
 * avatar memory carries over to the next frame.
 */
#include "Animation/Strovan/AvatarSteps.h"
#include "Animation/Strovan/ControllerLayer.h"
#include "Animation/Strovan/HumanPoseOps.h"

#include <algorithm>

namespace strovan
{
namespace
{
// Null flags select every entry. Only float entries are copied, and m_Index is the slot in the
// float array, which need not equal i.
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

// A null mask admits all nodes. Otherwise only the nodes listed in the mask change: a weight above
// 0 sets the bit, any other weight clears it, and unlisted nodes keep the bit they had.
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

// An avatar without a root motion bone has a negative index and gets false. Otherwise the bone
// must both carry channel bits and lie inside the layer's mask, or the layer's root motion is
// ignored.
bool RootMotionNodeAnimated(const AvatarConstant& avatar, const std::uint32_t* masks)
{
    const std::int32_t r = avatar.m_RootMotionBoneIndex;
    if (r < 0 || static_cast<std::uint32_t>(r) >= AvatarNodeCount(avatar))
        return false;
    const std::uint32_t mask = masks[r];
    return (mask & kChannelBits) != 0 && (mask & kNodeInLayerMask) != 0;
}
// Where the layers' clips had the feet one frame earlier, blended across layers like the root
// motion, for comparison with the stored pivot.
struct PreviousFeet
{
    xform left;
    xform right;
};

void LayHumanLayer(const LayerContext& context, const LayerConstant& layer, const LayerResult& result, float w,
                   AvatarOutput& output, PreviousFeet& feet)
{
    const bool additive = layer.m_LayerBlendingMode == kAdditiveLayer;
    HumanPoseMask mask = layer.m_HumanMask;
    const Human& human = *context.avatar.m_Human;
    // A hand the avatar lacks is dropped from this layer's copy of the mask, so the shared layer
    // constant stays unchanged.
    if (!human.m_HasLeftHand)
        mask.Clear(kMaskLeftHand);
    if (!human.m_HasRightHand)
        mask.Clear(kMaskRightHand);
    auto lay = [&](HumanPose& pose) {
        if (additive)
            HumanPoseAdditive(pose, result.pose, w, mask);
        else
            HumanPoseOverride(pose, result.pose, w, mask);
    };
    lay(output.m_HumanPoseBase);
    // Without the root in its mask, a layer leaves root motion, body target, gravity weight and
    // previous feet untouched.
    if (!mask.Has(kMaskRoot))
        return;
    lay(output.m_HumanPose);
    output.m_DX = LayerTransform(output.m_DX, result.dx, w, additive);
    output.m_BodyX = LayerTransform(output.m_BodyX, result.targetX, w, additive);
    // An additive layer can overshoot and is clamped: 0.75 + 1.0 * 0.5 gives 1.0. An override
    // moves between the two values: from 1.0 towards 0.0 at w 0.25 gives 0.75.
    output.m_GravityWeight = additive ? std::clamp(output.m_GravityWeight + result.gravityWeight * w, 0.0f, 1.0f)
                                      : output.m_GravityWeight + (result.gravityWeight - output.m_GravityWeight) * w;
    // The pivot lies between the two feet, so a layer that masks out either leg supplies neither
    // foot.
    if (HumanMaskHasBothLegs(mask))
    {
        feet.left = LayerTransform(feet.left, result.prevLeftFootX, w, additive);
        feet.right = LayerTransform(feet.right, result.prevRightFootX, w, additive);
    }
}

// The root motion corrected by the drift of the feet pivot, and the avatar root this frame moves to.
void FinishHumanRootMotion(const LayerContext& context, AvatarOutput& output, const PreviousFeet& feet)
{
    AvatarMemory& memory = context.memory;
    // The first evaluation has no stored pivot to compare with, so it skips the correction and
    // only records one below.
    if (!memory.m_FirstEval)
    {
        // The previous feet are weighted with last frame's pivot weight, the one m_Pivot was
        // stored with, so this must come before the weight is updated. Clearing y keeps the
        // correction horizontal.
        float4 drift = memory.m_Pivot - (feet.left.t + (feet.right.t - feet.left.t) * memory.m_PivotWeight);
        drift.y = 0.0f;
        drift.w = 0.0f;
        output.m_DX.t = output.m_DX.t + Rotate(output.m_DX.q, drift) * context.input.m_PivotFactor;
    }
    const float left = context.workspace.m_FootSpeeds[0];
    const float right = context.workspace.m_FootSpeeds[2];
    // The pivot leans towards the slower foot, 0 being left and 1 right. Both at rest gives 0.25 /
    // 0.5 = 0.5; left at 0 and right at 1 gives 0.25 / 1.5, about 0.17. The added constants keep
    // the divisor at 0.5 or more.
    memory.m_PivotWeight = std::clamp((left + 0.25f) / (left + right + 0.5f), 0.0f, 1.0f);
    const float4 g0 = output.m_HumanPoseBase.m_GoalArray[0].m_X.t;
    const float4 g1 = output.m_HumanPoseBase.m_GoalArray[1].m_X.t;
    memory.m_Pivot = g0 + (g1 - g0) * memory.m_PivotWeight;
    // The scale goes into a copy, so output.m_DX keeps its unscaled translation. The new root is
    // written to the workspace, while the one in memory stays as it was.
    xform dx = output.m_DX;
    dx.t = dx.t * context.avatar.m_Human->m_Scale;
    context.workspace.m_AvatarX = XformMul(memory.m_AvatarX, dx);
}
} // namespace

// The state machine outputs in the controller workspace must be filled before this call, because
// EvaluateLayer reads them. When the controller or its memory is missing, the motion outputs stay
// reset and the poses are not written.
void EvaluateController(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                        AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller,
                        const ClipEntryTable& clips, const ClipWorkspaceTable& clipWorkspaces)
{
    output.m_DX = xform{};
    output.m_BodyX = xform{};
    output.m_GravityWeight = 0.0f;
    // Layers raise these speeds by taking a maximum, so they have to start each frame at zero.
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
    // Flagged values go back to their defaults before any layer runs, so a value that no layer
    // drives does not keep last frame's result.
    if (valueConstant != nullptr && !controller->m_DefaultValues.IsNull())
        CopyAdditionalValues(values, *valueConstant, *controller->m_DefaultValues,
                             controllerMemory->m_IsAdditionalArray.Get());

    const bool human = IsHumanAvatar(avatar);
    LayerContext context{avatar, input,          memory, *controllerMemory, workspace, controllerWorkspace, *controller,
                         clips,  clipWorkspaces, human};
    PreviousFeet feet;
    for (std::uint32_t i = 0; i < controller->m_LayerCount; ++i)
    {
        const LayerConstant& layer = GetLayer(*controller, i);
        const SkeletonMask* skeletonMask =
            controllerMemory->m_LayerSkeletonMask.IsNull() ? nullptr : controllerMemory->m_LayerSkeletonMask[i].Get();
        SetLayerMaskBits(avatar, workspace.m_NodeMasks, skeletonMask);

        LayerResult result;
        // The layers share this one pose buffer, so each result has to be laid onto the output
        // before the next layer is evaluated.
        result.skeletonPose = workspace.m_BodySkeletonPose[0];
        const StateMachineMemory& machine = *controllerMemory->m_StateMachineMemory[layer.m_StateMachineIndex];
        const float autoWeight = layer.m_StateMachineMotionSetIndex < machine.m_MotionSetCount
                                     ? machine.m_MotionSetAutoWeightArray[layer.m_StateMachineMotionSetIndex]
                                     : 0.0f;
        // A layer weight of 0.5 with an automatic weight of 0.5 gives 0.25. A motion set the
        // machine does not have gives 0.
        const float w = controllerMemory->m_LayerWeights[i] * autoWeight;
        for (std::uint32_t n = 0; n < nodes; ++n)
            workspace.m_NodeMasks[n] &= ~kNodeAnimatedByLayer;
        // This runs before the weight test, so a layer at zero weight still raises the foot speeds
        // and can save its transition state.
        EvaluateLayer(context, i, result);

        const bool additive = layer.m_LayerBlendingMode == kAdditiveLayer;
        // Layer 0 is laid at full strength: w is not consulted. It is also the only layer whose
        // feet flags are read here.
        if (i == 0)
        {
            PoseCopyMarked(*result.skeletonPose, *output.m_SkeletonPose, workspace.m_NodeMasks);
            if (valueConstant != nullptr)
                ValueArrayLerp(*valueConstant, values, *controllerWorkspace.m_Values, 1.0f,
                               controllerWorkspace.m_ValueWeights, controllerMemory->m_IsAdditionalArray.Get());
            output.m_DX = result.dx;
            output.m_GravityWeight = result.gravityWeight;
            if (human)
            {
                HumanPoseCopyMasked(output.m_HumanPose, result.pose, layer.m_HumanMask);
                HumanPoseCopyMasked(output.m_HumanPoseBase, result.pose, layer.m_HumanMask);
                output.m_BodyX = result.targetX;
                if ((layer.m_Flags & kLayerLeftFeetFlag) != 0)
                    feet.left = result.prevLeftFootX;
                if ((layer.m_Flags & kLayerRightFeetFlag) != 0)
                    feet.right = result.prevRightFootX;
            }
            continue;
        }
        // Written as a negation so that a NaN weight skips the layer too.
        if (!(w > 0.0f))
            continue;
        if (valueConstant != nullptr)
            ValueArrayAdd(*valueConstant, values, *controllerWorkspace.m_Values, w, controllerWorkspace.m_ValueWeights,
                          controllerMemory->m_IsAdditionalArray.Get());
        if (additive)
            PoseLayerAdditive(*output.m_SkeletonPose, *result.skeletonPose, w, workspace.m_NodeMasks);
        else
            PoseLayerOverride(*output.m_SkeletonPose, *result.skeletonPose, w, workspace.m_NodeMasks);
        // Human avatars take their root motion in LayHumanLayer instead, where the human mask
        // decides.
        if (!human && RootMotionNodeAnimated(avatar, workspace.m_NodeMasks))
            output.m_DX = LayerTransform(output.m_DX, result.dx, w, additive);
        if (human)
            LayHumanLayer(context, layer, result, w, output, feet);
    }
    // Needs the final root motion, foot goals and foot speeds, so it follows the last layer.
    if (human)
        FinishHumanRootMotion(context, output, feet);
}
} // namespace strovan
