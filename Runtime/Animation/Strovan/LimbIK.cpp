#include "Animation/Strovan/LimbIK.h"

#include "Animation/Strovan/Axes.h"
#include "Animation/Strovan/HumanMath.h"

#include <cmath>

namespace strovan
{
namespace
{
// The interior angle at the middle joint of a triangle with sides a, b and the far side c.
float JointAngle(float a, float b, float c)
{
    return std::acos(Clamp((a * a + b * b - c * c) / (2.0f * a * b), -1.0f, 1.0f));
}
} // namespace

void StretchLimb(int top, int middle, int end, float4 goal, float stretch, SkeletonPose& local,
                 const SkeletonPose& global)
{
    if (!(stretch > 0.0f))
        return;
    const float4 pt = global.m_X[top].t;
    const float4 pm = global.m_X[middle].t;
    const float4 pe = global.m_X[end].t;
    const float length = Length3(pm - pt) + Length3(pe - pm);
    const float reach = length > 0.0f ? Length3(goal - pt) / length : 0.0f;
    if (!(reach > 1.0f - stretch))
        return;
    const float k = Clamp((reach - (1.0f - stretch)) / (2.0f * stretch), 0.0f, 1.0f);
    const float factor = 1.0f + stretch * k * k;
    local.m_X[middle].t = local.m_X[middle].t * factor;
    local.m_X[end].t = local.m_X[end].t * factor;
}

void SolveLimb(const Skeleton& skeleton, int top, int middle, int end, const xform& goal, float weight,
               SkeletonPose& local, SkeletonPose& global)
{
    // Above 1 the aim would swing back towards the entry rotation; below 0 it would bend away from the goal.
    const float w = Clamp(weight, 0.0f, 1.0f);
    const float4 topEntry = local.m_X[top].q;
    const float4 middleEntry = local.m_X[middle].q;

    // The middle joint bends in one plane: its first swing goes, its second is eased.
    const float4 values = RotationToMuscle(skeleton, local, middle) * float4(1.0f, 0.0f, 0.9f, 0.0f);
    MuscleToRotation(skeleton, local, values, middle);
    PoseChainLocalToGlobal(skeleton, local, global, end, middle);

    const float4 pt = global.m_X[top].t;
    const float4 pm = global.m_X[middle].t;
    const float4 pe = global.m_X[end].t;
    const float4 target = goal.t;
    const float a = Length3(pm - pt);
    const float b = Length3(pe - pm);
    const float4 axis = Normalize3(Cross3(pm - pt, pe - pm));
    if (a > 0.0f && b > 0.0f && Length3(axis) > 0.0f)
    {
        const float turn = JointAngle(a, b, Length3(pe - pt)) - JointAngle(a, b, Length3(target - pt));
        global.m_X[middle].q = Normalize4(QuatMul(QuatAxisAngle(axis, turn), global.m_X[middle].q));
        PoseChainGlobalToLocal(skeleton, global, local, middle, middle);
    }
    local.m_X[middle].q = QuatNlerp(middleEntry, local.m_X[middle].q, w);

    PoseChainLocalToGlobal(skeleton, local, global, end, middle);
    const float4 aim = QuatFromTo(global.m_X[end].t - pt, target - pt);
    global.m_X[top].q = Normalize4(QuatMul(aim, global.m_X[top].q));
    PoseChainGlobalToLocal(skeleton, global, local, top, top);
    const float4 aimed = local.m_X[top].q;
    const float sigma = SignOf(Dot4(aimed, topEntry));
    const float keep = std::pow(1.0f - w, 4.0f);
    local.m_X[top].q = Normalize4(aimed + (topEntry * sigma - aimed) * keep);
}
} // namespace strovan
