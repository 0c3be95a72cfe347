// Many short segments against the colliders at once, as particles test their moves, from several threads too.
#include "Physics/IRaycast.h"
#include "Tests/Physics/PhysicsTest.h"

#include <gmock/gmock.h>

#include <thread>
#include <vector>

namespace
{
using BatchRaycastTest = PhysicsTest;

TEST_F(BatchRaycastTest, EachSegmentGetsItsNearestSolidHitAndTriggersAndShortSegmentsGetNone)
{
    IRaycast* raycast = GetRaycastInterface();
    ASSERT_NE(raycast, nullptr);
    // Listed before the nearer wall, so that only the nearest hit of a segment can name the wall.
    BoxCollider& back = MakeBox("Back", {0.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 0.2f});
    BoxCollider& gate = MakeBox("Gate", {0.0f, 0.0f, 2.0f}, {2.0f, 2.0f, 0.2f});
    gate.SetIsTrigger(true);
    BoxCollider& wall = MakeBox("Wall", {0.0f, 0.0f, 4.0f}, {2.0f, 2.0f, 0.2f});
    Rigidbody& ball = MakeBody("Ball", {5.0f, 0.0f, 4.0f});
    ball.SetUseGravity(false);

    const std::vector<RaycastSegment> segments = {
        {1, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 6.0f}}, // through the gate to the wall
        {2, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3.0f}}, // the gate only
        {3, {5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 6.0f}}, // the ball
        {4, {0.0f, 0.0f, 3.9f}, {0.0f, 0.0f, 3.9f}}, // no length
        // Across the wall's face, but shorter than the shortest segment that is tested.
        {6, {0.0f, 0.0f, 3.8999996f}, {0.0f, 0.0f, 3.9000001f}},
        {5, {9.0f, 9.0f, 9.0f}, {9.0f, 9.0f, 10.0f}}, // far from everything
    };
    std::vector<SegmentHit> hits(segments.size());
    ASSERT_EQ(raycast->RaycastBatch(segments, hits.data(), PhysicsManager::kAllLayers, false), 2);
    EXPECT_EQ(hits[0].segmentIndex, 0);
    EXPECT_EQ(hits[0].collider, wall.GetInstanceID());
    EXPECT_EQ(hits[0].body, wall.GetInstanceID());
    EXPECT_NEAR(hits[0].point.z, 3.9f, 1e-5f);
    EXPECT_EQ(hits[0].normal, Vector3f(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(hits[1].segmentIndex, 2);
    EXPECT_EQ(hits[1].body, ball.GetInstanceID());
    EXPECT_NE(hits[1].collider, ball.GetInstanceID());

    // Static colliders only, or a layer mask without the wall's layer.
    EXPECT_EQ(raycast->RaycastBatch(segments, hits.data(), PhysicsManager::kAllLayers, true), 1);
    EXPECT_EQ(hits[0].collider, wall.GetInstanceID());
    wall.GetGameObject()->SetLayer(4);
    back.GetGameObject()->SetLayer(4);
    EXPECT_EQ(raycast->RaycastBatch(segments, hits.data(), ~(1u << 4), false), 1);
    EXPECT_EQ(hits[0].segmentIndex, 2);
    EXPECT_EQ(raycast->RaycastBatch({}, hits.data(), PhysicsManager::kAllLayers, false), 0);
}

// A segment meets a box only within its length, however near the box's bounds come; a segment a few millionths
// long is still tested.
TEST_F(BatchRaycastTest, ASegmentMeetsOnlyWhatLiesWithinItsLength)
{
    // A box turned 45 degrees about y: its bounds begin at z 3, its face half a unit off its middle at z 3.5.
    BoxCollider& diamond = MakeBox("Diamond", {0.0f, 0.0f, 4.0f}, {1.4142135f, 1.0f, 1.4142135f});
    diamond.GetGameObject()->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f::kYAxis, 0.7853982f));
    BoxCollider& wall = MakeBox("Wall", {10.0f, 0.0f, 4.0f}, {2.0f, 2.0f, 0.2f});
    const std::vector<RaycastSegment> segments = {
        {0, {0.5f, 0.0f, 0.0f}, {0.5f, 0.0f, 3.2f}},
        {0, {0.5f, 0.0f, 0.0f}, {0.5f, 0.0f, 3.6f}},
        {0, {10.0f, 0.0f, 3.899998f}, {10.0f, 0.0f, 3.900002f}},
    };
    std::vector<SegmentHit> hits(segments.size());
    ASSERT_EQ(GetRaycastInterface()->RaycastBatch(segments, hits.data(), PhysicsManager::kAllLayers, false), 2);
    EXPECT_EQ(hits[0].segmentIndex, 1);
    EXPECT_EQ(hits[0].collider, diamond.GetInstanceID());
    EXPECT_NEAR(hits[0].point.z, 3.5f, 1e-4f);
    EXPECT_EQ(hits[1].segmentIndex, 2);
    EXPECT_EQ(hits[1].collider, wall.GetInstanceID());
}

// Of the colliders near the segments at most 256 are tested, in the order they entered the world; colliders far
// from every segment do not count.
TEST_F(BatchRaycastTest, AtMostTheFirst256CollidersNearTheSegmentsAreTested)
{
    for (int index = 0; index < 300; ++index)
        MakeBox("Far", {100.0f + 2.0f * static_cast<float>(index), 0.0f, 0.0f}, Vector3f::kOne);
    for (int index = 0; index < 256; ++index)
        MakeBox("Near", {0.0f, 2.0f, 3.0f + 0.001f * static_cast<float>(index)}, Vector3f::kOne);
    BoxCollider& last = MakeBox("Last", {0.0f, 0.0f, 3.0f}, Vector3f::kOne);
    const std::vector<RaycastSegment> segments = {{0, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f}},
                                                  {0, {0.0f, 2.0f, 0.0f}, {0.0f, 2.0f, 5.0f}}};
    std::vector<SegmentHit> hits(segments.size());
    ASSERT_EQ(GetRaycastInterface()->RaycastBatch(segments, hits.data(), PhysicsManager::kAllLayers, false), 1);
    EXPECT_EQ(hits[0].segmentIndex, 1);
    EXPECT_NE(hits[0].collider, last.GetInstanceID());
}

TEST_F(BatchRaycastTest, SeveralThreadsMayAskAtOnce)
{
    for (int row = 0; row < 8; ++row)
        MakeBox("Brick", {static_cast<float>(row), 0.0f, 3.0f}, {0.9f, 0.9f, 0.5f});
    std::vector<RaycastSegment> segments;
    for (int row = 0; row < 8; ++row)
        segments.push_back({0, {static_cast<float>(row), 0.0f, 0.0f}, {static_cast<float>(row), 0.0f, 5.0f}});
    IRaycast* raycast = GetRaycastInterface();
    std::vector<int> counts(4);
    std::vector<std::thread> threads;
    for (std::size_t job = 0; job < counts.size(); ++job)
    {
        threads.emplace_back([&, job] {
            std::vector<SegmentHit> hits(segments.size());
            for (int repeat = 0; repeat < 50; ++repeat)
                counts[job] += raycast->RaycastBatch(segments, hits.data(), PhysicsManager::kAllLayers, true);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_THAT(counts, testing::Each(8 * 50));
}
} // namespace
