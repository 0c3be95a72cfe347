// What a serialized file says about itself: where its objects lie and which other files it refers to. The bytes may
// come from anywhere, so no count or range in them is believed until it has been checked. Any thread.
#pragma once

#include "Core/Hashing/GUID.h"
#include "Objects/ClassID.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CacheReaderBase;

// The number of an object inside its file.
using PathID = std::int32_t;

inline constexpr std::size_t kSerializedFileHeaderSize = 20;
inline constexpr std::uint32_t kSerializedFileVersion = 9;
inline constexpr std::int32_t kHandheldBuildTarget = 9;
inline constexpr std::string_view kEngineVersion = "4.2.0f4";

struct ObjectTableEntry
{
    PathID pathID = 0;
    // From the start of the file.
    std::uint32_t byteStart = 0;
    std::uint32_t byteSize = 0;
    std::int32_t typeID = 0;
    ClassID classID = ClassID::Object;
    bool isDestroyed = false;
};

struct ExternalReference
{
    std::string pathName;
    std::int32_t type = 0;
    GUID guid{};
};

struct SerializedFileMetadata
{
    bool isByteSwapped = false;
    std::int32_t buildTarget = -2;
    // By ascending path ID.
    std::vector<ObjectTableEntry> objects;
    // References name external n as file ID n + 1.
    std::vector<ExternalReference> externals;
};

enum class EngineVersionCheck
{
    Required,
    Skipped
};

// The size that the header of a file announces, when the header reads well and the source holds less than that.
std::optional<std::size_t> FindCutShortFileSize(CacheReaderBase& source, std::size_t baseOffset);

// Reads the file that starts at `baseOffset` of the source. A bad header fails silently; bad metadata is logged.
std::optional<SerializedFileMetadata> ReadSerializedFileMetadata(CacheReaderBase& source, std::size_t baseOffset,
                                                                 std::string_view path, EngineVersionCheck check);
