// The stored form of a clip's runtime record: the same fields in the same order as the record, with its arrays as
// plain vectors. A clip writes its record through one of these and rebuilds the record from one when it reads.
#pragma once

#include "Animation/Strovan/ClipConstant.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace strovan::memory
{
class ChainedAllocator;
}

// A fixed array stored as a count and its elements; a longer stored array keeps only what fits.
template <class TransferFunction, class T, std::size_t N>
void TransferStaticArray(TransferFunction& transfer, T (&array)[N], const char* name)
{
    // The fixed array passes through a vector so that the stream carries a count. When writing,
    // all N elements go out.
    std::vector<T> elements(array, array + N);
    transfer.TransferWithTypeName(elements, name, "staticvector");
    // A shorter stored array replaces only the front: with N = 3 and -1, -1, -1 in place, a stored
    // 5, 7 gives 5, 7, -1.
    if constexpr (TransferFunction::IsReading())
        std::copy_n(elements.begin(), std::min(elements.size(), N), array);
}

// Stores a float4 as four named fields. Here and in the wrappers below, the type string, the field
// names and the order of the Transfer calls make up the stored layout, so changing one of them
// changes what saved data must match.
struct StoredFloat4
{
    strovan::float4 value;

    static constexpr const char* GetTypeString() { return "float4"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value.x, "x");
        transfer.Transfer(value.y, "y");
        transfer.Transfer(value.z, "z");
        transfer.Transfer(value.w, "w");
    }
};

// The three parts go through copies, because StoredFloat4 holds its float4 by value. Values read
// would be lost if they were not put back at the end.
struct StoredXform
{
    strovan::xform value;

    static constexpr const char* GetTypeString() { return "xform"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        StoredFloat4 t{value.t};
        StoredFloat4 q{value.q};
        StoredFloat4 s{value.s};
        transfer.Transfer(t, "t");
        transfer.Transfer(q, "q");
        transfer.Transfer(s, "s");
        // The braces fill the parts by position, so this relies on xform taking t, q and s in that
        // order.
        value = {t.value, q.value, s.value};
    }
};

// Lets a plain xform member take part in a transfer under `name`. The same code serves both
// directions: writing puts the unchanged value back, reading puts the new one there.
template <class TransferFunction>
void TransferXform(TransferFunction& transfer, strovan::xform& x, const char* name)
{
    StoredXform stored{x};
    transfer.Transfer(stored, name);
    x = stored.value;
}

// The counterpart of TransferXform for a float4, with the same copy in and copy back.
template <class TransferFunction>
void TransferFloat4(TransferFunction& transfer, strovan::float4& v, const char* name)
{
    StoredFloat4 stored{v};
    transfer.Transfer(stored, name);
    v = stored.value;
}

struct StoredHumanGoal
{
    strovan::HumanGoal value;

    static constexpr const char* GetTypeString() { return "HumanGoal"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferXform(transfer, value.m_X, "m_X");
        transfer.Transfer(value.m_WeightT, "m_WeightT");
        transfer.Transfer(value.m_WeightR, "m_WeightR");
    }
};

// m_DoFArray is stored with a count, so a stored pose with fewer entries leaves the remaining ones
// as they were.
struct StoredHandPose
{
    strovan::HandPose value;

    static constexpr const char* GetTypeString() { return "HandPose"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferXform(transfer, value.m_GrabX, "m_GrabX");
        TransferStaticArray(transfer, value.m_DoFArray, "m_DoFArray");
        transfer.Transfer(value.m_Override, "m_Override");
        transfer.Transfer(value.m_CloseOpen, "m_CloseOpen");
        transfer.Transfer(value.m_InOut, "m_InOut");
        transfer.Transfer(value.m_Grab, "m_Grab");
    }
};

struct StoredHumanPose
{
    strovan::HumanPose value;

    static constexpr const char* GetTypeString() { return "HumanPose"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferXform(transfer, value.m_RootX, "m_RootX");
        TransferFloat4(transfer, value.m_LookAtPosition, "m_LookAtPosition");
        TransferFloat4(transfer, value.m_LookAtWeight, "m_LookAtWeight");
        // The elements need a Transfer of their own, so the goals are wrapped first. They start
        // from the current values, which stay in force for goals that a shorter stored array
        // lacks.
        StoredHumanGoal goals[strovan::kGoalCount];
        for (int g = 0; g < strovan::kGoalCount; ++g)
            goals[g].value = value.m_GoalArray[g];
        TransferStaticArray(transfer, goals, "m_GoalArray");
        for (int g = 0; g < strovan::kGoalCount; ++g)
            value.m_GoalArray[g] = goals[g].value;
        // Both copies have to be assigned back below, or a read would leave the hands unchanged.
        StoredHandPose left{value.m_LeftHandPose};
        StoredHandPose right{value.m_RightHandPose};
        transfer.Transfer(left, "m_LeftHandPose");
        transfer.Transfer(right, "m_RightHandPose");
        value.m_LeftHandPose = left.value;
        value.m_RightHandPose = right.value;
        TransferStaticArray(transfer, value.m_DoFArray, "m_DoFArray");
    }
};

// Has to stay constructible from one ValueConstant in braces: Elements builds it as
// Stored{array[i]}, and BuildRecord takes `value` out again unchanged.
struct StoredValueConstant
{
    strovan::ValueConstant value;

    static constexpr const char* GetTypeString() { return "ValueConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value.m_ID, "m_ID");
        transfer.Transfer(value.m_TypeID, "m_TypeID");
        transfer.Transfer(value.m_Type, "m_Type");
        transfer.Transfer(value.m_Index, "m_Index");
    }
};

// The constructor of StoredMuscleClip fills this by position from a start and a stop, so the order
// of the two members matters.
struct StoredValueDelta
{
    float m_Start = 0.0f;
    float m_Stop = 0.0f;

    static constexpr const char* GetTypeString() { return "ValueDelta"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Stop, "m_Stop");
    }
};

// The vector carries its own length, from which the record's dataSize is set when it is rebuilt.
// curveCount is a separate value and is copied as read.
struct StoredStreamedClip
{
    std::vector<std::uint32_t> data;
    std::uint32_t curveCount = 0;

    static constexpr const char* GetTypeString() { return "StreamedClip"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data, "data");
        transfer.Transfer(curveCount, "curveCount");
    }
};

// The counts and timing are copied as read; only the length of the sample array is derived, from
// the vector. The built record is validated later, in Build.
struct StoredDenseClip
{
    std::int32_t m_FrameCount = 0;
    std::uint32_t m_CurveCount = 0;
    float m_SampleRate = 0.0f;
    float m_BeginTime = 0.0f;
    std::vector<float> m_SampleArray;

    static constexpr const char* GetTypeString() { return "DenseClip"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FrameCount, "m_FrameCount");
        transfer.Transfer(m_CurveCount, "m_CurveCount");
        transfer.Transfer(m_SampleRate, "m_SampleRate");
        transfer.Transfer(m_BeginTime, "m_BeginTime");
        transfer.Transfer(m_SampleArray, "m_SampleArray");
    }
};

// The record's m_Count has no field here, since the vector carries it.
struct StoredValueArrayConstant
{
    std::vector<StoredValueConstant> m_ValueArray;

    static constexpr const char* GetTypeString() { return "ValueArrayConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ValueArray, "m_ValueArray");
    }
};

// An offset pointer adds nothing to the stream: its target follows in its place.
template <class T>
struct StoredOffsetPtr
{
    // Held by value, so null cannot be expressed: a record without a clip is written as one with
    // an empty clip.
    T data;

    static constexpr const char* GetTypeString() { return "OffsetPtr"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data, "data");
    }
};

struct StoredClip
{
    StoredStreamedClip m_StreamedClip;
    StoredDenseClip m_DenseClip;
    StoredOffsetPtr<StoredValueArrayConstant> m_Binding;

    static constexpr const char* GetTypeString() { return "Clip"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StreamedClip, "m_StreamedClip");
        transfer.Transfer(m_DenseClip, "m_DenseClip");
        transfer.Transfer(m_Binding, "m_Binding");
    }
};

// Stands between the record and the stream in both directions: it is constructed from a record and
// transferred to write, or transferred into and then built to read. It owns its vectors and keeps
// no pointer into the record, so the record may go once the constructor returns.
struct StoredMuscleClip
{
    StoredHumanPose m_DeltaPose;
    strovan::xform m_StartX, m_LeftFootStartX, m_RightFootStartX, m_MotionStartX, m_MotionStopX;
    strovan::float4 m_AverageSpeed;
    StoredOffsetPtr<StoredClip> m_Clip;
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    float m_OrientationOffsetY = 0.0f;
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    float m_AverageAngularSpeed = 0.0f;
    // Has no initializer of its own; the default constructor fills it, and the other constructor
    // delegates to that one.
    std::int32_t m_IndexArray[strovan::kClipIndexSlots];
    std::vector<std::int32_t> m_AdditionalCurveIndexArray;
    std::vector<StoredValueDelta> m_ValueArrayDelta;
    // Entry n belongs to name n in kFlagNames and to field n in Flag. The one that starts true is
    // entry 6, m_KeepOriginalPositionY.
    bool m_Flags[9] = {false, false, false, false, false, false, true, false, false};

    // The fill matters for reading too, since a stored array with fewer entries leaves the
    // remaining slots at -1.
    StoredMuscleClip() { std::fill_n(m_IndexArray, strovan::kClipIndexSlots, -1); }
    // The stored fields of a record; a null record gives the defaults.
    explicit StoredMuscleClip(const strovan::ClipMuscleConstant* record);
    // The record made from the stored fields, in one block of `allocator`; null when it fails its checks.
    strovan::ClipMuscleConstant* Build(strovan::memory::ChainedAllocator& allocator, std::uint32_t& size) const;

    static constexpr const char* GetTypeString() { return "ClipMuscleConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_DeltaPose, "m_DeltaPose");
        TransferXform(transfer, m_StartX, "m_StartX");
        TransferXform(transfer, m_LeftFootStartX, "m_LeftFootStartX");
        TransferXform(transfer, m_RightFootStartX, "m_RightFootStartX");
        TransferXform(transfer, m_MotionStartX, "m_MotionStartX");
        TransferXform(transfer, m_MotionStopX, "m_MotionStopX");
        TransferFloat4(transfer, m_AverageSpeed, "m_AverageSpeed");
        transfer.Transfer(m_Clip, "m_Clip");
        transfer.Transfer(m_StartTime, "m_StartTime");
        transfer.Transfer(m_StopTime, "m_StopTime");
        transfer.Transfer(m_OrientationOffsetY, "m_OrientationOffsetY");
        transfer.Transfer(m_Level, "m_Level");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_AverageAngularSpeed, "m_AverageAngularSpeed");
        TransferStaticArray(transfer, m_IndexArray, "m_IndexArray");
        transfer.Transfer(m_AdditionalCurveIndexArray, "m_AdditionalCurveIndexArray");
        transfer.Transfer(m_ValueArrayDelta, "m_ValueArrayDelta");
        // The names stand in the order of m_Flags; moving one here alone would load a flag into
        // the wrong field.
        static constexpr const char* kFlagNames[9] = {"m_Mirror",
                                                      "m_LoopBlend",
                                                      "m_LoopBlendOrientation",
                                                      "m_LoopBlendPositionY",
                                                      "m_LoopBlendPositionXZ",
                                                      "m_KeepOriginalOrientation",
                                                      "m_KeepOriginalPositionY",
                                                      "m_KeepOriginalPositionXZ",
                                                      "m_HeightFromFeet"};
        for (int flag = 0; flag < 9; ++flag)
            transfer.Transfer(m_Flags[flag], kFlagNames[flag]);
        // The flags are small values, so the stream may stand off a boundary after them. The same
        // call runs when reading and when writing, which keeps both at the same position for what
        // follows.
        transfer.Align();
    }
};
