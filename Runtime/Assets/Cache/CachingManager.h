// Keeps downloaded bundles on disk, so that a later request for the same file name and version needs no network. It is
// made on first use and lives until the runtime clean-up. Any thread may use it, except for SetCache.
#pragma once

#include "Assets/Cache/AsyncCachedVeltoWebStream.h"
#include "Assets/Cache/Cache.h"

class CachingManager
{
public:
    CachingManager();

    // Not while a download or a load is using the current one.
    void SetCache(std::string name, std::int64_t maximumSize);
    Cache& GetCurrentCache() { return *m_Cache; }

    // False when the user has no folder for a cache.
    bool IsEnabled() const { return !GetCachingRoot().empty(); }
    bool IsReady() const { return m_Cache->IsScanDone(); }

    // Whether or not it exists. Empty when the cache is not enabled.
    std::string GetBundleFolder(std::string_view url, int version) const;
    bool IsVersionCached(std::string_view url, int version) const;
    // Drops the cached bundle, so that the next request downloads it again: for one whose contents its reader
    // rejected. False when it is not cached or is in use.
    bool DeleteCachedVersion(std::string_view url, int version);

    // Queues the load. A `crc` of 0 is not checked. Main thread only.
    OperationRef<AsyncCachedVeltoWebStream> LoadCached(std::string_view url, int version, std::uint32_t crc);

private:
    std::unique_ptr<Cache> m_Cache;
};

CachingManager& GetCachingManager();
