// Decoded sound: interleaved float frames at one sample rate, or a stream that decodes them while one voice plays it.
// Never changed once it is shared, so the mixer reads it on its own thread while the main thread holds it; a stream
// keeps its own threading rules (Audio/SoundStream.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SoundData
{
    int channels = 1;
    int frequency = 44100;
    std::vector<float> samples;
    // Set for a streamed sound, whose format is the stream's and whose samples stay empty.
    std::shared_ptr<class SoundStream> stream;

    std::int64_t GetFrameCount() const
    {
        return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
};
