/*
 * Turns calls on a sound component into commands to a single mixer voice, which Play acquires when
 * first needed and the destructor gives back. m_State records what was last asked for, so it stays
 * Playing when a clip runs out, and queries must also look at the mixer's status. That status lags
 * behind the commands: Play, Stop and seeks stamp the mix count through NoteCommand, and
 * IsStatusCurrent tells when the status reflects them. Until then the answers come from m_State
 * and m_LastReported.
 */
#include "Audio/AudioSource.h"

#include "Audio/AudioCustomFilter.h"
#include "Audio/AudioManager.h"
#include "Core/Log/Log.h"
#include "Objects/GameObject.h"
#include "Objects/Transfer/Transfers.h"
#include "Platform/RealtimeClock.h"

#include <algorithm>
#include <vector>

#include <cmath>

AudioSource::AudioSource(MemoryLabel label) : AudioBehaviour(label) {}

// Stop keeps the voice for the next Play, so this is where it is given back; a source that never
// got one still has -1.
AudioSource::~AudioSource()
{
    if (AudioMixer* mixer = GetMixer(); mixer != nullptr && m_Voice >= 0)
        mixer->ReleaseVoice(m_Voice);
}

template <class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    // The order of the calls is the order of the stored fields, and each run of bools is followed
    // by Align before wider data. Keep both when adding a field.
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", kMetaScriptField);
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan2D, "Pan2D");
    transfer.TransferWithTypeName(m_RolloffMode, "rolloffMode", "SInt32");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
}
INSTANTIATE_OBJECT_TRANSFER(AudioSource);

AudioMixer* AudioSource::GetMixer() const
{
    AudioManager* manager = GetAudioManager();
    return manager != nullptr ? &manager->GetMixer() : nullptr;
}

AudioMixer::VoiceSettings AudioSource::GetVoiceSettings() const
{
    // Muting sends volume 0 and leaves m_Volume alone, so unmuting brings the old level back.
    // Writing m_Mute directly reaches a sounding voice only with the next ApplySettings or Play.
    return {m_Mute ? 0.0f : m_Volume, m_Pitch, m_Loop};
}

void AudioSource::ApplySettings()
{
    if (AudioMixer* mixer = GetMixer(); mixer != nullptr && m_Voice >= 0)
        mixer->SetSettings(m_Voice, GetVoiceSettings());
}

void AudioSource::SetClip(AudioClip* clip)
{
    // Stop also clears the start position, so a time set for the old clip does not carry over to
    // the new one.
    Stop();
    m_AudioClip = clip;
}

void AudioSource::Play(double delaySeconds)
{
    AudioMixer* mixer = GetMixer();
    AudioClip* clip = GetClip();
    if (mixer == nullptr || clip == nullptr)
        return;
    // Resuming comes before a new playback is created, so the delay has no effect on a paused
    // source.
    if (m_State == PlayState::Paused)
    {
        UnPause();
        return;
    }
    // Asked for before the voice, so a clip that gives no playback does not take one.
    std::shared_ptr<const SoundData> sound = clip->CreatePlayback();
    if (sound == nullptr)
        return;
    if (m_Voice < 0)
        m_Voice = mixer->AcquireVoice();
    if (m_Voice < 0)
        return;
    // UpdateFilter does nothing without a voice, so it has to run after the voice is acquired;
    // running before the play command, it sets the filter before the sound is handed over.
    UpdateFilter();
    const AudioManager& manager = *GetAudioManager();
    // A delay becomes an absolute frame of the output clock: at clock 96000 and 48000 Hz, 0.5 s
    // gives frame 120000. Without a delay 0 is passed.
    const std::int64_t startFrame =
        delaySeconds > 0.0
            ? static_cast<std::int64_t>(std::llround(manager.GetClockFrames() + delaySeconds * mixer->GetOutputRate()))
            : 0;
    mixer->Play(m_Voice, std::move(sound), m_StartPosition, startFrame, GetVoiceSettings());
    NoteCommand();
    m_State = PlayState::Playing;
    // Readings start from the requested position until the mixer's status is current. The start
    // position is cleared only after this copy and serves one Play.
    m_LastReported = m_StartPosition;
    m_StartPosition = 0.0;
}

bool AudioSource::IsStatusCurrent() const
{
    const AudioMixer* mixer = GetMixer();
    // One more mix is not enough, as a mix already under way at the command may end without having
    // seen it. A command stamped at count 10 is current from count 12.
    return mixer != nullptr && mixer->GetMixCount() >= m_CommandMix + 2;
}

void AudioSource::NoteCommand()
{
    if (const AudioMixer* mixer = GetMixer())
        m_CommandMix = mixer->GetMixCount();
}

void AudioSource::Stop()
{
    if (AudioMixer* mixer = GetMixer(); mixer != nullptr && m_Voice >= 0)
        mixer->Stop(m_Voice);
    // Stamped after the command was sent; a count read earlier could let an older status pass as
    // current.
    NoteCommand();
    m_State = PlayState::Stopped;
    m_StartPosition = 0.0;
    m_LastReported = 0.0;
}

void AudioSource::Pause()
{
    if (AudioMixer* mixer = GetMixer(); mixer != nullptr && m_Voice >= 0 && m_State == PlayState::Playing)
    {
        mixer->SetPaused(m_Voice, true);
        m_State = PlayState::Paused;
    }
}

void AudioSource::UnPause()
{
    if (AudioMixer* mixer = GetMixer(); mixer != nullptr && m_Voice >= 0 && m_State == PlayState::Paused)
    {
        mixer->SetPaused(m_Voice, false);
        m_State = PlayState::Playing;
    }
}

// A paused source answers false. For a playing one the mixer has the last word, since m_State does
// not change when the clip runs out.
bool AudioSource::IsPlaying() const
{
    const AudioMixer* mixer = GetMixer();
    if (mixer == nullptr || m_Voice < 0 || m_State != PlayState::Playing)
        return false;
    // Until the mixer has taken the play, it is playing as far as the caller can tell.
    return !IsStatusCurrent() || mixer->GetVoiceStatus(m_Voice).playing;
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    // Volume and mute are fixed at the start of a one-shot: it does not use m_Voice, so later
    // ApplySettings calls do not address it. It also leaves m_State and the position alone.
    if (AudioMixer* mixer = GetMixer(); mixer != nullptr)
        mixer->PlayOneShot(clip.CreatePlayback(), (m_Mute ? 0.0f : m_Volume) * volumeScale);
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = volume;
    ApplySettings();
}

void AudioSource::SetPitch(float pitch)
{
    m_Pitch = pitch;
    ApplySettings();
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    ApplySettings();
}

void AudioSource::UpdateFilter()
{
    AudioMixer* mixer = GetMixer();
    if (mixer == nullptr || m_Voice < 0)
        return;
    const GameObject* gameObject = GetGameObject();
    mixer->SetFilter(m_Voice, gameObject != nullptr ? GetAudioCustomFilterChain(*gameObject) : nullptr);
}

void AudioSource::GetOutputData(std::span<float> samples, int channel) const
{
    if (const AudioMixer* mixer = GetMixer(); mixer != nullptr && m_Voice >= 0)
        mixer->GetVoiceOutputData(m_Voice, samples, channel);
    else
        std::fill(samples.begin(), samples.end(), 0.0f);
}

bool AudioSource::GetSpectrumData(std::span<float> bins, int channel, FFTWindow window) const
{
    // A real signal of 2n samples yields n useful bins, so 512 bins need 1024 samples.
    std::vector<float> signal(bins.size() * 2);
    GetOutputData(signal, channel);
    if (!ComputeSpectrum(signal, window, bins))
    {
        LogError("Length of the spectrum array must be a power of two from 64 to 8192", GetInstanceID());
        return false;
    }
    return true;
}

double AudioSource::GetSamplePosition() const
{
    const AudioMixer* mixer = GetMixer();
    if (mixer == nullptr || m_Voice < 0 || m_State == PlayState::Stopped)
        return m_StartPosition;
    // The mixer may still describe the sound before the last play or seek, so the position that
    // command set is given instead.
    if (!IsStatusCurrent())
        return m_LastReported;
    const double position = mixer->GetHeardPosition(m_Voice, GetRealtimeSinceStartup());
    if (position < 0.0)
        return m_StartPosition;
    // The length separates jitter from a loop. In a clip of 1000 frames, going from 400 to 398
    // still reports 400, while going from 990 to 5 is a step of 985, over half the length, and
    // reports 5. Without a clip the length is 0 and each step back is accepted.
    AudioClip* clip = GetClip();
    const double length = clip != nullptr ? clip->GetSampleCount() : 0.0;
    // A small step back is the output clock's rounding; a large one is a loop.
    if (position < m_LastReported && m_LastReported - position < length / 2)
        return m_LastReported;
    m_LastReported = position;
    return position;
}

void AudioSource::SetSamplePosition(double frames)
{
    frames = std::max(frames, 0.0);
    // Moved along with the seek, or a short seek backwards would be taken for clock rounding and
    // hidden by GetSamplePosition.
    m_LastReported = frames;
    AudioMixer* mixer = GetMixer();
    // A clip that played to its end leaves the source stopped.
    if (mixer != nullptr && m_Voice >= 0 && m_State == PlayState::Playing && IsStatusCurrent() &&
        !mixer->GetVoiceStatus(m_Voice).playing)
        m_State = PlayState::Stopped;
    if (mixer != nullptr && m_Voice >= 0 && m_State != PlayState::Stopped)
    {
        mixer->Seek(m_Voice, frames);
        NoteCommand();
    }
    else
    {
        // GetSamplePosition reports this while the source is stopped, and the next Play starts
        // from it.
        m_StartPosition = frames;
    }
}

double AudioSource::GetTime() const
{
    AudioClip* clip = GetClip();
    return clip != nullptr && clip->GetFrequency() > 0 ? GetSamplePosition() / clip->GetFrequency() : 0.0;
}

void AudioSource::SetTime(double seconds)
{
    AudioClip* clip = GetClip();
    // Without a clip there is no rate to convert seconds to frames, so the call is ignored. At
    // 44100 Hz, 0.5 s is frame 22050.
    if (clip != nullptr && clip->GetFrequency() > 0)
        SetSamplePosition(seconds * clip->GetFrequency());
}

void AudioSource::AddToManager()
{
    // Only the first time counts: m_HasAwoken is set even when nothing was played, so adding the
    // source again does not start it.
    if (m_PlayOnAwake && !m_HasAwoken)
        Play();
    m_HasAwoken = true;
}

void AudioSource::RemoveFromManager()
{
    Stop();
}
