// Keeps downloaded bundles on disk, so that a later request for the same file name and version needs no network. It is
// made on first use and lives until the runtime clean-up. Any thread may use it. A cache that SetCache replaces lives
// on for the threads that still hold it: a download that is writing into it, or a load that is reading from it.
#pragma once

#include "Assets/Cache/AsyncCachedVeltoWebStream.h"
#include "Assets/Cache/Cache.h"

class CachingManager
{
public:
    CachingManager();

    void SetCache(std::string name, std::int64_t maximumSize);
    // Kept for as long as it is used: SetCache may replace it meanwhile.
    std::shared_ptr<Cache> GetCurrentCache() const;

    // False when the user has no folder for a cache: nothing could be kept, so a cached request goes straight to the
    // network and scripts are told that the cache is off.
    bool IsEnabled() const { return !GetCachingRoot().empty(); }
    bool IsReady() const { return GetCurrentCache()->IsScanDone(); }

    // Whether or not it exists. Empty when the cache is not enabled.
    std::string GetBundleFolder(std::string_view url, int version) const;
    bool IsVersionCached(std::string_view url, int version) const;
    // Drops the cached bundle, so that the next request downloads it again: for one whose contents its reader
    // rejected. False when it is not cached or is in use.
    bool DeleteCachedVersion(std::string_view url, int version);

    // Queues the load. A `crc` of 0 is not checked. Main thread only.
    OperationRef<AsyncCachedVeltoWebStream> LoadCached(std::string_view url, int version, std::uint32_t crc);

private:
    // Guards the pointer; the cache has a lock of its own.
    mutable Mutex m_CacheMutex;
    std::shared_ptr<Cache> m_Cache;
};

CachingManager& GetCachingManager();
