/*
 * Decodes the video track of a movie file into BGRA pixel buffers, one frame per call. `Open`
 * builds the whole chain of demuxer, decoder, packet and frame in a `State`, and `ReadFrame` pulls
 * packets through it until a picture comes out, converts that and stamps it with seconds from the
 * track's start. Without an open file the reading methods answer with nothing, zero or an empty
 * list. The two functions at the end tell file addresses from others and strip their prefix.
 */
#include "Media/MovieReader.h"

#include "Media/FFmpegLibrary.h"

// Owns everything FFmpeg allocates for one open file, so dropping the `State` releases it all,
// whichever step `Open` had reached.
struct MovieReader::State
{
    explicit State(const FFmpegLibrary& calls) : av(calls) {}

    const FFmpegLibrary& av;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    // Set once the file gives no more packets and the decoder is only being emptied.
    bool isDraining = false;
    std::vector<MovieAudioTrack> audioTracks;

    // FFmpeg's free functions accept pointers that are still null, so a half-built state can be
    // destroyed as well.
    ~State()
    {
        av.sws_freeContext(scaler);
        av.av_frame_free(&frame);
        av.av_packet_free(&packet);
        av.avcodec_free_context(&codec);
        av.avformat_close_input(&format);
    }
};

namespace
{
std::string Describe(const FFmpegLibrary& av, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av.av_strerror(code, text, sizeof(text));
    return text;
}
} // namespace

MovieReader::MovieReader() = default;

MovieReader::~MovieReader() = default;

bool MovieReader::Open(const std::string& path, std::string* error)
{
    // The old file goes first, so a failed `Open` leaves the reader closed. Opening the same path
    // again starts from its first frame, which is how `CaptureSession` loops its movie.
    m_State.reset();
    std::string loadError;
    const FFmpegLibrary* library = GetFFmpegLibrary(&loadError);
    if (library == nullptr)
    {
        if (error != nullptr)
            *error = loadError;
        return false;
    }
    const FFmpegLibrary& av = *library;
    m_State = std::make_unique<State>(av);
    State& state = *m_State;
    // Destroys the state, so `state` dangles afterwards: each use must return at once.
    auto fail = [&](const std::string& reason) {
        if (error != nullptr)
            *error = reason;
        m_State.reset();
        return false;
    };
    // On failure this call frees the context and nulls the pointer itself, so the destructor does
    // not close it twice.
    int code = av.avformat_open_input(&state.format, path.c_str(), nullptr, nullptr);
    if (code < 0)
        return fail("The file could not be opened: " + Describe(av, code));
    if ((code = av.avformat_find_stream_info(state.format, nullptr)) < 0)
        return fail("The file's streams could not be read: " + Describe(av, code));
    const AVCodec* decoder = nullptr;
    // The two -1 arguments ask for no particular stream and no related one; FFmpeg picks the best
    // video stream and fills in its decoder.
    state.stream = av.av_find_best_stream(state.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (state.stream < 0 || decoder == nullptr)
        return fail("The file has no video track that can be decoded.");
    state.codec = av.avcodec_alloc_context3(decoder);
    // Frames are small and read one at a time: the decoder works on the reader's own thread.
    if (state.codec != nullptr)
        state.codec->thread_count = 1;
    // The order matters: the thread count and the track's parameters must be in the context before
    // `avcodec_open2`, which sets the decoder up from them.
    if (state.codec == nullptr ||
        av.avcodec_parameters_to_context(state.codec, state.format->streams[state.stream]->codecpar) < 0 ||
        (code = av.avcodec_open2(state.codec, decoder, nullptr)) < 0)
        return fail("The video track's decoder could not start.");
    if (state.codec->width <= 0 || state.codec->height <= 0)
        return fail("The video track has no size.");
    state.packet = av.av_packet_alloc();
    state.frame = av.av_frame_alloc();
    if (state.packet == nullptr || state.frame == nullptr)
        return fail("Out of memory.");
    for (unsigned index = 0; index < state.format->nb_streams; ++index)
    {
        // The picture is all this reader reads: the sound's packets are skipped unread.
        AVStream* stream = state.format->streams[index];
        const AVCodecParameters& parameters = *stream->codecpar;
        if (static_cast<int>(index) != state.stream)
            stream->discard = AVDISCARD_ALL;
        // Lists only sound tracks with a known rate and channel count, under their stream index in
        // the file, not their place among the sound tracks.
        if (parameters.codec_type == AVMEDIA_TYPE_AUDIO && parameters.sample_rate > 0 &&
            parameters.ch_layout.nb_channels > 0)
            state.audioTracks.push_back({static_cast<int>(index), parameters.sample_rate});
    }
    return true;
}

std::optional<MovieFrame> MovieReader::ReadFrame()
{
    if (!m_State)
        return std::nullopt;
    State& state = *m_State;
    const FFmpegLibrary& av = state.av;
    // Asks for a picture first and feeds a packet only when the decoder wants more. One packet
    // need not give one picture: with reordered frames, several may go in before the first comes
    // out.
    for (;;)
    {
        const int received = av.avcodec_receive_frame(state.codec, state.frame);
        if (received == 0)
            break;
        // The end of the stream and a decoding error both end the reading. A decoder that still
        // asks for input while draining ends it too, as there is none left to give.
        if (received != AVERROR(EAGAIN) || state.isDraining)
            return std::nullopt;
        const int read = av.av_read_frame(state.format, state.packet);
        if (read < 0)
        {
            // The null packet tells the decoder that no more input follows, so it releases the
            // pictures it was holding back.
            state.isDraining = true;
            av.avcodec_send_packet(state.codec, nullptr);
            continue;
        }
        // Packets of other streams are dropped, but each one read holds a reference that must be
        // given back before the next read.
        if (state.packet->stream_index == state.stream)
            av.avcodec_send_packet(state.codec, state.packet);
        av.av_packet_unref(state.packet);
    }
    AVFrame& frame = *state.frame;
    // The context is reused while size and format stay the same and rebuilt when they change
    // mid-file. Source and target sizes are equal, so only the pixel format is converted.
    state.scaler =
        av.sws_getCachedContext(state.scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                frame.width, frame.height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    if (state.scaler == nullptr)
    {
        av.av_frame_unref(&frame);
        return std::nullopt;
    }
    auto pixels = std::make_shared<PixelBuffer>();
    pixels->width = frame.width;
    pixels->height = frame.height;
    // The scaler stores whole vector registers, so it writes each row on to the next multiple of the processor's
    // widest store, past the row's last pixel: rows that long keep the last row's stores inside the buffer.
    const int storeSize = static_cast<int>(av.av_cpu_max_align());
    // A width of 100 with 64-byte stores gives (400 + 63) / 64 * 64 = 448 bytes, so whoever reads
    // the rows must step by `bytesPerRow`, not by width * 4.
    pixels->bytesPerRow = (frame.width * 4 + storeSize - 1) / storeSize * storeSize;
    pixels->bytes.resize(static_cast<std::size_t>(pixels->bytesPerRow) * static_cast<std::size_t>(frame.height));
    std::uint8_t* planes[4] = {pixels->bytes.data(), nullptr, nullptr, nullptr};
    int strides[4] = {pixels->bytesPerRow, 0, 0, 0};
    av.sws_scale(state.scaler, frame.data, frame.linesize, 0, frame.height, planes, strides);
    const AVStream* stream = state.format->streams[state.stream];
    const std::int64_t stamp = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
    const std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    MovieFrame result;
    // With a start of 1000, a stamp of 4000 and a time base of 1/15000, the time is 0.2 seconds. A
    // frame without a stamp gets 0.
    result.time = stamp == AV_NOPTS_VALUE ? 0 : static_cast<double>(stamp - start) * av_q2d(stream->time_base);
    result.pixels = std::move(pixels);
    av.av_frame_unref(&frame);
    return result;
}

int MovieReader::GetWidth() const
{
    return m_State ? m_State->codec->width : 0;
}

int MovieReader::GetHeight() const
{
    return m_State ? m_State->codec->height : 0;
}

double MovieReader::GetDuration() const
{
    if (!m_State)
        return 0;
    // The track's own length comes first, in its time base; next the container's, in microseconds,
    // so 2500000 gives 2.5 seconds. Zero means unknown.
    const AVStream* stream = m_State->format->streams[m_State->stream];
    if (stream->duration != AV_NOPTS_VALUE)
        return static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    if (m_State->format->duration != AV_NOPTS_VALUE)
        return static_cast<double>(m_State->format->duration) / AV_TIME_BASE;
    return 0;
}

const std::vector<MovieAudioTrack>& MovieReader::GetAudioTracks() const
{
    // Static, so the returned reference stays valid with no file open. The other list lives in the
    // state and goes with the next `Open`.
    static const std::vector<MovieAudioTrack> none;
    return m_State ? m_State->audioTracks : none;
}

bool IsFileAddress(const std::string& address)
{
    if (address.rfind("file:", 0) == 0)
        return true;
    // A plain path such as "movies/a.mp4" counts as a file; an address with another scheme before
    // "://" does not, nor does an empty one.
    return address.find("://") == std::string::npos && !address.empty();
}

std::string PathOfFileAddress(const std::string& address)
{
    if (address.rfind("file://", 0) == 0)
        return address.substr(7);
    if (address.rfind("file:", 0) == 0)
        return address.substr(5);
    return address;
}
