/*
 * Builds and gives back, through the caller's allocator, the records that controller and avatar
 * evaluation works on. Sizes are derived from the constants (layers, state machines, values,
 * skeleton nodes, clips) and the needed counts are stored in the records, so the Free functions
 * can walk them without the constants. A New function returns null when its own record cannot be
 * made. A Free function releases nested blocks first, then the arrays that point to them, then the
 * record. Several tables hold pointers that start out null and are not followed on release, so
 * what is later hung into them has to be freed separately.
 */
#include "Animation/Strovan/RuntimeMemory.h"

#include "Animation/Memory/Construct.h"
#include "Animation/Strovan/ClipSampling.h"

#include <algorithm>
#include <cstring>

namespace strovan
{
using memory::Construct;
using memory::ConstructArray;
using memory::DeallocateIfNotNull;

namespace
{
// Each element is set to T{}, so pointer arrays start out null and numbers start at zero. Code
// that later fills or frees a slot can therefore tell an unused one by its null. A failed
// allocation is returned as null.
template <class T>
T* ZeroedArray(Allocator& allocator, std::size_t count, std::size_t alignment = alignof(T))
{
    T* elements = ConstructArray<T>(allocator, count, alignment);
    if (elements != nullptr)
        std::fill_n(elements, count, T{});
    return elements;
}

// A controller without a value layout counts as having no values, so the arrays sized by this get
// a length of zero.
std::uint32_t ValueCount(const ControllerConstant& controller)
{
    return controller.m_Values.IsNull() ? 0 : controller.m_Values->m_Count;
}

// Fills one element of the controller memory's array in place. Two sizes are in play: the skeleton
// pose and its mask follow the avatar's skeleton, the additional values and their index array
// follow the controller's values. The pointer to the value layout, m_AdditionalValueConstant, gets
// no storage here.
void InitBlendingState(BlendingState& state, const ControllerConstant& controller, const AvatarConstant& avatar,
                       Allocator& allocator)
{
    state.m_Pose.Set(Construct<HumanPose>(allocator, 16));
    state.m_SkeletonPose.Set(NewSkeletonPose(avatar.m_AvatarSkeleton.Get(), allocator));
    state.m_SkeletonPoseMaskCount = AvatarNodeCount(avatar);
    state.m_SkeletonPoseMask.Set(ZeroedArray<std::uint32_t>(allocator, state.m_SkeletonPoseMaskCount));
    state.m_AdditionalValue.Set(CreateValueArray(controller.m_Values.Get(), allocator));
    state.m_AdditionalValueCount = ValueCount(controller);
    state.m_AdditionalValueIndexArray.Set(ZeroedArray<std::int32_t>(allocator, state.m_AdditionalValueCount));
}

// Releases what InitBlendingState allocated but not the state itself, which is an element of an
// array that FreeControllerMemory gives back as one block. The value layout pointer is left alone
// because it was not allocated with the state.
void FreeBlendingState(BlendingState& state, Allocator& allocator)
{
    DeallocateIfNotNull(state.m_Pose.Get(), allocator);
    FreeSkeletonPose(state.m_SkeletonPose.Get(), allocator);
    DestroyValueArray(state.m_AdditionalValue.Get(), allocator);
    DeallocateIfNotNull(state.m_AdditionalValueIndexArray.Get(), allocator);
    DeallocateIfNotNull(state.m_SkeletonPoseMask.Get(), allocator);
}

// Takes the maximum over the layers, not the sum: layers with 2, 5 and 3 active leaves give 5. The
// buffers sized by it therefore hold one layer's leaves at a time. Without layers the result is 0.
std::uint32_t LargestActiveLeaves(const ControllerConstant& controller)
{
    std::uint32_t most = 0;
    for (std::uint32_t i = 0; i < controller.m_LayerCount; ++i)
    {
        // The count depends on the motion set as well as the state machine, so a machine shared by
        // two layers is counted once for each of them.
        const LayerConstant& layer = GetLayer(controller, i);
        most = std::max(most, CountActiveLeaves(GetStateMachine(controller, layer.m_StateMachineIndex),
                                                layer.m_StateMachineMotionSetIndex));
    }
    return most;
}
// A table of one array of `Element` for each layer, as long as the layer's clip count, all zeroed.
template <class Table, class Element>
Table* NewLayerTable(const ControllerConstant& controller, Allocator& allocator)
{
    auto* table = Construct<Table>(allocator);
    if (table == nullptr)
        return nullptr;
    // The layer count is kept in the table because FreeLayerTable gets no controller to ask.
    table->m_LayerCount = controller.m_LayerCount;
    table->m_Layers = ZeroedArray<Element*>(allocator, controller.m_LayerCount);
    table->m_Counts = ZeroedArray<std::uint32_t>(allocator, controller.m_LayerCount);
    // A failed row table ends the loop before its first pass, so no row is written through a null
    // pointer.
    for (std::uint32_t i = 0; table->m_Layers != nullptr && i < controller.m_LayerCount; ++i)
    {
        table->m_Counts[i] = CountLayerClips(controller, i);
        // The element type decides what a fresh row holds: default entries for ClipEntryTable,
        // null workspace pointers for ClipWorkspaceTable.
        table->m_Layers[i] = ZeroedArray<Element>(allocator, table->m_Counts[i]);
    }
    return table;
}

// Frees the rows, then the two arrays, then the table. The rows' elements are not looked into, so
// anything they point to must have been released by the caller beforehand.
template <class Table>
void FreeLayerTable(Table* table, Allocator& allocator)
{
    if (table == nullptr)
        return;
    for (std::uint32_t i = 0; table->m_Layers != nullptr && i < table->m_LayerCount; ++i)
        DeallocateIfNotNull(table->m_Layers[i], allocator);
    DeallocateIfNotNull(table->m_Layers, allocator);
    DeallocateIfNotNull(table->m_Counts, allocator);
    allocator.Deallocate(table);
}
} // namespace

// The avatar is not consulted, since the record has a fixed size. The controller memory it refers
// to is made separately by NewControllerMemory and has to be attached by the caller.
AvatarMemory* NewAvatarMemory(const AvatarConstant&, Allocator& allocator)
{
    return Construct<AvatarMemory>(allocator, 16);
}

// Gives back the record alone. The controller memory must be freed through FreeControllerMemory
// while the record can still be read for its pointer.
void FreeAvatarMemory(AvatarMemory* memory, Allocator& allocator)
{
    DeallocateIfNotNull(memory, allocator);
}

AvatarInput* NewAvatarInput(const AvatarConstant&, Allocator& allocator)
{
    return Construct<AvatarInput>(allocator, 4);
}

void FreeAvatarInput(AvatarInput* input, Allocator& allocator)
{
    DeallocateIfNotNull(input, allocator);
}

// The record is returned even if its skeleton pose could not be made; the pose pointer is then
// null, which FreeAvatarOutput copes with.
AvatarOutput* NewAvatarOutput(const AvatarConstant& avatar, Allocator& allocator)
{
    auto* output = Construct<AvatarOutput>(allocator, 16);
    if (output != nullptr)
        output->m_SkeletonPose = NewSkeletonPose(avatar.m_AvatarSkeleton.Get(), allocator);
    return output;
}

void FreeAvatarOutput(AvatarOutput* output, Allocator& allocator)
{
    if (output == nullptr)
        return;
    // The pose goes first because its address is stored in the record released next.
    FreeSkeletonPose(output->m_SkeletonPose, allocator);
    allocator.Deallocate(output);
}

// Makes three body poses and one scratch pose on the avatar's skeleton and, for a human avatar,
// three more on the human skeleton. The two kinds can differ in length and node order, so their
// indices are not interchangeable. m_ControllerWorkspace stays null until a caller sets it.
AvatarWorkspace* NewAvatarWorkspace(const AvatarConstant& avatar, Allocator& allocator)
{
    auto* workspace = Construct<AvatarWorkspace>(allocator, 16);
    if (workspace == nullptr)
        return nullptr;
    for (SkeletonPose*& pose : workspace->m_BodySkeletonPose)
        pose = NewSkeletonPose(avatar.m_AvatarSkeleton.Get(), allocator);
    workspace->m_ScratchPose = NewSkeletonPose(avatar.m_AvatarSkeleton.Get(), allocator);
    // Zeroed, although evaluation sets every word it reads before reading it.
    workspace->m_NodeMasks = ZeroedArray<std::uint32_t>(allocator, AvatarNodeCount(avatar));
    // The human skeleton is reached through m_Human, so it is read only after this test. For other
    // avatars the three pointers keep their null initial value, and FreeSkeletonPose accepts that.
    if (IsHumanAvatar(avatar))
    {
        for (SkeletonPose*& pose : workspace->m_HumanSkeletonPose)
            pose = NewSkeletonPose(avatar.m_Human->m_Skeleton.Get(), allocator);
    }
    return workspace;
}

// Releases the poses and the mask array. The controller workspace is not freed along with them, so
// its pointer has to be handled before this call.
void FreeAvatarWorkspace(AvatarWorkspace* workspace, Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // The index runs from 2 to 0 to match the three-element arrays declared in AvatarWorkspace.
    for (int i = 2; i >= 0; --i)
        FreeSkeletonPose(workspace->m_HumanSkeletonPose[i], allocator);
    for (int i = 2; i >= 0; --i)
        FreeSkeletonPose(workspace->m_BodySkeletonPose[i], allocator);
    FreeSkeletonPose(workspace->m_ScratchPose, allocator);
    DeallocateIfNotNull(workspace->m_NodeMasks, allocator);
    allocator.Deallocate(workspace);
}

// Allocates the state that outlives a frame: one memory per state machine, and for each layer a
// weight, a mask slot and a blending state. Layer weights and parameter values start from the
// controller's defaults. The two counts are stored in the record, since they bound the loops in
// FreeControllerMemory.
ControllerMemory* NewControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                      Allocator& allocator)
{
    auto* memory = Construct<ControllerMemory>(allocator);
    if (memory == nullptr)
        return nullptr;
    const std::uint32_t layers = controller.m_LayerCount;
    memory->m_HumanLayerCount = layers;
    memory->m_StateMachineCount = controller.m_StateMachineCount;
    memory->m_StateMachineMemory.Set(
        ConstructArray<OffsetPtr<StateMachineMemory>>(allocator, controller.m_StateMachineCount));
    // BlendingState is declared with 16-byte alignment, so the array has to ask for the same.
    BlendingState* states = ConstructArray<BlendingState>(allocator, layers, 16);
    memory->m_InteruptedTransitionsBlendingStateArray.Set(states);
    float* weights = ConstructArray<float>(allocator, layers);
    memory->m_LayerWeights.Set(weights);
    // Only the slots for the masks are made here; no mask is created or assigned.
    memory->m_LayerSkeletonMask.Set(ConstructArray<OffsetPtr<SkeletonMask>>(allocator, layers));
    ValueArray* values = CreateValueArray(controller.m_Values.Get(), allocator);
    // Without default values the array stays as CreateValueArray left it.
    if (values != nullptr && !controller.m_DefaultValues.IsNull())
        ValueArrayCopy(*controller.m_DefaultValues, *values);
    memory->m_Values.Set(values);
    memory->m_AdditionalCount = ValueCount(controller);
    memory->m_IsAdditionalArray.Set(ZeroedArray<bool>(allocator, memory->m_AdditionalCount, 1));
    // The two arrays are tested separately, so a failure of one still lets the other be
    // initialized.
    for (std::uint32_t i = 0; i < layers; ++i)
    {
        if (weights != nullptr)
            weights[i] = GetLayer(controller, i).m_DefaultWeight;
        if (states != nullptr)
            InitBlendingState(states[i], controller, avatar, allocator);
    }
    // Each machine gets its own memory, stored at the machine's index. Layers refer to machines by
    // index too, so layer i need not belong to machine i.
    for (std::uint32_t j = 0; j < controller.m_StateMachineCount && !memory->m_StateMachineMemory.IsNull(); ++j)
        memory->m_StateMachineMemory[j].Set(NewStateMachineMemory(GetStateMachine(controller, j), allocator));
    return memory;
}

void FreeControllerMemory(ControllerMemory* memory, Allocator& allocator)
{
    if (memory == nullptr)
        return;
    // The nested blocks have to go while the arrays that lead to them still exist. The null test
    // covers a record whose array could not be allocated although the layer count was already
    // stored.
    for (std::uint32_t i = 0;
         i < memory->m_HumanLayerCount && !memory->m_InteruptedTransitionsBlendingStateArray.IsNull(); ++i)
        FreeBlendingState(memory->m_InteruptedTransitionsBlendingStateArray[i], allocator);
    for (std::uint32_t j = 0; j < memory->m_StateMachineCount && !memory->m_StateMachineMemory.IsNull(); ++j)
        FreeStateMachineMemory(memory->m_StateMachineMemory[j].Get(), allocator);
    DestroyValueArray(memory->m_Values.Get(), allocator);
    // This returns the array of slots. A mask still referenced from a slot would become
    // unreachable here.
    DeallocateIfNotNull(memory->m_LayerSkeletonMask.Get(), allocator);
    DeallocateIfNotNull(memory->m_LayerWeights.Get(), allocator);
    DeallocateIfNotNull(memory->m_IsAdditionalArray.Get(), allocator);
    DeallocateIfNotNull(memory->m_InteruptedTransitionsBlendingStateArray.Get(), allocator);
    DeallocateIfNotNull(memory->m_StateMachineMemory.Get(), allocator);
    allocator.Deallocate(memory);
}

// Allocates the buffers that evaluation overwrites each frame. Outputs and workspaces exist once
// per state machine, clip output rows once per layer, while the motion set weights and the
// blending workspace are single buffers sized for the largest user and shared by them all.
ControllerWorkspace* NewControllerWorkspace(const ControllerConstant& controller, const AvatarConstant& avatar,
                                            Allocator& allocator)
{
    auto* workspace = Construct<ControllerWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    const std::uint32_t machines = controller.m_StateMachineCount;
    workspace->m_StateMachineWorkspace = ZeroedArray<StateMachineWorkspace*>(allocator, machines);
    workspace->m_StateMachineOutput = ZeroedArray<StateMachineOutput*>(allocator, machines);
    workspace->m_Values = CreateValueArray(controller.m_Values.Get(), allocator);
    // One weight per controller value, so the same index serves this array and m_Values.
    workspace->m_ValueWeights = ZeroedArray<float>(allocator, ValueCount(controller));
    workspace->m_LayerCount = controller.m_LayerCount;
    workspace->m_StateMachineCount = machines;
    workspace->m_ClipOutputs = ZeroedArray<ClipOutput**>(allocator, controller.m_LayerCount);
    // Each row has a slot for every clip of its layer, all null at first. The clip outputs are
    // made by NewClipOutput and put in by the caller.
    for (std::uint32_t i = 0; workspace->m_ClipOutputs != nullptr && i < controller.m_LayerCount; ++i)
        workspace->m_ClipOutputs[i] = ZeroedArray<ClipOutput*>(allocator, CountLayerClips(controller, i));
    // One weight buffer serves every machine, so it takes the largest motion set count: machines
    // with 1 and 3 sets give a length of 3.
    std::uint32_t motionSets = 0;
    for (std::uint32_t j = 0; j < machines; ++j)
        motionSets = std::max(motionSets, GetStateMachine(controller, j).m_MotionSetCount);
    workspace->m_MotionSetWeights = ZeroedArray<float>(allocator, motionSets);
    workspace->m_MotionSetWeightCount = motionSets;
    // Twice the largest leaf count, but never below 2: 3 active leaves give 6 slots, none give 2.
    // The same number goes to the blending workspace and to each machine's output and workspace,
    // and the three have to stay in step, since a machine's results are blended in those slots.
    const std::uint32_t m = std::max(2u, 2 * LargestActiveLeaves(controller));
    workspace->m_BlendingWorkspace = NewMotionBlendingWorkspace(m, avatar, allocator);
    for (std::uint32_t j = 0; j < machines; ++j)
    {
        const StateMachineConstant& machine = GetStateMachine(controller, j);
        workspace->m_StateMachineOutput[j] = NewStateMachineOutput(machine, m, allocator);
        workspace->m_StateMachineWorkspace[j] = NewStateMachineWorkspace(machine, m, allocator);
    }
    return workspace;
}

void FreeControllerWorkspace(ControllerWorkspace* workspace, Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // Only the rows are released. The clip outputs in them must be freed before this, because
    // their addresses are lost with the row.
    for (std::uint32_t i = 0; workspace->m_ClipOutputs != nullptr && i < workspace->m_LayerCount; ++i)
        DeallocateIfNotNull(workspace->m_ClipOutputs[i], allocator);
    // The machines' own blocks are freed before the two pointer arrays below, which are still
    // needed to find them.
    for (std::uint32_t j = 0; j < workspace->m_StateMachineCount; ++j)
    {
        FreeStateMachineOutput(workspace->m_StateMachineOutput[j], allocator);
        FreeStateMachineWorkspace(workspace->m_StateMachineWorkspace[j], allocator);
    }
    FreeMotionBlendingWorkspace(workspace->m_BlendingWorkspace, allocator);
    DeallocateIfNotNull(workspace->m_ClipOutputs, allocator);
    DeallocateIfNotNull(workspace->m_MotionSetWeights, allocator);
    DeallocateIfNotNull(workspace->m_StateMachineWorkspace, allocator);
    DeallocateIfNotNull(workspace->m_StateMachineOutput, allocator);
    DestroyValueArray(workspace->m_Values, allocator);
    DeallocateIfNotNull(workspace->m_ValueWeights, allocator);
    allocator.Deallocate(workspace);
}

// Makes parallel arrays of `count` entries in which index k describes one blend input throughout.
// Each slot owns a skeleton pose and a node mask sized for the avatar. The value and human pose
// arrays hold only pointers, null at first, to data that belongs elsewhere.
MotionBlendingWorkspace* NewMotionBlendingWorkspace(std::uint32_t count, const AvatarConstant& avatar,
                                                    Allocator& allocator)
{
    auto* workspace = Construct<MotionBlendingWorkspace>(allocator, 16);
    if (workspace == nullptr)
        return nullptr;
    workspace->m_Slots = ZeroedArray<std::uint32_t>(allocator, count);
    workspace->m_SkeletonPoses = ZeroedArray<SkeletonPose*>(allocator, count);
    workspace->m_NodeMasks = ZeroedArray<std::uint32_t*>(allocator, count);
    // The transform arrays are constructed on a 16-byte boundary, not filled with zeros like their
    // neighbours.
    workspace->m_DeltaX = ConstructArray<xform>(allocator, count, 16);
    workspace->m_TargetX = ConstructArray<xform>(allocator, count, 16);
    workspace->m_LeftFootX = ConstructArray<xform>(allocator, count, 16);
    workspace->m_RightFootX = ConstructArray<xform>(allocator, count, 16);
    workspace->m_GravityWeights = ZeroedArray<float>(allocator, count);
    workspace->m_Weights = ZeroedArray<float>(allocator, count);
    workspace->m_AdditionalValueCounts = ZeroedArray<std::int32_t>(allocator, count);
    workspace->m_AdditionalConstants = ZeroedArray<const ValueArrayConstant*>(allocator, count);
    workspace->m_AdditionalValues = ZeroedArray<const ValueArray*>(allocator, count);
    workspace->m_AdditionalIndices = ZeroedArray<const std::int32_t*>(allocator, count);
    workspace->m_HumanPoses = ZeroedArray<HumanPose*>(allocator, count);
    for (std::uint32_t k = 0; k < count; ++k)
    {
        workspace->m_SkeletonPoses[k] = NewSkeletonPose(avatar.m_AvatarSkeleton.Get(), allocator);
        workspace->m_NodeMasks[k] = ZeroedArray<std::uint32_t>(allocator, AvatarNodeCount(avatar));
    }
    // The count is what FreeMotionBlendingWorkspace loops over to find the poses and masks of each
    // slot.
    workspace->m_Count = count;
    return workspace;
}

void FreeMotionBlendingWorkspace(MotionBlendingWorkspace* workspace, Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // Poses and masks are owned per slot and freed one by one. For the value arrays, indices and
    // human poses only the pointer arrays are returned below; freeing their targets here would
    // release memory another record owns.
    for (std::uint32_t k = 0; k < workspace->m_Count; ++k)
    {
        FreeSkeletonPose(workspace->m_SkeletonPoses[k], allocator);
        DeallocateIfNotNull(workspace->m_NodeMasks[k], allocator);
    }
    DeallocateIfNotNull(workspace->m_Slots, allocator);
    DeallocateIfNotNull(workspace->m_SkeletonPoses, allocator);
    DeallocateIfNotNull(workspace->m_NodeMasks, allocator);
    DeallocateIfNotNull(workspace->m_DeltaX, allocator);
    DeallocateIfNotNull(workspace->m_TargetX, allocator);
    DeallocateIfNotNull(workspace->m_LeftFootX, allocator);
    DeallocateIfNotNull(workspace->m_RightFootX, allocator);
    DeallocateIfNotNull(workspace->m_GravityWeights, allocator);
    DeallocateIfNotNull(workspace->m_Weights, allocator);
    DeallocateIfNotNull(workspace->m_AdditionalValueCounts, allocator);
    DeallocateIfNotNull(workspace->m_AdditionalConstants, allocator);
    DeallocateIfNotNull(workspace->m_AdditionalValues, allocator);
    DeallocateIfNotNull(workspace->m_AdditionalIndices, allocator);
    DeallocateIfNotNull(workspace->m_HumanPoses, allocator);
    allocator.Deallocate(workspace);
}

// The layer picks both the machine and the motion set, so two layers on one machine are each
// counted under their own set. Clip tables, clip output rows and clip workspace rows get their
// lengths from this function and can therefore share one (layer, clip) index.
std::uint32_t CountLayerClips(const ControllerConstant& controller, std::uint32_t layer)
{
    const LayerConstant& constant = GetLayer(controller, layer);
    return CountStateClips(GetStateMachine(controller, constant.m_StateMachineIndex),
                           constant.m_StateMachineMotionSetIndex);
}

// Entries start with a null constant and size 0 and are to be filled by the caller.
ClipEntryTable* NewClipEntryTable(const ControllerConstant& controller, Allocator& allocator)
{
    return NewLayerTable<ClipEntryTable, ClipEntry>(controller, allocator);
}

void FreeClipEntryTable(ClipEntryTable* table, Allocator& allocator)
{
    FreeLayerTable(table, allocator);
}

// Makes slots only. Each workspace comes from NewClipWorkspace, because its parts depend on the
// clip and on the kind of avatar.
ClipWorkspaceTable* NewClipWorkspaceTable(const ControllerConstant& controller, Allocator& allocator)
{
    return NewLayerTable<ClipWorkspaceTable, ClipWorkspace*>(controller, allocator);
}

// The workspaces in the rows are not freed here; they must go through FreeClipWorkspace first.
void FreeClipWorkspaceTable(ClipWorkspaceTable* table, Allocator& allocator)
{
    FreeLayerTable(table, allocator);
}

// Builds two nested records, the output and its values, and sizes the value array by the clip's
// own binding. If the inner record fails, the output is still returned with null values.
ClipOutput* NewClipOutput(const ClipMuscleConstant& constant, Allocator& allocator)
{
    auto* output = Construct<ClipOutput>(allocator, 16);
    if (output == nullptr)
        return nullptr;
    output->values = Construct<ClipValues>(allocator);
    if (output->values != nullptr)
    {
        // The clip or its binding may be missing, in which case CreateValueArray is handed a null
        // layout.
        const Clip* clip = constant.m_Clip.Get();
        output->values->m_Values = CreateValueArray(clip != nullptr ? clip->m_Binding.Get() : nullptr, allocator);
    }
    return output;
}

void FreeClipOutput(ClipOutput* output, Allocator& allocator)
{
    if (output == nullptr)
        return;
    // The value array hangs off the inner record, so the release runs from the inside out.
    if (output->values != nullptr)
    {
        DestroyValueArray(output->values->m_Values, allocator);
        allocator.Deallocate(output->values);
    }
    allocator.Deallocate(output);
}

// The three parts are independent: curve memory if the constant has a clip, a human pose if the
// flag asks for one, and a skeleton pose if a skeleton is passed. A part that was not requested
// stays null, and so does one that failed.
ClipWorkspace* NewClipWorkspace(const ClipMuscleConstant& constant, bool withHumanPose, const Skeleton* skeleton,
                                Allocator& allocator)
{
    auto* workspace = Construct<ClipWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    if (const Clip* clip = constant.m_Clip.Get())
        workspace->m_Memory = NewClipMemory(*clip, allocator);
    if (withHumanPose)
        workspace->m_HumanPose = Construct<HumanPose>(allocator, 16);
    if (skeleton != nullptr)
        workspace->m_SkeletonPose = NewSkeletonPose(skeleton, allocator);
    return workspace;
}

// Needs no knowledge of which parts were requested, since the calls used here take null for an
// absent part.
void FreeClipWorkspace(ClipWorkspace* workspace, Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    FreeSkeletonPose(workspace->m_SkeletonPose, allocator);
    DeallocateIfNotNull(workspace->m_HumanPose, allocator);
    FreeClipMemory(workspace->m_Memory, allocator);
    allocator.Deallocate(workspace);
}

// Allocates one binding per curve of the clip plus the cache for its streamed curves.
ClipMemory* NewClipMemory(const Clip& clip, Allocator& allocator)
{
    auto* memory = Construct<ClipMemory>(allocator);
    if (memory == nullptr)
        return nullptr;
    memory->m_BindingCount = ClipCurveCount(clip);
    memory->m_Bindings = ConstructArray<CurveBinding>(allocator, memory->m_BindingCount);
    // The count drops to 0 along with the failed array, so a loop over the bindings ends at once
    // instead of reading through null.
    if (memory->m_Bindings == nullptr)
        memory->m_BindingCount = 0;
    // The cache is sized by the streamed curves alone, which can be fewer than the clip's total
    // used for the bindings.
    NewStreamedClipCache(memory->m_Cache, clip.m_StreamedClip.curveCount, allocator);
    return memory;
}

// The cache is a member of the record, so its contents are released separately and its own storage
// goes with the record.
void FreeClipMemory(ClipMemory* memory, Allocator& allocator)
{
    if (memory == nullptr)
        return;
    DeallocateIfNotNull(memory->m_Bindings, allocator);
    FreeStreamedClipCache(memory->m_Cache, allocator);
    allocator.Deallocate(memory);
}
} // namespace strovan
