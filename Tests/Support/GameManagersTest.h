// The fixture of tests in which time passes. It adds a time manager and a delayed call manager
// to the object model, on a real-time clock that moves only when the test moves it.
#pragma once

#include "Objects/Managers/DelayedCallManager.h"
#include "Objects/Managers/TimeManager.h"
#include "Platform/RealtimeClock.h"
#include "Tests/Support/ObjectTest.h"

class GameManagersTest : public ObjectTest, private RealtimeClock
{
protected:
    // Leaves game time at 0, in frame 0.
    void SetUp() override;
    void TearDown() override;

    // Lets real time pass, then begins a frame.
    void BeginFrameAfter(double seconds);

    // Lets real time pass without beginning a frame, for tests that run the player loop.
    void AdvanceClock(double seconds) { m_Seconds += seconds; }

    // Runs the two frames that ignore the real clock. Game time is then 0.02.
    void RunOpeningFrames();

private:
    double GetSeconds() const override { return m_Seconds; }

    // Not zero, so that a missing origin shows.
    double m_Seconds = 64.0;
};
