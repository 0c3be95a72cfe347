// The physics side of the batch raycast: one broad look for the colliders near all segments, then cheap box tests per
// segment and exact shape tests only where boxes meet. Every look at the colliders happens under one lock, so two
// threads never read a collider or its transform at once.
#pragma once

#include "Core/Threads/SemaphoreLock.h"
#include "Physics/IRaycast.h"

class KitRaycast final : public IRaycast
{
public:
    // At most this many colliders take part in one batch; the others are not tested.
    static constexpr std::size_t kMaxShapes = 256;

    int RaycastBatch(const std::vector<RaycastSegment>& segments, SegmentHit* hits, std::uint32_t layerMask,
                     bool staticOnly) override;

private:
    SemaphoreLock m_Lock;
};
