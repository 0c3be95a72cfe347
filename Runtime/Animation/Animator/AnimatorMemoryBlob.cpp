/*
 * Turns the graph of separately allocated records below an AvatarMemory into one contiguous run of
 * bytes. GraphWriter visits the records field by field and passes values, pointers and block
 * limits to a BlobWriter, going from the avatar memory through the controller to state machines,
 * blending states, masks and values. WriteMemoryBlob fills a byte array this way, and
 * CopyMemoryGraph moves those bytes into memory from an allocator and uses the start as an
 * AvatarMemory again. Because of that cast, the order and width of the fields written here have to
 * match the declarations of the records; a field added to a record needs its line here at the same
 * place.
 */
#include "Animation/Animator/AnimatorMemoryBlob.h"

#include "Objects/Transfer/BlobWriter.h"

#include <cstring>

using namespace strovan;

namespace
{
// Writes the records depth first, each pointer's target at once behind everything written so far.
class GraphWriter
{
public:
    // Holds the BlobWriter by reference, so the writer has to outlive this object. WriteMemoryBlob
    // uses it as a temporary within one statement.
    explicit GraphWriter(BlobWriter& writer) : m_Writer(writer) {}

    template <class T>
    void Field(const T& value)
    {
        m_Writer.WriteField(value);
    }

    // A pointer to `count` plain elements.
    template <class T>
    void Array(const OffsetPtr<T>& pointer, std::uint32_t count, std::size_t align = alignof(T))
    {
        // A pointer with a count of zero is written as null even if it was set, so readers of the
        // copy have to go by the count and not expect a pointer.
        const bool present = !pointer.IsNull() && count != 0;
        const BlobWriter::PendingTarget pending = m_Writer.WriteOffsetPointer(present, align);
        if (!present)
            return;
        m_Writer.BeginBlock(count * sizeof(T), pointer.Get(), align);
        for (std::uint32_t i = 0; i < count; ++i)
            m_Writer.WriteField(pointer[i]);
        m_Writer.EndBlock();
        (void)pending;
    }

    // A pointer to one record written by `write`.
    template <class T, class Write>
    void Record(const OffsetPtr<T>& pointer, std::size_t align, Write&& write)
    {
        // The pointer field is written even when it is null. Leaving it out would shift the fields
        // behind it away from their declared offsets.
        const BlobWriter::PendingTarget pending = m_Writer.WriteOffsetPointer(!pointer.IsNull(), align);
        if (pointer.IsNull())
            return;
        m_Writer.BeginBlock(sizeof(T), pointer.Get(), align);
        write(*pointer);
        m_Writer.EndBlock();
        (void)pending;
    }

    // A pointer to an array of pointers: the array first, then each target in index order.
    template <class T, class Write>
    void PointerArray(const OffsetPtr<OffsetPtr<T>>& pointer, std::uint32_t count, std::size_t align, Write&& write)
    {
        const bool present = !pointer.IsNull() && count != 0;
        m_Writer.WriteOffsetPointer(present, alignof(std::int32_t));
        if (!present)
            return;
        // The block is an array of pointer slots, so it takes the alignment of a 32-bit offset;
        // `align` applies to the records the slots lead to. A null entry keeps its slot, which
        // lets a layer without a mask sit between two that have one.
        m_Writer.BeginBlock(count * sizeof(OffsetPtr<T>), pointer.Get(), alignof(std::int32_t));
        for (std::uint32_t i = 0; i < count; ++i)
            Record(pointer[i], align, write);
        m_Writer.EndBlock();
    }

    void ValueArrayRecord(const OffsetPtr<ValueArray>& pointer)
    {
        // Each count comes right before its array, and each array has the alignment of its element
        // type: 1 for bools, 4 for ints and floats, 16 for vectors.
        Record(pointer, 4, [&](const ValueArray& values) {
            Field(values.m_BoolCount);
            Array(values.m_BoolValues, values.m_BoolCount, 1);
            Field(values.m_IntCount);
            Array(values.m_IntValues, values.m_IntCount, 4);
            Field(values.m_FloatCount);
            Array(values.m_FloatValues, values.m_FloatCount, 4);
            Field(values.m_VectorCount);
            Array(values.m_VectorValues, values.m_VectorCount, 16);
        });
    }

    void StateMachine(const StateMachineMemory& machine)
    {
        Field(machine.m_MotionSetCount);
        Array(machine.m_MotionSetAutoWeightArray, machine.m_MotionSetCount, 4);
        Field(machine.m_StateMemoryCount);
        // Each state is a small record of its own behind a pointer, so the array is written as
        // pointers and not as inline elements.
        PointerArray(machine.m_StateMemoryArray, machine.m_StateMemoryCount, 4, [&](const StateMemory& state) {
            Field(state.m_PreviousTime);
            Field(state.m_Duration);
        });
        Field(machine.m_CurrentStateIndex);
        Field(machine.m_NextStateIndex);
        Field(machine.m_TransitionId);
        Field(machine.m_TransitionTime);
        Field(machine.m_TransitionDuration);
        Field(machine.m_TransitionOffset);
        Field(machine.m_InInterruptedTransition);
        Field(machine.m_InTransition);
    }

    void Blending(const BlendingState& state)
    {
        // The human pose goes out as a single value, whereas the skeleton pose below holds a
        // pointer and has to be written field by field.
        Record(state.m_Pose, 16, [&](const HumanPose& pose) { Field(pose); });
        Record(state.m_SkeletonPose, 16, [&](const SkeletonPose& pose) {
            Field(pose.m_Count);
            Array(pose.m_X, pose.m_Count, 16);
        });
        Field(state.m_SkeletonPoseMaskCount);
        Array(state.m_SkeletonPoseMask, state.m_SkeletonPoseMaskCount, 4);
        Field(state.m_DX);
        Field(state.m_TargetX);
        Field(state.m_PrevLeftFootX);
        Field(state.m_PrevRightFootX);
        Field(state.m_GravityWeight);
        Field(state.m_BlendFactor);
        Field(state.m_AdditionalValueCount);
        Record(state.m_AdditionalValueConstant, 4, [&](const ValueArrayConstant& constant) {
            Field(constant.m_Count);
            Array(constant.m_ValueArray, constant.m_Count, 4);
        });
        ValueArrayRecord(state.m_AdditionalValue);
        // The index array keeps its full length: the count says how many entries are in use.
        Array(state.m_AdditionalValueIndexArray, AdditionalIndexCapacity(state), 4);
        // Blending states lie side by side in one array, so each has to end on the type's
        // alignment for the next to start where indexing expects it. With an alignment of 16,
        // content that ends at byte 200 is padded to 208.
        m_Writer.AlignField(alignof(BlendingState));
    }

    void Controller(const ControllerMemory& controller)
    {
        Field(controller.m_StateMachineCount);
        PointerArray(controller.m_StateMachineMemory, controller.m_StateMachineCount, 4,
                     [&](const StateMachineMemory& machine) { StateMachine(machine); });
        Field(controller.m_HumanLayerCount);
        const bool hasStates =
            !controller.m_InteruptedTransitionsBlendingStateArray.IsNull() && controller.m_HumanLayerCount != 0;
        // Neither Array nor PointerArray fits here: the states are stored inline, yet contain
        // pointers of their own. The block is therefore opened by hand and filled one state at a
        // time.
        m_Writer.WriteOffsetPointer(hasStates, 16);
        if (hasStates)
        {
            const std::uint32_t layers = controller.m_HumanLayerCount;
            m_Writer.BeginBlock(layers * sizeof(BlendingState),
                                controller.m_InteruptedTransitionsBlendingStateArray.Get(), 16);
            for (std::uint32_t i = 0; i < layers; ++i)
                Blending(controller.m_InteruptedTransitionsBlendingStateArray[i]);
            m_Writer.EndBlock();
        }
        Array(controller.m_LayerWeights, controller.m_HumanLayerCount, 4);
        PointerArray(controller.m_LayerSkeletonMask, controller.m_HumanLayerCount, 4, [&](const SkeletonMask& mask) {
            Field(mask.m_Count);
            Array(mask.m_Data, mask.m_Count, 4);
        });
        Field(controller.m_AdditionalCount);
        Array(controller.m_IsAdditionalArray, controller.m_AdditionalCount, 1);
        ValueArrayRecord(controller.m_Values);
    }

    void Avatar(const AvatarMemory& memory)
    {
        // The root has no pointer leading to it and opens the first block, so it starts at offset
        // 0. That is what lets the start of the copied bytes be used as an AvatarMemory.
        m_Writer.BeginBlock(sizeof(AvatarMemory), &memory, 16);
        Record(memory.m_ControllerMemory, 4, [&](const ControllerMemory& controller) { Controller(controller); });
        Field(memory.m_AvatarX);
        Field(memory.m_LeftFootX);
        Field(memory.m_RightFootX);
        Field(memory.m_Pivot);
        Field(memory.m_PivotWeight);
        Field(memory.m_FirstEval);
        m_Writer.EndBlock();
    }

private:
    BlobWriter& m_Writer;
};
} // namespace

void WriteMemoryBlob(const AvatarMemory& memory, dynamic_array<std::uint8_t>& output)
{
    BlobWriter writer(output, kNoTransferFlags, kNoBuildTarget);
    GraphWriter(writer).Avatar(memory);
}

AvatarMemory* CopyMemoryGraph(const AvatarMemory& memory, memory::Allocator& allocator, std::uint32_t& size)
{
    dynamic_array<std::uint8_t> bytes(MemoryLabel::DynamicArray);
    WriteMemoryBlob(memory, bytes);
    // The alignment of 16 matches the strictest one asked for while writing. Offsets aligned
    // within the bytes would not be aligned in memory if the block itself started elsewhere.
    void* block = allocator.Allocate(bytes.size(), 16);
    if (block == nullptr)
        return nullptr;
    // A plain byte copy is enough because the pointers inside are stored as offsets and not as
    // addresses, so they hold wherever the block lies.
    std::memcpy(block, bytes.data(), bytes.size());
    // `size` is set on success alone; on a null result it keeps the caller's value.
    size = static_cast<std::uint32_t>(bytes.size());
    return static_cast<AvatarMemory*>(block);
}
