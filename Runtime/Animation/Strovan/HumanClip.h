// Evaluates one clip of a humanoid at a state time: the clip's human pose relative to the character's motion frame
// (the ground projection of the body, turned only about the vertical axis), the root motion since the previous
// time, the feet at the previous time and a requested target at a target time. Loop blending, mirroring and the
// clip's keep-original and height-from-feet options apply here. Keeps nothing between calls; allocates nothing.
#pragma once

#include "Animation/Strovan/RuntimeMemory.h"

namespace strovan
{
void EvaluateHumanClip(const ClipMuscleConstant& constant, const ClipInput& input, ClipOutput& output,
                       ClipWorkspace& workspace);
} // namespace strovan
