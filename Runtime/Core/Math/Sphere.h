// A bounding sphere. A plain value.
#pragma once

#include "Core/Math/Vector3f.h"

struct Sphere
{
    Vector3f center;
    float radius = 0.0f;
};
