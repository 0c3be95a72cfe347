// A human bone's axes: the frame that turns its local rotation into up to three muscle values and back. A bone's
// rotation is pre-rotation ⊗ core ⊗ conj(post-rotation); the core is a twist about the bone's x axis and a swing about
// y and z, or three Euler angles. Values -1 and +1 stand for the limit minimum and maximum of a channel. The records
// are plain data inside the human skeleton; the functions only read them.
#pragma once

#include "Animation/Strovan/Skeleton.h"

#include <cstdint>

namespace strovan
{
enum class AxesType : std::uint32_t
{
    SwingTwist = 1,
    TwistSwing = 2,
    Euler = 3,
};

struct Axes
{
    float4 m_PreQ{0, 0, 0, 1};
    float4 m_PostQ{0, 0, 0, 1};
    float4 m_Sgn{1, 1, 1, 1};
    float4 m_LimitMin{-1, -1, -1, 0};
    float4 m_LimitMax{1, 1, 1, 0};
    float m_Length = 0.0f;
    AxesType m_Type = AxesType::SwingTwist;
};

// The axes record of a node, or null when the node has none.
const Axes* GetNodeAxes(const Skeleton& skeleton, int node);

// Channel angles (x twist, y and z swing) to the core rotation of the axes' type, and back.
float4 AnglesToCore(const Axes& axes, float4 angles);
float4 CoreToAngles(const Axes& axes, float4 core);
// The angles that muscle values stand for, and back. A zero limit gives the value 0.
float4 MuscleToAngles(const Axes& axes, float4 values);
float4 AnglesToMuscle(const Axes& axes, float4 angles);

// Sets the rotation of `node` in `pose` from muscle values (lanes x, y, z). A node without axes is left alone.
void MuscleToRotation(const Skeleton& skeleton, SkeletonPose& pose, float4 values, int node);
// The muscle values of the rotation of `node` in `pose`; lane w is 0. Zero for a node without axes.
float4 RotationToMuscle(const Skeleton& skeleton, const SkeletonPose& pose, int node);
// Turns `rotation` by the shortest arc so that the bone's x axis points where it points under `reference`.
float4 ReorientBone(const Skeleton& skeleton, float4 reference, float4 rotation, int node);
} // namespace strovan
