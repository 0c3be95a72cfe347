// The most recent frames of one stream of stereo output, kept for reading back: the mixer's thread writes blocks,
// the main thread reads the newest samples of a channel. The samples are read and written as relaxed atomics, so a
// read that meets a write may mix two neighbouring blocks, but never reads torn or stale memory. A frame is never read
// before it is written, so the memory of a tap that is never written is never touched.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

class SampleTap
{
public:
    static constexpr int kChannels = 2;

    explicit SampleTap(int frames);

    int GetFrameCount() const { return m_Frames; }
    // Appends interleaved stereo frames.
    void Write(std::span<const float> frames);
    // Appends that many frames of silence.
    void WriteSilence(std::int64_t frames);
    // The newest `samples.size()` samples of `channel`, oldest first; zeros before the first write, past the kept
    // frames and for a channel that is not there.
    void Read(std::span<float> samples, int channel) const;

private:
    const int m_Frames;
    std::unique_ptr<float[]> m_Samples;
    std::atomic<std::int64_t> m_Written{0};
};
