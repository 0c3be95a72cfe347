// A plane that divides space into an inside, which includes the plane itself, and an outside. A plain value.
#pragma once

#include "Core/Math/Vector3f.h"

struct Plane
{
    // Points to the inside.
    Vector3f normal;
    float distance = 0.0f;

    // Negative outside.
    constexpr float GetDistanceToPoint(const Vector3f& point) const { return Dot(normal, point) + distance; }
};
