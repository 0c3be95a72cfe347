// The sound of one movie: a stream for each of its audio tracks, each played on a voice of the engine's mixer, and
// started, paused, sought and stopped together at one volume. The voices play on while the engine's sound is paused,
// as the sound of a movie over the paused game does. The movie's time is what is heard of the first track that still
// plays; from a start or a seek until the mixer has taken it, the time holds at its target. Main thread only.
#pragma once

#include "Media/MovieReader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AudioMixer;
struct SoundData;

class MovieSound
{
public:
    // `mixer` answers the engine's mixer, or null once it is gone: then the sound is gone with it.
    explicit MovieSound(std::function<AudioMixer*()> mixer);
    ~MovieSound();
    MovieSound(const MovieSound&) = delete;
    MovieSound& operator=(const MovieSound&) = delete;

    // Opens a stream for each of the tracks of the file at `path`; each begins decoding at once.
    void Open(const std::string& path, const std::vector<MovieAudioTrack>& tracks);
    bool HasTracks() const { return !m_Tracks.empty(); }

    // Plays every track from `seconds` into the movie, at the volume last set.
    void Play(double seconds);
    void Pause();
    void Resume();
    void Seek(double seconds);
    void SetVolume(float volume);
    // Stops the voices and gives them back; `Play` takes them again.
    void Stop();

    // The movie's time as its sound is heard at real time `now`; none while no track plays.
    std::optional<double> GetHeardSeconds(double now) const;

private:
    struct Track
    {
        std::shared_ptr<const SoundData> sound;
        int frequency = 0;
        int voice = -1;
    };

    void NoteCommand(AudioMixer& mixer, double seconds);
    int GetFrequency(const Track& track) const;

    std::function<AudioMixer*()> m_Mixer;
    std::vector<Track> m_Tracks;
    float m_Volume = 1.0f;
    bool m_IsPaused = false;
    // The mixes finished when the last start or seek was asked, and its target in seconds.
    std::uint64_t m_CommandMix = 0;
    double m_CommandSeconds = 0;
    bool m_HasCommand = false;
};
