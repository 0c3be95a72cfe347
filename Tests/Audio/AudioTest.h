// The fixture of the sound tests: the Audio classes, an audio manager in its slot, and a real-time clock that moves
// only as the test mixes, the way the stepped driver moves it. Sounds are written here byte by byte.
#pragma once

#include "Audio/AudioClip.h"
#include "Audio/AudioManager.h"
#include "Platform/RealtimeClock.h"
#include "Tests/Support/ObjectTest.h"

#include <cstdint>
#include <span>
#include <vector>

// A 16-bit PCM WAV file: interleaved samples at `rate`.
std::vector<std::uint8_t> MakeWav(int channels, int rate, const std::vector<std::int16_t>& samples);

class AudioTest : public ObjectTest, private RealtimeClock
{
protected:
    static constexpr int kRate = AudioManager::kOutputRate;
    static constexpr int kBlockFrames = 256;

    void RegisterTestClasses() override;
    void SetUp() override;
    void TearDown() override;

    // A clip decoded from those bytes.
    AudioClip& MakeClip(const std::vector<std::uint8_t>& bytes);
    // A mono clip of `frames` frames at `rate` that is silent but for one sample of half scale at `click`.
    AudioClip& MakeClickClip(int frames, int click, int rate = kRate);

    // Mixes that many output frames in blocks, moving real time along; answers the left channel.
    std::vector<float> Render(int frames);
    // Output frames at which the left channel is not zero.
    static std::vector<int> FindSound(std::span<const float> left, int offset = 0);

    double GetSeconds() const override { return m_Seconds; }

    AudioManager* m_Manager = nullptr;
    double m_Seconds = 8.0;
};
