// The limb operations of the human IK: a soft stretch of a limb towards a goal out of reach, and the two-bone solve
// that bends the middle joint and aims the top joint so the limb's end lands on the goal. A limb is three nodes of the
// human skeleton (hip or shoulder, knee or elbow, ankle or wrist). Both work in place on a local and a global pose
// of that skeleton and allocate nothing.
#pragma once

#include "Animation/Strovan/Skeleton.h"

namespace strovan
{
// Lengthens the local translations of middle and end when the goal lies beyond 1 - stretch of the limb's length.
void StretchLimb(int top, int middle, int end, float4 goal, float stretch, SkeletonPose& local,
                 const SkeletonPose& global);
// Bends and aims the limb towards the goal's position; weight 0 keeps the entry rotations, 1 reaches the goal when
// it is within reach. Only the top and middle rotations change. A straight limb keeps its bend, a goal on the top
// node keeps the aim.
void SolveLimb(const Skeleton& skeleton, int top, int middle, int end, const xform& goal, float weight,
               SkeletonPose& local, SkeletonPose& global);
} // namespace strovan
