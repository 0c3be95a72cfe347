/*
 * Collects objects under path IDs and turns them into the bytes of one serialized file. Placing an
 * object also tells the persistent manager where it lies, so objects are placed before a file that
 * refers to them is written. Writing fills two buffers side by side, the metadata with its object
 * table and the objects' data, and joins them under a header. The objects are not owned and must
 * outlive the last write.
 */
#include "Tools/Builder/OutputFile.h"

#include "Assets/Files/PersistentManager.h"
#include "Objects/Object.h"
#include "Objects/Transfer/SerializedState.h"

namespace
{
void AppendTableEntry(Bytes& out, PathID pathID, ClassID classID, std::size_t start, std::size_t size)
{
    constexpr std::uint16_t kNotDestroyed = 0;
    AppendNative(out, pathID);
    AppendNative(out, static_cast<std::int32_t>(start));
    AppendNative(out, static_cast<std::int32_t>(size));
    AppendNative(out, static_cast<std::int32_t>(classID));
    AppendNative(out, static_cast<std::uint16_t>(classID));
    AppendNative(out, kNotDestroyed);
}

void AppendExternals(Bytes& out, const std::vector<ExternalReference>& externals)
{
    AppendNative(out, static_cast<std::int32_t>(externals.size()));
    for (const ExternalReference& external : externals)
    {
        AppendTerminated(out, "");
        AppendNative(out, external.guid);
        AppendNative(out, external.type);
        AppendTerminated(out, external.pathName);
    }
}

Bytes JoinUnderHeader(const Bytes& metadata, const Bytes& data)
{
    // This must round as PadToWord does below, or the data would not begin where the header says.
    const std::size_t dataOffset = RoundUpToWord(kSerializedFileHeaderSize + metadata.size());
    Bytes file;
    AppendBigEndianWord(file, metadata.size());
    AppendBigEndianWord(file, dataOffset + data.size());
    AppendBigEndianWord(file, kSerializedFileVersion);
    AppendBigEndianWord(file, dataOffset);
    // The zeros that end the header say that the rest is little-endian.
    file.resize(kSerializedFileHeaderSize);
    Append(file, metadata);
    PadToWord(file);
    Append(file, data);
    return file;
}
} // namespace

OutputFile::~OutputFile()
{
    GetPersistentManager().UnmapFile(m_Name);
}

void OutputFile::Place(Object& object, PathID pathID)
{
    m_Objects.emplace(pathID, &object);
    GetPersistentManager().AssignLocation(object.GetInstanceID(), m_Name, pathID);
}

void OutputFile::Append(std::span<Object* const> objects, PathID lowestPathID)
{
    // Goes on after the highest path ID in use: if that is 7, a lowest of 1 gives 8 and a lowest
    // of 100 gives 100.
    PathID pathID = m_Objects.empty() ? lowestPathID : std::max(lowestPathID, m_Objects.rbegin()->first + 1);
    for (Object* object : objects)
        Place(*object, pathID++);
}

Bytes OutputFile::Write() const
{
    constexpr std::int32_t kTypeTreeCount = 0;
    constexpr std::int32_t kHasBigIDs = 0;
    Bytes metadata;
    AppendTerminated(metadata, kEngineVersion);
    AppendNative(metadata, kHandheldBuildTarget);
    AppendNative(metadata, kTypeTreeCount);
    AppendNative(metadata, kHasBigIDs);
    AppendNative(metadata, static_cast<std::int32_t>(m_Objects.size()));

    Bytes data;
    const auto writeObjects = [&] {
        dynamic_array<std::uint8_t> stored(MemoryLabel::Serialization);
        for (const auto& [pathID, object] : m_Objects)
        {
            WriteObjectToBuffer(*object, stored, kTransferConvertReferences);
            // The entry is made before the bytes are appended, while data.size() is still the
            // object's start. Its size leaves out the padding that follows.
            AppendTableEntry(metadata, pathID, object->GetClassID(), data.size(), stored.size());
            ::Append(data, stored);
            PadToWord(data);
        }
    };
    // The argument is evaluated first, so the object table is in the metadata before the externals
    // are added.
    AppendExternals(metadata, GetPersistentManager().WriteFile(m_Name, writeObjects));
    AppendTerminated(metadata, "");
    return JoinUnderHeader(metadata, data);
}
