#include "Animation/StoredMuscleClip.h"

#include "Animation/Animator/RuntimeBuilder.h"
#include "Animation/Memory/ChainedAllocator.h"
#include "Animation/Memory/Construct.h"
#include "Animation/Memory/InPlaceAllocator.h"

using namespace strovan;

namespace
{
bool* Flag(ClipMuscleConstant& record, int flag)
{
    bool* const flags[9] = {&record.m_Mirror,
                            &record.m_LoopBlend,
                            &record.m_LoopBlendOrientation,
                            &record.m_LoopBlendPositionY,
                            &record.m_LoopBlendPositionXZ,
                            &record.m_KeepOriginalOrientation,
                            &record.m_KeepOriginalPositionY,
                            &record.m_KeepOriginalPositionXZ,
                            &record.m_HeightFromFeet};
    return flags[flag];
}

template <class T, class Stored>
std::vector<Stored> Elements(std::uint32_t count, const memory::OffsetPtr<T>& array)
{
    std::vector<Stored> elements;
    for (std::uint32_t i = 0; i < count && !array.IsNull(); ++i)
        elements.push_back(Stored{array[i]});
    return elements;
}

// Copies a vector into an array of the allocator; false only when the allocator is out of room.
template <class T, class Stored, class Convert>
bool Store(memory::Allocator& allocator, const std::vector<Stored>& source, std::uint32_t& count,
           memory::OffsetPtr<T>& array, Convert convert)
{
    count = static_cast<std::uint32_t>(source.size());
    if (source.empty())
        return true;
    T* elements = memory::ConstructArray<T>(allocator, source.size(), 4);
    if (elements == nullptr)
        return false;
    for (std::size_t i = 0; i < source.size(); ++i)
        elements[i] = convert(source[i]);
    return array.Set(elements);
}

ClipMuscleConstant* BuildRecord(memory::Allocator& allocator, const StoredMuscleClip& stored)
{
    auto* record = memory::Construct<ClipMuscleConstant>(allocator, 16);
    auto* clip = memory::Construct<Clip>(allocator, 4);
    auto* binding = memory::Construct<ValueArrayConstant>(allocator, 4);
    if (record == nullptr || clip == nullptr || binding == nullptr)
        return nullptr;
    record->m_DeltaPose = stored.m_DeltaPose.value;
    record->m_StartX = stored.m_StartX;
    record->m_LeftFootStartX = stored.m_LeftFootStartX;
    record->m_RightFootStartX = stored.m_RightFootStartX;
    record->m_MotionStartX = stored.m_MotionStartX;
    record->m_MotionStopX = stored.m_MotionStopX;
    record->m_AverageSpeed = stored.m_AverageSpeed;
    record->m_StartTime = stored.m_StartTime;
    record->m_StopTime = stored.m_StopTime;
    record->m_OrientationOffsetY = stored.m_OrientationOffsetY;
    record->m_Level = stored.m_Level;
    record->m_CycleOffset = stored.m_CycleOffset;
    record->m_AverageAngularSpeed = stored.m_AverageAngularSpeed;
    std::copy_n(stored.m_IndexArray, kClipIndexSlots, record->m_IndexArray);
    for (int flag = 0; flag < 9; ++flag)
        *Flag(*record, flag) = stored.m_Flags[flag];
    const StoredClip& source = stored.m_Clip.data;
    clip->m_StreamedClip.curveCount = source.m_StreamedClip.curveCount;
    clip->m_DenseClip.m_FrameCount = source.m_DenseClip.m_FrameCount;
    clip->m_DenseClip.m_CurveCount = source.m_DenseClip.m_CurveCount;
    clip->m_DenseClip.m_SampleRate = source.m_DenseClip.m_SampleRate;
    clip->m_DenseClip.m_BeginTime = source.m_DenseClip.m_BeginTime;
    auto same = [](auto value) { return value; };
    const bool stored_ =
        Store(allocator, source.m_StreamedClip.data, clip->m_StreamedClip.dataSize, clip->m_StreamedClip.data, same) &&
        Store(allocator, source.m_DenseClip.m_SampleArray, clip->m_DenseClip.m_SampleArraySize,
              clip->m_DenseClip.m_SampleArray, same) &&
        Store(allocator, source.m_Binding.data.m_ValueArray, binding->m_Count, binding->m_ValueArray,
              [](const StoredValueConstant& value) { return value.value; }) &&
        Store(allocator, stored.m_AdditionalCurveIndexArray, record->m_AdditionalCurveIndexCount,
              record->m_AdditionalCurveIndexArray, same) &&
        Store(allocator, stored.m_ValueArrayDelta, record->m_ValueArrayDeltaCount, record->m_ValueArrayDelta,
              [](const StoredValueDelta& delta) {
                  return ValueDelta{delta.m_Start, delta.m_Stop};
              }) &&
        clip->m_Binding.Set(binding) && record->m_Clip.Set(clip);
    return stored_ ? record : nullptr;
}
} // namespace

StoredMuscleClip::StoredMuscleClip(const ClipMuscleConstant* record) : StoredMuscleClip()
{
    if (record == nullptr)
        return;
    m_DeltaPose.value = record->m_DeltaPose;
    m_StartX = record->m_StartX;
    m_LeftFootStartX = record->m_LeftFootStartX;
    m_RightFootStartX = record->m_RightFootStartX;
    m_MotionStartX = record->m_MotionStartX;
    m_MotionStopX = record->m_MotionStopX;
    m_AverageSpeed = record->m_AverageSpeed;
    m_StartTime = record->m_StartTime;
    m_StopTime = record->m_StopTime;
    m_OrientationOffsetY = record->m_OrientationOffsetY;
    m_Level = record->m_Level;
    m_CycleOffset = record->m_CycleOffset;
    m_AverageAngularSpeed = record->m_AverageAngularSpeed;
    std::copy_n(record->m_IndexArray, kClipIndexSlots, m_IndexArray);
    ClipMuscleConstant& source = const_cast<ClipMuscleConstant&>(*record);
    for (int flag = 0; flag < 9; ++flag)
        m_Flags[flag] = *Flag(source, flag);
    m_AdditionalCurveIndexArray =
        Elements<std::int32_t, std::int32_t>(record->m_AdditionalCurveIndexCount, record->m_AdditionalCurveIndexArray);
    for (std::uint32_t i = 0; i < record->m_ValueArrayDeltaCount; ++i)
        m_ValueArrayDelta.push_back({record->m_ValueArrayDelta[i].m_Start, record->m_ValueArrayDelta[i].m_Stop});
    if (const Clip* clip = record->m_Clip.Get())
    {
        StoredClip& target = m_Clip.data;
        target.m_StreamedClip.data =
            Elements<std::uint32_t, std::uint32_t>(clip->m_StreamedClip.dataSize, clip->m_StreamedClip.data);
        target.m_StreamedClip.curveCount = clip->m_StreamedClip.curveCount;
        target.m_DenseClip.m_FrameCount = clip->m_DenseClip.m_FrameCount;
        target.m_DenseClip.m_CurveCount = clip->m_DenseClip.m_CurveCount;
        target.m_DenseClip.m_SampleRate = clip->m_DenseClip.m_SampleRate;
        target.m_DenseClip.m_BeginTime = clip->m_DenseClip.m_BeginTime;
        target.m_DenseClip.m_SampleArray =
            Elements<float, float>(clip->m_DenseClip.m_SampleArraySize, clip->m_DenseClip.m_SampleArray);
        if (const ValueArrayConstant* binding = clip->m_Binding.Get())
            target.m_Binding.data.m_ValueArray =
                Elements<ValueConstant, StoredValueConstant>(binding->m_Count, binding->m_ValueArray);
    }
}

ClipMuscleConstant* StoredMuscleClip::Build(memory::ChainedAllocator& allocator, std::uint32_t& size) const
{
    // The stored size is only a hint: the record is measured first and then takes one block of its own size.
    auto measured = build::ConstantBlob::Make<ClipMuscleConstant>(
        [&](memory::Allocator& scratch) { return BuildRecord(scratch, *this); });
    const ClipMuscleConstant* probe = measured.Get<ClipMuscleConstant>();
    if (probe == nullptr || !ValidateClipMuscleConstant(*probe))
        return nullptr;
    size = static_cast<std::uint32_t>(measured.GetSize());
    void* block = allocator.Allocate(size, 16);
    if (block == nullptr)
        return nullptr;
    memory::InPlaceAllocator inPlace(block, size);
    return BuildRecord(inPlace, *this);
}
