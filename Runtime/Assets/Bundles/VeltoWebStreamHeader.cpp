/*
 * Reads the header fields in order from the bytes at hand, starting afresh on each call. Running
 * out of bytes answers NeedsMoreBytes, while contradictory content answers Invalid.
 */
#include "Assets/Bundles/VeltoWebStreamHeader.h"

#include "Assets/Bundles/BigEndianReader.h"

namespace
{
constexpr std::uint32_t kVersionWithCompleteSize = 2;
constexpr std::uint32_t kVersionWithSpareWord = 3;

bool ReadLevels(BigEndianReader& reader, std::uint32_t count, VeltoWebStreamHeader& header)
{
    // Levels are added one by one as they are read, so a huge count runs out of bytes before it
    // can claim memory for itself.
    while (header.levels.size() < count)
    {
        VeltoWebStreamHeader::Level level;
        if (!reader.Read(level.compressedEnd) || !reader.Read(level.uncompressedEnd))
            return false;
        header.levels.push_back(level);
    }
    return true;
}

bool ReadVersionedWords(BigEndianReader& reader, VeltoWebStreamHeader& header)
{
    std::uint32_t spare = 0;
    // Version 1 reads neither word, version 2 the complete size, and version 3 or later also a
    // word that is dropped.
    return (header.streamVersion < kVersionWithCompleteSize || reader.Read(header.completeSize)) &&
           (header.streamVersion < kVersionWithSpareWord || reader.Read(spare));
}
} // namespace

HeaderParseResult ParseVeltoWebStreamHeader(VeltoWebStreamHeader& header, std::span<const std::uint8_t> bytes)
{
    using enum HeaderParseResult;
    header = {};
    BigEndianReader reader(bytes);

    std::string signature;
    if (!reader.Read(signature))
        return NeedsMoreBytes;
    header.isCompressed = signature == "VeltoWeb";
    if (!header.isCompressed && signature != "VeltoRaw")
        return Invalid;

    // Complete therefore guarantees that headerSize bytes are present, which ProcessChunk relies
    // on when it skips them.
    if (!reader.Read(header.streamVersion) || !reader.Read(header.version) || !reader.Read(header.engineVersion) ||
        !reader.Read(header.byteCount) || !reader.Read(header.headerSize) || bytes.size() < header.headerSize)
        return NeedsMoreBytes;

    std::uint32_t levelCount = 0;
    if (!reader.Read(header.levelsNeeded) || !reader.Read(levelCount))
        return NeedsMoreBytes;
    // Needing 3 levels of 2 could never be met, however many bytes follow.
    if (levelCount < header.levelsNeeded)
        return Invalid;

    header.isComplete = ReadLevels(reader, levelCount, header) && ReadVersionedWords(reader, header);
    return header.isComplete ? Complete : NeedsMoreBytes;
}
