/*
 * Turns a position and a direction into one 64-bit key and keeps planes in a hash map under it.
 * Insert and Find both go through MakeKey, so they meet only when given the same voxelSize.
 * Positions are not compared again after the key, so a hit means an equal key, not an equal point.
 */
#include "Core/Containers/CollisionPlaneCache.h"

#include "Core/Hashing/MurmurHash.h"
#include "Core/Math/Scalar.h"

#include <cmath>
#include <span>

namespace
{
constexpr std::uint64_t kCellHashSeed = 0xDEADBEEF186726FEull;
constexpr std::size_t kFirstBuckets = 32;
// The table doubles before it is more than half full.
constexpr float kMaxLoad = 0.5f;
// Cells are this many times taller than they are wide.
constexpr float kCellHeight = 4.0f;

std::int32_t CellOf(float coordinate, float size)
{
    // Rounds down rather than towards zero, so -0.5 and 0.5 fall into different cells, -1 and 0.
    return SaturateToInteger<std::int32_t>(std::floor(coordinate / size));
}
} // namespace

std::uint32_t CollisionPlaneCache::DirectionCode(const Vector3f& direction)
{
    const float x = std::fabs(direction.x);
    const float y = std::fabs(direction.y);
    const float z = std::fabs(direction.z);
    if (x >= y && x >= z)
        return direction.x > 0.0f ? 0 : 1;
    if (y >= z)
        return direction.y > 0.0f ? 2 : 3;
    return direction.z > 0.0f ? 4 : 5;
}

std::uint64_t CollisionPlaneCache::MakeKey(const Vector3f& position, const Vector3f& direction, float voxelSize)
{
    const std::array<std::int32_t, 3> cell = {
        CellOf(position.x, voxelSize), CellOf(position.y, kCellHeight * voxelSize), CellOf(position.z, voxelSize)};
    const std::uint64_t hash = MurmurHash64A(std::as_bytes(std::span(cell)), kCellHashSeed);
    // The code changes at most the low three bits, so the directions of one cell share a bucket
    // but differ in key.
    return hash ^ DirectionCode(direction);
}

void CollisionPlaneCache::Insert(const Vector3f& position, const Vector3f& direction, const Entry& entry,
                                 float voxelSize)
{
    m_Entries.insert_or_assign(MakeKey(position, direction, voxelSize), entry);
}

const CollisionPlaneCache::Entry* CollisionPlaneCache::Find(const Vector3f& position, const Vector3f& direction,
                                                            float voxelSize) const
{
    const auto found = m_Entries.find(MakeKey(position, direction, voxelSize));
    return found != m_Entries.end() ? &found->second : nullptr;
}

void CollisionPlaneCache::Reset()
{
    decltype(m_Entries) empty(kFirstBuckets);
    empty.max_load_factor(kMaxLoad);
    // The swap carries the load limit over along with the buckets.
    m_Entries.swap(empty);
}
