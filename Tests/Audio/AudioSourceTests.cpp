#include "Audio/AudioSource.h"
#include "Objects/Lifetime/Destruction.h"
#include "Tests/Audio/AudioTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <algorithm>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
class AudioSourceTest : public AudioTest
{
protected:
    AudioSource& MakeSource(AudioClip& clip)
    {
        AudioSource& source = *CreateObject<AudioSource>();
        source.SetClip(&clip);
        return source;
    }
};

struct ClickCase
{
    const char* name;
    int clipRate;
    float pitch;
    int expectedFrame;
};
} // namespace

TEST_F(AudioSourceTest, TheClickIsHeardWhereRateAndPitchPutIt)
{
    const ClickCase cases[] = {
        {"plain", kRate, 1.0f, 1000},
        {"twice as high", kRate, 2.0f, 500},
        {"an octave down", kRate, 0.5f, 2000},
        {"a clip at half the output rate", kRate / 2, 1.0f, 2000},
        {"half rate, twice as high", kRate / 2, 2.0f, 1000},
    };
    for (const ClickCase& example : cases)
    {
        SCOPED_TRACE(example.name);
        AudioSource& source = MakeSource(MakeClickClip(4000, 1000, example.clipRate));
        source.SetPitch(example.pitch);
        source.Play();
        // Between the source's frames the click is interpolated: its peak stays where it belongs.
        const std::vector<float> heard = Render(10240);
        EXPECT_EQ(std::max_element(heard.begin(), heard.end()) - heard.begin(), example.expectedFrame);
        EXPECT_FLOAT_EQ(heard[static_cast<std::size_t>(example.expectedFrame)], 0.5f);
        EXPECT_EQ(FindSound(heard).size(), example.pitch * example.clipRate < kRate ? 3u : 1u);
        EXPECT_FALSE(source.IsPlaying());
    }
}

// A menu's music whose clip is destroyed while it plays, as a preview that the next replaces may be before the
// source has let go of it, plays on from the sound its voice holds until the next clip replaces it; nothing of it is
// heard after that (nor read after it was freed, which the address sanitiser's build would report).
TEST_F(AudioSourceTest, AClipDestroyedWhilePlayingPlaysOnUntilReplacedAndIsNeverHeardAfter)
{
    AudioClip& first = MakeClickClip(8000, 1500);
    AudioClip& second = MakeClickClip(4000, 500);
    AudioSource& source = MakeSource(first);
    source.Play();
    EXPECT_THAT(FindSound(Render(1024)), IsEmpty());
    DestroyObjectImmediate(&first);
    EXPECT_THAT(FindSound(Render(1024), 1024), ElementsAre(1500));
    source.SetClip(&second);
    source.Play();
    EXPECT_THAT(FindSound(Render(8192)), ElementsAre(500));
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, SeekPauseResumeAndDelayMoveTheClickByExactlyTheirFrames)
{
    AudioSource& source = MakeSource(MakeClickClip(8000, 3000));
    source.Play();
    Render(512);
    source.SetSamplePosition(1000);
    // From frame 512 the clip plays from 1000: the click is 2000 frames later.
    std::vector<float> heard = Render(1024);
    source.Pause();
    const std::vector<float> paused = Render(2048);
    EXPECT_THAT(FindSound(paused), IsEmpty());
    source.UnPause();
    const std::vector<float> resumed = Render(2048);
    // 1024 of the 2000 frames were played before the pause.
    EXPECT_THAT(FindSound(resumed), ElementsAre(2000 - 1024));
    EXPECT_THAT(FindSound(heard), IsEmpty());

    // A delayed start counts output frames from the clock's frame at the call.
    source.Stop();
    Render(512);
    EXPECT_NEAR(m_Manager->GetClockFrames(), static_cast<double>(m_Manager->GetMixer().GetMixedFrames()), 1e-6);
    source.Play(0.5);
    EXPECT_THAT(FindSound(Render(40960)), ElementsAre(kRate / 2 + 3000));
}

TEST_F(AudioSourceTest, ALoopComesRoundAndAOneShotPlaysOnceBesideIt)
{
    AudioSource& source = MakeSource(MakeClickClip(1000, 100));
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(MakeClickClip(3000, 2500), 0.5f);
    const std::vector<float> heard = Render(3584);
    EXPECT_THAT(FindSound(heard), ElementsAre(100, 1100, 2100, 2500, 3100));
    EXPECT_FLOAT_EQ(heard[100], 0.5f);
    EXPECT_FLOAT_EQ(heard[2500], 0.25f);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, SilenceIsExactZeros)
{
    EXPECT_THAT(FindSound(Render(2048)), IsEmpty());
    AudioSource& source = MakeSource(MakeClickClip(4000, 10));
    source.SetVolume(0.0f);
    source.Play();
    EXPECT_THAT(FindSound(Render(4096)), IsEmpty());
    source.SetVolume(1.0f);
    source.Play();
    m_Manager->SetPause(true);
    EXPECT_THAT(FindSound(Render(4096)), IsEmpty());
    m_Manager->SetPause(false);
    EXPECT_THAT(FindSound(Render(4096)), ElementsAre(10));
}

TEST_F(AudioSourceTest, AnUndecodableSoundIsLoggedAndSilent)
{
    LogCapture log;
    AudioClip& clip = MakeClip({'R', 'I', 'F', 'F', 9, 9, 9, 9, 'n', 'o', 'n', 'e'});
    EXPECT_FALSE(clip.IsReadyToPlay());
    EXPECT_THAT(log.Errors(), ElementsAre(testing::StartsWith("The sound 'Fixture' cannot be read")));
    AudioSource& source = MakeSource(clip);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_THAT(FindSound(Render(1024)), IsEmpty());
}

TEST_F(AudioSourceTest, ThePositionMovesWithRealTimeBetweenMixesAndNeverBack)
{
    AudioSource& source = MakeSource(MakeClickClip(44100, 1));
    source.Play();
    Render(kBlockFrames);
    // The output takes the next block now: until real time moves, what was heard ends where this block begins.
    std::vector<float> block(std::size_t{kBlockFrames} * AudioMixer::kOutputChannels);
    m_Manager->GetMixer().Mix(block, m_Seconds);
    const double atMix = source.GetSamplePosition();
    EXPECT_NEAR(atMix, kBlockFrames, 1e-6);
    // Real time between two mixes moves the position; past the mixed frames it waits for the next mix.
    m_Seconds += 100.0 / kRate;
    EXPECT_NEAR(source.GetSamplePosition() - atMix, 100.0, 1e-6);
    m_Seconds += 1.0;
    EXPECT_NEAR(source.GetSamplePosition() - atMix, kBlockFrames, 1e-6);
    double last = source.GetSamplePosition();
    for (int block = 0; block < 20; ++block)
    {
        Render(kBlockFrames);
        const double now = source.GetSamplePosition();
        EXPECT_GE(now, last);
        last = now;
    }
    source.SetTime(0.5);
    EXPECT_DOUBLE_EQ(source.GetTime(), 0.5);
}

TEST_F(AudioSourceTest, AToneShowsInItsSpectrumBinAndTheOutputTapHoldsItsSamples)
{
    constexpr int kBins = 1024;
    constexpr int kToneBin = 47;
    // A tone in the middle of bin 47: 47 cycles in every 2048 frames.
    std::vector<std::int16_t> samples(16384);
    for (std::size_t frame = 0; frame < samples.size(); ++frame)
        samples[frame] = static_cast<std::int16_t>(
            std::lround(16000.0 * std::sin(2.0 * 3.14159265358979 * kToneBin * static_cast<double>(frame) / 2048.0)));
    AudioSource& source = *CreateObject<AudioSource>();
    source.SetClip(&MakeClip(MakeWav(1, kRate, samples)));
    source.Play();
    const std::vector<float> mixed = Render(4096);

    std::vector<float> output(512);
    source.GetOutputData(output, 1);
    EXPECT_TRUE(std::equal(output.begin(), output.end(), mixed.end() - 512));
    for (const FFTWindow window : {FFTWindow::Rectangular, FFTWindow::Hanning, FFTWindow::BlackmanHarris})
    {
        std::vector<float> bins(kBins);
        ASSERT_TRUE(source.GetSpectrumData(bins, 0, window));
        EXPECT_EQ(std::max_element(bins.begin(), bins.end()) - bins.begin(), kToneBin);
    }
    LogCapture log;
    std::vector<float> odd(100);
    EXPECT_FALSE(source.GetSpectrumData(odd, 0, FFTWindow::Rectangular));
    EXPECT_EQ(log.Errors().size(), 1u);

    // A stopped source's tap falls silent.
    source.Stop();
    Render(8192);
    source.GetOutputData(output, 0);
    EXPECT_THAT(FindSound(output), IsEmpty());
}

TEST_F(AudioSourceTest, PlayResumesAPausedSourceAndATimeSetWhileStoppedIsWhereItStarts)
{
    AudioSource& source = MakeSource(MakeClickClip(8000, 3000));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Render(1024);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    Render(1024);
    const double paused = source.GetSamplePosition();
    Render(1024);
    EXPECT_EQ(source.GetSamplePosition(), paused);
    source.Play();
    EXPECT_THAT(FindSound(Render(4096)), ElementsAre(3000 - 1024));

    // A new clip stops the source; the time set then is where the next play begins.
    source.SetClip(&MakeClickClip(8000, 3000));
    source.SetSamplePosition(2500);
    EXPECT_EQ(source.GetSamplePosition(), 2500);
    source.Play();
    EXPECT_THAT(FindSound(Render(4096)), ElementsAre(500));
    // Played to its end, the source is stopped, and a time set then is kept for the next play too.
    Render(8192);
    EXPECT_FALSE(source.IsPlaying());
    source.SetSamplePosition(2900);
    source.Play();
    EXPECT_THAT(FindSound(Render(1024)), ElementsAre(100));
}

TEST_F(AudioSourceTest, AMutedSourceAndItsOneShotsAreSilent)
{
    AudioSource& source = MakeSource(MakeClickClip(4000, 100));
    source.m_Mute = true;
    source.Play();
    source.PlayOneShot(MakeClickClip(4000, 200), 1.0f);
    EXPECT_THAT(FindSound(Render(1024)), IsEmpty());
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, APitchSetWhilePlayingTakesTheRestOfTheClip)
{
    AudioSource& source = MakeSource(MakeClickClip(8000, 2000));
    source.Play();
    EXPECT_THAT(FindSound(Render(1024)), IsEmpty());
    // 976 frames of the clip are left before the click; at twice the pitch they take half as long.
    source.SetPitch(2.0f);
    EXPECT_THAT(FindSound(Render(1024), 1024), ElementsAre(1024 + 488));
}

TEST_F(AudioSourceTest, StoppingForgetsATimeSetAndATimeBeforeTheStartIsTheStart)
{
    AudioSource& source = MakeSource(MakeClickClip(8000, 3000));
    source.SetSamplePosition(2500);
    source.Stop();
    EXPECT_EQ(source.GetSamplePosition(), 0);
    source.Play();
    EXPECT_THAT(FindSound(Render(4096)), ElementsAre(3000));

    source.Stop();
    source.SetSamplePosition(-100);
    EXPECT_EQ(source.GetSamplePosition(), 0);
    source.Play();
    EXPECT_THAT(FindSound(Render(4096)), ElementsAre(3000));
}

TEST_F(AudioSourceTest, TheLoadedManagersVolumeScalesEverythingAndDisabledAudioIsSilent)
{
    m_Manager->m_Volume = 0.5f;
    m_Manager->OnLoaded(LoadMode::Default);
    AudioSource& source = MakeSource(MakeClickClip(4000, 100));
    source.Play();
    const std::vector<float> heard = Render(1024);
    EXPECT_THAT(FindSound(heard), ElementsAre(100));
    EXPECT_FLOAT_EQ(heard[100], 0.25f);

    m_Manager->m_DisableAudio = true;
    m_Manager->OnLoaded(LoadMode::Default);
    source.Play();
    EXPECT_THAT(FindSound(Render(1024)), IsEmpty());
}
