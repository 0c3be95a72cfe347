/*
 * Joins the stored audio settings, the mixer it owns and the output that plays the result.
 * StartOutput hands the manager itself to the output, while loading, pausing and Update pass their
 * effects on to the mixer.
 */
#include "Audio/AudioManager.h"

#include "Objects/Managers/ManagerContext.h"
#include "Objects/Transfer/Transfers.h"
#include "Platform/RealtimeClock.h"

AudioManager::AudioManager(MemoryLabel label)
    : GlobalGameManager(label), m_Mixer(std::make_unique<AudioMixer>(kOutputRate))
{
}

AudioManager::~AudioManager()
{
    // The output was given this object, so it has to stop before the mixer member is destroyed.
    StopOutput();
}

void AudioManager::StartOutput(SoundOutput& output)
{
    StopOutput();
    // Remembered even when audio is disabled, so StopOutput also calls Stop on an output that was
    // not started.
    m_Output = &output;
    if (!m_DisableAudio)
        output.Start(*this, GetOutputSampleRate());
}

void AudioManager::StopOutput()
{
    if (m_Output != nullptr)
        m_Output->Stop();
    m_Output = nullptr;
}

template <class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume", kMetaScriptField);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.TransferWithTypeName(m_DefaultSpeakerMode, "Default Speaker Mode", "SInt32");
    transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
}
INSTANTIATE_OBJECT_TRANSFER(AudioManager);

void AudioManager::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    // The current values start from the stored ones; disabled audio mutes the mixer but leaves
    // m_CurrentVolume as stored.
    m_SpeakerMode = m_DefaultSpeakerMode;
    m_CurrentVolume = m_Volume;
    m_Mixer->SetMasterVolume(m_DisableAudio ? 0.0f : m_CurrentVolume);
}

void AudioManager::Update()
{
    m_Mixer->CollectSounds();
}

void AudioManager::SetPause(bool paused)
{
    m_Paused = paused;
    m_Mixer->SetAllPaused(paused);
}

double AudioManager::GetClockFrames() const
{
    return m_Mixer->GetClockFrames(GetRealtimeSinceStartup());
}

AudioManager* GetAudioManager()
{
    return GetManagerSlot<AudioManager>(ManagerSlot::AudioManager);
}
