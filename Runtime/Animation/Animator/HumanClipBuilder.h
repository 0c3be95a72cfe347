// What makes a clip a humanoid clip: the names of its human curves (body root, motion, limb goals, the 52 muscle
// values and both hands' finger values) with their entries in the clip's curve index table, and the frames a
// humanoid clip keeps beside its curves: the body and the feet at its start and the change over the whole clip,
// which loop blending and target matching read.
#pragma once

#include "Animation/Animator/RuntimeBuilder.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace strovan
{
// The index-table entry of a human curve name, or -1. Names: "MotionT.x".."MotionQ.w", "RootT.x".."RootQ.w",
// "LeftFootT.x".."RightHandQ.w" (goals: LeftFoot, RightFoot, LeftHand, RightHand), "Muscle.0".."Muscle.51",
// "LeftFinger.0".."LeftFinger.19", "RightFinger.0".."RightFinger.19".
std::int32_t HumanCurveSlot(std::string_view name);
// The name of a muscle value, as HumanCurveSlot reads it.
std::string MuscleCurveName(int muscle);
// Gives every curve of the description that names a human curve its slot.
void AssignHumanCurveSlots(build::ClipDesc& desc);
// Fills the start body, the start feet and the change over the clip from the description's curves.
void FinishHumanClip(ClipMuscleConstant& constant, const build::ClipDesc& desc);
// A humanoid clip record: the curves' slots, the runtime clip, then its human frames. Null when the clip is invalid.
ClipMuscleConstant* BuildHumanClip(memory::Allocator& allocator, build::ClipDesc desc);
} // namespace strovan
