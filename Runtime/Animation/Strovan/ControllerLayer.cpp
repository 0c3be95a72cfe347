/*
 * Evaluates one controller layer by collecting its playing clips into numbered slots of a shared
 * blending workspace and blending those slots into a LayerResult. The current state's clips come
 * first, or the saved blend when a transition was interrupted, and the next state's clips follow.
 * WriteClipToSkeletonPose turns each clip's curve values into a local pose, filling gaps from the
 * default pose and closing loop seams. During a transition that may be interrupted, the finished
 * blend is saved for later frames to start from. Slots and node masks are reused between layers,
 * and foot speeds build up over all of them.
 */
#include "Animation/Strovan/ControllerLayer.h"

#include "Animation/Strovan/AvatarSteps.h"
#include "Animation/Strovan/HumanClip.h"
#include "Animation/Strovan/HumanPoseOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace strovan
{
namespace
{
struct SlotSource
{
    float weight;
    const ClipMuscleConstant* constant;
    ClipOutput* output;
    ClipWorkspace* workspace;
};

// A float curve in the clip bound to the gravity weight name takes precedence. Without one, the
// weight is 1 for a clip with m_LoopBlendPositionY on an avatar that is human or has a root motion
// bone, and 0 otherwise.
float ClipGravityWeight(const LayerContext& context, const ClipMuscleConstant& constant, const ClipOutput& output)
{
    const Clip* clip = constant.m_Clip.Get();
    const ValueArrayConstant* binding = clip != nullptr ? clip->m_Binding.Get() : nullptr;
    const std::int32_t found = FindValueIndex(binding, GetValueId(kGravityWeightName));
    if (found >= 0 && output.values != nullptr && output.values->m_Values != nullptr)
    {
        const ValueConstant& entry = binding->m_ValueArray[static_cast<std::uint32_t>(found)];
        if (entry.m_Type == kFloatType && entry.m_Index < output.values->m_Values->m_FloatCount)
            return output.values->m_Values->m_FloatValues[entry.m_Index];
    }
    const bool grounded = context.human || context.avatar.m_RootMotionBoneIndex != -1;
    return grounded && constant.m_LoopBlendPositionY ? 1.0f : 0.0f;
}

// Adds one slot for every playing clip of a motion list; returns the new slot count.
std::uint32_t AddListSlots(LayerContext& context, std::uint32_t layerIndex, const StateOutputBlock& block,
                           std::uint32_t motionSet, float weightFactor, const ClipInput& inputTemplate, std::uint32_t k)
{
    // Filling starts at slot k, so a second call appends to the first. Once the workspace is full
    // the remaining clips are dropped: with 4 slots and k at 3, one more clip fits.
    MotionBlendingWorkspace& blending = *context.controllerWorkspace.m_BlendingWorkspace;
    const MotionList& list = block.m_MotionLists[motionSet];
    const std::uint32_t clipCount = context.clips.m_Counts[layerIndex];
    const LayerConstant& layer = GetLayer(context.controller, layerIndex);
    const bool additive = layer.m_LayerBlendingMode == kAdditiveLayer;
    const std::uint32_t nodes = AvatarNodeCount(context.avatar);
    for (std::uint32_t n = 0; n < list.m_Count && k < blending.m_Count; ++n)
    {
        // The unsigned cast makes a negative index very large, so the one comparison below rejects
        // it as well.
        const auto c = static_cast<std::uint32_t>(list.m_ClipIndices[n]);
        if (c >= clipCount)
            continue;
        const ClipEntry& entry = context.clips.m_Layers[layerIndex][c];
        ClipOutput* output = context.controllerWorkspace.m_ClipOutputs[layerIndex][c];
        ClipWorkspace* clipWorkspace = context.clipWorkspaces.m_Layers[layerIndex][c];
        // A skipped clip leaves no gap, because k advances only after a slot has been filled
        // completely.
        if (entry.m_Constant == nullptr || output == nullptr || clipWorkspace == nullptr)
            continue;
        const ClipMuscleConstant& constant = *entry.m_Constant;
        // The template carries the target settings common to the layer. Times come from the state
        // block, and mirroring, direction and cycle offset from the list entry.
        ClipInput input = inputTemplate;
        input.time = block.m_Time;
        input.previousTime = block.m_PreviousTime;
        input.reverse = list.m_Reverse[n];
        input.mirror = list.m_Mirror[n];
        input.cycleOffset = list.m_CycleOffsets[n];
        if (context.human)
            EvaluateHumanClip(constant, input, *output, *clipWorkspace);
        else
        {
            EvaluateGenericClipMotion(constant, input, *output, *clipWorkspace);
            EvaluateClipValues(constant, input, *output, *clipWorkspace);
        }

        // WriteClipToSkeletonPose takes unmarked channels from the default pose. Bits left by the
        // previous clip would make it keep stale numbers in this slot's pose.
        for (std::uint32_t node = 0; node < nodes; ++node)
            context.workspace.m_NodeMasks[node] &= ~kChannelBits;
        SkeletonPose& pose = *blending.m_SkeletonPoses[k];
        WriteClipToSkeletonPose(context.avatar, pose, *context.workspace.m_ScratchPose, context.workspace.m_NodeMasks,
                                context.workspace.m_BodySkeletonPose[1], context.workspace.m_BodySkeletonPose[2],
                                *context.avatar.m_DefaultPose, constant, *output,
                                clipWorkspace->m_Memory != nullptr ? clipWorkspace->m_Memory->m_Bindings : nullptr);

        // The clip's share within its state times the state's share of the transition: 0.5 in a
        // state at 0.75 gives 0.375.
        blending.m_Weights[k] = list.m_Weights[n] * weightFactor;
        const Clip* clip = constant.m_Clip.Get();
        // The slot borrows pointers into the clip's constant and output rather than copying;
        // EvaluateLayer reads through them after the last slot has been added.
        blending.m_AdditionalConstants[k] = clip != nullptr ? clip->m_Binding.Get() : nullptr;
        blending.m_AdditionalValues[k] = output->values != nullptr ? output->values->m_Values : nullptr;
        blending.m_AdditionalValueCounts[k] = static_cast<std::int32_t>(constant.m_AdditionalCurveIndexCount);
        blending.m_AdditionalIndices[k] = constant.m_AdditionalCurveIndexArray.Get();
        blending.m_DeltaX[k] = output->deltaX;
        // In an additive layer the pose becomes a difference from the reference pose in the clip
        // workspace. Without a reference it stays as sampled.
        if (additive && clipWorkspace->m_SkeletonPose != nullptr)
            PoseRelative(pose, pose, *clipWorkspace->m_SkeletonPose);
        blending.m_GravityWeights[k] = ClipGravityWeight(context, constant, *output);
        if (context.human)
        {
            // The human pose is made relative in place, so the clip output holds the difference
            // from here on.
            if (additive && clipWorkspace->m_HumanPose != nullptr)
                HumanPoseSub(output->pose, *clipWorkspace->m_HumanPose, output->pose);
            blending.m_HumanPoses[k] = &output->pose;
            blending.m_TargetX[k] = output->targetX;
            blending.m_LeftFootX[k] = output->leftFootX;
            blending.m_RightFootX[k] = output->rightFootX;
        }
        ++k;
    }
    return k;
}

// Stores the layer's blended result. If the transition is interrupted, EvaluateLayer plays this
// state back as slot 0 in place of the current state's clips.
void SaveInterruptible(LayerContext& context, BlendingState& saved, const LayerResult& result)
{
    PoseCopy(*result.skeletonPose, *saved.m_SkeletonPose);
    const ValueArrayConstant* constant = context.controller.m_Values.Get();
    if (constant == nullptr || saved.m_AdditionalValue.IsNull())
        return;
    ValueArrayCopy(*context.controllerWorkspace.m_Values, *saved.m_AdditionalValue);
    std::uint32_t count = 0;
    const std::uint32_t capacity = AdditionalIndexCapacity(saved);
    // Lists the indices of the values some clip drove, packed to the front. Weights 0, 0.5 and 1
    // with capacity 3 give 1, 2, -1 and a count of 2.
    for (std::uint32_t v = 0; v < constant->m_Count && v < capacity; ++v)
    {
        if (context.controllerWorkspace.m_ValueWeights[v] > 0.0f)
            saved.m_AdditionalValueIndexArray[count++] = static_cast<std::int32_t>(v);
    }
    for (std::uint32_t v = count; v < capacity; ++v)
        saved.m_AdditionalValueIndexArray[v] = -1;
    saved.m_AdditionalValueCount = count;
    saved.m_GravityWeight = result.gravityWeight;
    if (context.human && !saved.m_Pose.IsNull())
    {
        HumanPoseCopy(*saved.m_Pose, result.pose);
        saved.m_TargetX = result.targetX;
        saved.m_PrevLeftFootX = result.prevLeftFootX;
        saved.m_PrevRightFootX = result.prevRightFootX;
    }
}

// The largest foot speeds of the frame: each slot's goals moved by its root motion against its previous feet.
void UpdateFootSpeeds(LayerContext& context, const MotionBlendingWorkspace& blending, std::uint32_t k)
{
    // Used as a divisor; EvaluateLayer makes the call only when it is not zero.
    const float deltaTime = context.input.m_DeltaTime;
    float* speeds = context.workspace.m_FootSpeeds;
    for (std::uint32_t s = 0; s < k; ++s)
    {
        if (blending.m_HumanPoses[s] == nullptr)
            continue;
        const xform& delta = blending.m_DeltaX[s];
        const xform* previous[2] = {&blending.m_LeftFootX[s], &blending.m_RightFootX[s]};
        for (int side = 0; side < 2; ++side)
        {
            // The root motion is applied to the goal first, so both foot positions are expressed
            // in the previous frame's space. A foot that stays planted while the body moves
            // therefore measures close to zero.
            const xform goal = XformMul(delta, blending.m_HumanPoses[s]->m_GoalArray[side].m_X);
            const float translation = Length3(goal.t - previous[side]->t) / deltaTime;
            const float rotation = RotationMeasure(QuatMul(QuatConj(previous[side]->q), goal.q)) / deltaTime;
            // Each side owns two entries, translation then rotation: left uses 0 and 1, right 2
            // and 3. Moving 0.02 in 0.02 seconds gives 1. A result that is not finite counts as 0,
            // and slot weights play no part in the maximum.
            speeds[2 * side] = std::max(speeds[2 * side], std::isfinite(translation) ? translation : 0.0f);
            speeds[2 * side + 1] = std::max(speeds[2 * side + 1], std::isfinite(rotation) ? rotation : 0.0f);
        }
    }
}
} // namespace

// Additive weights the layer's transform and appends it to the accumulated one. Override blends
// towards the layer, and at weight 1 or more returns it unchanged, so nothing extrapolates past
// it.
xform LayerTransform(const xform& accumulated, const xform& layer, float weight, bool additive)
{
    if (additive)
        return XformMul(accumulated, XformWeight(layer, weight));
    return weight >= 1.0f ? layer : XformBlend(accumulated, layer, weight);
}

// Fills the slots, blends them according to how many there are, then updates foot speeds and the
// saved state. The caller must have pointed result.skeletonPose at a buffer and set this layer's
// mask bits.
void EvaluateLayer(LayerContext& context, std::uint32_t layerIndex, LayerResult& result)
{
    const LayerConstant& layer = GetLayer(context.controller, layerIndex);
    const std::uint32_t machineIndex = layer.m_StateMachineIndex;
    const StateMachineOutput& output = *context.controllerWorkspace.m_StateMachineOutput[machineIndex];
    const StateMachineMemory& machine = *context.controllerMemory.m_StateMachineMemory[machineIndex];
    const std::uint32_t motionSet = layer.m_StateMachineMotionSetIndex;
    MotionBlendingWorkspace& blending = *context.controllerWorkspace.m_BlendingWorkspace;
    BlendingState& saved = context.controllerMemory.m_InteruptedTransitionsBlendingStateArray[layerIndex];
    const ValueArrayConstant* valueConstant = context.controller.m_Values.Get();

    ClipInput inputTemplate;
    // An index outside the known targets is pinned to the nearest end of the range.
    inputTemplate.targetKind = std::clamp(context.input.m_TargetIndex, kTargetMotion, kTargetLast);
    inputTemplate.targetTime = context.input.m_TargetTime;

    std::uint32_t k = 0;
    // The saved blend stands in for the whole current state, whose clips are then not evaluated.
    // At transition weight 0.25 it gets 0.75, the share those clips would have divided.
    if (machine.m_InInterruptedTransition && blending.m_Count != 0)
    {
        blending.m_Weights[0] = 1.0f - output.m_TransitionWeight;
        PoseCopy(*saved.m_SkeletonPose, *blending.m_SkeletonPoses[0]);
        blending.m_AdditionalConstants[0] = valueConstant;
        blending.m_AdditionalValues[0] = saved.m_AdditionalValue.Get();
        blending.m_AdditionalValueCounts[0] = static_cast<std::int32_t>(saved.m_AdditionalValueCount);
        blending.m_AdditionalIndices[0] = saved.m_AdditionalValueIndexArray.Get();
        // The saved pose is frozen, so it adds no root motion of its own.
        blending.m_DeltaX[0] = xform{};
        blending.m_GravityWeights[0] = saved.m_GravityWeight;
        if (context.human)
        {
            blending.m_HumanPoses[0] = saved.m_Pose.Get();
            blending.m_TargetX[0] = saved.m_TargetX;
            blending.m_LeftFootX[0] = saved.m_PrevLeftFootX;
            blending.m_RightFootX[0] = saved.m_PrevRightFootX;
        }
        k = 1;
    }
    else if (motionSet < output.m_MotionSetCount)
        k = AddListSlots(context, layerIndex, output.m_Current, motionSet, 1.0f - output.m_TransitionWeight,
                         inputTemplate, k);
    // Taken before the next state's slots are appended, so the target comes from the current side
    // of the transition alone. With no slot yet, it keeps its initial value.
    if (context.human && k >= 2)
        result.targetX = XformWeightedSum(blending.m_TargetX, blending.m_Weights, k);
    else if (context.human && k == 1)
        result.targetX = blending.m_TargetX[0];
    // Passing k on places the next state's clips after the slots already filled. Their weights are
    // scaled by the transition weight, the complement of the current side's factor.
    if (machine.m_InTransition && motionSet < output.m_MotionSetCount)
        k = AddListSlots(context, layerIndex, output.m_Next, motionSet, output.m_TransitionWeight, inputTemplate, k);

    ValueArray& layerValues = *context.controllerWorkspace.m_Values;
    float* valueWeights = context.controllerWorkspace.m_ValueWeights;
    if (k >= 2)
    {
        PoseWeightedSum(*result.skeletonPose, blending.m_SkeletonPoses, blending.m_Weights, k);
        if (valueConstant != nullptr)
            ValueArrayBlend(blending.m_AdditionalConstants, blending.m_AdditionalValues, blending.m_Weights, k,
                            *valueConstant, *context.controller.m_DefaultValues, layerValues, valueWeights);
        result.dx = XformWeightedSum(blending.m_DeltaX, blending.m_Weights, k);
        float weightSum = 0.0f;
        float gravity = 0.0f;
        for (std::uint32_t s = 0; s < k; ++s)
        {
            weightSum += blending.m_Weights[s];
            gravity += blending.m_Weights[s] * blending.m_GravityWeights[s];
        }
        // Dividing by the sum allows for weights that do not add up to 1: weights 0.25 and 0.25
        // with gravity 1 and 0 give 0.25 / 0.5 = 0.5. A zero sum gives 0 instead of a division by
        // zero.
        result.gravityWeight = weightSum > 0.0f ? gravity / weightSum : 0.0f;
        if (context.human)
        {
            HumanPoseBlend(result.pose, blending.m_HumanPoses, blending.m_Weights, k);
            result.prevLeftFootX = XformWeightedSum(blending.m_LeftFootX, blending.m_Weights, k);
            result.prevRightFootX = XformWeightedSum(blending.m_RightFootX, blending.m_Weights, k);
        }
    }
    else if (k == 1)
    {
        // A lone slot is copied as it is and its weight is not applied, so one clip at 0.4 still
        // gives its full pose.
        PoseCopy(*blending.m_SkeletonPoses[0], *result.skeletonPose);
        if (valueConstant != nullptr)
        {
            // Without bindings or values the slot drives nothing. Zeroing the weights also clears
            // what the previous layer left in the shared array.
            if (blending.m_AdditionalConstants[0] != nullptr && blending.m_AdditionalValues[0] != nullptr)
                ValueArrayCopyById(*blending.m_AdditionalConstants[0], *blending.m_AdditionalValues[0],
                                   blending.m_AdditionalIndices[0],
                                   static_cast<std::uint32_t>(std::max(blending.m_AdditionalValueCounts[0], 0)),
                                   *valueConstant, layerValues, valueWeights);
            else
                std::fill_n(valueWeights, valueConstant->m_Count, 0.0f);
        }
        result.dx = blending.m_DeltaX[0];
        result.gravityWeight = blending.m_GravityWeights[0];
        if (context.human && blending.m_HumanPoses[0] != nullptr)
        {
            HumanPoseCopy(result.pose, *blending.m_HumanPoses[0]);
            result.prevLeftFootX = blending.m_LeftFootX[0];
            result.prevRightFootX = blending.m_RightFootX[0];
        }
    }
    else
    {
        // With no slot filled, the layer still hands back a complete pose, so the caller can lay
        // it without a special case.
        PoseCopy(*context.avatar.m_DefaultPose, *result.skeletonPose);
        // No clip drives a value: the layer leaves the controller's values as they are.
        if (valueConstant != nullptr)
            std::fill_n(valueWeights, valueConstant->m_Count, 0.0f);
        if (context.human)
            HumanPoseClearDoF(result.pose);
    }
    if (context.human && k >= 1 && context.input.m_DeltaTime != 0.0f)
        UpdateFootSpeeds(context, blending, k);

    // Comes last because it stores the finished blend. It repeats on each frame of a transition
    // that is not atomic, so the saved state is current whenever an interruption happens.
    if (machine.m_InTransition && machineIndex < context.controller.m_StateMachineCount &&
        !IsCurrentTransitionAtomic(GetStateMachine(context.controller, machineIndex), machine))
        SaveInterruptible(context, saved, result);
}

// Works in four steps whose order matters: scatter the curves into node channels, fill the rest
// from the default pose, take the root motion out of the chain above the root motion bone, then
// spread the loop's mismatch over the clip. The caller must clear the channel bits first. The
// start and stop poses are scratch space, written only when the clip blends its loop.
void WriteClipToSkeletonPose(const AvatarConstant& avatar, SkeletonPose& pose, SkeletonPose& scratch,
                             std::uint32_t* nodeMasks, SkeletonPose* startPose, SkeletonPose* stopPose,
                             const SkeletonPose& defaultPose, const ClipMuscleConstant& clip, const ClipOutput& output,
                             const CurveBinding* bindings)
{
    const Skeleton& skeleton = *avatar.m_AvatarSkeleton;
    const std::uint32_t nodes = std::min({skeleton.m_Count, pose.m_Count, defaultPose.m_Count});
    const bool loopBlend = clip.m_LoopBlend && startPose != nullptr && stopPose != nullptr;
    const Clip* data = clip.m_Clip.Get();
    const ValueArray* values = output.values != nullptr ? output.values->m_Values : nullptr;
    // Views a transform as 12 floats: translation in lanes 0 to 2, rotation in 4 to 7, scale in 8
    // to 10. Lanes 3 and 11 are padding.
    auto lanes = [](xform& x) { return reinterpret_cast<float*>(&x); };
    if (data != nullptr && bindings != nullptr && values != nullptr)
    {
        const std::uint32_t curves = std::min(ClipCurveCount(*data), values->m_FloatCount);
        for (std::uint32_t j = 0; j < curves; ++j)
        {
            const CurveBinding& binding = bindings[j];
            // Skips curves that drive no node of this skeleton, and refuses the padding lanes, so
            // the writes below stay within the pose.
            if (binding.m_Node < 0 || static_cast<std::uint32_t>(binding.m_Node) >= nodes || binding.m_Channel < 0 ||
                binding.m_Channel > 10 || binding.m_Channel == 3)
                continue;
            const auto node = static_cast<std::uint32_t>(binding.m_Node);
            const int channel = binding.m_Channel;
            // Marks the channel twice, the second time 12 bits higher, and marks the node for the
            // layer. Channel 4 sets bits 4 and 16.
            nodeMasks[node] |= (1u << channel) | (1u << (12 + channel)) | kNodeAnimatedByLayer;
            lanes(pose.m_X[node])[channel] = values->m_FloatValues[j];
            if (loopBlend && j < clip.m_ValueArrayDeltaCount)
            {
                lanes(startPose->m_X[node])[channel] = clip.m_ValueArrayDelta[j].m_Start;
                lanes(stopPose->m_X[node])[channel] = clip.m_ValueArrayDelta[j].m_Stop;
            }
        }
    }
    auto fillDefaults = [&](SkeletonPose& target, std::uint32_t n) {
        xform& x = target.m_X[n];
        const xform& fallback = defaultPose.m_X[n];
        for (int channel = 0; channel < 12; ++channel)
        {
            const bool isChannel = channel != 3 && channel != 11;
            if (!isChannel || (nodeMasks[n] & (1u << channel)) == 0)
                lanes(x)[channel] = reinterpret_cast<const float*>(&fallback)[channel];
        }
        // Four separately sampled lanes, perhaps mixed with defaults, rarely form a unit
        // quaternion.
        x.q = Normalize4(x.q);
    };
    const std::int32_t root = avatar.m_RootMotionBoneIndex;
    for (std::uint32_t n = 0; n < nodes; ++n)
    {
        // Nodes with an index below the root motion bone lose their channel marks before the fill,
        // so they take the default pose and skip the loop correction. With root at -1 no node is
        // affected.
        if (static_cast<std::int32_t>(n) < root)
            nodeMasks[n] &= ~kChannelBits;
        fillDefaults(pose, n);
        if (loopBlend)
        {
            fillDefaults(*startPose, n);
            fillDefaults(*stopPose, n);
        }
    }
    if (root >= 1 && static_cast<std::uint32_t>(root) < nodes && scratch.m_Count >= nodes)
    {
        const std::int32_t parent = skeleton.m_Node[static_cast<std::uint32_t>(root)].m_ParentId;
        // Keeps the root bone's global transform while the motion is moved out of it. The global
        // is computed first, then node 0 is replaced by the motion, and the parent's global has to
        // be recomputed under it before the bone's new local is derived. Node 0 is reset at the
        // end, as the motion is reported separately.
        auto reroot = [&](SkeletonPose& target, const xform& motion) {
            PoseChainLocalToGlobal(skeleton, target, scratch, root, 0);
            target.m_X[0] = motion;
            if (parent >= 0)
                PoseChainLocalToGlobal(skeleton, target, scratch, parent, 0);
            PoseChainGlobalToLocal(skeleton, scratch, target, root, root);
            target.m_X[0] = xform{};
        };
        reroot(pose, output.motionX);
        if (loopBlend)
        {
            // The start and stop poses have their own motion removed, so the seam is measured in
            // the same space as the sampled pose.
            reroot(*startPose, output.motionStartX);
            reroot(*stopPose, output.motionStopX);
        }
    }
    if (!loopBlend)
        return;
    // The correction grows with normalized time, from nothing at 0 to the full start-to-stop
    // difference at 1. With start 0 and stop 0.2, a sample at 0.5 is lowered by 0.1, and the last
    // one lands on the start value.
    const float f = output.normalizedTime;
    for (std::uint32_t n = 0; n < nodes; ++n)
    {
        xform& u = pose.m_X[n];
        const xform& a = startPose->m_X[n];
        const xform& z = stopPose->m_X[n];
        if ((nodeMasks[n] & 0x7u) != 0)
            u.t = u.t + (a.t - z.t) * f;
        if ((nodeMasks[n] & 0xF0u) != 0)
        {
            // d is the rotation from stop to start. Scaling x, y and z by f and normalizing gives
            // a partial turn: none at 0, all of d at 1.
            const float4 d = QuatMul(QuatConj(z.q), a.q);
            u.q = Normalize4(QuatMul(u.q, Normalize4({d.x * f, d.y * f, d.z * f, d.w})));
        }
        if ((nodeMasks[n] & 0x700u) != 0)
        {
            // Scale is corrected by a ratio: start 1 and stop 4 at f 0.5 multiply by 0.5. A zero
            // stop lane is left alone to avoid the division, and the absolute value keeps pow from
            // returning NaN for a negative ratio.
            for (int lane = 0; lane < 3; ++lane)
                u.s[lane] = z.s[lane] != 0.0f ? u.s[lane] * std::pow(std::fabs(a.s[lane] / z.s[lane]), f) : u.s[lane];
        }
    }
}
} // namespace strovan
