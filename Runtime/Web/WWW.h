// One web request, as every part of the engine sees it: scripts, cached bundle downloads and start-up reports. The base
// hands the received bytes to a web stream when they turn out to be a bundle, counts the request's owners and resumes
// a waiting coroutine once the request is done. A request is created with one reference and lives until the last
// owner releases it; its data stays readable until then. Main thread, except where a comment says otherwise.
#pragma once

#include "Objects/Managers/DelayedCall.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class VeltoWebStream;

enum class WWWType
{
    Plain = 1,
    Cached = 2,
};

// The error of a request that was cancelled, or could no longer run.
inline constexpr std::string_view kCancelledRequestError = "The request was cancelled.";

class WWW
{
public:
    // Extra headers of a request, name to value. They are sent only with a body.
    using Headers = std::map<std::string, std::string>;

    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    // Starts the transfer at once. A `bodyLength` below 1 means no body: the request is then a GET.
    static WWW* Create(std::string_view url, const std::uint8_t* body, int bodyLength, const Headers& headers,
                       bool cached, int cacheVersion, std::uint32_t expectedCRC);

    // Any thread.
    void Retain() { m_ReferenceCount.fetch_add(1, std::memory_order_acq_rel); }
    void Release();

    // Done with or without an error: with a web stream, once the stream is ready or the transfer failed.
    bool IsDone();

    // Runs `continuation`(object, userData) once, in the first update pass after the request is done, then
    // `cleanup`(userData). When the object goes first, only `cleanup` runs. The wait holds a reference.
    void CallWhenDone(DelayedCallback continuation, Object* object, void* userData, DelayedCallCleanUp cleanup);

    // The received bytes; those so far only between LockPartialData and UnlockPartialData, which any thread may use.
    // A clip's streams read a plain request from their own threads (Web/WWWSoundDownload.h): besides the partial
    // data, IsDownloadingDone and GetUrl at any time, GetProgress between the lock calls, and GetError once
    // IsDownloadingDone has said yes. A cached request is never read so.
    virtual const std::uint8_t* GetData() = 0;
    virtual const std::uint8_t* GetPartialData() = 0;
    virtual std::size_t GetSize() = 0;
    virtual std::size_t GetPartialSize() = 0;
    virtual double GetETA() = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual void Cancel() = 0;
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    // The length the reply has announced, 0 until it has announced one. Any thread.
    virtual std::uint64_t GetAnnouncedSize() { return 0; }
    // The transfer's error, or else that of a failed web stream.
    virtual std::optional<std::string> GetError() = 0;
    virtual std::string GetUrl() = 0;
    virtual std::string GetResponseHeaders() { return m_ResponseHeaders; }
    // The transfer has ended and its data may be read.
    virtual bool IsDataReady() = 0;
    // Lets the transfer and the web stream run on this thread until they have ended.
    virtual void BlockUntilDone() = 0;
    virtual WWWType GetType() = 0;
    virtual VeltoWebStream* GetWebStream() { return m_WebStream; }
    virtual bool IsCached();
    virtual void SetThreadPriority(int priority);
    virtual bool IsDownloadingDone() = 0;
    // The most bytes the reply may have, for what it is to hold (a JSON answer, a bundle); a reply that announces or
    // brings more fails with an error that says so, and its transfer stops. Set it before the first pump, in the
    // frame that made the request.
    virtual void SetMaximumSize(std::size_t size) { m_MaximumSize = size; }
    std::size_t GetMaximumSize() const { return m_MaximumSize; }
    // The request failed because its reply passed the maximum size.
    virtual bool HasPassedMaximumSize() const { return m_HasPassedMaximumSize; }

    // The seconds left at the rate so far; +infinity before any byte.
    static double ComputeETA(std::size_t received, std::size_t expected, double startTime);

    // The size that the stream's header declares, or 0.
    std::size_t GetDeclaredStreamSize() const;

protected:
    WWW(bool cached, int cacheVersion, std::uint32_t expectedCRC);
    virtual ~WWW();

    // After each arrival of data, and once more with `finished` when the transfer succeeded. The stream is made once
    // the first bytes hold a whole stream header.
    void FeedWebStream(bool finished);
    // After a failed transfer: the stream gets its end so that its thread finishes, and fails.
    void EndWebStream();
    // The text of a failed stream, or nothing.
    std::optional<std::string> GetWebStreamError() const;

    VeltoWebStream* m_WebStream = nullptr;
    bool m_IsStreamDecided = false;
    std::size_t m_FedBytes = 0;
    bool m_IsCached;
    int m_CacheVersion;
    std::uint32_t m_ExpectedCRC;
    int m_ThreadPriority = 2;
    std::size_t m_MaximumSize = std::numeric_limits<std::size_t>::max();
    bool m_HasPassedMaximumSize = false;
    std::string m_ResponseHeaders;

private:
    std::atomic<int> m_ReferenceCount = 1;
};

// Releases one reference; nothing for null.
inline void ReleaseWWW(WWW* request)
{
    if (request != nullptr)
        request->Release();
}
