// One force source of the world as the external-forces module sees it during one step: a copy made on the main
// thread, so that the update job never reads scene objects.
#pragma once

#include "Core/Math/Vector3f.h"

#include <cstdint>

struct alignas(16) ForceSource
{
    enum Kind : std::int32_t
    {
        kDirectional = 0,
        kSpherical = 1,
    };

    // World space.
    Vector3f position;
    // The source's own z axis, in world space.
    Vector3f forward;
    std::int32_t kind = kDirectional;
    float radius = 0.0f;
    // The main strength with its pulse at the time of the copy.
    float strength = 0.0f;
};
