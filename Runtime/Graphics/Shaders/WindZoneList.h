// The one process-wide list of the running scene's wind zones, read once a frame by the particle systems that feel
// external forces. Nothing in the engine adds a zone yet, so the list stays empty; whatever joins it offers what the
// reader takes: a transform, two settings passed on as they are (the kind of zone and its radius) and the strength
// with its pulse. The list is empty at start-up and unlinks what it still holds at exit, leaving the zones alone.
// Main thread only; it has no lock.
#pragma once

#include "Core/Containers/List.h"

#include <cstdint>

class Transform;

struct WindZone
{
    enum Mode : std::int32_t
    {
        kDirectional = 0,
        kSpherical = 1,
    };

    const Transform* transform = nullptr;
    std::int32_t mode = kDirectional;
    float radius = 0.0f;
    float windMain = 0.0f;
    float windPulseMagnitude = 0.0f;
    float windPulseFrequency = 0.0f;

    ListNode<WindZone> node{this};
};

using WindZoneList = List<WindZone>;

WindZoneList& GetWindZoneList();
