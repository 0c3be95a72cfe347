#include "Core/Containers/CollisionPlaneCache.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr float kVoxel = 0.5f;

CollisionPlaneCache::Entry EntryWith(float distance, std::int32_t collider)
{
    return {{0.0f, 1.0f, 0.0f, distance}, collider, collider + 1};
}

TEST(CollisionPlaneCacheTest, KeysMatchAnIndependentlyComputedHash)
{
    // Worked out by a separate model of the 64-bit hash over the cell's three little-endian words.
    EXPECT_EQ(CollisionPlaneCache::MakeKey({0.1f, 0.1f, 0.1f}, {1, 0, 0}, kVoxel), 0x463564b6713e957bull);
    EXPECT_EQ(CollisionPlaneCache::MakeKey({-1.2f, 2.5f, 3.7f}, {0, 0, -1}, kVoxel), 0xf9192f26fcc67c4dull);
    // Far beyond the range of a cell number: the cell saturates.
    const float far = std::numeric_limits<float>::max();
    EXPECT_EQ(CollisionPlaneCache::MakeKey({far, far, far}, {1, 0, 0}, kVoxel), 0x3555cd51212c1f9cull);
}

TEST(CollisionPlaneCacheTest, CellsAreFourTimesTallerThanWideAndDirectionsSplitThem)
{
    const auto key = [](float y, const Vector3f& direction) {
        return CollisionPlaneCache::MakeKey({0.2f, y, 0.2f}, direction, kVoxel);
    };
    EXPECT_EQ(key(0.5f * kVoxel, {1, 0, 0}), key(3.5f * kVoxel, {1, 0, 0}));
    EXPECT_NE(key(3.5f * kVoxel, {1, 0, 0}), key(4.5f * kVoxel, {1, 0, 0}));
    EXPECT_NE(key(0.0f, {1, 0, 0}), key(0.0f, {-1, 0, 0}));

    for (const auto& [direction, code] : {std::pair{Vector3f(1, 1, 0), 0u},
                                          {Vector3f(-1, 1, 0), 1u},
                                          {Vector3f(0, 1, 1), 2u},
                                          {Vector3f(0, -1, 1), 3u},
                                          {Vector3f(0, 0.5f, 1), 4u},
                                          {Vector3f(0, 0, -1), 5u}})
    {
        EXPECT_EQ(CollisionPlaneCache::DirectionCode(direction), code);
        // The code lies in the key's low bits on top of the cell's hash, whatever bits that hash has.
        for (const Vector3f& position : {Vector3f(0.1f, 0.1f, 0.1f), Vector3f(-7, 3, 2), Vector3f(40, -9, 11)})
        {
            EXPECT_EQ(CollisionPlaneCache::MakeKey(position, direction, kVoxel) ^
                          CollisionPlaneCache::MakeKey(position, {1, 0, 0}, kVoxel),
                      code)
                << position.x;
        }
    }
}

TEST(CollisionPlaneCacheTest, EveryKeyStoresIncludingTheOriginCellHeadingPlusX)
{
    CollisionPlaneCache cache;
    EXPECT_EQ(cache.Find(Vector3f::kZero, {1, 0, 0}, kVoxel), nullptr);

    const float far = std::numeric_limits<float>::max();
    cache.Insert(Vector3f::kZero, {1, 0, 0}, EntryWith(1.0f, 10), kVoxel);
    cache.Insert({far, far, far}, {1, 0, 0}, EntryWith(2.0f, 20), kVoxel);
    ASSERT_NE(cache.Find({0.1f, 0.3f, 0.2f}, {2, 1, 0}, kVoxel), nullptr);
    EXPECT_EQ(cache.Find({0.1f, 0.3f, 0.2f}, {2, 1, 0}, kVoxel)->collider, 10);
    ASSERT_NE(cache.Find({far, far, far}, {1, 0, 0}, kVoxel), nullptr);
    EXPECT_EQ(cache.Find({far, far, far}, {1, 0, 0}, kVoxel)->plane[3], 2.0f);

    // A second insertion into the same cell and direction replaces the entry.
    cache.Insert({0.2f, 0.2f, 0.2f}, {1, 0, 0}, EntryWith(3.0f, 30), kVoxel);
    EXPECT_EQ(cache.GetCount(), 2u);
    EXPECT_EQ(cache.Find(Vector3f::kZero, {1, 0, 0}, kVoxel)->body, 31);

    // Many cells grow the table and all stay found.
    for (int i = 0; i < 500; ++i)
        cache.Insert({static_cast<float>(i), 0, 0}, {0, 0, 1}, EntryWith(static_cast<float>(i), i), kVoxel);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(cache.Find({static_cast<float>(i), 0, 0}, {0, 0, 1}, kVoxel)->collider, i);
    cache.Reset();
    EXPECT_EQ(cache.GetCount(), 0u);
}
} // namespace
