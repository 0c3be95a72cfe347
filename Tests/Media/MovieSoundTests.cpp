#include "Media/VideoPlayer.h"

#include "Audio/AudioClasses.h"
#include "Audio/AudioManager.h"
#include "Graphics/Device/GfxDeviceGLES20.h"
#include "Objects/Managers/ManagerContext.h"
#include "Platform/Displays/SurfaceBlitter.h"
#include "Platform/RealtimeClock.h"
#include "Platform/Replay/SteppedSoundOutput.h"
#include "Tests/Media/TestMovies.h"
#include "Tests/Support/GraphicsTest.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kFps = 4;
constexpr int kRate = AudioManager::kOutputRate;
// The first track: a mono tone at half scale from 0.5 s to 1 s, at a rate of its own.
constexpr double kFirstToneFrom = 0.5;
constexpr double kFirstToneTo = 1.0;
// The second: a stereo tone, half scale on the left and a quarter on the right, from 1.25 s to 1.5 s.
constexpr double kSecondToneFrom = 1.25;
constexpr double kSecondToneTo = 1.5;

class CountingDelegate final : public VideoPlayerDelegate
{
public:
    void OnPlayerReady() override {}
    void OnPlayerDidFinishPlayingVideo() override { ++finishCount; }
    int finishCount = 0;
};

// A movie with two audio tracks played on the engine's mixer through the replay's stepped output, which records
// what it mixed; real time moves only as the test steps it, and the output mixes up to it.
class MovieSoundTest : public GraphicsTest, private RealtimeClock
{
protected:
    void RegisterTestClasses() override { RegisterAudioClasses(); }

    void SetUp() override
    {
        SetRealtimeClock(this);
        GraphicsTest::SetUp();
        m_Movie = MakeColorMovieWithTones(m_Folder, "tones", 16, 16, kFps,
                                          {{440, kFirstToneFrom, kFirstToneTo, 48000, {0.5}, "pcm_s16le"},
                                           {1000, kSecondToneFrom, kSecondToneTo, 22050, {0.5, 0.25}, "flac"}});
        m_Manager = CreateObject<AudioManager>();
        m_Manager->ResetDefaults();
        m_Manager->OnLoaded(LoadMode::Default);
        SetManagerInContext(ManagerSlot::AudioManager, m_Manager);
        m_Manager->StartOutput(m_Output);
        std::string error;
        ASSERT_TRUE(m_Output.Record(m_Folder.Path("mix.wav"), error)) << error;
        m_Player.SetDelegate(&m_Delegate);
    }
    void TearDown() override
    {
        m_Player.UnloadPlayer();
        m_Manager->StopOutput();
        SetManagerInContext(ManagerSlot::AudioManager, nullptr);
        SurfaceBlitter::Release();
        GraphicsTest::TearDown();
        SetRealtimeClock(nullptr);
    }

    double GetSeconds() const override { return m_Seconds; }

    // Frames of a 30 Hz player, the output mixing what each one's time holds.
    void Run(double seconds)
    {
        for (double done = 0; done < seconds - 1e-9; done += 1.0 / 30)
        {
            m_Seconds += std::min(1.0 / 30, seconds - done);
            m_Output.Advance(m_Seconds);
            m_Manager->Update();
            m_Player.Update();
        }
    }
    // Seconds of output mixed so far.
    double Mixed() const { return static_cast<double>(m_Output.GetRenderedFrames()) / kRate; }

    // Ends the recording and answers one channel of it.
    std::vector<float> RecordedChannel(int channel)
    {
        m_Manager->StopOutput();
        SF_INFO info{};
        SNDFILE* file = sf_open(m_Folder.Path("mix.wav").c_str(), SFM_READ, &info);
        EXPECT_NE(file, nullptr);
        if (file == nullptr)
            return {};
        std::vector<float> frames(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
        sf_readf_float(file, frames.data(), info.frames);
        sf_close(file);
        std::vector<float> samples;
        for (std::size_t index = static_cast<std::size_t>(channel); index < frames.size(); index += 2)
            samples.push_back(frames[index]);
        return samples;
    }
    // The loudest sample between two times of the output.
    static float Peak(const std::vector<float>& samples, double from, double to)
    {
        float peak = 0;
        const auto first = static_cast<std::size_t>(std::max(from, 0.0) * kRate);
        const auto last = std::min(samples.size(), static_cast<std::size_t>(to * kRate));
        for (std::size_t index = first; index < last; ++index)
            peak = std::max(peak, std::fabs(samples[index]));
        return peak;
    }
    // When the sound first rises above silence after `from`, in seconds of output; -1 when it never does.
    static double Onset(const std::vector<float>& samples, double from)
    {
        for (auto index = static_cast<std::size_t>(from * kRate); index < samples.size(); ++index)
            if (std::fabs(samples[index]) > 0.01f)
                return static_cast<double>(index) / kRate;
        return -1;
    }
    std::array<std::uint8_t, 4> ShownColor()
    {
        SurfaceBlitter::DrawTexture(m_Player.CurFrameTexture(), 0);
        return ReadPixel(kWidth / 2, kHeight / 2);
    }
    static std::array<int, 4> FrameColor(int frame)
    {
        const Rgb& rgb = TestMovieColors()[static_cast<std::size_t>(frame)];
        return {rgb[0], rgb[1], rgb[2], 255};
    }

    TemporaryFolder m_Folder;
    std::string m_Movie;
    double m_Seconds = 20.0;
    AudioManager* m_Manager = nullptr;
    SteppedSoundOutput m_Output;
    CountingDelegate m_Delegate;
    VideoPlayer m_Player;
};

TEST_F(MovieSoundTest, EveryTrackIsHeardAtItsTimeAndThePictureFollowsTheSound)
{
    ASSERT_TRUE(m_Player.LoadVideo(m_Movie));
    Run(0.2);
    ASSERT_TRUE(m_Player.PlayToTexture());
    const double start = Mixed();
    Run(0.6);
    EXPECT_NEAR(m_Player.GetCurrentSeconds(), 0.6, 0.001);
    EXPECT_TRUE(IsNearColor(ShownColor(), FrameColor(3)));

    // Real time goes on while the output mixes nothing: the picture waits for the sound.
    m_Seconds += 0.4;
    EXPECT_NEAR(m_Player.GetCurrentSeconds(), 0.6, 0.001);
    EXPECT_TRUE(IsNearColor(ShownColor(), FrameColor(3)));
    Run(1.5);
    EXPECT_EQ(m_Delegate.finishCount, 1);

    const std::vector<float> left = RecordedChannel(0);
    const std::vector<float> right = RecordedChannel(1);
    EXPECT_NEAR(Onset(left, start), start + kFirstToneFrom, 0.001);
    EXPECT_NEAR(Peak(left, start + kFirstToneFrom, start + kFirstToneTo), 0.5, 0.02);
    EXPECT_NEAR(Peak(right, start + kFirstToneFrom, start + kFirstToneTo), 0.5, 0.02) << "one channel on both";
    EXPECT_NEAR(Onset(left, start + kFirstToneTo + 0.01), start + kSecondToneFrom, 0.001);
    EXPECT_NEAR(Peak(left, start + kSecondToneFrom, start + kSecondToneTo), 0.5, 0.02);
    EXPECT_NEAR(Peak(right, start + kSecondToneFrom, start + kSecondToneTo), 0.25, 0.02);
    EXPECT_EQ(Peak(left, start + kSecondToneTo + 0.01, Mixed()), 0.0f);
}

// A movie started while no sound output runs is silent until one does, and then heard from where its clock is.
TEST_F(MovieSoundTest, AMovieStartedBeforeTheSoundOutputIsHeardOnceItRuns)
{
    m_Manager->StopOutput();
    ASSERT_TRUE(m_Player.LoadVideo(m_Movie));
    ASSERT_TRUE(m_Player.PlayToTexture());
    Run(0.2);
    m_Manager->StartOutput(m_Output);
    std::string error;
    ASSERT_TRUE(m_Output.Record(m_Folder.Path("mix.wav"), error)) << error;
    const double start = Mixed();
    Run(1.0);
    const std::vector<float> left = RecordedChannel(0);
    EXPECT_NEAR(Onset(left, start), start + kFirstToneFrom - 0.2, 0.04);
    EXPECT_NEAR(Peak(left, start + kFirstToneFrom - 0.2, start + kFirstToneTo - 0.2), 0.5, 0.02);
}

TEST_F(MovieSoundTest, PauseSeekAndVolumeApplyToTheSoundOverThePausedGame)
{
    // A full-screen movie pauses the game's sound; the movie's own plays on.
    m_Manager->SetPause(true);
    ASSERT_TRUE(m_Player.LoadVideo(m_Movie));
    ASSERT_TRUE(m_Player.SetAudioVolume(0.5f));
    ASSERT_TRUE(m_Player.PlayToTexture());
    const double start = Mixed();
    Run(0.7);
    m_Player.Pause();
    const double paused = Mixed();
    Run(0.5);
    EXPECT_NEAR(m_Player.GetCurrentSeconds(), 0.7, 0.001);
    m_Player.Resume();
    Run(0.2);
    const double resumed = Mixed() - 0.2;
    EXPECT_NEAR(m_Player.GetCurrentSeconds(), 0.9, 0.001);
    ASSERT_TRUE(m_Player.SetAudioVolume(1));
    Run(0.2);

    m_Player.SeekTo(1.3f);
    const double sought = Mixed();
    Run(0.1);
    EXPECT_NEAR(m_Player.GetCurrentSeconds(), 1.4, 0.001);
    EXPECT_TRUE(IsNearColor(ShownColor(), FrameColor(6)));
    Run(0.3);
    m_Player.SeekTo(0.6f);
    Run(0.1);
    EXPECT_TRUE(IsNearColor(ShownColor(), FrameColor(3))) << "a seek back takes the picture with the sound";
    Run(0.2);

    const std::vector<float> left = RecordedChannel(0);
    EXPECT_NEAR(Onset(left, start), start + kFirstToneFrom, 0.001);
    EXPECT_NEAR(Peak(left, start + kFirstToneFrom, paused), 0.25, 0.01) << "at half the volume";
    EXPECT_EQ(Peak(left, paused + 0.001, resumed), 0.0f) << "nothing while paused";
    EXPECT_NEAR(Onset(left, paused + 0.001), resumed, 0.001) << "the tone goes on at the resume";
    EXPECT_NEAR(Peak(left, resumed + 0.21, resumed + 0.3), 0.5, 0.02) << "at the volume set while it played";
    EXPECT_NEAR(Peak(left, sought, sought + 0.19), 0.5, 0.02) << "the seek lands in the second tone";
    EXPECT_EQ(Peak(left, sought + 0.21, sought + 0.4), 0.0f) << "which ends 0.2 s after it";
    EXPECT_NEAR(Peak(left, sought + 0.41, sought + 0.6), 0.5, 0.02) << "and the seek back is in the first";
}
} // namespace
