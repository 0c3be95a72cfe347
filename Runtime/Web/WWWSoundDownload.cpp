/*
 * Lets an audio clip read its sound from a web request while the bytes are still arriving.
 * InitFromWWW wraps the request in a download that holds a reference to it, so it outlives the
 * clip's streams, which call Read from their own threads.
 */
#include "Web/WWWSoundDownload.h"

#include "Audio/SoundDownload.h"
#include "Web/WWW.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
class WWWSoundDownload final : public SoundDownload
{
public:
    explicit WWWSoundDownload(WWW& request) : m_Request(request) { m_Request.Retain(); }
    // Main thread: the clip and its streams are destroyed there.
    ~WWWSoundDownload() override { m_Request.Release(); }

    Progress Read(std::int64_t offset, void* destination, std::int64_t size) override
    {
        Progress progress;
        // Seen before the bytes, so that a transfer seen as done has all of its bytes below.
        progress.done = m_Request.IsDownloadingDone();
        m_Request.LockPartialData();
        const std::uint8_t* data = m_Request.GetPartialData();
        progress.received = static_cast<std::int64_t>(m_Request.GetPartialSize());
        const float fraction = m_Request.GetProgress();
        // With 1000 bytes received, a read of 400 at offset 900 copies 100; at offset 1200 the
        // difference is negative and nothing is copied.
        const std::int64_t copied = std::clamp<std::int64_t>(progress.received - offset, 0, size);
        if (copied > 0 && data != nullptr && offset >= 0)
            std::memcpy(destination, data + offset, static_cast<std::size_t>(copied));
        m_Request.UnlockPartialData();
        // The total is estimated from the fraction: 300 bytes at 0.25 give 1200. Rounding must not
        // put it below what has already arrived.
        if (fraction > 0.0f)
            progress.expected = std::max<std::int64_t>(std::llround(static_cast<double>(progress.received) / fraction),
                                                       progress.received);
        // The error may be read from this thread only once the transfer has ended, so done is
        // tested first.
        progress.failed = progress.done && m_Request.GetError().has_value();
        return progress;
    }

    std::string GetAddress() const override { return m_Request.GetUrl(); }

private:
    WWW& m_Request;
};
} // namespace

bool InitFromWWW(AudioClip& clip, WWW& request, bool stream, AudioType type)
{
    return clip.InitFromDownload(std::make_shared<WWWSoundDownload>(request), stream, type);
}
