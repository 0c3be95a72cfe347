/*
 * Converts between a bone's local rotation and its muscle values in two stages, with channel
 * angles in between. Going forward, values become angles, the angles become a core rotation, and
 * the pre- and post-rotations wrap that core; going back, the same wrapping is undone first. Nodes
 * are resolved to their axes through one bounds-checked lookup, and the functions keep no state.
 */
#include "Animation/Strovan/Axes.h"

#include "Animation/Strovan/HumanMath.h"

#include <cmath>

namespace strovan
{
namespace
{
// 0.499999 as the nearest 32-bit float: beyond it the Euler pitch sits at a pole.
constexpr float kEulerPole = 0.4999989867f;
constexpr float kHalfPi = 1.57079632679f;

float4 Twist(float angle)
{
    return float4(std::sin(0.5f * angle), 0.0f, 0.0f, std::cos(0.5f * angle));
}
// The swing is stored as tangents of half angles over a w of 1. Normalizing keeps those ratios,
// which is how CoreToAngles can read y and z back independently.
float4 Swing(float y, float z)
{
    return Normalize4(float4(0.0f, std::tan(0.5f * y), std::tan(0.5f * z), 1.0f));
}
float4 AboutY(float angle)
{
    return float4(0.0f, std::sin(0.5f * angle), 0.0f, std::cos(0.5f * angle));
}
float4 AboutZ(float angle)
{
    return float4(0.0f, 0.0f, std::sin(0.5f * angle), std::cos(0.5f * angle));
}

// Twice the angle whose tangent is n / d, with the quaternion's sign folded so that d is not negative.
float HalfAngleToAngle(float n, float d)
{
    // q and -q are the same rotation, so a negative d flips both signs. This keeps the result
    // within -π to π: (-0.7071, -0.7071) gives 90 degrees, as (0.7071, 0.7071) does.
    if (d < 0.0f)
    {
        n = -n;
        d = -d;
    }
    return 2.0f * std::atan2(n, d);
}

float4 EulerAngles(float4 q)
{
    // t is half the sine of the pitch, so it reaches ±0.5 at the poles. Leaving early there also
    // keeps the argument of asin below inside its domain.
    const float t = q.w * q.y - q.z * q.x;
    if (t > kEulerPole || t < -kEulerPole)
    {
        // At a pole the x and z turns share one axis and cannot be told apart, so the whole turn
        // is given to x and z is set to 0.
        const float ax = std::atan2(2.0f * (q.w * q.x - q.y * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
        return float4(ax, t > 0.0f ? kHalfPi : -kHalfPi, 0.0f, 0.0f);
    }
    const float ax = std::atan2(2.0f * (q.w * q.x + q.y * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    const float ay = std::asin(2.0f * t);
    const float az = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    return float4(ax, ay, az, 0.0f);
}

float Lane(float4 v, int lane)
{
    return lane == 0 ? v.x : (lane == 1 ? v.y : v.z);
}

// angle / limit, the limit chosen by the side the angle lies on; 0 for a zero limit.
float AngleToValue(float angle, float side, float limitMin, float limitMax)
{
    // The minimum is stored as a negative angle and negated here, so the quotient keeps the
    // angle's sign. With limits -0.5 and 1.0, an angle of -0.25 gives -0.5 and an angle of 0.25
    // gives 0.25.
    const float limit = side >= 0.0f ? limitMax : -limitMin;
    return limit != 0.0f ? angle / limit : 0.0f;
}
} // namespace

const Axes* GetNodeAxes(const Skeleton& skeleton, int node)
{
    if (node < 0 || static_cast<std::uint32_t>(node) >= skeleton.m_Count)
        return nullptr;
    const std::int32_t index = skeleton.m_Node[node].m_AxesId;
    if (index < 0 || static_cast<std::uint32_t>(index) >= skeleton.m_AxesCount)
        return nullptr;
    return static_cast<const Axes*>(skeleton.m_AxesArray.Get()) + index;
}

float4 AnglesToCore(const Axes& axes, float4 a)
{
    switch (axes.m_Type)
    {
    case AxesType::TwistSwing:
        return Normalize4(QuatMul(Twist(a.x), Swing(a.y, a.z)));
    case AxesType::Euler:
        // The product order must match EulerAngles, which extracts the angles for z ⊗ y ⊗ x.
        return Normalize4(QuatMul(QuatMul(AboutZ(a.z), AboutY(a.y)), Twist(a.x)));
    case AxesType::SwingTwist:
    default:
        return Normalize4(QuatMul(Swing(a.y, a.z), Twist(a.x)));
    }
}

float4 CoreToAngles(const Axes& axes, float4 core)
{
    if (axes.m_Type == AxesType::Euler)
        return EulerAngles(core);
    // The twist is the rotation about x: for both orders its x and w are the core's own, up to scale.
    float4 twist = float4(core.x, 0.0f, 0.0f, core.w);
    // With x and w both zero, as in a half-turn swing, the twist is undefined and identity is used
    // instead of dividing by zero.
    twist = Dot4(twist, twist) > 0.0f ? Normalize4(twist) : float4(0, 0, 0, 1);
    // The inverse twist has to be applied on the side where AnglesToCore put the twist, otherwise
    // part of it would remain in the swing.
    const float4 swing =
        axes.m_Type == AxesType::TwistSwing ? QuatMul(QuatConj(twist), core) : QuatMul(core, QuatConj(twist));
    return float4(HalfAngleToAngle(twist.x, twist.w), HalfAngleToAngle(swing.y, swing.w),
                  HalfAngleToAngle(swing.z, swing.w), 0.0f);
}

float4 MuscleToAngles(const Axes& axes, float4 v)
{
    if (axes.m_Type == AxesType::Euler)
        return float4(v.x, v.y, v.z, 0.0f);
    float angles[3];
    for (int lane = 0; lane < 3; ++lane)
    {
        const float value = Lane(v, lane);
        // The side is chosen by the value before m_Sgn is applied. With sign -1 and maximum 1.0,
        // the value 0.25 uses the maximum and becomes the angle -0.25.
        const float limit = value >= 0.0f ? Lane(axes.m_LimitMax, lane) : -Lane(axes.m_LimitMin, lane);
        angles[lane] = Lane(axes.m_Sgn, lane) * value * limit;
    }
    return float4(angles[0], angles[1], angles[2], 0.0f);
}

float4 AnglesToMuscle(const Axes& axes, float4 a)
{
    float values[3];
    for (int lane = 0; lane < 3; ++lane)
    {
        const float angle = Lane(a, lane);
        const float lo = Lane(axes.m_LimitMin, lane);
        const float hi = Lane(axes.m_LimitMax, lane);
        if (axes.m_Type == AxesType::Euler)
        {
            values[lane] = AngleToValue(angle, angle, lo, hi);
            continue;
        }
        // The forward conversion picked the limit by the value's side, which is the side of sign × angle.
        const float sign = Lane(axes.m_Sgn, lane);
        const float value = AngleToValue(angle, sign * angle, lo, hi);
        values[lane] = sign != 0.0f ? value / sign : 0.0f;
    }
    return float4(values[0], values[1], values[2], 0.0f);
}

void MuscleToRotation(const Skeleton& skeleton, SkeletonPose& pose, float4 values, int node)
{
    const Axes* axes = GetNodeAxes(skeleton, node);
    // A non-null result proves that node is not negative, so the cast is sound. The pose is
    // checked separately because it may hold fewer nodes than the skeleton.
    if (axes == nullptr || static_cast<std::uint32_t>(node) >= pose.m_Count)
        return;
    const float4 core = AnglesToCore(*axes, MuscleToAngles(*axes, values));
    pose.m_X[node].q = Normalize4(QuatMul(QuatMul(axes->m_PreQ, core), QuatConj(axes->m_PostQ)));
}

float4 RotationToMuscle(const Skeleton& skeleton, const SkeletonPose& pose, int node)
{
    const Axes* axes = GetNodeAxes(skeleton, node);
    if (axes == nullptr || static_cast<std::uint32_t>(node) >= pose.m_Count)
        return float4(0, 0, 0, 0);
    // Solves rotation = pre ⊗ core ⊗ conj(post) for the core by multiplying with the inverse of
    // each outer factor on its own side.
    const float4 core = Normalize4(QuatMul(QuatMul(QuatConj(axes->m_PreQ), pose.m_X[node].q), axes->m_PostQ));
    return AnglesToMuscle(*axes, CoreToAngles(*axes, core));
}

float4 ReorientBone(const Skeleton& skeleton, float4 reference, float4 rotation, int node)
{
    const Axes* axes = GetNodeAxes(skeleton, node);
    const float4 post = axes != nullptr ? axes->m_PostQ : float4(0, 0, 0, 1);
    // Multiplying by the post-rotation leaves pre ⊗ core, whose x axis is the bone's direction. A
    // node without axes uses its plain local x axis.
    const float4 a = Rotate(Normalize4(QuatMul(reference, post)), float4(1, 0, 0, 0));
    const float4 b = Rotate(Normalize4(QuatMul(rotation, post)), float4(1, 0, 0, 0));
    return Normalize4(QuatMul(QuatFromTo(b, a), rotation));
}
} // namespace strovan
