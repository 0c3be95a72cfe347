// Reads the first video track of a movie file frame by frame as 32-bit BGRA pixel buffers, in presentation order,
// with each frame's time stamp. It stands where the device's asset reader stands: opened once, read forward until
// the track ends, and opened again to read from an earlier time. It also lists the movie's audio tracks, which
// `MovieSoundTrack` decodes. One thread at a time.
#pragma once

#include "Platform/Displays/VideoTextures.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct MovieFrame
{
    // Presentation time in seconds from the start of the movie.
    double time = 0;
    std::shared_ptr<PixelBuffer> pixels;
};

// One audio track of a movie: its number among the file's streams and its sample rate.
struct MovieAudioTrack
{
    int stream = -1;
    int frequency = 0;
};

class MovieReader
{
public:
    MovieReader();
    ~MovieReader();
    MovieReader(const MovieReader&) = delete;
    MovieReader& operator=(const MovieReader&) = delete;

    // False, with the reason in `error`, when the file cannot be opened or has no video track that decodes.
    bool Open(const std::string& path, std::string* error = nullptr);
    // The next frame, or none at the end of the track or on a decoding error.
    std::optional<MovieFrame> ReadFrame();

    int GetWidth() const;
    int GetHeight() const;
    // Seconds; 0 when the file does not say.
    double GetDuration() const;
    // Every audio track of the file, in its order; none before a successful `Open`.
    const std::vector<MovieAudioTrack>& GetAudioTracks() const;

private:
    struct State;
    std::unique_ptr<State> m_State;
};

// Whether `address` names a local file: a plain path or a "file:" address.
bool IsFileAddress(const std::string& address);
// The path of a file address.
std::string PathOfFileAddress(const std::string& address);
