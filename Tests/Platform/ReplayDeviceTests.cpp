#include "Core/Files/ApplicationPaths.h"
#include "Platform/RealtimeClock.h"
#include "Platform/Replay/ReplayDevice.h"
#include "Tests/Support/QuietEventSink.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <sys/stat.h>
#include <thread>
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

// What a replay writes is for the one who runs it: the user's own mask, not the game's narrow one for its user folders.
TEST(ReplayDeviceTests, ARecordedSoundGetsTheUsersOwnFileMask)
{
    const mode_t before = umask(S_IWGRP | S_IWOTH);
    MakeNewFilesPrivate();
    TemporaryFolder folder;
    {
        ReplayDevice replay;
        ASSERT_EQ(replay.Parse("sound " + folder.Path("run.wav") + "\n", "run"), "");
        QuietEventSink sink;
        replay.PumpEvents(sink);
        struct stat status
        {
        };
        ASSERT_EQ(stat(folder.Path("run.wav").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0644u);
    }
    umask(before);
}

// Each tick after the frames command ends a frame: one line of its wall-clock and processor milliseconds, neither
// negative, the processor's no more than the wall clock's (one thread cannot have more).
TEST(ReplayDeviceTests, RecordedFramesGetALineOfMillisecondsAtEachTick)
{
    TemporaryFolder folder;
    const std::string path = folder.Path("frames.txt");
    {
        ReplayDevice replay;
        ASSERT_EQ(replay.Parse("frames " + path + "\nwait 3\n", "run"), "");
        QuietEventSink sink;
        for (int frame = 0; frame < 3; ++frame)
        {
            replay.PumpEvents(sink);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            replay.WaitForTick(1);
        }
    }
    std::ifstream file(path);
    std::vector<std::pair<double, double>> lines;
    for (double wall = 0, processor = 0; file >> wall >> processor;)
        lines.emplace_back(wall, processor);
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& [wall, processor] : lines)
    {
        EXPECT_GE(wall, 1.0);
        EXPECT_GE(processor, 0.0);
        EXPECT_LE(processor, wall + 0.01);
    }
    EXPECT_THAT(ReplayDevice().Parse("frames\n", "run"), HasSubstr("run line 1"));
}

// A settle goes on while something is under way and for thirty frames after, never past its frames.
TEST(ReplayDeviceTests, ASettleWaitsForQuietFramesUpToItsLimit)
{
    EXPECT_EQ(FramesSettled(0, "settle 100"), 1 + 30);
    EXPECT_EQ(FramesSettled(5, "settle 100"), 1 + 5 + 30);
    EXPECT_EQ(FramesSettled(-1, "settle 50"), 1 + 50);
    EXPECT_EQ(FramesSettled(0, "settle 10"), 1 + 10);
}

// A tone that starts at a given frame of its output, after silence, and a faint hum before it when asked.
class ToneRenderer final : public SoundRenderer
{
public:
    void RenderSound(std::span<float> frames, double) override
    {
        for (std::size_t at = 0; at < frames.size(); at += SoundOutput::kChannels, ++rendered)
        {
            const float value = rendered >= toneFrom ? 0.5f : rendered < humUntil ? 0.01f : 0.0f;
            frames[at] = value;
            frames[at + 1] = value;
        }
    }

    std::int64_t rendered = 0;
    std::int64_t toneFrom = 0;
    std::int64_t humUntil = 0;
};

// The frames that run from a listen to the command after it, with the tone at `toneFrom` of 48,000 frames a second
// and a hum before `humUntil`.
int FramesListened(std::int64_t toneFrom, std::int64_t humUntil, const char* listen)
{
    SetRealtimeClock(nullptr);
    ReplayDevice replay;
    EXPECT_EQ(replay.Parse(std::string(listen) + "\nstats\n", "run"), "");
    SetRealtimeClock(&replay.GetClock());
    ToneRenderer tone;
    tone.toneFrom = toneFrom;
    tone.humUntil = humUntil;
    replay.GetSoundOutput().Start(tone, 48000);
    BusySink sink;
    int frames = 0;
    replay.PumpEvents(sink);
    for (; sink.statistics == 0 && frames < 1000; ++frames)
    {
        replay.WaitForTick(1);
        replay.PumpEvents(sink);
    }
    replay.GetSoundOutput().Stop();
    SetRealtimeClock(nullptr);
    return frames;
}

// A listen ends in the frame after the one whose mix first sounded after a twentieth of a second of silence; sound
// before that silence does not count, and without a sound it ends after its frames.
TEST(ReplayDeviceTests, AListenEndsAfterTheFrameThatFirstSoundedAfterSilence)
{
    // 800 mixed frames a frame: the tone in the 12th frame's mix, after 8,800 frames of silence.
    EXPECT_EQ(FramesListened(8800, 0, "listen 100"), 12);
    EXPECT_EQ(FramesListened(8801, 0, "listen 100"), 12);
    EXPECT_EQ(FramesListened(9600, 0, "listen 100"), 13);
    // A sound that plays as the listen begins is not the one waited for, nor one after too short a silence.
    EXPECT_EQ(FramesListened(8800, 1600, "listen 100"), 12);
    EXPECT_EQ(FramesListened(0, 0, "listen 100"), 100);
    EXPECT_EQ(FramesListened(8800, 7000, "listen 100"), 100);
    EXPECT_EQ(FramesListened(8800, 0, "listen 5"), 5);
}

TEST(ReplayDeviceTests, AWrongTurnOrScreenNamesItsLine)
{
    for (const char* line :
         {"orientation sideways", "screen connect 1 320 200", "screen connect 2 0 200", "screen connect 2 320",
          "screen disconnect 100", "screen plug 2", "settle 0", "settle", "listen 0", "listen"})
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
