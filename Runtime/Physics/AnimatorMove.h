// The root motion that an animator hands to a rigidbody on its game object with "OnAnimatorMoveBuiltin". The
// receiver sets `handled`, so that the motion is applied once.
#pragma once

#include "Core/Math/Quaternionf.h"
#include "Core/Math/Vector3f.h"

struct AnimatorMove
{
    Vector3f deltaPosition;
    Quaternionf targetRotation = Quaternionf::kIdentity;
    // 1 keeps the body's own vertical velocity under gravity; 0 takes the animation's.
    float gravityWeight = 1.0f;
    bool handled = false;
};
