// Planes that earlier ray casts hit, remembered per cell of space and per main direction of travel, so that particles
// whose cast is skipped can still collide with what was found before. Cells are `voxelSize` wide in x and z and four
// times as tall in y; the main direction is the axis of the largest component with its sign. Every 64-bit key is a
// real key: no value is held back to mark empty or deleted buckets. Entries are only added or replaced, never
// removed. One thread at a time.
#pragma once

#include "Core/Math/Vector3f.h"
#include "Core/Memory/LabelledAllocator.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

class CollisionPlaneCache
{
public:
    // Normal x, y, z and distance d, so that points p on the plane satisfy normal . p + d = 0.
    using Plane = std::array<float, 4>;

    struct Entry
    {
        Plane plane{};
        std::int32_t collider = 0;
        std::int32_t body = 0;
    };

    CollisionPlaneCache() { Reset(); }

    // The key of the cell that holds `position`, with the main direction of `direction` in its low bits.
    static std::uint64_t MakeKey(const Vector3f& position, const Vector3f& direction, float voxelSize);
    // 0 and 1 for +x and -x, 2 and 3 for y, 4 and 5 for z; ties go to the earlier axis.
    static std::uint32_t DirectionCode(const Vector3f& direction);

    // Stores the entry under the key of (position, direction); an entry already there is replaced.
    void Insert(const Vector3f& position, const Vector3f& direction, const Entry& entry, float voxelSize);
    // The entry stored under the key of (position, direction), or null.
    const Entry* Find(const Vector3f& position, const Vector3f& direction, float voxelSize) const;

    std::size_t GetCount() const { return m_Entries.size(); }
    // Empty, with its first 32 buckets.
    void Reset();

private:
    // Buckets are chosen by the key's high half; its low half carries the direction.
    struct HighHalfHash
    {
        std::size_t operator()(std::uint64_t key) const { return static_cast<std::size_t>(key >> 32); }
    };

    std::unordered_map<std::uint64_t, Entry, HighHalfHash, std::equal_to<>,
                       LabelledAllocator<std::pair<const std::uint64_t, Entry>, MemoryLabel::Particles>>
        m_Entries;
};
