#include "Audio/AudioMixer.h"
#include "Audio/SoundFileProducer.h"
#include "Tests/Audio/AudioTest.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace
{
constexpr int kRate = AudioManager::kOutputRate;
constexpr int kOutputFrames = AudioMixer::kBlockFrames;

std::shared_ptr<const SoundData> MakeTone(int frames, float level = 0.25f)
{
    auto sound = std::make_shared<SoundData>();
    sound->channels = 1;
    sound->frequency = kRate;
    sound->samples.assign(static_cast<std::size_t>(frames), level);
    return sound;
}

// A sound decoded by a stream of its own from a WAV kept in memory, as a compressed clip plays.
std::shared_ptr<const SoundData> MakeStreamedTone(const std::shared_ptr<const dynamic_array<std::uint8_t>>& wav)
{
    auto sound = std::make_shared<SoundData>();
    sound->stream =
        std::make_shared<SoundStream>(MakeEncodedSoundProducer(MakeMemorySource(wav), "tone"), SoundFormat{}, "tone");
    return sound;
}

// Counts the blocks it is given, and the blocks it was given after it had been destroyed.
std::atomic<int> g_BlocksAfterDestruction{0};

class CountingFilter final : public AudioVoiceFilter
{
public:
    ~CountingFilter() override { m_Alive.store(0); }

    void Process(std::span<float>, int) override
    {
        if (m_Alive.load() != kAlive)
            g_BlocksAfterDestruction.fetch_add(1);
        m_Blocks.fetch_add(1);
    }

    int GetBlocks() const { return m_Blocks.load(); }

private:
    static constexpr int kAlive = 0x5eed;
    std::atomic<int> m_Alive{kAlive};
    std::atomic<int> m_Blocks{0};
};

AudioMixer::VoiceSettings Looped(float volume = 1.0f)
{
    return {volume, 1.0f, true, false};
}
} // namespace

// While nothing mixes, a flood of commands fills the ring and the voice's stop and filter change are dropped: the
// voice plays on, so its sound and filter must stay until a later command that lands takes them off it.
TEST(AudioMixerThreadTest, WhatAVoicePlaysStaysUntilACommandThatLandsTakesItOff)
{
    LogCapture log;
    g_BlocksAfterDestruction.store(0);
    AudioMixer mixer(kRate);
    std::vector<float> output(std::size_t{kOutputFrames} * AudioMixer::kOutputChannels);
    const int voice = mixer.AcquireVoice();
    std::shared_ptr<const SoundData> first = MakeTone(1000);
    const std::weak_ptr<const SoundData> firstLeft = first;
    auto filter = std::make_shared<CountingFilter>();
    const std::weak_ptr<CountingFilter> filterLeft = filter;
    mixer.Play(voice, std::move(first), 0.0, 0, Looped());
    mixer.SetFilter(voice, std::move(filter));
    mixer.Mix(output, 0.0);

    for (int command = 0; command < 1024; ++command)
        mixer.SetSettings(voice, Looped(0.5f));
    mixer.Stop(voice);
    mixer.SetFilter(voice, nullptr);
    EXPECT_TRUE(log.Contains("The mixer's command ring is full; a sound command was dropped"));
    for (int round = 0; round < 4; ++round)
    {
        mixer.Mix(output, 0.0);
        mixer.CollectSounds();
    }
    EXPECT_TRUE(mixer.GetVoiceStatus(voice).playing);
    EXPECT_FLOAT_EQ(output[0], 0.125f);
    ASSERT_FALSE(firstLeft.expired());
    ASSERT_FALSE(filterLeft.expired());
    EXPECT_EQ(filterLeft.lock()->GetBlocks(), 5);

    std::shared_ptr<const SoundData> second = MakeTone(1000, 0.5f);
    const std::weak_ptr<const SoundData> secondLeft = second;
    mixer.Play(voice, std::move(second), 0.0, 0, Looped());
    mixer.SetFilter(voice, nullptr);
    mixer.Mix(output, 0.0);
    mixer.CollectSounds();
    EXPECT_TRUE(firstLeft.expired());
    EXPECT_TRUE(filterLeft.expired());
    EXPECT_FLOAT_EQ(output[0], 0.5f);

    mixer.ReleaseVoice(voice);
    mixer.Mix(output, 0.0);
    mixer.CollectSounds();
    EXPECT_TRUE(secondLeft.expired());
    EXPECT_FALSE(mixer.GetVoiceStatus(voice).playing);
    EXPECT_EQ(g_BlocksAfterDestruction.load(), 0);
}

// The output's thread mixes while the main thread plays, stops, seeks and refilters voices with sounds in memory and
// streamed, pauses the whole output now and then, floods the ring, and lets go of what the voices no longer play. No
// mix may reach a sound or filter that has gone (the sanitised builds see the sounds; the filters count it themselves).
TEST(AudioMixerThreadTest, MixingOnItsThreadNeverReachesWhatTheMainThreadLetGoOf)
{
    LogCapture log;
    g_BlocksAfterDestruction.store(0);
    AudioMixer mixer(kRate);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(kRate / 4), 4000);
    const auto wav = std::make_shared<const dynamic_array<std::uint8_t>>([&] {
        const std::vector<std::uint8_t> bytes = MakeWav(1, kRate, samples);
        dynamic_array<std::uint8_t> kept(MemoryLabel::Audio);
        kept.assign(bytes.data(), bytes.data() + bytes.size());
        return kept;
    }());

    std::atomic<bool> mixing{true};
    std::thread output([&] {
        std::vector<float> block(std::size_t{kOutputFrames} * AudioMixer::kOutputChannels);
        for (double seconds = 0.0; mixing.load(); seconds += static_cast<double>(kOutputFrames) / kRate)
        {
            mixer.Mix(block, seconds);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });

    std::mt19937 random(42);
    std::vector<int> voices;
    for (int count = 0; count < 8; ++count)
        voices.push_back(mixer.AcquireVoice());
    for (int round = 0; round < 4000; ++round)
    {
        for (const int voice : voices)
        {
            switch (random() % 6)
            {
            case 0:
                mixer.Play(voice, random() % 16 == 0 ? MakeStreamedTone(wav) : MakeTone(64 + random() % 2048), 0.0, 0,
                           {1.0f, 0.5f + static_cast<float>(random() % 3), random() % 2 == 0, false});
                break;
            case 1:
                mixer.Stop(voice);
                break;
            case 2:
                mixer.Seek(voice, static_cast<double>(random() % 4096));
                break;
            case 3:
                mixer.SetFilter(voice, random() % 2 == 0 ? std::make_shared<CountingFilter>() : nullptr);
                break;
            case 4:
                if (round % 4 == 0)
                    mixer.PlayOneShot(MakeTone(32 + random() % 512), 0.5f);
                break;
            default:
                mixer.SetSettings(voice, Looped(0.5f));
                break;
            }
        }
        if (round % 64 == 0)
            mixer.SetAllPaused(round % 128 == 0);
        if (round % 100 == 50)
            for (int command = 0; command < 1100; ++command)
                mixer.SetPaused(voices[static_cast<std::size_t>(command) % voices.size()], command % 2 == 0);
        mixer.CollectSounds();
        if (round % 8 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    for (const int voice : voices)
        mixer.ReleaseVoice(voice);
    while (mixer.GetMixCount() < 4)
        std::this_thread::yield();
    const std::uint64_t settled = mixer.GetMixCount() + 2;
    while (mixer.GetMixCount() < settled)
        std::this_thread::yield();
    mixing.store(false);
    output.join();
    mixer.CollectSounds();
    EXPECT_EQ(g_BlocksAfterDestruction.load(), 0);
    EXPECT_TRUE(log.Contains("The mixer's command ring is full"));
}
