// The global manager of sound: the stored settings of the output and the one mixer that every source plays through.
// The platform's sound output pulls frames from the mixer on its own thread; everything else is main thread only.
#pragma once

#include "Audio/AudioMixer.h"
#include "Objects/Managers/GlobalGameManager.h"
#include "Objects/ObjectClass.h"
#include "Platform/SoundOutput.h"

#include <memory>

class AudioManager final : public GlobalGameManager, public SoundRenderer
{
    DECLARE_OBJECT_CLASS(AudioManager, GlobalGameManager)

public:
    static constexpr int kOutputRate = 44100;
    // The longest a stepped output waits for one stream before it mixes what there is.
    static constexpr double kStreamWaitSeconds = 2.0;

    explicit AudioManager(MemoryLabel label);
    ~AudioManager() override;

    // Plays through `output` until StopOutput or the manager's end; the output outlives that.
    void StartOutput(SoundOutput& output);
    void StopOutput();
    // Whether an output pulls frames from the mixer: started, and sound not disabled.
    bool IsOutputRunning() const { return m_Output != nullptr && !m_DisableAudio; }
    // The output's thread.
    void RenderSound(std::span<float> frames, double startSeconds) override { m_Mixer->Mix(frames, startSeconds); }
    // Main thread, before a stepped output renders: lets the streams that play decode what the mix needs.
    void PrepareToRender() override { m_Mixer->WaitForStreams(kStreamWaitSeconds); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Applies the stored volume to the mixer.
    void OnLoaded(LoadMode mode) override;

    void Update();
    // Pauses (true) or resumes all sound output.
    void SetPause(bool paused);
    bool IsPaused() const { return m_Paused; }

    AudioMixer& GetMixer() { return *m_Mixer; }
    int GetOutputSampleRate() const { return m_Mixer->GetOutputRate(); }
    // The output frame being heard now, on the engine's real-time clock.
    double GetClockFrames() const;

    float m_Volume = 1.0f;
    float m_RolloffScale = 1.0f;
    float m_SpeedOfSound = 347.0f;
    float m_DopplerFactor = 1.0f;
    int m_DefaultSpeakerMode = 2;
    int m_DSPBufferSize = 0;
    bool m_DisableAudio = false;

private:
    std::unique_ptr<AudioMixer> m_Mixer;
    SoundOutput* m_Output = nullptr;
    float m_CurrentVolume = 1.0f;
    int m_SpeakerMode = 2;
    bool m_Paused = false;
};

// Null when there is none.
AudioManager* GetAudioManager();
