/*
 * Advances an animation state machine by one step and writes the motions to play.
 * EvaluateStateMachine evaluates the current state, tests which transition may start, then
 * evaluates the destination and its blend weight while a transition runs. State times are
 * normalized, so 1.0 is one pass through a state, and they persist in StateMachineMemory between
 * calls; the workspace holds scratch data for blend trees. Memory, workspace and output must be
 * built from the same constant, because indices and set counts are shared between them.
 * ValidateStateMachine checks the pointers and indices that evaluation follows without testing.
 */
#include "Animation/Strovan/StateMachine.h"

#include "Animation/Memory/Construct.h"

#include <algorithm>
#include <cmath>

namespace strovan
{
using memory::Construct;
using memory::ConstructArray;

namespace
{
// What conditions are tested against: the parameter values and the step the current state has just
// made, from previousTime to currentTime in normalized time.
struct TransitionTestInput
{
    const ValueArray* values;
    float stateTime;
    float stateDuration;
    float currentTime;
    float previousTime;
};

// Outcome of testing one transition. transitionTime stays 0, so a new transition begins at weight
// 0, and destinationStartTime is the normalized time at which the destination state is entered.
struct TransitionResult
{
    bool fired = false;
    float transitionTime = 0.0f;
    float destinationStartTime = 0.0f;
    float duration = 0.0f;
    float offset = 0.0f;
};

// Pairs the output block a state writes with the duration computed for it. The duration has the
// unit of m_DeltaTime and is 0 for a state without motions; EvaluateStateMachine needs it
// afterwards to scale transition progress.
struct StateHolder
{
    float duration = 0.0f;
    StateOutputBlock* block = nullptr;
};

// Does no range or null check: i must be below m_StateConstantCount and the entry non-null, which
// ValidateStateMachine establishes.
const StateConstant& State(const StateMachineConstant& constant, std::uint32_t i)
{
    return *constant.m_StateConstantArray[i];
}

// Tests one condition. An exit time depends only on the state's step; the other modes look a
// parameter up by id and are false when the parameter is missing, no values are given or its type
// does not suit the mode.
bool EvaluateCondition(const ConditionConstant& condition, const TransitionTestInput& input,
                       const ValueArrayConstant* values)
{
    const std::uint32_t mode = condition.m_ConditionMode;
    if (mode == kConditionExitTime)
    {
        const float x = condition.m_ExitTime;
        const float p = input.previousTime;
        const float c = input.currentTime;
        // An exit time above 1 is compared with the unwrapped time, so it is crossed once, in a
        // later pass. The interval excludes its start and includes its end, so a time that lands
        // exactly on x fires in that step and not again in the next.
        if (x > 1.0f)
            return p < x && x <= c;
        // Up to 1, the exit time recurs in each pass, so both ends are reduced to their fraction.
        // When the step wraps, e > f and the interval is tried shifted down and shifted up. From
        // 0.9 to 1.1, e is 0.9 and f is 0.1: x = 0.05 matches -0.1 < x <= 0.1, and x = 0.95
        // matches 0.9 < x <= 1.1. An x of exactly 1 is caught by the second form.
        const float e = std::fmod(p, 1.0f);
        const float f = std::fmod(c, 1.0f);
        const float e2 = e > f ? e - 1.0f : e;
        const float f2 = e > f ? f + 1.0f : f;
        return (e2 < x && x <= f) || (e < x && x <= f2);
    }
    if (mode < kConditionIf || mode > kConditionNotEqual)
        return false;
    const std::int32_t found = FindValueIndex(values, condition.m_EventID);
    if (found < 0 || input.values == nullptr)
        return false;
    // The layout entry gives the type and the slot within that type's own array; found is a
    // position in the layout and must not be used to index the values.
    const ValueConstant& entry = values->m_ValueArray[static_cast<std::uint32_t>(found)];
    const ValueArray& array = *input.values;
    switch (mode)
    {
    case kConditionIf:
    case kConditionIfNot: {
        if (entry.m_Type != kBoolType)
            return false;
        // Reads the bool as a byte and keeps the lowest bit, so a stored byte other than 0 or 1 is
        // never loaded as a C++ bool, which would be undefined.
        const bool value = (reinterpret_cast<const std::uint8_t*>(array.m_BoolValues.Get())[entry.m_Index] & 1) != 0;
        return mode == kConditionIf ? value : !value;
    }
    case kConditionEquals:
    case kConditionNotEqual: {
        if (entry.m_Type != kIntType)
            return false;
        // The threshold is a float for each mode, so the integer is converted before the
        // comparison.
        const auto value = static_cast<float>(array.m_IntValues[entry.m_Index]);
        return mode == kConditionEquals ? value == condition.m_EventThreshold : value != condition.m_EventThreshold;
    }
    case kConditionGreater:
    case kConditionLess: {
        float value = 0.0f;
        if (entry.m_Type == kIntType)
            value = static_cast<float>(array.m_IntValues[entry.m_Index]);
        else if (entry.m_Type == kFloatType)
            value = array.m_FloatValues[entry.m_Index];
        else
            return false;
        return mode == kConditionGreater ? value > condition.m_EventThreshold : value < condition.m_EventThreshold;
    }
    default:
        return false;
    }
}

// Conditions are joined by AND, and the loop stops at the first that fails. A transition without
// conditions never fires, since fired starts out false for it.
TransitionResult EvaluateTransition(const TransitionConstant& transition, const TransitionTestInput& input,
                                    const ValueArrayConstant* values)
{
    TransitionResult result;
    result.fired = transition.m_ConditionConstantCount != 0;
    result.destinationStartTime = transition.m_TransitionOffset;
    result.duration = transition.m_TransitionDuration;
    result.offset = transition.m_TransitionOffset;
    for (std::uint32_t i = 0; i < transition.m_ConditionConstantCount && result.fired; ++i)
        result.fired = EvaluateCondition(*transition.m_ConditionConstantArray[i], input, values);
    return result;
}

// Runs the blend tree of each motion set that has one, appends the resulting clips to the holder's
// motion lists and returns the state's duration before speed is applied. The lists must have been
// emptied by the caller, as EvaluateState does, because entries are added after m_Count.
float CollectStateMotions(const StateConstant& state, StateHolder& holder, const ValueArrayConstant* values,
                          StateWorkspace& workspace, const StateMachineInput& input, float weight)
{
    float sum = 0.0f;
    const std::uint32_t motionSets = state.m_MotionSetCount;
    // A set takes part only with a tree index other than -1 and an allocated tree output;
    // NewStateWorkspace leaves the output null when there is no tree.
    auto hasTree = [&](std::uint32_t m) {
        const std::int32_t index = state.m_BlendTreeConstantIndexArray[m];
        return index != -1 && workspace.m_BlendTreeOutputs[m] != nullptr;
    };
    for (std::uint32_t i = 0; i < motionSets; ++i)
    {
        if (!hasTree(i))
            continue;
        const BlendTreeConstant& tree =
            *state.m_BlendTreeConstantArray[static_cast<std::uint32_t>(state.m_BlendTreeConstantIndexArray[i])];
        BlendTreeValues& treeValues = *workspace.m_BlendTreeValues[i];
        if (const ValueArrayConstant* parameters = tree.m_BlendEventArrayConstant.Get();
            parameters != nullptr && treeValues.m_Values != nullptr)
        {
            // Copies the machine's parameters into the tree's own value array, matching them by id
            // because the two layouts number their slots separately. A float slot whose source is
            // missing or not a float receives 0 rather than keeping the value of an earlier step.
            for (std::uint32_t j = 0; j < parameters->m_Count; ++j)
            {
                const ValueConstant& entry = parameters->m_ValueArray[j];
                float value = 0.0f;
                const std::int32_t found = FindValueIndex(values, entry.m_ID);
                if (found >= 0 && input.m_Values != nullptr)
                {
                    const ValueConstant& source = values->m_ValueArray[static_cast<std::uint32_t>(found)];
                    if (source.m_Type == kFloatType)
                        value = input.m_Values->m_FloatValues[source.m_Index];
                }
                if (entry.m_Type == kFloatType)
                    treeValues.m_Values->m_FloatValues[entry.m_Index] = value;
            }
        }
        BlendTreeOutput& treeOutput = *workspace.m_BlendTreeOutputs[i];
        EvaluateBlendTree(tree, treeValues, treeOutput, *workspace.m_BlendTreeWorkspaces[i]);

        MotionList& list = holder.block->m_MotionLists[i];
        const LeafInfoConstant& leaves = state.m_LeafInfoArray[i];
        for (std::uint32_t k = 0; k < treeOutput.m_MaxLeafCount; ++k)
        {
            const BlendTreeLeaf& leaf = treeOutput.m_Leaves[k];
            // An id of -1 ends the used part of the leaf array. The capacity test also keeps
            // anything from being written to a list whose arrays failed to allocate, since
            // NewMotionLists gives it capacity 0.
            if (leaf.m_ID == -1 || list.m_Count >= list.m_Capacity)
                break;
            // Turns the leaf's id into a clip index: its position in the set's id table plus the
            // table's offset. With ids 7 and 9 and an offset of 4, leaf 9 becomes clip 5. The
            // first match wins if an id is repeated.
            std::int32_t clip = -1;
            for (std::uint32_t l = 0; l < leaves.m_Count; ++l)
            {
                if (leaves.m_IDArray[l] == static_cast<std::uint32_t>(leaf.m_ID))
                {
                    clip = static_cast<std::int32_t>(l + leaves.m_IndexOffset);
                    break;
                }
            }
            const std::uint32_t n = list.m_Count;
            list.m_Weights[n] = weight * leaf.m_Weight;
            // Reversal and mirroring combine as exclusive or, so a reversed leaf in a state with
            // negative speed plays forward, and a mirrored leaf in a mirrored state is not
            // mirrored. EvaluateState takes the absolute speed, so the direction is carried by
            // this flag alone.
            list.m_Reverse[n] = leaf.m_Reverse != (state.m_Speed < 0.0f);
            list.m_Mirror[n] = leaf.m_Mirror != state.m_Mirror;
            list.m_CycleOffsets[n] = state.m_CycleOffset + leaf.m_CycleOffset;
            // A leaf whose id is not in the table is dropped: m_Count does not move, so the next
            // leaf overwrites the values just stored in slot n.
            if (clip >= 0)
            {
                list.m_ClipIndices[n] = clip;
                ++list.m_Count;
            }
        }
        // The share of the timing left to set i by the later sets that have a tree: each one takes
        // its weight out of what remains. With weights 1 and 0.25 and durations 2 and 4, set 0
        // adds 0.75 * 1 * 2 = 1.5 and set 1 adds 0.25 * 4 = 1, giving 2.5.
        float e = 1.0f;
        for (std::uint32_t j = motionSets; j-- > i + 1;)
        {
            if (hasTree(j))
                e -= e * input.m_MotionSetTimingWeights[j];
        }
        sum += e * input.m_MotionSetTimingWeights[i] * treeOutput.m_Duration;
    }
    return sum;
}

// Computes a state's motions, duration and time step, then stores the new time in its memory. It
// must run once per step for a given memory, since every call without a target time advances it.
void EvaluateState(const ValueArrayConstant* values, const StateConstant& state, const StateMachineInput& input,
                   StateHolder& holder, StateMemory& memory, StateWorkspace& workspace)
{
    for (std::uint32_t m = 0; m < state.m_MotionSetCount; ++m)
        holder.block->m_MotionLists[m].m_Count = 0;
    holder.block->m_FootIK = state.m_IKOnFeet;
    // A state at speed 0 with motions never advances; one without motions advances by the raw delta time.
    const float motion = CollectStateMotions(state, holder, values, workspace, input, 1.0f);
    // At speed 0 the division yields infinity, which makes the step n below 0. Otherwise speed
    // shortens or stretches the pass: motions lasting 2 at speed 0.5 give d = 4, and a delta of
    // 0.1 then advances the time by 0.025.
    const float d = motion == 0.0f ? 0.0f : motion / std::fabs(state.m_Speed);
    holder.duration = d;
    const float n = d != 0.0f ? input.m_DeltaTime / d : input.m_DeltaTime;
    if (input.m_UseTargetTime)
    {
        // The target replaces the accumulated time, but the previous time is still placed one step
        // before it, so exit times see an interval of normal length. The target is also what the
        // next step continues from.
        holder.block->m_Time = input.m_TargetTime;
        holder.block->m_PreviousTime = input.m_TargetTime - n;
    }
    else
    {
        holder.block->m_Time = memory.m_PreviousTime + n;
        holder.block->m_PreviousTime = memory.m_PreviousTime;
    }
    memory.m_PreviousTime = holder.block->m_Time;
    memory.m_Duration = d;
}

// Hands out the stored record itself, so writes through the reference carry over to later steps.
// The index must be below m_StateMemoryCount.
StateMemory& MemoryOf(StateMachineMemory& memory, std::uint32_t state)
{
    return *memory.m_StateMemoryArray[state];
}

// Frees each list's arrays before the block that holds the lists. count must be the one passed to
// NewMotionLists; individual arrays may be null after a partial allocation.
void FreeMotionLists(MotionList* lists, std::uint32_t count, Allocator& allocator)
{
    if (lists == nullptr)
        return;
    for (std::uint32_t m = 0; m < count; ++m)
    {
        memory::DeallocateIfNotNull(lists[m].m_ClipIndices, allocator);
        memory::DeallocateIfNotNull(lists[m].m_Weights, allocator);
        memory::DeallocateIfNotNull(lists[m].m_Reverse, allocator);
        memory::DeallocateIfNotNull(lists[m].m_Mirror, allocator);
        memory::DeallocateIfNotNull(lists[m].m_CycleOffsets, allocator);
    }
    allocator.Deallocate(lists);
}

MotionList* NewMotionLists(std::uint32_t count, std::uint32_t capacity, Allocator& allocator)
{
    MotionList* lists = ConstructArray<MotionList>(allocator, count);
    for (std::uint32_t m = 0; lists != nullptr && m < count; ++m)
    {
        MotionList& list = lists[m];
        list.m_ClipIndices = ConstructArray<std::int32_t>(allocator, capacity);
        list.m_Weights = ConstructArray<float>(allocator, capacity);
        list.m_Reverse = ConstructArray<bool>(allocator, capacity, 1);
        list.m_Mirror = ConstructArray<bool>(allocator, capacity, 1);
        list.m_CycleOffsets = ConstructArray<float>(allocator, capacity);
        // A list is usable only if all five parallel arrays exist. Otherwise its capacity is 0, so
        // CollectStateMotions adds nothing to it, while the arrays that were obtained stay
        // attached for FreeMotionLists.
        const bool complete =
            list.m_ClipIndices && list.m_Weights && list.m_Reverse && list.m_Mirror && list.m_CycleOffsets;
        list.m_Capacity = complete ? capacity : 0;
    }
    return lists;
}
} // namespace

// Starts in the default state with no motion set weighted. Returns null when the record, the state
// array or one of the state records cannot be allocated, after releasing what was already built.
StateMachineMemory* NewStateMachineMemory(const StateMachineConstant& constant, Allocator& allocator)
{
    auto* memory = Construct<StateMachineMemory>(allocator);
    if (memory == nullptr)
        return nullptr;
    memory->m_CurrentStateIndex = constant.m_DefaultState;
    memory->m_MotionSetCount = constant.m_MotionSetCount;
    float* weights = ConstructArray<float>(allocator, constant.m_MotionSetCount);
    if (weights != nullptr)
        std::fill_n(weights, constant.m_MotionSetCount, 0.0f);
    memory->m_MotionSetAutoWeightArray.Set(weights);
    memory->m_StateMemoryCount = constant.m_StateConstantCount;
    memory->m_StateMemoryArray.Set(ConstructArray<OffsetPtr<StateMemory>>(allocator, constant.m_StateConstantCount));
    for (std::uint32_t i = 0; i < constant.m_StateConstantCount; ++i)
    {
        StateMemory* state = Construct<StateMemory>(allocator);
        if (state == nullptr || memory->m_StateMemoryArray.IsNull())
        {
            // Only the first i entries have been set, so the count is cut down before the shared
            // cleanup walks them. The record just made is not in the array yet and has to be
            // released separately. memory:: still names the namespace despite the local variable,
            // because lookup before :: ignores variables.
            memory->m_StateMemoryCount = i;
            memory::DeallocateIfNotNull(state, allocator);
            FreeStateMachineMemory(memory, allocator);
            return nullptr;
        }
        memory->m_StateMemoryArray[i].Set(state);
    }
    return memory;
}

// Accepts null and a partly built record. The state records go before the array that points to
// them.
void FreeStateMachineMemory(StateMachineMemory* memory, Allocator& allocator)
{
    if (memory == nullptr)
        return;
    for (std::uint32_t i = 0; i < memory->m_StateMemoryCount && !memory->m_StateMemoryArray.IsNull(); ++i)
        memory::DeallocateIfNotNull(memory->m_StateMemoryArray[i].Get(), allocator);
    memory::DeallocateIfNotNull(memory->m_MotionSetAutoWeightArray.Get(), allocator);
    memory::DeallocateIfNotNull(memory->m_StateMemoryArray.Get(), allocator);
    allocator.Deallocate(memory);
}

// Builds one state's scratch data. capacity is the leaf room given to each tree output, and every
// transition entry starts with that transition's number of conditions.
StateWorkspace* NewStateWorkspace(const StateConstant& constant, std::uint32_t capacity, Allocator& allocator)
{
    auto* workspace = Construct<StateWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    workspace->m_TransitionCount = constant.m_TransitionConstantCount;
    workspace->m_TransitionEntries = ConstructArray<std::uint32_t*>(allocator, constant.m_TransitionConstantCount);
    for (std::uint32_t i = 0; workspace->m_TransitionEntries != nullptr && i < constant.m_TransitionConstantCount; ++i)
    {
        workspace->m_TransitionEntries[i] = Construct<std::uint32_t>(allocator);
        if (workspace->m_TransitionEntries[i] != nullptr)
            *workspace->m_TransitionEntries[i] = constant.m_TransitionConstantArray[i]->m_ConditionConstantCount;
    }
    const std::uint32_t sets = constant.m_MotionSetCount;
    workspace->m_MotionSetCount = sets;
    workspace->m_BlendTreeValues = ConstructArray<BlendTreeValues*>(allocator, sets);
    workspace->m_BlendTreeOutputs = ConstructArray<BlendTreeOutput*>(allocator, sets);
    workspace->m_BlendTreeWorkspaces = ConstructArray<BlendTreeWorkspace*>(allocator, sets);
    for (std::uint32_t m = 0; m < sets; ++m)
    {
        // The three slots are cleared before the tree is looked up, so a set with index -1 or a
        // null tree keeps them null. hasTree in CollectStateMotions relies on this to skip the
        // set.
        workspace->m_BlendTreeValues[m] = nullptr;
        workspace->m_BlendTreeOutputs[m] = nullptr;
        workspace->m_BlendTreeWorkspaces[m] = nullptr;
        const std::int32_t index = constant.m_BlendTreeConstantIndexArray[m];
        if (index == -1)
            continue;
        const BlendTreeConstant* tree = constant.m_BlendTreeConstantArray[static_cast<std::uint32_t>(index)].Get();
        if (tree == nullptr)
            continue;
        workspace->m_BlendTreeValues[m] = NewBlendTreeValues(*tree, allocator);
        workspace->m_BlendTreeOutputs[m] = NewBlendTreeOutput(capacity, allocator);
        workspace->m_BlendTreeWorkspaces[m] = NewBlendTreeWorkspace(tree->m_NodeCount, allocator);
    }
    return workspace;
}

// Sets without a tree have null slots, and those nulls are passed on to the blend tree Free
// functions as they are.
void FreeStateWorkspace(StateWorkspace* workspace, Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    for (std::uint32_t i = 0; workspace->m_TransitionEntries != nullptr && i < workspace->m_TransitionCount; ++i)
        memory::DeallocateIfNotNull(workspace->m_TransitionEntries[i], allocator);
    for (std::uint32_t m = 0; workspace->m_BlendTreeValues != nullptr && m < workspace->m_MotionSetCount; ++m)
    {
        FreeBlendTreeValues(workspace->m_BlendTreeValues[m], allocator);
        FreeBlendTreeOutput(workspace->m_BlendTreeOutputs[m], allocator);
        FreeBlendTreeWorkspace(workspace->m_BlendTreeWorkspaces[m], allocator);
    }
    memory::DeallocateIfNotNull(workspace->m_TransitionEntries, allocator);
    memory::DeallocateIfNotNull(workspace->m_BlendTreeValues, allocator);
    memory::DeallocateIfNotNull(workspace->m_BlendTreeOutputs, allocator);
    memory::DeallocateIfNotNull(workspace->m_BlendTreeWorkspaces, allocator);
    allocator.Deallocate(workspace);
}

// Builds scratch data for all states and for the any-state transitions, or returns null if a
// state's workspace cannot be made. m_Values, the layout in which evaluation looks parameters up,
// is not assigned here.
StateMachineWorkspace* NewStateMachineWorkspace(const StateMachineConstant& constant, std::uint32_t capacity,
                                                Allocator& allocator)
{
    auto* workspace = Construct<StateMachineWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    workspace->m_StateWorkspaces = ConstructArray<StateWorkspace*>(allocator, constant.m_StateConstantCount);
    for (std::uint32_t i = 0; i < constant.m_StateConstantCount; ++i)
    {
        StateWorkspace* state = workspace->m_StateWorkspaces != nullptr
                                    ? NewStateWorkspace(State(constant, i), capacity, allocator)
                                    : nullptr;
        if (state == nullptr)
        {
            FreeStateMachineWorkspace(workspace, allocator);
            return nullptr;
        }
        workspace->m_StateWorkspaces[i] = state;
        // Raised only after the slot is filled, so FreeStateMachineWorkspace, also used on the
        // failure path above, visits just the finished workspaces. If the array itself is missing,
        // the count is still 0.
        workspace->m_StateCount = i + 1;
    }
    workspace->m_AnyStateEntries =
        ConstructArray<std::uint32_t*>(allocator, constant.m_AnyStateTransitionConstantCount);
    for (std::uint32_t i = 0; workspace->m_AnyStateEntries != nullptr && i < constant.m_AnyStateTransitionConstantCount;
         ++i)
    {
        workspace->m_AnyStateEntries[i] = Construct<std::uint32_t>(allocator);
        if (workspace->m_AnyStateEntries[i] != nullptr)
            *workspace->m_AnyStateEntries[i] = constant.m_AnyStateTransitionConstantArray[i]->m_ConditionConstantCount;
        workspace->m_AnyStateCount = i + 1;
    }
    return workspace;
}

void FreeStateMachineWorkspace(StateMachineWorkspace* workspace, Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    for (std::uint32_t i = 0; i < workspace->m_StateCount; ++i)
        FreeStateWorkspace(workspace->m_StateWorkspaces[i], allocator);
    for (std::uint32_t i = 0; i < workspace->m_AnyStateCount; ++i)
        memory::DeallocateIfNotNull(workspace->m_AnyStateEntries[i], allocator);
    memory::DeallocateIfNotNull(workspace->m_StateWorkspaces, allocator);
    memory::DeallocateIfNotNull(workspace->m_AnyStateEntries, allocator);
    allocator.Deallocate(workspace);
}

// Allocates separate motion lists for the current and the next state, so both can be filled in the
// same step. capacity limits the number of clips per motion set in each.
StateMachineOutput* NewStateMachineOutput(const StateMachineConstant& constant, std::uint32_t capacity,
                                          Allocator& allocator)
{
    auto* output = Construct<StateMachineOutput>(allocator);
    if (output == nullptr)
        return nullptr;
    output->m_MotionSetCount = constant.m_MotionSetCount;
    output->m_Current.m_MotionLists = NewMotionLists(constant.m_MotionSetCount, capacity, allocator);
    output->m_Next.m_MotionLists = NewMotionLists(constant.m_MotionSetCount, capacity, allocator);
    return output;
}

void FreeStateMachineOutput(StateMachineOutput* output, Allocator& allocator)
{
    if (output == nullptr)
        return;
    // Evaluation may have swapped the two list pointers. Both blocks were allocated with the same
    // set count, so they can be freed in either arrangement.
    FreeMotionLists(output->m_Current.m_MotionLists, output->m_MotionSetCount, allocator);
    FreeMotionLists(output->m_Next.m_MotionLists, output->m_MotionSetCount, allocator);
    allocator.Deallocate(output);
}

// Resolves the single id space that m_TransitionId uses: ids below kAnyStateTransitionBase index
// the state's own transitions, and the rest, less the base, index the any-state ones. Base + 2 is
// thus any-state transition 2. An index out of range gives null.
const TransitionConstant* GetTransition(const StateMachineConstant& constant, const StateConstant& state,
                                        std::uint32_t transitionId)
{
    if (transitionId < kAnyStateTransitionBase)
        return transitionId < state.m_TransitionConstantCount ? state.m_TransitionConstantArray[transitionId].Get()
                                                              : nullptr;
    const std::uint32_t index = transitionId - kAnyStateTransitionBase;
    return index < constant.m_AnyStateTransitionConstantCount ? constant.m_AnyStateTransitionConstantArray[index].Get()
                                                              : nullptr;
}

// Resolves m_TransitionId against the current state, which remains the source until the transition
// completes. The id is kept after completion and m_InTransition is not consulted, so the answer
// describes a running transition only while that flag is set.
bool IsCurrentTransitionAtomic(const StateMachineConstant& constant, const StateMachineMemory& memory)
{
    if (memory.m_CurrentStateIndex >= constant.m_StateConstantCount)
        return false;
    const TransitionConstant* transition =
        GetTransition(constant, State(constant, memory.m_CurrentStateIndex), memory.m_TransitionId);
    return transition != nullptr && transition->m_Atomic;
}

// One step of the machine. The current state is evaluated before transitions are tested, because
// exit times need its new time interval; the destination is evaluated last, because a transition
// started in this step sets the time it begins from.
void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace)
{
    output.m_TransitionWeight = 0.0f;
    // Empties both blocks first, so a step that returns early leaves no motions from the previous
    // one in either of them.
    for (std::uint32_t m = 0; m < output.m_MotionSetCount; ++m)
    {
        output.m_Current.m_MotionLists[m].m_Count = 0;
        output.m_Next.m_MotionLists[m].m_Count = 0;
    }
    float* autoWeights = memory.m_MotionSetAutoWeightArray.Get();
    if (constant.m_StateConstantCount == 0)
    {
        std::fill_n(autoWeights, memory.m_MotionSetCount, 0.0f);
        return;
    }
    // Taken before anything can start. It later tells a transition that was already running, whose
    // progress must advance, from one started from rest in this step.
    const bool wasInTransition = memory.m_InTransition;
    const std::uint32_t current = memory.m_CurrentStateIndex;
    const StateConstant& state = State(constant, current);
    StateHolder holder{0.0f, &output.m_Current};
    EvaluateState(workspace.m_Values, state, input, holder, MemoryOf(memory, current),
                  *workspace.m_StateWorkspaces[current]);
    const TransitionConstant* running =
        wasInTransition ? GetTransition(constant, state, memory.m_TransitionId) : nullptr;
    // The weight without a transition: 1 for a set in which the current state plays something, 0
    // for a silent one. The loop after the destination's evaluation adjusts it when only one of
    // the two states has motions.
    for (std::uint32_t m = 0; m < memory.m_MotionSetCount; ++m)
        autoWeights[m] = output.m_Current.m_MotionLists[m].m_Count != 0 ? 1.0f : 0.0f;

    // Any-state transitions first, then the state's own; a running transition yields only to higher priority.
    std::uint32_t anyLimit = constant.m_AnyStateTransitionConstantCount;
    std::uint32_t stateLimit = state.m_TransitionConstantCount;
    if (wasInTransition)
    {
        const std::uint32_t t = memory.m_TransitionId;
        // An atomic transition leaves no candidates. Otherwise the limits keep those ahead of the
        // running one: with the state's own transition 2 running, all any-state transitions and
        // own transitions 0 and 1 may take over; with any-state transition 2 running, only
        // any-state 0 and 1 may.
        if (running != nullptr && running->m_Atomic)
        {
            anyLimit = 0;
            stateLimit = 0;
        }
        else if (t < kAnyStateTransitionBase)
            stateLimit = std::min(stateLimit, t);
        else
        {
            anyLimit = std::min(anyLimit, t - kAnyStateTransitionBase);
            stateLimit = 0;
        }
    }
    const TransitionTestInput test{input.m_Values, output.m_Current.m_Time, holder.duration, output.m_Current.m_Time,
                                   output.m_Current.m_PreviousTime};
    // Records a transition as running. The destination's stored time is overwritten with the
    // offset, so the EvaluateState call further down advances from there instead of from where
    // that state last stopped. The current state index stays unchanged until completion.
    auto start = [&](const TransitionConstant& transition, std::uint32_t id, const TransitionResult& result) {
        memory.m_InTransition = true;
        memory.m_NextStateIndex = transition.m_DestinationState;
        memory.m_TransitionId = id;
        memory.m_TransitionDuration = transition.m_TransitionDuration;
        memory.m_TransitionOffset = transition.m_TransitionOffset;
        memory.m_TransitionTime = result.transitionTime;
        MemoryOf(memory, transition.m_DestinationState).m_PreviousTime = result.destinationStartTime;
        memory.m_InInterruptedTransition = wasInTransition;
    };
    bool fired = false;
    // The first transition that fires wins, so array order is priority, and the state's own
    // transitions are not tested once an any-state one has fired.
    for (std::uint32_t j = 0; j < anyLimit && !fired; ++j)
    {
        const TransitionConstant& transition = *constant.m_AnyStateTransitionConstantArray[j];
        const TransitionResult result = EvaluateTransition(transition, test, workspace.m_Values);
        if (result.fired)
        {
            start(transition, j + kAnyStateTransitionBase, result);
            fired = true;
        }
    }
    for (std::uint32_t j = 0; j < stateLimit && !fired; ++j)
    {
        const TransitionConstant& transition = *state.m_TransitionConstantArray[j];
        const TransitionResult result = EvaluateTransition(transition, test, workspace.m_Values);
        if (result.fired)
        {
            start(transition, j, result);
            fired = true;
        }
    }

    if (!memory.m_InTransition)
        return;
    // A transition started from rest stays at progress 0 in this step. One that replaced a running
    // transition was reset to 0 by start and receives its first step here.
    if (wasInTransition)
    {
        // The transition's duration is a fraction of the current state's duration, or counts
        // directly against delta time when that duration is 0. With 0.25 of a state lasting 2 and
        // a delta of 0.1, the step is 0.1 / 0.5 = 0.2. A zero transition duration or a step that
        // is not finite completes it at once.
        const float d = holder.duration != 0.0f ? holder.duration : 1.0f;
        const float step =
            memory.m_TransitionDuration == 0.0f ? 1.0f : input.m_DeltaTime / (memory.m_TransitionDuration * d);
        memory.m_TransitionTime += std::isfinite(step) ? step : 1.0f;
    }
    const float w = std::clamp(memory.m_TransitionTime, 0.0f, 1.0f);
    output.m_TransitionWeight = w;
    const std::uint32_t next = memory.m_NextStateIndex;
    StateHolder nextHolder{0.0f, &output.m_Next};
    EvaluateState(workspace.m_Values, State(constant, next), input, nextHolder, MemoryOf(memory, next),
                  *workspace.m_StateWorkspaces[next]);
    // A set played by only one of the two states fades with the transition: in with w, or out with
    // 1 - w. Sets played by both stay at 1 and sets played by neither stay at 0, as set above.
    for (std::uint32_t m = 0; m < memory.m_MotionSetCount; ++m)
    {
        const bool currentEmpty = output.m_Current.m_MotionLists[m].m_Count == 0;
        const bool nextEmpty = output.m_Next.m_MotionLists[m].m_Count == 0;
        if (currentEmpty && !nextEmpty)
            autoWeights[m] = w;
        else if (!currentEmpty && nextEmpty)
            autoWeights[m] = 1.0f - w;
    }
    // Completion is handled in the same step: the destination becomes current and its results move
    // into m_Current, so a reader of the output sees weight 0 and the new state. The weights above
    // were computed with w = 1 and already suit that state.
    if (memory.m_TransitionTime >= 1.0f)
    {
        memory.m_InTransition = false;
        memory.m_TransitionTime = 0.0f;
        memory.m_TransitionDuration = 0.0f;
        memory.m_TransitionOffset = 0.0f;
        memory.m_CurrentStateIndex = next;
        memory.m_InInterruptedTransition = false;
        // Swapping pointers leaves each block with one set of lists, so neither is lost or freed
        // twice. m_Next now holds the old state's motions, which the transition weight of 0 leaves
        // without influence.
        std::swap(output.m_Current.m_MotionLists, output.m_Next.m_MotionLists);
        output.m_Current.m_Time = output.m_Next.m_Time;
        output.m_Current.m_PreviousTime = output.m_Next.m_PreviousTime;
        output.m_Current.m_FootIK = output.m_Next.m_FootIK;
        output.m_TransitionWeight = 0.0f;
    }
}

// The largest number of leaves any one state needs in this motion set, found with the blend tree
// overload of the same name. It is a maximum and not a sum because a motion list holds the leaves
// of a single state. Gives 0 when the set has no trees.
std::uint32_t CountActiveLeaves(const StateMachineConstant& constant, std::uint32_t motionSet)
{
    std::uint32_t most = 0;
    for (std::uint32_t i = 0; i < constant.m_StateConstantCount; ++i)
    {
        const StateConstant& state = State(constant, i);
        if (motionSet >= state.m_MotionSetCount)
            continue;
        const std::int32_t index = state.m_BlendTreeConstantIndexArray[motionSet];
        if (index >= 0)
            most =
                std::max(most, CountActiveLeaves(*state.m_BlendTreeConstantArray[static_cast<std::uint32_t>(index)]));
    }
    return most;
}

// Adds up the lengths of the states' id tables for this set. An id listed by two states counts
// twice, because each table entry has its own position.
std::uint32_t CountStateClips(const StateMachineConstant& constant, std::uint32_t motionSet)
{
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < constant.m_StateConstantCount; ++i)
    {
        const StateConstant& state = State(constant, i);
        if (motionSet < state.m_MotionSetCount)
            count += state.m_LeafInfoArray[motionSet].m_Count;
    }
    return count;
}

// Checks the constant's structure before it is used: array pointers behind nonzero counts,
// destination and default states, and blend tree indices. It stops at the first failure. A machine
// without states is valid as long as it has no any-state transitions, since no destination could
// be in range.
bool ValidateStateMachine(const StateMachineConstant& constant)
{
    const std::uint32_t states = constant.m_StateConstantCount;
    if (states != 0 && (constant.m_StateConstantArray.IsNull() || constant.m_DefaultState >= states))
        return false;
    auto validTransition = [&](const TransitionConstant* transition) {
        if (transition == nullptr || transition->m_DestinationState >= states)
            return false;
        if (transition->m_ConditionConstantCount != 0 && transition->m_ConditionConstantArray.IsNull())
            return false;
        for (std::uint32_t c = 0; c < transition->m_ConditionConstantCount; ++c)
        {
            if (transition->m_ConditionConstantArray[c].IsNull())
                return false;
        }
        return true;
    };
    if (constant.m_AnyStateTransitionConstantCount != 0 && constant.m_AnyStateTransitionConstantArray.IsNull())
        return false;
    for (std::uint32_t j = 0; j < constant.m_AnyStateTransitionConstantCount; ++j)
    {
        if (!validTransition(constant.m_AnyStateTransitionConstantArray[j].Get()))
            return false;
    }
    for (std::uint32_t i = 0; i < states; ++i)
    {
        const StateConstant* state = constant.m_StateConstantArray[i].Get();
        // The set counts must agree because motion lists and automatic weights are sized from the
        // machine's count, while the evaluation of a state loops over the state's own.
        if (state == nullptr || state->m_MotionSetCount != constant.m_MotionSetCount)
            return false;
        if (state->m_TransitionConstantCount != 0 && state->m_TransitionConstantArray.IsNull())
            return false;
        for (std::uint32_t j = 0; j < state->m_TransitionConstantCount; ++j)
        {
            if (!validTransition(state->m_TransitionConstantArray[j].Get()))
                return false;
        }
        if (state->m_MotionSetCount != 0 &&
            (state->m_BlendTreeConstantIndexArray.IsNull() || state->m_LeafInfoArray.IsNull()))
            return false;
        for (std::uint32_t m = 0; m < state->m_MotionSetCount; ++m)
        {
            const std::int32_t index = state->m_BlendTreeConstantIndexArray[m];
            const LeafInfoConstant& leaves = state->m_LeafInfoArray[m];
            // An empty id table may have a null array, as its elements are never read.
            if (leaves.m_Count != 0 && leaves.m_IDArray.IsNull())
                return false;
            // -1 is the one negative index allowed and means the set has no tree; other negative
            // values are rejected below.
            if (index == -1)
                continue;
            if (index < 0 || static_cast<std::uint32_t>(index) >= state->m_BlendTreeCount ||
                state->m_BlendTreeConstantArray.IsNull())
                return false;
            const BlendTreeConstant* tree = state->m_BlendTreeConstantArray[static_cast<std::uint32_t>(index)].Get();
            // A null tree behind a valid index is accepted here: NewStateWorkspace creates no tree
            // data for it, and the set is then skipped during evaluation.
            if (tree != nullptr && !ValidateBlendTree(*tree))
                return false;
        }
    }
    return true;
}
} // namespace strovan
