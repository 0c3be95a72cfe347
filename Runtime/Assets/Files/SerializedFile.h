// One file of stored objects: a level, shared assets, the contents of a bundle. It keeps the file's tables and reads
// single objects on request. It has no lock of its own; the persistent manager owns it and holds its main mutex.
#pragma once

#include "Assets/Files/SerializedFileMetadata.h"
#include "Objects/ClassRegistry.h"
#include "Objects/InstanceID.h"
#include "Objects/Transfer/CacheReaderBase.h"
#include "Objects/Transfer/ResourceImage.h"
#include "Objects/Transfer/TransferFwd.h"

#include <memory>

class SerializedFile
{
public:
    using ResourceImages = std::array<std::unique_ptr<ResourceImage>, kResourceImageExtensions.size()>;

    static constexpr std::size_t kMemoryBlockSize = 102400;

    // A file is opened once. The options are passed on to the transfer of each of its objects.
    bool OpenForRead(std::string_view path, ResourceImages images, std::size_t cacheBlockSize,
                     std::size_t cacheBlockCount, TransferFlags options, std::size_t baseOffset = 0);

    // `size` counts from the start of the first block. The blocks and their table must outlive the file.
    // Whether an object read from the file ran past its bytes or the file's end.
    bool HasDamagedObjects() const { return m_HasDamagedObjects; }
    // Why the last OpenForRead failed, for a reader: "cut short: it holds N of its M bytes", "not readable (REASON)"
    // with the system's reason when the file would not open, or "damaged".
    const std::string& GetOpenFault() const { return m_OpenFault; }
    // Whether the file at `path` holds all that its header says it does; the reason when not, as GetOpenFault words
    // it. A file too short to hold a header, or one that cannot be opened, has no fault here.
    static std::string FindCutShortFault(std::string_view path);

    bool OpenFromMemory(std::string_view path, const std::uint8_t* const* blocks, std::size_t size,
                        std::size_t baseOffset, TransferFlags options);

    bool HasLiveObject(PathID pathID) const { return FindLiveEntry(pathID) != nullptr; }

    // ClassID::Undefined for an object that the file does not list.
    ClassID ClassIDOf(PathID pathID) const;

    // Appends the objects that are not destroyed and whose class can be made.
    void CollectLivePathIDs(std::vector<PathID>& out) const;
    PathID GetHighestPathID() const { return m_Metadata.objects.empty() ? 0 : m_Metadata.objects.back().pathID; }

    // Answers whether the file listed the object. The mark lasts until the file is closed.
    bool MarkObjectDestroyed(PathID pathID);

    // Answers the file ID of the new external.
    std::int32_t AppendExternal(ExternalReference external);
    const std::vector<ExternalReference>& GetExternals() const { return m_Metadata.externals; }
    const ResourceImage* GetResourceImage(std::size_t index) const { return m_Images.at(index).get(); }

    // Reads into `object`, which is made first if it is null. It stays as it is when there is nothing to read.
    void ReadObject(PathID pathID, InstanceID instanceID, ObjectCreationMode mode, bool isPersistent, Object*& object);

    bool IsDirty() const { return m_IsDirty; }
    bool IsMemoryStream() const { return m_IsMemoryStream; }

    // A kept file is not closed with the unused ones.
    bool IsKept() const { return m_IsKept; }
    void MarkKept() { m_IsKept = true; }

private:
    bool Open(std::unique_ptr<CacheReaderBase> source, std::string_view path, std::size_t baseOffset,
              TransferFlags options);
    const ObjectTableEntry* FindEntry(PathID pathID) const;
    const ObjectTableEntry* FindLiveEntry(PathID pathID) const;
    void ReadFields(Object& object, ObjectTableEntry entry, ObjectCreationMode mode);
    bool IsBuiltinResourceFile() const { return (m_Options & kTransferBuiltinResourceFile) != 0; }

    std::unique_ptr<CacheReaderBase> m_Source;
    std::size_t m_BaseOffset = 0;
    TransferFlags m_Options = kNoTransferFlags;
    SerializedFileMetadata m_Metadata;
    ResourceImages m_Images;
    bool m_IsDirty = false;
    static std::string DescribeCutShort(CacheReaderBase& source, std::size_t baseOffset);

    bool m_IsMemoryStream = false;
    std::string m_OpenFault;
    bool m_HasDamagedObjects = false;
    bool m_IsKept = false;
};
