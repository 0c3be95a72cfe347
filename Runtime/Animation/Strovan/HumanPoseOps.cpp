/*
 * Operates on whole human poses, treating each as five transforms (root, then the four goals) plus
 * 92 muscle and finger values. TransformOf reaches the transforms by index and the ForEach helpers
 * reach the values, so most operations supply one rule for each kind. Override and additive change
 * a pose in place under a mask, while a blend accumulates weighted poses from an empty sum and
 * normalises the rotations last. The bone table sets the muscle numbering that mirroring and the
 * leg test rely on.
 */
#include "Animation/Strovan/HumanPoseOps.h"

#include "Animation/Strovan/HumanMath.h"

#include <bit>
#include <utility>

namespace strovan
{
// Within a bone the numbers run against the lanes: the spine's x, y and z take values 2, 1 and 0.
// Values 0-17 belong to trunk, head, eyes and jaw, 18-25 and 26-33 to the left and right leg,
// 34-42 and 43-51 to the left and right arm. Mirroring, folding and the leg test hard-code these
// ranges, so a renumbering has to reach them too.
const std::int32_t kBoneMuscleIndex[kHumanBoneCount][3] = {
    {-1, -1, -1}, {20, 19, 18}, {28, 27, 26}, {22, -1, 21}, {30, -1, 29}, {-1, 24, 23}, {-1, 32, 31}, {2, 1, 0},
    {5, 4, 3},    {8, 7, 6},    {11, 10, 9},  {-1, 35, 34}, {-1, 44, 43}, {38, 37, 36}, {47, 46, 45}, {40, -1, 39},
    {49, -1, 48}, {-1, 42, 41}, {-1, 51, 50}, {-1, -1, 25}, {-1, -1, 33}, {-1, 13, 12}, {-1, 15, 14}, {-1, 17, 16},
};

const int kGoalBones[kGoalCount][3] = {
    {kLeftUpperLeg, kLeftLowerLeg, kLeftFoot},
    {kRightUpperLeg, kRightLowerLeg, kRightFoot},
    {kLeftUpperArm, kLeftLowerArm, kLeftHand},
    {kRightUpperArm, kRightLowerArm, kRightHand},
};

namespace
{
constexpr int kTransformCount = 1 + kGoalCount;

// Index 0 is the root and 1 to 4 are goals 0 to 3; index 3 is thus the left hand goal.
xform& TransformOf(HumanPose& pose, int index)
{
    return index == 0 ? pose.m_RootX : pose.m_GoalArray[index - 1].m_X;
}
const xform& TransformOf(const HumanPose& pose, int index)
{
    return index == 0 ? pose.m_RootX : pose.m_GoalArray[index - 1].m_X;
}
// Uses the same index as TransformOf: 0 gives bit 0, 1 gives bit 53 and 4 gives bit 56.
int TransformBit(int index)
{
    return index == 0 ? kMaskRoot : kMaskGoal + index - 1;
}

// Calls f(out, a, b) for every body and finger value of the three poses.
template <class F>
void ForEachValue(HumanPose& out, const HumanPose& a, const HumanPose& b, F f)
{
    // Each call touches a single position, so out may be the same record as a or b.
    for (int i = 0; i < kBodyDoFCount; ++i)
        f(out.m_DoFArray[i], a.m_DoFArray[i], b.m_DoFArray[i]);
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        f(out.m_LeftHandPose.m_DoFArray[i], a.m_LeftHandPose.m_DoFArray[i], b.m_LeftHandPose.m_DoFArray[i]);
        f(out.m_RightHandPose.m_DoFArray[i], a.m_RightHandPose.m_DoFArray[i], b.m_RightHandPose.m_DoFArray[i]);
    }
}

// Calls f(part value in pose, part value in layer) for every value whose mask bit is set.
template <class F>
void ForEachMaskedValue(HumanPose& pose, const HumanPose& layer, const HumanPoseMask& mask, F f)
{
    for (int i = 0; i < kBodyDoFCount; ++i)
        if (mask.Has(kMaskDoF + i))
            f(pose.m_DoFArray[i], layer.m_DoFArray[i]);
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        // One bit covers all twenty finger values of a hand; single fingers cannot be masked.
        if (mask.Has(kMaskLeftHand))
            f(pose.m_LeftHandPose.m_DoFArray[i], layer.m_LeftHandPose.m_DoFArray[i]);
        if (mask.Has(kMaskRightHand))
            f(pose.m_RightHandPose.m_DoFArray[i], layer.m_RightHandPose.m_DoFArray[i]);
    }
}

// The start value of a blend: translations and rotations are summed from 0, scales multiplied from
// 1. The all-zero rotation becomes usable only once the blend has normalised it.
xform ZeroSum()
{
    xform x;
    x.t = float4(0, 0, 0, 0);
    x.q = float4(0, 0, 0, 0);
    x.s = float4(1, 1, 1, 1);
    return x;
}

// P + (L - P) · w on translations, sign-aligned normalised interpolation of rotations, geometric scales.
xform InterpolateXform(const xform& p, const xform& l, float w)
{
    xform r;
    r.t = Add(p.t, Scale(Sub(l.t, p.t), w));
    r.q = QuatNlerp(p.q, l.q, w);
    // Scales 1 and 4 at weight 0.5 give 1 · 2 = 2. Powers need a non-negative base, hence the
    // absolute values; the sign is taken from p alone.
    r.s = float4(SignOf(p.s.x) * std::pow(std::fabs(p.s.x), 1 - w) * std::pow(std::fabs(l.s.x), w),
                 SignOf(p.s.y) * std::pow(std::fabs(p.s.y), 1 - w) * std::pow(std::fabs(l.s.y), w),
                 SignOf(p.s.z) * std::pow(std::fabs(p.s.z), 1 - w) * std::pow(std::fabs(l.s.z), w),
                 SignOf(p.s.w) * std::pow(std::fabs(p.s.w), 1 - w) * std::pow(std::fabs(l.s.w), w));
    return r;
}

// Reflects across the plane x = 0: the translation's x flips, and so do the rotation's y and z,
// while turns about x keep their sense.
void MirrorXform(xform& x)
{
    x.t.x = -x.t.x;
    x.q.y = -x.q.y;
    x.q.z = -x.q.z;
}
} // namespace

void HumanPoseConstruct(HumanPose& pose)
{
    pose = HumanPose{};
}

void HumanPoseClearDoF(HumanPose& pose)
{
    for (float& value : pose.m_DoFArray)
        value = 0.0f;
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = 0.0f;
        pose.m_RightHandPose.m_DoFArray[i] = 0.0f;
    }
}

void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool musclesOnly)
{
    // With musclesOnly the destination keeps its own root and goals, which the retarget step
    // relies on.
    if (!musclesOnly)
        for (int k = 0; k < kTransformCount; ++k)
            TransformOf(destination, k) = TransformOf(source, k);
    ForEachValue(destination, source, source, [](float& out, float a, float) { out = a; });
}

void HumanPoseCopyMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask)
{
    if (IsFullMask(mask))
    {
        HumanPoseCopy(destination, source, false);
        return;
    }
    // A part outside the mask is reset to identity or 0, not left as it was; HumanPoseOverride, by
    // contrast, leaves such parts alone.
    for (int k = 0; k < kTransformCount; ++k)
        TransformOf(destination, k) = mask.Has(TransformBit(k)) ? TransformOf(source, k) : xform{};
    for (int i = 0; i < kBodyDoFCount; ++i)
        destination.m_DoFArray[i] = mask.Has(kMaskDoF + i) ? source.m_DoFArray[i] : 0.0f;
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        destination.m_LeftHandPose.m_DoFArray[i] = mask.Has(kMaskLeftHand) ? source.m_LeftHandPose.m_DoFArray[i] : 0.0f;
        destination.m_RightHandPose.m_DoFArray[i] =
            mask.Has(kMaskRightHand) ? source.m_RightHandPose.m_DoFArray[i] : 0.0f;
    }
}

void HumanPoseAdd(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    for (int k = 0; k < kTransformCount; ++k)
        TransformOf(out, k) = XformMul(TransformOf(a, k), TransformOf(b, k));
    ForEachValue(out, a, b, [](float& o, float x, float y) { o = x + y; });
}

void HumanPoseSub(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    for (int k = 0; k < kTransformCount; ++k)
    {
        const xform& x = TransformOf(a, k);
        const xform& y = TransformOf(b, k);
        xform r;
        // Expresses a in the frame of b, inverse(b) · a, with the scale dropped to 1. The result
        // is built in r because out may be a or b, whose translation and rotation are both still
        // being read.
        r.t = Rotate(QuatConj(y.q), Sub(x.t, y.t));
        r.q = Normalize4(QuatMul(QuatConj(y.q), x.q));
        r.s = float4(1, 1, 1, 1);
        TransformOf(out, k) = r;
    }
    ForEachValue(out, a, b, [](float& o, float x, float y) { o = x - y; });
}

void HumanPoseWeight(HumanPose& out, const HumanPose& in, float weight)
{
    for (int k = 0; k < kTransformCount; ++k)
        TransformOf(out, k) = XformWeight(TransformOf(in, k), weight);
    ForEachValue(out, in, in, [weight](float& o, float x, float) { o = weight * x; });
}

void HumanPoseMirror(HumanPose& pose)
{
    constexpr float kBodySigns[6] = {1, -1, -1, 1, -1, -1};
    constexpr float kHeadSigns[12] = {1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
    // The trunk and head values driving a z lane keep their sign; those driving x or y lanes flip.
    for (int i = 0; i < 6; ++i)
        pose.m_DoFArray[i] *= kBodySigns[i];
    for (int i = 0; i < 12; ++i)
        pose.m_DoFArray[6 + i] *= kHeadSigns[i];
    // Limb values change sides without a sign change: first nine arm values, then eight leg
    // values.
    for (int j = 0; j < 9; ++j)
        std::swap(pose.m_DoFArray[34 + j], pose.m_DoFArray[43 + j]);
    for (int j = 0; j < 8; ++j)
        std::swap(pose.m_DoFArray[18 + j], pose.m_DoFArray[26 + j]);
    // Only the transforms trade places; the goal weights stay with their index.
    std::swap(pose.m_GoalArray[kLeftFootGoal].m_X, pose.m_GoalArray[kRightFootGoal].m_X);
    std::swap(pose.m_GoalArray[kLeftHandGoal].m_X, pose.m_GoalArray[kRightHandGoal].m_X);
    for (int k = 0; k < kGoalCount; ++k)
    {
        xform& x = pose.m_GoalArray[k].m_X;
        MirrorXform(x);
        // A half turn about the goal's own y axis for feet, z axis for hands, applied on the right
        // after the reflection.
        const float4 turn = k < kLeftHandGoal ? float4(0, 1, 0, 0) : float4(0, 0, 1, 0);
        x.q = Normalize4(QuatMul(x.q, turn));
    }
    MirrorXform(pose.m_RootX);
    for (int i = 0; i < kHandDoFCount; ++i)
        std::swap(pose.m_LeftHandPose.m_DoFArray[i], pose.m_RightHandPose.m_DoFArray[i]);
}

void HumanPoseBlend(HumanPose& out, HumanPose* const* poses, const float* weights, std::uint32_t count)
{
    // out is cleared before any input is read, so it must not be one of the poses.
    for (int k = 0; k < kTransformCount; ++k)
        TransformOf(out, k) = ZeroSum();
    ForEachValue(out, out, out, [](float& o, float, float) { o = 0.0f; });
    float sum = 0.0f;
    for (std::uint32_t n = 0; n < count; ++n)
    {
        const HumanPose& pose = *poses[n];
        const float w = weights[n];
        sum += w;
        ForEachValue(out, out, pose, [w](float& o, float, float v) { o += w * v; });
        for (int k = 0; k < kTransformCount; ++k)
        {
            xform& o = TransformOf(out, k);
            const xform& x = TransformOf(pose, k);
            o.t = Add(o.t, Scale(x.t, w));
            // q and -q are the same rotation, so a pose lying opposite to the sum so far is
            // subtracted; otherwise the two would cancel.
            o.q = Add(o.q, Scale(x.q, Dot4(o.q, x.q) < 0.0f ? -w : w));
            o.s = float4(o.s.x * PowLane(x.s.x, w), o.s.y * PowLane(x.s.y, w), o.s.z * PowLane(x.s.z, w),
                         o.s.w * PowLane(x.s.w, w));
        }
    }
    // Weights short of 1 are made up with the identity rotation: a single pose at 0.25 gives 0.25
    // · q + 0.75 · identity, normalised. Translations and values need no such step, as their
    // missing share is 0. With no poses, each rotation ends as identity.
    const float residue = Clamp(1.0f - sum, 0.0f, 1.0f);
    for (int k = 0; k < kTransformCount; ++k)
    {
        xform& o = TransformOf(out, k);
        o.q = Normalize4(Add(o.q, float4(0, 0, 0, residue)));
    }
}

void HumanPoseOverride(HumanPose& pose, const HumanPose& layer, float weight, const HumanPoseMask& mask)
{
    // Written as a negated comparison so that a NaN weight also leaves the pose unchanged.
    if (!(weight > 0.0f))
        return;
    const bool whole = weight >= 1.0f;
    for (int k = 0; k < kTransformCount; ++k)
    {
        if (!mask.Has(TransformBit(k)))
            continue;
        xform& p = TransformOf(pose, k);
        p = whole ? TransformOf(layer, k) : InterpolateXform(p, TransformOf(layer, k), weight);
    }
    // From 0.2 towards 0.6 at weight 0.25 gives 0.15 + 0.15 = 0.3; from weight 1 on, the layer's
    // value is taken exactly.
    ForEachMaskedValue(pose, layer, mask,
                       [whole, weight](float& p, float l) { p = whole ? l : p * (1.0f - weight) + l * weight; });
}

void HumanPoseAdditive(HumanPose& pose, const HumanPose& layer, float weight, const HumanPoseMask& mask)
{
    if (!(weight > 0.0f))
        return;
    // The weighted layer is multiplied on the right, so it acts in the pose's own frame. The
    // weight has no upper limit here.
    for (int k = 0; k < kTransformCount; ++k)
        if (mask.Has(TransformBit(k)))
            TransformOf(pose, k) = XformMul(TransformOf(pose, k), XformWeight(TransformOf(layer, k), weight));
    ForEachMaskedValue(pose, layer, mask, [weight](float& p, float l) { p += weight * l; });
}

bool HumanMaskHasBothLegs(const HumanPoseMask& mask)
{
    // Muscle values 18 to 33 sit at bits 19 to 34, toes included; the foot goal bits are not
    // consulted.
    for (int bit = kMaskDoF + 18; bit <= kMaskDoF + 33; ++bit)
        if (!mask.Has(bit))
            return false;
    return true;
}

float4 GetGoalAxisRotation(int goal)
{
    const float h = std::bit_cast<float>(0x3F3504F7u);
    switch (goal)
    {
    case kLeftFootGoal:
    case kRightFootGoal:
        return float4(0.5f, -0.5f, 0.5f, 0.5f);
    case kLeftHandGoal:
        return float4(h, 0.0f, h, 0.0f);
    // The right hand, and also any index outside the four goals.
    default:
        return float4(0.0f, h, 0.0f, h);
    }
}
} // namespace strovan
