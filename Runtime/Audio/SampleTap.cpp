/*
 * Keeps the newest stereo frames in a ring addressed by a running frame count. The writer fills
 * slots and then publishes m_Written; Read takes that count and walks back from it.
 */
#include "Audio/SampleTap.h"

#include <algorithm>

namespace
{
using Sample = std::atomic_ref<float>;
} // namespace

// The memory starts uninitialised; the check for negative frames in Read keeps unwritten slots
// from being read.
SampleTap::SampleTap(int frames)
    : m_Frames(frames), m_Samples(std::make_unique_for_overwrite<float[]>(static_cast<std::size_t>(frames) * kChannels))
{
}

void SampleTap::Write(std::span<const float> frames)
{
    // Relaxed is enough because only the writing thread changes the count.
    const std::int64_t start = m_Written.load(std::memory_order_relaxed);
    const std::int64_t count = static_cast<std::int64_t>(frames.size()) / kChannels;
    for (std::int64_t frame = 0; frame < count; ++frame)
        for (int channel = 0; channel < kChannels; ++channel)
            Sample(m_Samples[static_cast<std::size_t>((start + frame) % m_Frames) * kChannels + channel])
                .store(frames[static_cast<std::size_t>(frame * kChannels + channel)], std::memory_order_relaxed);
    // Release pairs with the acquire in Read: a reader that sees this count also sees the samples
    // stored before it.
    m_Written.store(start + count, std::memory_order_release);
}

void SampleTap::WriteSilence(std::int64_t frames)
{
    const std::int64_t start = m_Written.load(std::memory_order_relaxed);
    // One lap clears the whole ring, so longer silence stores no more, though the count still
    // advances by all of it.
    for (std::int64_t frame = 0; frame < std::min<std::int64_t>(frames, m_Frames); ++frame)
        for (int channel = 0; channel < kChannels; ++channel)
            Sample(m_Samples[static_cast<std::size_t>((start + frame) % m_Frames) * kChannels + channel])
                .store(0.0f, std::memory_order_relaxed);
    m_Written.store(start + frames, std::memory_order_release);
}

void SampleTap::Read(std::span<float> samples, int channel) const
{
    std::fill(samples.begin(), samples.end(), 0.0f);
    if (channel < 0 || channel >= kChannels)
        return;
    const std::int64_t written = m_Written.load(std::memory_order_acquire);
    const std::int64_t count = std::min<std::int64_t>(static_cast<std::int64_t>(samples.size()), m_Frames);
    // A request longer than the ring keeps zeros in front: 1000 samples from 400 kept frames skip
    // 600.
    const std::int64_t skipped = static_cast<std::int64_t>(samples.size()) - count;
    for (std::int64_t index = 0; index < count; ++index)
    {
        const std::int64_t frame = written - count + index;
        // Negative early on: with 100 frames written and 400 wanted, the first 300 stay zero.
        if (frame >= 0)
            samples[static_cast<std::size_t>(skipped + index)] =
                Sample(m_Samples[static_cast<std::size_t>(frame % m_Frames) * kChannels + channel])
                    .load(std::memory_order_relaxed);
    }
}
