// play-frame: what a frame of the play screen costs on the densest chart the game ships, as a share of a 60th of a
// second, at the 99th percentile of the song's frames; play-worst-frame: the costliest of them, collections included.
// The real controller runs the whole song on the JIT, on the scripting tests' data folder, with the notes moving,
// judged and missed, the gauges and texts updating, at 60 stepped frames a second; the music is mixed as the clock
// moves, outside the timed frame, as the mixer's own thread does in the game.
//
// The GL driver's time is left out by running with no graphics device: a frame is the player loop's scripts,
// behaviours, transforms, animation and the engine's managers, and no render pass is submitted, so nothing waits on
// Mesa.
#include "Audio/AudioManager.h"
#include "Benchmarks/Figure.h"
#include "Benchmarks/ScriptedEngine.h"
#include "Platform/RealtimeClock.h"
#include "Platform/Replay/SteppedSoundOutput.h"
#include "Player/PlayerLoop.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingMethod.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <limits>
#include <optional>
#include <vector>

namespace
{
constexpr double kFrameSeconds = 1.0 / 60.0;
// Frames of waiting before the music starts, and the song's frames at most (well past its end).
constexpr int kStartFrames = 10;
constexpr int kMaxSongFrames = 60 * 200;
constexpr std::string_view kNamespace = "Game.Benchmarks";
constexpr std::string_view kBuilder = "PlayBenchmark";
constexpr double kNotMeasured = std::numeric_limits<double>::infinity();

class SteppedClock final : public RealtimeClock
{
public:
    double GetSeconds() const override { return m_Seconds; }
    void Step() { m_Seconds += kFrameSeconds; }

private:
    double m_Seconds = 0.0;
};

SteppedClock g_Clock;
SteppedSoundOutput g_Sound;

// Advances the clock and mixes up to it untimed; answers the seconds that the player loop took.
double SteppedFrame()
{
    g_Clock.Step();
    g_Sound.Advance(g_Clock.GetSeconds());
    const auto start = std::chrono::steady_clock::now();
    PlayerLoop();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Calls a static method without arguments; whether it answered true (false after an exception).
bool CallStatic(MonoClass* klass, std::string_view name)
{
    ScriptingMethod* method = GetScriptingMethod(klass, name);
    if (method == nullptr)
        return false;
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method->method, nullptr, nullptr, &exception);
    if (exception != nullptr)
        return false;
    return result == nullptr || *static_cast<bool*>(mono_object_unbox(result));
}

// The seconds of each frame of the song, from the music's start to the controller leaving play; empty when the song
// did not start.
std::vector<double> PlaySong(MonoClass* builder)
{
    std::vector<double> frames;
    if (!CallStatic(builder, "Build"))
        return frames;
    bool started = false;
    for (int frame = 0; frame < kStartFrames && !started; ++frame)
    {
        SteppedFrame();
        started = CallStatic(builder, "StartMusic");
    }
    if (!started)
    {
        std::cerr << "The play benchmark's controller did not read its chart or wait for its stamina reply\n";
        return frames;
    }
    // The frame that starts the music, and the first frame of play: on the JIT it compiles the frame's methods (a
    // third to a half of a 60th of a second), which the shipped game has compiled ahead of time.
    SteppedFrame();
    SteppedFrame();
    while (CallStatic(builder, "Playing") && static_cast<int>(frames.size()) < kMaxSongFrames)
        frames.push_back(SteppedFrame());
    // A song of the game lasts at least a minute.
    if (frames.size() < 60 * 60)
    {
        std::cerr << "The play benchmark's song stopped after " << frames.size() << " frames\n";
        frames.clear();
    }
    return frames;
}

double Share(std::vector<double> frames, double percentile)
{
    if (frames.empty())
        return kNotMeasured;
    std::sort(frames.begin(), frames.end());
    const auto rank = static_cast<std::size_t>(std::ceil(percentile * static_cast<double>(frames.size()))) - 1;
    return frames[std::min(rank, frames.size() - 1)] / kFrameSeconds;
}

double MeasurePlay(double percentile)
{
    std::optional<PathNamePersistentManager> persistentManager;
    double share = kNotMeasured;
    SetRealtimeClock(&g_Clock);
    if (StartScriptedEngine(persistentManager))
    {
        AudioManager* audio = GetAudioManager();
        MonoClass* builder = GetMonoManager()->FindClassInAllImages(kNamespace, kBuilder);
        if (builder == nullptr || audio == nullptr)
        {
            std::cerr << "The play benchmark's scene or the audio manager is missing from " << GetScriptedDataFolder()
                      << "\n";
        }
        else
        {
            audio->StartOutput(g_Sound);
            share = Share(PlaySong(builder), percentile);
            audio->StopOutput();
        }
    }
    StopScriptedEngine(persistentManager);
    SetRealtimeClock(nullptr);
    return share;
}

double MeasurePlayFrame()
{
    return MeasurePlay(0.99);
}

double MeasurePlayWorstFrame()
{
    return MeasurePlay(1.0);
}

const Figure kPlayFrame("play-frame", 0.1, MeasurePlayFrame);
const Figure kPlayWorstFrame("play-worst-frame", 0.5, MeasurePlayWorstFrame);
} // namespace
