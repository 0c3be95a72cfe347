// The desktop's sound output: the default sound card through SDL, pulled by SDL's audio thread in blocks of 512
// frames or fewer. With no card it renders in real time all the same.
#pragma once

#include "Platform/RealtimeSoundOutput.h"
#include "Platform/SoundOutput.h"

#include <cstdint>

class SdlSoundOutput final : public SoundOutput
{
public:
    ~SdlSoundOutput() override { Stop(); }

    void Start(SoundRenderer& renderer, int rate) override;
    void Stop() override;

private:
    static void Fill(void* user, std::uint8_t* stream, int length);

    SoundRenderer* m_Renderer = nullptr;
    std::uint32_t m_Device = 0;
    RealtimeSoundOutput m_Fallback;
};
