// The engine's raycast interface for many short segments at once: the particle system tests its particles' moves
// through it from its jobs, while the main thread waits. Each segment gets its nearest hit on a collider that is not a
// trigger, whatever the physics settings say of triggers. The interface exists from the physics classes' start-up to
// their clean-up; null outside that time.
#pragma once

#include "Core/Math/Vector3f.h"
#include "Objects/InstanceID.h"

#include <cstdint>
#include <vector>

struct RaycastSegment
{
    // Left for the caller; the query ignores it.
    std::uint32_t userData = 0;
    Vector3f start;
    Vector3f end;
};

struct SegmentHit
{
    // The segment's position in the batch.
    std::int32_t segmentIndex = 0;
    Vector3f point;
    Vector3f normal;
    InstanceID collider = kNoInstanceID;
    // The collider's rigidbody, or the collider itself when it has none.
    InstanceID body = kNoInstanceID;
};

static_assert(sizeof(RaycastSegment) == 28);
static_assert(sizeof(SegmentHit) == 36);

class IRaycast
{
public:
    // Writes at most one hit per segment into `hits`, which has room for one per segment, and answers how many.
    // Only colliders on the layers of `layerMask` take part, and only those without a rigidbody when `staticOnly`.
    // Safe to call from several threads at once.
    virtual int RaycastBatch(const std::vector<RaycastSegment>& segments, SegmentHit* hits, std::uint32_t layerMask,
                             bool staticOnly) = 0;

protected:
    ~IRaycast() = default;
};

IRaycast* GetRaycastInterface();
void SetRaycastInterface(IRaycast* raycast);
