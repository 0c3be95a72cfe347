/*
 * Holds what the kinds of request share: the owner count, the wait for completion and the passing
 * of received bytes to a web stream. A derived request reports its arrivals to FeedWebStream,
 * which decides once whether the bytes are a bundle and from then on passes only the new ones.
 * Once a stream exists, it and no longer the transfer alone settles when the request is done.
 */
#include "Web/WWW.h"

#include "Assets/Bundles/VeltoWebStream.h"
#include "Objects/Managers/DelayedCallManager.h"
#include "Platform/RealtimeClock.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace
{
// A coroutine's wait for a request.
struct DoneWait
{
    WWW* request;
    DelayedCallback continuation;
    Object* object;
    void* userData;
    DelayedCallCleanUp cleanup;
};

// Runs repeatedly until the request is done. The cancel matches on the wait's own address, so
// other waits on the same object stay. The wait must not be touched after it, since its cleanup
// deletes the wait.
void CheckDoneWait(Object* object, void* userData)
{
    auto* wait = static_cast<DoneWait*>(userData);
    if (!wait->request->IsDone())
        return;
    wait->continuation(object, wait->userData);
    if (DelayedCallManager* manager = GetDelayedCallManager())
        manager->CancelCallDelayed(
            PPtr<Object>(object), CheckDoneWait, [](void* data, void* match) { return data == match; }, wait);
}

void CleanupDoneWait(void* userData)
{
    auto* wait = static_cast<DoneWait*>(userData);
    wait->request->Release();
    if (wait->cleanup != nullptr)
        wait->cleanup(wait->userData);
    delete wait;
}
} // namespace

WWW::WWW(bool cached, int cacheVersion, std::uint32_t expectedCRC)
    : m_IsCached(cached), m_CacheVersion(cacheVersion), m_ExpectedCRC(expectedCRC)
{
}

WWW::~WWW()
{
    if (m_WebStream != nullptr)
        m_WebStream->Release();
}

void WWW::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 marks the last owner.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

// A transfer that ended well is not enough while its stream is still working; a transfer that
// ended with an error is, as the stream may then never become ready.
bool WWW::IsDone()
{
    if (m_WebStream != nullptr)
        return m_WebStream->IsReady() || (IsDownloadingDone() && GetError().has_value());
    return IsDownloadingDone();
}

void WWW::CallWhenDone(DelayedCallback continuation, Object* object, void* userData, DelayedCallCleanUp cleanup)
{
    Retain();
    auto* wait = new DoneWait{this, continuation, object, userData, cleanup};
    CallDelayed(CheckDoneWait, PPtr<Object>(object), 0.0f, wait, -1.0f, CleanupDoneWait,
                DelayedCallMode::AfterUpdate | DelayedCallMode::WaitForNextFrame);
}

bool WWW::IsCached()
{
    return m_WebStream != nullptr ? m_WebStream->HasCacheURL() : m_IsCached;
}

void WWW::SetThreadPriority(int priority)
{
    m_ThreadPriority = priority;
    if (m_WebStream != nullptr)
        m_WebStream->SetPriority(static_cast<ThreadPriority>(priority));
}

// 500 of 2000 bytes in 2 seconds make 250 a second, so the remaining 1500 take 6 seconds. The
// floor of 0.1 seconds keeps the rate finite right after the start.
double WWW::ComputeETA(std::size_t received, std::size_t expected, double startTime)
{
    const double elapsed = std::max(GetRealtimeSinceStartup() - startTime, 0.1);
    const double rate = static_cast<double>(received) / elapsed;
    const double remaining = expected > received ? static_cast<double>(expected - received) : 0.0;
    return remaining / rate;
}

std::size_t WWW::GetDeclaredStreamSize() const
{
    return m_WebStream != nullptr ? m_WebStream->GetCompleteSize() : 0;
}

// An incomplete header leaves the question open until more bytes arrive; an invalid one settles it
// without a stream. A new stream starts at offset 0 and so gets the header too. If 100 bytes were
// fed and 250 are there now, the next feed passes the 150 from offset 100.
void WWW::FeedWebStream(bool finished)
{
    if (!m_IsStreamDecided)
    {
        VeltoWebStreamHeader header;
        LockPartialData();
        const HeaderParseResult result = ParseVeltoWebStreamHeader(header, {GetPartialData(), GetPartialSize()});
        UnlockPartialData();
        if (result == HeaderParseResult::Invalid)
        {
            m_IsStreamDecided = true;
        }
        else if (result == HeaderParseResult::Complete)
        {
            m_WebStream = m_IsCached ? new VeltoWebStream(GetUrl(), m_CacheVersion, m_ExpectedCRC)
                                     : new VeltoWebStream({}, 0, m_ExpectedCRC);
            m_WebStream->SetPriority(static_cast<ThreadPriority>(m_ThreadPriority));
            m_WebStream->Retain();
            m_IsStreamDecided = true;
        }
    }
    if (m_WebStream == nullptr)
        return;
    LockPartialData();
    const std::size_t size = GetPartialSize();
    m_WebStream->FeedData({GetPartialData() + m_FedBytes, size - m_FedBytes}, finished);
    m_FedBytes = size;
    UnlockPartialData();
}

void WWW::EndWebStream()
{
    if (m_WebStream != nullptr)
        m_WebStream->FeedData({}, true);
}

std::optional<std::string> WWW::GetWebStreamError() const
{
    if (m_WebStream == nullptr || !m_WebStream->HasFailed())
        return std::nullopt;
    return m_WebStream->GetError();
}
