// Turns a human pose into a pose of the human's own skeleton: each human bone takes the rotation its muscle values
// describe, the fingers theirs, and the hips are hung under the body root so that the skeleton's body root is the
// pose's root. The root and the limb goals are brought into the character's space for the IK that follows.
#pragma once

#include "Animation/Strovan/Human.h"

namespace strovan
{
// Moves the muscle values of a missing neck, chest or shoulder onto the bone next to it, in place.
void FoldMissingBoneMuscles(const Human& human, HumanPose& pose);
// The local rotation of one human bone (1 to 23) from the pose's muscle values; nothing for a missing bone.
void HumanBoneToSkeleton(const Human& human, const HumanPose& pose, SkeletonPose& local, int bone);
// Every human bone but the hips, then the fingers of each hand the human has.
void HumanBonesToSkeleton(const Human& human, const HumanPose& pose, SkeletonPose& local);
// The whole step. `muscleSource`, when given, supplies the goals and then the final muscle values; `x` is the
// character's space. `outPose` receives the root and goals in that space; `local` the result; `global` is scratch.
void HumanPoseToSkeleton(const Human& human, const HumanPose& pose, const HumanPose* muscleSource, const xform& x,
                         HumanPose& outPose, SkeletonPose& local, SkeletonPose& global);
} // namespace strovan
