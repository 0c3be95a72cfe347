/*
 * Adjusts a finished skeleton pose in three stages that share a local and a global pose. Each
 * stage writes rotations or positions and then refreshes the global transforms along the affected
 * chain, since the next step measures from them. Looking comes first because turning the spine
 * moves the arms; reaching the goals follows, and the end rotations come last, when the limbs are
 * in place. Missing bones and requests without positive weight are skipped, leaving that part of
 * the pose as it was.
 */
#include "Animation/Strovan/HumanIK.h"

#include "Animation/Strovan/Axes.h"
#include "Animation/Strovan/HumanMath.h"
#include "Animation/Strovan/LimbIK.h"

#include <cmath>
#include <initializer_list>

namespace strovan
{
namespace
{
constexpr float kHalfPi = 1.57079632679f;
// Look directions within a bone's axes frame, not in world space: y for the spine, chest, neck and
// head, negative x for the eyes.
const float4 kBodyLookAxis{0.0f, 1.0f, 0.0f, 0.0f};
const float4 kEyeLookAxis{-1.0f, 0.0f, 0.0f, 0.0f};

// A bone's look frame: its global rotation turned into its axes frame.
float4 LookFrame(const Skeleton& skeleton, const SkeletonPose& global, int node)
{
    const Axes* axes = GetNodeAxes(skeleton, node);
    const float4 post = axes != nullptr ? axes->m_PostQ : kQuatIdentity;
    return Normalize4(QuatMul(global.m_X[node].q, post));
}

// Pulls the target into the cone around the head's look direction that the clamp weight allows.
float4 ClampTarget(float4 origin, float4 lookDirection, float4 target, float clamp)
{
    const float4 toTarget = target - origin;
    const float distance = Length3(toTarget);
    if (!(distance > 0.0f) || !(Length3(lookDirection) > 0.0f))
        return target;
    float4 r = QuatFromTo(lookDirection, toTarget);
    if (r.w < 0.0f)
        r = -r;
    // r.w is the cosine of half the turn, so a clamp of 0.5 lets turns of up to 90 degrees through
    // unchanged, and a higher clamp narrows the cone.
    const float cosLimit = std::cos((1.0f - clamp) * kHalfPi);
    if (r.w < cosLimit && cosLimit > 0.0f)
    {
        // Past the limit the turn shrinks again instead of stopping at the edge. With a clamp of
        // 0.5, a target 120 degrees away is followed by about 75 degrees, and one directly behind
        // gives no turn, so the head does not flip from side to side there.
        const float t = r.w / cosLimit;
        r = Normalize4(float4(r.x * t, r.y * t, r.z * t, cosLimit + (1.0f - t) * (1.0f - cosLimit)));
    }
    return origin + Rotate(r, Normalize3(lookDirection)) * distance;
}

// Turns `node` towards the target as seen from the reference bone, then refreshes the globals down to `tip`.
void TurnTowards(const Skeleton& skeleton, SkeletonPose& local, SkeletonPose& global, int node, int reference,
                 float4 lookAxis, float4 target, float weight, int tip)
{
    if (node < 0 || !(weight > 0.0f))
        return;
    const float4 r = WeightedLookAtRotation(global.m_X[node].t, global.m_X[reference].t,
                                            LookFrame(skeleton, global, reference), lookAxis, target, weight);
    // The turn is made in global space, then converted to the node's local rotation. The globals
    // down to the tip are rebuilt from that, so the next bone sees where the head has moved.
    global.m_X[node].q = Normalize4(QuatMul(r, global.m_X[node].q));
    PoseChainRotationGlobalToLocal(skeleton, global, local, node, node);
    PoseChainLocalToGlobal(skeleton, local, global, tip, node);
}

void LookAt(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    // The x weight is both the switch and the clamp: at zero the whole look-at is skipped,
    // whatever the other weights are.
    const float clamp = Clamp(pose.m_LookAtWeight.x, 0.0f, 1.0f);
    const int head = human.Node(kHead);
    if (!(clamp > 0.0f) || head < 0)
        return;
    const float body = Clamp(pose.m_LookAtWeight.y, 0.0f, 1.0f);
    const float headWeight = Clamp(pose.m_LookAtWeight.z, 0.0f, 1.0f);
    const float eyes = Clamp(pose.m_LookAtWeight.w, 0.0f, 1.0f);
    // Direction and clamped target are taken once, before a bone turns, so every bone aims at the
    // same point.
    const float4 lookDirection = Rotate(LookFrame(skeleton, global, head), kBodyLookAxis);
    const float4 target = ClampTarget(global.m_X[head].t, lookDirection, pose.m_LookAtPosition, clamp);

    const bool hasChest = human.HasBone(kChest);
    // The spine takes half the body weight when a chest follows to continue the turn, and the full
    // weight when it is the last body bone.
    TurnTowards(skeleton, local, global, human.Node(kSpine), head, kBodyLookAxis, target, hasChest ? body * 0.5f : body,
                head);
    TurnTowards(skeleton, local, global, human.Node(kChest), head, kBodyLookAxis, target, body, head);
    // A skeleton without a neck turns its head alone.
    TurnTowards(skeleton, local, global, human.Node(kNeck), head, kBodyLookAxis, target, headWeight * 0.5f, head);
    TurnTowards(skeleton, local, global, head, head, kBodyLookAxis, target, headWeight, head);
    // Eyes turn as a pair or not at all.
    if (human.HasBone(kLeftEye) && human.HasBone(kRightEye))
    {
        for (const int eye : {human.Node(kLeftEye), human.Node(kRightEye)})
        {
            // The turns above refreshed globals down to the head, so each eye must be brought up
            // to date first.
            PoseChainLocalToGlobal(skeleton, local, global, eye, head);
            TurnTowards(skeleton, local, global, eye, eye, kEyeLookAxis, target, eyes, eye);
        }
    }
}

void ReachGoal(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global, int goal)
{
    const HumanGoal& request = pose.m_GoalArray[goal];
    const int top = human.Node(kGoalBones[goal][0]);
    const int middle = human.Node(kGoalBones[goal][1]);
    const int end = human.Node(kGoalBones[goal][2]);
    const int hips = human.Node(kHips);
    if (!(request.m_WeightT > 0.0f) || top < 0 || middle < 0 || end < 0 || hips < 0)
        return;
    const Skeleton& skeleton = *human.m_Skeleton;
    // Looking may have turned the spine, which leaves the arm globals out of date.
    PoseChainLocalToGlobal(skeleton, local, global, end, hips);
    const float w = Clamp(request.m_WeightT, 0.0f, 1.0f);
    const float4 endPosition = global.m_X[end].t;
    // A weight of 0.25 puts the stretch target a quarter of the way from the end bone to the goal.
    const float4 target = endPosition + (request.m_X.t - endPosition) * w;
    const float stretch = (goal <= kRightFootGoal ? human.m_LegStretch : human.m_ArmStretch) * w;
    StretchLimb(top, middle, end, target, stretch, local, global);
    // SolveLimb must start from the stretched limb, so its globals are rebuilt first. It receives
    // the unblended goal together with the raw weight.
    PoseChainLocalToGlobal(skeleton, local, global, end, top);
    SolveLimb(skeleton, top, middle, end, request.m_X, request.m_WeightT, local, global);
}
} // namespace

float4 WeightedLookAtRotation(float4 pivot, float4 origin, float4 frame, float4 lookAxis, float4 target, float w)
{
    const float distance = Length3(target - origin);
    const float4 looked = origin + Rotate(frame, lookAxis) * distance;
    const float4 r = QuatFromTo(looked - pivot, target - pivot);
    // Scaling the imaginary part alone gives the identity at w = 0 and the full turn at w = 1, but
    // is not linear between: half weight on a 90 degree turn gives about 53 degrees.
    return Normalize4(float4(r.x * w, r.y * w, r.z * w, r.w));
}

void SetEndBoneRotation(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global, int goal)
{
    const HumanGoal& request = pose.m_GoalArray[goal];
    const int middle = human.Node(kGoalBones[goal][1]);
    const int end = human.Node(kGoalBones[goal][2]);
    const int hips = human.Node(kHips);
    if (!(request.m_WeightR > 0.0f) || middle < 0 || end < 0 || hips < 0)
        return;
    const Skeleton& skeleton = *human.m_Skeleton;
    const Axes* axes = GetNodeAxes(skeleton, end);
    const float4 post = axes != nullptr ? axes->m_PostQ : kQuatIdentity;
    PoseChainLocalToGlobal(skeleton, local, global, end, hips);

    const float w = request.m_WeightR < 1.0f ? request.m_WeightR : 1.0f;
    // The goal rotation describes the axes frame, so the post rotation is removed to get the
    // bone's own rotation.
    const float4 wanted = QuatMul(request.m_X.q, QuatConj(post));
    global.m_X[end].q = QuatNlerp(global.m_X[end].q, wanted, w);
    PoseChainRotationGlobalToLocal(skeleton, global, local, end, end);

    // The end bone's twist is carried by the middle bone about the middle bone's own axis, so the middle bone keeps
    // its direction and the end keeps the goal's rotation in space whatever the two bones' axes frames are.
    const Axes* middleAxes = GetNodeAxes(skeleton, middle);
    const float4 middlePost = middleAxes != nullptr ? middleAxes->m_PostQ : kQuatIdentity;
    const float4 l = local.m_X[end].q;
    // Seen in the middle bone's axes frame, the twist is the rotation about x, so keeping x and w
    // isolates it.
    const float4 inAxes = QuatMul(QuatMul(QuatConj(middlePost), l), middlePost);
    const float4 twist =
        QuatMul(QuatMul(middlePost, Normalize4(float4(inAxes.x, 0.0f, 0.0f, inAxes.w))), QuatConj(middlePost));
    const float4 middleBefore = local.m_X[middle].q;
    local.m_X[middle].q = ReorientBone(skeleton, middleBefore, Normalize4(QuatMul(middleBefore, twist)), middle);
    // The inverse twist cancels what the middle bone gained: middle * twist * inverse twist * l
    // equals middle * l. The untwisted l was read before either bone was written.
    local.m_X[end].q = Normalize4(QuatMul(QuatConj(twist), l));
    PoseChainLocalToGlobal(skeleton, local, global, end, middle);
}

void HumanIKPass(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                 SkeletonPose& scratch)
{
    (void)scratch;
    LookAt(human, pose, local, global);
    for (int goal = 0; goal < kGoalCount; ++goal)
        ReachGoal(human, pose, local, global, goal);
    for (int goal = 0; goal < kGoalCount; ++goal)
        SetEndBoneRotation(human, pose, local, global, goal);
}
} // namespace strovan
