/*
 * Evaluates a non-human clip in two parts: its animated values at the current time, and the root
 * motion of its motion transform between the previous and the current time. The second part
 * projects both samples and the clip's start and stop onto one reference, so that their
 * differences are comparable. It then reduces the difference to a translation and a turn about the
 * vertical axis.
 */
#include "Animation/Strovan/AvatarSteps.h"
#include "Animation/Strovan/ClipSampling.h"

#include <cmath>
#include <initializer_list>

namespace strovan
{
namespace
{
xform UnitScaled(xform x)
{
    x.s = kUnitScale;
    return x;
}
} // namespace

void EvaluateClipValues(const ClipMuscleConstant& constant, const ClipInput& input, ClipOutput& output,
                        ClipWorkspace& workspace)
{
    // Stored before the null checks, so the output has its time even when nothing is sampled.
    const float n = ClipNormalizedTime(constant, input, input.time);
    output.normalizedTime = n;
    const Clip* clip = constant.m_Clip.Get();
    if (clip == nullptr || workspace.m_Memory == nullptr || output.values == nullptr ||
        output.values->m_Values == nullptr)
        return;
    SampleClip(*clip, ClipTime(constant, n), *workspace.m_Memory, *output.values->m_Values);
}

void EvaluateGenericClipMotion(const ClipMuscleConstant& constant, const ClipInput& input, ClipOutput& output,
                               ClipWorkspace& workspace)
{
    output.deltaX = xform{};
    output.motionX = xform{};
    // A clip without a motion transform leaves both start and stop outputs untouched.
    if (constant.m_IndexArray[kMotionSlot] == -1)
        return;
    const float np = ClipNormalizedTime(constant, input, input.previousTime);
    const float nc = ClipNormalizedTime(constant, input, input.time);
    xform p;
    xform c;
    SampleClipMotionX(p, constant, workspace, ClipTime(constant, np));
    SampleClipMotionX(c, constant, workspace, ClipTime(constant, nc));
    const xform& reference = constant.m_MotionStartX;
    p = ProjectMotion(constant, p, reference);
    c = ProjectMotion(constant, c, reference);
    const xform s = ProjectMotion(constant, constant.m_MotionStartX, reference);
    xform e = ProjectMotion(constant, constant.m_MotionStopX, reference);
    for (xform* x : {&p, &c, &e})
    {
        if (constant.m_LoopBlendOrientation)
            x->q = s.q;
        if (constant.m_LoopBlendPositionY)
            x->t.y = s.t.y;
        if (constant.m_LoopBlendPositionXZ)
        {
            x->t.x = s.t.x;
            x->t.z = s.t.z;
        }
    }
    output.motionX = c;
    output.motionStartX = s;
    output.motionStopX = e;

    xform d;
    if (constant.m_LoopBlend)
    {
        // A step over half a cycle counts as a wrap. From 0.9 to 0.1 the motion runs from p to the
        // stop, then from the start to c.
        if (std::fabs(nc - np) <= 0.5f)
            d = nc == np ? xform{} : XformInvMul(p, c);
        else if (nc >= np)
            d = XformMul(XformInvMul(p, s), XformInvMul(UnitScaled(e), c));
        else
            d = XformMul(XformInvMul(p, e), XformInvMul(UnitScaled(s), c));
    }
    else
        d = input.previousTime == input.time ? xform{} : XformInvMul(p, c);

    // Dividing by w and normalising (0, y/w, 0, 1) keeps just the vertical turn. A half turn has w
    // = 0, hence the tiny substitute.
    const float w = d.q.w != 0.0f ? d.q.w : 1.0e-6f;
    float y = d.q.y / w;
    xform delta;
    delta.t = d.t;
    if (constant.m_LoopBlendPositionY)
        delta.t.y = 0.0f;
    if (constant.m_LoopBlendPositionXZ)
    {
        delta.t.x = 0.0f;
        delta.t.z = 0.0f;
    }
    if (constant.m_LoopBlendOrientation)
        y = 0.0f;
    delta.q = Normalize4({0.0f, y, 0.0f, 1.0f});
    delta.s = kUnitScale;
    output.deltaX = delta;
}
} // namespace strovan
