// One folder of cached bundles: how much it holds, and which bundle has gone unused longest and is evicted first. It
// measures the folder on a thread of its own when it is made. Any thread may use it, except for CleanCache.
#pragma once

#include "Assets/Cache/CacheFiles.h"
#include "Core/Threads/Mutex.h"
#include "Core/Threads/Thread.h"

#include <map>

class Cache
{
public:
    // A bundle that was not used for this long is deleted when it is found: 150 days.
    static constexpr std::int64_t kExpirationPeriod = 12'960'000;

    Cache(std::string name, std::int64_t maximumSize);
    ~Cache() { m_Scanner.WaitForExit(); }

    // Empty when there is no cache on this machine, and when `create` fails.
    std::string GetPath(std::string_view subFolder, bool create) const;

    bool IsScanDone() const { return m_IsScanDone; }
    std::int64_t GetUsedSize() const { return m_UsedSize; }
    std::int64_t GetMaximumSize() const { return m_MaximumSize; }

    // Counts a bundle's folder, in place of an earlier one of that path.
    void AddCachedFolder(const std::string& path, std::uint64_t size);
    void TouchFolder(const std::string& path, std::int64_t time);

    // Evicts bundles that are not in use, oldest first, until that many more bytes fit. Answers whether they do.
    bool FreeSpace(std::int64_t bytes);

    // Deletes one bundle's folder unless a file in it is in use; answers whether it is gone.
    bool DeleteCachedFolder(const std::string& path);

    // Deletes everything, or nothing when a file is in use. Main thread only.
    bool CleanCache();

private:
    struct Entry
    {
        std::string path;
        std::int64_t size;
    };
    // By last-use time.
    using Entries = std::multimap<std::int64_t, Entry>;

    void Open();
    void ScanThread();
    void WriteInfo();
    Entries::iterator FindEntry(const std::string& path);
    Entries::iterator RemoveEntry(Entries::iterator entry);

    const std::string m_Name;
    const std::int64_t m_MaximumSize;
    const std::int64_t m_ExpiryTime;
    Thread m_Scanner{"VeltoCacheScan"};
    std::atomic<bool> m_IsScanDone = false;

    // Guards the entries and changes of the used size. Taken after the entries' lock where both are held.
    Mutex m_Mutex;
    Entries m_Entries;
    std::atomic<std::int64_t> m_UsedSize = 0;
};
