// A component that plays a clip through the mixer: start, delayed start, stop, pause, seek, one-shots, volume, pitch
// and loop. Its position is read from what the mixer published and the output clock, so it moves smoothly between
// mixes and goes back only by a seek or a loop. The spatial settings are stored and not applied. Main thread only.
#pragma once

#include "Audio/AudioBehaviour.h"
#include "Audio/AudioClip.h"
#include "Audio/AudioMixer.h"
#include "Audio/AudioSpectrum.h"
#include "Core/Math/AnimationCurve.h"
#include "Objects/PPtr.h"

class AudioSource final : public AudioBehaviour
{
    DECLARE_OBJECT_CLASS(AudioSource, AudioBehaviour)

public:
    explicit AudioSource(MemoryLabel label);
    ~AudioSource() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    AudioClip* GetClip() const { return m_AudioClip.Get(); }
    // Stops what plays.
    void SetClip(AudioClip* clip);

    // Starts the clip after `delaySeconds` of output: from its beginning, or from the time set while it was stopped.
    // A paused source resumes where it stopped instead.
    void Play(double delaySeconds = 0.0);
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    void PlayOneShot(AudioClip& clip, float volumeScale);

    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop);
    void SetPlayOnAwake(bool playOnAwake) { m_PlayOnAwake = playOnAwake; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }

    // Passes this source's sound through the script filters of its game object, from the next mix on.
    void UpdateFilter();

    // The newest samples this source put out on `channel`, before the master volume; zeros when it is silent.
    void GetOutputData(std::span<float> samples, int channel) const;
    // Their spectrum: `bins.size()` bins, a power of two from 64 to 8192; anything else is refused with an error.
    bool GetSpectrumData(std::span<float> bins, int channel, FFTWindow window) const;

    // The position in the clip, in seconds and in frames of the clip.
    double GetTime() const;
    void SetTime(double seconds);
    double GetSamplePosition() const;
    void SetSamplePosition(double frames);

    // Stored settings.
    bool m_PlayOnAwake = true;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;
    int m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_Pan2D = 0.0f;
    int m_RolloffMode = 0;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    AnimationCurve m_RolloffCustomCurve;
    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_SpreadCustomCurve;
    PPtr<AudioClip> m_AudioClip;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    AudioMixer* GetMixer() const;
    AudioMixer::VoiceSettings GetVoiceSettings() const;
    void ApplySettings();

    enum class PlayState
    {
        Stopped,
        Playing,
        Paused,
    };

    // Whether the mixer has published the state after the last command to the voice.
    bool IsStatusCurrent() const;
    void NoteCommand();

    int m_Voice = -1;
    PlayState m_State = PlayState::Stopped;
    std::uint64_t m_CommandMix = 0;
    bool m_HasAwoken = false;
    // Where a stopped or unstarted source starts, and the least a reading may give, in frames of the clip.
    double m_StartPosition = 0.0;
    mutable double m_LastReported = 0.0;
};
