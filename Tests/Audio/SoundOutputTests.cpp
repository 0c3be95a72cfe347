#include "Audio/AudioSource.h"
#include "Audio/SoundDecoder.h"
#include "Platform/RealtimeSoundOutput.h"
#include "Platform/Replay/SteppedSoundOutput.h"
#include "Tests/Audio/AudioTest.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

using testing::ElementsAre;

namespace
{
// Runs a command of the shell and answers what it printed.
std::string RunCommand(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        while (const std::size_t read = fread(buffer, 1, sizeof(buffer), pipe))
            output.append(buffer, read);
        pclose(pipe);
    }
    return output;
}

class SoundOutputTest : public AudioTest
{
protected:
    TemporaryFolder m_Folder;
};

// The frames of a sound file as another program reads them: the left channel.
std::vector<float> ReadLeftChannelWithSox(const std::string& path)
{
    std::istringstream lines(RunCommand("sox '" + path + "' -t dat - 2>/dev/null"));
    std::vector<float> left;
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.empty() || line[0] == ';')
            continue;
        float time = 0.0f;
        float sample = 0.0f;
        std::istringstream(line) >> time >> sample;
        left.push_back(sample);
    }
    return left;
}
} // namespace

TEST_F(SoundOutputTest, TheSteppedOutputMixesTheClockFramesAndRecordsThem)
{
    SteppedSoundOutput output;
    m_Manager->StartOutput(output);
    const std::string path = m_Folder.Path("mix.wav");
    std::string error;
    ASSERT_TRUE(output.Record(path, error)) << error;
    AudioSource& source = *CreateObject<AudioSource>();
    source.SetClip(&MakeClickClip(4000, 1234));
    source.Play();
    // Two frames of a 30 Hz game: 2940 output frames, in blocks of at most 512.
    for (int frame = 1; frame <= 2; ++frame)
        output.Advance(m_Seconds + frame / 30.0);
    EXPECT_EQ(output.GetRenderedFrames(), 2940);
    EXPECT_EQ(m_Manager->GetMixer().GetMixedFrames(), 2940);
    m_Manager->StopOutput();

    const std::vector<float> left = ReadLeftChannelWithSox(path);
    ASSERT_EQ(left.size(), 2940u);
    EXPECT_EQ(std::max_element(left.begin(), left.end()) - left.begin(), 1234);
    EXPECT_NEAR(left[1234], 0.5f, 1e-6);
    EXPECT_EQ(std::count(left.begin(), left.end(), 0.0f), 2939);
}

TEST_F(SoundOutputTest, SoundsMadeByAnotherProgramDecode)
{
    std::vector<std::int16_t> samples(8000, 0);
    samples[3000] = 30000;
    const std::vector<std::uint8_t> wav = MakeWav(1, 22050, samples);
    const std::string wavPath = m_Folder.Write("click.wav", std::string(wav.begin(), wav.end()));
    for (const char* form : {"ogg", "flac", "aiff"})
    {
        SCOPED_TRACE(form);
        const std::string path = m_Folder.Path(std::string("click.") + form);
        RunCommand("sox '" + wavPath + "' '" + path + "' 2>&1");
        std::ifstream file(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        ASSERT_FALSE(bytes.empty());
        const auto sound = DecodeSound(bytes, form);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->frequency, 22050);
        EXPECT_EQ(sound->channels, 1);
        EXPECT_NEAR(static_cast<double>(sound->GetFrameCount()), 8000.0, 64.0);
        const auto peak = std::max_element(sound->samples.begin(), sound->samples.end());
        EXPECT_NEAR(peak - sound->samples.begin(), 3000, 2);
    }
}

// A chunk may not claim more bytes than the file holds, which would send the sound library walking it for half a
// minute; only the chunk of samples may be cut short, as a download that ended early leaves it.
TEST_F(SoundOutputTest, AChunkLongerThanItsFileIsRefusedButCutSamplesStillPlay)
{
    const std::vector<std::uint8_t> wav = MakeWav(1, 22050, std::vector<std::int16_t>(800, 1000));
    const auto withChunk = [&](std::string_view id, std::uint32_t size, std::string_view body) {
        std::vector<std::uint8_t> bytes(wav.begin(), wav.begin() + 12);
        bytes.insert(bytes.end(), id.begin(), id.end());
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(size >> shift));
        bytes.insert(bytes.end(), body.begin(), body.end());
        bytes.insert(bytes.end(), wav.begin() + 12, wav.end());
        return bytes;
    };
    const std::uint8_t listPastTheEnd[] = {'R', 'I', 'F',  'F',  0x5c, 0x1a, 0x01, 0x00, 'W',  'A',
                                           'V', 'E', 'L',  'I',  'S',  'T',  0xff, 0xff, 0x00, 0x03,
                                           'a', 't', 0x00, 0xc6, 0xf8, 0xff, 0xff, 0xff};
    std::vector<std::uint8_t> wideListPastTheEnd(std::begin(listPastTheEnd), std::end(listPastTheEnd));
    std::ranges::copy(std::string_view("RF64"), wideListPastTheEnd.begin());
    // After whole samples, as the file's last chunk.
    std::vector<std::uint8_t> listAfterTheSamples = wav;
    listAfterTheSamples.insert(listAfterTheSamples.end(), std::begin(listPastTheEnd) + 12, std::end(listPastTheEnd));
    const std::uint32_t riffSize = static_cast<std::uint32_t>(listAfterTheSamples.size() - 8);
    for (int shift = 0; shift < 32; shift += 8)
        listAfterTheSamples[4 + shift / 8] = static_cast<std::uint8_t>(riffSize >> shift);
    const std::vector<std::uint8_t> cut(wav.begin(), wav.end() - 600);
    // Samples that claim half a megabyte, whose first bytes read as a list with a chunk of nearly four gigabytes: the
    // library must look for what follows past the end, not among the samples.
    std::vector<std::uint8_t> cutOverChunkLikeSamples = wav;
    const std::uint8_t chunkLikeSamples[] = {0x01, 0x00, 0x08, 0x00, 'L', 'I', 'S', 'T', 0x20, 0x00, 0x00, 0x00,
                                             'I',  'N',  'F',  'O',  'I', 'S', 'V', 'T', 0xf4, 0xff, 0xff, 0xff};
    std::ranges::copy(chunkLikeSamples, cutOverChunkLikeSamples.begin() + 40);
    // The wide form: its first chunk gives the sizes, and its samples chunk says to look there.
    const auto wide = [&](std::uint64_t samplesSize, std::size_t cutBy) {
        std::vector<std::uint8_t> bytes = {'R', 'F', '6', '4', 0xff, 0xff, 0xff, 0xff, 'W', 'A',
                                           'V', 'E', 'd', 's', '6',  '4',  28,   0,    0,   0};
        const std::uint64_t fields[] = {wav.size() + 28, samplesSize, 800};
        for (const std::uint64_t field : fields)
            for (int shift = 0; shift < 64; shift += 8)
                bytes.push_back(static_cast<std::uint8_t>(field >> shift));
        bytes.insert(bytes.end(), 4, 0);
        // The format chunk and the samples' header, then the samples.
        bytes.insert(bytes.end(), wav.begin() + 12, wav.begin() + 40);
        bytes.insert(bytes.end(), 4, 0xff);
        bytes.insert(bytes.end(), wav.begin() + 44, wav.end() - static_cast<std::ptrdiff_t>(cutBy));
        return bytes;
    };
    const std::vector<std::uint8_t> wideWhole = wide(1600, 0);
    const std::vector<std::uint8_t> wideCut = wide(1600, 600);
    // Samples that claim more than the file holds, over bytes that read as a chunk of fifty megabytes.
    std::vector<std::uint8_t> wideSamplesPastTheEnd(std::begin(listPastTheEnd), std::end(listPastTheEnd));
    std::ranges::copy(std::string_view("RF64"), wideSamplesPastTheEnd.begin());
    const std::uint8_t samplesHeader[] = {'d', 'a', 't', 'a', 0, 0, 0, 0x0e};
    wideSamplesPastTheEnd.insert(wideSamplesPastTheEnd.begin() + 12, std::begin(samplesHeader),
                                 std::end(samplesHeader));
    const std::vector<std::uint8_t> listInside = withChunk("LIST", 12, std::string("INFOISFT\0\0\0\0", 12));
    // A list of its own size whose inner chunk claims nearly four gigabytes.
    const std::vector<std::uint8_t> innerPastTheList = withChunk("LIST", 20,
                                                                 std::string("INFOISFT\xf4\xff\xff\xff"
                                                                             "abcdefgh",
                                                                             20));
    const std::vector<std::uint8_t> oddChunk = withChunk("note", 3, std::string("abc\0", 4));
    const std::vector<std::uint8_t> longChunk = withChunk("note", 100'000, "abc");

    const struct
    {
        const char* name;
        std::span<const std::uint8_t> bytes;
        std::size_t frames;
        const char* error;
    } cases[] = {
        {"list past the end", listPastTheEnd, 0, "its chunk 'LIST' runs past the end of its 28 bytes"},
        {"long chunk", longChunk, 0, "its chunk 'note' runs past the end of its"},
        {"wide form, list past the end", wideListPastTheEnd, 0, "its chunk 'LIST' runs past the end of its 28 bytes"},
        {"list past the end after the samples", listAfterTheSamples, 0, "its chunk 'LIST' runs past the end of its"},
        {"inner chunk past its list", innerPastTheList, 0, "its chunk 'LIST/ISFT' runs past the end of its"},
        {"wide form, samples past the end", wideSamplesPastTheEnd, 0, "its chunk 'data' runs past the end of its 36"},
        {"wide form, cut samples", wideCut, 0, "its chunk 'data' runs past the end of its"},
        {"wide form, whole", wideWhole, 800, nullptr},
        {"cut samples", cut, 500, nullptr},
        {"cut samples that read as chunks", cutOverChunkLikeSamples, 800, nullptr},
        {"list inside", listInside, 800, nullptr},
        {"odd chunk", oddChunk, 800, nullptr},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        LogCapture log;
        const auto sound = DecodeSound(test.bytes, "Downloaded");
        if (test.error == nullptr)
        {
            ASSERT_NE(sound, nullptr);
            EXPECT_EQ(sound->GetFrameCount(), test.frames);
            EXPECT_TRUE(log.Errors().empty());
        }
        else
        {
            EXPECT_EQ(sound, nullptr);
            EXPECT_THAT(log.Errors(), ElementsAre(testing::StartsWith(
                                          std::string("The sound 'Downloaded' cannot be read: ") + test.error)));
        }
    }
}

// Real time on the system's clock: the output thread keeps the mixer's pace with no sound card. It is never ahead of
// the clock, and once a second has passed it catches up with it; a busy machine only makes the wait for that longer,
// while a thread that mixes too slowly falls further behind and never does.
TEST(RealtimeSoundOutputThreadTest, SoundAdvancesInRealTimeWithNoCard)
{
    AudioMixer mixer(44100);
    struct Renderer final : SoundRenderer
    {
        explicit Renderer(AudioMixer& mixer) : mixer(mixer) {}
        void RenderSound(std::span<float> frames, double startSeconds) override { mixer.Mix(frames, startSeconds); }
        AudioMixer& mixer;
    } renderer(mixer);
    constexpr double kBlockSeconds = static_cast<double>(RealtimeSoundOutput::kBufferFrames) / 44100;
    RealtimeSoundOutput output;
    const auto start = std::chrono::steady_clock::now();
    output.Start(renderer, 44100);
    double mostAhead = -1.0;
    double caughtUpAt = -1.0;
    while (caughtUpAt < 0.0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
    {
        // The frames first, the time after: a look that is held up only makes the frames look later.
        const double mixedSeconds = static_cast<double>(mixer.GetMixedFrames()) / 44100;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        mostAhead = std::max(mostAhead, mixedSeconds - seconds);
        if (seconds >= 1.0 && mixedSeconds >= seconds - 0.02)
            caughtUpAt = seconds;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    output.Stop();
    // A block is mixed when it begins, so the mixer may be one block ahead.
    EXPECT_LE(mostAhead, kBlockSeconds + 1e-6);
    EXPECT_GE(caughtUpAt, 1.0) << "the mixer never caught up with the clock";
}
