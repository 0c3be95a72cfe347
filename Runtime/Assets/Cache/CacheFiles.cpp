#include "Assets/Cache/CacheFiles.h"

#include "Core/Files/FileBounds.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Core/Files/SystemFolders.h"
#include "Core/Hashing/GUID.h"
#include "Core/Log/Console.h"
#include "Core/Text/Format.h"
#include "Core/Threads/Mutex.h"

#include <openssl/sha.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace
{
constexpr std::string_view kTempFolderName = "Temp";
constexpr std::string_view kCacheFolderName = "VeltoCache";

Mutex s_CacheNameMutex;
std::string s_CurrentCacheName(kDefaultCacheName);

std::string ComputeSHA1Hex(std::string_view text)
{
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    std::string hex;
    for (const unsigned char byte : digest)
        hex += Format("%02x", byte);
    return hex;
}

// Who owns an "__info" past its bound, and so what goes with it.
enum class InfoOwner
{
    Bundle, // the entry: it is dropped and downloaded again
    Cache,  // the cache: the file goes, and the cache writes a new one
};

std::vector<std::string> ReadInfoLines(std::string_view folder, InfoOwner owner)
{
    const std::string path = AppendPathName(folder, kCacheInfoFileName);
    std::string text;
    std::uint64_t length = 0;
    if (folder.empty() || !IsFileCreated(path))
        return {};
    const WholeFileRead read = ReadStringFromFile(text, path, kCacheInfoFileBound, &length);
    if (read == WholeFileRead::TooLarge)
    {
        const std::string fault = DescribeOverBound(length, kCacheInfoFileBound);
        if (owner == InfoOwner::Bundle)
        {
            PrintConsole("The cache entry %s is dropped and downloaded again: its %s %s\n", std::string(folder).c_str(),
                         std::string(kCacheInfoFileName).c_str(), fault.c_str());
            DeleteCacheFolderIfUnused(folder);
        }
        else
        {
            PrintConsole("The cache's %s is made anew: it %s\n", path.c_str(), fault.c_str());
            std::remove(path.c_str());
        }
    }
    if (read != WholeFileRead::Read)
        return {};
    return FindSeparatedPathComponents(text, '\n');
}

// Replaces the file in one step, so that a reader or a killed process never sees half of it.
bool WriteInfoText(std::string_view folder, const std::string& text)
{
    const std::string unfinished = AppendPathName(folder, '.' + GUIDToString(NewGUID()));
    const std::string target = AppendPathName(folder, kCacheInfoFileName);
    if (WriteBytesToFile(text.data(), text.size(), unfinished) && std::rename(unfinished.c_str(), target.c_str()) == 0)
        return true;
    DeleteFileOrDirectory(unfinished);
    return false;
}

// 0 for a line that is no number.
std::int64_t ToNumber(const std::string& line)
{
    return std::strtoll(line.c_str(), nullptr, 10);
}

std::set<std::string> ListFolder(std::string_view path)
{
    std::set<std::string> entries;
    if (!path.empty() && IsDirectoryCreated(path))
        GetFolderContentsAtPath(path, entries);
    return entries;
}
// A download of another process that shares the cache is unlocked for a moment twice: between making its folder and
// locking it, and between unlocking it and moving it into place. Its folder changed then, so a folder changed in the
// last minute is left for a later start to clean.
bool IsRecentlyChanged(const std::string& folder)
{
    constexpr std::chrono::minutes kGrace(1);
    std::error_code error;
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(folder, error);
    return !error && std::filesystem::file_time_type::clock::now() - written < kGrace;
}

bool IsTakenByFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error);
}
} // namespace

std::string GetUserCachingRoot()
{
    const std::string userFolder = GetCachesDirectory();
    return userFolder.empty() ? "" : AppendPathName(userFolder, kCacheFolderName);
}

void SetCurrentCacheFolderName(std::string name)
{
    const ScopedLock lock(s_CacheNameMutex);
    s_CurrentCacheName = std::move(name);
}

std::string FindCacheFolderTakenByFile()
{
    const std::string root = GetUserCachingRoot();
    if (root.empty())
        return "";
    std::string name;
    {
        const ScopedLock lock(s_CacheNameMutex);
        name = s_CurrentCacheName;
    }
    for (const std::string& folder : {GetCachesDirectory(), root, name.empty() ? root : AppendPathName(root, name)})
    {
        if (IsTakenByFile(folder))
            return folder;
    }
    return "";
}

std::string GetCachingRoot()
{
    const std::string root = GetUserCachingRoot();
    if (root.empty())
        return "";
    if (FindCacheFolderTakenByFile().empty())
        return root;
    // Nothing can be kept below a file, so the downloads go to the application's own folder, where a later start
    // finds them rather than fetching them again.
    const std::string libraryFolder = GetLibraryDirectory();
    return libraryFolder.empty() ? "" : AppendPathName(libraryFolder, kCacheFolderName);
}

std::string GetCachingPath(std::string_view subPath, bool create)
{
    const std::string root = GetCachingRoot();
    const std::string path = AppendPathName(root, subPath);
    return root.empty() || (create && !CreateDirectoryRecursive(path)) ? "" : path;
}

std::string GetCacheFolderName(std::string_view url, int version)
{
    std::string name = GetLastPathNameComponent(url);
    name = name.substr(0, name.find('?'));
    return ComputeSHA1Hex(version != 0 ? name + Format("@%d", version) : name);
}

bool IsValidCachedFileName(std::string_view name)
{
    constexpr std::string_view kReserved[] = {"", ".", "..", kCacheInfoFileName, kCacheLockFileName};
    constexpr std::string_view kForbiddenCharacters("/\n\0", 3);
    return std::ranges::count(kReserved, name) == 0 && name.find_first_of(kForbiddenCharacters) == name.npos;
}

std::string GetTempCachingFolder()
{
    return GetCachingPath(AppendPathName(kTempFolderName, GUIDToString(NewGUID())), true);
}

void CleanTempCachingFolders()
{
    for (const std::string& entry : ListFolder(GetCachingPath(kTempFolderName, false)))
    {
        if (IsRecentlyChanged(entry))
            continue;
        if (!IsFileCreated(AppendPathName(entry, kCacheLockFileName)) || !IsFileOrDirectoryInUse(entry))
            DeleteFileOrDirectory(entry);
    }
}

Mutex& GetCacheEntriesMutex()
{
    static Mutex mutex;
    return mutex;
}

bool DeleteCacheFolderIfUnused(std::string_view path)
{
    if (path.empty())
        return false;
    const ScopedLock lock(GetCacheEntriesMutex());
    return !IsDirectoryCreated(path) || (!IsFileOrDirectoryInUse(path) && DeleteFileOrDirectory(path));
}

std::uint64_t GetFolderSize(std::string_view path)
{
    // Only regular files count, and no link is followed: a link in the cache leads out of it, or round in a loop.
    std::uint64_t size = 0;
    for (const std::string& entry : ListFolder(path))
    {
        std::error_code error;
        const std::filesystem::file_type type = std::filesystem::symlink_status(entry, error).type();
        if (type == std::filesystem::file_type::directory)
            size += GetFolderSize(entry);
        else if (type == std::filesystem::file_type::regular)
        {
            const std::uintmax_t bytes = std::filesystem::file_size(entry, error);
            size += error ? 0 : bytes;
        }
    }
    return size;
}

std::int64_t GetCacheTime()
{
    return std::time(nullptr);
}

std::optional<BundleInfo> ReadBundleInfo(std::string_view folder)
{
    constexpr std::ptrdiff_t kFirstNameLine = 3;
    const std::vector<std::string> lines = ReadInfoLines(folder, InfoOwner::Bundle);
    if (std::ssize(lines) <= kFirstNameLine || ToNumber(lines[0]) >= 0)
        return std::nullopt;
    const std::int64_t count = ToNumber(lines[2]);
    if (count < 1 || count > std::ssize(lines) - kFirstNameLine)
        return std::nullopt;

    const auto firstName = lines.begin() + kFirstNameLine;
    BundleInfo info{ToNumber(lines[1]), {firstName, firstName + count}, std::nullopt};
    if (!std::ranges::all_of(info.fileNames, IsValidCachedFileName))
        return std::nullopt;
    // The line after the names, when there is one, holds the files' CRC in hexadecimal. Any other line there is read
    // as no CRC, as an entry written before the CRC was kept.
    if (const auto crcLine = firstName + count; crcLine != lines.end())
    {
        std::uint32_t crc = 0;
        const char* end = crcLine->data() + crcLine->size();
        const auto [last, error] = std::from_chars(crcLine->data(), end, crc, 16);
        if (error == std::errc() && last == end)
            info.filesCRC = crc;
    }
    return info;
}

std::size_t WriteBundleInfo(std::string_view folder, const BundleInfo& info)
{
    std::string text = Format("-1\n%lld\n%zu\n", static_cast<long long>(info.lastUseTime), info.fileNames.size());
    for (const std::string& name : info.fileNames)
        text += name + '\n';
    if (info.filesCRC)
        text += Format("%08x\n", *info.filesCRC);
    return WriteInfoText(folder, text) ? text.size() : 0;
}

std::optional<CacheInfo> ReadCacheInfo(std::string_view folder)
{
    const std::vector<std::string> lines = ReadInfoLines(folder, InfoOwner::Cache);
    if (lines.size() == 1)
        return CacheInfo{.expiryTime = ToNumber(lines[0])};
    if (lines.size() < 3 || ToNumber(lines[1]) <= 0)
        return std::nullopt;
    return CacheInfo{ToNumber(lines[0]), ToNumber(lines[2])};
}

void WriteCacheInfo(std::string_view folder, const CacheInfo& info)
{
    constexpr int kFormatVersion = 1;
    WriteInfoText(folder, Format("%llu\n%d\n%llu\n", static_cast<unsigned long long>(info.expiryTime), kFormatVersion,
                                 static_cast<unsigned long long>(info.oldestUseTime)));
}
