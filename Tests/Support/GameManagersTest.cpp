/*
 * Runs the managers on a clock that the fixture itself implements, so each frame begins at exactly
 * the time a test chooses.
 */
#include "Tests/Support/GameManagersTest.h"

#include "Objects/Managers/ManagerContext.h"

void GameManagersTest::SetUp()
{
    ObjectTest::SetUp();
    // The clock is installed before the time manager exists and removed only after the base
    // tear-down, so whatever runs in between can still read it.
    SetRealtimeClock(this);
    SetManagerInContext(ManagerSlot::TimeManager, CreateObject<TimeManager>());
    SetManagerInContext(ManagerSlot::DelayedCallManager, CreateObject<DelayedCallManager>());
}

void GameManagersTest::TearDown()
{
    ObjectTest::TearDown();
    SetRealtimeClock(nullptr);
}

void GameManagersTest::BeginFrameAfter(double seconds)
{
    m_Seconds += seconds;
    GetTimeManager()->Update();
}

void GameManagersTest::RunOpeningFrames()
{
    BeginFrameAfter(0.0);
    BeginFrameAfter(0.0);
}
