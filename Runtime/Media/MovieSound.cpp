/*
 * Plays a movie's audio tracks on voices of the mixer and reads back from them the time the movie
 * has reached. `Open` replaces the streams, `Play` takes the voices and `Stop` returns them, while
 * the tracks outlive a stop so that `Play` can start them again. The mixer is asked for on each
 * use rather than kept, since it may be gone. A start or a seek notes the mix count and its
 * target, which `GetHeardSeconds` answers until the mixer has caught up.
 */
#include "Media/MovieSound.h"

#include "Audio/AudioMixer.h"
#include "Core/Log/Log.h"
#include "Media/MovieSoundTrack.h"

#include <cmath>

namespace
{
// A command posted while the mixer has finished n mixes shows in what it publishes from n + 2 on.
constexpr std::uint64_t kMixesUntilShown = 2;
} // namespace

MovieSound::MovieSound(std::function<AudioMixer*()> mixer) : m_Mixer(std::move(mixer)) {}

MovieSound::~MovieSound()
{
    Stop();
}

void MovieSound::Open(const std::string& path, const std::vector<MovieAudioTrack>& tracks)
{
    // The voices go back before the list that holds their numbers is cleared; the other way round
    // they would stay taken.
    Stop();
    m_Tracks.clear();
    for (const MovieAudioTrack& track : tracks)
    {
        auto sound = std::make_shared<SoundData>();
        sound->frequency = track.frequency;
        sound->stream =
            std::make_shared<SoundStream>(std::make_unique<MovieSoundTrack>(path, track.stream), SoundFormat{}, path);
        // A voice of -1 marks a track that holds none; `Play` takes one.
        m_Tracks.push_back({std::move(sound), track.frequency, -1});
    }
}

// Seconds and mixer positions are turned into each other by this rate: at 48000, 2.5 s is frame
// 120000.
int MovieSound::GetFrequency(const Track& track) const
{
    // The decoder's rate once it has opened; the file's until then.
    const SoundStream& stream = *track.sound->stream;
    return stream.IsReady() ? stream.GetFormat().frequency : track.frequency;
}

void MovieSound::NoteCommand(AudioMixer& mixer, double seconds)
{
    m_CommandMix = mixer.GetMixCount();
    m_CommandSeconds = seconds;
    m_HasCommand = true;
}

void MovieSound::Play(double seconds)
{
    AudioMixer* mixer = m_Mixer ? m_Mixer() : nullptr;
    if (mixer == nullptr || m_Tracks.empty())
        return;
    AudioMixer::VoiceSettings settings;
    settings.volume = m_Volume;
    settings.ignoresPause = true;
    for (Track& track : m_Tracks)
    {
        // A voice kept from an earlier `Play` is used again; a track that got none then asks once
        // more.
        if (track.voice < 0)
            track.voice = mixer->AcquireVoice();
        if (track.voice < 0)
        {
            LogWarning("Every voice of the mixer is playing; a track of a movie plays without sound");
            continue;
        }
        const double position = std::max(seconds, 0.0) * GetFrequency(track);
        mixer->Play(track.voice, track.sound, position, 0, settings);
    }
    m_IsPaused = false;
    NoteCommand(*mixer, seconds);
}

void MovieSound::Pause()
{
    AudioMixer* mixer = m_Mixer ? m_Mixer() : nullptr;
    if (mixer == nullptr)
        return;
    for (const Track& track : m_Tracks)
        mixer->SetPaused(track.voice, true);
    m_IsPaused = true;
}

void MovieSound::Resume()
{
    AudioMixer* mixer = m_Mixer ? m_Mixer() : nullptr;
    if (mixer == nullptr)
        return;
    for (const Track& track : m_Tracks)
        mixer->SetPaused(track.voice, false);
    m_IsPaused = false;
}

void MovieSound::Seek(double seconds)
{
    AudioMixer* mixer = m_Mixer ? m_Mixer() : nullptr;
    if (mixer == nullptr)
        return;
    bool isPlaying = false;
    for (const Track& track : m_Tracks)
    {
        if (track.voice < 0)
            continue;
        // A track that has ended has no place to seek: it starts again from the new one.
        const double position = std::max(seconds, 0.0) * GetFrequency(track);
        if (mixer->GetVoiceStatus(track.voice).playing)
            mixer->Seek(track.voice, position);
        else
        {
            AudioMixer::VoiceSettings settings;
            settings.volume = m_Volume;
            settings.ignoresPause = true;
            mixer->Play(track.voice, track.sound, position, 0, settings);
            // A track started again during a pause is paused at once, so that a seek alone does
            // not make it sound.
            if (m_IsPaused)
                mixer->SetPaused(track.voice, true);
        }
        isPlaying = true;
    }
    if (isPlaying)
        NoteCommand(*mixer, seconds);
}

void MovieSound::SetVolume(float volume)
{
    // Kept even without a mixer, since the next `Play` starts its voices at this volume.
    m_Volume = volume;
    AudioMixer* mixer = m_Mixer ? m_Mixer() : nullptr;
    if (mixer == nullptr)
        return;
    AudioMixer::VoiceSettings settings;
    settings.volume = volume;
    settings.ignoresPause = true;
    for (const Track& track : m_Tracks)
        mixer->SetSettings(track.voice, settings);
}

void MovieSound::Stop()
{
    AudioMixer* mixer = m_Mixer ? m_Mixer() : nullptr;
    for (Track& track : m_Tracks)
    {
        if (mixer != nullptr)
            mixer->ReleaseVoice(track.voice);
        track.voice = -1;
    }
    // With no command noted, `GetHeardSeconds` answers none until the next `Play`.
    m_HasCommand = false;
    m_IsPaused = false;
}

std::optional<double> MovieSound::GetHeardSeconds(double now) const
{
    const AudioMixer* mixer = m_Mixer ? m_Mixer() : nullptr;
    if (mixer == nullptr || !m_HasCommand)
        return std::nullopt;
    // A command noted at mix 10 answers its target at counts 10 and 11; from 12 on the voices are
    // asked, whose earlier positions could still be those from before the command.
    if (mixer->GetMixCount() < m_CommandMix + kMixesUntilShown)
        return m_CommandSeconds;
    for (const Track& track : m_Tracks)
    {
        if (track.voice < 0)
            continue;
        const double position = mixer->GetHeardPosition(track.voice, now);
        // A negative position gives no time, so the next track is tried. Position 96000 at a rate
        // of 48000 is 2 s.
        if (position >= 0)
            return position / GetFrequency(track);
    }
    return std::nullopt;
}
