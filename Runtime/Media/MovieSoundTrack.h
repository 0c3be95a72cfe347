// One audio track of a movie file, decoded while it plays: the producer of a sound stream that a mixer voice reads.
// It opens the file on its own, so it reads on its stream's worker while the picture is read on the main thread.
// Sound of one or two channels keeps them; more are mixed down to two. Frames are counted from the track's first,
// and a seek lands on the exact frame. Called from the stream's worker thread only.
#pragma once

#include "Audio/SoundStream.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class MovieSoundTrack final : public SoundProducer
{
public:
    // The track that is stream number `stream` of the file at `path`.
    MovieSoundTrack(std::string path, int stream);
    ~MovieSoundTrack() override;
    MovieSoundTrack(const MovieSoundTrack&) = delete;
    MovieSoundTrack& operator=(const MovieSoundTrack&) = delete;

    bool Open(SoundFormat& format) override;
    std::int64_t Read(std::span<float> samples) override;
    bool Seek(std::int64_t frame) override;

private:
    enum class Decoded
    {
        Frames,
        End,
        Failed,
    };
    struct State;

    Decoded DecodeNext();
    // Converts the decoded frame into `m_Pending`, leaving out what lies before a seek's target.
    void TakeDecodedFrame();

    std::string m_Path;
    int m_Stream;
    std::unique_ptr<State> m_State;
    int m_Channels = 0;
    int m_Frequency = 0;
    // Interleaved frames decoded and not yet read, from `m_PendingRead` on.
    std::vector<float> m_Pending;
    std::size_t m_PendingRead = 0;
    // The frame that the next decoded sample stands for, and the target of the last seek until it is reached.
    std::int64_t m_NextFrame = 0;
    std::int64_t m_SeekTarget = -1;
};
