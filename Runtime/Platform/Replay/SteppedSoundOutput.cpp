/*
 * Turns the movement of the stepped clock into rendered sound. Start fixes the origin in time, and
 * Advance then renders the frames due since the last call, block by block, handing each block to
 * the open recording and to the listener. Without a renderer, before Start or after Stop, Advance
 * does nothing.
 */
#include "Platform/Replay/SteppedSoundOutput.h"

#include "Platform/RealtimeClock.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

SteppedSoundOutput::~SteppedSoundOutput()
{
    Stop();
}

void SteppedSoundOutput::Start(SoundRenderer& renderer, int rate)
{
    m_Renderer = &renderer;
    m_Rate = rate;
    m_Origin = GetRealtimeSinceStartup();
    m_Rendered = 0;
    m_Block.assign(std::size_t{kMaxBufferFrames} * kChannels, 0.0f);
}

void SteppedSoundOutput::Stop()
{
    m_Renderer = nullptr;
    CloseRecording();
}

void SteppedSoundOutput::Advance(double seconds)
{
    if (m_Renderer == nullptr)
        return;
    // The total is counted from the origin, so rounding never adds up. At 44100 Hz, sixteen steps
    // of 1/64 second make 11025 frames, where sixteen rounded steps of 689 would make 11024.
    const std::int64_t due = std::llround((seconds - m_Origin) * m_Rate);
    while (m_Rendered < due)
    {
        const std::int64_t frames = std::min<std::int64_t>(due - m_Rendered, kMaxBufferFrames);
        const std::span<float> block(m_Block.data(), static_cast<std::size_t>(frames) * kChannels);
        m_Renderer->PrepareToRender();
        m_Renderer->RenderSound(block, m_Origin + static_cast<double>(m_Rendered) / m_Rate);
        if (m_Recording != nullptr)
            sf_writef_float(static_cast<SNDFILE*>(m_Recording), block.data(), frames);
        if (m_IsListening && !m_HasHeard)
            ListenTo(block);
        m_Rendered += frames;
    }
}

void SteppedSoundOutput::Listen()
{
    m_IsListening = true;
    m_HasHeard = false;
    // Counting starts from zero, so a sound already playing isn't heard until a long enough
    // silence has passed.
    m_SilentFrames = 0;
}

void SteppedSoundOutput::ListenTo(std::span<const float> block)
{
    // At 44100 Hz this is 2205 frames. The count carries over from block to block, and a sound
    // after a shorter gap resets it.
    const std::int64_t silenceNeeded = m_Rate / 20;
    for (std::size_t at = 0; at + kChannels <= block.size(); at += kChannels)
    {
        double sum = 0.0;
        for (int channel = 0; channel < kChannels; ++channel)
            sum += block[at + static_cast<std::size_t>(channel)];
        if (std::fabs(sum / kChannels) <= kSilence)
        {
            ++m_SilentFrames;
        }
        else if (m_SilentFrames >= silenceNeeded)
        {
            m_HasHeard = true;
            return;
        }
        else
        {
            m_SilentFrames = 0;
        }
    }
}

bool SteppedSoundOutput::Record(const std::string& path, std::string& error)
{
    CloseRecording();
    SF_INFO info{};
    // The rate is still 0 before the first Start, and the file needs a valid one.
    info.samplerate = m_Rate > 0 ? m_Rate : 44100;
    info.channels = kChannels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    m_Recording = sf_open(path.c_str(), SFM_WRITE, &info);
    if (m_Recording == nullptr)
        error = sf_strerror(nullptr);
    return m_Recording != nullptr;
}

void SteppedSoundOutput::CloseRecording()
{
    if (m_Recording != nullptr)
        sf_close(static_cast<SNDFILE*>(m_Recording));
    m_Recording = nullptr;
}
