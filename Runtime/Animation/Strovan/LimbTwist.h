// Spreads the twist of each upper limb segment into the segment below it, so that a skin twisted at one joint does
// not collapse. A segment keeps a set fraction of its twist about its own axis; the rest moves into its child, and
// the child and everything below keep their orientation in space. Rotations only; works in place.
#pragma once

#include "Animation/Strovan/Human.h"

namespace strovan
{
// The eight segment steps, lower segment first within each limb, with the human's twist factors.
void DistributeLimbTwist(const Human& human, SkeletonPose& local, SkeletonPose& global);
// One step: `bone` keeps the fraction `factor` of its twist and `child` takes the rest.
void DistributeTwist(const Human& human, SkeletonPose& local, SkeletonPose& global, int bone, int child, float factor);
} // namespace strovan
