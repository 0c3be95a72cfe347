#include "Assets/Cache/Cache.h"

#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"

#include <algorithm>

Cache::Cache(std::string name, std::int64_t maximumSize)
    : m_Name(std::move(name)), m_MaximumSize(maximumSize), m_ExpiryTime(GetCacheTime() + kExpirationPeriod)
{
    SetCurrentCacheFolderName(m_Name);
    WriteInfo();
    Open();
}

std::string Cache::GetPath(std::string_view subFolder, bool create) const
{
    return GetCachingPath(AppendPathName(m_Name, subFolder), create);
}

void Cache::Open()
{
    const auto entry = [](void* cache) {
        static_cast<Cache*>(cache)->ScanThread();
        return 0;
    };
    if (!m_Scanner.Run(entry, this))
        ScanThread();
}

void Cache::ScanThread()
{
    std::set<std::string> folders;
    if (const std::string path = GetPath("", false); !path.empty() && IsDirectoryCreated(path))
        GetFolderContentsAtPath(path, folders);
    for (const std::string& folder : folders)
    {
        if (m_Scanner.IsQuitSignaled())
            break;
        // Another cache of this folder may be deleting the entry as it expires.
        const ScopedLock lock(GetCacheEntriesMutex());
        if (IsDirectoryCreated(folder))
            AddCachedFolder(folder, GetFolderSize(folder));
    }
    // A cache replaced before its scan ended has counted part of the folder, and the cache that replaced it writes
    // the record.
    if (!m_Scanner.IsQuitSignaled())
        WriteInfo();
    m_IsScanDone = true;
}

void Cache::WriteInfo()
{
    const ScopedLock lock(m_Mutex);
    if (const std::string path = GetPath("", false); !path.empty() && IsDirectoryCreated(path))
        WriteCacheInfo(path, {m_ExpiryTime, m_Entries.empty() ? 0 : m_Entries.begin()->first});
}

Cache::Entries::iterator Cache::FindEntry(const std::string& path)
{
    return std::ranges::find_if(m_Entries, [&](const auto& entry) { return entry.second.path == path; });
}

Cache::Entries::iterator Cache::RemoveEntry(Entries::iterator entry)
{
    m_UsedSize -= entry->second.size;
    return m_Entries.erase(entry);
}

void Cache::AddCachedFolder(const std::string& path, std::uint64_t size)
{
    const ScopedLock entriesLock(GetCacheEntriesMutex());
    const std::int64_t lastUse = ReadBundleInfo(path).value_or(BundleInfo{}).lastUseTime;
    const ScopedLock lock(m_Mutex);
    // A bundle downloaded again into the folder of one that was dropped replaces it, and is counted once.
    if (const auto earlier = FindEntry(path); earlier != m_Entries.end())
        RemoveEntry(earlier);
    // An entry whose "__info" was past its bound went in the reading.
    if (!IsDirectoryCreated(path))
        return;

    // An expired bundle that a load still has open is kept and counted; the next start finds it expired again.
    const bool hasExpired = lastUse > 0 && lastUse < GetCacheTime() - kExpirationPeriod;
    if (hasExpired && DeleteCacheFolderIfUnused(path))
        return;
    m_UsedSize += m_Entries.emplace(lastUse, Entry{path, static_cast<std::int64_t>(size)})->second.size;
}

void Cache::TouchFolder(const std::string& path, std::int64_t time)
{
    const ScopedLock lock(m_Mutex);
    if (const auto entry = FindEntry(path); entry != m_Entries.end())
        m_Entries.emplace(time, std::move(m_Entries.extract(entry).mapped()));
}

bool Cache::FreeSpace(std::int64_t bytes)
{
    const ScopedLock entriesLock(GetCacheEntriesMutex());
    const ScopedLock lock(m_Mutex);
    const auto fits = [&] { return m_MaximumSize - m_UsedSize >= bytes; };
    for (auto entry = m_Entries.begin(); entry != m_Entries.end() && !fits();)
        entry = DeleteCacheFolderIfUnused(entry->second.path) ? RemoveEntry(entry) : std::next(entry);
    return fits();
}

bool Cache::DeleteCachedFolder(const std::string& path)
{
    const ScopedLock entriesLock(GetCacheEntriesMutex());
    const ScopedLock lock(m_Mutex);
    if (!DeleteCacheFolderIfUnused(path))
        return false;
    if (const auto entry = FindEntry(path); entry != m_Entries.end())
        RemoveEntry(entry);
    return true;
}

bool Cache::CleanCache()
{
    m_Scanner.WaitForExit();
    const ScopedLock entriesLock(GetCacheEntriesMutex());
    const ScopedLock lock(m_Mutex);
    // A folder that is not there is not deleted: the call then answers false, having nothing to clean.
    const std::string path = GetPath("", false);
    const bool present = !path.empty() && IsDirectoryCreated(path);
    if (!DeleteCacheFolderIfUnused(path))
        return false;
    m_Entries.clear();
    m_UsedSize = 0;
    return present;
}
