/*
 * Holds what both kinds of store share: counting the bytes, and reading and checking the directory
 * at the payload's start. Append hands each piece to the derived store and then counts it. The
 * directory is parsed into a list of its own, checked as a whole and only then handed over, so a
 * failed read changes nothing.
 */
#include "Assets/Bundles/PayloadStore.h"

#include "Assets/Bundles/BigEndianReader.h"
#include "Assets/Cache/CacheFiles.h"
#include "Core/Text/Format.h"

#include <set>

StreamError PayloadStore::Append(std::span<const std::uint8_t> piece, std::size_t sizeLimit)
{
    if (piece.empty())
        return {};
    StreamError error = Store(piece, sizeLimit);
    // Counted only once it is stored, so a thread that reads the size never sees bytes that are
    // not there yet.
    if (!error)
        m_Size += piece.size();
    return error;
}

std::vector<WebStreamFileEntry> PayloadStore::GetFiles() const
{
    const ScopedLock lock(m_DirectoryMutex);
    // Returns a copy, which stays valid when the directory changes after the lock is gone.
    return m_Directory;
}

PayloadStore::DirectoryRead PayloadStore::ParseVeltoWebStreamDirectory(Directory& directory,
                                                                       std::span<const std::uint8_t> bytes,
                                                                       std::size_t sizeLimit)
{
    BigEndianReader reader(bytes);
    std::uint32_t count = 0;
    if (!reader.Read(count))
        return DirectoryRead::CutOff;

    Directory read;
    // No memory is reserved for the count, which may be false. The list grows only as far as the
    // bytes go.
    while (read.size() < count)
    {
        WebStreamFileEntry& file = read.emplace_back();
        std::uint32_t size = 0;
        if (!reader.Read(file.name) || !reader.Read(file.start) || !reader.Read(size))
            return DirectoryRead::CutOff;
        // Subtracting avoids an overflow: a start of 4294967290 leaves room for 5 bytes, so a size
        // of 10 is refused, while a 32-bit sum would wrap to 4.
        if (size > kMaximumSize - file.start)
            return DirectoryRead::Invalid;
        file.end = file.start + size;
    }
    if (CheckDirectory(read, sizeLimit))
        return DirectoryRead::Invalid;
    directory = std::move(read);
    return DirectoryRead::Complete;
}

StreamError PayloadStore::ReadVeltoWebStreamDirectory(Directory& directory, std::span<const std::uint8_t> bytes,
                                                      std::size_t sizeLimit)
{
    if (ParseVeltoWebStreamDirectory(directory, bytes, sizeLimit) == DirectoryRead::Complete)
        return {};
    return kDirectoryError;
}

// Takes a copy to sort, because the caller's order must stay: the CRC runs in that order and the
// disk store keeps indices into it.
StreamError PayloadStore::CheckDirectory(Directory directory, std::size_t sizeLimit)
{
    std::ranges::sort(directory, {}, [](const WebStreamFileEntry& file) { return std::pair(file.start, file.end); });
    std::set<std::string_view> names;
    std::size_t previousEnd = 0;
    for (const WebStreamFileEntry& file : directory)
    {
        // Once sorted, each file need only be compared with the one before. Files may touch: after
        // one that ends at 20, a start of 20 passes and 19 does not.
        if (!IsValidCachedFileName(file.name) || !names.insert(file.name).second || file.start < previousEnd ||
            file.end > sizeLimit)
            return kDirectoryError;
        previousEnd = file.end;
    }
    return {};
}

StreamError PayloadStore::CheckVeltoWebStreamCRC(unsigned long computed) const
{
    const unsigned long expected = m_ExpectedCRC;
    if (!HasExpectedCRC() || computed == expected)
        return {};
    return Format("CRC Mismatch. Expected %lx, got %lx. Will not load AssetBundle", expected, computed);
}
