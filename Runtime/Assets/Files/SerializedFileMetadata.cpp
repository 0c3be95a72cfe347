/*
 * Turns the header and metadata of a serialized file into a table of objects and a list of
 * external files, or into nothing when a part does not fit. The header gives a layout; the
 * metadata it points to is then copied into memory and walked once by a cursor in the file's byte
 * order. The fields carry no tags, so their order must stay as it is, and the version decides
 * which are present. The cursor remembers an overrun, so a read need not be checked at once, only
 * before the result is used.
 */
#include "Assets/Files/SerializedFileMetadata.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Objects/Transfer/CacheReaderBase.h"

#include <algorithm>
#include <bit>
#include <concepts>
#include <span>

namespace
{
// The first format version with each feature.
constexpr std::uint32_t kVersionWithExternalGuids = 5;
constexpr std::uint32_t kVersionWithExternalAssetPaths = 6;
constexpr std::uint32_t kVersionWithEngineVersion = 7;
constexpr std::uint32_t kVersionWithBuildTarget = 8;
constexpr std::uint32_t kUnreadableVersion = 1;

constexpr std::uint32_t kUnfinishedMetadataSize = 0xFFFFFFFF;
// Path ID, start, size and type ID take 4 bytes each, the class number and the destroyed flag 2
// each: 4 * 4 + 2 * 2 = 20. With 64-bit path IDs an entry takes 24, so this is a lower bound.
constexpr std::size_t kLeastObjectEntrySize = 20;
constexpr std::string_view kBuildRevision = "1";

// Takes integers of one byte order and terminated strings from a buffer. After the first overrun it gives zeros.
class ByteCursor
{
public:
    ByteCursor(std::span<const std::uint8_t> bytes, std::endian order) : m_Bytes(bytes), m_Order(order) {}

    template <std::integral T>
    T Read()
    {
        if (!Require(1, sizeof(T)))
            return 0;
        std::uint64_t value = 0;
        // Goes from the most significant byte down, whatever the order of this machine: the
        // little-endian bytes 34 12 are taken as 12, then 34, and give 0x1234.
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value = value << 8 | m_Bytes[m_Order == std::endian::big ? i : sizeof(T) - 1 - i];
        m_Bytes = m_Bytes.subspan(sizeof(T));
        return static_cast<T>(value);
    }

    // A string without its terminator runs to the end of the buffer.
    std::string ReadString()
    {
        Require(1, 1);
        std::string text(m_Bytes.begin(), std::ranges::find(m_Bytes, 0));
        // Without a terminator, size + 1 would pass the end by one, which subspan does not allow.
        m_Bytes = m_Bytes.subspan(std::min(text.size() + 1, m_Bytes.size()));
        return text;
    }

    // Fails when the bytes that are left cannot hold that many entries.
    std::size_t ReadCount(std::size_t leastEntrySize)
    {
        const std::size_t count = Read<std::uint32_t>();
        return Require(count, leastEntrySize) ? count : 0;
    }

    bool HasFailed() const { return m_Failed; }

private:
    bool Require(std::size_t count, std::size_t size)
    {
        // Dividing keeps a huge count from overflowing a product: with 50 bytes left, 2 entries of
        // 20 fit and 3 fail. The flag is never reset, so after one failure each later call fails
        // too.
        m_Failed = m_Failed || count > m_Bytes.size() / size;
        return !m_Failed;
    }

    // A view of what is left, not a copy: the buffer must outlive the cursor.
    std::span<const std::uint8_t> m_Bytes;
    std::endian m_Order;
    bool m_Failed = false;
};

// Where the parts of a file lie, counted from its start.
struct FileLayout
{
    std::uint32_t version = 0;
    std::endian byteOrder = std::endian::little;
    std::size_t metadataOffset = 0;
    std::size_t metadataSize = 0;
    // Added to each stored object start. It stays 0 for older files, whose starts are used as
    // stored.
    std::size_t dataOffset = 0;
    std::size_t dataEnd = 0;
};

std::vector<std::uint8_t> CopyRange(CacheReaderBase& source, std::size_t position, std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    CopyBlocks(source, bytes.data(), position, size);
    return bytes;
}

// The header's fields, when the source holds a whole header of a file that is finished and of a version this reader
// knows.
struct HeaderFields
{
    std::size_t metadataSize = 0;
    std::size_t fileSize = 0;
    std::uint32_t version = 0;
    std::size_t dataOffset = 0;
    std::uint8_t endianness = 0;
};

std::optional<HeaderFields> ReadHeaderFields(CacheReaderBase& source, std::size_t baseOffset)
{
    if (source.GetLength() < baseOffset + kSerializedFileHeaderSize)
        return std::nullopt;
    const auto bytes = CopyRange(source, baseOffset, kSerializedFileHeaderSize);
    // The header is big-endian whatever the order of the rest. Its fields fill 17 of the 20 bytes.
    ByteCursor header(bytes, std::endian::big);
    HeaderFields fields;
    fields.metadataSize = header.Read<std::uint32_t>();
    fields.fileSize = header.Read<std::uint32_t>();
    fields.version = header.Read<std::uint32_t>();
    fields.dataOffset = header.Read<std::uint32_t>();
    fields.endianness = header.Read<std::uint8_t>();
    if (fields.metadataSize == kUnfinishedMetadataSize || fields.version == kUnreadableVersion ||
        fields.version > kSerializedFileVersion)
        return std::nullopt;
    return fields;
}

std::optional<FileLayout> ReadHeader(CacheReaderBase& source, std::size_t baseOffset)
{
    const std::optional<HeaderFields> fields = ReadHeaderFields(source, baseOffset);
    if (!fields || baseOffset + fields->fileSize > source.GetLength())
        return std::nullopt;
    const auto [metadataSize, fileSize, version, dataOffset, headerEndianness] = *fields;
    std::uint8_t endianness = headerEndianness;

    FileLayout layout{.version = version};
    if (version == kSerializedFileVersion)
    {
        if (dataOffset > fileSize)
            return std::nullopt;
        layout.metadataOffset = kSerializedFileHeaderSize;
        layout.metadataSize = metadataSize;
        layout.dataOffset = dataOffset;
        layout.dataEnd = fileSize;
    }
    else
    {
        // Older files end with their metadata, which starts with its byte order.
        if (metadataSize == 0 || metadataSize > fileSize)
            return std::nullopt;
        // With a file size of 1000 and a metadata size of 201, the data ends at 799, the byte at
        // 799 gives the byte order, and the 200 bytes from 800 are the metadata. The check above
        // keeps both subtractions from wrapping.
        layout.dataEnd = fileSize - metadataSize;
        layout.metadataOffset = layout.dataEnd + 1;
        layout.metadataSize = metadataSize - 1;
        CopyBlocks(source, &endianness, baseOffset + layout.dataEnd, 1);
    }

    if (endianness > 1)
        return std::nullopt;
    layout.byteOrder = endianness == 0 ? std::endian::little : std::endian::big;
    return layout;
}

// One class was renumbered after files had been written with it.
std::int32_t ToCurrentClassNumber(std::int32_t stored)
{
    constexpr std::int32_t kFormerNumber = 1012;
    constexpr std::int32_t kCurrentNumber = 1011;
    return stored == kFormerNumber ? kCurrentNumber : stored;
}

bool ReadObjectTable(ByteCursor& cursor, const FileLayout& layout, std::vector<ObjectTableEntry>& objects)
{
    const bool hasBigIDs = layout.version >= kVersionWithEngineVersion && cursor.Read<std::int32_t>() != 0;
    const std::size_t count = cursor.ReadCount(kLeastObjectEntrySize);
    objects.reserve(count);
    while (objects.size() < count)
    {
        ObjectTableEntry entry;
        entry.pathID = hasBigIDs ? static_cast<PathID>(cursor.Read<std::int64_t>()) : cursor.Read<PathID>();
        // Signed 64-bit sums let the check below see bad values before they are kept: with a data
        // offset of 4096, a stored start of 100 gives 4196, while -5000 gives -904 and is refused.
        const std::int64_t start = cursor.Read<std::int32_t>() + static_cast<std::int64_t>(layout.dataOffset);
        const std::int64_t size = cursor.Read<std::int32_t>();
        entry.byteStart = static_cast<std::uint32_t>(start);
        entry.byteSize = static_cast<std::uint32_t>(size);
        entry.typeID = ToCurrentClassNumber(cursor.Read<std::int32_t>());
        entry.classID = static_cast<ClassID>(ToCurrentClassNumber(cursor.Read<std::int16_t>()));
        entry.isDestroyed = cursor.Read<std::uint16_t>() != 0;

        const bool liesInData = start >= 0 && size >= 0 && start + size <= static_cast<std::int64_t>(layout.dataEnd);
        // Strictly ascending, so a duplicate ID is refused as well.
        const bool isAscending = objects.empty() || objects.back().pathID < entry.pathID;
        if (!liesInData || !isAscending)
            return false;
        objects.push_back(entry);
    }
    // ReadCount vouches for only 20 bytes an entry, so a table of longer entries can still run out
    // inside the loop.
    return !cursor.HasFailed();
}

void ReadExternals(ByteCursor& cursor, std::uint32_t version, std::vector<ExternalReference>& externals)
{
    // An entry takes at least the terminator of its path name. Stopping at an overrun keeps a
    // count that is too high from adding a run of empty references; the caller tests for the
    // failure.
    for (std::size_t left = cursor.ReadCount(1); left > 0 && !cursor.HasFailed(); --left)
    {
        ExternalReference& external = externals.emplace_back();
        // Not kept, but it must be consumed to reach the GUID.
        if (version >= kVersionWithExternalAssetPaths)
            cursor.ReadString();
        if (version >= kVersionWithExternalGuids)
        {
            for (std::uint32_t& word : external.guid.words)
                word = cursor.Read<std::uint32_t>();
            external.type = cursor.Read<std::int32_t>();
        }
        external.pathName = cursor.ReadString();
    }
}

bool CheckBuildTarget(std::int32_t buildTarget)
{
    if (buildTarget == kHandheldBuildTarget)
        return true;
    LogError(Format("The file can not be loaded because it was created for another build target that is not "
                    "compatible with this platform.\nPlease make sure to build asset bundles using the build target "
                    "platform that it is used by.\nFile's Build target is: %d\n",
                    buildTarget));
    return false;
}

bool CheckEngineVersion(const std::string& text, std::string_view path)
{
    const std::size_t lineFeed = text.find('\n');
    // Without a line feed the whole text must be the engine version; with one, only what follows
    // it is compared, with the build revision. So "4.2.0f4" passes, and a text with "2" after its
    // line feed is refused.
    if (lineFeed == std::string::npos ? text == kEngineVersion : text.substr(lineFeed + 1) == kBuildRevision)
        return true;
    LogError(Format("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual version: %s.",
                    std::string(path).c_str(), kEngineVersion.data(), text.c_str()));
    return false;
}

std::optional<SerializedFileMetadata> ReadMetadata(std::span<const std::uint8_t> bytes, const FileLayout& layout,
                                                   std::string_view path, EngineVersionCheck check)
{
    ByteCursor cursor(bytes, layout.byteOrder);
    SerializedFileMetadata metadata;
    metadata.isByteSwapped = layout.byteOrder != std::endian::native;

    const std::string engineVersion = layout.version >= kVersionWithEngineVersion ? cursor.ReadString() : "";
    if (layout.version >= kVersionWithBuildTarget)
    {
        metadata.buildTarget = cursor.Read<std::int32_t>();
        if (cursor.HasFailed() || !CheckBuildTarget(metadata.buildTarget))
            return std::nullopt;
    }

    const bool hasTypeTrees = cursor.Read<std::int32_t>() != 0;
    if (hasTypeTrees)
        LogError("Serialized file contains typetrees but the target can't use them. Will ignore typetrees.");

    if (!ReadObjectTable(cursor, layout, metadata.objects))
        return std::nullopt;

    // Decided after the object table, because a file without objects passes with any version, as
    // does one with type trees.
    const bool versionMatters = check == EngineVersionCheck::Required && !hasTypeTrees && !metadata.objects.empty();
    if (versionMatters && !CheckEngineVersion(engineVersion, path))
        return std::nullopt;

    ReadExternals(cursor, layout.version, metadata.externals);
    // The text is dropped, but reading it makes metadata that ends right after the externals count
    // as an overrun.
    if (layout.version >= kVersionWithExternalGuids)
        cursor.ReadString();
    if (cursor.HasFailed())
        return std::nullopt;
    return metadata;
}
} // namespace

// Answers for a case that ReadHeader refuses: at offset 0, a header that announces 5000 bytes in a
// source of 3000 gives 5000. A bad header and a complete file both give no value.
std::optional<std::size_t> FindCutShortFileSize(CacheReaderBase& source, std::size_t baseOffset)
{
    const std::optional<HeaderFields> fields = ReadHeaderFields(source, baseOffset);
    if (!fields || baseOffset + fields->fileSize <= source.GetLength())
        return std::nullopt;
    return fields->fileSize;
}

std::optional<SerializedFileMetadata> ReadSerializedFileMetadata(CacheReaderBase& source, std::size_t baseOffset,
                                                                 std::string_view path, EngineVersionCheck check)
{
    const std::optional<FileLayout> layout = ReadHeader(source, baseOffset);
    if (!layout)
        return std::nullopt;

    std::optional<SerializedFileMetadata> metadata;
    const std::size_t start = baseOffset + layout->metadataOffset;
    // ReadHeader does not check the metadata size of a current file, so this comes before a buffer
    // of that size is made. The temporary buffer lives until ReadMetadata returns, and the result
    // holds its own strings.
    if (start + layout->metadataSize <= source.GetLength())
        metadata = ReadMetadata(CopyRange(source, start, layout->metadataSize), *layout, path, check);
    // Also follows a refused build target or engine version, which has already logged its own
    // reason.
    if (!metadata)
        LogError("Failed to read file '" + std::string(source.GetSourceName()) + "' because it is corrupted.");
    return metadata;
}
