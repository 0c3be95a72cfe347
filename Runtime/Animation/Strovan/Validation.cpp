/*
 * Checks avatar, controller and clip constants so that later code can follow their indices and
 * pointers without testing them again. The three public functions change nothing and return false
 * at the first rule that is broken. Order matters inside them: a count and its array pointer are
 * tested before elements are read, and a nested constant must pass its own check before its
 * contents are used. The controller check therefore goes from values to state machines and then to
 * layers, since layers refer to machines by index.
 */
#include "Animation/Strovan/AvatarConstant.h"
#include "Animation/Strovan/ClipSampling.h"
#include "Animation/Strovan/ControllerConstant.h"
#include "Animation/Strovan/RuntimeMemory.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace strovan
{
namespace
{
// An empty skeleton passes even with null arrays. That suits the human skeleton;
// ValidateAvatarConstant rejects an empty avatar skeleton itself.
bool ValidateSkeleton(const Skeleton& skeleton)
{
    if (skeleton.m_Count == 0)
        return true;
    if (skeleton.m_Node.IsNull() || skeleton.m_ID.IsNull())
        return false;
    for (std::uint32_t i = 0; i < skeleton.m_Count; ++i)
    {
        // Parents -1, 0, 0, 2 pass. Parents -1, 2, 0 fail at node 1, because 2 is not below 1. The
        // strict order also rules out cycles and lets one forward pass meet each parent before its
        // children.
        const std::int32_t parent = skeleton.m_Node[i].m_ParentId;
        // Node 0 is the root and every parent comes before its child.
        if (i == 0 ? parent != -1 : parent < 0 || static_cast<std::uint32_t>(parent) >= i)
            return false;
    }
    return true;
}

// The pose may hold more transforms than the skeleton has nodes, but not fewer. A null m_X is
// accepted only when count is zero.
bool ValidatePose(const SkeletonPose* pose, std::uint32_t count)
{
    return pose != nullptr && pose->m_Count >= count && (count == 0 || !pose->m_X.IsNull());
}

// -1 means no node, so for 5 nodes the accepted range is -1 to 4. The count is cast to signed
// because an unsigned comparison would turn -1 into a huge number.
bool InsideOrNone(std::int32_t node, std::uint32_t count)
{
    return node >= -1 && node < static_cast<std::int32_t>(count);
}

// The human steps index the human skeleton's poses by bone and phalange without checks.
bool ValidateHuman(const Human& human, std::uint32_t nodes)
{
    if (!ValidatePose(human.m_SkeletonPose.Get(), nodes))
        return false;
    for (const std::int32_t node : human.m_HumanBoneIndex)
    {
        if (!InsideOrNone(node, nodes))
            return false;
    }
    for (const Hand* hand : {human.m_LeftHand.Get(), human.m_RightHand.Get()})
    {
        // A hand is optional: for a null one the loop condition fails at once and its bones are
        // never read.
        for (int bone = 0; hand != nullptr && bone < kHandBoneCount; ++bone)
        {
            if (!InsideOrNone(hand->m_HandBoneIndex[bone], nodes))
                return false;
        }
    }
    return true;
}
} // namespace

bool ValidateAvatarConstant(const AvatarConstant& avatar)
{
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (skeleton == nullptr || skeleton->m_Count == 0 || !ValidateSkeleton(*skeleton))
        return false;
    if (!ValidatePose(avatar.m_DefaultPose.Get(), skeleton->m_Count))
        return false;
    // -1 is accepted here and means that no bone is set.
    if (avatar.m_RootMotionBoneIndex < -1 ||
        avatar.m_RootMotionBoneIndex >= static_cast<std::int32_t>(skeleton->m_Count))
        return false;
    if (const Human* human = avatar.m_Human.Get())
    {
        const Skeleton* humanSkeleton = human->m_Skeleton.Get();
        if (humanSkeleton != nullptr && !ValidateSkeleton(*humanSkeleton))
            return false;
        // A human without a skeleton counts as having zero nodes. Its index array is still
        // checked, but the root, pose and bone checks at the end are skipped.
        const std::uint32_t humanNodes = humanSkeleton != nullptr ? humanSkeleton->m_Count : 0;
        // The array maps each human node to an avatar node, so it may be longer than the human
        // skeleton but never shorter. This also ensures that entry 0 exists when the root is
        // tested below.
        if (avatar.m_HumanSkeletonIndexCount < humanNodes ||
            (avatar.m_HumanSkeletonIndexCount != 0 && avatar.m_HumanSkeletonIndexArray.IsNull()))
            return false;
        for (std::uint32_t i = 0; i < avatar.m_HumanSkeletonIndexCount; ++i)
        {
            if (!InsideOrNone(avatar.m_HumanSkeletonIndexArray[i], skeleton->m_Count))
                return false;
        }
        // The human root hangs under an avatar node: the skeleton pose is written through it.
        if (humanNodes != 0 && (avatar.m_HumanSkeletonIndexArray[0] < 0 || !ValidateHuman(*human, humanNodes)))
            return false;
    }
    return true;
}

bool ValidateControllerConstant(const ControllerConstant& controller)
{
    if ((controller.m_LayerCount != 0 && controller.m_LayerArray.IsNull()) ||
        (controller.m_StateMachineCount != 0 && controller.m_StateMachineArray.IsNull()))
        return false;
    const ValueArrayConstant* values = controller.m_Values.Get();
    // A controller without values is valid. Once it has them, default values are required too.
    if (values != nullptr)
    {
        if (!ValidateValueArrayConstant(*values) || controller.m_DefaultValues.IsNull())
            return false;
        // Every parameter has storage, so per-value arrays and typed arrays agree in length.
        for (std::uint32_t i = 0; i < values->m_Count; ++i)
        {
            // Stricter than ValidateValueArrayConstant, which passes over entries of other types.
            const std::uint32_t type = values->m_ValueArray[i].m_Type;
            if (type != kVectorType && type != kFloatType && type != kIntType && type != kBoolType)
                return false;
        }
        const ValueArray& defaults = *controller.m_DefaultValues;
        // Each m_Index is already known to be below the count of its type, so arrays of at least
        // that length cover them all. With three float values the highest index is 2 and
        // m_FloatCount must be 3 or more.
        if (defaults.m_FloatCount < CountValues(*values, kFloatType) ||
            defaults.m_IntCount < CountValues(*values, kIntType) ||
            defaults.m_BoolCount < CountValues(*values, kBoolType) ||
            defaults.m_VectorCount < CountValues(*values, kVectorType))
            return false;
    }
    for (std::uint32_t j = 0; j < controller.m_StateMachineCount; ++j)
    {
        const StateMachineConstant* machine = controller.m_StateMachineArray[j].Get();
        // Must pass before the loop below, which follows the state, index array and tree array
        // pointers without null tests.
        if (machine == nullptr || !ValidateStateMachine(*machine))
            return false;
        for (std::uint32_t s = 0; s < machine->m_StateConstantCount; ++s)
        {
            const StateConstant& state = *machine->m_StateConstantArray[s];
            for (std::uint32_t m = 0; m < state.m_MotionSetCount; ++m)
            {
                const std::int32_t index = state.m_BlendTreeConstantIndexArray[m];
                if (index < 0)
                    continue;
                const BlendTreeConstant* tree = state.m_BlendTreeConstantArray[static_cast<std::uint32_t>(index)].Get();
                if (tree != nullptr && tree->m_BlendEventArrayConstant.Get() != nullptr &&
                    !ValidateValueArrayConstant(*tree->m_BlendEventArrayConstant))
                    return false;
            }
        }
    }
    for (std::uint32_t i = 0; i < controller.m_LayerCount; ++i)
    {
        const LayerConstant* layer = controller.m_LayerArray[i].Get();
        if (layer == nullptr || layer->m_StateMachineIndex >= controller.m_StateMachineCount)
            return false;
        // Reading the machine without a null test relies on the loop above having accepted all of
        // them.
        const StateMachineConstant& machine = *controller.m_StateMachineArray[layer->m_StateMachineIndex];
        if (layer->m_StateMachineMotionSetIndex >= machine.m_MotionSetCount)
            return false;
        // Every state's clips must lie inside the layer's clip slots.
        const std::uint32_t slots = CountLayerClips(controller, i);
        for (std::uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
        {
            const LeafInfoConstant& leaves =
                machine.m_StateConstantArray[s]->m_LeafInfoArray[layer->m_StateMachineMotionSetIndex];
            // The sum is widened to 64 bits because it could wrap in 32: offset 4294967295 plus
            // count 2 would become 1 and look as if it fitted.
            if (static_cast<std::uint64_t>(leaves.m_IndexOffset) + leaves.m_Count > slots)
                return false;
        }
        // The body mask is optional, and an empty one may have no data.
        if (const BodyMask* mask = layer->m_BodyMask.Get();
            mask != nullptr && mask->m_Count != 0 && mask->m_Data.IsNull())
            return false;
    }
    return true;
}

bool ValidateClipMuscleConstant(const ClipMuscleConstant& constant)
{
    const Clip* clip = constant.m_Clip.Get();
    // Without a clip there are no curves to check the indices against.
    if (clip == nullptr)
        return true;
    if (!ValidateStreamedClip(clip->m_StreamedClip) || !ValidateDenseClip(clip->m_DenseClip))
        return false;
    // One encoding per clip: the sampler reads only one of them.
    if (clip->m_StreamedClip.dataSize != 0 && clip->m_DenseClip.m_CurveCount != 0)
        return false;
    if (clip->m_StreamedClip.dataSize != 0)
    {
        // The stream begins with a float time. memcpy takes its bits without reading the data
        // through a pointer of another type.
        float firstTime;
        std::memcpy(&firstTime, clip->m_StreamedClip.data.Get(), sizeof(firstTime));
        // The first time must lie strictly before the start time; an equal one is rejected.
        // Writing the test as a negated less-than also makes NaN on either side fail.
        if (!(firstTime < constant.m_StartTime))
            return false;
    }
    const std::uint32_t curves = ClipCurveCount(*clip);
    const ValueArrayConstant* binding = clip->m_Binding.Get();
    if (binding != nullptr && (!ValidateValueArrayConstant(*binding) || CountValues(*binding, kFloatType) < curves))
        return false;
    // -1 means no curve; other entries must name one of the clip's curves.
    for (const std::int32_t index : constant.m_IndexArray)
    {
        if (index < -1 || index >= static_cast<std::int32_t>(curves))
            return false;
    }
    if (binding != nullptr)
    {
        // These indices point into the binding, so they can only be checked when there is one.
        // Unlike m_IndexArray, -1 is not allowed.
        for (std::uint32_t i = 0; i < constant.m_AdditionalCurveIndexCount; ++i)
        {
            const std::int32_t index = constant.m_AdditionalCurveIndexArray[i];
            if (index < 0 || static_cast<std::uint32_t>(index) >= binding->m_Count)
                return false;
        }
    }
    return std::isfinite(constant.m_StartTime) && std::isfinite(constant.m_StopTime);
}
} // namespace strovan
