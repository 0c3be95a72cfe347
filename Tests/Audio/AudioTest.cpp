/*
 * Writes 16-bit WAV bytes in memory and plays clips made from them through an audio manager whose
 * real-time clock is the fixture itself. SetUp installs the clock and the manager, and Render then
 * mixes block by block while moving m_Seconds along. Time carries over from one Render to the
 * next, so a test can split playback over several calls and pass FindSound the frames already
 * heard as its offset.
 */
#include "Tests/Audio/AudioTest.h"

#include "Audio/AudioClasses.h"
#include "Objects/Managers/ManagerContext.h"

#include <cstring>

namespace
{
void Append(std::vector<std::uint8_t>& bytes, const char* text)
{
    bytes.insert(bytes.end(), text, text + std::strlen(text));
}

void AppendNumber(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size)
{
    // Low byte first, as RIFF stores numbers: 22050 is 0x5622, so it goes out as 0x22, 0x56.
    for (int index = 0; index < size; ++index)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
}
} // namespace

std::vector<std::uint8_t> MakeWav(int channels, int rate, const std::vector<std::int16_t>& samples)
{
    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> bytes;
    Append(bytes, "RIFF");
    // The RIFF size omits its own first eight bytes, hence 44 - 8 = 36 plus the samples: 300 mono
    // samples give 636.
    AppendNumber(bytes, 36 + dataSize, 4);
    Append(bytes, "WAVEfmt ");
    AppendNumber(bytes, 16, 4);
    AppendNumber(bytes, 1, 2);
    AppendNumber(bytes, static_cast<std::uint32_t>(channels), 2);
    AppendNumber(bytes, static_cast<std::uint32_t>(rate), 4);
    AppendNumber(bytes, static_cast<std::uint32_t>(rate * channels * 2), 4);
    AppendNumber(bytes, static_cast<std::uint32_t>(channels * 2), 2);
    AppendNumber(bytes, 16, 2);
    Append(bytes, "data");
    AppendNumber(bytes, dataSize, 4);
    for (const std::int16_t sample : samples)
        AppendNumber(bytes, static_cast<std::uint16_t>(sample), 2);
    return bytes;
}

void AudioTest::RegisterTestClasses()
{
    RegisterAudioClasses();
}

void AudioTest::SetUp()
{
    ObjectTest::SetUp();
    SetRealtimeClock(this);
    m_Manager = CreateObject<AudioManager>();
    m_Manager->ResetDefaults();
    m_Manager->OnLoaded(LoadMode::Default);
    SetManagerInContext(ManagerSlot::AudioManager, m_Manager);
}

void AudioTest::TearDown()
{
    ObjectTest::TearDown();
    // Withdrawn after the base teardown, which can thus still read the time; left in place, the
    // pointer would outlive the fixture.
    SetRealtimeClock(nullptr);
}

AudioClip& AudioTest::MakeClip(const std::vector<std::uint8_t>& bytes)
{
    AudioClip& clip = *CreateObject<AudioClip>();
    clip.SetName("Fixture");
    clip.m_AudioData.assign(bytes.data(), bytes.data() + bytes.size());
    clip.OnLoaded(LoadMode::FromFile);
    return clip;
}

AudioClip& AudioTest::MakeClickClip(int frames, int click, int rate)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames), 0);
    // 16384 / 32768 is heard as 0.5. The click must lie below `frames`, as the index is unchecked.
    samples[static_cast<std::size_t>(click)] = 16384;
    return MakeClip(MakeWav(1, rate, samples));
}

std::vector<float> AudioTest::Render(int frames)
{
    std::vector<float> left;
    std::vector<float> block(std::size_t{kBlockFrames} * AudioMixer::kOutputChannels);
    // Whole blocks are mixed even when `frames` is no multiple of 256: Render(1000) mixes 1024
    // frames, returns 1000, and the next call starts at 1024.
    for (int done = 0; done < frames; done += kBlockFrames)
    {
        // As the stepped output does: streams have decoded what the mix needs, so every run hears the same.
        m_Manager->PrepareToRender();
        m_Manager->GetMixer().Mix(block, m_Seconds);
        for (std::size_t frame = 0; frame < kBlockFrames; ++frame)
            left.push_back(block[frame * AudioMixer::kOutputChannels]);
        m_Seconds += static_cast<double>(kBlockFrames) / kRate;
        m_Manager->Update();
    }
    left.resize(static_cast<std::size_t>(frames));
    return left;
}

std::vector<int> AudioTest::FindSound(std::span<const float> left, int offset)
{
    std::vector<int> found;
    for (std::size_t frame = 0; frame < left.size(); ++frame)
        if (left[frame] != 0.0f)
            found.push_back(offset + static_cast<int>(frame));
    return found;
}
