#include "Input/SensorRecords.h"
#include "Input/TouchTable.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <vector>

namespace
{
constexpr float kScreenHeight = 960.0f;

class TouchTableTests : public testing::Test
{
protected:
    void Touch(std::uint64_t finger, TouchPhase phase, float x, float y, float previousX, float previousY,
               double timestamp = 0.0)
    {
        if (phase == TouchPhase::Began)
            m_Held.push_back(finger);
        TouchEvent touch{.finger = finger,
                         .phase = phase,
                         .x = x,
                         .y = y,
                         .previousX = previousX,
                         .previousY = previousY,
                         .timestamp = timestamp};
        m_Table.RecordTouch(touch, m_Held, kScreenHeight);
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
            std::erase(m_Held, finger);
    }

    TouchRecord Only()
    {
        EXPECT_EQ(m_Table.GetActiveTouchCount(), 1);
        TouchRecord record;
        EXPECT_TRUE(m_Table.GetTouch(0, record));
        return record;
    }

    TouchTable m_Table;
    std::vector<std::uint64_t> m_Held;
};

TEST_F(TouchTableTests, ATapWithinOneFrameBeginsThenEndsInTheNext)
{
    EXPECT_EQ(m_Table.GetFrameCounter(), 1u);
    Touch(7, TouchPhase::Began, 100, 200, 100, 200);
    Touch(7, TouchPhase::Ended, 110, 200, 100, 200);
    // Another finger's event meanwhile finds the tap's finger gone, which its pending end accounts for.
    LogCapture log;
    Touch(8, TouchPhase::Began, 300, 300, 300, 300);
    m_Table.AdvanceFrame();
    EXPECT_EQ(m_Table.GetFrameCounter(), 2u);
    ASSERT_EQ(m_Table.GetActiveTouchCount(), 2);
    TouchRecord record;
    ASSERT_TRUE(m_Table.GetTouch(0, record));
    EXPECT_EQ(record.phase, static_cast<int>(TouchPhase::Began));
    EXPECT_EQ(record.positionX, 110.0f);
    EXPECT_EQ(record.positionY, kScreenHeight - 200.0f);
    EXPECT_EQ(record.deltaPositionX, 10.0f);
    m_Table.AdvanceFrame();
    ASSERT_TRUE(m_Table.GetTouch(0, record));
    EXPECT_EQ(record.phase, static_cast<int>(TouchPhase::Ended));
    EXPECT_EQ(record.deltaPositionX, 0.0f);
    m_Table.AdvanceFrame();
    EXPECT_EQ(m_Table.GetActiveTouchCount(), 1);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

// A finger that ends and comes down again between two ticks is two touches: the one that ends and a new one.
TEST_F(TouchTableTests, AFingerLiftedAndPutDownAgainInOneFrameTakesANewSlot)
{
    struct Case
    {
        const char* name;
        bool isHeldBefore;
    };
    for (const Case& each : {Case{"began and ended in the frame", false}, Case{"held, then ended", true}})
    {
        TouchTable table;
        const std::vector<std::uint64_t> held = {5};
        const auto touch = [&](TouchPhase phase, float x) {
            table.RecordTouch({.finger = 5, .phase = phase, .x = x, .y = 0, .previousX = x, .previousY = 0}, held,
                              kScreenHeight);
        };
        if (each.isHeldBefore)
        {
            touch(TouchPhase::Began, 10);
            table.AdvanceFrame();
        }
        else
        {
            touch(TouchPhase::Began, 10);
        }
        touch(TouchPhase::Ended, 10);
        touch(TouchPhase::Began, 50);
        table.AdvanceFrame();
        std::vector<std::pair<int, float>> touches;
        TouchRecord record;
        for (int index = 0; table.GetTouch(index, record); ++index)
            touches.emplace_back(record.phase, record.positionX);
        const int first = static_cast<int>(each.isHeldBefore ? TouchPhase::Ended : TouchPhase::Began);
        EXPECT_THAT(touches, testing::ElementsAre(std::pair{first, 10.0f},
                                                  std::pair{static_cast<int>(TouchPhase::Began), 50.0f}))
            << each.name;
    }
}

// Within one frame a touch keeps the phase it began in, and an end after a move is the frame's phase.
TEST_F(TouchTableTests, TheFramesPhaseOfATouchWithSeveralEvents)
{
    Touch(1, TouchPhase::Began, 10, 10, 10, 10);
    Touch(1, TouchPhase::Moved, 20, 10, 10, 10);
    m_Table.AdvanceFrame();
    EXPECT_EQ(Only().phase, static_cast<int>(TouchPhase::Began));
    Touch(1, TouchPhase::Moved, 30, 10, 20, 10);
    Touch(1, TouchPhase::Ended, 30, 10, 30, 10);
    m_Table.AdvanceFrame();
    const TouchRecord record = Only();
    EXPECT_EQ(record.phase, static_cast<int>(TouchPhase::Ended));
    EXPECT_EQ(record.deltaPositionX, 10.0f);
    m_Table.AdvanceFrame();
    EXPECT_EQ(m_Table.GetActiveTouchCount(), 0);
}

// A slot is freed only in the frame after its touch ended, so a finger that comes down meanwhile takes another.
TEST_F(TouchTableTests, AnEndedTouchKeepsItsSlotForItsLastFrame)
{
    Touch(1, TouchPhase::Began, 10, 10, 10, 10);
    m_Table.AdvanceFrame();
    Touch(1, TouchPhase::Ended, 10, 10, 10, 10);
    Touch(2, TouchPhase::Began, 50, 50, 50, 50);
    m_Table.AdvanceFrame();
    std::vector<int> phases;
    TouchRecord record;
    for (int index = 0; m_Table.GetTouch(index, record); ++index)
        phases.push_back(record.phase);
    EXPECT_THAT(phases, testing::ElementsAre(static_cast<int>(TouchPhase::Ended), static_cast<int>(TouchPhase::Began)));
}

TEST_F(TouchTableTests, MovesInOneFrameAddUpAndAStillTouchIsStationary)
{
    Touch(1, TouchPhase::Began, 10, 10, 10, 10, 1.0);
    m_Table.AdvanceFrame();
    EXPECT_EQ(Only().deltaTime, 0.0f) << "a touch's time starts when it begins";
    Touch(1, TouchPhase::Moved, 15, 10, 10, 10, 1.25);
    Touch(1, TouchPhase::Moved, 25, 4, 15, 10, 1.75);
    // An event stamped before the one it follows adds no time.
    Touch(1, TouchPhase::Moved, 25, 4, 25, 4, 1.5);
    m_Table.AdvanceFrame();
    TouchRecord record = Only();
    EXPECT_EQ(record.phase, static_cast<int>(TouchPhase::Moved));
    EXPECT_EQ(record.deltaPositionX, 15.0f);
    EXPECT_EQ(record.deltaTime, 0.75f) << "both intervals of the frame";
    // y grows upwards on the screen.
    EXPECT_EQ(record.deltaPositionY, 6.0f);
    m_Table.AdvanceFrame();
    record = Only();
    EXPECT_EQ(record.phase, static_cast<int>(TouchPhase::Stationary));
    EXPECT_EQ(record.deltaPositionX, 0.0f);
    EXPECT_EQ(record.deltaPositionY, 0.0f);
    EXPECT_EQ(record.deltaTime, 0.75f) << "a still frame keeps the time of the last events";

    // Held still, then moved, within one frame: the frame's phase is the move.
    Touch(1, TouchPhase::Stationary, 25, 4, 25, 4, 2.0);
    Touch(1, TouchPhase::Moved, 27, 4, 25, 4, 2.25);
    m_Table.AdvanceFrame();
    record = Only();
    EXPECT_EQ(record.phase, static_cast<int>(TouchPhase::Moved));
    EXPECT_EQ(record.deltaPositionX, 2.0f);
}

TEST_F(TouchTableTests, SeventeenFingersFillSixteenSlots)
{
    for (std::uint64_t finger = 0; finger < 17; ++finger)
        Touch(finger, TouchPhase::Began, 1, 1, 1, 1);
    m_Table.AdvanceFrame();
    EXPECT_EQ(m_Table.GetActiveTouchCount(), TouchTable::kSlotCount);
    TouchRecord record;
    ASSERT_TRUE(m_Table.GetTouch(TouchTable::kSlotCount - 1, record));
    EXPECT_EQ(record.fingerId, TouchTable::kSlotCount - 1) << "a touch's finger is its slot";
    record.fingerId = -5;
    EXPECT_FALSE(m_Table.GetTouch(TouchTable::kSlotCount, record));
    EXPECT_FALSE(m_Table.GetTouch(-1, record));
    EXPECT_EQ(record.fingerId, -5);
}

TEST_F(TouchTableTests, AFingerTheDeviceNoLongerHoldsIsCancelled)
{
    Touch(1, TouchPhase::Began, 1, 1, 1, 1);
    m_Table.AdvanceFrame();
    m_Held.clear();
    LogCapture log;
    Touch(2, TouchPhase::Began, 5, 5, 5, 5);
    m_Table.AdvanceFrame();
    EXPECT_EQ(m_Table.GetLiveTouchCount(), 1);
    EXPECT_THAT(log.Errors(), testing::ElementsAre("Stale touch detected!"));

    // A finger that moved in the frame it went missing in is seen once more, cancelled; the new one takes the first
    // slot, which the first finger left.
    Touch(2, TouchPhase::Moved, 6, 6, 5, 5);
    m_Held.clear();
    Touch(3, TouchPhase::Began, 9, 9, 9, 9);
    m_Table.AdvanceFrame();
    std::vector<int> phases;
    TouchRecord record;
    for (int index = 0; m_Table.GetTouch(index, record); ++index)
        phases.push_back(record.phase);
    EXPECT_THAT(phases,
                testing::ElementsAre(static_cast<int>(TouchPhase::Began), static_cast<int>(TouchPhase::Cancelled)));
}

// The player's own table: a shutdown lets go of every finger and of the acceleration events and keeps counting frames.
TEST(PlayerTouchTableTests, AShutdownFreesEveryTouchAndKeepsTheFrameCount)
{
    ResetTouchTable();
    const std::uint64_t held[] = {3};
    GetTouchTable().RecordTouch({.finger = 3, .phase = TouchPhase::Began, .x = 1, .y = 1}, held, kScreenHeight);
    GetTouchTable().AdvanceFrame();
    QueueAccelerationEvent({0.0f, -1.0f, 0.0f}, 1.0);
    ResetInputForShutdown();
    EXPECT_EQ(GetTouchTable().GetLiveTouchCount(), 0);
    EXPECT_EQ(GetTouchTable().GetFrameCounter(), 2u);
    EXPECT_TRUE(GetAccelerationEvents().empty());
    QueueAccelerationEvent({0.0f, -1.0f, 0.0f}, 2.0);
    ResetTouchTable();
    EXPECT_EQ(GetTouchTable().GetFrameCounter(), 1u);
    EXPECT_TRUE(GetAccelerationEvents().empty());
}

// The device's account of the fingers still counts when the table has no room for the touch it came with.
TEST_F(TouchTableTests, AFingerNoLongerHeldIsCancelledAlsoWhenTheTableIsFull)
{
    for (std::uint64_t finger = 0; finger < TouchTable::kSlotCount; ++finger)
        Touch(finger, TouchPhase::Began, 1, 1, 1, 1);
    m_Table.AdvanceFrame();
    std::erase(m_Held, 3);
    Touch(99, TouchPhase::Began, 5, 5, 5, 5);
    m_Table.AdvanceFrame();
    EXPECT_EQ(m_Table.GetLiveTouchCount(), TouchTable::kSlotCount - 1);
    EXPECT_EQ(m_Table.GetActiveTouchCount(), TouchTable::kSlotCount - 1);
}
} // namespace
