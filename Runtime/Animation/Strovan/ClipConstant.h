// The runtime form of an animation clip: its curves, streamed (cubic segments by time) or dense (uniform samples),
// the value each curve carries, and the clip's settings for motion, looping and humanoid use. It lives as one
// relocatable block inside the clip's own allocator and is read in place by every evaluating thread.
#pragma once

#include "Animation/Strovan/HumanPose.h"
#include "Animation/Strovan/ValueArray.h"

#include <cstdint>

namespace strovan
{
inline constexpr int kClipIndexSlots = 134;

// Slots of the curve index table.
inline constexpr int kMotionSlot = 0;
inline constexpr int kRootSlot = 7;
inline constexpr int kGoalSlot = 14;
inline constexpr int kSlotsPerTransform = 7;
inline constexpr int kBodyDoFSlot = 42;
inline constexpr int kLeftHandSlot = 94;
inline constexpr int kRightHandSlot = 114;

struct StreamedClip
{
    std::uint32_t dataSize = 0;
    OffsetPtr<std::uint32_t> data;
    std::uint32_t curveCount = 0;
};

struct DenseClip
{
    std::int32_t m_FrameCount = 0;
    std::uint32_t m_CurveCount = 0;
    float m_SampleRate = 0.0f;
    float m_BeginTime = 0.0f;
    std::uint32_t m_SampleArraySize = 0;
    OffsetPtr<float> m_SampleArray;
};

struct Clip
{
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    OffsetPtr<ValueArrayConstant> m_Binding;
};

inline std::uint32_t ClipCurveCount(const Clip& clip)
{
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount;
}

struct ValueDelta
{
    float m_Start = 0.0f;
    float m_Stop = 0.0f;
};

struct ClipMuscleConstant
{
    HumanPose m_DeltaPose;
    xform m_StartX;
    xform m_LeftFootStartX;
    xform m_RightFootStartX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    float4 m_AverageSpeed;
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    float m_OrientationOffsetY = 0.0f;
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    float m_AverageAngularSpeed = 0.0f;
    std::int32_t m_IndexArray[kClipIndexSlots];
    std::uint32_t m_AdditionalCurveIndexCount = 0;
    OffsetPtr<std::int32_t> m_AdditionalCurveIndexArray;
    std::uint32_t m_ValueArrayDeltaCount = 0;
    OffsetPtr<ValueDelta> m_ValueArrayDelta;
    bool m_Mirror = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;

    ClipMuscleConstant()
    {
        for (std::int32_t& index : m_IndexArray)
            index = -1;
    }
};

// True when the clip's curve data can be sampled: key counts, curve indices and frame sizes inside their arrays,
// the index table naming curves that exist, and a stream's first frame not later than its start time.
bool ValidateClipMuscleConstant(const ClipMuscleConstant& constant);
} // namespace strovan
