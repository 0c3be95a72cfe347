// The replay's sound output: it renders on the main thread whenever the stepped clock moves, exactly the frames that
// the clock's time holds, so a run mixes the same samples every time. It can write what it rendered to a WAV file.
#pragma once

#include "Platform/SoundOutput.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class SteppedSoundOutput final : public SoundOutput
{
public:
    ~SteppedSoundOutput() override;

    // Rendering begins from the stepped clock's time now.
    void Start(SoundRenderer& renderer, int rate) override;
    // Also ends and closes the recording.
    void Stop() override;

    // Renders up to the frame that real time `seconds` has reached.
    void Advance(double seconds);
    // Writes everything rendered from now on to a 32-bit float WAV file at `path`; false, with the reason in
    // `error`, when it cannot be created.
    bool Record(const std::string& path, std::string& error);
    std::int64_t GetRenderedFrames() const { return m_Rendered; }

    // Watches what is rendered from now on for the first sound after at least a twentieth of a second of silence: a
    // frame is silent when its channels' mean is within kSilence of zero.
    void Listen();
    void StopListening() { m_IsListening = false; }
    // Whether that sound has been rendered since Listen.
    bool HasHeardSound() const { return m_HasHeard; }

    static constexpr double kSilence = 1e-4;

private:
    void CloseRecording();
    void ListenTo(std::span<const float> block);

    SoundRenderer* m_Renderer = nullptr;
    int m_Rate = 0;
    double m_Origin = 0.0;
    std::int64_t m_Rendered = 0;
    std::vector<float> m_Block;
    void* m_Recording = nullptr;
    bool m_IsListening = false;
    bool m_HasHeard = false;
    // Silent frames in a row since listening began, up to the last one rendered.
    std::int64_t m_SilentFrames = 0;
};
