#include "Audio/AudioSource.h"
#include "Audio/SoundFileProducer.h"
#include "Audio/SoundStream.h"
#include "Core/Threads/Thread.h"
#include "Objects/Lifetime/Destruction.h"
#include "Tests/Audio/AudioTest.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Clips that stream from a range of a file, as a level's streaming image holds them, or from their own bytes kept
// encoded in memory, decoded by the stream's worker thread: longer than a stream's ring, so that it is refilled while
// they play.
class SoundStreamThreadTest : public AudioTest
{
protected:
    enum class Stored
    {
        InFileRange,
        Compressed,
    };

    AudioClip& MakeStreamedClip(const std::vector<std::uint8_t>& encoded, Stored stored)
    {
        return stored == Stored::InFileRange ? MakeStreamedClip(encoded) : MakeCompressedClip(encoded);
    }

    AudioClip& MakeCompressedClip(const std::vector<std::uint8_t>& encoded)
    {
        AudioClip& clip = *CreateObject<AudioClip>();
        clip.SetName("Compressed");
        clip.m_Stream = AudioClip::kStreamCompressed;
        clip.m_AudioData.assign(encoded.data(), encoded.data() + encoded.size());
        clip.OnLoaded(LoadMode::FromFile);
        return clip;
    }

    AudioClip& MakeStreamedClip(const std::vector<std::uint8_t>& encoded)
    {
        const std::string prefix = "streaming image before the clip";
        const std::string path = m_Folder.Write("clip" + std::to_string(m_Files++) + ".resS",
                                                prefix + std::string(encoded.begin(), encoded.end()));
        AudioClip& clip = *CreateObject<AudioClip>();
        clip.SetName("Streamed");
        clip.m_Stream = AudioClip::kStreamFromImage;
        clip.m_StreamLocation = {static_cast<std::uint32_t>(prefix.size()), static_cast<std::uint32_t>(encoded.size()),
                                 path};
        clip.OnLoaded(LoadMode::FromFile);
        return clip;
    }

    AudioClip& MakeStreamedClickClip(int frames, std::vector<int> clicks, int rate = kRate,
                                     Stored stored = Stored::InFileRange)
    {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(frames), 0);
        for (const int click : clicks)
            samples[static_cast<std::size_t>(click)] = 16384;
        return MakeStreamedClip(MakeWav(1, rate, samples), stored);
    }

    AudioSource& MakeSource(AudioClip& clip)
    {
        AudioSource& source = *CreateObject<AudioSource>();
        source.SetClip(&clip);
        return source;
    }

    TemporaryFolder m_Folder;
    int m_Files = 0;
};
} // namespace

TEST_F(SoundStreamThreadTest, AStreamedClickIsHeardWhereRateAndPitchPutIt)
{
    struct Case
    {
        const char* name;
        int clipRate;
        float pitch;
        int expectedFrame;
    };
    const Case cases[] = {
        {"plain", kRate, 1.0f, 30000},
        {"twice as high", kRate, 2.0f, 15000},
        {"an octave down", kRate, 0.5f, 60000},
        {"a clip at half the output rate, twice as high", kRate / 2, 2.0f, 30000},
    };
    for (const Stored stored : {Stored::InFileRange, Stored::Compressed})
    {
        for (const Case& example : cases)
        {
            SCOPED_TRACE(std::string(example.name) + (stored == Stored::Compressed ? ", compressed" : ", in a file"));
            AudioClip& clip = MakeStreamedClickClip(60000, {30000}, example.clipRate, stored);
            EXPECT_TRUE(clip.IsReadyToPlay());
            EXPECT_TRUE(clip.IsStreamed());
            EXPECT_EQ(clip.GetSound(), nullptr);
            EXPECT_EQ(clip.GetSampleCount(), 60000);
            EXPECT_EQ(clip.GetFrequency(), example.clipRate);
            EXPECT_THAT(clip.m_AudioData, IsEmpty());
            AudioSource& source = MakeSource(clip);
            source.SetPitch(example.pitch);
            source.Play();
            const std::vector<float> heard = Render(126000);
            EXPECT_EQ(std::max_element(heard.begin(), heard.end()) - heard.begin(), example.expectedFrame);
            EXPECT_FLOAT_EQ(heard[static_cast<std::size_t>(example.expectedFrame)], 0.5f);
            EXPECT_FALSE(source.IsPlaying());
        }
    }
}

TEST_F(SoundStreamThreadTest, ACompressedClipThatGoesWhileItPlaysLeavesItsStreamPlaying)
{
    AudioClip& clip = MakeStreamedClickClip(60000, {100, 40000}, kRate, Stored::Compressed);
    AudioSource& source = MakeSource(clip);
    source.Play();
    EXPECT_THAT(FindSound(Render(1024)), ElementsAre(100));
    // The voice holds the stream, and the stream the bytes, after the clip has gone.
    DestroyObjectImmediate(&clip);
    EXPECT_THAT(FindSound(Render(59904), 1024), ElementsAre(40000));
}

// A seek past the end while the ring is full of what was decoded before it: the worker says where the sound ends
// only once the reader has made room, and never over the chunk the reader is at.
TEST_F(SoundStreamThreadTest, ASeekPastTheEndIntoAFullRingLeavesTheReadersChunkAlone)
{
    constexpr int kFrames = SoundStream::kChunkCount * SoundStream::kChunkFrames * 2;
    const std::vector<std::uint8_t> wav = MakeWav(1, kRate, std::vector<std::int16_t>(kFrames, 8192));
    auto bytes = std::make_shared<dynamic_array<std::uint8_t>>(MemoryLabel::Audio);
    bytes->assign(wav.data(), wav.data() + wav.size());
    SoundStream stream(MakeEncodedSoundProducer(MakeMemorySource(bytes), "long"), SoundFormat{}, "long");
    ASSERT_TRUE(stream.WaitUntilBuffered(5.0));
    // A seek to the start is decoded into the chunks kept free for it, which fills the ring.
    const std::uint32_t restart = stream.RequestSeek(0);
    ASSERT_TRUE(stream.WaitUntilBuffered(5.0));
    const std::uint32_t beyond = stream.RequestSeek(kFrames * 4);
    ASSERT_TRUE(stream.WaitUntilBuffered(5.0));
    Thread::Sleep(0.02);

    const float* samples = nullptr;
    std::int64_t end = -1;
    ASSERT_EQ(stream.Read(0, 0, samples, end, false), SoundStream::Fetch::Found);
    EXPECT_FLOAT_EQ(samples[0], 0.25f);
    EXPECT_EQ(stream.Read(0, restart, samples, end, false), SoundStream::Fetch::Found);
    EXPECT_EQ(stream.Read(kFrames * 4, beyond, samples, end, false), SoundStream::Fetch::Waiting);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    SoundStream::Fetch fetch = SoundStream::Fetch::Waiting;
    while (fetch == SoundStream::Fetch::Waiting && std::chrono::steady_clock::now() < until)
    {
        Thread::Sleep(0.001);
        fetch = stream.Read(kFrames * 4, beyond, samples, end, false);
    }
    EXPECT_EQ(fetch, SoundStream::Fetch::Ended);
    EXPECT_EQ(end, kFrames * 4);
}

TEST_F(SoundStreamThreadTest, SeekPauseAndResumeMoveAStreamedClickByExactlyTheirFrames)
{
    AudioSource& source = MakeSource(MakeStreamedClickClip(80000, {3000, 50000}));
    source.Play();
    Render(512);
    // Far past what the ring holds: from frame 512 the clip plays from 40000, so its click is 10000 frames later.
    source.SetSamplePosition(40000);
    const std::vector<float> before = Render(8192);
    source.Pause();
    EXPECT_THAT(FindSound(Render(4096)), IsEmpty());
    source.UnPause();
    EXPECT_THAT(FindSound(Render(4096)), ElementsAre(10000 - 8192));
    EXPECT_THAT(FindSound(before), IsEmpty());
    // Back to the start.
    source.SetSamplePosition(0);
    EXPECT_THAT(FindSound(Render(4096)), ElementsAre(3000));
    EXPECT_NEAR(source.GetSamplePosition(), 4096, 1e-6);
}

TEST_F(SoundStreamThreadTest, AStreamedLoopComesRoundAndTwoSourcesPlayOneClipApart)
{
    AudioClip& clip = MakeStreamedClickClip(30000, {100});
    AudioSource& looped = MakeSource(clip);
    looped.SetLoop(true);
    looped.Play();
    AudioSource& delayed = MakeSource(clip);
    delayed.SetVolume(0.5f);
    delayed.Play(1000.0 / kRate);
    const std::vector<float> heard = Render(70144);
    EXPECT_THAT(FindSound(heard), ElementsAre(100, 1100, 30100, 60100));
    EXPECT_FLOAT_EQ(heard[1100], 0.25f);
    EXPECT_TRUE(looped.IsPlaying());
    EXPECT_FALSE(delayed.IsPlaying());
    // Looping turned off, the clip plays to its end and stops.
    looped.SetLoop(false);
    EXPECT_THAT(FindSound(Render(30208)), testing::SizeIs(testing::Le(1u)));
    EXPECT_FALSE(looped.IsPlaying());
}

TEST_F(SoundStreamThreadTest, AnUndecodableStreamedSoundIsLoggedAndSilent)
{
    LogCapture log;
    AudioClip& clip = MakeStreamedClip(std::vector<std::uint8_t>(4096, 0x5A));
    EXPECT_FALSE(clip.IsReadyToPlay());
    EXPECT_THAT(log.Errors(), ElementsAre(testing::StartsWith("The sound 'Streamed' cannot be read")));
    AudioSource& source = MakeSource(clip);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_THAT(FindSound(Render(2048)), IsEmpty());
}

// A stream whose sound cannot be opened ends its worker at once; the stream still joins it when it goes, however long
// after the worker ended, rather than leaving a thread nobody joined.
TEST_F(SoundStreamThreadTest, AStreamWhoseSoundFailsToOpenJoinsItsEndedWorker)
{
    class Unreadable final : public SoundProducer
    {
    public:
        bool Open(SoundFormat&) override { return false; }
        std::int64_t Read(std::span<float>) override { return -1; }
        bool Seek(std::int64_t) override { return false; }
    };

    LogCapture log;
    for (int round = 0; round < 20; ++round)
    {
        auto stream = std::make_unique<SoundStream>(std::make_unique<Unreadable>(), SoundFormat{}, "Unreadable");
        EXPECT_TRUE(stream->WaitUntilBuffered(5.0));
        EXPECT_TRUE(stream->HasFailed());
        // Time for the worker to end, which it does right after it gave up.
        Thread::Sleep(0.01 * (round % 3));
        stream.reset();
    }
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(SoundStreamThreadTest, AnOggVorbisClipMadeByAnotherProgramStreamsAsItDecodesWholeThroughASeekAndALoop)
{
    const std::string path = m_Folder.Path("chord.ogg");
    const std::string command =
        "sox -n -r 44100 -c 2 '" + path + "' synth 2 sine 440 sine 660 fade 0 2 0.5 > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_FALSE(bytes.empty());

    std::vector<std::vector<float>> heard;
    for (AudioClip* clip : {&MakeClip(bytes), &MakeStreamedClip(bytes), &MakeCompressedClip(bytes)})
    {
        EXPECT_EQ(clip->GetSampleCount(), 88200);
        EXPECT_EQ(clip->GetChannelCount(), 2);
        AudioSource& source = MakeSource(*clip);
        source.SetLoop(true);
        source.Play();
        std::vector<float> left = Render(30208);
        source.SetSamplePosition(60000);
        const std::vector<float> after = Render(61440);
        left.insert(left.end(), after.begin(), after.end());
        heard.push_back(std::move(left));
        source.Stop();
        Render(1024);
    }
    EXPECT_GT(std::ranges::count_if(heard[0], [](float sample) { return sample != 0.0f; }), 80000);
    // Sample for sample the same, the loop's return to the start too, but for the decoder's first frames after the
    // seek: the sound library's Vorbis seek settles within a few dozen frames.
    constexpr std::size_t kSeekFrame = 30208;
    constexpr std::size_t kSettleFrames = 128;
    for (std::size_t streamed = 1; streamed < heard.size(); ++streamed)
    {
        SCOPED_TRACE(streamed == 1 ? "from a file range" : "compressed in memory");
        ASSERT_EQ(heard[0].size(), heard[streamed].size());
        for (std::size_t index = 0; index < heard[0].size(); ++index)
        {
            const bool settling = index >= kSeekFrame && index < kSeekFrame + kSettleFrames;
            if (settling)
                EXPECT_NEAR(heard[0][index], heard[streamed][index], 0.05) << index;
            else if (heard[0][index] != heard[streamed][index])
                ADD_FAILURE() << "frame " << index << ": " << heard[0][index] << " and " << heard[streamed][index];
        }
    }
}
