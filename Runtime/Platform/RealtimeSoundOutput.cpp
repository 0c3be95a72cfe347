#include "Platform/RealtimeSoundOutput.h"

#include "Platform/RealtimeClock.h"

#include <chrono>
#include <vector>

void RealtimeSoundOutput::Start(SoundRenderer& renderer, int rate)
{
    Stop();
    m_Running.store(true);
    m_Thread = std::thread([this, &renderer, rate] { Run(renderer, rate); });
}

void RealtimeSoundOutput::Stop()
{
    m_Running.store(false);
    if (m_Thread.joinable())
        m_Thread.join();
}

void RealtimeSoundOutput::Run(SoundRenderer& renderer, int rate)
{
    std::vector<float> block(std::size_t{kBufferFrames} * kChannels);
    const double blockSeconds = static_cast<double>(kBufferFrames) / rate;
    // Block n begins at start + n blocks: the pace follows the clock, so late wake-ups do not add up to drift.
    const double start = GetRealtimeSinceStartup();
    for (long long number = 0; m_Running.load(std::memory_order_relaxed); ++number)
    {
        const double due = start + static_cast<double>(number) * blockSeconds;
        const double wait = due - GetRealtimeSinceStartup();
        if (wait > 0.0)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        renderer.RenderSound(block, due);
    }
}
