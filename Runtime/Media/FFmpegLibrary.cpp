/*
 * Opens the five FFmpeg libraries with `dlopen`, fills a table of function pointers from them and
 * hands out either that table or the reason it could not be filled. The first failure is stored as
 * text, and from then on every further open or lookup does nothing, so the reason told is the root
 * one. `GetFFmpegLibrary` runs the loading once, and afterwards the loader is only read, which is
 * why readers on several threads share it without a lock.
 */
#include "Media/FFmpegLibrary.h"

#include <mutex>

#include <dlfcn.h>

namespace
{
// The file names of the versions the headers describe.
std::string LibraryFile(const char* name, int majorVersion)
{
    // With a name of "avcodec" and a major version of 60 this gives "libavcodec.so.60". The major
    // version must be the headers' own, because `MovieReader` reads FFmpeg's structures directly
    // and their layout may change between major versions.
    return std::string("lib") + name + ".so." + std::to_string(majorVersion);
}

// An empty `m_Error` after `Load` is what marks the table as complete; there is no separate flag.
class Loader
{
public:
    // Opens the libraries and looks every call up; on failure `m_Error` says what was missing.
    void Load()
    {
        // The format library brings the codec and utility libraries it was linked with; the scaler and the sample
        // converter come apart.
        void* format = Open(LibraryFile("avformat", LIBAVFORMAT_VERSION_MAJOR));
        void* codec = Open(LibraryFile("avcodec", LIBAVCODEC_VERSION_MAJOR));
        void* utility = Open(LibraryFile("avutil", LIBAVUTIL_VERSION_MAJOR));
        void* scale = Open(LibraryFile("swscale", LIBSWSCALE_VERSION_MAJOR));
        void* resample = Open(LibraryFile("swresample", LIBSWRESAMPLE_VERSION_MAJOR));
        // Past this point all five handles are non-null.
        if (!m_Error.empty())
            return;
        FFmpegLibrary& calls = m_Calls;
        // Each call is looked up in the library that defines it. The compiler cannot check the
        // string against the member, so the two must name the same function; a new call needs a
        // member in `FFmpegLibrary` as well as a line here.
        Find(utility, "av_log_set_level", calls.av_log_set_level);
        Find(utility, "av_strerror", calls.av_strerror);
        Find(utility, "av_cpu_max_align", calls.av_cpu_max_align);
        Find(utility, "av_channel_layout_default", calls.av_channel_layout_default);
        Find(utility, "av_frame_alloc", calls.av_frame_alloc);
        Find(utility, "av_frame_free", calls.av_frame_free);
        Find(utility, "av_frame_unref", calls.av_frame_unref);
        Find(codec, "av_packet_alloc", calls.av_packet_alloc);
        Find(codec, "av_packet_free", calls.av_packet_free);
        Find(codec, "av_packet_unref", calls.av_packet_unref);
        Find(format, "avformat_open_input", calls.avformat_open_input);
        Find(format, "avformat_find_stream_info", calls.avformat_find_stream_info);
        Find(format, "avformat_close_input", calls.avformat_close_input);
        Find(format, "av_find_best_stream", calls.av_find_best_stream);
        Find(format, "av_read_frame", calls.av_read_frame);
        Find(format, "av_seek_frame", calls.av_seek_frame);
        Find(codec, "avcodec_find_decoder", calls.avcodec_find_decoder);
        Find(codec, "avcodec_alloc_context3", calls.avcodec_alloc_context3);
        Find(codec, "avcodec_free_context", calls.avcodec_free_context);
        Find(codec, "avcodec_parameters_to_context", calls.avcodec_parameters_to_context);
        Find(codec, "avcodec_open2", calls.avcodec_open2);
        Find(codec, "avcodec_send_packet", calls.avcodec_send_packet);
        Find(codec, "avcodec_receive_frame", calls.avcodec_receive_frame);
        Find(codec, "avcodec_flush_buffers", calls.avcodec_flush_buffers);
        Find(scale, "sws_getCachedContext", calls.sws_getCachedContext);
        Find(scale, "sws_scale", calls.sws_scale);
        Find(scale, "sws_freeContext", calls.sws_freeContext);
        Find(resample, "swr_alloc_set_opts2", calls.swr_alloc_set_opts2);
        Find(resample, "swr_init", calls.swr_init);
        Find(resample, "swr_convert", calls.swr_convert);
        Find(resample, "swr_free", calls.swr_free);
        // Readers report their own failures; the decoder's diagnostics would only repeat them on standard error.
        if (m_Error.empty())
            calls.av_log_set_level(AV_LOG_FATAL);
    }

    const FFmpegLibrary* Get(std::string* error) const
    {
        // Every successful caller gets the same table, and `error` is left untouched then.
        if (m_Error.empty())
            return &m_Calls;
        if (error != nullptr)
            *error = m_Error;
        return nullptr;
    }

private:
    void* Open(const std::string& file)
    {
        if (!m_Error.empty())
            return nullptr;
        // Loaded for good, and kept out of the names that later libraries resolve against.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (handle == nullptr)
        {
            // `dlerror` clears its message when read, so it is asked once and the result kept; the
            // file name stands in when it has none.
            const char* reason = dlerror();
            m_Error = "The movie decoder could not be loaded: " + std::string(reason != nullptr ? reason : file);
        }
        return handle;
    }

    template <class Call>
    void Find(void* library, const char* name, Call& call)
    {
        if (!m_Error.empty())
            return;
        // `Call` is deduced from the member, so the untyped address takes the exact signature
        // declared in FFmpeg's headers.
        call = reinterpret_cast<Call>(dlsym(library, name));
        if (call == nullptr)
            m_Error = std::string("The movie decoder has no ") + name + ".";
    }

    // Starts with all pointers null; after a failure some stay so, which is why `Get` withholds
    // the whole table.
    FFmpegLibrary m_Calls{};
    std::string m_Error;
};
} // namespace

const FFmpegLibrary* GetFFmpegLibrary(std::string* error)
{
    static Loader loader;
    static std::once_flag isLoaded;
    // Threads that arrive during the first load wait here until it ends. A missing library makes
    // `Load` return normally, so the flag is set then too.
    std::call_once(isLoaded, [] { loader.Load(); });
    return loader.Get(error);
}
