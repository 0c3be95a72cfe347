// The records an Animator owns while it is bound. AvatarMemory and everything it reaches (the controller memory:
// state machine positions, layer weights, the frozen result of an interrupted transition, parameter values) persists
// from frame to frame and lives in one relocatable blob; the input, output and workspaces are rewritten every
// frame. Everything is made at binding time through the caller's allocator; evaluation allocates nothing.
#pragma once

#include "Animation/Strovan/ClipEvaluation.h"
#include "Animation/Strovan/ControllerConstant.h"

namespace strovan
{
struct ControllerMemory;

// Persistent root of an Animator's state. References here are offsets instead of the raw pointers
// used in the frame workspaces, because the record is part of a relocatable blob.
struct alignas(16) AvatarMemory
{
    OffsetPtr<ControllerMemory> m_ControllerMemory;
    xform m_AvatarX;
    xform m_LeftFootX;
    xform m_RightFootX;
    float4 m_Pivot;
    float m_PivotWeight = 0.5f;
    // Starts out true, so the first evaluation can be told from later ones, which find the
    // previous frame's transforms in this record.
    bool m_FirstEval = true;
};

// A layer's pose, root motion and values at the moment a transition was interrupted, kept so that
// later frames can blend from them. InitBlendingState allocates the arrays and FreeBlendingState
// releases them.
struct alignas(16) BlendingState
{
    OffsetPtr<HumanPose> m_Pose;
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    // Number of words in the mask, one for each node of the avatar's skeleton.
    std::uint32_t m_SkeletonPoseMaskCount = 0;
    OffsetPtr<std::uint32_t> m_SkeletonPoseMask;
    xform m_DX;
    xform m_TargetX;
    xform m_PrevLeftFootX;
    xform m_PrevRightFootX;
    float m_GravityWeight = 0.0f;
    float m_BlendFactor = 0.0f;
    // Starts as the length of the index array but may be changed later, so bounds checks use
    // AdditionalIndexCapacity instead.
    std::uint32_t m_AdditionalValueCount = 0;
    // Refers to a layout owned elsewhere; FreeBlendingState does not release it.
    OffsetPtr<ValueArrayConstant> m_AdditionalValueConstant;
    OffsetPtr<ValueArray> m_AdditionalValue;
    OffsetPtr<std::int32_t> m_AdditionalValueIndexArray;
};

// The length of a blending state's index array: one entry per controller value, whatever its count says now.
inline std::uint32_t AdditionalIndexCapacity(const BlendingState& state)
{
    const ValueArray* values = state.m_AdditionalValue.Get();
    // Summed over the value kinds: 2 bools, 1 int, 3 floats and no vectors give 6. Without a value
    // array there is nothing to index.
    return values == nullptr ? 0
                             : values->m_BoolCount + values->m_IntCount + values->m_FloatCount + values->m_VectorCount;
}

// What a controller remembers between frames. The machine count bounds the state machine memories
// and the layer count bounds the blending states, weights and mask slots; since
// FreeControllerMemory loops by these counts, they must not change after allocation.
struct ControllerMemory
{
    std::uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    // Holds the controller's full layer count, whether or not the avatar is human.
    std::uint32_t m_HumanLayerCount = 0;
    OffsetPtr<BlendingState> m_InteruptedTransitionsBlendingStateArray;
    OffsetPtr<float> m_LayerWeights;
    OffsetPtr<OffsetPtr<SkeletonMask>> m_LayerSkeletonMask;
    std::uint32_t m_AdditionalCount = 0;
    // One flag per controller value, m_AdditionalCount in all, cleared at creation.
    OffsetPtr<bool> m_IsAdditionalArray;
    // The current parameter values, starting as a copy of the controller's defaults where it has
    // them.
    OffsetPtr<ValueArray> m_Values;
};

// Per-frame settings handed to evaluation. It holds plain values only, so releasing the record is
// enough.
struct AvatarInput
{
    float m_DeltaTime = 0.0f;
    // The initial -1 lies outside the range of valid indices and so stands for no target.
    std::int32_t m_TargetIndex = -1;
    float m_TargetTime = 1.0f;
    float m_PivotFactor = 1.0f;
    bool m_StabilizeFeet = false;
    bool m_OneShot = false;
    float m_Parameter = 0.0f;
    bool m_CopySecondPose = false;
};

// The result of a frame. The two human poses are embedded, while the skeleton pose is a separate
// block owned by this record.
struct alignas(16) AvatarOutput
{
    HumanPose m_HumanPose;
    HumanPose m_HumanPoseBase;
    SkeletonPose* m_SkeletonPose = nullptr;
    xform m_DX;
    xform m_BodyX;
    float m_GravityWeight = 0.0f;
};

struct ControllerWorkspace;

// Scratch poses for one avatar. It owns its poses and node masks but only refers to the controller
// workspace, which has its own pair of New and Free functions.
struct alignas(16) AvatarWorkspace
{
    SkeletonPose* m_BodySkeletonPose[3] = {};
    std::uint32_t* m_NodeMasks = nullptr;
    // Null for an avatar that is not human, so these need a check before use.
    SkeletonPose* m_HumanSkeletonPose[3] = {};
    ControllerWorkspace* m_ControllerWorkspace = nullptr;
    // The avatar root after this frame's root motion.
    xform m_AvatarX;
    float4 m_Reserved;
    bool m_FootIK = false;
    // Left translation, left rotation, right translation, right rotation, per second.
    float m_FootSpeeds[4] = {};
    // Global transforms while a clip's pose is rerooted under its motion.
    SkeletonPose* m_ScratchPose = nullptr;
};

// Inputs of one blend as parallel arrays: entry k of each array belongs to the same input. An
// array must not be indexed at or beyond m_Count.
struct alignas(16) MotionBlendingWorkspace
{
    std::uint32_t* m_Slots = nullptr;
    // Each entry is a pose owned by this workspace, as are the entries of m_NodeMasks.
    SkeletonPose** m_SkeletonPoses = nullptr;
    std::uint32_t** m_NodeMasks = nullptr;
    xform* m_DeltaX = nullptr;
    xform* m_TargetX = nullptr;
    xform* m_LeftFootX = nullptr;
    xform* m_RightFootX = nullptr;
    float* m_GravityWeights = nullptr;
    float* m_Weights = nullptr;
    std::int32_t* m_AdditionalValueCounts = nullptr;
    // This and the next two arrays hold read-only references to value data owned by others, as the
    // const element types show.
    const ValueArrayConstant** m_AdditionalConstants = nullptr;
    const ValueArray** m_AdditionalValues = nullptr;
    const std::int32_t** m_AdditionalIndices = nullptr;
    HumanPose** m_HumanPoses = nullptr;
    std::uint32_t m_Count = 0;
};

// Per-frame buffers of a controller. It mixes two index spaces: the workspaces and outputs at the
// top go by state machine, the clip outputs by layer and then by clip.
struct ControllerWorkspace
{
    StateMachineWorkspace** m_StateMachineWorkspace = nullptr;
    StateMachineOutput** m_StateMachineOutput = nullptr;
    ValueArray* m_Values = nullptr;
    float* m_ValueWeights = nullptr;
    std::uint32_t m_LayerCount = 0;
    std::uint32_t m_StateMachineCount = 0;
    // Indexed [layer][clip]. The rows are owned here, the clip outputs in them are not.
    ClipOutput*** m_ClipOutputs = nullptr;
    // Long enough for the machine with the most motion sets and reused for the others.
    float* m_MotionSetWeights = nullptr;
    std::uint32_t m_MotionSetWeightCount = 0;
    MotionBlendingWorkspace* m_BlendingWorkspace = nullptr;
    bool m_IKPass = false;
    bool m_WritePose = false;
};

// One clip of a layer. The constant is only referenced and never freed with the table.
struct ClipEntry
{
    const ClipMuscleConstant* m_Constant = nullptr;
    std::uint32_t m_Size = 0;
};

// Rows of different lengths: m_Counts[i] is the length of m_Layers[i], so both the layer and the
// clip index need their own bound.
struct ClipEntryTable
{
    ClipEntry** m_Layers = nullptr;
    std::uint32_t m_LayerCount = 0;
    std::uint32_t* m_Counts = nullptr;
};

// Ties one curve to a node and a channel. Both start at -1, which marks the curve as not bound.
struct CurveBinding
{
    std::int32_t m_Node = -1;
    std::int32_t m_Channel = -1;
};

// Playback position and key storage for a clip's streamed curves. It carries over from one sample
// to the next, so a cache must not be shared by two clips or two players.
struct StreamedClipCache
{
    float* m_Keys = nullptr;
    std::uint32_t m_CurveCount = 0;
    float m_Time = 0.0f;
    std::uint32_t m_Position = 0;
};

// Curve bindings and streaming cache of one playing clip. A binding count of 0 goes with a null
// array.
struct ClipMemory
{
    CurveBinding* m_Bindings = nullptr;
    std::uint32_t m_BindingCount = 0;
    StreamedClipCache m_Cache;
};

// What sampling one clip needs. Each of the pointers may be null, depending on the arguments given
// to NewClipWorkspace.
struct ClipWorkspace
{
    ClipMemory* m_Memory = nullptr;
    HumanPose* m_HumanPose = nullptr;
    SkeletonPose* m_SkeletonPose = nullptr;
};

// Has the same shape as ClipEntryTable, so an entry and its workspace are found under the same two
// indices.
struct ClipWorkspaceTable
{
    ClipWorkspace*** m_Layers = nullptr;
    std::uint32_t m_LayerCount = 0;
    std::uint32_t* m_Counts = nullptr;
};

// Each New function pairs with the Free function below it, and both must be given the same
// allocator.
AvatarMemory* NewAvatarMemory(const AvatarConstant& avatar, Allocator& allocator);
void FreeAvatarMemory(AvatarMemory* memory, Allocator& allocator);
AvatarInput* NewAvatarInput(const AvatarConstant& avatar, Allocator& allocator);
void FreeAvatarInput(AvatarInput* input, Allocator& allocator);
AvatarOutput* NewAvatarOutput(const AvatarConstant& avatar, Allocator& allocator);
void FreeAvatarOutput(AvatarOutput* output, Allocator& allocator);
AvatarWorkspace* NewAvatarWorkspace(const AvatarConstant& avatar, Allocator& allocator);
void FreeAvatarWorkspace(AvatarWorkspace* workspace, Allocator& allocator);

// The controller and the avatar have to be the ones used for evaluation later, because array
// lengths are fixed from them here.
ControllerMemory* NewControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                      Allocator& allocator);
// Gives back everything but the layer skeleton masks, which their owner releases first.
void FreeControllerMemory(ControllerMemory* memory, Allocator& allocator);
ControllerWorkspace* NewControllerWorkspace(const ControllerConstant& controller, const AvatarConstant& avatar,
                                            Allocator& allocator);
void FreeControllerWorkspace(ControllerWorkspace* workspace, Allocator& allocator);
// `count` is the largest number of inputs a single blend may use.
MotionBlendingWorkspace* NewMotionBlendingWorkspace(std::uint32_t count, const AvatarConstant& avatar,
                                                    Allocator& allocator);
void FreeMotionBlendingWorkspace(MotionBlendingWorkspace* workspace, Allocator& allocator);

// The clips of layer i: those its states reference in its motion set.
std::uint32_t CountLayerClips(const ControllerConstant& controller, std::uint32_t layer);
ClipEntryTable* NewClipEntryTable(const ControllerConstant& controller, Allocator& allocator);
void FreeClipEntryTable(ClipEntryTable* table, Allocator& allocator);
// Gives rows of null pointers; the caller makes and frees the workspaces in them.
ClipWorkspaceTable* NewClipWorkspaceTable(const ControllerConstant& controller, Allocator& allocator);
void FreeClipWorkspaceTable(ClipWorkspaceTable* table, Allocator& allocator);

ClipOutput* NewClipOutput(const ClipMuscleConstant& constant, Allocator& allocator);
void FreeClipOutput(ClipOutput* output, Allocator& allocator);
// Pass a null skeleton to leave out the skeleton pose.
ClipWorkspace* NewClipWorkspace(const ClipMuscleConstant& constant, bool withHumanPose, const Skeleton* skeleton,
                                Allocator& allocator);
void FreeClipWorkspace(ClipWorkspace* workspace, Allocator& allocator);
ClipMemory* NewClipMemory(const Clip& clip, Allocator& allocator);
void FreeClipMemory(ClipMemory* memory, Allocator& allocator);

// The index is not checked; it must be below m_LayerCount.
inline const LayerConstant& GetLayer(const ControllerConstant& controller, std::uint32_t i)
{
    return *controller.m_LayerArray[i];
}
// Takes a machine index, for a layer its m_StateMachineIndex, and not the layer's own number.
inline const StateMachineConstant& GetStateMachine(const ControllerConstant& controller, std::uint32_t i)
{
    return *controller.m_StateMachineArray[i];
}
} // namespace strovan
