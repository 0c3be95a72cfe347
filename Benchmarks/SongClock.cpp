// song-clock: the game reads the song's time once a frame, 60 frames a second, while sound plays in real time with no
// sound card. The figure is the 99th percentile, in milliseconds, of how far the clock's step from one frame to the
// next differs from the wall clock's. song-clock-drift: after 100 pauses and resumes, how far, in milliseconds, the
// clock stands from the last sample that was mixed.
#include "Audio/AudioMixer.h"
#include "Benchmarks/Figure.h"
#include "Platform/RealtimeClock.h"
#include "Platform/RealtimeSoundOutput.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr int kRate = 44100;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kClipFrames = kRate * 30;

class MixerRenderer final : public SoundRenderer
{
public:
    explicit MixerRenderer(AudioMixer& mixer) : m_Mixer(mixer) {}
    void RenderSound(std::span<float> frames, double startSeconds) override { m_Mixer.Mix(frames, startSeconds); }

private:
    AudioMixer& m_Mixer;
};

// A ramp, so that the output shows which of its frames was mixed last.
std::shared_ptr<const SoundData> MakeRamp()
{
    auto sound = std::make_shared<SoundData>();
    sound->channels = 1;
    sound->frequency = kRate;
    sound->samples.resize(kClipFrames);
    for (int frame = 0; frame < kClipFrames; ++frame)
        sound->samples[static_cast<std::size_t>(frame)] = static_cast<float>(frame) / kClipFrames;
    return sound;
}

void SleepUntil(double seconds)
{
    const double wait = seconds - GetRealtimeSinceStartup();
    if (wait > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

struct Run
{
    AudioMixer mixer{kRate};
    MixerRenderer renderer{mixer};
    RealtimeSoundOutput output;
    int voice = mixer.AcquireVoice();

    Run()
    {
        mixer.Play(voice, MakeRamp(), 0.0, 0, {});
        output.Start(renderer, kRate);
        // Let the voice start.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    double ClockSeconds() const { return mixer.GetHeardPosition(voice, GetRealtimeSinceStartup()) / kRate; }
};

double MeasureSongClock()
{
    Run run;
    std::vector<double> differences;
    double wallBefore = GetRealtimeSinceStartup();
    double clockBefore = run.ClockSeconds();
    double tick = wallBefore;
    for (int frame = 0; frame < 300; ++frame)
    {
        tick += kFrameSeconds;
        SleepUntil(tick);
        const double wall = GetRealtimeSinceStartup();
        const double clock = run.ClockSeconds();
        differences.push_back(std::abs((clock - clockBefore) - (wall - wallBefore)) * 1000.0);
        wallBefore = wall;
        clockBefore = clock;
    }
    std::sort(differences.begin(), differences.end());
    return differences[differences.size() * 99 / 100];
}

double MeasureSongClockDrift()
{
    Run run;
    double tick = GetRealtimeSinceStartup();
    for (int pause = 0; pause < 100; ++pause)
    {
        run.mixer.SetPaused(run.voice, true);
        tick += kFrameSeconds;
        SleepUntil(tick);
        run.mixer.SetPaused(run.voice, false);
        tick += kFrameSeconds;
        SleepUntil(tick);
    }
    run.output.Stop();
    // With the output stopped the clock has caught up with everything mixed.
    const double clock = run.mixer.GetHeardPosition(run.voice, GetRealtimeSinceStartup() + 1.0);
    std::vector<float> last(1);
    run.mixer.GetVoiceOutputData(run.voice, last, 0);
    const double lastMixed = static_cast<double>(last[0]) * kClipFrames;
    // The position is one frame past the last one mixed.
    return std::abs(clock - 1.0 - lastMixed) / kRate * 1000.0;
}
} // namespace

const Figure kSongClock("song-clock", 1.0, MeasureSongClock);
const Figure kSongClockDrift("song-clock-drift", 0.1, MeasureSongClockDrift);
