// The IK pass of a humanoid: after the human pose has become a skeleton pose, it turns spine, chest, neck, head and
// eyes towards the look-at target, pulls the four limbs to their goals and sets the end bones' rotations, each by
// its request's weight. Works in place on a local and a global pose of the human skeleton; keeps no state.
#pragma once

#include "Animation/Strovan/Human.h"

namespace strovan
{
// The rotation, weighted by w, that turns the point looked at along `lookAxis` in `frame` from `origin` (at the
// target's distance) towards `target`, seen from `pivot`. The identity when a direction has no length.
float4 WeightedLookAtRotation(float4 pivot, float4 origin, float4 frame, float4 lookAxis, float4 target, float w);
// The end bone of goal `goal` takes the goal rotation by its rotation weight; its twist moves into the middle bone.
void SetEndBoneRotation(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global, int goal);
// Look-at first, then the four limb chains, then the four end rotations.
void HumanIKPass(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                 SkeletonPose& scratch);
} // namespace strovan
