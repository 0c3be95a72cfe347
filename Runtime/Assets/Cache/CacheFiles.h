// The download cache as it lies on disk: where its folders are, and the two kinds of "__info" text that describe a
// cached bundle and the cache itself. Times are seconds since the epoch. Any thread.
#pragma once

#include "Core/Threads/Mutex.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kCacheInfoFileName = "__info";
// Held locked in the temporary folder of a download for as long as that runs.
inline constexpr std::string_view kCacheLockFileName = "__lock";

// The cache's folder in the user's cache folder, whether or not it can be used; empty when the user has none.
std::string GetUserCachingRoot();
// The folder of the cache that the caching manager starts with.
inline constexpr std::string_view kDefaultCacheName = "Shared";
// The current cache keeps its entries in the folder of this name in the root; kDefaultCacheName until one is set.
void SetCurrentCacheFolderName(std::string name);
// The first of the user's cache folder, the cache's folder in it and the current cache's folder there that a file
// stands in the place of; empty when none is.
std::string FindCacheFolderTakenByFile();
// That folder; in the application's own folder when FindCacheFolderTakenByFile finds a file in the way, so that what
// is downloaded is kept for the next start. Empty when the user has no folder for it, and then nothing is cached.
std::string GetCachingRoot();
// Empty without a root, and when `create` fails.
std::string GetCachingPath(std::string_view subPath, bool create);

// Only the URL's file name counts, without its query.
std::string GetCacheFolderName(std::string_view url, int version);

// Whether a name from a bundle's directory is safe to use for a file inside the bundle's folder.
bool IsValidCachedFileName(std::string_view name);

// Creates a folder for one download; empty on failure.
std::string GetTempCachingFolder();
// Deletes what earlier downloads left, but not the folder of one that is running.
void CleanTempCachingFolders();

// Held by whoever measures and counts a bundle's folder, deletes one or moves one into place, whichever cache it is
// for: two caches of one folder may live at once, and neither may measure an entry that the other is deleting. Taken
// before a cache's own lock.
Mutex& GetCacheEntriesMutex();

// Answers whether the folder is gone afterwards. Takes the entries' lock.
bool DeleteCacheFolderIfUnused(std::string_view path);
std::uint64_t GetFolderSize(std::string_view path);

std::int64_t GetCacheTime();

struct BundleInfo
{
    std::int64_t lastUseTime = 0;
    // At least one, and all valid.
    std::vector<std::string> fileNames;
    // The CRC-32 of the files' bytes one after another in list order, as they were downloaded. Entries cached before
    // it was kept have none.
    std::optional<std::uint32_t> filesCRC;
};

// None for an entry whose "__info" does not read. One past its bound (FileBounds.h) is said in one line, and the
// entry is dropped, so that it is downloaded again.
std::optional<BundleInfo> ReadBundleInfo(std::string_view folder);
// Answers the number of bytes written, or 0. The old text stays whole if this fails.
std::size_t WriteBundleInfo(std::string_view folder, const BundleInfo& info);

struct CacheInfo
{
    std::int64_t expiryTime = 0;
    std::int64_t oldestUseTime = 0;
};

// None when the "__info" does not read; one past its bound is said in one line and deleted.
std::optional<CacheInfo> ReadCacheInfo(std::string_view folder);
void WriteCacheInfo(std::string_view folder, const CacheInfo& info);
