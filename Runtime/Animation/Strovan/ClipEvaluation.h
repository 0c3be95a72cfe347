// What one clip evaluation reads and writes, and the rules both clip evaluators share: the curve slot table, the
// samplers that build transforms from curves, the normalised time of a clip and the projection of a transform onto
// the character's motion frame (the ground plane, turned only about the vertical axis).
#pragma once

#include "Animation/Strovan/ClipConstant.h"

namespace strovan
{
struct ClipWorkspace;

// The target kinds of a clip input: the motion, the body root, then the four goals.
inline constexpr std::int32_t kTargetMotion = 0;
inline constexpr std::int32_t kTargetLast = 5;

struct ClipInput
{
    float time = 0.0f;
    float previousTime = 0.0f;
    std::int32_t targetKind = 0;
    float targetTime = 1.0f;
    bool reverse = false;
    bool mirror = false;
    float cycleOffset = 0.0f;
};

struct ClipValues
{
    ValueArray* m_Values = nullptr;
};

struct alignas(16) ClipOutput
{
    ClipValues* values = nullptr;
    HumanPose pose;
    xform deltaX;
    xform motionX;
    xform motionStartX;
    xform motionStopX;
    xform leftFootX;
    xform rightFootX;
    xform targetX;
    float normalizedTime = 0.0f;
};

void SampleClipMotionX(xform& out, const ClipMuscleConstant& constant, ClipWorkspace& workspace, float clipTime);
void SampleClipRootX(xform& out, const ClipMuscleConstant& constant, ClipWorkspace& workspace, float clipTime);
void SampleClipGoalX(xform& out, const ClipMuscleConstant& constant, ClipWorkspace& workspace, float clipTime,
                     int goal);
void HumanPoseFromClipValues(const ClipMuscleConstant& constant, ClipOutput& output);

// The clip's normalised position for a state time; `integerPart`, when given, receives the whole cycles.
float ClipNormalizedTime(const ClipMuscleConstant& constant, const ClipInput& input, float time,
                         float* integerPart = nullptr);
inline float ClipTime(const ClipMuscleConstant& constant, float normalizedTime)
{
    return constant.m_StartTime + normalizedTime * (constant.m_StopTime - constant.m_StartTime);
}
// The motion frame of `x`; the keep-original options work against `reference`.
xform ProjectMotion(const ClipMuscleConstant& constant, const xform& x, const xform& reference);
} // namespace strovan
