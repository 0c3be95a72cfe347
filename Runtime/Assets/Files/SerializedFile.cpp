/*
 * Opens a stored file through a cached reader, parses its tables once and then reads single
 * objects from their byte ranges. OpenForRead and OpenFromMemory differ in their reader and meet
 * in Open, which has to succeed before objects can be found. ReadObject looks up the table entry,
 * makes the object if need be and has ReadFields run the transfer over its bytes. The lookups are
 * binary searches, so the object table must stay sorted by path ID.
 */
#include "Assets/Files/SerializedFile.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Objects/Object.h"
#include "Objects/Transfer/BinaryReadTransfer.h"
#include "Objects/Transfer/FileCacherRead.h"
#include "Objects/Transfer/MemoryCacherReadBlocks.h"

#include <algorithm>

namespace
{
// Only logs; the object keeps whatever was read into it.
void ReportSizeMismatch(const Object& object, std::size_t bytesRead, std::size_t bytesExpected)
{
    const std::string sizes = Format("(Read %zu bytes but expected %zu bytes)", bytesRead, bytesExpected);
    if (object.GetClassID() == ClassID::MonoBehaviour)
    {
        LogError("A script behaviour has a different serialization layout when loading. " + sizes +
                 "\nDid you #ifdef VELTO_EDITOR a section of your serialized properties in any of your scripts?");
    }
    else
    {
        LogError("Mismatched serialization in the builtin class '" + object.GetClassName() + "'. " + sizes);
    }
}
} // namespace

bool SerializedFile::OpenForRead(std::string_view path, ResourceImages images, std::size_t cacheBlockSize,
                                 std::size_t cacheBlockCount, TransferFlags options, std::size_t baseOffset)
{
    m_Images = std::move(images);
    m_OpenFault.clear();
    auto source = std::make_unique<FileCacherRead>(path, cacheBlockSize, cacheBlockCount);
    // A file the system would not open (its rights, too many open files) is not damaged: its reason is said instead.
    const std::string openError = source->GetOpenError();
    if (Open(std::move(source), path, baseOffset, options))
        return true;
    if (!openError.empty())
    {
        m_OpenFault = "not readable (" + openError + ")";
        return false;
    }
    // A copy that stopped halfway: said, since what it lacks would otherwise go missing without a word.
    m_OpenFault = DescribeCutShort(*m_Source, baseOffset);
    if (!m_OpenFault.empty())
        LogError(Format("The file '%s' is %s.", std::string(m_Source->GetSourceName()).c_str(), m_OpenFault.c_str()));
    else
        m_OpenFault = "damaged";
    return false;
}

// Gives an empty string when no shortfall is found. The bytes before the base offset don't count
// as held: with a length of 1000, an offset of 200 and an expected size of 4000, the text says 800
// of 4000.
std::string SerializedFile::DescribeCutShort(CacheReaderBase& source, std::size_t baseOffset)
{
    const std::optional<std::size_t> size = FindCutShortFileSize(source, baseOffset);
    return size ? Format("cut short: it holds %zu of its %zu bytes", source.GetLength() - baseOffset, *size)
                : std::string();
}

std::string SerializedFile::FindCutShortFault(std::string_view path)
{
    constexpr std::size_t kHeaderBlockSize = 256;
    // A reader of its own with one small block, so the check needs no SerializedFile and parses no
    // object table.
    FileCacherRead source(path, kHeaderBlockSize, 1);
    return DescribeCutShort(source, 0);
}

bool SerializedFile::OpenFromMemory(std::string_view path, const std::uint8_t* const* blocks, std::size_t size,
                                    std::size_t baseOffset, TransferFlags options)
{
    m_IsMemoryStream = true;
    return Open(std::make_unique<MemoryCacherReadBlocks>(blocks, size, kMemoryBlockSize, std::string(path)), path,
                baseOffset, options);
}

bool SerializedFile::Open(std::unique_ptr<CacheReaderBase> source, std::string_view path, std::size_t baseOffset,
                          TransferFlags options)
{
    m_Source = std::move(source);
    m_BaseOffset = baseOffset;
    // Has to be set before the version check is chosen below, since IsBuiltinResourceFile reads
    // it.
    m_Options = options | kTransferReadsSerializedFile;

    const auto check = IsBuiltinResourceFile() ? EngineVersionCheck::Skipped : EngineVersionCheck::Required;
    auto metadata = ReadSerializedFileMetadata(*m_Source, baseOffset, path, check);
    if (metadata)
        m_Metadata = std::move(*metadata);
    return metadata.has_value();
}

// The pointer leads into the object table, so it is void once MarkObjectDestroyed inserts an
// entry.
const ObjectTableEntry* SerializedFile::FindEntry(PathID pathID) const
{
    const auto entry = std::ranges::lower_bound(m_Metadata.objects, pathID, {}, &ObjectTableEntry::pathID);
    return entry != m_Metadata.objects.end() && entry->pathID == pathID ? &*entry : nullptr;
}

const ObjectTableEntry* SerializedFile::FindLiveEntry(PathID pathID) const
{
    const ObjectTableEntry* entry = FindEntry(pathID);
    return entry != nullptr && !entry->isDestroyed ? entry : nullptr;
}

// Answers for destroyed objects too, unlike HasLiveObject.
ClassID SerializedFile::ClassIDOf(PathID pathID) const
{
    const ObjectTableEntry* entry = FindEntry(pathID);
    return entry != nullptr ? entry->classID : ClassID::Undefined;
}

void SerializedFile::CollectLivePathIDs(std::vector<PathID>& out) const
{
    for (const ObjectTableEntry& entry : m_Metadata.objects)
    {
        // A class that is not registered, or is registered without a factory, is left out, since
        // ReadObject could not make its object. The IDs come out in ascending order.
        const ClassRegistration* record = FindClassRecord(entry.classID);
        if (!entry.isDestroyed && record != nullptr && record->factory != nullptr)
            out.push_back(entry.pathID);
    }
}

bool SerializedFile::MarkObjectDestroyed(PathID pathID)
{
    m_IsDirty = true;
    auto entry = std::ranges::lower_bound(m_Metadata.objects, pathID, {}, &ObjectTableEntry::pathID);
    const bool wasListed = entry != m_Metadata.objects.end() && entry->pathID == pathID;
    // An unlisted object gets an entry of its own at the place that keeps the table sorted:
    // marking 5 among 1, 4 and 9 inserts it before 9. The insertion invalidates the old iterator,
    // hence the assignment.
    if (!wasListed)
        entry = m_Metadata.objects.insert(entry, {.pathID = pathID});
    entry->isDestroyed = true;
    return wasListed;
}

std::int32_t SerializedFile::AppendExternal(ExternalReference external)
{
    m_Metadata.externals.push_back(std::move(external));
    // File IDs of externals count from 1, as 0 stands for the file itself, so the new size is the
    // ID: a third external gets 3. This matches the numbering in
    // PersistentManager::RegisterFileReferences, but the manager's name space is not updated here.
    return static_cast<std::int32_t>(m_Metadata.externals.size());
}

void SerializedFile::ReadObject(PathID pathID, InstanceID instanceID, ObjectCreationMode mode, bool isPersistent,
                                Object*& object)
{
    // An unlisted or destroyed object is passed over without a log message, so a caller that
    // passed null finds it still null.
    const ObjectTableEntry* entry = FindLiveEntry(pathID);
    if (entry == nullptr)
        return;
    // Checked before an object is made, so that no object without its data is left behind.
    if (m_Metadata.isByteSwapped)
    {
        LogError("The objects of '" + std::string(m_Source->GetSourceName()) +
                 "' can't be read because the file has another byte order.");
        return;
    }

    if (object == nullptr)
        object = CreateObjectFromClassID(entry->classID, instanceID, MemoryLabel::BaseObject, mode);
    if (object == nullptr)
    {
        LogError(Format("Could not produce class with ID %d", static_cast<int>(entry->classID)));
        return;
    }

    object->SetPersistent(isPersistent);
    ReadFields(*object, *entry, mode);
    // Done after the fields are read, so that flags stored in the file can't replace it. The
    // qualified call runs Object's own version even where a class overrides it.
    if (IsBuiltinResourceFile())
        object->Object::SetHideFlags(HideFlags::All);
}

// The entry is a copy, so its range holds even if the object table changes during the transfer.
void SerializedFile::ReadFields(Object& object, ObjectTableEntry entry, ObjectCreationMode mode)
{
    TransferFlags flags = m_Options | kTransferConvertReferences;
    if (mode == ObjectCreationMode::FromLoadingThread)
        flags |= kTransferOnLoadingThread;

    // Table offsets count from the file's own start, so one that lies 200 bytes into its source,
    // with an object at 4096, is read from 4296.
    const std::size_t start = m_BaseOffset + entry.byteStart;
    BinaryReadTransfer transfer(*m_Source, start, entry.byteSize, flags);
    // An image that was not found is passed on as null.
    transfer.SetResourceImages({GetResourceImage(0), GetResourceImage(1), GetResourceImage(2)});
    object.TransferRead(transfer);
    // A read past the object's bytes or the file's end: the object table or the object's data is damaged.
    if (transfer.HasFailed())
        m_HasDamagedObjects = true;

    // End is a position in the source, so the start is taken off to get a count. For 64 bytes from
    // 4296, ending at 4352 means 56 were read, and the mismatch is reported without marking the
    // file as damaged.
    const std::size_t bytesRead = transfer.End() - start;
    if (bytesRead != entry.byteSize)
        ReportSizeMismatch(object, bytesRead, entry.byteSize);
}
