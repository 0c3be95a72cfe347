/*
 * Runs a cached bundle request as a small state machine that advances only inside
 * IsDownloadingDone, which the base's IsDone calls because this request has no web stream of its
 * own. It opens the bundle from the cache, or downloads it into the cache and then opens that
 * copy, or as a last resort keeps the download in memory. Between steps at most one of m_Download
 * and m_CacheOpen is set, and that one selects the next step. GetAssetBundle takes the bundle from
 * whichever is left at the end.
 */
#include "Web/WWWCached.h"

#include "Assets/Bundles/AssetBundleLoading.h"
#include "Assets/Bundles/VeltoWebStream.h"
#include "Assets/Cache/CachingManager.h"
#include "Assets/Loading/PreloadManager.h"
#include "Core/Log/Console.h"
#include "Core/Log/Log.h"
#include "Core/Text/Strings.h"
#include "Web/ExtractAssetBundleFromWWW.h"

#include <chrono>
#include <thread>

namespace
{
constexpr const char* kDataRefusal = "WWWCached data can only be accessed using the assetBundle property!";
constexpr auto kBlockingWaitStep = std::chrono::milliseconds(50);
} // namespace

// With caching disabled, or when no open could be started, the request goes straight to a download
// kept in memory.
WWWCached::WWWCached(std::string_view url, int version, std::uint32_t crc) : WWW(false, version, crc), m_Url(url)
{
    if (GetCachingManager().IsEnabled())
        OpenCached();
    if (m_CacheOpen == nullptr)
        StartDownload(false);
}

WWWCached::~WWWCached()
{
    ReleaseWWW(m_Download);
}

void WWWCached::OpenCached()
{
    m_CacheOpen = GetCachingManager().LoadCached(m_Url, m_CacheVersion, m_ExpectedCRC);
}

// Replaces the previous download, if there is one. Create starts the transfer at once, so the
// stored priority and size limit are handed over right after it.
void WWWCached::StartDownload(bool useCache)
{
    ReleaseWWW(m_Download);
    PrintConsole("starting www download: %s\n", AddressForLog(m_Url).c_str());
    m_Download = WWW::Create(m_Url, nullptr, 0, {}, useCache, m_CacheVersion, m_ExpectedCRC);
    m_Download->SetThreadPriority(m_ThreadPriority);
    m_Download->SetMaximumSize(m_MaximumSize);
}

bool WWWCached::HasPassedMaximumSize() const
{
    return m_Download != nullptr && m_Download->HasPassedMaximumSize();
}

void WWWCached::SetMaximumSize(std::size_t size)
{
    WWW::SetMaximumSize(size);
    if (m_Download != nullptr)
        m_Download->SetMaximumSize(size);
}

const std::uint8_t* WWWCached::GetData()
{
    LogError(kDataRefusal);
    return nullptr;
}

const std::uint8_t* WWWCached::GetPartialData()
{
    LogError(kDataRefusal);
    return nullptr;
}

std::size_t WWWCached::GetSize()
{
    LogError(kDataRefusal);
    return 0;
}

std::size_t WWWCached::GetPartialSize()
{
    LogError(kDataRefusal);
    return 0;
}

bool WWWCached::HasOpenedBundle() const
{
    return m_CacheOpen != nullptr && m_CacheOpen->IsDone() && m_CacheOpen->GetAssetBundle() != nullptr;
}

double WWWCached::GetETA()
{
    if (m_IsLoadingFromCache || HasOpenedBundle())
        return 0.0;
    return m_Download != nullptr ? m_Download->GetETA() : 0.0;
}

float WWWCached::GetProgress()
{
    if (m_IsLoadingFromCache || HasOpenedBundle())
        return 1.0f;
    return m_Download != nullptr ? m_Download->GetProgress() : 0.0f;
}

std::uint64_t WWWCached::GetAnnouncedSize()
{
    return m_Download != nullptr ? m_Download->GetAnnouncedSize() : 0;
}

std::optional<std::string> WWWCached::GetError()
{
    if (!m_Error.empty())
        return m_Error;
    return m_Download != nullptr ? m_Download->GetError() : std::nullopt;
}

bool WWWCached::IsDataReady()
{
    if (const std::optional<std::string> error = GetError())
    {
        LogError("You are trying to load data from a www stream which had the following error when downloading.\n" +
                 *error);
        return false;
    }
    return m_Download != nullptr ? m_Download->IsDataReady() : true;
}

// Stored as well as passed on, because a later StartDownload makes a new request that needs it.
void WWWCached::SetThreadPriority(int priority)
{
    m_ThreadPriority = priority;
    if (m_Download != nullptr)
        m_Download->SetThreadPriority(priority);
}

bool WWWCached::IsDownloadingDone()
{
    if (m_IsDone)
        return true;
    if (m_Download != nullptr)
        return StepDownload();
    if (m_CacheOpen != nullptr && m_CacheOpen->IsDone())
        return StepCacheOpen();
    return false;
}

// True only for a download that ended well in memory; it is kept, since the bundle is extracted
// from it. After a failure this returns false with m_IsDone set, and the next IsDownloadingDone
// answers true.
bool WWWCached::StepDownload()
{
    if (!m_Download->IsDone())
        return false;
    const bool wentToCache = m_Download->IsCached();
    // Copied out before anything is released: the steps below may drop the download that reported
    // it.
    const std::optional<std::string> error = m_Download->GetError();
    VeltoWebStream* stream = m_Download->GetWebStream();
    if (wentToCache && !error)
    {
        m_IsLoadingFromCache = true;
        PrintConsole("loading from cache: %s\n", AddressForLog(m_Url).c_str());
        OpenCached();
        if (m_CacheOpen != nullptr)
        {
            ReleaseWWW(m_Download);
            m_Download = nullptr;
        }
        else
        {
            StartDownload(false);
        }
        return false;
    }
    if (wentToCache && stream != nullptr && !stream->GetError().empty())
    {
        // The stream failed, perhaps in writing the cache: once more, kept in memory.
        StartDownload(false);
        return false;
    }
    if (!wentToCache && !error)
        return true;
    // An error is certain here: both cases without one, cached and in memory, have returned above.
    m_Error = *error;
    m_IsDone = true;
    ReleaseWWW(m_Download);
    m_Download = nullptr;
    return false;
}

// A compatible bundle keeps its open, which GetAssetBundle reads later. An open without a bundle
// is dropped, and either the error ends the request or a download takes over.
bool WWWCached::StepCacheOpen()
{
    if (AssetBundle* bundle = m_CacheOpen->GetAssetBundle())
    {
        if (CheckAssetBundleCompatibility(*bundle, AddressForLog(m_Url), m_Error))
            return true;
        m_IsDone = true;
        return false;
    }
    if (m_CacheOpen->WasDropped())
    {
        // The loading thread stopped before the open ran: the game is ending.
        m_Error = kCancelledRequestError;
        m_IsDone = true;
    }
    else if (!m_CacheOpen->GetError().empty() && m_CacheOpen->FailedOnSameName())
    {
        m_Error = m_CacheOpen->GetError();
        m_IsDone = true;
    }
    else if (m_IsLoadingFromCache)
    {
        // This was the copy just downloaded into the cache. Going to memory now keeps the request
        // from downloading and reopening it in a circle.
        StartDownload(false);
    }
    else
    {
        // The first open found no usable copy, so the download goes through the cache if that is
        // ready, else into memory.
        StartDownload(GetCachingManager().IsReady());
    }
    m_CacheOpen.reset();
    return false;
}

// Call it only when the open is done or no load is being integrated: unlike BlockUntilDone, this
// loop has no way out of that case.
void WWWCached::WaitForCacheOpen()
{
    while (m_CacheOpen != nullptr && !m_CacheOpen->IsDone())
    {
        GetPreloadManager().UpdatePreloading();
        std::this_thread::sleep_for(kBlockingWaitStep);
    }
}

bool WWWCached::IsCacheOpenStuckBehindIntegration() const
{
    return m_CacheOpen != nullptr && !m_CacheOpen->IsDone() && GetPreloadManager().IsIntegrating();
}

void WWWCached::BlockUntilDone()
{
    // IsDone comes first because it performs the step, which may itself start the cache open that
    // the second test looks at. Each pass then waits for whichever of the two is running.
    while (!IsDone() && !IsCacheOpenStuckBehindIntegration())
    {
        if (m_Download != nullptr)
            m_Download->BlockUntilDone();
        if (m_CacheOpen != nullptr)
        {
            GetPreloadManager().UpdatePreloading();
            // The open advances through the preload updates made on this thread, so the loop
            // alternates an update with a short sleep instead of simply blocking.
            if (!m_CacheOpen->IsDone())
                std::this_thread::sleep_for(kBlockingWaitStep);
        }
    }
}

AssetBundle* WWWCached::GetAssetBundle()
{
    BlockUntilDone();
    if (IsCacheOpenStuckBehindIntegration())
    {
        LogError("The AssetBundle of " + AddressForLog(m_Url) +
                 " is not open yet, and cannot be waited for while a load is being integrated: its opening waits "
                 "for that load.");
        return nullptr;
    }
    if (m_Download != nullptr && !m_Download->IsCached())
        return ExtractAssetBundleFromWWW(*m_Download);
    if (m_CacheOpen == nullptr || !m_Error.empty())
        return nullptr;
    // From here on the bundle is the caller's, and Cancel no longer unloads it.
    m_IsBundleTaken = true;
    return m_CacheOpen->GetAssetBundle();
}

// An untaken bundle is unloaded here, as nobody else will do so. An earlier error is kept over the
// cancellation text. Setting m_IsDone stops further steps, so no new download can start; the
// cancelled one is released with the request.
void WWWCached::Cancel()
{
    if (m_Download != nullptr)
        m_Download->Cancel();
    if (m_CacheOpen != nullptr && !m_IsBundleTaken)
    {
        // Inside the integration of a load (a request cancelled as its scene goes) the open, queued behind that
        // load, cannot finish until the integration returns: it is left to unload its bundle itself.
        if (GetPreloadManager().IsIntegrating() && !m_CacheOpen->IsDone())
            m_CacheOpen->Abandon();
        else
        {
            WaitForCacheOpen();
            if (AssetBundle* bundle = m_CacheOpen->GetAssetBundle())
                UnloadAssetBundleFiles(*bundle, true);
        }
        m_CacheOpen.reset();
    }
    if (m_Error.empty())
        m_Error = kCancelledRequestError;
    m_IsDone = true;
}
