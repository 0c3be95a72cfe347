/*
 * Reduces a skeleton's global pose to one body transform: a mass-weighted mean of body part
 * centres for the position, and a frame built from the upper legs and upper arms for the rotation.
 * ComputeBodyRoot drives the work, asking BodyPartCentre about each bone the human has and
 * BodyOrientation once. Both read joints through one lookup, which gives the origin for a bone
 * whose node lies outside the pose. No state is kept between calls.
 */
#include "Animation/Strovan/Human.h"
#include "Animation/Strovan/HumanMath.h"

#include <algorithm>

namespace strovan
{
namespace
{
constexpr float kThird = 0.33333334f;

float4 P(const Human& human, const SkeletonPose& global, int bone)
{
    const int node = human.Node(bone);
    return node >= 0 && static_cast<std::uint32_t>(node) < global.m_Count ? global.m_X[node].t : float4(0, 0, 0, 0);
}

// The unit quaternion of the rotation whose matrix has the columns x, y and z.
float4 MatrixToQuaternion(float4 x, float4 y, float4 z)
{
    const float m00 = x.x, m10 = x.y, m20 = x.z;
    const float m01 = y.x, m11 = y.y, m21 = y.z;
    const float m02 = z.x, m12 = z.y, m22 = z.z;
    const float trace = m00 + m11 + m22;
    float4 q;
    // Picks the largest quaternion component to divide by, which keeps s well away from zero. A
    // half turn about y has the diagonal (-1, 1, -1) and trace -1, so the m11 branch runs with s =
    // 4 and gives y = 1.
    if (trace > m00 && trace > m11 && trace > m22)
    {
        const float s = 2.0f * std::sqrt(1.0f + trace);
        q = float4((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s);
    }
    else if (m00 >= m11 && m00 >= m22)
    {
        // Rounding can push the sum just below zero, hence the max before the root; a zero s
        // yields the identity instead of a division by zero.
        const float s = 2.0f * std::sqrt(std::max(1.0f + m00 - m11 - m22, 0.0f));
        q = s > 0.0f ? float4(0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s) : float4(0, 0, 0, 1);
    }
    else if (m11 >= m22)
    {
        const float s = 2.0f * std::sqrt(std::max(1.0f + m11 - m00 - m22, 0.0f));
        q = s > 0.0f ? float4((m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s) : float4(0, 0, 0, 1);
    }
    else
    {
        const float s = 2.0f * std::sqrt(std::max(1.0f + m22 - m00 - m11, 0.0f));
        q = s > 0.0f ? float4((m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s) : float4(0, 0, 0, 1);
    }
    return Normalize4(q);
}
} // namespace

float4 BodyPartCentre(const Human& human, const SkeletonPose& global, int bone)
{
    auto p = [&](int k) { return P(human, global, k); };
    switch (bone)
    {
    case kHips:
        return Scale(Add(Add(p(kLeftUpperLeg), p(kRightUpperLeg)), p(kSpine)), kThird);
    case kLeftUpperLeg:
    case kRightUpperLeg:
    case kLeftLowerLeg:
    case kRightLowerLeg:
    case kLeftShoulder:
    case kRightShoulder:
    case kLeftUpperArm:
    case kRightUpperArm:
    case kLeftLowerArm:
    case kRightLowerArm:
        // Holds only while the bone ids alternate left and right, so that bone + 2 is the next
        // joint on the same side.
        return Scale(Add(p(bone), p(bone + 2)), 0.5f);
    case kSpine:
        if (human.HasBone(kChest))
            return Scale(Add(p(kSpine), p(kChest)), 0.5f);
        // The weights 0.1 + 0.45 + 0.45 sum to 1: a spine at height 1.0 and arms at 1.4 give 1.36.
        return Add(Scale(p(kSpine), 0.1f), Scale(Add(p(kLeftUpperArm), p(kRightUpperArm)), 0.45f));
    case kChest:
        if (human.HasBone(kNeck) && human.HasBone(kLeftShoulder) && human.HasBone(kRightShoulder))
            return Scale(Add(Add(p(kChest), p(kNeck)), Add(p(kLeftShoulder), p(kRightShoulder))), 0.25f);
        return Scale(Add(Add(p(kChest), p(kLeftUpperArm)), p(kRightUpperArm)), kThird);
    case kNeck:
        return Scale(Add(p(kNeck), p(kHead)), 0.5f);
    default:
        return p(bone);
    }
}

float4 BodyOrientation(const Human& human, const SkeletonPose& global)
{
    auto p = [&](int k) { return P(human, global, k); };
    const float4 hips = Scale(Add(p(kLeftUpperLeg), p(kRightUpperLeg)), 0.5f);
    const float4 arms = Scale(Add(p(kLeftUpperArm), p(kRightUpperArm)), 0.5f);
    float4 up = Normalize3(Sub(arms, hips));
    if (Length3(up) == 0.0f)
        up = float4(0, 1, 0, 0);
    const float4 right =
        Normalize3(Add(Sub(p(kRightUpperLeg), p(kLeftUpperLeg)), Sub(p(kRightUpperArm), p(kLeftUpperArm))));
    float4 forward = Normalize3(Cross3(right, up));
    // The cross product vanishes when right is missing or parallel to up. The x axis then stands
    // in for right, and z is the last resort when up itself lies along x.
    if (Length3(forward) == 0.0f)
        forward = Normalize3(Cross3(float4(1, 0, 0, 0), up));
    if (Length3(forward) == 0.0f)
        forward = float4(0, 0, 1, 0);
    // The right vector need not be perpendicular to up, so the side axis is rebuilt to make the
    // three columns orthonormal.
    const float4 side = Cross3(up, forward);
    const float4 body = MatrixToQuaternion(side, up, forward);
    // Removes the rotation of m_RootX, so a pose whose body frame equals it gives the identity.
    return Normalize4(QuatMul(body, QuatConj(human.m_RootX.q)));
}

xform ComputeBodyRoot(const Human& human, const SkeletonPose& global)
{
    float total = 0.0f;
    float4 weighted = float4(0, 0, 0, 0);
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
    {
        if (!human.HasBone(bone))
            continue;
        total += human.m_HumanBoneMass[bone];
        weighted = Add(weighted, Scale(BodyPartCentre(human, global, bone), human.m_HumanBoneMass[bone]));
    }
    xform root;
    // Dividing by the total means the masses need not sum to 1. A zero or non-finite total falls
    // back to the hips position.
    root.t = total != 0.0f && std::isfinite(total) ? Scale(weighted, 1.0f / total) : P(human, global, kHips);
    root.q = BodyOrientation(human, global);
    root.s = float4(1, 1, 1, 1);
    return root;
}
} // namespace strovan
