// The device as a replay: no window, the input read from a text file (docs/replay.md), and one stepped clock, so the
// same file gives the same run every time, as fast as the machine goes. It renders for real, on the offscreen video
// driver, and writes the screenshots that the file asks for. Main thread only.
#pragma once

#include "Platform/Displays/MainDisplay.h"
#include "Platform/HeldInput.h"
#include "Platform/PlatformDevice.h"
#include "Platform/Replay/ReplaySensors.h"
#include "Platform/Replay/SteppedSoundOutput.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class ReplayDevice final : public PlatformDevice
{
public:
    // Reads the file. Empty on success, else the file, line and what is wrong there.
    std::string Load(const std::string& path);
    // The same from a text, for tests; `name` stands for the file in messages.
    std::string Parse(const std::string& text, const std::string& name);

    std::string OpenDisplay(const std::string& title) override;
    DisplaySize GetDisplaySize() const override { return m_Size; }
    void WaitForTick(int frameInterval) override;
    void PumpEvents(PlatformEventSink& sink) override;
    void BindFramebuffer() override { m_Display.BindFramebuffer(); }
    void ClearFramebuffer(float red, float green, float blue) override { m_Display.Clear(red, green, blue); }
    void Present() override { m_Display.Present(); }
    bool ReadFramebuffer(RgbImage& image) override { return m_Display.ReadFramebuffer(image); }
    void ShowTextInput(bool) override {}
    const RealtimeClock& GetClock() const override { return m_Clock; }
    bool IsReplay() const override { return true; }
    DeviceServices& GetServices() override { return m_Services; }
    SoundOutput& GetSoundOutput() override { return m_Sound; }

    // How many commands are left, for tests.
    std::size_t GetRemainingCommands() const { return m_Commands.size() - m_Next; }

private:
    class SteppedClock final : public RealtimeClock
    {
    public:
        double GetSeconds() const override { return m_Seconds; }
        void Advance(double seconds) { m_Seconds += seconds; }

    private:
        double m_Seconds = 0.0;
    };

    struct Wait
    {
        int frames = 0;
    };
    // Frames until nothing has been under way for a while, at most `frames`.
    struct Settle
    {
        int frames = 0;
    };
    // Frames until the mix turns from silence to sound, at most `frames`.
    struct Listen
    {
        int frames = 0;
    };
    struct Key
    {
        int key = 0;
        bool isDown = false;
    };
    struct Text
    {
        std::string text;
    };
    struct Focus
    {
        bool hasFocus = false;
    };
    struct Notification
    {
        NotificationKind kind = NotificationKind::Local;
        std::string body;
    };
    struct Screenshot
    {
        std::string path;
    };
    struct Quit
    {
    };
    // Logs the run's memory and live objects.
    struct Statistics
    {
    };
    // A level loaded by its name, as a script's LoadLevel loads it.
    struct LevelRequest
    {
        std::string name;
    };
    // Writes what is mixed from now on to a WAV file.
    struct RecordSound
    {
        std::string path;
    };
    // Writes how long each frame took from now on to a text file.
    struct RecordFrames
    {
        std::string path;
    };
    // What the game service's store gains: the device's player, a friend or another player, a score, an
    // achievement of the game; or else a reason for its next request to fail.
    struct GameService
    {
        enum class Role
        {
            Account,
            Friend,
            Other,
        };

        std::optional<SocialPlayer> player;
        Role role = Role::Account;
        std::optional<SocialScore> score;
        std::optional<SocialAchievementDescription> achievement;
        std::string failure;
    };
    // What a motion sensor reads from now on: three values, or four for the attitude.
    struct SensorReading
    {
        enum class Kind
        {
            Acceleration,
            Gyro,
            Attitude,
            RotationRate,
            Gravity,
            UserAcceleration,
        };

        Kind kind = Kind::Acceleration;
        double values[4] = {};
    };
    // A fix or a heading that the location service finds, or its failure.
    struct LocationReport
    {
        std::optional<LocationFix> fix;
        std::optional<HeadingReading> heading;
        std::string failure;
    };
    struct DeviceOrientation
    {
        int orientation = 1;
    };
    struct ScreenDisconnect
    {
        std::uintptr_t handle = 0;
    };
    using Command = std::variant<Wait, TouchEvent, Key, MouseEvent, Text, Focus, SensorReading, LocationReport,
                                 Notification, Screenshot, Quit, GameService, DeviceOrientation, ScreenEvent,
                                 ScreenDisconnect, RecordSound, RecordFrames, LevelRequest, Statistics, Settle, Listen>;

    // The screen commands; empty when the line is one, else what is wrong.
    std::string ParseScreenCommand(const std::vector<std::string>& words);

    // The sensor, location and heading commands; empty when the line is one, else what is wrong.
    std::string ParseSensorCommand(const std::vector<std::string>& words, const std::string& rest);
    void RunSensorCommand(const SensorReading& reading);
    void RunLocationCommand(const LocationReport& report);

    // The command of a notification line: its kind and the rest of the line; `error` says what is wrong with it.
    static Notification ParseNotification(const std::string& kind, const std::string& text, std::string& error);
    // True when the command ends the events of this frame.
    bool Run(const Command& command, PlatformEventSink& sink);
    // Whether a settle goes on through this frame.
    bool Settling(PlatformEventSink& sink);
    // Whether a listen goes on through this frame.
    bool Listening(PlatformEventSink& sink);
    // Whether a stop signal came: the video layer turns SIGTERM and SIGINT into a quit event, and its other events,
    // of windows that no display shows, go unread.
    static bool IsStopSignalled();
    // One line of the frame times, when they are recorded.
    void RecordFrameTime();

    MainDisplay m_Display;
    SteppedClock m_Clock;
    SteppedSoundOutput m_Sound;
    DisplaySize m_Size{540, 960};
    std::vector<Command> m_Commands;
    std::size_t m_Next = 0;
    // Where each finger was last, for the movement of its next event.
    std::map<std::uint64_t, std::pair<float, float>> m_LastPositions;
    // Losing the focus lets go of what is held, as the desktop does.
    HeldInput m_Held;
    float m_MouseX = 0.0f;
    float m_MouseY = 0.0f;
    int m_FramesToWait = 0;
    // While settling: the frames left at most, and how many in a row had nothing under way.
    int m_SettleFramesLeft = 0;
    int m_QuietFrames = 0;
    // While listening: the frames left at most, and those run since the listen began.
    int m_ListenFramesLeft = 0;
    int m_ListenedFrames = 0;
    bool m_HasEnded = false;
    // While frames are recorded: the file, and the wall clock's and the main thread's processor time at the last
    // tick.
    std::ofstream m_FrameTimes;
    double m_LastFrameWall = 0.0;
    double m_LastFrameProcessor = 0.0;
    // The push service answers through the file's notification token and error commands.
    ReplaySensors m_Sensors;
    DeviceServices m_Services{NotificationCenter::PushService::AnswersArriveAsEvents, m_Sensors};
};
