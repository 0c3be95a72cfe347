/*
 * Answers a batch of segments in two passes. The first gathers, under the lock, the colliders
 * whose bounds touch one box around all segments; the second tests each segment against those
 * candidates, box first and shape after, and keeps the nearest hit. The lock is taken anew for
 * each shape test, so batches on other threads can interleave.
 */
#include "Physics/KitRaycast.h"

#include "Core/Math/AABB.h"
#include "Core/Math/FloatTuple.h"
#include "Core/Math/Intersection.h"
#include "Objects/GameObject.h"
#include "Physics/Collider.h"
#include "Physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float kGrowth = 0.00001f;
constexpr float kShortestSegment = 0.000001f;

IRaycast* s_RaycastInterface = nullptr;

// The pointer is plain and outlives the lock it was gathered under, so no collider may be
// destroyed while a batch runs.
struct Candidate
{
    const Collider* collider;
    AABB bounds;
};

AABB Grown(const AABB& box)
{
    return {box.center, box.extent + Vector3f(kGrowth, kGrowth, kGrowth)};
}

// Unlocks on scope exit, which the `continue` and `break` statements inside the locked scopes rely
// on.
class Locked
{
public:
    explicit Locked(SemaphoreLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    ~Locked() { m_Lock.Unlock(); }

private:
    SemaphoreLock& m_Lock;
};
} // namespace

IRaycast* GetRaycastInterface()
{
    return s_RaycastInterface;
}

void SetRaycastInterface(IRaycast* raycast)
{
    s_RaycastInterface = raycast;
}

int KitRaycast::RaycastBatch(const std::vector<RaycastSegment>& segments, SegmentHit* hits, std::uint32_t layerMask,
                             bool staticOnly)
{
    if (segments.empty())
        return 0;
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    MinMaxAABB all;
    for (const RaycastSegment& segment : segments)
    {
        all.Encapsulate(segment.start);
        all.Encapsulate(segment.end);
    }
    const AABB batchBox = Grown(all.ToAABB());

    std::vector<Candidate> candidates;
    candidates.reserve(kMaxShapes);
    {
        const Locked locked(m_Lock);
        for (const Collider* collider : Collider::GetWorldColliders())
        {
            const GameObject* gameObject = collider->GetGameObject();
            // The layer picks one bit of the mask: layer 5 with mask 0x20 gives 1 and passes. The
            // `& 31u` keeps the shift below the width of the mask.
            if (gameObject == nullptr || (layerMask >> (gameObject->GetLayer() & 31u) & 1u) == 0 ||
                (staticOnly && collider->GetAttachedRigidbody() != nullptr))
                continue;
            const AABB bounds = collider->GetShapeBounds();
            if (!IntersectAABBAABBInclusive(bounds, batchBox))
                continue;
            candidates.push_back({collider, Grown(bounds)});
            // Once the list is full, the order of the world's colliders decides which ones took
            // part.
            if (candidates.size() == kMaxShapes)
                break;
        }
    }

    int count = 0;
    for (std::size_t index = 0; index < segments.size(); ++index)
    {
        const RaycastSegment& segment = segments[index];
        // A segment along an axis has a box without thickness; the inclusive test and the grown
        // candidate bounds still let it meet a surface it only touches.
        const AABB segmentBox{(segment.start + segment.end) * 0.5f, Abs(segment.end - segment.start) * 0.5f};
        if (std::ranges::none_of(candidates,
                                 [&](const Candidate& c) { return IntersectAABBAABBInclusive(segmentBox, c.bounds); }))
            continue;
        const float length = Magnitude(segment.end - segment.start);
        // Guards the division below. Written as a negation so that a NaN length is skipped as
        // well.
        if (!(length > kShortestSegment))
            continue;
        const PhysicsRay ray{segment.start, (segment.end - segment.start) / length};
        const Vector3f half = ray.direction * (length * 0.5f);
        const AABB rayBox = Grown({segment.start + half, Abs(half)});

        float best = kInfinity;
        RaycastHit nearest;
        for (const Candidate& candidate : candidates)
        {
            if (!IntersectAABBAABBInclusive(rayBox, candidate.bounds))
                continue;
            const Locked locked(m_Lock);
            RaycastHit hit;
            if (!candidate.collider->RaycastShape(ray, length, hit) || candidate.collider->GetIsTrigger())
                continue;
            // Squared distances order hits as distances do, without the root. On a tie the earlier
            // candidate stays.
            const float squared = SqrMagnitude(hit.point - segment.start);
            if (squared < best)
            {
                best = squared;
                nearest = hit;
            }
        }
        if (nearest.collider == nullptr)
            continue;
        const Rigidbody* body = nearest.collider->GetAttachedRigidbody();
        // Hits are packed without gaps: if only segment 2 of three hits, it lands in hits[0] with
        // segmentIndex 2 and the answer is 1.
        hits[count++] = {static_cast<std::int32_t>(index), nearest.point, nearest.normal,
                         nearest.collider->GetInstanceID(),
                         body != nullptr ? body->GetInstanceID() : nearest.collider->GetInstanceID()};
    }
    return count;
}
