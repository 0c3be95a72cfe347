// Decoded sound: interleaved float frames at one sample rate. Never changed once it is shared, so the mixer reads it
// on its own thread while the main thread holds it.
#pragma once

#include <cstdint>
#include <vector>

struct SoundData
{
    int channels = 1;
    int frequency = 44100;
    std::vector<float> samples;

    std::int64_t GetFrameCount() const
    {
        return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
};
