#include "Platform/Replay/ReplayDevice.h"
#include "Tests/Support/QuietEventSink.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

// Writes down the events it hears that the screen commands make.
class ScreenSink final : public QuietEventSink
{
public:
    void OnQuitRequested() override { events.push_back("quit"); }
    void OnStatisticsRequested() override { events.push_back("stats"); }
    void OnDeviceOrientation(int orientation) override { events.push_back("turn " + std::to_string(orientation)); }
    void OnScreenConnected(const ScreenEvent& screen) override
    {
        events.push_back("connect " + std::to_string(screen.handle) + " " + std::to_string(screen.width) + "x" +
                         std::to_string(screen.height));
    }
    void OnScreenDisconnected(std::uintptr_t handle) override
    {
        events.push_back("disconnect " + std::to_string(handle));
    }

    std::vector<std::string> events;
};

TEST(ReplayDeviceTests, TurnsScreensAndStatisticsEnterBeforeTheirFrame)
{
    ReplayDevice replay;
    ASSERT_EQ(replay.Parse("orientation landscape-left\nscreen connect 2 320 200\nwait 2\norientation upside-down\n"
                           "screen disconnect 2\nstats\n",
                           "run"),
              "");
    ScreenSink sink;
    replay.PumpEvents(sink);
    EXPECT_THAT(sink.events, ElementsAre("turn 4", "connect 2 320x200"));
    replay.PumpEvents(sink);
    replay.PumpEvents(sink);
    EXPECT_THAT(sink.events, ElementsAre("turn 4", "connect 2 320x200", "turn 2", "disconnect 2", "stats", "quit"));
}

// Busy for its first `busyFrames` questions, then idle, or busy for good.
class BusySink final : public QuietEventSink
{
public:
    void OnStatisticsRequested() override { ++statistics; }
    bool IsBusy() override
    {
        if (busyFrames > 0)
            --busyFrames;
        else if (busyFrames == 0)
            return false;
        return true;
    }

    int busyFrames = 0;
    int statistics = 0;
};

// The frames that pass before a settle's next command runs.
int FramesSettled(int busyFrames, const char* settle)
{
    ReplayDevice replay;
    EXPECT_EQ(replay.Parse(std::string(settle) + "\nstats\n", "run"), "");
    BusySink sink;
    sink.busyFrames = busyFrames;
    int frames = 0;
    for (; sink.statistics == 0 && frames < 1000; ++frames)
        replay.PumpEvents(sink);
    return frames;
}

// A settle goes on while something is under way and for thirty frames after, never past its frames.
TEST(ReplayDeviceTests, ASettleWaitsForQuietFramesUpToItsLimit)
{
    EXPECT_EQ(FramesSettled(0, "settle 100"), 1 + 30);
    EXPECT_EQ(FramesSettled(5, "settle 100"), 1 + 5 + 30);
    EXPECT_EQ(FramesSettled(-1, "settle 50"), 1 + 50);
    EXPECT_EQ(FramesSettled(0, "settle 10"), 1 + 10);
}

TEST(ReplayDeviceTests, AWrongTurnOrScreenNamesItsLine)
{
    for (const char* line : {"orientation sideways", "screen connect 1 320 200", "screen connect 2 0 200",
                             "screen connect 2 320", "screen disconnect 100", "screen plug 2", "settle 0", "settle"})
    {
        ReplayDevice replay;
        EXPECT_THAT(replay.Parse(std::string("wait 1\n") + line + "\n", "run"), HasSubstr("run line 2:")) << line;
    }
}

// The reader of numbers takes "nan" and "inf" too, which are no place on the screen.
TEST(ReplayDeviceTests, APositionOrTurnThatIsNoNumberNamesItsLine)
{
    for (const char* line : {"touch began 1 nan 10", "touch moved 1 10 inf", "touch ended 1 -inf 10",
                             "mouse move nan 5", "mouse move 5 infinity", "wheel nan", "wheel -inf"})
    {
        ReplayDevice replay;
        EXPECT_THAT(replay.Parse(std::string("wait 1\n") + line + "\n", "run"), HasSubstr("run line 2:")) << line;
    }
}
} // namespace
