/*
 * Converts a clip's runtime record to its stored form and back. The constructor copies the
 * record's fields and turns its offset-pointer arrays into vectors. Build does the reverse through
 * BuildRecord, which runs twice: first into scratch memory, to measure and check the result, then
 * into one block of the measured size. Both runs must request the same memory in the same order,
 * or the measured size would not fit the second.
 */
#include "Animation/StoredMuscleClip.h"

#include "Animation/Animator/RuntimeBuilder.h"
#include "Animation/Memory/ChainedAllocator.h"
#include "Animation/Memory/Construct.h"
#include "Animation/Memory/InPlaceAllocator.h"

using namespace strovan;

namespace
{
// The position in this table ties a flag to its entry in m_Flags and its name in
// StoredMuscleClip::Transfer, so the three orders must agree. `flag` runs from 0 to 8.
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
    // A null array gives an empty vector whatever its count says.
    for (std::uint32_t i = 0; i < count && !array.IsNull(); ++i)
        elements.push_back(Stored{array[i]});
    return elements;
}

// Copies a vector into an array of the allocator; false only when the allocator is out of room.
template <class T, class Stored, class Convert>
bool Store(memory::Allocator& allocator, const std::vector<Stored>& source, std::uint32_t& count,
           memory::OffsetPtr<T>& array, Convert convert)
{
    // The count is set even for an empty vector, where the array stays null.
    count = static_cast<std::uint32_t>(source.size());
    if (source.empty())
        return true;
    T* elements = memory::ConstructArray<T>(allocator, source.size(), 4);
    if (elements == nullptr)
        return false;
    for (std::size_t i = 0; i < source.size(); ++i)
        elements[i] = convert(source[i]);
    // Set gives false when the elements lie farther away than a signed 32-bit offset reaches.
    return array.Set(elements);
}

// The fields that the record and its stored form hold alike, copied either way.
template <class To, class From>
void CopyPlainFields(To& to, const From& from)
{
    // Fields that differ in shape, such as the flags, the delta pose and the counted arrays, are
    // left to the callers.
    to.m_StartX = from.m_StartX;
    to.m_LeftFootStartX = from.m_LeftFootStartX;
    to.m_RightFootStartX = from.m_RightFootStartX;
    to.m_MotionStartX = from.m_MotionStartX;
    to.m_MotionStopX = from.m_MotionStopX;
    to.m_AverageSpeed = from.m_AverageSpeed;
    to.m_StartTime = from.m_StartTime;
    to.m_StopTime = from.m_StopTime;
    to.m_OrientationOffsetY = from.m_OrientationOffsetY;
    to.m_Level = from.m_Level;
    to.m_CycleOffset = from.m_CycleOffset;
    to.m_AverageAngularSpeed = from.m_AverageAngularSpeed;
    std::copy_n(from.m_IndexArray, kClipIndexSlots, to.m_IndexArray);
}

// The clip's counts and timing, copied either way between the record and its stored form.
template <class To, class From>
void CopyClipCounts(To& to, const From& from)
{
    // The array lengths are not among these: Store derives them from the vectors, and Elements
    // takes them from the record.
    to.m_StreamedClip.curveCount = from.m_StreamedClip.curveCount;
    to.m_DenseClip.m_FrameCount = from.m_DenseClip.m_FrameCount;
    to.m_DenseClip.m_CurveCount = from.m_DenseClip.m_CurveCount;
    to.m_DenseClip.m_SampleRate = from.m_DenseClip.m_SampleRate;
    to.m_DenseClip.m_BeginTime = from.m_DenseClip.m_BeginTime;
}

ClipMuscleConstant* BuildRecord(memory::Allocator& allocator, const StoredMuscleClip& stored)
{
    auto* record = memory::Construct<ClipMuscleConstant>(allocator, 16);
    auto* clip = memory::Construct<Clip>(allocator, 4);
    auto* binding = memory::Construct<ValueArrayConstant>(allocator, 4);
    if (record == nullptr || clip == nullptr || binding == nullptr)
        return nullptr;
    record->m_DeltaPose = stored.m_DeltaPose.value;
    CopyPlainFields(*record, stored);
    for (int flag = 0; flag < 9; ++flag)
        *Flag(*record, flag) = stored.m_Flags[flag];
    const StoredClip& source = stored.m_Clip.data;
    CopyClipCounts(*clip, source);
    auto same = [](auto value) { return value; };
    // The chain stops at the first array that cannot be stored. Nothing is given back here on
    // failure; the memory stays with the allocator. The clip and binding are linked whatever the
    // vectors hold, so a rebuilt record has both, possibly empty.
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

// Delegating first puts the defaults in place, which also remain where the record has no clip or
// no binding.
StoredMuscleClip::StoredMuscleClip(const ClipMuscleConstant* record) : StoredMuscleClip()
{
    if (record == nullptr)
        return;
    m_DeltaPose.value = record->m_DeltaPose;
    CopyPlainFields(*this, *record);
    // Flag takes a mutable record because BuildRecord writes through it; here the fields are only
    // read.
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
        CopyClipCounts(target, *clip);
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
    // Checking the measured copy first means a rejected record takes no memory from `allocator`,
    // which cannot give a single block back.
    const ClipMuscleConstant* probe = measured.Get<ClipMuscleConstant>();
    if (probe == nullptr || !ValidateClipMuscleConstant(*probe))
        return nullptr;
    // `size` is written only after the checks pass, so the caller's value is unchanged when they
    // fail.
    size = static_cast<std::uint32_t>(measured.GetSize());
    void* block = allocator.Allocate(size, 16);
    if (block == nullptr)
        return nullptr;
    // The block starts at a 16-byte boundary, as the record requires, so no padding is lost in
    // front of it and the measured size is enough.
    memory::InPlaceAllocator inPlace(block, size);
    return BuildRecord(inPlace, *this);
}
