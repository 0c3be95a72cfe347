/*
 * Plays what a SoundRenderer renders through an SDL audio device, or hands the renderer to
 * m_Fallback when no device opens. Start ends any earlier output first, and Stop ends whichever of
 * the two is running.
 */
#include "Platform/Desktop/SdlSoundOutput.h"

#include "Core/Log/Console.h"
#include "Platform/RealtimeClock.h"

#include <SDL.h>

void SdlSoundOutput::Start(SoundRenderer& renderer, int rate)
{
    Stop();
    // Set before the device is unpaused, since Fill uses it from the first block on.
    m_Renderer = &renderer;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
    {
        SDL_AudioSpec wanted{};
        wanted.freq = rate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = kChannels;
        wanted.samples = kMaxBufferFrames;
        wanted.callback = Fill;
        wanted.userdata = this;
        SDL_AudioSpec got{};
        // The last 0 allows no changes to the wanted format, so SDL converts where the card
        // differs and Fill can rely on floats.
        m_Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
        if (m_Device != 0)
        {
            SDL_PauseAudioDevice(m_Device, 0);
            return;
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    PrintConsole("No sound device (%s): sound goes on unheard.\n", SDL_GetError());
    m_Fallback.Start(renderer, rate);
}

void SdlSoundOutput::Stop()
{
    if (m_Device != 0)
    {
        // Closing waits for a running Fill to return, so none uses the renderer afterwards.
        SDL_CloseAudioDevice(m_Device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_Device = 0;
    }
    m_Fallback.Stop();
}

void SdlSoundOutput::Fill(void* user, std::uint8_t* stream, int length)
{
    SdlSoundOutput& output = *static_cast<SdlSoundOutput*>(user);
    // The card asks for the next block as it begins playing the one before, which was rendered last time.
    const std::span<float> frames(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float));
    output.m_Renderer->RenderSound(frames, GetRealtimeSinceStartup());
}
