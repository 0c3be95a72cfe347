/*
 * Checks a byte stream that grows as it is written, and the points where the simulation library
 * meets the engine: controller hits, heap placement and broken joints. The stream tests build
 * their streams directly, over no bytes or over a caller's array, and need no world. The others
 * run on the physics fixture, and hand hits and joint breaks straight to the receiving calls
 * instead of simulating a contact or a joint.
 */
#include "Core/Memory/Allocators/BaseAllocator.h"
#include "Core/Memory/MemoryManager.h"
#include "Objects/ObjectRegistry.h"
#include "Physics/ControllerHitReport.h"
#include "Physics/MemoryStream.h"
#include "Tests/Physics/PhysicsTest.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <gmock/gmock.h>

#include <array>
#include <cstring>

using testing::ElementsAre;

namespace
{
TEST(MemoryStreamTest, WritesGrowTheBufferByTheStatedSteps)
{
    MemoryStream empty(nullptr, 0);
    std::array<std::uint8_t, 4097> bytes{};
    // A write of 4096 bytes that does not fit adds one step of 4096 to the old capacity: 0 + 4096.
    empty.StoreBuffer(bytes.data(), 4096);
    EXPECT_EQ(empty.GetCapacity(), 4096u);
    // A write that exactly fills the buffer grows it too.
    MemoryStream exact(nullptr, 8);
    exact.StoreDword(1).StoreDword(2);
    EXPECT_EQ(exact.GetCapacity(), 8u + 4096u);
    MemoryStream large(nullptr, 0);
    // One byte more and the step becomes twice the size of the write: 2 * 4097 = 8194.
    large.StoreBuffer(bytes.data(), 4097);
    EXPECT_EQ(large.GetCapacity(), 8194u);
    EXPECT_EQ(large.GetWriteSize(), 4097u);
}

TEST(MemoryStreamTest, ReadsStopAtTheCapacityWithoutWrappingRound)
{
    const std::uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    MemoryStream stream(bytes, sizeof(bytes));
    EXPECT_EQ(stream.ReadWord(), 0x0201u);
    // This read ends exactly at the capacity of 6 and succeeds, whereas a write that ends at the
    // capacity makes the buffer grow first.
    EXPECT_EQ(stream.ReadDword(), 0x06050403u);
    // Four bytes at capacity - 2: nothing, and the position stays.
    MemoryStream tail(bytes, sizeof(bytes));
    tail.ReadDword();
    EXPECT_EQ(tail.ReadDword(), 0u);
    EXPECT_EQ(tail.GetReadPosition(), 4u);
    std::uint8_t destination[8] = {};
    EXPECT_FALSE(tail.ReadBuffer(destination, 3));
    // In 32 bits, 4 + 0xFFFFFFFF wraps to 3 and 4 + 0xFFFFFFFE to 2, both below the capacity of 6,
    // so a bounds check on the plain sum would let these copies through.
    EXPECT_FALSE(tail.ReadBuffer(destination, 0xFFFFFFFFu));
    EXPECT_FALSE(tail.ReadBuffer(destination, 0xFFFFFFFEu));
    EXPECT_EQ(tail.GetReadPosition(), 4u);
    EXPECT_EQ(tail.ReadByte(), 0x05u);
}

TEST(MemoryStreamTest, WritingPastCallerBytesLeavesThemUntouched)
{
    std::uint8_t bytes[4] = {9, 9, 9, 9};
    MemoryStream stream(bytes, sizeof(bytes));
    // Four bytes reach the capacity of four, so the stream moves to a buffer of its own before it
    // writes.
    stream.StoreDword(0x01020304u);
    EXPECT_THAT(bytes, ElementsAre(9, 9, 9, 9));
    EXPECT_NE(stream.GetData(), bytes);
    std::uint32_t written = 0;
    std::memcpy(&written, stream.GetData(), sizeof(written));
    EXPECT_EQ(written, 0x01020304u);
}

// Each typed store writes its value's bytes, and each typed read gives them back in the same order.
TEST(MemoryStreamTest, TypedValuesComeBackAsTheyWereStored)
{
    MemoryStream stream(nullptr, 64);
    stream.StoreByte(0xAB).StoreWord(0xBEEF).StoreDword(0x01234567u).StoreFloat(2.5f).StoreDouble(-0.125);
    // The values are packed without padding: the dword starts at offset 3 and the total is 19.
    EXPECT_EQ(stream.GetWriteSize(), 1u + 2u + 4u + 4u + 8u);
    EXPECT_EQ(stream.ReadByte(), 0xABu);
    EXPECT_EQ(stream.ReadWord(), 0xBEEFu);
    EXPECT_EQ(stream.ReadDword(), 0x01234567u);
    EXPECT_EQ(stream.ReadFloat(), 2.5f);
    EXPECT_EQ(stream.ReadDouble(), -0.125);
    EXPECT_EQ(stream.GetReadPosition(), 19u);
}

// A buffer that grows keeps what was written before it grew, whether its old bytes were the caller's or its own;
// each buffer it had is given back by the time it goes.
TEST(MemoryStreamTest, GrowingKeepsTheBytesWrittenBeforeAndGivesEveryBufferBack)
{
    const BaseAllocator& physics = *MemoryManager::AllocatorForLabel(MemoryLabel::Physics);
    // Counted before the inner scope opens and compared after it closes, because both streams must
    // be destroyed first.
    const std::size_t blocks = physics.GetAllocationCount();
    {
        MemoryStream owned(nullptr, 16);
        owned.StoreBuffer(std::array<std::uint8_t, 20>{}.data(), 20);
        owned.StoreBuffer(std::array<std::uint8_t, 5000>{}.data(), 5000);
        const std::uint8_t callers[2] = {};
        // These two bytes are on the stack: the first growth must leave them alone, while the
        // second gives back a buffer of the stream's own.
        MemoryStream borrowed(callers, sizeof(callers));
        borrowed.StoreBuffer(std::array<std::uint8_t, 20>{}.data(), 20);
        borrowed.StoreBuffer(std::array<std::uint8_t, 5000>{}.data(), 5000);
    }
    EXPECT_EQ(physics.GetAllocationCount(), blocks);

    std::uint8_t bytes[4] = {};
    MemoryStream stream(bytes, sizeof(bytes));
    stream.StoreByte(1).StoreByte(2).StoreByte(3);
    EXPECT_EQ(stream.GetData(), bytes);
    stream.StoreByte(4);
    EXPECT_NE(stream.GetData(), bytes);
    std::array<std::uint8_t, 5000> large{};
    large.back() = 9;
    stream.StoreBuffer(large.data(), static_cast<std::uint32_t>(large.size()));
    // The fourth byte raised the capacity to 4 + 4096 = 4100; the next write would end at 5004, so
    // twice its size is added, which makes 14100.
    EXPECT_EQ(stream.GetCapacity(), 4u + 4096u + 2u * 5000u);
    EXPECT_THAT(std::vector(stream.GetData(), stream.GetData() + 4), ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(stream.GetData()[4 + 4999], 9u);
}

using KitGlueTest = PhysicsTest;

TEST_F(KitGlueTest, AControllerKeepsHitsOnlyWhenItsGameObjectWantsThem)
{
    BoxCollider& wall = MakeBox("Wall", Vector3f::kZero, Vector3f::kOne);
    GameObject& controller = CreateGameObjectWithTransform("Player");
    ControllerHitReport& report = GetControllerHitReport();
    // The report is not made by this test, so its hits are cleared at both ends to keep them from
    // mixing with others.
    report.GetHits().clear();
    const double point[] = {1.0, 2.5, 3.0};

    EXPECT_EQ(report.OnShapeHit(&controller, &wall, point, Vector3f::kYAxis, Vector3f::kXAxis, 0.5f), 0);
    EXPECT_TRUE(report.GetHits().empty());
    EXPECT_EQ(report.OnShapeHit(nullptr, &wall, point, Vector3f::kYAxis, Vector3f::kXAxis, 0.5f), 0);
    EXPECT_EQ(report.OnControllerHit(), 0);
    EXPECT_TRUE(report.GetHits().empty());

    // The same call as the first one now keeps its hit, and this component is all that changed.
    // The result is 0 either way, so only the list tells the two cases apart.
    AddComponent(controller, ClassID{210});
    EXPECT_EQ(report.OnShapeHit(&controller, &wall, point, Vector3f::kYAxis, Vector3f::kXAxis, 0.5f), 0);
    ASSERT_EQ(report.GetHits().size(), 1u);
    const ControllerHit& hit = report.GetHits().front();
    EXPECT_EQ(hit.collider, wall.GetInstanceID());
    EXPECT_EQ(hit.point, Vector3f(1.0f, 2.5f, 3.0f));
    EXPECT_EQ(hit.normal, Vector3f::kYAxis);
    EXPECT_EQ(hit.moveDirection, Vector3f::kXAxis);
    EXPECT_EQ(hit.moveLength, 0.5f);
    report.GetHits().clear();
}

// What the simulation makes lives on the engine's heap, under the physics label, aligned as the simulation needs.
TEST_F(KitGlueTest, TheSimulationsObjectsComeFromTheEnginesHeap)
{
    BoxCollider& box = MakeBox("Box", Vector3f::kZero, Vector3f::kOne);
    const BaseAllocator* physics = MemoryManager::AllocatorForLabel(MemoryLabel::Physics);
    ASSERT_NE(physics, nullptr);
    // A shape it made, and the storage of the world's list of objects.
    const btCollisionObjectArray& objects = m_Manager->GetKitWorld()->getCollisionObjectArray();
    // The loop takes the address of the first element, which is the list's own storage and exists
    // only if the list is not empty.
    ASSERT_GT(objects.size(), 0);
    for (const void* made : {static_cast<const void*>(box.GetKitShape()), static_cast<const void*>(&objects[0])})
    {
        EXPECT_TRUE(physics->Contains(made));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(made) % 16, 0u);
    }
}

TEST_F(KitGlueTest, ABrokenJointTellsItsActiveOwnerAndIsDestroyed)
{
    BoxCollider& hinge = MakeBox("Hinge", Vector3f::kZero, Vector3f::kOne);
    BoxCollider& hidden = MakeBox("Hidden", {10.0f, 0.0f, 0.0f}, Vector3f::kOne);
    // The IDs are taken now because both colliders are gone by the time they are looked up.
    const InstanceID hingeID = hinge.GetInstanceID();
    const InstanceID hiddenID = hidden.GetInstanceID();
    MessageRecorder& hingeLog = Record(hinge);
    MessageRecorder& hiddenLog = Record(hidden);
    // An inactive owner hears nothing of the break, yet its object is destroyed all the same.
    hidden.GetGameObject()->Deactivate(DeactivateMode::Normal);

    m_Manager->ReportJointBreak(12.5f, hingeID);
    m_Manager->ReportJointBreak(3.0f, hiddenID);
    m_Manager->ReportJointBreak(1.0f, kNoInstanceID);
    m_Manager->Simulate(0.0f);

    EXPECT_THAT(hingeLog.journal, ElementsAre("OnJointBreak 12.500000"));
    EXPECT_TRUE(hiddenLog.journal.empty());
    EXPECT_EQ(InstanceIDToObject(hingeID), nullptr);
    EXPECT_EQ(InstanceIDToObject(hiddenID), nullptr);
    // A ban on immediate destruction must not outlast the Simulate call.
    EXPECT_FALSE(IsImmediateDestroyForbidden());
}
} // namespace
