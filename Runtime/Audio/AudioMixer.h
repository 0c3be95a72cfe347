// The engine's one mixer: voices that play decoded sounds at their own rate, summed into interleaved float frames for
// the sound output. The frames mixed so far are the engine's clock of sound, and the song clock reads it.
//
// Threads: Mix runs on the output's thread and never allocates, reads a file or waits. The main thread posts commands
// to voices through a fixed ring that Mix drains at its start, and reads what Mix published without taking a lock that
// Mix could wait on. A voice's sound must stay alive while the voice may play it: the mixer keeps a reference on the
// main thread until Mix has drained the command that took the sound off the voice. A command that finds the ring full
// is dropped, and the voice goes on with what it had: its sound is then kept until a later command replaces it.
#pragma once

#include "Audio/SampleTap.h"
#include "Audio/SoundData.h"
#include "Audio/SoundStream.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Changes one voice's sound after it is mixed and before it joins the others: the script filter hook. Process runs
// on the output's thread; the mixer holds the filter, on the main thread, as it holds a voice's sound.
class AudioVoiceFilter
{
public:
    virtual ~AudioVoiceFilter() = default;
    virtual void Process(std::span<float> frames, int channels) = 0;
};

class AudioMixer
{
public:
    static constexpr int kVoiceCount = 64;
    static constexpr int kOutputChannels = 2;
    // Output frames kept for the output taps: of the whole mix, and of each voice.
    static constexpr int kTapFrames = 8192;
    static constexpr int kVoiceTapFrames = 4096;
    // Mix works in blocks of at most this many frames.
    static constexpr int kBlockFrames = 512;

    struct VoiceSettings
    {
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        // Plays on while the whole output is paused, as a movie over the paused game does.
        bool ignoresPause = false;
    };

    // What Mix last published of a voice. Positions are frames of the voice's sound.
    struct VoiceStatus
    {
        bool playing = false;
        bool paused = false;
        double position = 0.0;
        // Sound frames a mixed frame moves the position by.
        double step = 0.0;
        std::int64_t mixedFrames = 0;
    };

    explicit AudioMixer(int outputRate);
    ~AudioMixer();

    int GetOutputRate() const { return m_OutputRate; }

    // Output thread. Fills `frames` interleaved stereo frames; `startSeconds` is the real time at which the output took
    // the frames mixed before them.
    void Mix(std::span<float> frames, double startSeconds);
    // Any thread: the output frame being heard at real time `seconds`. It moves smoothly between mixes, by the real
    // time since the last one, but never past what was mixed, and never goes back.
    double GetClockFrames(double seconds) const;
    // Any thread: frames mixed since the mixer was made.
    std::int64_t GetMixedFrames() const { return m_MixedFrames.load(std::memory_order_acquire); }
    // Any thread: mixes finished. A command posted at count n shows in what is published from count n + 2 on, unless
    // the ring was full and it was dropped.
    std::uint64_t GetMixCount() const { return m_MixCount.load(std::memory_order_acquire); }

    // Main thread. A voice number, or -1 when all are taken.
    int AcquireVoice();
    // Stops the voice and gives its number back.
    void ReleaseVoice(int voice);

    // Main thread. Starts the sound from `position` (frames of the sound) once `startFrame` frames have been mixed;
    // at once when that is already past.
    void Play(int voice, std::shared_ptr<const SoundData> sound, double position, std::int64_t startFrame,
              const VoiceSettings& settings);
    void Stop(int voice);
    void SetPaused(int voice, bool paused);
    void Seek(int voice, double position);
    void SetSettings(int voice, const VoiceSettings& settings);
    // The voice's filter from the next mix on, across its plays; null for none.
    void SetFilter(int voice, std::shared_ptr<AudioVoiceFilter> filter);
    // Plays the sound once on a voice of its own, which is given back when it ends.
    void PlayOneShot(std::shared_ptr<const SoundData> sound, float volume);
    // Silences the whole output and holds every voice where it is, but those that ignore the pause.
    void SetAllPaused(bool paused);
    void SetMasterVolume(float volume) { m_MasterVolume.store(volume, std::memory_order_relaxed); }

    VoiceStatus GetVoiceStatus(int voice) const;
    // Where the voice stands in its sound, in frames, in what is heard at real time `seconds`: what Mix published,
    // less the frames that the output has yet to play. -1 when it is not playing.
    double GetHeardPosition(int voice, double seconds) const;
    // The last `samples.size()` output samples of one channel, oldest first: of the whole mix, or of one voice
    // (before the master volume).
    void GetOutputData(std::span<float> samples, int channel) const { m_Tap.Read(samples, channel); }
    void GetVoiceOutputData(int voice, std::span<float> samples, int channel) const;

    // Main thread, once a frame: lets go of the sounds that no voice can still read.
    void CollectSounds();
    // Main thread: waits, at most `seconds` for each, until the streams of the held sounds have filled their rings or
    // ended, so that a stepped run mixes the same sound each time.
    void WaitForStreams(double seconds);

private:
    enum class CommandKind : std::uint8_t
    {
        Play,
        Stop,
        Pause,
        Resume,
        Seek,
        Settings,
        OneShot,
        Filter,
    };

    struct Command
    {
        CommandKind kind = CommandKind::Stop;
        int voice = 0;
        const SoundData* sound = nullptr;
        double position = 0.0;
        std::int64_t startFrame = 0;
        VoiceSettings settings;
        // The stream generation that holds the frames from `position` on.
        std::uint32_t generation = 0;
        AudioVoiceFilter* filter = nullptr;
    };

    // Owned by the output thread.
    struct Voice
    {
        const SoundData* sound = nullptr;
        double position = 0.0;
        std::int64_t startFrame = 0;
        VoiceSettings settings;
        bool paused = false;
        bool oneShot = false;
        std::uint32_t generation = 0;
        // A stream had not decoded the frames that the last block needed.
        bool starved = false;
        AudioVoiceFilter* filter = nullptr;
        // Frames of silence its tap still needs after it fell silent.
        std::int64_t tapSilenceLeft = 0;
    };

    // Written by Mix, read by the main thread; `sequence` is odd while Mix writes.
    struct Published
    {
        std::atomic<std::uint32_t> sequence{0};
        std::atomic<bool> playing{false};
        std::atomic<bool> paused{false};
        std::atomic<double> position{0.0};
        std::atomic<double> step{0.0};
        std::atomic<std::int64_t> mixedFrames{0};
    };

    // A command count that no drain reaches: the command that takes the sound off its voice is not in the ring yet.
    static constexpr std::uint64_t kNotPosted = UINT64_MAX;

    // A sound or filter that a voice plays, or played and may still play until Mix has drained `releasedAfter`
    // commands.
    template <class T>
    struct Held
    {
        std::shared_ptr<T> object;
        int voice = -1;
        bool current = true;
        std::uint64_t releasedAfter = kNotPosted;
    };
    using HeldSound = Held<const SoundData>;
    using HeldFilter = Held<AudioVoiceFilter>;

    // False when the ring was full and the command was dropped.
    bool Post(const Command& command);
    // Posts a command that takes the voice's sound (a play or a stop) or its filter off it; once it is in the ring,
    // the sounds or filters that the voice let go of are freed when Mix has drained it.
    void PostRelease(const Command& command);
    void RunCommands();
    void RunCommand(const Command& command);
    void MixBlock(std::span<float> frames, std::int64_t firstFrame);
    void MixVoice(Voice& voice, std::span<float> frames, std::int64_t firstFrame);
    void MixStreamVoice(Voice& voice, std::span<float> frames, std::int64_t first);
    double GetStep(const Voice& voice) const;
    SoundStream* FindHeldStream(int voice) const;
    void Publish(int voice);
    void HoldSound(int voice, std::shared_ptr<const SoundData> sound);
    void LetGoOfSound(int voice);
    void LetGoOfFilter(int voice);
    // What was let go of on `voice` may go once Mix has drained `commands` commands.
    template <class T>
    static void SettleReleases(std::vector<Held<T>>& held, int voice, std::uint64_t commands);

    const int m_OutputRate;
    std::atomic<float> m_MasterVolume{1.0f};
    std::atomic<bool> m_AllPaused{false};

    static constexpr std::size_t kCommandCount = 1024;
    std::array<Command, kCommandCount> m_Commands{};
    std::atomic<std::size_t> m_CommandHead{0};
    std::atomic<std::size_t> m_CommandTail{0};

    std::array<Voice, kVoiceCount> m_Voices{};
    std::array<Published, kVoiceCount> m_Published{};
    std::atomic<std::int64_t> m_MixedFrames{0};
    // The last mix: frames mixed before it, their count, and when it began; `m_ClockSequence` is odd while Mix writes.
    std::atomic<std::uint32_t> m_ClockSequence{0};
    std::atomic<std::int64_t> m_ClockFrames{0};
    std::atomic<std::int64_t> m_ClockSpan{0};
    std::atomic<double> m_ClockSeconds{0.0};
    mutable std::atomic<double> m_LastClock{0.0};
    std::atomic<std::uint64_t> m_MixCount{0};
    // One-shot voices that Mix finished, for the main thread to give back.
    std::array<std::atomic<bool>, kVoiceCount> m_OneShotDone{};

    SampleTap m_Tap{kTapFrames};
    std::vector<std::unique_ptr<SampleTap>> m_VoiceTaps;
    std::vector<float> m_VoiceBlock;

    // Main thread.
    std::array<bool, kVoiceCount> m_VoiceTaken{};
    std::array<bool, kVoiceCount> m_VoiceIsOneShot{};
    std::vector<HeldSound> m_HeldSounds;
    std::vector<HeldFilter> m_HeldFilters;
};
