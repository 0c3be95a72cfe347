// The sound output of a device with no sound card: a thread that renders blocks at the pace of real time and drops
// them, so that sound, and the clock that counts it, goes on as if it were heard.
#pragma once

#include "Platform/SoundOutput.h"

#include <atomic>
#include <thread>

class RealtimeSoundOutput final : public SoundOutput
{
public:
    static constexpr int kBufferFrames = 256;

    ~RealtimeSoundOutput() override { Stop(); }

    void Start(SoundRenderer& renderer, int rate) override;
    void Stop() override;

private:
    void Run(SoundRenderer& renderer, int rate);

    std::thread m_Thread;
    std::atomic<bool> m_Running{false};
};
