/*
 * Makes the one manager on first use, keeps the current cache behind a mutex and turns a URL and
 * version into a folder of that cache. Callers take a shared pointer under the mutex and work on
 * the cache after releasing it, so SetCache can swap in another at any time. Loads are only queued
 * here, and the preload manager runs them.
 */
#include "Assets/Cache/CachingManager.h"

#include "Assets/Loading/PreloadManager.h"
#include "Core/Process/RuntimeInitializers.h"

#include <limits>

namespace
{
Mutex s_CreationMutex;
std::unique_ptr<CachingManager> s_CachingManager;

const RuntimeInitializer s_Initializer(nullptr, [] { s_CachingManager.reset(); });
} // namespace

CachingManager& GetCachingManager()
{
    const ScopedLock lock(s_CreationMutex);
    if (s_CachingManager == nullptr)
        s_CachingManager = std::make_unique<CachingManager>();
    return *s_CachingManager;
}

CachingManager::CachingManager()
{
    SetCache(std::string(kDefaultCacheName), std::numeric_limits<std::int64_t>::max());
    CleanTempCachingFolders();
}

void CachingManager::SetCache(std::string name, std::int64_t maximumSize)
{
    // Built before the lock is taken, so that other threads wait only for the swap of two
    // pointers.
    auto cache = std::make_shared<Cache>(std::move(name), maximumSize);
    {
        const ScopedLock lock(m_CacheMutex);
        m_Cache.swap(cache);
    }
    // The replaced cache goes here, or else with the last thread that still uses it.
}

std::shared_ptr<Cache> CachingManager::GetCurrentCache() const
{
    const ScopedLock lock(m_CacheMutex);
    return m_Cache;
}

std::string CachingManager::GetBundleFolder(std::string_view url, int version) const
{
    return GetCurrentCache()->GetPath(GetCacheFolderName(url, version), false);
}

bool CachingManager::IsVersionCached(std::string_view url, int version) const
{
    // A folder alone does not count: its "__info" must read and list at least one valid file name.
    return ReadBundleInfo(GetBundleFolder(url, version)).has_value();
}

bool CachingManager::DeleteCachedVersion(std::string_view url, int version)
{
    const std::string folder = GetBundleFolder(url, version);
    return IsVersionCached(url, version) && GetCurrentCache()->DeleteCachedFolder(folder);
}

OperationRef<AsyncCachedVeltoWebStream> CachingManager::LoadCached(std::string_view url, int version, std::uint32_t crc)
{
    OperationRef<AsyncCachedVeltoWebStream> operation(new AsyncCachedVeltoWebStream(std::string(url), version, crc));
    GetPreloadManager().Enqueue(*operation);
    return operation;
}
