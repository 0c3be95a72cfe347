/*
 * Decodes one audio stream of a file into interleaved float samples at the stream's own rate.
 * `Open` must succeed before `Read` or `Seek` can work. `Read` copies out of `m_Pending` and, once
 * that is used up, has `DecodeNext` feed the decoder until a frame comes out, which
 * `TakeDecodedFrame` converts into the buffer. `Seek` only moves the file near its target and
 * empties the buffer; the exact cut is made as the next frames are decoded.
 */
#include "Media/MovieSoundTrack.h"

#include "Core/Log/Log.h"
#include "Media/FFmpegLibrary.h"

#include <algorithm>
#include <cmath>

namespace
{
// The mixer plays two channels: a track of more is mixed down to them rather than losing all but the first two.
constexpr int kMostChannels = 2;
} // namespace

// Owns the FFmpeg objects of one opening. The pointers start null and FFmpeg's free functions
// accept that, so an `Open` that gives up halfway frees just what it had made.
struct MovieSoundTrack::State
{
    explicit State(const FFmpegLibrary& calls) : av(calls) {}

    const FFmpegLibrary& av;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* converter = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    bool isDraining = false;

    ~State()
    {
        av.swr_free(&converter);
        av.av_frame_free(&frame);
        av.av_packet_free(&packet);
        av.avcodec_free_context(&codec);
        av.avformat_close_input(&format);
    }
};

MovieSoundTrack::MovieSoundTrack(std::string path, int stream) : m_Path(std::move(path)), m_Stream(stream) {}

MovieSoundTrack::~MovieSoundTrack() = default;

bool MovieSoundTrack::Open(SoundFormat& format)
{
    std::string loadError;
    const FFmpegLibrary* library = GetFFmpegLibrary(&loadError);
    if (library == nullptr)
    {
        LogError(loadError);
        return false;
    }
    const FFmpegLibrary& av = *library;
    m_State = std::make_unique<State>(av);
    State& state = *m_State;
    // Dropping `m_State` makes later calls of `Read` answer -1 and of `Seek` false. `state` refers
    // into it, so nothing may use `state` once `fail` has run.
    auto fail = [&](const char* reason) {
        LogError("The sound of the movie '" + m_Path + "' cannot be played: " + reason);
        m_State.reset();
        return false;
    };
    if (av.avformat_open_input(&state.format, m_Path.c_str(), nullptr, nullptr) < 0)
        return fail("the file could not be opened");
    if (av.avformat_find_stream_info(state.format, nullptr) < 0)
        return fail("its streams could not be read");
    if (m_Stream < 0 || static_cast<unsigned>(m_Stream) >= state.format->nb_streams ||
        state.format->streams[m_Stream]->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
        return fail("the track is not there");
    // The demuxer drops the packets of the other streams, so the picture is not handed out here
    // only to be thrown away.
    for (unsigned index = 0; index < state.format->nb_streams; ++index)
        if (static_cast<int>(index) != m_Stream)
            state.format->streams[index]->discard = AVDISCARD_ALL;
    const AVCodecParameters& parameters = *state.format->streams[m_Stream]->codecpar;
    const AVCodec* decoder = av.avcodec_find_decoder(parameters.codec_id);
    state.codec = decoder != nullptr ? av.avcodec_alloc_context3(decoder) : nullptr;
    if (state.codec == nullptr || av.avcodec_parameters_to_context(state.codec, &parameters) < 0)
        return fail("no decoder takes the track");
    // Set before the decoder opens, which is when it would start threads: decoding stays on the
    // calling thread.
    state.codec->thread_count = 1;
    if (av.avcodec_open2(state.codec, decoder, nullptr) < 0)
        return fail("the track's decoder could not start");
    const int inputChannels = state.codec->ch_layout.nb_channels;
    if (inputChannels <= 0 || state.codec->sample_rate <= 0)
        return fail("the track has no channels or no rate");
    // A shallow copy: the channel map of a custom layout still belongs to the codec context and is
    // not to be freed through `input`.
    AVChannelLayout input = state.codec->ch_layout;
    // A layout that gives only a count gets FFmpeg's usual one for that count, so that the
    // mix-down knows which channel is which.
    if (input.order == AV_CHANNEL_ORDER_UNSPEC)
        av.av_channel_layout_default(&input, inputChannels);
    AVChannelLayout output{};
    av.av_channel_layout_default(&output, std::min(inputChannels, kMostChannels));
    // Input and output have the same rate, so each frame in gives one frame out.
    // `TakeDecodedFrame` sizes its buffer by this.
    if (av.swr_alloc_set_opts2(&state.converter, &output, AV_SAMPLE_FMT_FLT, state.codec->sample_rate, &input,
                               state.codec->sample_fmt, state.codec->sample_rate, 0, nullptr) < 0 ||
        av.swr_init(state.converter) < 0)
        return fail("its samples cannot be converted");
    state.packet = av.av_packet_alloc();
    state.frame = av.av_frame_alloc();
    if (state.packet == nullptr || state.frame == nullptr)
        return fail("out of memory");
    // `Read` and `Seek` divide by these two; the check on channels and rate above keeps them from
    // being zero.
    m_Channels = output.nb_channels;
    m_Frequency = state.codec->sample_rate;
    format.channels = m_Channels;
    format.frequency = m_Frequency;
    // The length is known when the track ends: a file's stated length is not always the decoded one.
    format.frames = -1;
    return true;
}

// Asks the decoder for a frame first and sends a packet only on EAGAIN, when the decoder has room
// for one. `Frames` may still leave nothing to read, when a seek skips the whole frame or its
// conversion fails.
MovieSoundTrack::Decoded MovieSoundTrack::DecodeNext()
{
    State& state = *m_State;
    const FFmpegLibrary& av = state.av;
    for (;;)
    {
        const int received = av.avcodec_receive_frame(state.codec, state.frame);
        if (received == 0)
        {
            TakeDecodedFrame();
            return Decoded::Frames;
        }
        if (received == AVERROR_EOF || (received == AVERROR(EAGAIN) && state.isDraining))
            return Decoded::End;
        if (received != AVERROR(EAGAIN))
            return Decoded::Failed;
        if (av.av_read_frame(state.format, state.packet) < 0)
        {
            // The null packet makes the decoder give out the frames it still holds; `End` follows
            // once they are out. A read error is taken for the end of the file here.
            state.isDraining = true;
            av.avcodec_send_packet(state.codec, nullptr);
            continue;
        }
        // A packet the decoder refuses is damaged: it is skipped, and the sound goes on after it.
        if (state.packet->stream_index == m_Stream)
            av.avcodec_send_packet(state.codec, state.packet);
        // The packet's data is released whichever stream it came from, before the next read fills
        // the packet again.
        av.av_packet_unref(state.packet);
    }
}

void MovieSoundTrack::TakeDecodedFrame()
{
    State& state = *m_State;
    const FFmpegLibrary& av = state.av;
    AVFrame& frame = *state.frame;
    const auto channels = static_cast<std::size_t>(m_Channels);
    m_Pending.resize(static_cast<std::size_t>(std::max(frame.nb_samples, 0)) * channels);
    m_PendingRead = 0;
    auto* output = reinterpret_cast<std::uint8_t*>(m_Pending.data());
    const int converted = av.swr_convert(state.converter, &output, frame.nb_samples,
                                         const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
    // Cut to what was really converted. A failed conversion leaves the buffer empty, and `Read`
    // goes on to the next frame.
    m_Pending.resize(static_cast<std::size_t>(std::max(converted, 0)) * channels);
    std::int64_t first = m_NextFrame;
    if (m_SeekTarget >= 0)
    {
        // A seek lands on a packet at or before its target: the frame's time stamp tells how much to leave out.
        const AVStream& stream = *state.format->streams[m_Stream];
        const std::int64_t stamp =
            frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
        // Without a stamp the count goes on from `m_NextFrame`, which `Seek` set to the target, so
        // the first frame after a seek is then taken as starting there.
        if (stamp != AV_NOPTS_VALUE)
        {
            const std::int64_t start = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
            // With a time base of 1/1000, a start of 0 and a rate of 48000, stamp 1500 is 1.5 s,
            // or frame 72000.
            first = static_cast<std::int64_t>(
                std::llround(static_cast<double>(stamp - start) * av_q2d(stream.time_base) * m_Frequency));
        }
        const std::int64_t frames = static_cast<std::int64_t>(m_Pending.size() / channels);
        // For target 72500, a decoded frame of 1024 that starts at 72000 loses 500, and 524 remain
        // to be read. For target 75000 all 1024 go and the target stays set for the next frame. A
        // frame that starts past the target loses nothing.
        const std::int64_t skipped = std::clamp<std::int64_t>(m_SeekTarget - first, 0, frames);
        m_PendingRead = static_cast<std::size_t>(skipped) * channels;
        first += skipped;
        if (skipped < frames)
            m_SeekTarget = -1;
    }
    m_NextFrame = first + static_cast<std::int64_t>((m_Pending.size() - m_PendingRead) / channels);
    av.av_frame_unref(&frame);
}

// Counts in frames, not floats. A short count means that the track ended or failed on the way, 0
// that nothing is left, and -1 that decoding failed before anything was written.
std::int64_t MovieSoundTrack::Read(std::span<float> samples)
{
    if (!m_State)
        return -1;
    const auto channels = static_cast<std::size_t>(m_Channels);
    // Rounded down to whole frames: 5 floats of stereo take 2 frames, and the last float is left
    // as it was.
    const std::size_t wanted = samples.size() / channels;
    std::size_t written = 0;
    while (written < wanted)
    {
        if (m_PendingRead >= m_Pending.size())
        {
            const Decoded decoded = DecodeNext();
            if (decoded == Decoded::End)
                break;
            if (decoded == Decoded::Failed)
                return written > 0 ? static_cast<std::int64_t>(written) : -1;
            // Checked again rather than copied at once, as the buffer may still be empty.
            continue;
        }
        const std::size_t frames = std::min(wanted - written, (m_Pending.size() - m_PendingRead) / channels);
        std::copy_n(m_Pending.begin() + static_cast<std::ptrdiff_t>(m_PendingRead), frames * channels,
                    samples.begin() + static_cast<std::ptrdiff_t>(written * channels));
        m_PendingRead += frames * channels;
        written += frames;
    }
    return static_cast<std::int64_t>(written);
}

bool MovieSoundTrack::Seek(std::int64_t frame)
{
    if (!m_State)
        return false;
    State& state = *m_State;
    const FFmpegLibrary& av = state.av;
    const AVStream& stream = *state.format->streams[m_Stream];
    const std::int64_t start = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
    // Rounded down so that the stamp never lies after the target: frame 72500 at 48000 is 1510.4
    // units of 1/1000 s, so 1510 is sought. The stream's own start is added because its stamps
    // need not begin at zero.
    const std::int64_t stamp =
        start +
        static_cast<std::int64_t>(std::floor(static_cast<double>(frame) / m_Frequency / av_q2d(stream.time_base)));
    // When the place itself cannot be reached, the start of the track is tried, and
    // `TakeDecodedFrame` then skips all the way to the target.
    if (av.av_seek_frame(state.format, m_Stream, stamp, AVSEEK_FLAG_BACKWARD) < 0 &&
        av.av_seek_frame(state.format, m_Stream, start, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    // Drops what the decoder holds from the old place. It also lets a decoder that was drained at
    // the end of the track take packets again.
    av.avcodec_flush_buffers(state.codec);
    state.isDraining = false;
    // Samples left here would be heard before those of the new place.
    m_Pending.clear();
    m_PendingRead = 0;
    m_NextFrame = frame;
    m_SeekTarget = frame;
    return true;
}
