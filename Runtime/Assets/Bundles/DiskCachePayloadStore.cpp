/*
 * Splits a payload into its files while it arrives, and makes them a cache entry when it is whole.
 * Store gathers bytes until TakeDirectory can read the directory; Begin then makes room and a
 * temporary folder, and WriteFiles spreads the waiting bytes and each later piece over the files
 * in payload order. Finish checks the directory against the real size and the joined CRC, and
 * Commit swaps the folder into the cache under the entries mutex. Whatever fails before that swap
 * leaves only the temporary folder, which the destructor deletes.
 */
#include "Assets/Bundles/DiskCachePayloadStore.h"

#include "Assets/Cache/CachingManager.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Core/Log/Console.h"
#include "Core/Text/Strings.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <utility>

namespace
{
constexpr const char* kWriteError = "Couldn't write to cache file!";
constexpr FileOpenFlags kQuiet = {.quiet = true};
} // namespace

DiskCachePayloadStore::~DiskCachePayloadStore()
{
    // After a commit the folder has been renamed to the cache entry, so there is nothing temporary
    // to remove.
    if (!m_IsCommitted)
        DeleteFileOrDirectory(m_TemporaryFolder);
}

// Counts only the files' own bytes, without the directory or gaps: files at 20 to 50 and 60 to 100
// give 70.
std::size_t DiskCachePayloadStore::GetFilesSize() const
{
    std::size_t size = 0;
    for (const WebStreamFileEntry& file : m_Directory)
        size += file.end - file.start;
    return size;
}

// Reads the directory from the bytes that waited for it, and writes them once it is read.
StreamError DiskCachePayloadStore::TakeDirectory(std::size_t sizeLimit, bool isLastTry)
{
    m_DirectoryBytesTried = m_DirectoryBytes.size();
    Directory directory;
    switch (ParseVeltoWebStreamDirectory(directory, m_DirectoryBytes, sizeLimit))
    {
    case DirectoryRead::CutOff:
        // Without an error the bytes stay where they are, and a later piece or Finish tries again.
        return isLastTry ? kDirectoryError : StreamError();
    case DirectoryRead::Invalid:
        return kDirectoryError;
    case DirectoryRead::Complete:
        break;
    }
    {
        // GetFiles may copy the directory on another thread. The writing thread reads it elsewhere
        // without the lock, as nobody else changes it.
        const ScopedLock lock(m_DirectoryMutex);
        m_Directory = std::move(directory);
    }
    m_HasDirectory = true;
    // Begin has to come before any writing, because it makes the folder, the write order and the
    // CRC slots.
    if (StreamError error = Begin(sizeLimit))
        return error;
    const std::vector<std::uint8_t> bytes = std::exchange(m_DirectoryBytes, {});
    // The waiting bytes start at the payload's beginning and already include the current piece,
    // hence the offset 0.
    return WriteFiles(0, bytes);
}

StreamError DiskCachePayloadStore::Begin(std::size_t sizeLimit)
{
    m_FileCRCs.resize(m_Directory.size());
    m_WriteOrder.resize(m_Directory.size());
    std::iota(m_WriteOrder.begin(), m_WriteOrder.end(), 0);
    // The end breaks ties, so an empty file at 30 comes before one from 30 to 80. Otherwise the
    // longer file would hold back the empty one.
    std::ranges::sort(m_WriteOrder, {},
                      [&](std::size_t index) { return std::pair(m_Directory[index].start, m_Directory[index].end); });

    // A compressed payload may leave its size open. Making room for more than the cache can hold would only empty it.
    const auto size = static_cast<std::int64_t>(sizeLimit < kMaximumSize ? sizeLimit : GetFilesSize());
    const std::shared_ptr<Cache> cache = GetCachingManager().GetCurrentCache();
    // Space is freed only when the free part is too small: with a maximum of 100 and 70 used, a
    // payload of 40 asks for it and one of 30 does not.
    if (size > cache->GetMaximumSize() ||
        (cache->GetMaximumSize() - cache->GetUsedSize() < size && !cache->FreeSpace(size)))
        return "Not enough space in cache to write file.";
    return CreateTemporaryFolder() ? StreamError() : kWriteError;
}

bool DiskCachePayloadStore::CreateTemporaryFolder()
{
    m_TemporaryFolder = GetTempCachingFolder();
    if (m_TemporaryFolder.empty() ||
        !m_LockFile.Open(AppendPathName(m_TemporaryFolder, kCacheLockFileName), FileMode::Write, kQuiet))
        return false;
    // The lock is held while the files are written, until Commit closes the lock file.
    m_LockFile.LockShared();
    return true;
}

StreamError DiskCachePayloadStore::Store(std::span<const std::uint8_t> piece, std::size_t sizeLimit)
{
    // Append raises the size only after this call, so GetSize is still the offset of this piece.
    if (m_HasDirectory)
        return WriteFiles(GetSize(), piece);

    // Tried again once the bytes have doubled, so that a directory that never ends costs no more than twice its bytes.
    m_SizeLimit = sizeLimit;
    m_DirectoryBytes.insert(m_DirectoryBytes.end(), piece.begin(), piece.end());
    // At the limit no more bytes can follow, so a directory that is still cut off becomes an
    // error.
    const bool isLast = m_DirectoryBytes.size() >= sizeLimit;
    // The first piece is always tried, as nothing was tried before. After a failed try with 1000
    // bytes, the next one waits for 2000.
    if (m_DirectoryBytes.size() < 2 * m_DirectoryBytesTried && !isLast)
        return {};
    return TakeDirectory(sizeLimit, isLast);
}

// Goes on with the first file that is not whole yet. For a piece from 100 to 150 and files at 90
// to 120, 120 to 140 and 145 to 200, it completes the first two, writes 5 bytes of the third and
// stops there until the next piece.
StreamError DiskCachePayloadStore::WriteFiles(std::size_t offset, std::span<const std::uint8_t> piece)
{
    const std::size_t pieceEnd = offset + piece.size();
    for (; m_FilesWritten < m_WriteOrder.size(); ++m_FilesWritten)
    {
        const std::size_t index = m_WriteOrder[m_FilesWritten];
        // A start equal to the piece's end counts too, so that an empty file at the very end of
        // the payload is still created.
        if (m_Directory[index].start <= pieceEnd && !WriteToFile(index, offset, piece))
            return kWriteError;
        if (m_Directory[index].end > pieceEnd)
            break;
    }
    return {};
}

bool DiskCachePayloadStore::WriteToFile(std::size_t index, std::size_t offset, std::span<const std::uint8_t> piece)
{
    const WebStreamFileEntry& file = m_Directory[index];
    const std::size_t start = std::max<std::size_t>(file.start, offset);
    const std::size_t end = std::min<std::size_t>(file.end, offset + piece.size());
    // The part begins at the file's own start only when this piece brings its first byte. Later
    // parts go to the file that is already open.
    if (start == file.start && !m_OpenFile.Open(AppendPathName(m_TemporaryFolder, file.name), FileMode::Write, kQuiet))
        return false;

    // Turns payload offsets into offsets within the piece: a file from 145 to 200 in a piece from
    // 100 to 150 takes 5 bytes at 45.
    const std::span<const std::uint8_t> bytes = piece.subspan(start - offset, end - start);
    // Kept with the entry as well, so that a load from the cache can tell bytes damaged on disk since.
    m_FileCRCs[index] = crc32_z(m_FileCRCs[index], bytes.data(), bytes.size());
    // An empty file is opened and closed without a write. A failed close counts as a failed write.
    return (bytes.empty() || m_OpenFile.Write(bytes.data(), bytes.size())) && (end < file.end || m_OpenFile.Close());
}

StreamError DiskCachePayloadStore::Finish()
{
    // A payload of open size may end before the waiting bytes have doubled, so its directory gets
    // one last try here.
    if (StreamError error = m_HasDirectory ? StreamError() : TakeDirectory(m_SizeLimit, true))
        return error;
    if (m_Directory.empty())
        return kWriteError;
    // The earlier check may have used only the maximum size. This one refuses a payload that ended
    // before its last file did.
    if (StreamError error = CheckDirectory(m_Directory, GetSize()))
        return error;

    uLong crc = 0;
    // The CRC runs over the files in directory order, which may differ from the order they were
    // written in. Combining the separate CRCs gives the same value as one pass over the files'
    // bytes in that order.
    for (std::size_t index = 0; index < m_Directory.size(); ++index)
        crc = crc32_combine(crc, m_FileCRCs[index], m_Directory[index].end - m_Directory[index].start);
    StreamError error = CheckVeltoWebStreamCRC(crc);
    return error ? error : Commit(static_cast<std::uint32_t>(crc));
}

StreamError DiskCachePayloadStore::Commit(std::uint32_t filesCRC)
{
    std::vector<std::string> names;
    for (const WebStreamFileEntry& file : m_Directory)
        names.push_back(file.name);
    // Written before the move, so that the entry never appears in the cache without its info.
    const std::size_t infoSize = WriteBundleInfo(m_TemporaryFolder, {GetCacheTime(), names, filesCRC});
    if (infoSize == 0)
        return "Couldn't write cache header file.";

    // One cache throughout, though the current one may change meanwhile.
    const std::shared_ptr<Cache> cache = GetCachingManager().GetCurrentCache();
    const std::string destination = cache->GetPath(GetCacheFolderName(m_URL, m_Version), false);
    {
        // No cache measures the entry while it is replaced.
        const ScopedLock entriesLock(GetCacheEntriesMutex());
        // A file in the entry's place would fail every later download of it as well.
        std::error_code error;
        // Links are not followed, so even a link that leads nowhere is found and removed.
        if (std::filesystem::symlink_status(destination, error).type() != std::filesystem::file_type::not_found &&
            !DeleteFileOrDirectory(destination))
            return "Couldn't remove existing cached file " + destination + ".";

        // The lock file belongs to the temporary folder only and must not move into the entry with
        // it.
        m_LockFile.Close();
        DeleteFileOrDirectory(AppendPathName(m_TemporaryFolder, kCacheLockFileName));
        const std::string cacheFolder = cache->GetPath("", false);
        if (!cacheFolder.empty())
            std::filesystem::create_directories(cacheFolder, error);
        if (cacheFolder.empty() || error)
            return "Couldn't move cache data into place: the cache folder " + cacheFolder + " cannot be made (" +
                   (cacheFolder.empty() ? std::string("no user folder is known") : error.message()) + ").";
        // The rename needs the parent folder made above, and a free destination.
        if (std::rename(m_TemporaryFolder.c_str(), destination.c_str()) != 0)
            return "Couldn't move cache data into place: " + m_TemporaryFolder + " cannot become " + destination +
                   " (" + std::strerror(errno) + ").";

        cache->AddCachedFolder(destination, GetFilesSize() + infoSize);
    }
    PrintConsole("%s cached to %s\n", AddressForLog(m_URL).c_str(), destination.c_str());
    // Set last, because it lets other threads list the files and stops the destructor from
    // deleting the folder.
    m_IsCommitted = true;
    return {};
}
