// A half-line: an origin and a unit direction. A plain value.
#pragma once

#include "Core/Math/Vector3f.h"

struct Ray
{
    Vector3f origin;
    Vector3f direction{0.0f, 0.0f, 1.0f};
};
