// One touching pair of a physics step, as the collision messages carry it. `flipped` tells which side the record is
// shown to while it is delivered: false for side 0, true for side 1. Colliders and rigidbodies are held by instance
// ID, so that one destroyed before delivery reads as none.
#pragma once

#include "Core/Math/Vector3f.h"
#include "Objects/InstanceID.h"

#include <vector>

struct ContactPointRecord
{
    InstanceID collider0 = kNoInstanceID;
    InstanceID collider1 = kNoInstanceID;
    Vector3f point;
    // From side 1 towards side 0.
    Vector3f normal;
};

struct Collision
{
    bool flipped = false;
    InstanceID rigidbody0 = kNoInstanceID;
    InstanceID rigidbody1 = kNoInstanceID;
    InstanceID collider0 = kNoInstanceID;
    InstanceID collider1 = kNoInstanceID;
    // Velocity of side 0 less that of side 1.
    Vector3f relativeVelocity;
    std::vector<ContactPointRecord> points;
};
