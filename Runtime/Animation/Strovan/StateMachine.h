// State machines of a controller. The constants (states, their blend trees per motion set, transitions and their
// conditions) are read-only; StateMachineMemory persists from frame to frame and is part of the Animator's memory
// blob; the workspace and output are per-frame scratch. Evaluation allocates nothing.
#pragma once

#include "Animation/Strovan/BlendTree.h"

#include <cstdint>

namespace strovan
{
// Transition ids from this one on name any-state transitions.
inline constexpr std::uint32_t kAnyStateTransitionBase = 20000;

enum ConditionMode : std::uint32_t
{
    // The values start at 1, so the default m_ConditionMode of 0 in a ConditionConstant matches
    // none of these modes.
    kConditionIf = 1,
    kConditionIfNot = 2,
    kConditionGreater = 3,
    kConditionLess = 4,
    kConditionExitTime = 5,
    kConditionEquals = 6,
    kConditionNotEqual = 7,
};

struct ConditionConstant
{
    // Holds a ConditionMode as a plain 32-bit integer, so nothing in the type stops a value
    // outside the enum.
    std::uint32_t m_ConditionMode = 0;
    std::uint32_t m_EventID = 0;
    float m_EventThreshold = 0.0f;
    float m_ExitTime = 0.0f;
};

struct TransitionConstant
{
    std::uint32_t m_ConditionConstantCount = 0;
    // Two levels of OffsetPtr: the array holds pointers, and each of them leads to its own
    // condition, so an element has to be followed once more before its fields can be read.
    OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
    std::uint32_t m_DestinationState = 0;
    std::uint32_t m_ID = 0;
    std::uint32_t m_UserID = 0;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_Atomic = false;
};

struct LeafInfoConstant
{
    std::uint32_t m_Count = 0;
    OffsetPtr<std::uint32_t> m_IDArray;
    // First of the layer's clip slots that this state's clips use in this motion set. With
    // m_IndexOffset 4 and m_Count 3 the clips take slots 4 to 6, so ValidateControllerConstant
    // wants the layer to have at least 7.
    std::uint32_t m_IndexOffset = 0;
};

// LeafInfoConstant sits in an array that is read by index, so its size is the stride through the
// constants. The two counters take 8 of the 16 bytes, and m_IDArray with any padding must fit in
// the other 8.
static_assert(sizeof(LeafInfoConstant) == 16);

struct StateConstant
{
    std::uint32_t m_TransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
    std::uint32_t m_MotionSetCount = 0;
    // One entry per motion set, giving a position in m_BlendTreeConstantArray.
    // ValidateControllerConstant passes over a negative entry, which stands for a motion set
    // without a blend tree in this state.
    OffsetPtr<std::int32_t> m_BlendTreeConstantIndexArray;
    // Indexed by motion set, like m_BlendTreeConstantIndexArray. A layer reads the entry at its
    // m_StateMachineMotionSetIndex.
    OffsetPtr<LeafInfoConstant> m_LeafInfoArray;
    std::uint32_t m_BlendTreeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    float m_Speed = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_IKOnFeet = false;
    bool m_Mirror = false;
};

struct StateMachineConstant
{
    std::uint32_t m_StateConstantCount = 0;
    OffsetPtr<OffsetPtr<StateConstant>> m_StateConstantArray;
    std::uint32_t m_AnyStateTransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    std::uint32_t m_DefaultState = 0;
    // A layer's m_StateMachineMotionSetIndex must be below this count, so with the default of 1
    // only motion set 0 can be used.
    std::uint32_t m_MotionSetCount = 1;
};

struct StateMemory
{
    float m_PreviousTime = 0.0f;
    float m_Duration = 0.0f;
};

// The arrays here hang off OffsetPtr, as in the constants, while the output and workspace types
// below use raw pointers. Keep raw pointers out of this type, because it is part of the memory
// blob.
struct StateMachineMemory
{
    std::uint32_t m_MotionSetCount = 0;
    OffsetPtr<float> m_MotionSetAutoWeightArray;
    std::uint32_t m_StateMemoryCount = 0;
    OffsetPtr<OffsetPtr<StateMemory>> m_StateMemoryArray;
    std::uint32_t m_CurrentStateIndex = 0;
    std::uint32_t m_NextStateIndex = 0;
    std::uint32_t m_TransitionId = 0;
    float m_TransitionTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
};

// Parallel arrays: position i in each of them belongs to the same clip. m_Count is the number in
// use and m_Capacity the room there is, so m_Count must not go above m_Capacity.
struct MotionList
{
    std::uint32_t m_Count = 0;
    std::int32_t* m_ClipIndices = nullptr;
    float* m_Weights = nullptr;
    bool* m_Reverse = nullptr;
    bool* m_Mirror = nullptr;
    float* m_CycleOffsets = nullptr;
    std::uint32_t m_Capacity = 0;
};

struct StateOutputBlock
{
    MotionList* m_MotionLists = nullptr;
    float m_Time = 0.0f;
    float m_PreviousTime = 0.0f;
    bool m_FootIK = false;
};

struct StateMachineOutput
{
    float m_TransitionWeight = 0.0f;
    StateOutputBlock m_Current;
    StateOutputBlock m_Next;
    std::uint32_t m_MotionSetCount = 0;
};

struct StateWorkspace
{
    std::uint32_t m_TransitionCount = 0;
    std::uint32_t** m_TransitionEntries = nullptr;
    BlendTreeValues** m_BlendTreeValues = nullptr;
    BlendTreeOutput** m_BlendTreeOutputs = nullptr;
    BlendTreeWorkspace** m_BlendTreeWorkspaces = nullptr;
    std::uint32_t m_MotionSetCount = 0;
};

struct StateMachineWorkspace
{
    std::uint32_t m_StateCount = 0;
    StateWorkspace** m_StateWorkspaces = nullptr;
    std::uint32_t** m_AnyStateEntries = nullptr;
    std::uint32_t m_AnyStateCount = 0;
    // NewStateMachineWorkspace gets no ValueArrayConstant and StateMachineConstant holds none, so
    // this has to be set separately.
    const ValueArrayConstant* m_Values = nullptr;
};

struct StateMachineInput
{
    float m_DeltaTime = 0.0f;
    // Not const, unlike the timing weights below, so parameter values can be changed through it
    // during evaluation.
    ValueArray* m_Values = nullptr;
    const float* m_MotionSetTimingWeights = nullptr;
    float m_TargetTime = 0.0f;
    // Needed beside m_TargetTime because 0 is a usable time and cannot also mean that none was
    // given.
    bool m_UseTargetTime = false;
};

StateMachineMemory* NewStateMachineMemory(const StateMachineConstant& constant, Allocator& allocator);
void FreeStateMachineMemory(StateMachineMemory* memory, Allocator& allocator);
StateMachineWorkspace* NewStateMachineWorkspace(const StateMachineConstant& constant, std::uint32_t capacity,
                                                Allocator& allocator);
void FreeStateMachineWorkspace(StateMachineWorkspace* workspace, Allocator& allocator);
StateWorkspace* NewStateWorkspace(const StateConstant& constant, std::uint32_t capacity, Allocator& allocator);
void FreeStateWorkspace(StateWorkspace* workspace, Allocator& allocator);
StateMachineOutput* NewStateMachineOutput(const StateMachineConstant& constant, std::uint32_t capacity,
                                          Allocator& allocator);
void FreeStateMachineOutput(StateMachineOutput* output, Allocator& allocator);

// Pass the same memory object for a machine on each frame: it carries the current state and the
// running transition from one call to the next. The constants and the input are not changed.
void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace);
// Needs both the machine and the state because transitions live in two places: a state's own array
// and the machine's any-state array. An id such as 20003 lies above kAnyStateTransitionBase and so
// names one of the latter.
const TransitionConstant* GetTransition(const StateMachineConstant& constant, const StateConstant& state,
                                        std::uint32_t transitionId);
bool IsCurrentTransitionAtomic(const StateMachineConstant& constant, const StateMachineMemory& memory);

// The most clips a state of the machine can play at once in a motion set.
std::uint32_t CountActiveLeaves(const StateMachineConstant& constant, std::uint32_t motionSet);
// The clips the layer's states reference in a motion set, summed over the states.
std::uint32_t CountStateClips(const StateMachineConstant& constant, std::uint32_t motionSet);
// True when states, transitions, conditions, leaf tables and blend trees refer only to what exists.
bool ValidateStateMachine(const StateMachineConstant& constant);
} // namespace strovan
